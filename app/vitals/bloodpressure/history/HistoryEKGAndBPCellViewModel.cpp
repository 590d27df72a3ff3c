#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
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
#include "ui/HistoryDates.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/history/HistoryEKGServices.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"

namespace vantaline {

HistoryEKGAndBPCellViewModel::HistoryEKGAndBPCellViewModel()
    : HistoryEKGAndBPCellViewModel(platform::Clock::now()) {}

HistoryEKGAndBPCellViewModel::HistoryEKGAndBPCellViewModel(platform::Date date)
    : date(date), ekgTypeLabelColor(platform::graphics::Color::black()) {}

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
  // Where the language writes a day (formatDate) with exactly the pattern reformatDateString reads
  // it back and writes it again with, that round trip gives the text it was given: it is left out.
  bool dayTextIsFirstForm =
      localizedDateFormat(dateFormatTemplate(false), language) == dateFormatTemplate(false);
  // The texts already written, by offset and local day or local minute of the day: at a fixed
  // offset the same day, or the same minute of a day, reads the same.
  std::map<int, bool> fixedOffsets;
  std::map<std::pair<int, int64_t>, std::string> dayTexts;
  std::map<std::pair<int, int64_t>, std::string> timeTexts;

  std::string dayText(platform::Date date, int offset) const {
    std::string text = formatDate(date, offset, language, false);
    if (dayTextIsFirstForm)
      return text;
    return reformatDateString(text, language, false, false, false, false);
  }

  // "date, time" of a time in whole seconds at the offset.
  std::string dateText(platform::Date date, int offset) {
    auto fixed = fixedOffsets.find(offset);
    if (fixed == fixedOffsets.end())
      fixed = fixedOffsets
                  .emplace(offset, platform::TimeZone::createWithSecondsFromGMT(offset).has_value())
                  .first;
    if (!fixed->second)
      return dayText(date, offset) + ", " + graphTimeText(date, offset, to24Hour);
    const auto local = static_cast<int64_t>(date.timeIntervalSince1970) + offset;
    const int64_t day = floorDivision(local, 86400);
    auto& dayPart = dayTexts[{offset, day}];
    if (dayPart.empty())
      dayPart = dayText(date, offset);
    auto& timePart = timeTexts[{offset, (local - day * 86400) / 60}];
    if (timePart.empty())
      timePart = graphTimeText(date, offset, to24Hour);
    return dayPart + ", " + timePart;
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

// The first stored valid reading's primary key of each link of `uuids`, from one pass over the
// valid linked readings in stored order: what pairedReadings(database, records) pairs each
// recording with.
std::unordered_map<std::string, int64_t> pairedStartDates(
    platform::db::Database& database,
    const std::vector<std::string_view>& uuids) {
  using platform::db::field;
  platform::Array links;
  links.reserve(uuids.size());
  std::unordered_set<std::string_view> seen;
  for (const auto& uuid : uuids)
    if (seen.insert(uuid).second)
      links.emplace_back(uuid);
  // One pass in stored order, so the first stored reading of each link wins: over the readings of
  // the links when they fit in one query, else over every valid linked reading.
  std::unordered_map<std::string, int64_t> byEkgID;
  auto linked = database.objects<BloodPressure>().filter(validLinked());
  const bool oneQuery = links.size() <= kLinksPerQuery;
  if (oneQuery)
    linked = linked.filter(field("ekgID").in(std::move(links)));
  platform::db::forEachRow(linked, {"ekgID", "startDate"}, {},
                           [&](const platform::db::ProjectedRow& row) {
                             const auto ekgID = row.text(0);
                             if (ekgID && (oneQuery || seen.contains(*ekgID)))
                               byEkgID.emplace(std::string(*ekgID), row.integer(1));
                           });
  return byEkgID;
}

// The same given the combined monitor's readings, as pairedReadings(database, combined) pairs
// them.
std::unordered_map<std::string, int64_t> pairedStartDates(
    platform::db::Database& database,
    const HistoryEKGAndBPCellViewModel::CombinedReadings& combined) {
  std::unordered_map<std::string, int64_t> byEkgID;
  for (const auto& reading : combined.readings)
    if (reading.ekgID)
      byEkgID.emplace(*reading.ekgID, reading.startDate);
  std::unordered_set<std::string> fromOthers;
  std::unordered_set<std::string> inBoth;
  for (const auto& [ekgID, startDate] : combined.otherLinks) {
    if (byEkgID.emplace(ekgID, startDate).second)
      fromOthers.insert(ekgID);
    else if (!fromOthers.contains(ekgID))
      inBoth.insert(ekgID);
  }
  for (const auto& ekgID : inBoth) {
    if (auto first = BloodPressure::fetchReading(ekgID, database))
      byEkgID.insert_or_assign(ekgID, first->startDate());
    else
      byEkgID.erase(ekgID);
  }
  return byEkgID;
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

// What the deferred rows of one list's recordings share: the handle, and the row context, made
// when the first row is read.
struct DeferredRecordings {
  DeferredHandle handle;
  std::optional<RowContext> rowContext;

  RowContext& context() {
    if (!rowContext)
      rowContext.emplace();
    return *rowContext;
  }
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

class RecordingRowSource : public HistoryEKGRowSource {
 public:
  RecordingRowSource(std::shared_ptr<DeferredRecordings> list,
                     std::string uuid,
                     std::optional<int64_t> pairedStartDate)
      : list_(std::move(list)), uuid_(std::move(uuid)), pairedStartDate_(pairedStartDate) {}

 private:
  HistoryEKGRowDetails read() const override {
    const auto record = storedRecord<EKGRecord>(list_->handle, platform::Value(uuid_));
    if (!record)
      return {};
    std::optional<BloodPressure> paired;
    if (pairedStartDate_)
      paired = storedRecord<BloodPressure>(list_->handle, platform::Value(*pairedStartDate_));
    auto& context = list_->context();
    return recordingDetails(*record, context, context.services->summary(*record),
                            std::move(paired));
  }

  std::shared_ptr<DeferredRecordings> list_;
  std::string uuid_;
  std::optional<int64_t> pairedStartDate_;
};

class ReadingRowSource : public HistoryEKGRowSource {
 public:
  ReadingRowSource(std::shared_ptr<DeferredHandle> handle, int64_t startDate)
      : handle_(std::move(handle)), startDate_(startDate) {}

 private:
  HistoryEKGRowDetails read() const override {
    HistoryEKGRowDetails details;
    details.bpReading = storedRecord<BloodPressure>(*handle_, platform::Value(startDate_));
    return details;
  }

  std::shared_ptr<DeferredHandle> handle_;
  int64_t startDate_;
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
  notes = std::move(details.notes);
  bpNotes = std::move(details.bpNotes);
  ekgType = std::move(details.ekgType);
  dateText = std::move(details.dateText);
  pulseRate = std::move(details.pulseRate);
  voiceNotes = std::move(details.voiceNotes);
  audioFileURL = std::move(details.audioFileURL);
  ekgRecord = std::move(details.ekgRecord);
  associatedBPValue = std::move(details.associatedBPValue);
  associatedCategoryType = std::move(details.associatedCategoryType);
  ekgTypeLabelColor = details.ekgTypeLabelColor;
  bpReading = std::move(details.bpReading);
}

void HistoryEKGAndBPCellViewModel::deferRecording(
    std::shared_ptr<const HistoryEKGRowSource> source) {
  source_ = std::move(source);
  const HistoryEKGRowSource* from = source_.get();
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

void HistoryEKGAndBPCellViewModel::deferReading(std::shared_ptr<const HistoryEKGRowSource> source) {
  source_ = std::move(source);
  bpReading.defer(source_.get(), &HistoryEKGRowDetails::bpReading);
}

std::vector<std::shared_ptr<HistoryEKGAndBPCellViewModel>>
HistoryEKGAndBPCellViewModel::makeDeferred(const std::vector<RecordingKey>& keys,
                                           platform::db::Database& database) {
  std::vector<std::shared_ptr<HistoryEKGAndBPCellViewModel>> rows;
  if (keys.empty())
    return rows;
  auto list = std::make_shared<historyekgrowmodel::DeferredRecordings>(
      historyekgrowmodel::DeferredRecordings{historyekgrowmodel::DeferredHandle(database), {}});
  // The date of a row without recording time: when the list was made.
  const platform::Date now = platform::Clock::now();
  rows.reserve(keys.size());
  for (const auto& key : keys) {
    auto model = std::make_shared<HistoryEKGAndBPCellViewModel>(now);
    historyekgrowmodel::setRecordingKeys(*model, key.uuid, key.measurementDate, key.overReadCount);
    model->deferRecording(std::make_shared<historyekgrowmodel::RecordingRowSource>(
        list, key.uuid, key.pairedStartDate));
    rows.push_back(std::move(model));
  }
  return rows;
}

std::vector<std::shared_ptr<HistoryEKGAndBPCellViewModel>>
HistoryEKGAndBPCellViewModel::makeDeferredReadings(const std::vector<StoredReading>& readings,
                                                   platform::db::Database& database) {
  std::vector<std::shared_ptr<HistoryEKGAndBPCellViewModel>> rows;
  if (readings.empty())
    return rows;
  auto handle = std::make_shared<historyekgrowmodel::DeferredHandle>(database);
  const platform::Date now = platform::Clock::now();
  rows.reserve(readings.size());
  for (const auto& reading : readings) {
    auto model = std::make_shared<HistoryEKGAndBPCellViewModel>(now);
    model->deferReading(
        std::make_shared<historyekgrowmodel::ReadingRowSource>(handle, reading.startDate));
    model->measurementDate = reading.startDate;
    model->measurementLocalDate = reading.measurementLocalDate;
    rows.push_back(std::move(model));
  }
  return rows;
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
        const bool nameWithoutValue = row.isNull(3);
        const bool modelWithoutValue = row.isNull(4);
        const auto device =
            BloodPressure::combinedDeviceTest(nameWithoutValue ? std::nullopt : row.text(3),
                                              modelWithoutValue ? std::nullopt : row.text(4));
        const bool combinedDevice = device.value_or(false);
        const auto ekgID = row.text(2);
        if (ekgID && (nameWithoutValue || modelWithoutValue || device == false))
          out.otherLinks.emplace_back(std::string(*ekgID), row.integer(0));
        if (combinedDevice)
          out.readings.push_back({row.integer(0), row.integer(1),
                                  ekgID ? std::optional<std::string>(*ekgID) : std::nullopt});
      });
  return out;
}

std::unordered_map<std::string, int64_t> HistoryEKGAndBPCellViewModel::pairedStartDates(
    platform::db::Database& database,
    const std::vector<std::string_view>& uuids,
    const CombinedReadings* combined) {
  if (uuids.empty())
    return {};
  return combined ? historyekgrowmodel::pairedStartDates(database, *combined)
                  : historyekgrowmodel::pairedStartDates(database, uuids);
}

}  // namespace vantaline
