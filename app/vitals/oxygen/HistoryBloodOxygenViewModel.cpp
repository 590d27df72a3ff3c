#include "vitals/oxygen/HistoryBloodOxygenViewModel.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_set>

#include "base/Milliseconds.h"
#include "base/NotificationExtensions.h"
#include "history/ReadingPages.h"
#include "platform/db/Database.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/oxygen/BloodOxygenDataManager.h"
#include "vitals/oxygen/HistoryGraphData.h"

namespace vantaline {

namespace {

using platform::Date;
using platform::graphics::AttributedString;
using platform::graphics::Color;

constexpr const char* kTextColor = "#0A1F44";
constexpr const char* kLowOxygenColor = "#FF6B00";
constexpr const char* kOxygenColor = "#80C029";

int offsetOf(const BloodOxygen& reading) {
  return graphOffset(reading.offsetSeconds());
}

// A graph of the type draws the readings with a value of at least 1.
auto drawnBy(OxygenGraphType type) {
  return [type](const BloodOxygen& r) { return graphValue(r, type) >= 1; };
}

}  // namespace

std::shared_ptr<HistoryBloodOxygenViewModel> HistoryBloodOxygenViewModel::create() {
  return std::shared_ptr<HistoryBloodOxygenViewModel>(new HistoryBloodOxygenViewModel());
}

HistoryBloodOxygenViewModel::HistoryBloodOxygenViewModel()
    : readingStartDate(startOfDay(Date::now())),
      readingEndDate(Date::now()),
      averageSeparator(localized("def_avg") + " - ") {}

int HistoryBloodOxygenViewModel::pageSize(ReadingFetchType type) {
  return readingListPageSize(type);
}

int HistoryBloodOxygenViewModel::visiblePositions(ReadingFetchType type) {
  return graphVisiblePositions(type);
}

// --- Loading ---

void HistoryBloodOxygenViewModel::selectPeriod(ReadingFetchType type) {
  fetchType = type;
  updateReadingDates(type);
  chosenPeriod = chosenPeriodFor(type, readingStartDate, readingEndDate);
  fetch();
  platform::UserDefaults::standard()->setInteger(static_cast<int64_t>(type),
                                                 "oxygenHistorySelectedGraphChoice");
}

void HistoryBloodOxygenViewModel::updateReadingDates(ReadingFetchType type) {
  setPeriodRange(type, readingStartDate, readingEndDate);
}

void HistoryBloodOxygenViewModel::applyCustomRange(Date start, Date end) {
  readingStartDate = start;
  readingEndDate = end;
  chosenPeriod = ChosenPeriod{start, end};
  fetch();
  Utilities::saveTimestamp(start, "bpHistoryCustomStartDate");
  Utilities::saveTimestamp(end, "bpHistoryCustomEndDate");
}

void HistoryBloodOxygenViewModel::fetch() {
  fetchReadingsThenReload<BloodOxygen>(weak_from_this());
}

void HistoryBloodOxygenViewModel::reloadReadings() {
  refreshLatestReading();
  keepReadingsOfPeriod(readings, chosenPeriod);
  resetPaging();
  historyBOReadings = readings;
  sortNewestFirst(historyBOReadings);
  platform::NotificationCenter::defaultCenter().post(
      notificationname::updateHistoryOxygenView(),
      platform::Value(std::static_pointer_cast<platform::Object>(shared_from_this())));
}

void HistoryBloodOxygenViewModel::refreshLatestReading() {
  const std::any latest = BloodOxygenDataManager::shared().latestReading();
  const auto* reading = std::any_cast<BloodOxygen>(&latest);
  latestReading = reading ? std::optional<BloodOxygen>(*reading) : std::nullopt;
}

void HistoryBloodOxygenViewModel::resetPaging() {
  if (restartReadingPages(readings, boReadingsList, pageIndex))
    loadNextPage();
}

void HistoryBloodOxygenViewModel::loadNextPage() {
  isPaging = true;
  appendReadingPage(boReadingsList, readings, pageIndex, static_cast<size_t>(pageSize(fetchType)));
  isPaging = false;
}

bool HistoryBloodOxygenViewModel::needsNextPage() const {
  if (static_cast<size_t>(visiblePositions(fetchType)) < dataSourceArray.size())
    return false;
  return readings.size() != boReadingsList.size();
}

double HistoryBloodOxygenViewModel::minimumValue(OxygenGraphType type) const {
  std::optional<int64_t> minimum;
  for (const auto& reading : boReadingsList) {
    const int64_t value = graphValue(reading, type);
    if (value >= 1 && (!minimum || value < *minimum))
      minimum = value;
  }
  return static_cast<double>(minimum.value_or(0));
}

double HistoryBloodOxygenViewModel::maximumValue(OxygenGraphType type) const {
  int64_t maximum = 0;
  for (const auto& reading : boReadingsList)
    if (!reading.isInvalidated())
      maximum = std::max(maximum, graphValue(reading, type));
  return static_cast<double>(maximum);
}

// --- The visible window ---

std::pair<ReadingDate, ReadingDate>
HistoryBloodOxygenViewModel::visibleReadingDates(int lowestX, int highestX, OxygenGraphType) const {
  return graphVisibleDates(dataSourceArray, lowestX, highestX);
}

void HistoryBloodOxygenViewModel::updateReadingDates(const ReadingDate& first,
                                                     const ReadingDate& last) {
  std::tie(readingStartDate, readingEndDate) = graphReadingRange(first, last, fetchType);
}

int HistoryBloodOxygenViewModel::scrollIndex(int64_t localTime) const {
  return graphScrollIndex(dataSourceArray, fetchType, localTime);
}

int HistoryBloodOxygenViewModel::readingsPerScreen() const {
  return vantaline::readingsPerScreen(readings.size());
}

// --- Buckets and positions ---

std::vector<ReadingDate> HistoryBloodOxygenViewModel::bucketDates(OxygenGraphType type) const {
  return graphGroupDates(graphStamps(readings, drawnBy(type), offsetOf), fetchType);
}

void HistoryBloodOxygenViewModel::buildPositions(OxygenGraphType type) {
  dataSourceArray = graphPositions(bucketDates(type), fetchType);
}

std::vector<BloodOxygen> HistoryBloodOxygenViewModel::bucketReadings(
    const std::vector<BloodOxygen>& list,
    Date from,
    Date to) {
  return readingsInWindow(list, from, to);
}

// --- Chart entries and segments ---

platform::charts::EntryPtr HistoryBloodOxygenViewModel::makeEntry(
    OxygenGraphType type,
    const ReadingDate& bucket,
    size_t index,
    const std::vector<BloodOxygen>& inBucket,
    bool hasLatestReading) const {
  int64_t sum = 0;
  for (const auto& reading : inBucket)
    sum = saturatingAdd(sum, graphValue(reading, type));
  const auto average = static_cast<int64_t>(std::round(static_cast<double>(sum) / inBucket.size()));
  if (average == 0)
    return nullptr;
  const bool pulse = type == OxygenGraphType::pulse;
  const Color text = colorFromHexString(kTextColor, 1);
  const Color valueColor =
      pulse ? text
            : colorFromHexString(average < 90 && hasLatestReading ? kLowOxygenColor : kOxygenColor,
                                 1);
  const BloodOxygen& newest = inBucket.back();
  const GraphStamp stamp{newest.startDate(), newest.measurementLocalDate(), offsetOf(newest)};
  AttributedString tooltip = graphTooltip(
      graphPointLabel(fetchType, bucket, inBucket.size(), stamp), inBucket.size(), averageSeparator,
      oxygenValueText(average, pulse, valueColor, WQFonts::latoBold18()));

  platform::charts::ChartEntry::DataList payload{
      tooltip, static_cast<double>(index), newest,
      pulse ? OxygenDataSetType::pulse : OxygenDataSetType::bloodOxygen};
  auto entry = std::make_shared<platform::charts::ChartEntry>(
      static_cast<double>(index), static_cast<double>(average), std::move(payload));
  const auto dot = graphDotImage(pulse ? Color::black() : valueColor);
  if (!dot.isEmpty())
    entry->icon = dot;
  return entry;
}

std::vector<HistoryBloodOxygenViewModel::Segment> HistoryBloodOxygenViewModel::chartSegments(
    OxygenGraphType type) {
  auto& entries = type == OxygenGraphType::pulse ? pulseChartDataEntries : oxygenChartDataEntries;
  // The oxygen colour asks whether any valid reading is stored: once per build.
  bool hasLatestReading = false;
  if (type == OxygenGraphType::bloodOxygen && !dataSourceArray.empty()) {
    if (auto database = BloodOxygen::openDefaultDatabase("graph colours"))
      hasLatestReading = BloodOxygen::latestReading(*database).has_value();
  }
  return graphSegments(
      dataSourceArray, fetchType, graphReadings(readings, drawnBy(type), offsetOf),
      [&](const ReadingDate& bucket, size_t x, const std::vector<BloodOxygen>& inBucket) {
        return makeEntry(type, bucket, x, inBucket, hasLatestReading);
      },
      entries);
}

std::optional<bool> HistoryBloodOxygenViewModel::rowsTimeIn24Hours() {
  if (!rowsTimeFormat_)
    rowsTimeFormat_ = UserProfileManager::is24HourTime();
  return *rowsTimeFormat_;
}

}  // namespace vantaline
