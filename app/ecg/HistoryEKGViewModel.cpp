#include "ecg/HistoryEKGViewModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "base/Milliseconds.h"
#include "base/VitalDataCategory.h"
#include "history/HistoryNotesServices.h"
#include "platform/db/Database.h"
#include "platform/db/Projection.h"
#include "platform/foundation/Log.h"
#include "vitals/bloodpressure/BloodPressureSyncTimeModifierCase.h"

namespace vantaline {

namespace {

void log(platform::LogLevel level, const std::string& text) {
  platform::Log::write(level, "HistoryEKGViewModel", text);
}

std::shared_ptr<platform::db::Database> openDatabase() {
  auto opened = platform::db::Database::open();
  if (!opened) {
    log(platform::LogLevel::Error,
        "The database could not be opened: " + opened.error().localizedDescription());
    return nullptr;
  }
  return *opened;
}

// The determination each "EKGType" option id stands for; ids not listed filter by their text.
const std::map<int64_t, std::string>& determinationsByOptionId() {
  static const std::map<int64_t, std::string> table{{2, "afib"}, {3, "normal"}};
  return table;
}

std::optional<int64_t> millisecondsOf(const std::optional<platform::Date>& date) {
  if (!date)
    return std::nullopt;
  return milliseconds(*date);
}

using StoredReadings = HistoryEKGAndBPCellViewModel::StoredReadings;
using RecordingKeys = HistoryEKGAndBPCellViewModel::RecordingKeys;

// The combined monitor's valid readings of the window that carry an ECG link, ascending.
StoredReadings linkedDuetraReadings(int64_t from, int64_t to, platform::db::Database& database) {
  auto inWindow = BloodPressure::fetchReadings(from, to, true, database);
  if (!inWindow)
    return {};
  using platform::db::field;
  // The combined device is tested here on the two texts (as the engine would test it), which
  // spares the engine its text searches on every row.
  StoredReadings out;
  platform::db::forEachRow(
      inWindow->filter(field("errorCodeNightMode") == platform::Value(int64_t{0}) &&
                       field("ekgID") != platform::Value()),
      {"startDate", "measurementLocalDate", "ekgID", "deviceLocalName", "deviceModel"}, {},
      [&](const platform::db::ProjectedRow& row) {
        const auto device = BloodPressure::combinedDeviceTest(row.storedText(3), row.storedText(4));
        if (device != true)
          return;
        out.add(row.integer(0), row.integer(1), row.text(2));
      },
      platform::db::RowIds::notRead);
  return out;
}

// The recordings a list reads, as the keys of their rows (the pairs left to the caller). Asks for
// the downloads of the files the phone lacks, as the rows of whole records do; only the records
// that may lack one are read whole. With `withOverReads`, the records whose over-reads decode to
// an empty list are left out.
RecordingKeys recordingKeys(const platform::db::Results<EKGRecord>& results,
                            bool withOverReads,
                            platform::db::Database& database) {
  auto& files = EKGDataManager::shared();
  const bool prepare = files.asksForEKGFiles();
  std::vector<std::string> fields{"uuid", "measurementDate", "measurementLocalDate", "overReads"};
  if (prepare)
    fields.insert(fields.end(), {"originalPath", "originalFile", "enhancedPath", "enhancedFile",
                                 "voiceNotes", "audioFile"});
  // An order by local date is made here on the rows read in stored order (the engine would sort
  // whole rows): a stable sort keeps stored order among equal dates, and a date without value
  // sorts below every date, as the engine orders them.
  const auto& sort = results.sortDescriptors();
  const bool byLocalDate = sort.size() == 1 && sort.front().field == "measurementLocalDate";
  const auto read =
      byLocalDate ? results.sorted(std::vector<platform::db::SortDescriptor>{}) : results;
  // Each key with its sort key: its local date (the date without value below every date) and
  // its place in stored order.
  struct Read {
    bool withLocalDate = false;
    bool mayLackFiles = false;
    uint32_t place = 0;
  };
  RecordingKeys out;
  std::vector<Read> rows;
  platform::db::forEachRow(
      read, fields, {},
      [&](const platform::db::ProjectedRow& row) {
        // Counted on the stored text, without decoding the over-reads.
        const size_t overReadCount = row.listSize(3);
        if (withOverReads && overReadCount == 0)
          return;
        auto& key = out.add(row.text(0).value_or(""));
        key.measurementDate = row.integer(1);
        key.measurementLocalDate = row.integer(2);
        key.overReadCount = overReadCount;
        auto& next = rows.emplace_back();
        next.place = static_cast<uint32_t>(rows.size() - 1);
        // A local date without value is a column without value (read as 0 above).
        if (byLocalDate)
          next.withLocalDate = !row.isNull(2);
        next.mayLackFiles = prepare && EKGDataManager::mayLackEKGFiles(
                                           std::string(row.text(4).value_or("")), row.valueAt(5),
                                           std::string(row.text(6).value_or("")), row.valueAt(7),
                                           std::string(row.text(8).value_or("")), row.valueAt(9));
      },
      platform::db::RowIds::notRead);
  if (byLocalDate) {
    const bool ascending = sort.front().ascending;
    const auto& keys = out.keys;
    // Equal keys keep stored order (a stable sort). Records are mostly stored in date order.
    const auto inOrder = [&keys, ascending](const Read& a, const Read& b) {
      const auto keyA = std::pair(a.withLocalDate, keys[a.place].measurementLocalDate);
      const auto keyB = std::pair(b.withLocalDate, keys[b.place].measurementLocalDate);
      if (keyA != keyB)
        return ascending ? keyA < keyB : keyB < keyA;
      return a.place < b.place;
    };
    if (!std::is_sorted(rows.begin(), rows.end(), inOrder))
      std::sort(rows.begin(), rows.end(), inOrder);
    std::vector<HistoryEKGAndBPCellViewModel::RecordingKey> sorted;
    sorted.reserve(rows.size());
    for (const auto& row : rows)
      sorted.push_back(keys[row.place]);
    out.keys = std::move(sorted);
  }
  // Only a record that may lack a file is read whole to ask for its downloads.
  for (size_t index = 0; index < rows.size(); ++index)
    if (rows[index].mayLackFiles)
      if (auto record =
              database.object<EKGRecord>(platform::Value(std::string(out.uuid(out.keys[index])))))
        files.prepareEKGFiles(*record);
  return out;
}

}  // namespace

std::vector<HistoryEKGViewModel::Row> HistoryEKGViewModel::merge(
    const std::vector<BloodPressure>& readings,
    const std::vector<EKGRecord>& recordings) {
  return merge(readings, recordings, HistoryEKGAndBPCellViewModel::make(recordings));
}

std::vector<HistoryEKGViewModel::Row> HistoryEKGViewModel::mergeWithEveryCombinedReading(
    const std::vector<BloodPressure>& readings,
    const std::vector<EKGRecord>& recordings) {
  return merge(readings, recordings, HistoryEKGAndBPCellViewModel::make(recordings, readings));
}

std::vector<HistoryEKGViewModel::Row> HistoryEKGViewModel::merge(
    const std::vector<BloodPressure>& readings,
    const std::vector<EKGRecord>& recordings,
    std::vector<Row> recordingRows) {
  // A row per reading position first (filled below), then the unmatched recordings.
  std::vector<Row> rows(readings.size());
  rows.reserve(readings.size() + recordings.size());
  // The first reading position of each ekgID; a recording takes that row's place.
  std::unordered_map<std::string, size_t> positionOfEkgID;
  for (size_t index = 0; index < readings.size(); ++index)
    if (const auto ekgID = readings[index].ekgID())
      positionOfEkgID.emplace(*ekgID, index);
  for (size_t index = 0; index < recordings.size(); ++index) {
    const auto& recording = recordings[index];
    auto& row = recordingRows[index];
    row->measurementDate = recording.measurementDate();
    row->measurementLocalDate = recording.measurementLocalDate();
    auto found = positionOfEkgID.find(recording.uuid());
    if (found != positionOfEkgID.end()) {
      rows[found->second] = std::move(row);
      positionOfEkgID.erase(found);
    } else {
      rows.push_back(std::move(row));
    }
  }
  // The readings no recording replaced: only these get a row of their own.
  for (size_t index = 0; index < readings.size(); ++index) {
    if (rows[index])
      continue;
    const auto& reading = readings[index];
    auto row = std::make_shared<HistoryEKGAndBPCellViewModel>();
    row->bpReading = reading;
    row->measurementDate = reading.startDate();
    row->measurementLocalDate = reading.measurementLocalDate();
    rows[index] = std::move(row);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a->measurementLocalDate.value_or(0) > b->measurementLocalDate.value_or(0);
  });
  return rows;
}

void HistoryEKGViewModel::loadReadings() {
  ekgAndBpReadingsList.clear();
  auto database = openDatabase();
  if (!database)
    return;
  std::optional<HistoryEKGAndBPCellViewModel::CombinedReadings> combined;
  if (viewType == EKGViewType::bpAndEKG)
    combined = HistoryEKGAndBPCellViewModel::readCombinedReadings(*database);
  const auto recordings =
      recordingKeys(EKGRecord::recordResults(tessaroOnly(), *database), false, *database);
  const StoredReadings none;
  ekgAndBpReadingsList = HistoryEKGAndBPCellViewModel::makeDeferredList(
      combined ? combined->readings : none, recordings, combined ? &*combined : nullptr, *database);
}

std::string HistoryEKGViewModel::determination(const EKGFilterOption& option) const {
  if (option.optionid == possibleAtrialFibrillationKey)
    return possibleAtrialFibrillationFilterKey;
  const auto& table = determinationsByOptionId();
  auto found = table.find(option.optionid);
  return found != table.end() ? found->second : option.option;
}

void HistoryEKGViewModel::fetchFilteredReadings() {
  ekgAndBpReadingsList.clear();
  auto database = openDatabase();
  if (!database)
    return;
  const auto start = millisecondsOf(selectedStartDate);
  const auto end = millisecondsOf(selectedEndDate);

  std::optional<std::string> determinationText;
  std::optional<bool> starred;
  std::optional<bool> guest;
  std::optional<bool> overReads;
  bool includeBloodPressure = true;
  if (selectedFilterOption) {
    const std::string& type = selectedFilterOption->optionType;
    if (type == "None") {
      log(platform::LogLevel::Debug, "No custom filter selected by user");
    } else if (type == "EKGType") {
      determinationText = determination(*selectedFilterOption);
      includeBloodPressure = false;
    } else if (type == "Favorite") {
      starred = true;
      includeBloodPressure = false;
    } else if (type == "UserType") {
      guest = selectedFilterOption->optionid == 5;
      includeBloodPressure = false;
    } else if (type == "AnalysisReport") {
      overReads = true;
      includeBloodPressure = false;
    } else {
      log(platform::LogLevel::Debug, "Default Case");
    }
  }

  StoredReadings readings;
  // Every valid reading of the combined monitor is listed (no window).
  std::optional<HistoryEKGAndBPCellViewModel::CombinedReadings> combined;
  if (viewType == EKGViewType::bpAndEKG && includeBloodPressure) {
    if (!start) {
      combined = HistoryEKGAndBPCellViewModel::readCombinedReadings(*database);
    } else if (end) {
      readings = linkedDuetraReadings(*start, *end, *database);
    }
  }
  RecordingKeys recordings;
  if (database->isValid())
    recordings = recordingKeys(
        EKGRecord::filteredResults(false, start, end, starred, guest, determinationText, overReads,
                                   tessaroOnly(), *database),
        overReads.has_value(), *database);
  ekgAndBpReadingsList = HistoryEKGAndBPCellViewModel::makeDeferredList(
      combined ? combined->readings : readings, recordings, combined ? &*combined : nullptr,
      *database);
}

bool HistoryEKGViewModel::deleteEKGReading(const EKGRecord& record) {
  auto database = openDatabase();
  if (!database)
    return false;
  const std::string uuid = record.uuid();
  // The stored recording is marked, not the row's copy: files and cloud descriptions stored since
  // the list was read stay. A recording no longer stored is marked from the row's copy (detached:
  // rows may hold records whose stored handles a later write has replaced).
  auto written = database->write([&] {
    auto stored = EKGRecord::find(uuid, *database);
    EKGRecord deleted = stored               ? *stored
                        : record.isManaged() ? EKGRecord(record.detachedCopy())
                                             : record;
    deleted.setSyncTimestamp(0);
    deleted.setUpdatedTimestamp(currentTimeMilliseconds());
    deleted.setIsDeleted(true);
    database->add(deleted, platform::db::UpdatePolicy::all);
  });
  if (!written) {
    log(platform::LogLevel::Error,
        "The recording was not deleted: " + written.error().localizedDescription());
    return false;
  }
  std::erase_if(ekgAndBpReadingsList, [&](const Row& row) { return row->uuid == uuid; });
  if (voiceNoteSelectedUUID == uuid)
    voiceNoteSelectedUUID.reset();
  selectedEKGReading.reset();
  return true;
}

bool HistoryEKGViewModel::deleteBPReading(const BloodPressure& reading) {
  auto database = openDatabase();
  if (!database)
    return false;
  BloodPressure deleted = reading.isManaged() ? BloodPressure(reading.detachedCopy()) : reading;
  const int64_t start = deleted.startDate();
  if (!BloodPressure::markDeleted(deleted, BloodPressureSyncTimeModifierCase::make(database),
                                  *database))
    return false;
  std::erase_if(ekgAndBpReadingsList,
                [&](const Row& row) { return row->uuid.empty() && row->measurementDate == start; });
  selectedBPReading.reset();
  return true;
}

void HistoryEKGViewModel::updateNotes(const std::string& notes, const BloodPressure& reading) {
  auto database = openDatabase();
  if (!database)
    return;
  if (!BloodPressure::updateNotes(notes, reading, BloodPressureSyncTimeModifierCase::make(database),
                                  *database))
    return;
  HistoryNotesServices::shared()->syncVitalData({VitalDataCategory::bloodPressure}, "POST");
}

void HistoryEKGViewModel::getNextTutorialOverlay() {
  popNextTutorialOverlay(tutorialOverlays, tutorialOverlayObserver);
}

void HistoryEKGViewModel::getNextEKGTutorialOverlay() {
  popNextTutorialOverlay(tutorialEKGOverlays, tutorialEKGOverlayObserver);
}

bool HistoryEKGViewModel::showsDeviceModelIcon() const {
  if (viewType == EKGViewType::ekg)
    return true;
  auto database = openDatabase();
  if (!database)
    return true;
  auto readings = BloodPressure::fetchDuetraReadings(*database);
  if (!readings)
    return true;
  std::set<std::string> names;
  for (const auto& reading : *readings)
    if (!reading.deviceLocalName().empty())
      names.insert(reading.deviceLocalName());
  return names.size() > 1;
}

}  // namespace vantaline
