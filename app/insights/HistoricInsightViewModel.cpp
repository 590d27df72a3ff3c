/*
 * Turns a chosen date into a kind of insights, the kind into a calendar period and the period into
 * averages, and turns the web service's answers into cards. The selected frequency decides which
 * of three stored dates is read or written, so it must be set before the date. Setting a date does
 * not judge it: updateInsightsViewType has to run afterwards, because the tiles test, the row
 * height and the title work from the kind it left behind. Tiles are reached through vitalTilesFor,
 * which goes back to the averages only when the period's bounds change.
 */
#include "insights/HistoricInsightViewModel.h"

#include <cmath>

#include "base/AppLanguage.h"
#include "base/CalendarDates.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/DateHelpers.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"

namespace vantaline {

namespace historicinsights {

using Component = platform::Calendar::Component;

// Read once, when the model is built: regionName is const, so a region chosen later reaches only a
// new model.
std::optional<std::string> selectedRegionName() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (!settings)
    return std::nullopt;
  return UserProfileManager::regionCode(settings->regionCode);
}

// The period of that kind that ends at the start of the base's day; none when the calendar
// cannot step back.
std::optional<std::pair<platform::Date, platform::Date>> tilesPeriod(HistoricInsightsViewType kind,
                                                                     platform::Date base) {
  // Calendar steps, not fixed numbers of seconds, keep the result on the right date when a clock
  // change makes a day 23 or 25 hours long. For a base of 1 March 10:30, daily starts on the last
  // day of February, weekly seven days back and monthly on 1 February; each ends on 1 March 00:00.
  const platform::Calendar calendar = platform::Calendar::current();
  std::optional<platform::Date> start;
  switch (kind) {
    case HistoricInsightsViewType::daily:
      start = calendar.dateByAdding(Component::day, -1, base);
      break;
    case HistoricInsightsViewType::weekly:
      start = calendar.dateByAdding(Component::day, -7, base);
      break;
    case HistoricInsightsViewType::monthly:
      start = calendar.dateByAdding(Component::month, -1, base);
      break;
  }
  if (!start)
    return std::nullopt;
  // Both ends are cut to midnight, so any two moments of one day give the same pair. The
  // comparison of bounds in vitalTilesFor relies on this.
  return std::make_pair(calendar.startOfDay(*start), calendar.startOfDay(base));
}

// Returns the list only if every item is a dictionary; one item of another type rejects it whole,
// so callers may dereference an item's asDictionary() unchecked. An empty array is returned as it
// is, which keeps "no entries" distinct from a malformed answer (null).
const platform::Array* dictionaries(const platform::Value& entry) {
  const platform::Array* list = entry.asArray();
  if (!list)
    return nullptr;
  for (const platform::Value& item : *list)
    if (!item.isDictionary())
      return nullptr;
  return list;
}

// Strict on type: a value that is not a bool counts as false, and boolValue() is asked only of a
// bool.
bool isTrue(const platform::Value& value) {
  return value.isBool() && value.boolValue();
}

}  // namespace historicinsights

HistoricInsightViewModel::HistoricInsightViewModel()
    : HistoricInsightViewModel(historicinsights::selectedRegionName()) {}

// One reading of the clock seeds all three dates, so they start equal. Members are initialised in
// the order of their declaration, so dailySelectedDate must stay declared before the two that copy
// it.
HistoricInsightViewModel::HistoricInsightViewModel(std::optional<std::string> regionName)
    : regionName(std::move(regionName)),
      dailySelectedDate(platform::Date::now()),
      weeklySelectedDate(dailySelectedDate),
      monthlySelectedDate(dailySelectedDate) {}

platform::Date HistoricInsightViewModel::selectedDate() const {
  switch (selectedFrequency) {
    case HistoricInsightsFrequency::daily:
      return dailySelectedDate;
    case HistoricInsightsFrequency::weekly:
      return weeklySelectedDate;
    case HistoricInsightsFrequency::monthly:
      return monthlySelectedDate;
    case HistoricInsightsFrequency::none:
      break;
  }
  return platform::Date::now();
}

// The dates of the other frequencies stay untouched, so switching back finds the date chosen there
// before.
void HistoricInsightViewModel::setSelectedDate(platform::Date date) {
  switch (selectedFrequency) {
    case HistoricInsightsFrequency::daily:
      dailySelectedDate = date;
      break;
    case HistoricInsightsFrequency::weekly:
      weeklySelectedDate = date;
      break;
    case HistoricInsightsFrequency::monthly:
      monthlySelectedDate = date;
      break;
    case HistoricInsightsFrequency::none:
      break;
  }
}

void HistoricInsightViewModel::updateInsightsViewType(platform::Date date, bool isUTC) {
  const platform::Date judged = isUTC ? date : startOfDay(date);
  // The month is tested before the week: a Monday that is also the 1st counts as monthly where
  // weeks begin on Monday. Only the week test needs the region, since the first weekday differs
  // between countries.
  if (isFirstDayOfMonth(judged, isUTC))
    insightsViewType = HistoricInsightsViewType::monthly;
  else if (isFirstDayOfWeek(judged, isUTC, regionName))
    insightsViewType = HistoricInsightsViewType::weekly;
  else
    insightsViewType = HistoricInsightsViewType::daily;
}

std::optional<HistoricInsightVitalTiles> HistoricInsightViewModel::vitalTilesFor(
    HistoricInsightsViewType kind) {
  const auto period = historicinsights::tilesPeriod(kind, selectedDate());
  if (!period) {
    vitalTiles.reset();
    return vitalTiles;
  }
  const auto& [start, end] = *period;
  // The bounds identify the period, not the kind. The same bounds give the kept tiles without
  // another query, even if the answer was empty.
  if (!tilesOfPeriod_ || tilesOfPeriod_->start != start || tilesOfPeriod_->end != end)
    tilesOfPeriod_ = TilesOfPeriod{
        start, end,
        HistoricInsightVitalTiles{InsightManager::shared().averageOfReadings(start, end)}};
  vitalTiles = tilesOfPeriod_->tiles;
  return vitalTiles;
}

bool HistoricInsightViewModel::showsVitalTiles() {
  // Runs before the frequency is looked at, so vitalTiles is refreshed even when the answer is
  // false.
  const auto tiles = vitalTilesFor(insightsViewType);
  return selectedFrequency == HistoricInsightsFrequency::daily &&
         insightsViewType != HistoricInsightsViewType::daily && tiles && tiles->readings &&
         !tiles->readings->empty();
}

double HistoricInsightViewModel::rowHeight(platform::ui::IndexPath indexPath) {
  constexpr double automatic = -1;
  // The order matters: the index and kind tests spare other rows a look at the tiles, and
  // showsVitalTiles() must come before vitalTiles is read because it fills it.
  if (indexPath.section != 0 || indexPath.row != 0 ||
      insightsViewType == HistoricInsightsViewType::daily || !showsVitalTiles() || !vitalTiles ||
      !vitalTiles->readings)
    return automatic;
  const auto n = static_cast<int>(vitalTiles->readings->size());
  // Tiles stand two to a line of 200, and an odd last one adds 170. Three tiles make 1 pair and 1
  // single: 200 + 170 + 143 = 513; four make 400 + 143 = 543.
  const auto pairs = static_cast<int>(std::floor(static_cast<float>(n) * 0.5f));
  return 200.0 * pairs + 170.0 * (n - 2 * pairs) + 32 + 111;
}

std::string HistoricInsightViewModel::selectedPeriodTitle() const {
  switch (insightsViewType) {
    case HistoricInsightsViewType::daily:
      return "Yesterday";
    case HistoricInsightsViewType::weekly:
      return localized("historical_insights_snapshot_week_title");
    case HistoricInsightsViewType::monthly:
      break;
  }
  const platform::Calendar calendar = platform::Calendar::current();
  // The monthly insights of a date describe the month before it: 1 March is titled with the name
  // of February.
  const auto previous =
      calendar.dateByAdding(historicinsights::Component::month, -1, selectedDate());
  if (!previous)
    return "";
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale(appLocalizedLanguage()));
  formatter.setDateFormat("MMMM");
  return formatter.string(calendar.startOfDay(*previous));
}

void HistoricInsightViewModel::buildCellModels(const platform::Array& insights) {
  // Emptied first, so a new answer replaces the old cards; if every insight is a built-in one,
  // none remain.
  cellModels.clear();
  for (const platform::Value& entry : insights) {
    const platform::Dictionary* values = entry.asDictionary();
    if (!values)
      continue;
    const UserInsight insight(*values);
    if (insight.isDefault())
      continue;
    cellModels.emplace_back(insight);
  }
}

void HistoricInsightViewModel::handleHistoricalInsightsResponse(
    const platform::Dictionary& response,
    const std::function<void(const platform::Dictionary&)>& completion) {
  const platform::Array* data = historicinsights::dictionaries(response.get("data"));
  if (historicinsights::isTrue(response.get("success")) && data) {
    // An empty list clears the cards, while a first entry without a valid "insights" list leaves
    // them as they were. Only the first entry is read; its dereference holds because the list is
    // not empty here and dictionaries() has checked its items.
    if (data->empty())
      cellModels.clear();
    else if (const platform::Array* insights =
                 historicinsights::dictionaries(data->front().asDictionary()->get("insights")))
      buildCellModels(*insights);
  } else if (const std::string* message = response.get("message").asString();
             message && *message == "NO_INTERNET_CONNECTION") {
    // Being offline clears the cards; other failures keep them.
    cellModels.clear();
  }
  // Called on every outcome with the untouched answer, so the caller can tell success from failure
  // itself.
  if (completion)
    completion(response);
}

void HistoricInsightViewModel::handleNewInsightStatusResponse(
    const platform::Dictionary& response,
    const std::function<void()>& completion) {
  const platform::Dictionary* data = response.get("data").asDictionary();
  if (historicinsights::isTrue(response.get("success")) && data) {
    const platform::Value readStatus = data->get("readStatus");
    const platform::Value created = data->get("createdDate");
    // A missing or non-bool "readStatus" does not count as unread, and nothing is stored then.
    if (readStatus.isBool() && !readStatus.boolValue() && created.isInteger()) {
      auto defaults = platform::UserDefaults::standard();
      defaults->setObject(
          platform::Value(platform::Date(static_cast<double>(created.longLongValue() / 1000))),
          "createDateOfNewInsight");
    }
  }
  if (completion)
    completion();
}

std::pair<int64_t, int64_t> HistoricInsightViewModel::averageBloodPressure(platform::Date from,
                                                                           platform::Date to) {
  // The range read includes its end: one millisecond before it closes the period.
  const BloodPressureAverage average = BloodPressureDataManager::shared().averageOfRange(
      from, platform::Date(to.timeIntervalSince1970 - 0.001));
  // lround rounds halves away from zero: 120.5 becomes 121.
  return {static_cast<int64_t>(std::lround(average.systolic)),
          static_cast<int64_t>(std::lround(average.diastolic))};
}

}  // namespace vantaline
