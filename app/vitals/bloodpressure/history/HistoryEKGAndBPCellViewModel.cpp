#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/AppLanguage.h"
#include "platform/db/Database.h"
#include "platform/db/Projection.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TimeZone.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/history/HistoryEKGServices.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"

namespace vantaline {

namespace historyekgrowmodel {

// The details of a row that has none of its own: every row's until it is given others, never
// changed.
class NoRowDetails : public HistoryEKGRowSource {
 public:
  NoRowDetails() : HistoryEKGRowSource(HistoryEKGRowDetails{}) {}
  bool sharedByRows() const override { return true; }
};

const HistoryEKGRowSource* noRowDetails() {
  static const NoRowDetails none;
  return &none;
}

}  // namespace historyekgrowmodel

HistoryEKGAndBPCellViewModel::HistoryEKGAndBPCellViewModel()
    : HistoryEKGAndBPCellViewModel(platform::Clock::now()) {}

HistoryEKGAndBPCellViewModel::HistoryEKGAndBPCellViewModel(platform::Date date)
    : HistoryEKGAndBPCellViewModel(date,
                                   historyekgrowmodel::noRowDetails(),
                                   historyekgrowmodel::noRowDetails()) {}

HistoryEKGAndBPCellViewModel::HistoryEKGAndBPCellViewModel(platform::Date date,
                                                           const HistoryEKGRowSource* recording,
                                                           const HistoryEKGRowSource* reading)
    // Each field deferred as it is made (deferRecording and deferReading give the same).
    : notes(recording, &HistoryEKGRowDetails::notes),
      bpNotes(recording, &HistoryEKGRowDetails::bpNotes),
      ekgType(recording, &HistoryEKGRowDetails::ekgType),
      date(date),
      dateText(recording, &HistoryEKGRowDetails::dateText),
      pulseRate(recording, &HistoryEKGRowDetails::pulseRate),
      voiceNotes(recording, &HistoryEKGRowDetails::voiceNotes),
      audioFileURL(recording, &HistoryEKGRowDetails::audioFileURL),
      ekgRecord(recording, &HistoryEKGRowDetails::ekgRecord),
      associatedBPValue(recording, &HistoryEKGRowDetails::associatedBPValue),
      associatedCategoryType(recording, &HistoryEKGRowDetails::associatedCategoryType),
      ekgTypeLabelColor(recording, &HistoryEKGRowDetails::ekgTypeLabelColor),
      bpReading(reading, &HistoryEKGRowDetails::bpReading) {}

std::string capitalizedWords(const std::string& text) {
  std::string out = text;
  bool start = true;
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalpha(byte)) {
      c = static_cast<char>(start ? std::toupper(byte) : std::tolower(byte));
      start = false;
    } else {
      start = std::isspace(byte) != 0;
    }
  }
  return out;
}

namespace historyekgrowmodel {

constexpr const char* kUnit = "Vantaline/BloodPressureHistory";

int64_t floorDivision(int64_t value, int64_t by) {
  return value / by - (value % by < 0 ? 1 : 0);
}

// What the rows of one list share: read once for the list, not once per row.
struct RowContext {
  std::shared_ptr<HistoryEKGServices> services = HistoryEKGServices::shared();
  std::string language = appLocalizedLanguage();
  std::optional<bool> to24Hour = UserProfileManager::is24HourTime();
  // The texts already written, by offset and local day or local minute of the day: at a fixed
  // offset the same day, or the same minute of a day, reads the same.
  std::map<int, bool> fixedOffsets;
  std::map<std::pair<int, int64_t>, std::string> dayTexts;
  std::map<std::pair<int, int64_t>, std::string> timeTexts;

  // The day in the language's own order of "MMM dd, yyyy" (reading it back and writing it again
  // gives the same text in every language).
  std::string dayText(platform::Date date, int offset) const {
    return formatDate(date, offset, language, false);
  }

  // The day and time of a time in whole seconds at the offset.
  std::string dateText(platform::Date date, int offset) {
    auto fixed = fixedOffsets.find(offset);
    if (fixed == fixedOffsets.end())
      fixed = fixedOffsets
                  .emplace(offset, platform::TimeZone::createWithSecondsFromGMT(offset).has_value())
                  .first;
    if (!fixed->second)
      return dayAndTimeText(dayText(date, offset), graphTimeText(date, offset, to24Hour));
    const auto local = static_cast<int64_t>(date.timeIntervalSince1970) + offset;
    const int64_t day = floorDivision(local, 86400);
    auto& dayPart = dayTexts[{offset, day}];
    if (dayPart.empty())
      dayPart = dayText(date, offset);
    auto& timePart = timeTexts[{offset, (local - day * 86400) / 60}];
    if (timePart.empty())
      timePart = graphTimeText(date, offset, to24Hour);
    return dayAndTimeText(dayPart, timePart);
  }
};

void logUnopenedDatabase(const platform::Error& error) {
  platform::Log::write(platform::LogLevel::Error, kUnit, "paired reading: " + error.description());
}

platform::db::Predicate validLinked() {
  using platform::Value;
  using platform::db::field;
  return field("isDeleted") != Value(true) && field("errorCode") == Value(int64_t{0}) &&
         field("errorCodeNightMode") == Value(int64_t{0}) && field("ekgID") != Value();
}

// The links asked for in one query: within the engine's limit on bound values.
constexpr size_t kLinksPerQuery = 500;

// The first stored valid reading of each recording's ECG link (what BloodPressure::fetchReading
// finds for that link): only the readings of those links are read, not every linked reading of
// the file.
std::unordered_map<std::string, BloodPressure> pairedReadings(
    platform::db::Database& database,
    const std::vector<EKGRecord>& records) {
  using platform::db::field;
  platform::Array links;
  links.reserve(records.size());
  std::unordered_set<std::string> seen;
  for (const auto& record : records)
    if (seen.insert(record.uuid()).second)
      links.emplace_back(record.uuid());
  std::unordered_map<std::string, BloodPressure> byEkgID;
  for (size_t first = 0; first < links.size(); first += kLinksPerQuery) {
    const auto from = links.begin() + static_cast<std::ptrdiff_t>(first);
    const auto to =
        links.begin() + static_cast<std::ptrdiff_t>(std::min(links.size(), first + kLinksPerQuery));
    // By link, as the link index gives them (no sort of whole rows), and in stored order within
    // a link; batches hold different links, so the first stored reading of each link wins.
    for (const auto& reading :
         database.objects<BloodPressure>()
             .filter(validLinked() && field("ekgID").in(platform::Array(from, to)))
             .sorted("ekgID")
             .toVector())
      if (const auto ekgID = reading.ekgID())
        byEkgID.emplace(*ekgID, reading);
  }
  return byEkgID;
}

// The same, given every valid reading of the combined monitor in stored order (as
// BloodPressure::fetchDuetraReadings lists them): only the linked readings that may be of
// another device are read. A link found in both lists is looked up on its own, as which of
// the two was stored first is not known here.
std::unordered_map<std::string, BloodPressure> pairedReadings(
    platform::db::Database& database,
    const std::vector<BloodPressure>& combined) {
  using platform::Value;
  using platform::db::field;
  std::unordered_map<std::string, BloodPressure> byEkgID;
  for (const auto& reading : combined)
    if (const auto ekgID = reading.ekgID())
      byEkgID.emplace(*ekgID, reading);
  // Not the combined monitor's, or a device field without value (where the device filter gives
  // neither yes nor no).
  const auto others = database.objects<BloodPressure>()
                          .filter(validLinked() && (field("deviceLocalName") == Value() ||
                                                    field("deviceModel") == Value() ||
                                                    !BloodPressure::combinedDeviceFilter()))
                          .toVector();
  std::unordered_set<std::string> fromOthers;
  std::unordered_set<std::string> inBoth;
  for (const auto& reading : others) {
    const auto ekgID = reading.ekgID();
    if (!ekgID)
      continue;
    if (byEkgID.emplace(*ekgID, reading).second)
      fromOthers.insert(*ekgID);
    else if (!fromOthers.contains(*ekgID))
      inBoth.insert(*ekgID);
  }
  for (const auto& ekgID : inBoth) {
    if (auto first = BloodPressure::fetchReading(ekgID, database))
      byEkgID.insert_or_assign(ekgID, *first);
    else
      byEkgID.erase(ekgID);
  }
  return byEkgID;
}

// The details of a recording's row, from its summary and paired reading.
HistoryEKGRowDetails recordingDetails(const EKGRecord& record,
                                      RowContext& context,
                                      const EKGRecordSummary& summary,
                                      std::optional<BloodPressure> paired) {
  HistoryEKGRowDetails details;
  details.ekgRecord = record;
  if (record.measurementDate() >= 1) {
    const platform::Date date(static_cast<double>(record.measurementDate() / 1000));
    const auto offset = static_cast<int>(integerValue(record.timeZone()));
    details.dateText = context.dateText(date, offset);
  }
  details.audioFileURL = summary.audioFileURL;
  if (summary.algorithmResultColor)
    details.ekgTypeLabelColor = *summary.algorithmResultColor;
  details.associatedCategoryType = summary.categories;
  if (summary.hasEvaluationResult) {
    details.ekgType = capitalizedWords(summary.algorithmResultTitle.value_or(""));
    details.pulseRate = summary.isTooShortOrUnreadable || summary.averageHeartRate <= 0
                            ? "---"
                            : std::to_string(std::lround(summary.averageHeartRate));
  }
  details.notes = record.notes();
  details.voiceNotes = record.voiceNotes();
  if (paired) {
    details.bpNotes = paired->notes();
    details.associatedBPValue = std::move(paired);
  }
  return details;
}

// The fields a recording's row knows without reading the recording: its key and times, and the
// report row's height.
void setRecordingKeys(HistoryEKGAndBPCellViewModel& model,
                      std::string uuid,
                      int64_t measurementDate,
                      size_t overReadCount) {
  model.uuid = std::move(uuid);
  if (measurementDate >= 1)
    model.date = platform::Date(static_cast<double>(measurementDate / 1000));
  if (overReadCount >= 1)
    model.analysisReportsViewHeight = 30;
}

// The row of a recording whose files were asked for, from its summary and paired reading.
std::shared_ptr<HistoryEKGAndBPCellViewModel> makeRow(const EKGRecord& record,
                                                      RowContext& context,
                                                      const EKGRecordSummary& summary,
                                                      std::optional<BloodPressure> paired) {
  auto model = std::make_shared<HistoryEKGAndBPCellViewModel>();
  setRecordingKeys(*model, record.uuid(), record.measurementDate(), summary.overReadCount);
  model->assign(recordingDetails(record, context, summary, std::move(paired)));
  return model;
}

std::vector<std::shared_ptr<HistoryEKGAndBPCellViewModel>> makeRows(
    const std::vector<EKGRecord>& records,
    const std::vector<BloodPressure>* combinedReadings) {
  std::vector<std::shared_ptr<HistoryEKGAndBPCellViewModel>> rows;
  if (records.empty())
    return rows;
  RowContext context;
  for (const auto& record : records)
    context.services->prepareEKGFiles(record);
  const auto summaries = context.services->summaries(records);
  std::unordered_map<std::string, BloodPressure> paired;
  if (auto database = platform::db::Database::open())
    paired = combinedReadings ? pairedReadings(**database, *combinedReadings)
                              : pairedReadings(**database, records);
  else
    logUnopenedDatabase(database.error());
  rows.reserve(records.size());
  for (size_t index = 0; index < records.size(); ++index) {
    const auto& record = records[index];
    auto found = paired.find(record.uuid());
    rows.push_back(makeRow(
        record, context, summaries.at(index),
        found != paired.end() ? std::optional<BloodPressure>(found->second) : std::nullopt));
  }
  return rows;
}

// The texts of a list (its links or its keys) with, for each, the first value given to it: an
// open-addressing table sized once for at most `count` texts, which stay where they are while it
// is used.
class TextIndex {
 public:
  explicit TextIndex(size_t count) {
    size_t capacity = 16;
    while (capacity < count * 2)
      capacity *= 2;
    slots_.assign(capacity, kEmpty);
    entries_.reserve(count);
  }

  // Gives `text` `value` unless it has a value; true when it had none.
  bool emplace(std::string_view text, uint32_t value) {
    auto& slot = slots_[position(text)];
    if (slot != kEmpty)
      return false;
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back(text, value);
    return true;
  }
  const uint32_t* find(std::string_view text) const {
    const uint32_t slot = slots_[position(text)];
    return slot == kEmpty ? nullptr : &entries_[slot].second;
  }
  size_t size() const { return entries_.size(); }
  const std::vector<std::pair<std::string_view, uint32_t>>& entries() const { return entries_; }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;

  // A hash of a short text (the links and keys are a few bytes): its bytes eight at a time, then
  // mixed so that every byte reaches the low bits the slots are chosen by.
  static uint64_t hashOf(std::string_view text) {
    uint64_t hash = text.size() * 0x9e3779b97f4a7c15ull;
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
      uint64_t word;
      std::memcpy(&word, text.data() + at, sizeof word);
      hash = (hash ^ word) * 0xff51afd7ed558ccdull;
    }
    uint64_t tail = 0;
    for (size_t shift = 0; at < text.size(); ++at, shift += 8)
      tail |= uint64_t{static_cast<unsigned char>(text[at])} << shift;
    hash ^= tail;
    // Every bit of the input reaches every bit of the hash.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ull;
    return hash ^ (hash >> 33);
  }

  // The slot holding `text`, or the empty one it would take.
  size_t position(std::string_view text) const {
    const size_t mask = slots_.size() - 1;
    size_t at = static_cast<size_t>(hashOf(text)) & mask;
    while (slots_[at] != kEmpty && entries_[slots_[at]].first != text)
      at = (at + 1) & mask;
    return at;
  }

  std::vector<uint32_t> slots_;
  std::vector<std::pair<std::string_view, uint32_t>> entries_;
};

// The first stored valid reading's primary key of each recording's link, from one pass over the
// valid linked readings in stored order: what pairedReadings(database, records) pairs each
// recording with.
std::vector<std::optional<int64_t>> pairedStartDates(
    platform::db::Database& database,
    const HistoryEKGAndBPCellViewModel::RecordingKeys& recordings) {
  using platform::db::field;
  const auto& keys = recordings.keys;
  // Each link once, as the place of its first recording.
  TextIndex firstRecording(keys.size());
  platform::Array links;
  for (size_t index = 0; index < keys.size(); ++index) {
    const auto uuid = recordings.uuid(keys[index]);
    if (firstRecording.emplace(uuid, static_cast<uint32_t>(index)))
      links.emplace_back(uuid);
  }
  // One pass in stored order, so the first stored reading of each link wins: over the readings of
  // the links when they fit in one query, else over every valid linked reading.
  std::vector<std::optional<int64_t>> byFirstRecording(keys.size());
  auto linked = database.objects<BloodPressure>().filter(validLinked());
  if (links.size() <= kLinksPerQuery)
    linked = linked.filter(field("ekgID").in(std::move(links)));
  platform::db::forEachRow(
      linked, {"ekgID", "startDate"}, {},
      [&](const platform::db::ProjectedRow& row) {
        const auto ekgID = row.text(0);
        if (!ekgID)
          return;
        if (const auto* first = firstRecording.find(*ekgID))
          if (!byFirstRecording[*first])
            byFirstRecording[*first] = row.integer(1);
      },
      platform::db::RowIds::notRead);
  std::vector<std::optional<int64_t>> paired(keys.size());
  for (size_t index = 0; index < keys.size(); ++index)
    paired[index] = byFirstRecording[*firstRecording.find(recordings.uuid(keys[index]))];
  return paired;
}

// The same given the combined monitor's readings (indexed by their first reading of each link, and
// each recording's link looked up there: `combinedOfKey`), as pairedReadings(database, combined)
// pairs them.
std::vector<std::optional<int64_t>> pairedStartDates(
    platform::db::Database& database,
    const HistoryEKGAndBPCellViewModel::RecordingKeys& recordings,
    const HistoryEKGAndBPCellViewModel::CombinedReadings& combined,
    const TextIndex& firstCombined,
    const std::vector<const uint32_t*>& combinedOfKey) {
  // The links the other devices' readings decide: their first reading where the combined monitor
  // has none, else the first stored of all (none when it is gone).
  std::unordered_map<std::string_view, std::optional<int64_t>> decided;
  std::unordered_set<std::string_view> inBoth;
  for (const auto& [ekgID, startDate] : combined.otherLinks) {
    if (decided.contains(ekgID))
      continue;
    if (!firstCombined.find(ekgID))
      decided.emplace(ekgID, startDate);
    else
      inBoth.insert(ekgID);
  }
  for (const auto& ekgID : inBoth) {
    const auto first = BloodPressure::fetchReading(std::string(ekgID), database);
    decided.emplace(ekgID, first ? std::optional<int64_t>(first->startDate()) : std::nullopt);
  }
  const auto& readings = combined.readings.readings;
  std::vector<std::optional<int64_t>> paired(recordings.keys.size());
  for (size_t index = 0; index < paired.size(); ++index) {
    if (!decided.empty())
      if (auto found = decided.find(recordings.uuid(recordings.keys[index]));
          found != decided.end()) {
        paired[index] = found->second;
        continue;
      }
    if (const auto* first = combinedOfKey[index])
      paired[index] = readings[*first].startDate;
  }
  return paired;
}

// Where each recording's link is in `index` (null where it is not).
std::vector<const uint32_t*> linksOfKeys(const TextIndex& index,
                                         const HistoryEKGAndBPCellViewModel::RecordingKeys& keys) {
  std::vector<const uint32_t*> found;
  found.reserve(keys.keys.size());
  for (const auto& key : keys.keys)
    found.push_back(index.find(keys.uuid(key)));
  return found;
}

// The first reading of each ECG link of `readings`.
TextIndex firstReadings(const HistoryEKGAndBPCellViewModel::StoredReadings& readings) {
  TextIndex index(readings.readings.size());
  for (size_t at = 0; at < readings.readings.size(); ++at)
    if (const auto ekgID = readings.ekgID(readings.readings[at]))
      index.emplace(*ekgID, static_cast<uint32_t>(at));
  return index;
}

// The handle deferred rows read from: the list's, or once that is gone or invalid, its
// configuration opened again.
class DeferredHandle {
 public:
  explicit DeferredHandle(platform::db::Database& database)
      : handle_(database.weak_from_this()), configuration_(database.configuration()) {}

  std::shared_ptr<platform::db::Database> database() {
    auto database = handle_.lock();
    if (database && database->isValid())
      return database;
    auto opened = platform::db::Database::open(configuration_);
    if (!opened) {
      logUnopenedDatabase(opened.error());
      return nullptr;
    }
    handle_ = *opened;
    return *opened;
  }

 private:
  std::weak_ptr<platform::db::Database> handle_;
  platform::db::Configuration configuration_;
};

// A stored record by primary key; none when it is gone or the file cannot be read (logged).
template <typename Record>
std::optional<Record> storedRecord(DeferredHandle& handle, const platform::Value& key) {
  try {
    if (auto database = handle.database())
      return database->template object<Record>(key);
  } catch (const std::exception& error) {
    platform::Log::write(platform::LogLevel::Error, kUnit,
                         std::string("deferred row: ") + error.what());
  }
  return std::nullopt;
}

struct ListRows;

class RecordingRowSource : public HistoryEKGRowSource {
 public:
  RecordingRowSource(ListRows& list, std::string_view uuid, std::optional<int64_t> pairedStartDate)
      : list_(&list), uuid_(uuid), pairedStartDate_(pairedStartDate) {}

 private:
  HistoryEKGRowDetails read() const override;

  ListRows* list_;
  // In the list's texts.
  std::string_view uuid_;
  std::optional<int64_t> pairedStartDate_;
};

class ReadingRowSource : public HistoryEKGRowSource {
 public:
  ReadingRowSource(ListRows& list, int64_t startDate) : list_(&list), startDate_(startDate) {}

 private:
  HistoryEKGRowDetails read() const override;

  ListRows* list_;
  int64_t startDate_;
};

// One list's rows and what they share, made together: the handle, the row context (made when the
// first recording's row is read), the recordings' keys and each row's source. The rows' pointers
// share its ownership; the vectors are sized once and never grow.
struct ListRows {
  explicit ListRows(platform::db::Database& database) : handle(database) {}

  RowContext& context() {
    if (!rowContext)
      rowContext.emplace();
    return *rowContext;
  }

  DeferredHandle handle;
  std::optional<RowContext> rowContext;
  std::string uuids;
  std::vector<RecordingRowSource> recordingSources;
  std::vector<ReadingRowSource> readingSources;
  std::vector<HistoryEKGAndBPCellViewModel> rows;
};

HistoryEKGRowDetails RecordingRowSource::read() const {
  const auto record = storedRecord<EKGRecord>(list_->handle, platform::Value(std::string(uuid_)));
  if (!record)
    return {};
  std::optional<BloodPressure> paired;
  if (pairedStartDate_)
    paired = storedRecord<BloodPressure>(list_->handle, platform::Value(*pairedStartDate_));
  auto& context = list_->context();
  return recordingDetails(*record, context, context.services->summary(*record), std::move(paired));
}

HistoryEKGRowDetails ReadingRowSource::read() const {
  HistoryEKGRowDetails details;
  details.bpReading = storedRecord<BloodPressure>(list_->handle, platform::Value(startDate_));
  return details;
}

// The details a row of values given at once reads.
class GivenRowSource : public HistoryEKGRowSource {
 public:
  explicit GivenRowSource(HistoryEKGRowDetails details) : HistoryEKGRowSource(std::move(details)) {}
};

}  // namespace historyekgrowmodel

std::shared_ptr<HistoryEKGAndBPCellViewModel> HistoryEKGAndBPCellViewModel::make(
    const EKGRecord& record) {
  historyekgrowmodel::RowContext context;
  context.services->prepareEKGFiles(record);
  std::optional<BloodPressure> paired;
  if (auto database = platform::db::Database::open())
    paired = BloodPressure::fetchReading(record.uuid(), **database);
  else
    historyekgrowmodel::logUnopenedDatabase(database.error());
  return historyekgrowmodel::makeRow(record, context, context.services->summary(record),
                                     std::move(paired));
}

std::vector<std::shared_ptr<HistoryEKGAndBPCellViewModel>> HistoryEKGAndBPCellViewModel::make(
    const std::vector<EKGRecord>& records) {
  return historyekgrowmodel::makeRows(records, nullptr);
}

std::vector<std::shared_ptr<HistoryEKGAndBPCellViewModel>> HistoryEKGAndBPCellViewModel::make(
    const std::vector<EKGRecord>& records,
    const std::vector<BloodPressure>& combinedReadings) {
  return historyekgrowmodel::makeRows(records, &combinedReadings);
}

}  // namespace vantaline

namespace vantaline {

void HistoryEKGAndBPCellViewModel::assign(HistoryEKGRowDetails details) {
  auto source = std::make_shared<const historyekgrowmodel::GivenRowSource>(std::move(details));
  deferRecording(source.get());
  deferReading(source.get());
  source_ = std::move(source);
}

void HistoryEKGAndBPCellViewModel::deferRecording(const HistoryEKGRowSource* from) {
  notes.defer(from, &HistoryEKGRowDetails::notes);
  bpNotes.defer(from, &HistoryEKGRowDetails::bpNotes);
  ekgType.defer(from, &HistoryEKGRowDetails::ekgType);
  dateText.defer(from, &HistoryEKGRowDetails::dateText);
  pulseRate.defer(from, &HistoryEKGRowDetails::pulseRate);
  voiceNotes.defer(from, &HistoryEKGRowDetails::voiceNotes);
  audioFileURL.defer(from, &HistoryEKGRowDetails::audioFileURL);
  ekgRecord.defer(from, &HistoryEKGRowDetails::ekgRecord);
  associatedBPValue.defer(from, &HistoryEKGRowDetails::associatedBPValue);
  associatedCategoryType.defer(from, &HistoryEKGRowDetails::associatedCategoryType);
  ekgTypeLabelColor.defer(from, &HistoryEKGRowDetails::ekgTypeLabelColor);
}

void HistoryEKGAndBPCellViewModel::deferReading(const HistoryEKGRowSource* from) {
  bpReading.defer(from, &HistoryEKGRowDetails::bpReading);
}

HistoryEKGAndBPCellViewModel::RecordingKey& HistoryEKGAndBPCellViewModel::RecordingKeys::add(
    std::string_view uuid) {
  auto& key = keys.emplace_back();
  key.uuid = {static_cast<uint32_t>(texts.size()), static_cast<uint32_t>(uuid.size())};
  texts.append(uuid);
  return key;
}

void HistoryEKGAndBPCellViewModel::StoredReadings::add(int64_t startDate,
                                                       int64_t measurementLocalDate,
                                                       std::optional<std::string_view> ekgID) {
  auto& reading = readings.emplace_back();
  reading.startDate = startDate;
  reading.measurementLocalDate = measurementLocalDate;
  if (ekgID) {
    reading.hasEkgID = true;
    reading.ekgIDText = {static_cast<uint32_t>(texts.size()), static_cast<uint32_t>(ekgID->size())};
    texts.append(*ekgID);
  }
}

std::vector<std::shared_ptr<HistoryEKGAndBPCellViewModel>>
HistoryEKGAndBPCellViewModel::makeDeferredList(const StoredReadings& stored,
                                               const RecordingKeys& recordings,
                                               const CombinedReadings* combined,
                                               platform::db::Database& database) {
  using historyekgrowmodel::TextIndex;
  const auto& readings = stored.readings;
  const auto& keys = recordings.keys;
  std::vector<std::shared_ptr<HistoryEKGAndBPCellViewModel>> out;
  if (readings.empty() && keys.empty())
    return out;

  // The recordings' paired readings: from the combined monitor's readings when the list holds
  // them all.
  const TextIndex firstReading = historyekgrowmodel::firstReadings(stored);
  // Each recording's link looked up once in the list's readings.
  const auto readingOfKey = historyekgrowmodel::linksOfKeys(firstReading, recordings);
  std::vector<std::optional<int64_t>> paired;
  if (!keys.empty()) {
    if (!combined) {
      paired = historyekgrowmodel::pairedStartDates(database, recordings);
    } else if (&combined->readings == &stored) {
      paired = historyekgrowmodel::pairedStartDates(database, recordings, *combined, firstReading,
                                                    readingOfKey);
    } else {
      const TextIndex firstCombined = historyekgrowmodel::firstReadings(combined->readings);
      paired = historyekgrowmodel::pairedStartDates(
          database, recordings, *combined, firstCombined,
          historyekgrowmodel::linksOfKeys(firstCombined, recordings));
    }
  }

  // The merge order: a row per reading position, the recording of its link in its place (the
  // first recording of a link takes the first reading of it), then the unmatched recordings; as
  // (local date, place in that order, row), where a row of kRecording is keys[row & ~kRecording].
  constexpr uint32_t kRecording = 0x80000000u;
  constexpr uint32_t kNone = UINT32_MAX;
  std::vector<uint32_t> replacedBy(readings.size(), kNone);
  std::vector<uint32_t> unmatched;
  for (size_t index = 0; index < keys.size(); ++index) {
    const auto* at = readingOfKey[index];
    if (at && replacedBy[*at] == kNone)
      replacedBy[*at] = static_cast<uint32_t>(index);
    else
      unmatched.push_back(static_cast<uint32_t>(index));
  }
  struct Entry {
    int64_t localDate;
    uint32_t place;
    uint32_t row;
  };
  std::vector<Entry> entries;
  entries.reserve(readings.size() + unmatched.size());
  for (size_t index = 0; index < readings.size(); ++index) {
    const auto place = static_cast<uint32_t>(entries.size());
    if (replacedBy[index] != kNone)
      entries.push_back(
          {keys[replacedBy[index]].measurementLocalDate, place, replacedBy[index] | kRecording});
    else
      entries.push_back(
          {readings[index].measurementLocalDate, place, static_cast<uint32_t>(index)});
  }
  for (uint32_t index : unmatched)
    entries.push_back({keys[index].measurementLocalDate, static_cast<uint32_t>(entries.size()),
                       index | kRecording});
  // Latest first; equal dates keep the merge order (a stable sort). Lists mostly come in that
  // order already.
  const auto latestFirst = [](const Entry& a, const Entry& b) {
    return a.localDate != b.localDate ? a.localDate > b.localDate : a.place < b.place;
  };
  if (!std::is_sorted(entries.begin(), entries.end(), latestFirst))
    std::sort(entries.begin(), entries.end(), latestFirst);

  auto list = std::make_shared<historyekgrowmodel::ListRows>(database);
  list->uuids = recordings.texts;
  list->recordingSources.reserve(keys.size());
  list->readingSources.reserve(entries.size() - keys.size());
  list->rows.reserve(entries.size());
  // The date of a row without recording time: when the list was made.
  const platform::Date now = platform::Clock::now();
  out.reserve(entries.size());
  const std::string_view uuids = list->uuids;
  for (const Entry& entry : entries) {
    // Each row is made with its source in place (no details of no row to replace).
    HistoryEKGAndBPCellViewModel* row;
    if (entry.row & kRecording) {
      const size_t index = entry.row & ~kRecording;
      const auto& key = keys[index];
      const auto uuid = uuids.substr(key.uuid.offset, key.uuid.size);
      row = &list->rows.emplace_back(
          now, &list->recordingSources.emplace_back(*list, uuid, paired[index]),
          historyekgrowmodel::noRowDetails());
      historyekgrowmodel::setRecordingKeys(*row, std::string(uuid), key.measurementDate,
                                           key.overReadCount);
      row->measurementDate = key.measurementDate;
      row->measurementLocalDate = key.measurementLocalDate;
    } else {
      const auto& reading = readings[entry.row];
      row = &list->rows.emplace_back(now, historyekgrowmodel::noRowDetails(),
                                     &list->readingSources.emplace_back(*list, reading.startDate));
      row->measurementDate = reading.startDate;
      row->measurementLocalDate = reading.measurementLocalDate;
    }
    // The row shares the list's ownership.
    out.emplace_back(list, row);
  }
  return out;
}

HistoryEKGAndBPCellViewModel::CombinedReadings HistoryEKGAndBPCellViewModel::readCombinedReadings(
    platform::db::Database& database) {
  using platform::Value;
  using platform::db::field;
  // BloodPressure::fetchDuetraReadings's conditions are these and the combined device; the other
  // device of validLinked is a device field without value or the combined device's negation,
  // which holds where the device test is false (not unknown).
  const auto valid = field("isDeleted") != Value(true) && field("errorCode") == Value(int64_t{0}) &&
                     field("errorCodeNightMode") == Value(int64_t{0});
  // The device test is made here on the two texts (BloodPressure::combinedDeviceTest, as the
  // engine would make it), which spares the engine its text searches on every row.
  CombinedReadings out;
  platform::db::forEachRow(
      database.objects<BloodPressure>().filter(valid),
      {"startDate", "measurementLocalDate", "ekgID", "deviceLocalName", "deviceModel"}, {},
      [&](const platform::db::ProjectedRow& row) {
        const auto ekgID = row.text(2);
        const auto name = row.storedText(3);
        const bool nameWithoutValue = !name;
        // A search of the name that holds decides the test whatever the model is (the test
        // without a model holds then only); the model is read where it is still needed: to
        // decide the test, or whether a linked reading's model has a value.
        auto device = BloodPressure::combinedDeviceTest(name, std::nullopt);
        bool modelWithoutValue = false;
        if (device != true || ekgID) {
          const auto model = row.storedText(4);
          modelWithoutValue = !model;
          if (device != true)
            device = BloodPressure::combinedDeviceTest(name, model);
        }
        const bool combinedDevice = device.value_or(false);
        if (ekgID && (nameWithoutValue || modelWithoutValue || device == false))
          out.otherLinks.emplace_back(std::string(*ekgID), row.integer(0));
        if (combinedDevice)
          out.readings.add(row.integer(0), row.integer(1), ekgID);
      },
      platform::db::RowIds::notRead);
  return out;
}

}  // namespace vantaline
