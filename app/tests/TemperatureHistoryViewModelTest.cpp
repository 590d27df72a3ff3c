// The temperature history's view model on the app's database: the fetch and its notification,
// paging by period type, the period and custom ranges stored in the user defaults, the y-axis
// bounds in either unit, the value and date texts, and the graph data (group dates, slots,
// points and their tooltips, segments, the visible window and the scroll position).
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "base/NotificationExtensions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettingsManager.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "vitals/temperature/HistoryTemperatureViewModel.h"

namespace apptest {
namespace {

using namespace vantaline;
using RF = ReadingFetchType;
using platform::Date;

constexpr int kTokyoSeconds = 32400;

// A reading taken at that Tokyo wall time.
Temperature temperatureAt(int year, int month, int day, int hour, double celsius, int minute = 0) {
  // timegm reads the parts as if they were UTC, so the wall value is the local clock in
  // milliseconds. Taking the offset off gives the true instant: 8:00 on 1 March 2023 in Tokyo is
  // stored as 23:00 UTC on 28 February.
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  const int64_t wall = static_cast<int64_t>(timegm(&parts)) * 1000;
  Temperature r;
  r.setStartDate(wall - kTokyoSeconds * 1000LL);
  r.setTimeZone(std::to_string(kTokyoSeconds));
  // The local date is worked out from the start date and the time zone, so both must be set first.
  // A test that moves the start date afterwards has to call this again, or the local date keeps
  // the old time.
  r.updateMeasurementLocalDate();
  r.setTemperatureInCelsius(celsius);
  return r;
}

// Gives each test a fresh model and two ways to fill it. select() goes through the stored readings
// and waits for the notification; load() puts a list straight into the model, so slot and graph
// tests need neither the database nor the clock.
class TemperatureHistoryViewModelTest : public VitalDataTest {
 protected:
  void SetUp() override {
    VitalDataTest::SetUp();
    model_ = HistoryTemperatureViewModel::create();
  }
  void TearDown() override {
    // The model goes first, while everything the base fixture set up still stands.
    model_.reset();
    VitalDataTest::TearDown();
  }
  // Runs a period change to its reload; the number of "updateHistoryTemperatureView" posts.
  int select(RF type) {
    int posts = 0;
    // The observer is in place before the type changes, so a post made during the call itself is
    // counted too.
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        notificationname::updateHistoryTemperatureView(), platform::Value(), nullptr,
        [&](const platform::Notification& n) {
          ++posts;
          EXPECT_TRUE(n.object.isObject());
        });
    model_->setFetchType(type);
    // Stops at the first post or after 60 seconds of the test clock. A reload that never reports
    // therefore returns 0, and one that posts twice in the same turn returns 2; callers expect
    // exactly 1.
    clock_->clock().runUntil([&] { return posts > 0; }, 60.0);
    // The observer holds references to this call's locals, so it must not outlive the call.
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    return posts;
  }
  // Loads the readings as a fetch would (every page), for the period.
  void load(RF type, std::vector<Temperature> list) {
    // Assigning the member, unlike setFetchType(), starts no reload that could replace the list
    // given here.
    model_->fetchType = type;
    model_->readings = std::move(list);
    // startPaging() takes the whole list from readings into tempReadingsList and leaves only the
    // first page in readings. The loop then adds pages until the two sizes agree; it relies on
    // each page bringing something new while they differ.
    model_->startPaging();
    while (model_->readings.size() != model_->tempReadingsList.size())
      model_->loadNextPage();
  }
  // The slots as texts: a group in "MMM dd, yyyy" ("MMM dd HH" for all) at its offset, "-" a
  // spacer.
  std::vector<std::string> slots() {
    model_->prepareDataSource();
    std::vector<std::string> out;
    for (const auto& p : model_->dataSourceArray) {
      // A slot holds either a date or a spacer, and get_if gives null for the spacer. Each date is
      // written at its own group's offset, not the device's.
      if (const auto* d = std::get_if<ReadingDate>(&p))
        out.push_back(dateString(d->date, static_cast<int>(d->timeZone), "en-US",
                                 model_->fetchType == RF::all ? "MMM dd HH" : "MMM dd, yyyy"));
      else
        out.push_back("-");
    }
    return out;
  }
  // The x values of each segment, after rebuilding the slots and the points.
  std::vector<std::vector<double>> segmentsX() {
    // The x of a point is the index of its slot, so the slots must be rebuilt before the points.
    // With the order reversed the points would be placed on the previous list's slots.
    model_->prepareDataSource();
    std::vector<std::vector<double>> out;
    for (const auto& segment : model_->prepareChartDataEntries()) {
      out.emplace_back();
      for (const auto& point : segment)
        out.back().push_back(point->x);
    }
    return out;
  }
  std::shared_ptr<HistoryTemperatureViewModel> model_;
};

std::string tooltipOf(const platform::charts::ChartEntry& point) {
  // The first entry of a point's data is its tooltip. any_cast throws if the stored type is
  // anything but AttributedString, so a changed layout fails here rather than giving a wrong text.
  return std::any_cast<platform::graphics::AttributedString>((*point.dataList())[0]).string();
}

TEST_F(TemperatureHistoryViewModelTest, WithNoReadingsNothingIsLoaded) {
  EXPECT_EQ(model_->fetchType, RF::all);
  EXPECT_EQ(model_->averageSeparator, "AVG - ");
  EXPECT_EQ(select(RF::yearly), 1);
  EXPECT_TRUE(model_->tempReadingsList.empty());
  EXPECT_TRUE(model_->readings.empty());
  EXPECT_TRUE(model_->historyTempReadings.empty());
  EXPECT_EQ(model_->pageIndex, 0);
  EXPECT_EQ(
      platform::UserDefaults::standard()->integerForKey("temperatureHistorySelectedGraphChoice"),
      6);
  // With no readings both axis bounds are 0 in either unit; the Fahrenheit bound does not turn
  // into 32, as lowestTemperature() of an empty list does.
  for (bool celsius : {true, false}) {
    model_->temperatureUnitInCelsius = celsius;
    EXPECT_EQ(model_->lowestTemperatureValue(), 0);
    EXPECT_EQ(model_->highestTemperatureValue(), 0);
  }
}

TEST_F(TemperatureHistoryViewModelTest, PagesFollowThePeriodType) {
  // 120 readings of this week, one each half hour from Sunday, stored with a deleted and an
  // out-of-range one (never loaded).
  for (int i = 0; i < 120; ++i) {
    // The steps are 1,800,000 ms, so 120 readings span 59.5 hours: from Sunday 12 November 0:00 to
    // Tuesday 14 November 11:30, all within one week.
    auto r = temperatureAt(2023, 11, 12, 0, 36.5, 0);
    r.setStartDate(r.startDate() + i * 1'800'000LL);
    r.updateMeasurementLocalDate();
    ASSERT_TRUE(database_->write([&] { database_->add(r); }));
  }
  auto deleted = temperatureAt(2023, 11, 1, 8, 36.0);
  deleted.setIsDelete(true);
  auto high = temperatureAt(2023, 11, 2, 8, 43.0);
  high.setLevelKey(1);
  ASSERT_TRUE(database_->write([&] {
    database_->add(deleted);
    database_->add(high);
  }));

  EXPECT_EQ(select(RF::weekly), 1);
  EXPECT_EQ(model_->tempReadingsList.size(), 120u);
  // A weekly page is 50 readings, so 120 readings load as 50, 100 and 120. The index is 1 after
  // the first page and grows by one with each call, which makes 4 after three more calls even
  // though the last one adds nothing.
  std::vector<size_t> loaded{model_->readings.size()};
  model_->loadNextPage();
  loaded.push_back(model_->readings.size());
  model_->loadNextPage();
  loaded.push_back(model_->readings.size());
  model_->loadNextPage();  // past the end: nothing new, the index still moves
  loaded.push_back(model_->readings.size());
  EXPECT_EQ(loaded, (std::vector<size_t>{50, 100, 120, 120}));
  EXPECT_EQ(model_->pageIndex, 4);
  // Loading further pages does not lengthen this list. It runs newest first, while readings runs
  // oldest first, so the front of one and the front of the other lie at opposite ends in time.
  EXPECT_EQ(model_->historyTempReadings.size(), 50u) << "the rows of the first page";
  EXPECT_GT(model_->historyTempReadings.front().measurementLocalDate(),
            model_->historyTempReadings.back().measurementLocalDate());
  EXPECT_LT(model_->readings.front().measurementLocalDate(),
            model_->readings.back().measurementLocalDate());
  // Not all: fromDate is the start of the oldest loaded reading's day.
  const auto day = temperatureAt(2023, 11, 12, 0, 0);
  // The local date is in milliseconds and Date takes seconds, hence the division.
  EXPECT_EQ(model_->fromDate,
            startOfDay(Date(static_cast<double>(day.measurementLocalDate() / 1000))));

  struct Case {
    RF type;
    size_t first;
  };
  for (const auto& c : std::vector<Case>{{RF::monthly, 100},
                                         {RF::yearly, 120},
                                         {RF::all, 10},
                                         {RF::custom, 10},
                                         {RF::daily, 10}}) {
    model_->fetchType = c.type;
    // startPaging() cuts readings down to a page, so each case must start again from the full
    // list. Without this line the yearly case would begin with the 100 readings the monthly one
    // left, not with 120.
    model_->readings = model_->tempReadingsList;
    model_->startPaging();
    EXPECT_EQ(model_->readings.size(), c.first) << static_cast<int>(c.type);
  }
  // All: fromDate is the exact local time of the oldest loaded reading.
  EXPECT_EQ(model_->fetchType, RF::daily);
  model_->fetchType = RF::all;
  model_->readings = model_->tempReadingsList;
  model_->startPaging();
  // Compared in milliseconds, so a start rounded to the day would fail here, unlike for the other
  // period types.
  EXPECT_EQ(model_->fromDate.timeIntervalSince1970 * 1000,
            static_cast<double>(model_->readings.front().measurementLocalDate()));
}

// A week chosen on the date bar holds the readings of its days at the wall clock, its last
// second whole; the day and the year run over every reading.
TEST_F(TemperatureHistoryViewModelTest, AChosenWeekHoldsTheReadingsOfItsDays) {
  const auto at = [](int day, int hour, int minute, int64_t extraMs = 0) {
    auto r = temperatureAt(2023, 11, day, hour, 36.6, minute);
    r.setStartDate(r.startDate() + extraMs);
    r.updateMeasurementLocalDate();
    return r;
  };
  // Two readings on each side of the borders: a minute before the week, its very first instant,
  // half a second after 23:59:59 on its last day, and the first instant of the next week. Only the
  // middle two belong to it.
  const std::vector<Temperature> stored{at(4, 23, 59), at(5, 0, 0), at(11, 23, 59, 59'500),
                                        at(12, 0, 0)};
  ASSERT_TRUE(database_->write([&] {
    for (auto r : stored)
      database_->add(r);
  }));
  // Sunday 5th to Saturday 11th, Tokyo time, as the bar gives it.
  const Date sunday(static_cast<double>(stored[1].startDate() / 1000));
  int posts = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      notificationname::updateHistoryTemperatureView(), platform::Value(), nullptr,
      [&](const platform::Notification&) { ++posts; });
  model_->fetchType = RF::weekly;
  // The end is 604,799 seconds after the start, that is Saturday 23:59:59.000. The reading at
  // 23:59:59.500 is later than that and must still be kept, so a plain comparison with the end
  // would lose it.
  model_->setCustomRange(sunday, sunday.addingTimeInterval(7 * 86400 - 1));
  clock_->clock().runUntil([&] { return posts > 0; }, 60.0);
  platform::NotificationCenter::defaultCenter().removeObserver(token);
  std::vector<int64_t> kept;
  for (const auto& r : model_->tempReadingsList)
    kept.push_back(r.startDate());
  EXPECT_EQ(kept, (std::vector<int64_t>{stored[2].startDate(), stored[1].startDate()}));
  // The chosen week must not carry over: these types bring back the two readings outside it as
  // well.
  for (const RF type : {RF::all, RF::yearly}) {
    EXPECT_EQ(select(type), 1);
    EXPECT_EQ(model_->tempReadingsList.size(), 4u) << static_cast<int>(type);
  }
}

TEST_F(TemperatureHistoryViewModelTest, RangesAndBounds) {
  // The weekly header is this week; yearly leaves it as it was.
  model_->setReadingRange(RF::weekly);
  // The range includes its last second, so a week is 604,799 seconds long and not 604,800.
  EXPECT_EQ(
      model_->readingEndDate.timeIntervalSince1970 - model_->readingStartDate.timeIntervalSince1970,
      7 * 86400 - 1);
  const Date start = model_->readingStartDate;
  model_->setReadingRange(RF::yearly);
  EXPECT_EQ(model_->readingStartDate, start);
  model_->setCustomRange(Date(1'699'000'000.0), Date(1'699'500'000.0));
  EXPECT_EQ(model_->readingStartDate, Date(1'699'000'000.0));
  // The range is given in seconds but stored in milliseconds.
  EXPECT_EQ(platform::UserDefaults::standard()->integerForKey("bpHistoryCustomEndDate"),
            1'699'500'000'000);

  // The last reading of 0 stands for no value. If it were counted, the lowest would be 0 and not
  // 36.2.
  model_->tempReadingsList = {temperatureAt(2023, 1, 1, 8, 37.9),
                              temperatureAt(2023, 1, 2, 8, 36.2),
                              temperatureAt(2023, 1, 3, 8, 38.4), temperatureAt(2023, 1, 4, 8, 0)};
  struct Case {
    bool celsius;
    int lowest, highest;
    double exactLowest, exactHighest;
  };
  // The whole-number bounds cut the Celsius value first and convert afterwards: 36.2 becomes 36,
  // then 96.8, then 96, and 38.4 becomes 38, then 100.4, then 100. Converting first would give 97
  // and 101. The exact values are never cut: 97.16 and 101.12.
  for (const auto& c : std::vector<Case>{{true, 36, 38, 36.2, 38.4},
                                         {false, 96, 100, 36.2 * 9 / 5 + 32, 38.4 * 9 / 5 + 32}}) {
    model_->temperatureUnitInCelsius = c.celsius;
    EXPECT_EQ(model_->lowestTemperatureValue(), c.lowest);
    EXPECT_EQ(model_->highestTemperatureValue(), c.highest);
    EXPECT_DOUBLE_EQ(model_->lowestTemperature(model_->tempReadingsList), c.exactLowest);
    EXPECT_DOUBLE_EQ(model_->highestTemperature(model_->tempReadingsList), c.exactHighest);
  }
  // The unit is still Fahrenheit from the last case. The lowest of nothing is 0 converted to 32,
  // while the highest stays a plain 0.
  EXPECT_EQ(model_->lowestTemperature({}), 32) << "Fahrenheit of nothing";
  EXPECT_EQ(model_->highestTemperature({}), 0);
}

TEST_F(TemperatureHistoryViewModelTest, ValueAndDateTexts) {
  const auto color = colorFromHexString("#0A1F44", 1);
  const auto font = WQFonts::latoBold18();
  struct Case {
    bool celsius, hideUnit;
    double value;
    const char* text;
  };
  // The flag picks only the symbol and the value is not converted. Values are rounded to one
  // decimal and a zero decimal is dropped, so 36.96 becomes 37.0 and then "37". Exactly 0 shows as
  // dashes, without a unit.
  for (const auto& c : std::vector<Case>{{true, false, 0, "--"},
                                         {true, false, 36.6, "36.6°C"},
                                         {false, false, 98.6, "98.6°F"},
                                         {true, true, 37.0, "37"},
                                         {true, false, 36.96, "37°C"},
                                         {false, true, 99.95, "100"}})
    EXPECT_EQ(model_->temperatureText(c.celsius, color, font, c.hideUnit, c.value).string(), c.text)
        << c.value;
  // The time is 20:00 UTC on 14 November, so the nine-hour offset moves the text to the next day.
  // The 999 milliseconds are dropped, not rounded up.
  EXPECT_EQ(model_->dateTimeText(kTokyoSeconds, 1'699'992'000'999), "Nov 15, 2023\n5:00 AM");
  {
    // In Arabic the degree sign stays with its letter: a right-to-left mark after the digits
    // keeps it from joining the number, which would split the unit around it ("م36.8°").
    struct Restore {
      // The language is shared by the whole process. Restoring it in a destructor also covers the
      // early return of a failed ASSERT below.
      ~Restore() { RegionSettingsManager::shared().setAppLanguage("en-US"); }
    } restore;
    RegionSettingsManager::shared().setAppLanguage("ar");
    ASSERT_NE(localized("temperature_celsius_symbol"), "°C");
    EXPECT_EQ(model_->temperatureText(true, color, font, false, 36.8).string(),
              "36.8\u200F" + localized("temperature_celsius_symbol"));
    EXPECT_EQ(model_->temperatureText(true, color, font, true, 36.8).string(), "36.8");
  }

  // The values 1, 2 and 3 only label the readings. The first and third share a start date, so
  // newest first must give 1, 3, 2; an unstable sort could swap the first two.
  std::vector<Temperature> list{temperatureAt(2023, 1, 2, 8, 1), temperatureAt(2023, 1, 1, 8, 2),
                                temperatureAt(2023, 1, 2, 8, 3)};
  HistoryTemperatureViewModel::sortNewestFirst(list);
  EXPECT_EQ(list[0].temperatureInCelsius(), 1) << "ties keep their order";
  EXPECT_EQ(list[1].temperatureInCelsius(), 3);
  HistoryTemperatureViewModel::sortAscending(list, HistoryTemperatureViewModel::SortKey::startDate);
  EXPECT_EQ(list[0].temperatureInCelsius(), 2);
}

TEST_F(TemperatureHistoryViewModelTest, WindowsAreHalfOpenAndPagingFollowsTheSlots) {
  // A reading at 00:00:00.000 local time belongs to its own day, not to the day before.
  const auto midnight = temperatureAt(2023, 3, 2, 0, 36.4);
  const auto late = temperatureAt(2023, 3, 1, 23, 36.5, 59);
  const std::vector<Temperature> list{late, midnight};
  auto dayOf = [](int d) {
    // The borders are midnights on the wall clock, the scale measurementLocalDate() uses. True
    // instants would lie nine hours earlier and put the 23:59 reading into the wrong day.
    return Date(static_cast<double>(temperatureAt(2023, 3, d, 0, 0).measurementLocalDate() / 1000));
  };
  struct Case {
    int from, to;
    std::vector<double> values;
  };
  for (const auto& c : std::vector<Case>{{1, 2, {36.5}}, {2, 3, {36.4}}, {3, 4, {}}}) {
    std::vector<double> got;
    for (const auto& r :
         HistoryTemperatureViewModel::readingsBetween(list, dayOf(c.from), dayOf(c.to)))
      got.push_back(r.temperatureInCelsius());
    EXPECT_EQ(got, c.values) << c.from;
  }

  // No slots: more pages are wanted while pages remain; custom never fills a screen.
  model_->fetchType = RF::custom;
  // Pages remain as long as readings is shorter than tempReadingsList, so these two lists are set
  // by hand to act out both states.
  model_->tempReadingsList = list;
  model_->readings = {late};
  EXPECT_TRUE(model_->needsMoreReadings());
  model_->readings = list;
  EXPECT_FALSE(model_->needsMoreReadings());
  model_->readings = {late};
  model_->dataSourceArray.push_back(kGraphSpacer);
  EXPECT_FALSE(model_->needsMoreReadings());
  model_->fetchType = RF::weekly;
  EXPECT_TRUE(model_->needsMoreReadings()) << "one slot of seven";
}

TEST_F(TemperatureHistoryViewModelTest, SlotsFillThePeriodAndShortenLongGaps) {
  struct Case {
    const char* name;
    RF type;
    std::vector<Temperature> readings;
    std::vector<std::string> expected;
  };
  // Up to the limit, days, hours or months without a reading get a slot of their own, like 2 March
  // or February here. A longer gap shrinks to spacers, three for a week and six for the all, month
  // and year cases. A reading of 0 opens no slot, and neither do the custom, daily and half-year
  // types.
  const Case cases[] = {
      {"week, 1 and 3 March and 20 August",
       RF::weekly,
       {temperatureAt(2023, 3, 1, 8, 36.5), temperatureAt(2023, 3, 3, 8, 36.6),
        temperatureAt(2023, 8, 20, 8, 36.7)},
       {"Mar 01, 2023", "Mar 02, 2023", "Mar 03, 2023", "-", "-", "-", "Aug 20, 2023"}},
      {"week, 91 days apart",
       RF::weekly,
       {temperatureAt(2023, 1, 1, 8, 36.5), temperatureAt(2023, 4, 2, 8, 36.6)},
       {"Jan 01, 2023", "-", "-", "-", "Apr 02, 2023"}},
      {"all, one hour apart",
       RF::all,
       {temperatureAt(2023, 3, 1, 9, 36.5, 15), temperatureAt(2023, 3, 1, 10, 36.6, 15)},
       {"Mar 01 09", "Mar 01 10"}},
      {"all, 31 days apart",
       RF::all,
       {temperatureAt(2023, 3, 1, 9, 36.5), temperatureAt(2023, 4, 1, 9, 36.6)},
       {"Mar 01 09", "-", "-", "-", "-", "-", "-", "Apr 01 09"}},
      {"month, two years apart",
       RF::monthly,
       {temperatureAt(2021, 3, 1, 9, 36.5), temperatureAt(2023, 3, 1, 9, 36.6)},
       {"Mar 01, 2021", "-", "-", "-", "-", "-", "-", "Mar 01, 2023"}},
      {"year, January to March",
       RF::yearly,
       {temperatureAt(2023, 1, 5, 9, 36.5), temperatureAt(2023, 3, 20, 9, 36.6)},
       {"Jan 01, 2023", "Feb 01, 2023", "Mar 01, 2023"}},
      {"year, a long gap keeps the last month",
       RF::yearly,
       {temperatureAt(2018, 1, 5, 9, 36.5), temperatureAt(2023, 4, 20, 9, 36.6)},
       {"Jan 01, 2018", "-", "-", "-", "-", "-", "-", "Apr 01, 2023"}},
      {"two in one day",
       RF::weekly,
       {temperatureAt(2023, 3, 1, 20, 36.5), temperatureAt(2023, 3, 1, 8, 36.6)},
       {"Mar 01, 2023"}},
      {"no readings", RF::weekly, {}, {}},
      {"only 0 °C", RF::weekly, {temperatureAt(2023, 3, 1, 8, 0)}, {}},
      {"custom", RF::custom, {temperatureAt(2023, 3, 1, 8, 36.5)}, {}},
      {"daily", RF::daily, {temperatureAt(2023, 3, 1, 8, 36.5)}, {}},
      {"half a year", RF::halfYearly, {temperatureAt(2023, 3, 1, 8, 36.5)}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.type, c.readings);
    EXPECT_EQ(slots(), c.expected);
  }

  // 90 days (2160 hours) is no long gap yet: every day is a slot.
  load(RF::weekly, {temperatureAt(2023, 1, 1, 8, 36.5), temperatureAt(2023, 4, 1, 8, 36.6)});
  // January, February and March 2023 have 31 + 28 + 31 = 90 days, and with both end days counted
  // that makes 91 slots. One day more and the list shrinks to five.
  EXPECT_EQ(slots().size(), 91u);

  // A group is the start of its day at the offset of the reading that opened it.
  load(RF::weekly, {temperatureAt(2023, 3, 1, 20, 36.5), temperatureAt(2023, 3, 1, 8, 36.6)});
  const auto groups = model_->readingDates();
  ASSERT_EQ(groups.size(), 1u);
  // 1,677,628,800 is midnight UTC on 1 March 2023; less the offset it is midnight in Tokyo. A
  // group's date is thus a true instant, unlike a reading's local date.
  EXPECT_EQ(groups[0], (ReadingDate{Date(1'677'628'800.0 - kTokyoSeconds), kTokyoSeconds}));
}

TEST_F(TemperatureHistoryViewModelTest, PointsAverageTheirSlotInTheDisplayUnit) {
  struct Case {
    const char* name;
    RF type;
    bool celsius;
    std::vector<Temperature> readings;
    std::vector<std::string> tooltips;
    std::vector<double> x;
  };
  // A slot with one reading shows that reading's value, one with several shows the average behind
  // the separator. In the all type the time is the reading's own, or the first and last of the
  // slot. 36.6 °C is 97.88 °F, shown as 97.9.
  const Case cases[] = {
      {"one weekly reading",
       RF::weekly,
       true,
       {temperatureAt(2023, 3, 1, 8, 36.6)},
       {"Mar 01, 2023\n36.6°C"},
       {0}},
      {"36.2 and 36.3 show 36.3",
       RF::weekly,
       true,
       {temperatureAt(2023, 3, 1, 8, 36.2), temperatureAt(2023, 3, 1, 9, 36.3)},
       {"Mar 01, 2023\nAVG - 36.3°C"},
       {0}},
      {"36.6 °C in Fahrenheit",
       RF::weekly,
       false,
       {temperatureAt(2023, 3, 1, 8, 36.6)},
       {"Mar 01, 2023\n97.9°F"},
       {0}},
      {"all, one hour apart: each its own time",
       RF::all,
       true,
       {temperatureAt(2023, 3, 1, 9, 36.5, 15), temperatureAt(2023, 3, 1, 10, 36.6, 15)},
       {"9:15 AM\n36.5°C", "10:15 AM\n36.6°C"},
       {0, 1}},
      {"all, three in one hour",
       RF::all,
       true,
       {temperatureAt(2023, 3, 1, 9, 36.4), temperatureAt(2023, 3, 1, 9, 36.5, 30),
        temperatureAt(2023, 3, 1, 9, 36.6, 59)},
       {"9:00 AM - 9:59 AM\nAVG - 36.5°C"},
       {0}},
      {"year",
       RF::yearly,
       true,
       {temperatureAt(2023, 1, 31, 23, 36.5, 59), temperatureAt(2023, 2, 1, 0, 36.7)},
       {"Jan 2023\n36.5°C", "Feb 2023\n36.7°C"},
       {0, 1}},
      {"a reading at 00:00:00.000 has its point",
       RF::weekly,
       true,
       {temperatureAt(2023, 3, 1, 23, 36.5, 59), temperatureAt(2023, 3, 2, 0, 36.8)},
       {"Mar 01, 2023\n36.5°C", "Mar 02, 2023\n36.8°C"},
       {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model_->temperatureUnitInCelsius = c.celsius;
    load(c.type, c.readings);
    // Called for its effect: it fills temperatureChartDataEntries, and the returned x values are
    // not needed.
    segmentsX();
    std::vector<std::string> tooltips;
    std::vector<double> x;
    for (const auto& point : model_->temperatureChartDataEntries) {
      tooltips.push_back(tooltipOf(*point));
      x.push_back(point->x);
      EXPECT_TRUE(point->icon);
    }
    EXPECT_EQ(tooltips, c.tooltips);
    EXPECT_EQ(x, c.x);
  }

  // The average is nudged just above its two-decimal value; the data hold the slot's newest.
  model_->temperatureUnitInCelsius = true;
  load(RF::weekly, {temperatureAt(2023, 3, 1, 8, 36.2), temperatureAt(2023, 3, 1, 9, 36.3)});
  segmentsX();
  ASSERT_EQ(model_->temperatureChartDataEntries.size(), 1u);
  const auto& point = *model_->temperatureChartDataEntries[0];
  // 36.25 is exact in binary, and rounding half to even would show it as 36.2. The next double
  // above it rounds to 36.3.
  EXPECT_EQ(point.y, std::nextafter(36.25, HUGE_VAL));
  const auto& data = *point.dataList();
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(std::any_cast<double>(data[1]), 0);
  EXPECT_EQ(std::any_cast<Temperature>(data[2]).temperatureInCelsius(), 36.3);
  model_->temperatureUnitInCelsius = false;
  // A change of unit does not touch points already built, so they are made again. The nudged
  // Celsius average is converted, not each reading, and the exact comparison depends on that
  // order.
  segmentsX();
  EXPECT_EQ(model_->temperatureChartDataEntries[0]->y,
            std::nextafter(36.25, HUGE_VAL) * 9 / 5 + 32);
}

TEST_F(TemperatureHistoryViewModelTest, SegmentsSplitAtLongGaps) {
  using Segments = std::vector<std::vector<double>>;
  struct Case {
    const char* name;
    RF type;
    std::vector<Temperature> readings;
    Segments expected;
  };
  // A long gap gets a segment of its own that starts at the last point before it, so neighbouring
  // segments share a point. In the A to D case B is at 1, the spacers take 2 to 4 and C is at 5,
  // hence {1, 5}. Gaps in a row stay in one segment, and no points still give one empty segment.
  const Case cases[] = {
      {"none", RF::weekly, {}, {{}}},
      {"three days",
       RF::weekly,
       {temperatureAt(2023, 3, 1, 8, 36.5), temperatureAt(2023, 3, 2, 8, 36.5),
        temperatureAt(2023, 3, 3, 8, 36.5)},
       {{0, 1, 2}}},
      {"91 days: a gap segment",
       RF::weekly,
       {temperatureAt(2023, 1, 1, 8, 36.5), temperatureAt(2023, 4, 2, 8, 36.5)},
       {{0}, {0, 4}}},
      {"A, B, then a long gap to C, D",
       RF::weekly,
       {temperatureAt(2022, 1, 1, 8, 36.5), temperatureAt(2022, 1, 2, 8, 36.5),
        temperatureAt(2022, 6, 1, 8, 36.5), temperatureAt(2022, 6, 2, 8, 36.5)},
       {{0, 1}, {1, 5}, {5, 6}}},
      {"two long gaps in a row",
       RF::weekly,
       {temperatureAt(2021, 1, 1, 8, 36.5), temperatureAt(2021, 6, 1, 8, 36.5),
        temperatureAt(2022, 1, 1, 8, 36.5)},
       {{0}, {0, 4, 8}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.type, c.readings);
    EXPECT_EQ(segmentsX(), c.expected);
  }
}

TEST_F(TemperatureHistoryViewModelTest, TheVisibleWindowGivesTheRangeAndAReadingItsPosition) {
  // Nothing loaded: now at the device's offset, twice; the position is the slot count.
  const auto [nowFirst, nowLast] = model_->visibleReadingDates(0, 5);
  // Equal only while the clock stands still between the two calls.
  EXPECT_EQ(nowFirst, (ReadingDate{Date::now(), kTokyoSeconds}));
  EXPECT_EQ(nowLast, nowFirst);
  EXPECT_EQ(model_->dataSourceIndex(0), 0);

  // [1 Jan, -, -, -, 2 Apr]: spacers are stepped over towards the groups.
  const auto april = temperatureAt(2023, 4, 2, 8, 36.6);
  load(RF::weekly, {temperatureAt(2023, 1, 1, 8, 36.5), april});
  ASSERT_EQ(slots().size(), 5u);
  // Slots 2 and 3 are both spacers. The first end steps forward to slot 4 and the last steps back
  // to slot 0, so here the first date is later than the last. Indexes outside the list, such as -3
  // and 99, are held to its ends.
  const auto [first, last] = model_->visibleReadingDates(2, 3);
  EXPECT_EQ(first, *readingDateAt(model_->dataSourceArray, 4));
  EXPECT_EQ(last, *readingDateAt(model_->dataSourceArray, 0));
  const auto [all0, all4] = model_->visibleReadingDates(-3, 99);
  EXPECT_EQ(all0, *readingDateAt(model_->dataSourceArray, 0));
  EXPECT_EQ(all4, *readingDateAt(model_->dataSourceArray, 4));

  // A time inside the gap: the group before it less the week's 7 visible slots; after the last
  // group: the slot count.
  EXPECT_EQ(model_->dataSourceIndex(april.measurementLocalDate() - 9 * 3'600'000), 0 - 7);
  EXPECT_EQ(model_->dataSourceIndex(april.measurementLocalDate()), 5);

  // The header range: the first group's start to the last one's day, month or same-day end.
  const auto jan1 = *readingDateAt(model_->dataSourceArray, 0);
  const Date jan1Start(1'672'531'200.0 - kTokyoSeconds);
  struct Case {
    RF type;
    Date end;
  };
  // Both arguments are the same group, so only the end depends on the type. The year type runs to
  // 31 January 23:59:59, since its group stands for a month; the other two end at 23:59:59 on 1
  // January.
  for (const auto& c :
       std::vector<Case>{{RF::weekly, jan1Start.addingTimeInterval(86'399)},
                         {RF::yearly, jan1Start.addingTimeInterval(31 * 86'400 - 1)},
                         {RF::all, jan1Start.addingTimeInterval(86'399)}}) {
    model_->fetchType = c.type;
    model_->updateReadingRange(jan1, jan1);
    EXPECT_EQ(model_->readingStartDate, jan1Start) << static_cast<int>(c.type);
    EXPECT_EQ(model_->readingEndDate, c.end) << static_cast<int>(c.type);
  }
}

}  // namespace
}  // namespace apptest
