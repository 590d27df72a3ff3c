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
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TimeZone.h"
#include "ui/HistoryDates.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/history/HistoryEKGServices.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"

namespace vantaline {

HistoryEKGAndBPCellViewModel::HistoryEKGAndBPCellViewModel()
    : date(platform::Clock::now()), ekgTypeLabelColor(platform::graphics::Color::black()) {}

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

// The row of a recording whose files were asked for, from its summary and paired reading.
std::shared_ptr<HistoryEKGAndBPCellViewModel> makeRow(const EKGRecord& record,
                                                      RowContext& context,
                                                      const EKGRecordSummary& summary,
                                                      std::optional<BloodPressure> paired) {
  auto model = std::make_shared<HistoryEKGAndBPCellViewModel>();
  model->uuid = record.uuid();
  model->ekgRecord = record;
  if (record.measurementDate() >= 1) {
    model->date = platform::Date(static_cast<double>(record.measurementDate() / 1000));
    const auto offset = static_cast<int>(integerValue(record.timeZone()));
    model->dateText = context.dateText(model->date, offset);
  }
  model->audioFileURL = summary.audioFileURL;
  if (summary.algorithmResultColor)
    model->ekgTypeLabelColor = *summary.algorithmResultColor;
  model->associatedCategoryType = summary.categories;
  if (summary.hasEvaluationResult) {
    model->ekgType = capitalizedWords(summary.algorithmResultTitle.value_or(""));
    model->pulseRate = summary.isTooShortOrUnreadable || summary.averageHeartRate <= 0
                           ? "---"
                           : std::to_string(std::lround(summary.averageHeartRate));
  }
  model->notes = record.notes();
  model->voiceNotes = record.voiceNotes();
  if (paired) {
    model->bpNotes = paired->notes();
    model->associatedBPValue = std::move(paired);
  }
  if (summary.overReadCount >= 1)
    model->analysisReportsViewHeight = 30;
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
