/*
 * Holds the temperature readings of the chosen period and turns them into list rows, graph points
 * and texts. A choice of period starts a fetch; the reload then trims the readings to the period,
 * restarts the paging and posts the update notification. tempReadingsList is the whole period,
 * readings the pages loaded so far with the oldest first, and historyTempReadings the same pages
 * with the newest first. Positions must be prepared from the loaded readings before chart entries
 * are made. Readings stay in Celsius and are converted for display.
 */
#include "vitals/temperature/HistoryTemperatureViewModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <unordered_set>

#include "base/AppLanguage.h"
#include "base/Milliseconds.h"
#include "base/NotificationExtensions.h"
#include "history/ReadingPages.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"

namespace vantaline {

// The model has to be owned by a shared pointer: fetch takes a weak pointer to it, and
// reloadReadings calls shared_from_this, which throws without an owner.
std::shared_ptr<HistoryTemperatureViewModel> HistoryTemperatureViewModel::create() {
  return std::shared_ptr<HistoryTemperatureViewModel>(new HistoryTemperatureViewModel());
}

HistoryTemperatureViewModel::HistoryTemperatureViewModel()
    : fromDate(startOfDay(platform::Date::now())), averageSeparator(localized("def_avg") + " - ") {
  // The base made today's window and loaded the newest reading; the graph starts on every reading.
  fetchType = ReadingFetchType::all;
}

int HistoryTemperatureViewModel::pageSize(ReadingFetchType type) {
  return readingListPageSize(type);
}

void HistoryTemperatureViewModel::setFetchType(ReadingFetchType type) {
  fetchType = type;
  // The order matters: this sets the start and end dates, the chosen period is made from them, and
  // the reload after the fetch filters by that period.
  setReadingRange(type);
  chosenPeriod = chosenPeriodFor(type, readingStartDate, readingEndDate);
  fetch();
  // The period is saved as its enum number, so renumbering ReadingFetchType would turn a saved
  // choice into another period.
  platform::UserDefaults::standard()->setInteger(static_cast<int64_t>(type),
                                                 "temperatureHistorySelectedGraphChoice");
}

void HistoryTemperatureViewModel::setCustomRange(platform::Date start, platform::Date end) {
  readingStartDate = start;
  readingEndDate = end;
  // The fetch type is left as it is, so grouping and page size still follow the period selected
  // before.
  chosenPeriod = ChosenPeriod{start, end};
  fetch();
  Utilities::saveTimestamp(start, "bpHistoryCustomStartDate");
  Utilities::saveTimestamp(end, "bpHistoryCustomEndDate");
}

void HistoryTemperatureViewModel::fetch() {
  // The weak pointer keeps a pending fetch from holding the model alive through this reference.
  fetchReadingsThenReload<Temperature>(weak_from_this());
}

void HistoryTemperatureViewModel::reloadReadings() {
  loadLatestReading();
  // Trimming comes before the paging, so that pages are cut from readings of the period alone.
  keepReadingsOfPeriod(readings, chosenPeriod);
  startPaging();
  historyTempReadings = readings;
  sortNewestFirst(historyTempReadings);
  // Posted last, when the pages and the sorted rows are ready for observers to read. The model
  // travels along as the notification's object.
  platform::NotificationCenter::defaultCenter().post(
      notificationname::updateHistoryTemperatureView(),
      platform::Value(std::static_pointer_cast<platform::Object>(shared_from_this())));
}

void HistoryTemperatureViewModel::startPaging() {
  if (restartReadingPages(readings, tempReadingsList, pageIndex))
    loadNextPage();
}

void HistoryTemperatureViewModel::loadNextPage() {
  // loadOlderPage refuses to start another page while this flag is set.
  isPaging = true;
  appendReadingPage(tempReadingsList, readings, pageIndex,
                    static_cast<size_t>(pageSize(fetchType)));
  if (!readings.empty()) {
    // front() is the oldest reading because the pages are kept in ascending order. The integer
    // division drops the milliseconds: 1700000000999 gives 1700000000 seconds.
    const platform::Date oldest(
        static_cast<double>(readings.front().measurementLocalDate() / 1000));
    // Hourly groups need the exact time; for the other periods the start of that day is enough.
    fromDate = fetchType == ReadingFetchType::all ? oldest : startOfDay(oldest);
  }
  isPaging = false;
}

void HistoryTemperatureViewModel::setReadingRange(ReadingFetchType type) {
  setPeriodRange(type, readingStartDate, readingEndDate);
}

double HistoryTemperatureViewModel::displayValue(double celsius) const {
  // Evaluated from left to right in doubles, so 9 / 5 is never an integer division: 36.6 gives
  // 329.4, then 65.88, then 97.88.
  return temperatureUnitInCelsius ? celsius : celsius * 9 / 5 + 32;
}

// Looks at the whole period and not just the loaded pages, so loading a page does not move the
// result. Values are cut to whole degrees before and after conversion: 36.7 becomes 36, which is
// 96.8 and so 96 in Fahrenheit. Readings of 0 or less are skipped, and 0 comes back unconverted
// when none is left.
int HistoryTemperatureViewModel::lowestTemperatureValue() const {
  std::optional<int64_t> lowest;
  for (const auto& reading : tempReadingsList) {
    const double c = reading.temperatureInCelsius();
    if (c <= 0)
      continue;
    const auto whole = static_cast<int64_t>(std::trunc(c));
    lowest = lowest ? std::min(*lowest, whole) : whole;
  }
  if (!lowest)
    return 0;
  return static_cast<int>(std::trunc(displayValue(static_cast<double>(*lowest))));
}

int HistoryTemperatureViewModel::highestTemperatureValue() const {
  if (tempReadingsList.empty())
    return 0;
  int64_t highest = 0;
  for (const auto& reading : tempReadingsList)
    highest = std::max(highest, static_cast<int64_t>(std::trunc(reading.temperatureInCelsius())));
  return static_cast<int>(std::trunc(displayValue(static_cast<double>(highest))));
}

// Keeps the decimals and looks at the given list alone, unlike lowestTemperatureValue. The
// comparison is in Celsius and the result is converted once.
double HistoryTemperatureViewModel::lowestTemperature(const std::vector<Temperature>& list) const {
  std::optional<double> lowest;
  for (const auto& reading : list)
    if (reading.temperatureInCelsius() > 0)
      lowest = lowest ? std::min(*lowest, reading.temperatureInCelsius())
                      : reading.temperatureInCelsius();
  return displayValue(lowest.value_or(0));
}

double HistoryTemperatureViewModel::highestTemperature(const std::vector<Temperature>& list) const {
  if (list.empty())
    return 0;
  double highest = 0;
  for (const auto& reading : list)
    highest = std::max(highest, reading.temperatureInCelsius());
  return displayValue(highest);
}

namespace {

std::string temperatureUnitSymbol(bool isCelsius) {
  return localized(isCelsius ? "temperature_celsius_symbol" : "temperature_fahrenheit_symbol");
}

// The value with one decimal followed by the unit text; "--" for 0. An Arabic unit ("°م") is
// set after a right-to-left mark: the degree sign would otherwise join the digits and stand on
// the far side of the number from its letter ("م36.8°").
platform::graphics::AttributedString temperatureValueText(double value,
                                                          const std::string& unit,
                                                          const platform::graphics::Color& color,
                                                          const platform::graphics::Font& font) {
  // A test for the prefix, so "ar" matches as well as a regional form such as "ar-SA".
  const bool arabic = appLocalizedLanguage().rfind("ar", 0) == 0;
  std::string text = value == 0 ? "--"
                                : TemperatureDashboardViewModel::oneDecimalText(value) +
                                      (arabic && !unit.empty() ? "\u200F" : "") + unit;
  return platform::graphics::AttributedString(std::move(text),
                                              platform::graphics::TextAttributes(font, color));
}

}  // namespace

// Does not convert: isCelsius picks the symbol, and the value must already be in that unit. The
// symbol is dropped for 0, so the placeholder stands alone.
platform::graphics::AttributedString HistoryTemperatureViewModel::temperatureText(
    bool isCelsius,
    const platform::graphics::Color& color,
    const platform::graphics::Font& font,
    bool hideUnit,
    double value) const {
  return temperatureValueText(
      value, hideUnit || value == 0 ? std::string() : temperatureUnitSymbol(isCelsius), color,
      font);
}

std::string HistoryTemperatureViewModel::dateTimeText(int secondsFromGMT,
                                                      int64_t milliseconds) const {
  return readingDateTimeText(secondsFromGMT, milliseconds, "\n");
}

// --- Graph data ---

namespace {

// The graph draws the readings above 0, at the offset of their time-zone text.
bool drawnTemperature(const Temperature& reading) {
  // Positions and chart entries must both use this filter; if they differed, a position could be
  // left without a reading to draw.
  return reading.temperatureInCelsius() > 0;
}

int64_t temperatureOffset(const Temperature& reading) {
  return integerValue(reading.timeZone());
}

}  // namespace

std::vector<ReadingDate> HistoryTemperatureViewModel::readingDates() const {
  return graphGroupDates(graphStamps(readings, drawnTemperature, temperatureOffset), fetchType);
}

void HistoryTemperatureViewModel::prepareDataSource() {
  // Covers the loaded pages alone, so it has to run again after a page is added; an index kept
  // from before may then point to another group.
  dataSourceArray = graphPositions(readingDates(), fetchType);
}

std::vector<HistoryTemperatureViewModel::Segment>
HistoryTemperatureViewModel::prepareChartDataEntries() {
  // x is an index into dataSourceArray, which must have been prepared from the same readings. The
  // unit symbol is looked up once here and not for each point.
  return graphSegments(
      dataSourceArray, fetchType, graphReadings(readings, drawnTemperature, temperatureOffset),
      [this, unit = temperatureUnitSymbol(temperatureUnitInCelsius)](
          const ReadingDate& group, size_t x, const std::vector<Temperature>& inGroup) {
        return makePoint(group, x, inGroup, unit);
      },
      temperatureChartDataEntries);
}

platform::charts::EntryPtr HistoryTemperatureViewModel::makePoint(
    const ReadingDate& group,
    size_t x,
    const std::vector<Temperature>& inGroup,
    const std::string& unit) const {
  // The point stands for the average of its group, summed in Celsius and converted after rounding.
  double sum = 0;
  for (const auto& reading : inGroup)
    sum += reading.temperatureInCelsius();
  // Two decimals, then the next real above: an average such as 36.25 shows as 36.3 with one.
  char text[64];
  // Readings of 36.2 and 36.3 give the text 36.25. Writing and reading back use the same locale,
  // so a decimal comma survives the round trip.
  std::snprintf(text, sizeof text, "%.2f", sum / static_cast<double>(inGroup.size()));
  const double rounded = std::strtod(text, nullptr);
  // An empty group divides 0 by 0 and ends here as not a number, before back() below would read an
  // empty vector. An average that rounds to 0 gives no point either.
  if (rounded == 0 || !std::isfinite(rounded))
    return nullptr;
  const double y = displayValue(std::nextafter(rounded, HUGE_VAL));

  // Relies on the group being in ascending order. The newest reading supplies the time and offset
  // for the label, while the value stays the average.
  const Temperature& newest = inGroup.back();
  const GraphStamp stamp{newest.startDate(), newest.measurementLocalDate(),
                         graphOffset(temperatureOffset(newest))};
  platform::graphics::AttributedString tooltip = graphTooltip(
      graphPointLabel(fetchType, group, inGroup.size(), stamp), inGroup.size(), averageSeparator,
      temperatureValueText(y, unit, colorFromHexString("#0A1F44", 1), WQFonts::latoBold18()));
  // The items carry no names, so code that reads them depends on this order: tooltip, position,
  // reading.
  platform::charts::ChartEntry::DataList data{tooltip, static_cast<double>(x), newest};
  auto point =
      std::make_shared<platform::charts::ChartEntry>(static_cast<double>(x), y, std::move(data));
  const auto dot = graphDotImage(platform::graphics::Color::black());
  if (!dot.isEmpty())
    point->icon = dot;
  return point;
}

std::vector<Temperature> HistoryTemperatureViewModel::readingsBetween(
    const std::vector<Temperature>& list,
    platform::Date from,
    platform::Date to) {
  return readingsInWindow(list, from, to);
}

std::pair<ReadingDate, ReadingDate> HistoryTemperatureViewModel::visibleReadingDates(
    int lowIndex,
    int highIndex) const {
  return graphVisibleDates(dataSourceArray, lowIndex, highIndex);
}

void HistoryTemperatureViewModel::updateReadingRange(const ReadingDate& from,
                                                     const ReadingDate& to) {
  // Moves the dates on show and leaves chosenPeriod alone, so scrolling the graph does not change
  // which readings a later reload keeps.
  std::tie(readingStartDate, readingEndDate) = graphReadingRange(from, to, fetchType);
}

int HistoryTemperatureViewModel::dataSourceIndex(int64_t measurementLocalDate) const {
  return graphScrollIndex(dataSourceArray, fetchType, measurementLocalDate);
}

bool HistoryTemperatureViewModel::needsMoreReadings() const {
  // One position more than fits the window is wanted: with 7 visible, 7 positions still ask for a
  // page and 8 do not.
  if (dataSourceArray.size() > static_cast<size_t>(graphVisiblePositions(fetchType)))
    return false;
  return readings.size() != tempReadingsList.size();
}

void HistoryTemperatureViewModel::sortNewestFirst(std::vector<Temperature>& list) {
  // The namespace is needed: the bare name would find this member first and call itself without
  // end.
  vantaline::sortNewestFirst(list);
}

void HistoryTemperatureViewModel::sortAscending(std::vector<Temperature>& list, SortKey key) {
  auto value = [key](const Temperature& t) {
    return key == SortKey::startDate ? t.startDate() : t.measurementLocalDate();
  };
  // The sort is stable, so readings with equal keys keep the order they came in.
  std::stable_sort(list.begin(), list.end(),
                   [&](const Temperature& a, const Temperature& b) { return value(a) < value(b); });
}

}  // namespace vantaline
