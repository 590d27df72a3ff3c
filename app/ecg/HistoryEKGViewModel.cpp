#include "ecg/HistoryEKGViewModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "base/Milliseconds.h"
#include "base/VitalDataCategory.h"
#include "history/HistoryNotesServices.h"
#include "platform/db/Database.h"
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

// The combined monitor's valid readings of the window that carry an ECG link, ascending.
std::vector<BloodPressure> linkedDuetraReadings(int64_t from,
                                                int64_t to,
                                                platform::db::Database& database) {
  auto inWindow = BloodPressure::fetchReadings(from, to, true, database);
  if (!inWindow)
    return {};
  using platform::db::field;
  return inWindow
      ->filter(field("errorCodeNightMode") == platform::Value(int64_t{0}) &&
               field("ekgID") != platform::Value() && BloodPressure::combinedDeviceFilter())
      .toVector();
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
  std::vector<BloodPressure> readings;
  if (viewType == EKGViewType::bpAndEKG)
    readings = BloodPressure::fetchDuetraReadings(*database).value_or(std::vector<BloodPressure>{});
  auto recordings = EKGRecord::records(tessaroOnly(), *database).value_or(std::vector<EKGRecord>{});
  ekgAndBpReadingsList = viewType == EKGViewType::bpAndEKG
                             ? mergeWithEveryCombinedReading(readings, recordings)
                             : merge(readings, recordings);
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

  std::vector<BloodPressure> readings;
  // Every valid reading of the combined monitor is listed (no window).
  bool everyCombinedReading = false;
  if (viewType == EKGViewType::bpAndEKG && includeBloodPressure) {
    if (!start) {
      readings =
          BloodPressure::fetchDuetraReadings(*database).value_or(std::vector<BloodPressure>{});
      everyCombinedReading = true;
    } else if (end) {
      readings = linkedDuetraReadings(*start, *end, *database);
    }
  }
  auto recordings = EKGRecord::filteredRecords(false, start, end, starred, guest, determinationText,
                                               overReads, tessaroOnly(), *database)
                        .value_or(std::vector<EKGRecord>{});
  ekgAndBpReadingsList = everyCombinedReading ? mergeWithEveryCombinedReading(readings, recordings)
                                              : merge(readings, recordings);
}

bool HistoryEKGViewModel::deleteEKGReading(const EKGRecord& record) {
  auto database = openDatabase();
  if (!database)
    return false;
  // A detached copy: rows may hold records whose stored handles a later write has replaced.
  EKGRecord deleted = record.isManaged() ? EKGRecord(record.detachedCopy()) : record;
  const std::string uuid = deleted.uuid();
  auto written = database->write([&] {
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
