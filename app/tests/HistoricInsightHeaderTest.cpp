// The historic-insight header: its date model (the day strip, the week and month lists, the
// selection per frequency, older periods loaded in front), the strip's day, week and month cells,
// and the header itself in a host table as the insights screen builds it: frequency changes,
// taps with and without network, loading older dates by dragging back, the status line. On the
// virtual clock in Berlin, Wednesday 8 January 2025 at noon.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "insights/HistoricInsighHeaderViewModel.h"
#include "insights/HistoricInsightCalendarCells.h"
#include "insights/HistoricInsightTableHeaderView.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Snapshot.h"
#include "shell/CompositionRoot.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "tests/HistoricInsightHeaderHost.h"
#include "ui/ColorHelpers.h"
#include "ui/ViewExtensions.h"

namespace apptest::insightheadertest {
namespace {

using platform::Date;
using vantaline::DateRangeComponents;
using vantaline::HistoricInsighHeaderViewModel;
using vantaline::HistoricInsightTableHeaderView;
using Frequency = vantaline::HistoricInsightsFrequency;

// Wednesday 8 January 2025, 12:00 in Berlin.
constexpr double wednesdayNoon = 1736334000.0;

// A local time of Berlin.
Date at(const std::string& iso) {
  // The formatter gets no zone of its own, so it reads in the default zone that SetUp sets to
  // Berlin. Calling this before SetUp, for example from a static initialiser, would give another
  // instant on a machine in another zone.
  platform::DateFormatter reader;
  // The POSIX locale keeps the fixed pattern independent of the en_US locale the fixture sets and
  // of the machine's own settings.
  reader.setLocale(platform::Locale("en_US_POSIX"));
  reader.setDateFormat("yyyy-MM-dd HH:mm:ss");
  // A string that does not match the pattern has no date, and value() then throws, so a mistyped
  // case fails loudly instead of comparing a wrong instant.
  return reader.date(iso).value();
}
// Dates are compared as text such as "Wed 2025-01-08 00:00:00", so a failure shows the weekday and
// the local time instead of seconds.
constexpr auto text = insightDateText;
constexpr auto range = insightRangeText;

// Each entry starts one calendar step after the one before it, at midnight, and ends one
// second before the next step: a list without gaps or repeats.
void expectContiguous(const std::vector<DateRangeComponents>& list,
                      platform::Calendar::Component step) {
  auto calendar = platform::Calendar::current();
  // An empty list passes without a single check, so a caller has to prove first that the list has
  // entries.
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(text(list[i].startDate));
    // The first 15 characters are the weekday and date, as in "Wed 2025-01-08 ", so what is left
    // is the time of day.
    EXPECT_EQ(text(list[i].startDate).substr(15), "00:00:00");
    // The step `day` stands for the week lists and moves 7 days; `month` moves one month. Going
    // through the calendar instead of adding 7 * 86400 seconds keeps the expected start at local
    // midnight in weeks where the clocks change.
    auto next = calendar.dateByAdding(step, step == platform::Calendar::Component::day ? 7 : 1,
                                      list[i].startDate);
    // A failing ASSERT in this helper leaves the helper but not the test that called it.
    ASSERT_TRUE(next);
    // A week starting Monday 6 January has its next step at Monday 13 January 00:00:00, so it must
    // end on Sunday 12 January at 23:59:59.
    EXPECT_EQ(text(list[i].endDate), text(next->addingTimeInterval(-1)));
    // The last entry has no successor to compare. The ASSERT stops at the first gap, because each
    // later entry would otherwise be measured after a list that is already out of step.
    if (i + 1 < list.size()) {
      ASSERT_EQ(text(list[i + 1].startDate), text(*next)) << "entry " << i + 1;
    }
  }
}

// Fixes the four things the expected texts depend on: zone, locale, wall time and network state.
// The zone, locale and network overrides are static and outlive a test, so TearDown has to clear
// each of them, or the next test in the process would inherit them.
class HistoricInsightHeaderTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    platform::Locale::setCurrent(platform::Locale("en_US"));
    // Noon leaves today's midnight in the past and tomorrow's in the future, which the past and
    // future cases of the cells rely on.
    platform::Clock::virtualClock()->setWallTime(Date(wednesdayNoon));
    setOnline(true);
  }
  void TearDown() override {
    // The overrides are removed before the base class tears down, in the reverse of the order in
    // which SetUp built the two layers.
    platform::net::NetworkReachabilityManager::setTestingStatus(std::nullopt);
    platform::TimeZone::setDefault(std::nullopt);
    platform::Locale::setCurrent(std::nullopt);
    AnalyticsAppTest::TearDown();
  }
  // A bare date model without any view. Only the region name is set, so the other fields keep the
  // defaults the model gives them on the virtual clock, and it must be made after SetUp.
  static HistoricInsighHeaderViewModel model(std::optional<std::string> region) {
    HistoricInsighHeaderViewModel made;
    made.regionName = std::move(region);
    return made;
  }

  // The host table on screen with its header built for the frequency.
  std::shared_ptr<HistoricInsightHeaderHost> showHost(Frequency frequency = Frequency::daily,
                                                      const std::string& region = "EU") {
    // Region and frequency are set before the host is shown, because showing it builds the header,
    // and that first build already reports a range for the frequency.
    auto host = std::make_shared<HistoricInsightHeaderHost>();
    host->regionName = region;
    host->frequency = frequency;
    app().show(host);
    app().settle();
    return host;
  }
  // Brings the strip's item into view and taps it.
  void tapItem(const HistoricInsightTableHeaderView& header, int item) {
    // Without animation the strip is at its final offset at once, so the cell lookup on the next
    // line finds the item even if it was far outside the visible part.
    vantaline::centreItemHorizontally(*header.collectionView, item, false);
    auto cell = header.collectionView->cellForItem({0, item});
    // The two ASSERTs end this helper, not the calling test; the caller notices a missed tap
    // through its own checks on the reported ranges.
    ASSERT_TRUE(cell) << "item " << item << " is in view";
    ASSERT_TRUE(app().tap(cell)) << "item " << item;
    app().settle();
  }
  // Finds the label by trying each cell type in turn. A null cell fails all three casts and gives
  // an empty string, so a missing cell shows up as a text mismatch and not as a crash.
  static std::string labelText(const platform::ui::CollectionViewCell* cell) {
    if (auto day = dynamic_cast<const vantaline::HistoricInsightCalendarDateCell*>(cell))
      return day->dateLabel->text();
    if (auto week = dynamic_cast<const vantaline::HistoricInsightCalendarWeekCell*>(cell))
      return week->weekLabel->text();
    if (auto month = dynamic_cast<const vantaline::HistoricInsightCalendarMonthCell*>(cell))
      return month->monthLabel->text();
    return "";
  }
};

// ---- The date model ----

TEST_F(HistoricInsightHeaderTest, TheDayStripShows1095DaysBackToFourDaysAhead) {
  auto days = model("EU");
  // 1095 past days, today and 4 days ahead make 1095 + 1 + 4 = 1100 items. Today is therefore item
  // 1095, an index the header tests below use as well.
  EXPECT_EQ(days.numberOfDailyCalendarDays(), 1100);
  EXPECT_EQ(text(*days.dailyCalendarDate(1095)), "Wed 2025-01-08 00:00:00") << "today";
  // Item 1099 is the last one, four days after Wednesday the 8th.
  EXPECT_EQ(text(*days.dailyCalendarDate(1099)), "Sun 2025-01-12 00:00:00");
  // The two times are two minutes apart but on either side of midnight, so they count as one day.
  EXPECT_EQ(days.wholeDays(at("2025-01-08 23:59:00"), at("2025-01-09 00:01:00")), 1)
      << "calendar days, not elapsed ones";
}

TEST_F(HistoricInsightHeaderTest,
       WeeksRunFromTheWeekOfTheDateToTwoWeeksAheadFromTheRegionsWeekday) {
  struct Case {
    std::optional<std::string> region;
    const char* first;
    const char* last;
  };
  // 8 January 2020 is a Wednesday: its week begins on Monday the 6th for EU and ME, and on Sunday
  // the 5th for NA. At the other end this week starts on 6 or 5 January 2025, and 14 days more
  // give the 20th or the 19th.
  const Case cases[] = {{"EU", "Mon 2020-01-06 00:00:00", "Mon 2025-01-20 00:00:00"},
                        {"ME", "Mon 2020-01-06 00:00:00", "Mon 2025-01-20 00:00:00"},
                        {"NA", "Sun 2020-01-05 00:00:00", "Sun 2025-01-19 00:00:00"},
                        {std::nullopt, nullptr, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.region.value_or("no region"));
    auto weeks = model(c.region);
    weeks.createWeeklyDateList(at("2020-01-08 12:00:00"));
    // The oldest date is kept exactly as passed in, with its time of day and not moved to the
    // start of the week. This holds even without a region, where no week list is built.
    EXPECT_EQ(text(weeks.lastDateToFetchList), "Wed 2020-01-08 12:00:00");
    if (!c.first) {
      EXPECT_TRUE(weeks.weeklyDateList.empty());
      continue;
    }
    // Guards front() and back() below, which are undefined on an empty vector, and keeps the
    // contiguity check from passing on nothing.
    ASSERT_FALSE(weeks.weeklyDateList.empty());
    EXPECT_EQ(text(weeks.weeklyDateList.front().startDate), c.first);
    EXPECT_EQ(text(weeks.weeklyDateList.back().startDate), c.last);
    expectContiguous(weeks.weeklyDateList, platform::Calendar::Component::day);
  }
}

TEST_F(HistoricInsightHeaderTest, MonthsRunThirtyYearsBackFromTwoMonthsAheadOnTheFirstOfEachMonth) {
  auto months = model(std::nullopt);
  months.createMonthlyDateList();
  // March 1995 to March 2025 with both ends counted is 30 * 12 + 1 = 361 months.
  ASSERT_EQ(months.monthsYearList.size(), 361u) << "also without a region name";
  EXPECT_EQ(text(months.monthsYearList.front().startDate), "Wed 1995-03-01 00:00:00");
  EXPECT_EQ(text(months.monthsYearList.back().startDate), "Sat 2025-03-01 00:00:00");
  // The oldest date keeps day and time: 8 January 2025 noon plus two months is 8 March 2025, and
  // thirty years back is 8 March 1995 at noon. The list entry itself starts on the 1st.
  EXPECT_EQ(text(months.lastDateToFetchList), "Wed 1995-03-08 12:00:00");
  expectContiguous(months.monthsYearList, platform::Calendar::Component::month);
}

TEST_F(HistoricInsightHeaderTest, TheSelectionTakesTheDayWeekOrMonthOfTheDate) {
  struct Case {
    Frequency frequency;
    const char* region;
    const char* date;
    const char* expected;
    const char* selectedDate;
  };
  // A daily selection keeps the time of day it was given, while weekly and monthly selections are
  // moved to the start of their period. The January case starts from the 31st, the last day of its
  // month, and the February case covers a leap year with 29 days.
  const Case cases[] = {
      {Frequency::daily, "EU", "2025-01-08 15:30:00",
       "Wed 2025-01-08 00:00:00 - Wed 2025-01-08 23:59:59", "Wed 2025-01-08 15:30:00"},
      {Frequency::weekly, "EU", "2025-01-08 15:30:00",
       "Mon 2025-01-06 00:00:00 - Sun 2025-01-12 23:59:59", "Mon 2025-01-06 00:00:00"},
      {Frequency::weekly, "NA", "2025-01-08 15:30:00",
       "Sun 2025-01-05 00:00:00 - Sat 2025-01-11 23:59:59", "Sun 2025-01-05 00:00:00"},
      // Clocks go forward on 30 March: the week still ends at its last local second.
      {Frequency::weekly, "EU", "2025-03-26 09:00:00",
       "Mon 2025-03-24 00:00:00 - Sun 2025-03-30 23:59:59", "Mon 2025-03-24 00:00:00"},
      {Frequency::monthly, "EU", "2025-01-31 10:00:00",
       "Wed 2025-01-01 00:00:00 - Fri 2025-01-31 23:59:59", "Wed 2025-01-01 00:00:00"},
      {Frequency::monthly, "EU", "2024-02-15 10:00:00",
       "Thu 2024-02-01 00:00:00 - Thu 2024-02-29 23:59:59", "Thu 2024-02-01 00:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    auto selection = model(c.region);
    selection.updateSelectedDate(at(c.date), c.frequency);
    EXPECT_EQ(range(selection.selectedDateRange), c.expected);
    // Each frequency stores its date in a field of its own, which is what lets the header return
    // to an earlier choice after a change of frequency.
    const Date chosen = c.frequency == Frequency::daily    ? selection.dailySelectedDate
                        : c.frequency == Frequency::weekly ? selection.weeklySelectedDate
                                                           : selection.monthlySelectedDate;
    EXPECT_EQ(text(chosen), c.selectedDate);
  }
  // Without a region name, or for no frequency, nothing changes.
  for (auto [region, frequency] : {std::pair{std::optional<std::string>(), Frequency::weekly},
                                   std::pair{std::optional<std::string>("EU"), Frequency::none}}) {
    auto unchanged = model(region);
    unchanged.updateSelectedDate(at("2024-06-12 10:00:00"), frequency);
    // The date handed in lies in June 2024, so any effect of the call would show. The range is
    // still the one a new model starts with, today from midnight to its last second.
    EXPECT_EQ(range(unchanged.selectedDateRange),
              "Wed 2025-01-08 00:00:00 - Wed 2025-01-08 23:59:59");
    // An untouched weekly date is the current time, noon, and has not been moved to the start of a
    // week.
    EXPECT_EQ(text(unchanged.weeklySelectedDate), "Wed 2025-01-08 12:00:00");
  }
  // Ranges are equal when their starts fall on the same day, whatever their ends.
  const DateRangeComponents day{at("2025-01-08 23:59:59"), at("2025-01-08 00:00:00")};
  // The initialiser takes the end first and the start second. Here the ends are weeks apart, yet
  // both starts fall on 8 January. In the next check the ends are identical, but the second start
  // is on the 9th, so the ranges differ.
  EXPECT_EQ(day, (DateRangeComponents{at("2025-01-31 00:00:00"), at("2025-01-08 23:59:00")}));
  EXPECT_NE(day, (DateRangeComponents{at("2025-01-08 23:59:59"), at("2025-01-09 00:00:00")}));
}

TEST_F(HistoricInsightHeaderTest, OlderWeeksAddFiveYearsAtATimeWithoutRepeatingTheSeamWeek) {
  auto weeks = model("EU");
  weeks.createWeeklyDateList(at("2020-01-08 12:00:00"));
  // Taken before loading, so that the difference afterwards counts just the weeks put in front.
  const size_t built = weeks.weeklyDateList.size();
  weeks.loadPreviousWeeks();
  EXPECT_EQ(text(weeks.weeklyDateList.front().startDate), "Mon 2015-01-05 00:00:00");
  // From Monday 5 January 2015 to Monday 6 January 2020 is 1827 days, or 261 weeks. A repeated
  // seam week would make it 262.
  EXPECT_EQ(weeks.weeklyDateList.size() - built, 261u);
  weeks.loadPreviousWeeks();
  EXPECT_EQ(text(weeks.weeklyDateList.front().startDate), "Mon 2010-01-04 00:00:00")
      << "fifteen years back";
  // Five years before the list's first entry, Monday 5 January 2015, is Tuesday 5 January 2010.
  // The list then begins with the Monday of that week, the 4th, so the oldest date and the first
  // entry differ by a day.
  EXPECT_EQ(text(weeks.lastDateToFetchList), "Tue 2010-01-05 00:00:00");
  expectContiguous(weeks.weeklyDateList, platform::Calendar::Component::day);
}

// The month list is built after the weeks and moves the shared oldest date 30 years back; older
// weeks and months must still each continue from their own list's first entry.
TEST_F(HistoricInsightHeaderTest, OlderWeeksAndMonthsEachContinueFromTheirOwnOldestEntry) {
  auto both = model("EU");
  both.createWeeklyDateList(at("2020-01-08 12:00:00"));
  // This call leaves the shared oldest date at 8 March 1995. Weeks that continued from there would
  // leave a gap of decades before January 2020.
  both.createMonthlyDateList();
  both.loadPreviousWeeks();
  EXPECT_EQ(text(both.weeklyDateList.front().startDate), "Mon 2015-01-05 00:00:00");
  expectContiguous(both.weeklyDateList, platform::Calendar::Component::day);

  // The shared date has just been moved again by the weeks, so the months too must take their
  // starting point from their own first entry, March 1995. Twenty years of 12 months add 240 in
  // front.
  both.loadPreviousMonths();
  ASSERT_EQ(both.monthsYearList.size(), 361u + 240u);
  EXPECT_EQ(text(both.monthsYearList.front().startDate), "Sat 1975-03-01 00:00:00");
  expectContiguous(both.monthsYearList, platform::Calendar::Component::month);

  // Older months before any month list: twenty years up to this month, each from its first day.
  auto fresh = model("EU");
  fresh.loadPreviousMonths();
  // With no list to continue from, the current month is included: January 2005 to January 2025 is
  // 20 * 12 + 1 = 241 months.
  ASSERT_EQ(fresh.monthsYearList.size(), 241u);
  EXPECT_EQ(text(fresh.monthsYearList.front().startDate), "Sat 2005-01-01 00:00:00");
  expectContiguous(fresh.monthsYearList, platform::Calendar::Component::month);
}

// ---- The strip's cells ----

// What a state looks like: text colour, ground, the label's alpha and border.
void expectLook(const platform::ui::Label& label, uint8_t state) {
  const char* blue = "#0168B5";
  // Day, week and month states arrive as plain numbers so that one helper serves all three enums.
  // It relies on them sharing their numbering: 0 is the selected period, and 1 is the state whose
  // label is drawn at half alpha. Renumbering one of the enums breaks this helper.
  const bool current = state == 0;
  // The colour's own alpha and the label's alpha are separate. Both states that are not selected
  // use the half-transparent blue, and state 1 has its whole label dimmed on top of that.
  EXPECT_EQ(label.textColor(), vantaline::colorFromHexString(blue, current ? 1 : 0.5));
  EXPECT_EQ(label.backgroundColor(),
            current ? platform::graphics::Color::whiteColor() : platform::graphics::Color::clear());
  EXPECT_DOUBLE_EQ(label.alpha(), state == 1 ? 0.5 : 1);
  EXPECT_EQ(vantaline::borderColor(label),
            current ? vantaline::colorFromHexString(blue, 1) : platform::graphics::Color::clear());
}

TEST_F(HistoricInsightHeaderTest, DayAndMonthCellsMarkTheSelectedAFutureOrAPastPeriod) {
  using vantaline::InsightDayState;
  struct DayCase {
    const char* day;
    const char* selected;
    const char* region;
    InsightDayState state;
  };
  // A day is past or future by its midnight against the clock's noon, so today counts as past when
  // another day is selected. Being selected wins over both, as 10 January shows, and the selection
  // matches by day: midnight meets 23:59 of the same date.
  const DayCase days[] = {
      {"2025-01-08 00:00:00", "2025-01-06 00:00:00", "NA", InsightDayState::past},  // today
      {"2025-01-09 00:00:00", "2025-01-06 00:00:00", "NA", InsightDayState::future},
      {"2025-01-10 00:00:00", "2025-01-10 00:00:00", "NA", InsightDayState::current},
      {"2025-01-06 00:00:00", "2025-01-06 23:59:00", "EU", InsightDayState::current},
      {"2025-01-07 00:00:00", "2025-01-08 00:00:00", "EU", InsightDayState::past},
  };
  for (const auto& c : days) {
    SCOPED_TRACE(c.day);
    vantaline::HistoricInsightCalendarDateCell cell;
    cell.configure(at(c.day), at(c.selected), true, std::string(c.region));
    EXPECT_EQ(cell.dayState, c.state);
    // The look is checked along with the state, since a cell could store the right state and still
    // not redraw its label.
    expectLook(*cell.dateLabel, static_cast<uint8_t>(c.state));
  }
  using vantaline::InsightMonthState;
  struct MonthCase {
    const char* month;
    const char* selected;
    InsightMonthState state;
  };
  // This month's first day lies before today, so it is past. The selection may be any day of the
  // month: 15 December selects the cell that starts on 1 December.
  const MonthCase months[] = {
      {"2025-01-01 00:00:00", "2024-12-01 00:00:00", InsightMonthState::past},  // this month
      {"2025-02-01 00:00:00", "2024-12-01 00:00:00", InsightMonthState::future},
      {"2024-12-01 00:00:00", "2024-12-15 00:00:00", InsightMonthState::current},
  };
  for (const auto& c : months) {
    SCOPED_TRACE(c.month);
    vantaline::HistoricInsightCalendarMonthCell cell;
    cell.configure(at(c.month), at(c.selected), true);
    EXPECT_EQ(cell.monthState, c.state);
    expectLook(*cell.monthLabel, static_cast<uint8_t>(c.state));
  }
}

TEST_F(HistoricInsightHeaderTest, WeekCellsMarkTheSelectedWeekAndThisWeekIsPast) {
  using vantaline::InsightWeekState;
  vantaline::HistoricInsightCalendarWeekCell fresh;
  EXPECT_EQ(fresh.weekState(), InsightWeekState::past);
  // The default state is past, but a cell configured as past has its text at half alpha. The full
  // blue here shows that the past look is applied by configure and not on construction.
  EXPECT_EQ(fresh.weekLabel->textColor(), vantaline::colorFromHexString("#0168B5", 1))
      << "an unconfigured cell keeps its label's own look";

  struct Case {
    const char* week;
    const char* selected;
    bool isLocalTime;
    InsightWeekState state;
  };
  // With local time the selection matches anywhere on the week's first day, as 00:00 and 23:59 do.
  // Without it the hour matters: Berlin is one hour ahead of UTC in January, so the start becomes
  // 01:00, which meets a selection at 01:00 and misses one at 00:00.
  const Case cases[] = {
      // This week began before today: past, at full alpha.
      {"2025-01-06 00:00:00", "2024-12-30 00:00:00", true, InsightWeekState::past},
      {"2025-01-13 00:00:00", "2024-12-30 00:00:00", true, InsightWeekState::future},
      {"2025-01-06 00:00:00", "2025-01-06 23:59:00", true, InsightWeekState::current},
      // Without local time the week's start moved by the zone's hour must meet the selection.
      {"2025-01-06 00:00:00", "2025-01-06 01:00:00", false, InsightWeekState::current},
      {"2025-01-06 00:00:00", "2025-01-06 00:00:00", false, InsightWeekState::past},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.week) + " / " + c.selected);
    vantaline::HistoricInsightCalendarWeekCell cell;
    cell.configure(at(c.week), at(c.selected), c.isLocalTime);
    EXPECT_EQ(cell.weekState(), c.state);
    expectLook(*cell.weekLabel, static_cast<uint8_t>(c.state));
  }
}

// ---- The header ----

TEST_F(HistoricInsightHeaderTest, EachFrequencyIsReportedOnceAndReturningRestoresItsSelection) {
  auto host = showHost();
  auto header = host->header();
  ASSERT_TRUE(header);
  EXPECT_EQ(header->dailyButton->currentTitle(), "DAILY");
  EXPECT_EQ(header->weeklyButton->currentTitle(), "WEEKLY");
  EXPECT_EQ(header->monthlyButton->currentTitle(), "MONTHLY");
  EXPECT_EQ(header->insightsForYouLabel->text(), "Insights for you");
  EXPECT_FALSE(header->calendarView->isHidden());
  // Building the header already reports a range, so the counts in the header tests start at one
  // and not at zero.
  ASSERT_EQ(host->ranges.size(), 1u) << "the first build reports the day";
  EXPECT_EQ(host->ranges[0], "daily Wed 2025-01-08 00:00:00 - Wed 2025-01-08 23:59:59");
  EXPECT_EQ(header->collectionView->numberOfItemsInSection(0), 1100);
  const std::vector<platform::ui::IndexPath> today = {{0, 1095}};
  EXPECT_EQ(header->collectionView->indexPathsForSelectedItems(), today);
  EXPECT_EQ(labelText(header->collectionView->cellForItem({0, 1095}).get()), "8");
  EXPECT_EQ(header->monthLabel->text(), "January 2025");

  // A reload makes the table ask for its header again. Building a second one would lose the
  // selection and report the range twice.
  host->table->reloadData();
  app().settle();
  EXPECT_EQ(host->header(), header) << "the table reuses its header";
  EXPECT_EQ(host->ranges.size(), 1u) << "a reused header reports nothing again";

  // Item 1090 is five days before today's 1095, so Friday 3 January. Choosing a day other than
  // today is what makes the return to daily at the end of this test meaningful.
  tapItem(*header, 1090);
  ASSERT_TRUE(app().tap(header->weeklyButton));
  ASSERT_EQ(host->ranges.size(), 3u);
  EXPECT_EQ(host->ranges[1], "daily Fri 2025-01-03 00:00:00 - Fri 2025-01-03 23:59:59");
  // The week reported is the one of today and not the one of the chosen 3 January, which would
  // begin on 30 December: each frequency has its own selection.
  EXPECT_EQ(host->ranges[2], "weekly Mon 2025-01-06 00:00:00 - Sun 2025-01-12 23:59:59");
  const auto& weeks = header->viewModel.weeklyDateList;
  ASSERT_FALSE(weeks.empty());
  EXPECT_EQ(text(weeks.front().startDate), "Mon 2020-01-06 00:00:00") << "five years back";
  EXPECT_EQ(text(weeks.back().startDate), "Mon 2025-01-20 00:00:00") << "two weeks ahead";
  EXPECT_FALSE(header->collectionView->lastOffsetChangeAnimated());
  // The list ends two weeks ahead, so this week is the third entry from the end.
  const int thisWeek = static_cast<int>(weeks.size()) - 3;
  auto cell = header->collectionView->cellForItem({0, thisWeek});
  ASSERT_TRUE(cell) << "the selected week is in view";
  // The frame is in content coordinates; subtracting the offset gives the position within the
  // visible strip. The middle of the cell must lie within one point of the middle of the strip.
  EXPECT_NEAR(cell->frame().midX() - header->collectionView->contentOffset().x,
              header->collectionView->bounds().size.width / 2, 1);
  EXPECT_EQ(labelText(cell.get()), "Jan 06, 2025");
  EXPECT_EQ(header->weekLabelStr, "Jan 06, 2025");
  EXPECT_EQ(header->monthLabel->text(), "Week of");

  ASSERT_TRUE(app().tap(header->weeklyButton));
  EXPECT_EQ(host->ranges.size(), 3u) << "the frequency it already has";
  ASSERT_TRUE(app().tap(header->monthlyButton));
  ASSERT_EQ(host->ranges.size(), 4u);
  EXPECT_EQ(host->ranges[3], "monthly Wed 2025-01-01 00:00:00 - Fri 2025-01-31 23:59:59");
  // Over the months the caption carries the year alone, because the month's name is already in the
  // cell.
  EXPECT_EQ(header->monthLabel->text(), "2025");
  EXPECT_EQ(header->monthLabelStr, "January");
  ASSERT_TRUE(app().tap(header->dailyButton));
  ASSERT_EQ(host->ranges.size(), 5u);
  // The last tap brings back 3 January and not today, so the change through weekly and monthly has
  // left the daily selection alone.
  EXPECT_EQ(host->ranges[4], "daily Fri 2025-01-03 00:00:00 - Fri 2025-01-03 23:59:59")
      << "the day chosen before";
}

TEST_F(HistoricInsightHeaderTest, TapsOnLaterOrSelectedPeriodsChangeNothing) {
  struct Case {
    Frequency frequency;
    int fromEnd;  // the item counted from the strip's end (1 is the last)
    const char* reported;
  };
  // The day strip ends four days after today; the weeks two weeks after this one; the months
  // two months after this one.
  const Case cases[] = {
      {Frequency::daily, 4, nullptr},  // tomorrow
      {Frequency::daily, 5, nullptr},  // the selected day, today
      {Frequency::daily, 6, "daily Tue 2025-01-07 00:00:00 - Tue 2025-01-07 23:59:59"},
      {Frequency::weekly, 2, nullptr},  // next week
      {Frequency::weekly, 3, nullptr},  // the selected week
      {Frequency::weekly, 4, "weekly Mon 2024-12-30 00:00:00 - Sun 2025-01-05 23:59:59"},
      {Frequency::monthly, 2, nullptr},  // next month
      {Frequency::monthly, 3, nullptr},  // the selected month
      {Frequency::monthly, 4, "monthly Sun 2024-12-01 00:00:00 - Tue 2024-12-31 23:59:59"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(vantaline::rawValue(c.frequency)) + " " + std::to_string(c.fromEnd));
    // Each case gets a new host, so a selection made by one case cannot turn the next case's tap
    // into a tap on the selected item.
    auto host = showHost(c.frequency);
    auto header = host->header();
    ASSERT_TRUE(header);
    // A copy and not a reference, because it is compared with the same list after the tap.
    const auto before = host->ranges;
    ASSERT_EQ(before.size(), 1u);
    tapItem(*header, header->collectionView->numberOfItemsInSection(0) - c.fromEnd);
    if (!c.reported) {
      EXPECT_EQ(host->ranges, before);
      continue;
    }
    ASSERT_EQ(host->ranges.size(), 2u);
    EXPECT_EQ(host->ranges[1], c.reported);
  }
}

TEST_F(HistoricInsightHeaderTest, AnOfflineTapHandsTheNoConnectionTextAndKeepsTheSelection) {
  auto host = showHost(Frequency::weekly);
  auto header = host->header();
  ASSERT_TRUE(header);
  // The network goes away after the header is built, so the single range counted below is the one
  // from the build.
  setOnline(false);
  // Fifth from the end is two weeks before this one, an earlier week that is not selected. Such a
  // tap would be accepted with a connection, so the refusal can come from the network state alone.
  tapItem(*header, header->collectionView->numberOfItemsInSection(0) - 5);
  EXPECT_EQ(host->alerts,
            std::vector<std::string>{
                "No internet connection. Please check your connection and try again."});
  EXPECT_EQ(host->ranges.size(), 1u) << "the selection does not change";
  EXPECT_EQ(range(header->viewModel.selectedDateRange),
            "Mon 2025-01-06 00:00:00 - Sun 2025-01-12 23:59:59");
}

TEST_F(HistoricInsightHeaderTest, DraggingBackNearTheStartLoadsOlderPeriodsOncePerReload) {
  struct Case {
    Frequency frequency;
    size_t added;
    const char* firstBefore;
    const char* firstAfter;
  };
  const Case cases[] = {
      {Frequency::weekly, 261, "Mon 2020-01-06 00:00:00", "Mon 2015-01-05 00:00:00"},
      {Frequency::monthly, 240, "Wed 1995-03-01 00:00:00", "Sat 1975-03-01 00:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(vantaline::rawValue(c.frequency));
    auto host = showHost(c.frequency);
    auto header = host->header();
    ASSERT_TRUE(header);
    auto& strip = *header->collectionView;
    // The lambda returns a copy of the list as it is at the time of the call, so each check has to
    // call it again to see weeks or months that were added in between.
    auto periods = [&] {
      return c.frequency == Frequency::weekly ? header->viewModel.weeklyDateList
                                              : header->viewModel.monthsYearList;
    };
    const size_t before = periods().size();
    ASSERT_EQ(text(periods().front().startDate), c.firstBefore);
    // Dragging away from the older dates near the start loads nothing.
    strip.panGestureRecognizer()->setTranslation({-40, 0});
    // The offset is already near the start here, so the direction of the drag is what keeps the
    // load from happening.
    strip.setContentOffset({300, 0});
    EXPECT_EQ(periods().size(), before);
    // Towards them: one load, however many scroll events come before the strip is reloaded.
    strip.panGestureRecognizer()->setTranslation({40, 0});
    // No settling between the two offsets: both scroll events arrive while the first load is still
    // waiting for the strip's reload, and `isLoading` must hold off the second. Without that guard
    // the list would grow by twice the expected count.
    strip.setContentOffset({200, 0});
    strip.setContentOffset({100, 0});
    EXPECT_TRUE(header->isLoading);
    EXPECT_EQ(periods().size(), before + c.added);
    // Settling lets the reload run, and that clears `isLoading` so that a later drag can load
    // again.
    app().settle();
    EXPECT_FALSE(header->isLoading);
    // The host hears of the load once, with the number of periods added in front.
    EXPECT_EQ(host->loads, std::vector<int>{static_cast<int>(c.added)});
    EXPECT_EQ(text(periods().front().startDate), c.firstAfter);
    expectContiguous(periods(), c.frequency == Frequency::weekly
                                    ? platform::Calendar::Component::day
                                    : platform::Calendar::Component::month);
    // Entries added in front shift each index: the week that was item 0 is now item 261, and the
    // month is item 240. If the offset were not corrected, the strip would jump to much older
    // dates under the user's finger.
    const auto visible = strip.indexPathsForVisibleItems();
    EXPECT_TRUE(std::find(visible.begin(), visible.end(),
                          platform::ui::IndexPath{0, static_cast<int>(c.added)}) != visible.end())
        << "the week or month that was first stays in view";
  }
}

TEST_F(HistoricInsightHeaderTest, TheCaptionFollowsTheStripWhenADragOrAFlickEnds) {
  struct Case {
    Frequency frequency;
    int fromEnd;
    const char* caption;
  };
  // Counted from the end, day 25 is item 1075, twenty days before 8 January. Month 1 is March
  // 2025, so month 24 lies 23 months earlier, in April 2023.
  const Case cases[] = {{Frequency::daily, 25, "December 2024"},  // 19 December
                        {Frequency::monthly, 24, "2023"},         // April 2023 in the middle
                        {Frequency::weekly, 60, "Week of"}};      // weeks keep their caption
  for (const auto& c : cases) {
    SCOPED_TRACE(vantaline::rawValue(c.frequency));
    auto host = showHost(c.frequency);
    auto header = host->header();
    ASSERT_TRUE(header);
    auto& strip = *header->collectionView;
    vantaline::centreItemHorizontally(strip, strip.numberOfItemsInSection(0) - c.fromEnd, false);
    platform::ui::Point target = strip.contentOffset();
    // Zero velocity with the target equal to the present offset is a drag that stops where the
    // finger lifts, so no deceleration follows and the caption has to change from this call.
    header->scrollViewWillEndDragging(strip, {0, 0}, target);
    app().settle();
    EXPECT_EQ(header->monthLabel->text(), c.caption);
  }
  // A flick that comes to rest further on: the caption follows where it stopped.
  auto host = showHost(Frequency::monthly);
  auto header = host->header();
  ASSERT_TRUE(header);
  auto& strip = *header->collectionView;
  platform::ui::Point target = strip.contentOffset();
  header->scrollViewWillEndDragging(strip, {-3, 0}, target);
  app().settle();
  // March 2025 is the last month, and 129 months before it is June 2014. Moving the strip here
  // stands for the distance it glides after the finger has lifted.
  vantaline::centreItemHorizontally(strip, strip.numberOfItemsInSection(0) - 130, false);
  // The caption is read straight after this call without settling, so the header has to update it
  // before returning.
  header->scrollViewDidEndDecelerating(strip);
  EXPECT_EQ(header->monthLabel->text(), "2014");  // June 2014 in the middle
}

TEST_F(HistoricInsightHeaderTest, TheStatusLineNamesThePeriodOnlyOverInsightCards) {
  auto header = HistoricInsightTableHeaderView::create();
  // The header stands alone here, with no table to build it, so its subviews must be set up before
  // the status line can be updated.
  header->setupView();
  struct Case {
    bool cards, tiles;
    Frequency frequency;
    const char* text;
    double height;
    platform::graphics::Color ground;
  };
  using platform::graphics::Color;
  // The text needs cards and a frequency: without cards, or with `none`, it is empty and the
  // height is 0, so the line takes no room. Tiles do not affect the text; together with cards they
  // turn the ground from white to clear.
  const Case cases[] = {
      {false, false, Frequency::daily, "", 0, Color::clear()},
      {true, false, Frequency::daily, "Based on the previous day", 21, Color::whiteColor()},
      {true, true, Frequency::daily, "Based on the previous day", 21, Color::clear()},
      {true, false, Frequency::weekly, "Based on the previous week", 21, Color::whiteColor()},
      {true, false, Frequency::monthly, "Based on the previous month", 21, Color::whiteColor()},
      {true, false, Frequency::none, "", 0, Color::whiteColor()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The same header goes through all rows, so each call must also undo what the row before it
    // left behind, as the last row does with the monthly text and height.
    header->updateInsightDateStatus(c.cards, c.tiles, c.frequency);
    EXPECT_EQ(header->insightDateStatusLabel->text(), c.text);
    EXPECT_DOUBLE_EQ(header->insightDateStatusLabelHeightConstraint->constant(), c.height);
    // Colours and font are compared just where the line has a height; for the collapsed rows the
    // ground in the table is not checked.
    if (c.height > 0) {
      EXPECT_EQ(header->insightDateStatusLabel->backgroundColor(), c.ground);
      EXPECT_EQ(header->insightDateStatusLabel->textColor(),
                vantaline::colorFromHexString("#25221C", 1));
      EXPECT_EQ(header->insightDateStatusLabel->font().name(), "Lato-Regular");
      EXPECT_DOUBLE_EQ(header->insightDateStatusLabel->font().pointSize(), 18);
    }
  }
}

// ---- On the started app ----

// The app as `vantaline` starts it, signed in at the stand-in; the header in a host table
// presented over the app's screen, drawn for each frequency to build/app/gallery.
class HistoricInsightHeaderRoadTest : public HistoricInsightHeaderTest {
 protected:
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    HistoricInsightHeaderTest::TearDown();
  }
  std::shared_ptr<HistoricInsightHeaderHost> launchWithHost() {
    standIn_ = startStandIn();
    signInAtStandIn(*standIn_, "insight.reader@example.com", "Insight#Read-88");
    markUserSignedIn("insight.reader@example.com");
    selectCountry("DE");
    vantaline::launchApplication();
    settleRunLoop(app());
    optIn();
    auto shown = innermostAppScreen();
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded with
    // EXPECT and null is returned. The caller must check the host before using it.
    EXPECT_TRUE(shown) << "the started app shows a screen";
    if (!shown)
      return nullptr;
    auto host = std::make_shared<HistoricInsightHeaderHost>();
    host->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
    shown->present(host, false);
    app().settle();
    return host;
  }
  static void picture(const std::string& name) {
    // The gallery folder lies beside the fixtures folder. Creating it again when it already exists
    // is not an error.
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto written = platform::ui::snapshot(folder / ("HistoricInsightHeader-" + name + ".png"));
    // gtest evaluates the streamed message only when the check fails, so error() is not touched
    // after a successful write.
    EXPECT_TRUE(written) << written.error().description();
  }

  // Owned by the fixture so that the service lives as long as the started app may call it;
  // TearDown releases it explicitly.
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

TEST_F(HistoricInsightHeaderRoadTest, TheStripsShowDaysWeeksAndMonthsAndAnOfflineTapIsRefused) {
  auto host = launchWithHost();
  ASSERT_TRUE(host);
  auto header = host->header();
  ASSERT_TRUE(header);
  EXPECT_TRUE(app().isShowingText("Insights for you"));
  EXPECT_TRUE(app().isShowingText("January 2025"));
  EXPECT_TRUE(app().isShowingText("8")) << "today's day in the strip";
  // Item 1095 is today, as in the model test, and the strip must have centred it without any tap.
  auto today = header->collectionView->cellForItem({0, 1095});
  ASSERT_TRUE(today);
  EXPECT_NEAR(today->frame().midX() - header->collectionView->contentOffset().x,
              header->collectionView->bounds().size.width / 2, 1)
      << "today in the middle of the strip";
  picture("Daily");

  ASSERT_TRUE(app().tap(header->weeklyButton));
  app().settle();
  EXPECT_TRUE(app().isShowingText("Week of"));
  EXPECT_TRUE(app().isShowingText("Jan 06, 2025"));
  EXPECT_EQ(header->weeklyButton->titleColorForState(platform::ui::ControlState::normal),
            vantaline::colorFromHexString("#0168B5", 1));
  EXPECT_EQ(header->weeklyButton->backgroundColor(), platform::graphics::Color::whiteColor());
  // The button of a frequency that is no longer chosen falls back to a faint white ground, so the
  // daily button must have been restyled by the tap on the weekly one.
  EXPECT_EQ(header->dailyButton->backgroundColor(),
            platform::graphics::Color::whiteColor().withAlpha(0.2));
  picture("Weekly");

  ASSERT_TRUE(app().tap(header->monthlyButton));
  app().settle();
  EXPECT_TRUE(app().isShowingText("2025"));
  EXPECT_TRUE(app().isShowingText("January"));
  // The month before the selected one is a neighbour in the strip, so its name must be on screen
  // too.
  EXPECT_TRUE(app().isShowingText("December"));
  picture("Monthly");
  // One range from the build and one for each of the two frequency changes.
  ASSERT_EQ(host->ranges.size(), 3u);
  EXPECT_EQ(host->ranges.back(), "monthly Wed 2025-01-01 00:00:00 - Fri 2025-01-31 23:59:59");

  setOnline(false);
  // Fourth from the end is December 2024, an earlier month that would be reported with a
  // connection.
  tapItem(*header, header->collectionView->numberOfItemsInSection(0) - 4);
  EXPECT_EQ(host->alerts,
            std::vector<std::string>{
                "No internet connection. Please check your connection and try again."});
  const auto names = eventNames();
  // The refused tap is also recorded as an analytics event, exactly once, while the number of
  // reported ranges stays at three.
  EXPECT_EQ(std::count(names.begin(), names.end(), "HISTORIC_INSIGHT_ERROR_POP_UP"), 1);
  EXPECT_EQ(host->ranges.size(), 3u);
}

}  // namespace
}  // namespace apptest::insightheadertest
