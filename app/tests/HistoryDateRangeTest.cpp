// History date ranges: the period arithmetic and labels, the date-range bar, the calendar pop-up,
// the custom readings range entry and the month picker, on the virtual clock in fixed zones. The
// bar, calendar and entry are drawn to build/app/gallery/History-*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/AnalyticsEvents.h"
#include "base/AppLanguage.h"
#include "base/DayChange.h"
#include "history/CalendarView.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomMonthSelectionPickerView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "insights/HistoricInsighHeaderViewModel.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/ImageTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "tests/WeekdayColumnsTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/ErrorView.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"

namespace apptest {
namespace {

using platform::Date;
using platform::ui::IndexPath;
using vantaline::DateSelectionType;
namespace fs = std::filesystem;

// Wednesday 8 January 2025, 12:00 in Berlin.
constexpr double wednesdayNoon = 1736334000.0;

// Checks that history periods, their labels and the controls that choose them agree on the same
// boundaries, down to the second. SetUp fixes the zone, locale and wall time, so a result can be
// compared with a literal string. Dates go in through at() and come back out through text(), both
// in the zone that is the default at that moment. Views are driven by their action methods or,
// once host() has put them on screen, by taps, and recording delegates and callbacks collect what
// they report. A test that changes the zone, country or clock does so before it builds the view
// that depends on it.
class HistoryDateRangeTest : public AnalyticsAppTest {
 protected:
  // The base set-up runs first, so the zone, locale and time chosen here are the ones in force
  // when the test starts. Two tests also call TearDown and SetUp in the middle of their body to
  // start again on another device profile, so this pair has to work more than once per test.
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    useLocale("en_US");
    setNow(Date(wednesdayNoon));
  }
  void TearDown() override {
    // The recording hook captures this fixture. It has to be replaced before the fixture is
    // destroyed, or the shared analytics object would keep a function that points at a dead test.
    if (savedAction_)
      vantaline::analyticsEvents().action = *savedAction_;
    // The default zone and the current locale belong to the whole process, so both overrides are
    // dropped here. Otherwise Havana or en_GB from one test would carry over into the next.
    platform::TimeZone::setDefault(std::nullopt);
    platform::Locale::setCurrent(std::nullopt);
    AnalyticsAppTest::TearDown();
  }
  static void useLocale(const std::string& identifier) {
    platform::Locale::setCurrent(platform::Locale(identifier));
  }
  // Puts the wall clock at a moment. Tests that need time to pass across a midnight set the
  // evening with this and then use the virtual clock's runFor.
  static void setNow(Date date) { platform::Clock::virtualClock()->setWallTime(date); }
  // A local time of the test's zone (summer time included).
  static Date at(const std::string& iso) {
    // No zone is given to the formatter, so the text is read in the default zone of the moment. A
    // test that changes the zone must therefore do it before calling this. The POSIX locale keeps
    // the fixed pattern independent of useLocale.
    platform::DateFormatter reader;
    reader.setLocale(platform::Locale("en_US_POSIX"));
    reader.setDateFormat("yyyy-MM-dd HH:mm:ss");
    return reader.date(iso).value();
  }
  // The reverse of at(), with the weekday in front so that a week starting on the wrong day shows
  // in the failure text. Callers cut it by position: substr(0, 14) gives "Wed 2025-01-08" and
  // substr(4, 10) gives "2025-01-08".
  static std::string text(Date date) {
    platform::DateFormatter writer;
    writer.setLocale(platform::Locale("en_US_POSIX"));
    writer.setDateFormat("EEE yyyy-MM-dd HH:mm:ss");
    return writer.string(date);
  }
  static fs::path gallery(const std::string& name) {
    return galleryFolder() / ("History-" + name + ".png");
  }
  // The view alone, in its own bounds: a bar drawn on an empty screen reads as a screen whose
  // content failed to draw.
  static void pictureOf(platform::ui::View& view, const std::string& name) {
    writeGalleryPicture(view, "History-" + name + ".png");
  }
  // Records analytics actions as (action, screen).
  std::vector<std::pair<std::string, std::string>>& recordActions() {
    // The app's own hook is saved on the first call only. A second call in the same test would
    // otherwise save the recorder as the hook to restore.
    if (!savedAction_)
      savedAction_ = vantaline::analyticsEvents().action;
    // The recorder replaces the app's hook and does not forward to it. The returned reference is
    // to the fixture's own list, so a test can bind it once and see actions recorded later.
    vantaline::analyticsEvents().action = [this](const std::string& a, const std::string& s) {
      actions_.emplace_back(a, s);
    };
    return actions_;
  }
  // Gives the view a fresh screen and lets the app settle, so that it has a layout before a test
  // taps it, looks up cells or measures frames. Tests that only call action methods and read the
  // results skip this step.
  std::shared_ptr<platform::ui::ViewController> host(const std::shared_ptr<platform::ui::View>& v) {
    auto screen = std::make_shared<platform::ui::ViewController>();
    screen->view()->addSubview(v);
    app().show(screen);
    app().settle();
    return screen;
  }

  // The app's hook while a test records actions in its place.
  std::optional<std::function<void(const std::string&, const std::string&)>> savedAction_;
  std::vector<std::pair<std::string, std::string>> actions_;
};

// Writes the three delegate callbacks into one list, so a test can check their order and also that
// one did not come. Choosing the week filter, for example, must read "type 1" and then "range".
// The dates go into a separate list, one pair per "range" entry.
class Receiver : public vantaline::CustomHistoryDateSelectionViewDelegate {
 public:
  std::vector<std::string> calls;
  std::vector<std::pair<Date, Date>> ranges;
  void didTapCalendarButton() override { calls.push_back("calendar"); }
  void didSelectDateRange(Date start, Date end) override {
    calls.push_back("range");
    ranges.emplace_back(start, end);
  }
  void didChangeDateSelectionType(DateSelectionType type) override {
    // The number is the enum's underlying value: 0 for all, 1 for weekly, 2 for monthly and 5 for
    // half-yearly in the expectations below. Reordering DateSelectionType would change these
    // strings.
    calls.push_back("type " + std::to_string(static_cast<int>(type)));
  }
};

// ---- Period arithmetic and labels ----

TEST_F(HistoryDateRangeTest, WeekStartsAndEndsFollowTheCalendarsFirstWeekday) {
  struct Case {
    const char* locale;
    const char* date;
    const char* start;
    const char* end;
  };
  // Each row gives a moment and the first and last second of its week. A moment that is itself the
  // start, such as Sunday 5 January at 00:00 in en_US, must stay in its own week and not fall back
  // to the one before.
  const Case cases[] = {
      // Sunday-first.
      {"en_US", "2025-01-08 12:00:00", "Sun 2025-01-05 00:00:00", "Sat 2025-01-11 23:59:59"},
      {"en_US", "2025-01-05 00:00:00", "Sun 2025-01-05 00:00:00", "Sat 2025-01-11 23:59:59"},
      // Monday-first: a Sunday belongs to the week that began six days earlier.
      {"en_GB", "2025-01-12 18:00:00", "Mon 2025-01-06 00:00:00", "Sun 2025-01-12 23:59:59"},
      {"en_GB", "2025-01-06 00:00:00", "Mon 2025-01-06 00:00:00", "Sun 2025-01-12 23:59:59"},
      // Summer time begins on 30 March 2025: the week still ends at 23:59:59.
      {"en_GB", "2025-03-27 10:00:00", "Mon 2025-03-24 00:00:00", "Sun 2025-03-30 23:59:59"},
      {"en_US", "2025-10-26 10:00:00", "Sun 2025-10-26 00:00:00", "Sat 2025-11-01 23:59:59"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.date);
    // The first weekday comes from the current locale, so the locale is set before the week is
    // worked out.
    useLocale(c.locale);
    auto start = vantaline::startOfWeek(at(c.date));
    ASSERT_TRUE(start);
    EXPECT_EQ(text(*start), c.start);
    // The end is worked out from the week's start, in calendar days. The week of 24 March has 167
    // hours in Berlin, so adding seven times 86400 seconds and taking one off would give Monday
    // 00:59:59. The week of 26 October has 169 hours and would end an hour early, at Saturday
    // 22:59:59.
    EXPECT_EQ(text(vantaline::endOfWeek(*start)), c.end);
  }
}

// Where the clocks go forward at midnight the day has no 00:00 and starts at 01:00: its day, the
// week and the month that start on it still end at 23:59:59 of their last day, not an hour into
// the next one, and the week's label names its own seven days.
TEST_F(HistoryDateRangeTest, PeriodsStartingOnASkippedMidnightEndAt235959OfTheirLastDay) {
  struct Case {
    const char* zone;
    const char* date;  // a moment of the period
    const char* start;
    const char* dayEnd;  // of the period's first day
    const char* weekEnd;
    const char* label;
    const char* monthStart;
    const char* monthEnd;
  };
  // In the first four rows a day begins at 01:00. Adding one day to that start and taking a second
  // off would give 00:59:59 of the following day, so each expected end shows that the hour of the
  // start is not carried over. The Asuncion row has the same start for its day, week and month.
  const Case cases[] = {
      // Havana: 8 March 2026, a Sunday.
      {"America/Havana", "2026-03-10 12:00:00", "Sun 2026-03-08 01:00:00",
       "Sun 2026-03-08 23:59:59", "Sat 2026-03-14 23:59:59", "Mar 08 - Mar 14, 2026",
       "Sun 2026-03-01 00:00:00", "Tue 2026-03-31 23:59:59"},
      // The Azores: 29 March 2026; the week runs into April.
      {"Atlantic/Azores", "2026-03-31 12:00:00", "Sun 2026-03-29 01:00:00",
       "Sun 2026-03-29 23:59:59", "Sat 2026-04-04 23:59:59", "Mar 29 - Apr 04, 2026",
       "Sun 2026-03-01 00:00:00", "Tue 2026-03-31 23:59:59"},
      // Santiago: 6 September 2026.
      {"America/Santiago", "2026-09-08 12:00:00", "Sun 2026-09-06 01:00:00",
       "Sun 2026-09-06 23:59:59", "Sat 2026-09-12 23:59:59", "Sep 06 - Sep 12, 2026",
       "Tue 2026-09-01 00:00:00", "Wed 2026-09-30 23:59:59"},
      // Asuncion: 1 October 2023, a Sunday and a month's first day.
      {"America/Asuncion", "2023-10-03 12:00:00", "Sun 2023-10-01 01:00:00",
       "Sun 2023-10-01 23:59:59", "Sat 2023-10-07 23:59:59", "Oct 01 - Oct 07, 2023",
       "Sun 2023-10-01 01:00:00", "Tue 2023-10-31 23:59:59"},
      // A week of an ordinary zone keeps its ends.
      {"Europe/Berlin", "2025-01-08 12:00:00", "Sun 2025-01-05 00:00:00", "Sun 2025-01-05 23:59:59",
       "Sat 2025-01-11 23:59:59", "Jan 05 - Jan 11, 2025", "Wed 2025-01-01 00:00:00",
       "Fri 2025-01-31 23:59:59"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    // The zone comes first because at() reads the row's text in it. The clock follows, since the
    // bar below takes its current week and month from the clock and not from the moment passed to
    // the functions.
    platform::TimeZone::setDefault(platform::TimeZone::create(c.zone));
    const Date moment = at(c.date);
    setNow(moment);
    auto start = vantaline::startOfWeek(moment);
    ASSERT_TRUE(start);
    EXPECT_EQ(text(*start), c.start);
    EXPECT_EQ(text(vantaline::endOfDay(*start)), c.dayEnd);
    EXPECT_EQ(text(vantaline::endOfWeek(*start)), c.weekEnd);
    // The daily period end must agree with endOfDay for the same start, so both are held to the
    // same expected text.
    auto dayEnd = vantaline::periodEndDate(*start, vantaline::ReadingFetchType::daily);
    ASSERT_TRUE(dayEnd);
    EXPECT_EQ(text(*dayEnd), c.dayEnd);
    auto monthStart = vantaline::startOfMonth(moment);
    ASSERT_TRUE(monthStart);
    EXPECT_EQ(text(*monthStart), c.monthStart);
    // For Asuncion the month starts on 1 October at 01:00. One month later less a second would be
    // 1 November at 00:59:59 if the hour were kept; the expected end is 31 October at 23:59:59.
    auto monthEnd = vantaline::plusOneMonthMinusOneSecond(*monthStart);
    ASSERT_TRUE(monthEnd);
    EXPECT_EQ(text(*monthEnd), c.monthEnd);

    // The bar's week cells and the range its current week and month report.
    auto bar =
        vantaline::CustomHistoryDateSelectionView::create(platform::ui::Rect(0, 0, 375, 100));
    auto receiver = std::make_shared<Receiver>();
    bar->delegate = receiver;
    auto screen = host(bar);
    bar->selectWeekly();
    app().settle();
    // The list is not cleared between the two filters. The week's range is entry 0 and the month's
    // becomes entry 1, so the counts also show that each choice reported exactly once.
    ASSERT_EQ(receiver->ranges.size(), 1u);
    EXPECT_EQ(text(receiver->ranges[0].first), c.start);
    EXPECT_EQ(text(receiver->ranges[0].second), c.weekEnd);
    EXPECT_EQ(bar->selectedDateStringInFilter, c.label);
    // Each week is compared with the one before it, hence the start at 1. In Havana one cell ends
    // on 7 March at 23:59:59 and the next begins on 8 March at 01:00, so a gap is allowed here but
    // an overlap is not.
    for (size_t i = 1; i < bar->weeklyDateList.size(); ++i)
      ASSERT_LT(bar->weeklyDateList[i - 1].endDate, bar->weeklyDateList[i].startDate)
          << "weeks do not overlap: " << bar->weeklyDateList[i - 1].dateString;
    bar->selectMonthly();
    app().settle();
    ASSERT_EQ(receiver->ranges.size(), 2u);
    EXPECT_EQ(text(receiver->ranges[1].first), c.monthStart);
    EXPECT_EQ(text(receiver->ranges[1].second), c.monthEnd);
  }
}

// The preferred date pattern decides whether day or month comes first, and the years of the two
// ends decide whether the year is written once or twice. The starts here are Mondays although the
// locale is en_US: endOfWeek counts from the start it is given and does not look for the locale's
// first weekday, so 6 January leads to 12 January.
TEST_F(HistoryDateRangeTest, WeekLabelsHaveTheShortAndTheTwoYearForms) {
  struct Case {
    const char* preferred;
    const char* start;
    const char* label;
  };
  const Case cases[] = {
      {"MMM dd, yyyy", "2025-01-06 00:00:00", "Jan 06 - Jan 12, 2025"},
      {"MMM dd, yyyy", "2024-12-30 00:00:00", "Dec 30, 2024 - Jan 05, 2025"},
      {"dd MMM, yyyy", "2025-01-06 00:00:00", "06 Jan - 12 Jan, 2025"},
      {"dd MMM, yyyy", "2024-12-30 00:00:00", "30 Dec, 2024 - 05 Jan, 2025"},
  };
  for (const auto& c : cases) {
    Date start = at(c.start);
    EXPECT_EQ(vantaline::weeklyDateRangeString(start, vantaline::endOfWeek(start),
                                               vantaline::weekDayMonthPattern(c.preferred)),
              c.label);
  }
  EXPECT_EQ(vantaline::monthlyDateString(at("2025-01-31 10:00:00")), "Jan 2025");
  // A range of days is written as the week labels write theirs: the year once within a year,
  // one day alone, and in Japanese the year once at the start.
  const struct {
    const char* language;
    const char* start;
    const char* end;
    const char* text;
  } ranges[] = {
      {"en-US", "2025-01-02 00:00:00", "2025-01-08 00:00:00", "Jan 02 - Jan 08, 2025"},
      {"en-US", "2024-12-30 00:00:00", "2025-01-05 00:00:00", "Dec 30, 2024 - Jan 05, 2025"},
      {"en-US", "2025-01-02 00:00:00", "2025-01-02 23:59:59", "Jan 02, 2025"},
      {"ja", "2025-01-02 00:00:00", "2025-01-08 00:00:00", "2025年1月02日 - 1月08日"},
  };
  for (const auto& r : ranges) {
    // The language of these labels comes from the app's own setting in the user defaults, not from
    // the locale set in SetUp, so it is written before each call.
    platform::UserDefaults::standard()->setObject(platform::Value(r.language),
                                                  vantaline::appLanguageDefaultsKey);
    // The ends are compared by day. In the third row they are almost 24 hours apart but share a
    // date, so the label is the single day "Jan 02, 2025" and not a range.
    EXPECT_EQ(vantaline::customDateRangeString(at(r.start), at(r.end)), r.text) << r.language;
  }
}

// Starting on the 31st tests how the months are stepped through. February has to be cut to the
// 28th without being skipped, and March has to return to the 31st. Stepping from the already
// shortened 28 February would give 28 March, and letting 31 February run over would list March
// twice.
TEST_F(HistoryDateRangeTest, MonthsFromTheThirtyFirstAreEachListedOnce) {
  auto months =
      vantaline::monthlyDateComponents(at("2025-01-31 09:00:00"), at("2025-05-31 09:00:00"));
  std::vector<std::string> labels, dates;
  for (const auto& m : months) {
    labels.push_back(m.dateString);
    dates.push_back(text(m.dateValue).substr(4, 10));
  }
  EXPECT_EQ(labels,
            (std::vector<std::string>{"Jan 2025", "Feb 2025", "Mar 2025", "Apr 2025", "May 2025"}));
  EXPECT_EQ(dates, (std::vector<std::string>{"2025-01-31", "2025-02-28", "2025-03-31", "2025-04-30",
                                             "2025-05-31"}));
  // A range whose end lies before its start gives an empty list, not an error and not a single
  // month.
  EXPECT_TRUE(
      vantaline::monthStartDates(at("2025-02-01 00:00:00"), at("2025-01-01 00:00:00")).empty());
}

TEST_F(HistoryDateRangeTest, TheInsightHeaderStartsOnTodayWithADailyCalendarOf1095Days) {
  vantaline::HistoricInsighHeaderViewModel model;
  EXPECT_EQ(text(model.selectedDateRange.startDate), "Wed 2025-01-08 00:00:00");
  EXPECT_EQ(text(model.selectedDateRange.endDate), "Wed 2025-01-08 23:59:59");
  // The three years back to January 2022 contain 29 February 2024 and so have 1096 days. Going
  // back 1095 days from 8 January 2025 therefore lands on 9 January 2022, not on the 8th. The
  // other end is the last second of the fifth day after today.
  EXPECT_EQ(text(model.dailyCalendarStartDate), "Sun 2022-01-09 00:00:00");
  EXPECT_EQ(text(model.dailyCalendarEndDate), "Mon 2025-01-13 23:59:59");
  EXPECT_EQ(model.weeksOffsetForSlider, 2);
  EXPECT_EQ(model.monthsOffsetForMonthlyCalendar, -30);
  EXPECT_EQ(model.offsetForPreviousYears, -20);
  EXPECT_EQ(model.contentOffsetToLoadMoreDates, 4000);
  EXPECT_EQ(model.weeklyMonthlyCalendarCellWidth, 128);
  // A new model holds no weeks or months yet. Only the ranges and the fixed sizes above have
  // values.
  EXPECT_TRUE(model.weeklyDateList.empty() && model.monthsYearList.empty());
  EXPECT_FALSE(model.regionName);
}

// ---- The bar ----

TEST_F(HistoryDateRangeTest, ANewBarShowsAllWithAnEmptyStripAndTheRangeLineHidden) {
  auto bar = vantaline::CustomHistoryDateSelectionView::create();
  EXPECT_EQ(bar->dateSelectionType, DateSelectionType::all);
  EXPECT_EQ(bar->calendarCollectionView->numberOfItemsInSection(0), 0);
  EXPECT_TRUE(bar->customDateRangeView->isHidden());
  EXPECT_TRUE(bar->allButton->accessibilityLabel.find("def_button_selected") != std::string::npos ||
              !bar->allButton->accessibilityLabel.empty());

  using VT = vantaline::CustomHistoryDateSelectionView::ViewType;
  struct Case {
    VT type;
    bool custom, year, sixMonths;
    const char* allTitleKey;
  };
  // Each row says which of the optional filters a view type shows and which text the first button
  // has. All, Week and Month are shown in every row, which is checked after the table's own
  // columns.
  const Case cases[] = {{VT::bloodPressure, true, true, true, "day_history_label"},
                        {VT::weight, false, true, false, "day_history_label"},
                        {VT::temperature, false, true, false, "day_history_label"},
                        {VT::oxygen, false, true, false, "day_history_label"},
                        {VT::other, true, false, false, "ekg_filter_options_item_0_title"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Changing the type does not by itself complete the change; the two calls after it apply it to
    // the title and to the buttons. One bar serves all rows, so buttons must be shown again as
    // well as hidden: Custom is hidden for weight and has to return for the last type.
    bar->viewType = c.type;
    bar->updateAllButtonTitle();
    bar->configureFilterButtons();
    EXPECT_EQ(!bar->customButton->isHidden(), c.custom);
    EXPECT_EQ(!bar->yearlyButton->isHidden(), c.year);
    EXPECT_EQ(!bar->halfYearlyButton->isHidden(), c.sixMonths);
    EXPECT_FALSE(bar->allButton->isHidden() || bar->weeklyButton->isHidden() ||
                 bar->monthlyButton->isHidden());
    EXPECT_EQ(bar->allButton->titleForState(platform::ui::ControlState::normal).value_or(""),
              vantaline::localized(c.allTitleKey));
  }
}

// The two taps take the same path as a user's. The first sends the type and then the range; the
// second finds the filter already chosen and must send nothing. The bar has to be hosted, because
// the test also looks at the drawn cell, its colour and its place in the strip.
TEST_F(HistoryDateRangeTest, WeekChosenTwiceCallsBackOnceThenCentresTheCurrentWeekInBlack) {
  auto bar = vantaline::CustomHistoryDateSelectionView::create();
  auto receiver = std::make_shared<Receiver>();
  bar->delegate = receiver;
  host(bar);
  ASSERT_TRUE(app().tap(bar->weeklyButton));
  ASSERT_TRUE(app().tap(bar->weeklyButton));
  app().settle();
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"type 1", "range"}));
  ASSERT_EQ(receiver->ranges.size(), 1u);
  EXPECT_EQ(text(receiver->ranges[0].first), "Sun 2025-01-05 00:00:00");
  EXPECT_EQ(text(receiver->ranges[0].second), "Sat 2025-01-11 23:59:59");
  EXPECT_EQ(bar->selectedDateStringInFilter, "Jan 05 - Jan 11, 2025");

  // The list runs from the week five years back to the week two months ahead.
  EXPECT_EQ(bar->weeklyDateList.front().dateString, "Jan 05 - Jan 11, 2020");
  EXPECT_EQ(bar->weeklyDateList.back().dateString, "Mar 02 - Mar 08, 2025");

  int index = 0;
  while (bar->weeklyDateList[index].dateString != "Jan 05 - Jan 11, 2025")
    ++index;
  // The strip gives back a cell for an item that it has laid out, so this lookup also shows that
  // the bar scrolled to the current week.
  auto cell = std::dynamic_pointer_cast<vantaline::CustomHistoryDateSelectionCell>(
      bar->calendarCollectionView->cellForItem({0, index}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->dateLabel->textColor(), platform::graphics::Color::black());
  auto strip = bar->calendarCollectionView;
  // Cell frames are measured in the strip's content, so the middle of the visible part is the
  // scroll offset plus half the strip's width.
  double centre = strip->contentOffset().x + strip->bounds().size.width / 2;
  EXPECT_NEAR(cell->frame().midX(), centre, 1.0);

  // A future week is refused; select() itself has no same-type guard.
  EXPECT_FALSE(bar->canSelectDate(index + 1));
  // The current week is selectable although it ends on 11 January, three days ahead. What counts
  // is its start: 5 January has passed, while the next cell starts on 12 January.
  EXPECT_TRUE(bar->canSelectDate(index));
  receiver->calls.clear();
  // Calling select() directly sends the type and no range. The range seen earlier came from the
  // button's path, which also picks the current week.
  bar->select(DateSelectionType::weekly);
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"type 1"}));
  pictureOf(*bar, "Bar-Week");
}

// Cells are chosen through the strip's own user selection, so the refusal of future periods is
// tested where a tap would meet it. The six-month filter is used because its cells are months, and
// their range must not grow to half a year.
TEST_F(HistoryDateRangeTest, TappedCellsReportTheirPeriodAndFuturePeriodsAreRefused) {
  auto bar = vantaline::CustomHistoryDateSelectionView::create();
  auto receiver = std::make_shared<Receiver>();
  bar->delegate = receiver;
  host(bar);
  bar->selectHalfYearly();
  app().settle();
  auto strip = bar->calendarCollectionView;
  const int current = 352;  // 30 years and 8 months ahead: January 2025 is the 353rd month
  // The list has 361 months, so index 352 leaves eight after it, up to September 2025, and the
  // first is September 1995. Checking the label here keeps the two taps below from silently
  // testing other months.
  ASSERT_EQ(bar->monthsYearList[current].dateString, "Jan 2025");
  // Choosing the filter has already reported a type and a range for January. Both lists are
  // emptied so that what follows can come only from the taps.
  receiver->calls.clear();
  receiver->ranges.clear();
  strip->userSelectItem({0, current + 1});  // February 2025 lies ahead
  EXPECT_TRUE(receiver->calls.empty());
  strip->userSelectItem({0, current - 1});
  ASSERT_EQ(receiver->ranges.size(), 1u);
  // Under the six-month filter a month cell still means one month.
  EXPECT_EQ(text(receiver->ranges[0].first), "Sun 2024-12-01 00:00:00");
  EXPECT_EQ(text(receiver->ranges[0].second), "Tue 2024-12-31 23:59:59");
  EXPECT_EQ(bar->selectedDateStringInFilter, "Dec 2024");
  // Every visible cell is checked, not just the tapped one. January was black until now and has to
  // lose that colour when December gets it.
  for (auto& visible : strip->visibleCells()) {
    auto cell = std::dynamic_pointer_cast<vantaline::CustomHistoryDateSelectionCell>(visible);
    bool tapped = cell->dateLabel->text() == "Dec 2024";
    EXPECT_EQ(cell->dateLabel->textColor() == platform::graphics::Color::black(), tapped)
        << cell->dateLabel->text();
  }
}

// The range line is shown with a text, then each filter is tried for whether it keeps or hides it.
// The action methods are called directly and the bar is not hosted, since visibility, text and
// callbacks do not depend on layout.
TEST_F(HistoryDateRangeTest, YearAndCustomLeaveTheRangeLineTheOtherFiltersHideIt) {
  auto bar = vantaline::CustomHistoryDateSelectionView::create();
  auto receiver = std::make_shared<Receiver>();
  bar->delegate = receiver;
  bar->viewType = vantaline::CustomHistoryDateSelectionView::ViewType::bloodPressure;
  bar->updateAllButtonTitle();  // sends the current type again
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"type 0"}));
  bar->setCustomDateRangeVisible(true, at("2025-01-02 00:00:00"), at("2025-01-08 00:00:00"));
  EXPECT_EQ(bar->customDateRangeLabel->text(), "Jan 02 - Jan 08, 2025");
  // Without an end there is no range to write, so the line stays visible with its previous text.
  // The start from 2024 must not appear in it.
  bar->setCustomDateRangeVisible(true, at("2024-01-02 00:00:00"), std::nullopt);
  EXPECT_EQ(bar->customDateRangeLabel->text(), "Jan 02 - Jan 08, 2025");
  bar->yearlyAction();
  bar->customAction();
  EXPECT_FALSE(bar->customDateRangeView->isHidden());
  bar->selectAll();
  EXPECT_TRUE(bar->customDateRangeView->isHidden());
  // Opening the custom selection shows the line again after All had hidden it, and asks the
  // delegate for the calendar as its last call.
  bar->showCustomDateSelection();
  EXPECT_FALSE(bar->customDateRangeView->isHidden());
  EXPECT_EQ(receiver->calls.back(), "calendar");
}

// The clock stands exactly on the first second of a week, where two comparisons differ. The
// current week must have started strictly before now, so the bar chooses the week from 29
// December. A tap needs a start that is not later than now, so the week from 5 January can already
// be chosen.
TEST_F(HistoryDateRangeTest, AWeekStartingNowIsSelectableButNotCurrent) {
  setNow(at("2025-01-05 00:00:00"));
  auto bar = vantaline::CustomHistoryDateSelectionView::create();
  auto receiver = std::make_shared<Receiver>();
  bar->delegate = receiver;
  bar->selectWeekly();
  EXPECT_EQ(bar->selectedDateStringInFilter, "Dec 29, 2024 - Jan 04, 2025");
  int startingNow = 0;
  while (!(bar->weeklyDateList[startingNow].startDate == Date::now()))
    ++startingNow;
  EXPECT_TRUE(bar->canSelectDate(startingNow));
}

// With blood pressure history set to compressed, each filter sends its type and stops there: no
// range follows and the strip stays empty. The same calls on an ordinary bar send a range after
// the type for the week filter.
TEST_F(HistoryDateRangeTest, ACompressedBloodPressureBarOnlySendsTheType) {
  auto resources = shippedResourcesWithRegion("compressed-history", [](platform::Dictionary& c) {
    // The existing display settings are copied and a single entry is replaced, so the rest of the
    // region's configuration stays as it was.
    platform::Dictionary display = *c.get("DISPLAY_CONFIGURATION").asDictionary();
    display.set("HISTORY_FEATURE", platform::Dictionary{{"BLOODPRESSURE", "COMPRESSED"}});
    c.set("DISPLAY_CONFIGURATION", display);
  });
  // The resource root is changed before the country is selected, so that the selection meets the
  // altered region file. It is put back at the end, as it applies to the whole process.
  platform::Bundle::setResourceRoot(resources);
  selectCountry("US");
  auto bar = vantaline::CustomHistoryDateSelectionView::create();
  auto receiver = std::make_shared<Receiver>();
  bar->delegate = receiver;
  // The setting names blood pressure, so the bar needs this view type before its filters are used.
  bar->viewType = vantaline::CustomHistoryDateSelectionView::ViewType::bloodPressure;
  bar->selectWeekly();
  bar->selectMonthly();
  bar->selectHalfYearly();
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"type 1", "type 2", "type 5"}));
  EXPECT_EQ(bar->calendarCollectionView->numberOfItemsInSection(0), 0);
  platform::Bundle::setResourceRoot({});
}

// The current week or month moves on with the clock at the midnight that starts the next one (the
// delegate hears the new range, the strip shows it chosen); a period the user went back to stays.
TEST_F(HistoryDateRangeTest, TheCurrentPeriodMovesOnAtMidnightAnEarlierOneStays) {
  struct PeriodCase {
    const char* name;
    DateSelectionType type;
    const char* lastEvening;  // local time, ten minutes before the next period
    const char* next;
    const char* nextStart;
    const char* nextEnd;
  };
  // Each row starts at 23:50 on the last evening of a period. The third uses the night when summer
  // time begins; midnight comes two hours before the clocks change, but the new week contains the
  // short day and must still end at 23:59:59.
  const PeriodCase cases[] = {
      {"week", DateSelectionType::weekly, "2025-01-11 23:50:00", "Jan 12 - Jan 18, 2025",
       "Sun 2025-01-12 00:00:00", "Sat 2025-01-18 23:59:59"},
      {"month", DateSelectionType::monthly, "2025-01-31 23:50:00", "Feb 2025",
       "Sat 2025-02-01 00:00:00", "Fri 2025-02-28 23:59:59"},
      {"week from the spring night", DateSelectionType::weekly, "2025-03-29 23:50:00",
       "Mar 30 - Apr 05, 2025", "Sun 2025-03-30 00:00:00", "Sat 2025-04-05 23:59:59"},
  };
  for (const PeriodCase& c : cases) {
    SCOPED_TRACE(c.name);
    setNow(at(c.lastEvening));
    // Watching starts after the clock has been set to the row's evening and stops at the end of
    // the pass, so each row waits for its own midnight and not for one left from the row before.
    vantaline::DayChange::watch(true);
    auto bar = vantaline::CustomHistoryDateSelectionView::create();
    auto receiver = std::make_shared<Receiver>();
    bar->delegate = receiver;
    host(bar);
    ASSERT_TRUE(
        app().tap(c.type == DateSelectionType::weekly ? bar->weeklyButton : bar->monthlyButton));
    app().settle();
    const std::string before = bar->selectedDateStringInFilter;
    receiver->ranges.clear();
    // Twenty minutes lead from 23:50 to 00:10 and cross one midnight. The range from the tap was
    // cleared just before, so the single range expected below is the one sent by the change of
    // day.
    platform::Clock::virtualClock()->runFor(20 * 60);
    app().settle();
    EXPECT_EQ(bar->selectedDateStringInFilter, c.next) << "from " << before;
    ASSERT_EQ(receiver->ranges.size(), 1u);
    EXPECT_EQ(text(receiver->ranges[0].first), c.nextStart);
    EXPECT_EQ(text(receiver->ranges[0].second), c.nextEnd);
    // The loop alone would also pass if the new period's cell were scrolled out of sight and no
    // cell were black. This flag requires that the chosen cell was actually seen.
    bool shownChosen = false;
    for (auto& visible : bar->calendarCollectionView->visibleCells()) {
      auto cell = std::dynamic_pointer_cast<vantaline::CustomHistoryDateSelectionCell>(visible);
      const bool black = cell->dateLabel->textColor() == platform::graphics::Color::black();
      EXPECT_EQ(black, cell->dateLabel->text() == c.next) << cell->dateLabel->text();
      shownChosen = shownChosen || (black && cell->dateLabel->text() == c.next);
    }
    EXPECT_TRUE(shownChosen);

    // The user goes back one period; the midnights of the next month leave it chosen.
    int index = 0;
    const int count = bar->calendarCollectionView->numberOfItemsInSection(0);
    while (index < count && bar->dateString(index) != c.next)
      ++index;
    // The test steps back one cell, so the new period must not be the first in the list.
    ASSERT_GT(index, 0);
    bar->calendarCollectionView->userSelectItem({0, index - 1});
    const std::string earlier = bar->selectedDateStringInFilter;
    EXPECT_NE(earlier, c.next);
    receiver->ranges.clear();
    // Thirty-two days cross a month's start and several week starts, so both the weekly and the
    // monthly rows meet a change of period. The earlier choice must survive all of them without
    // another callback.
    platform::Clock::virtualClock()->runFor(32.0 * 86400);
    app().settle();
    EXPECT_EQ(bar->selectedDateStringInFilter, earlier);
    EXPECT_TRUE(receiver->ranges.empty());
    vantaline::DayChange::stop();
  }
}

// The six-month filter fills the same list of months as the month filter and reports the current
// month alone, from 1 to 31 January. The 361 entries are 30 years of twelve months with both end
// months included.
TEST_F(HistoryDateRangeTest, MonthAndSixMonthsLandOnTheCurrentMonth) {
  auto bar = vantaline::CustomHistoryDateSelectionView::create();
  auto receiver = std::make_shared<Receiver>();
  bar->delegate = receiver;
  bar->selectHalfYearly();
  EXPECT_EQ(bar->monthsYearList.size(), 361u);
  EXPECT_EQ(bar->selectedDateStringInFilter, "Jan 2025");
  ASSERT_EQ(receiver->ranges.size(), 1u);
  EXPECT_EQ(text(receiver->ranges[0].first), "Wed 2025-01-01 00:00:00");
  EXPECT_EQ(text(receiver->ranges[0].second), "Fri 2025-01-31 23:59:59");
}

// Older weeks are put in front of the list when the user drags to its beginning. The indexes of
// all existing cells then shift, so the strip has to be moved to keep the user at the same week.
TEST_F(HistoryDateRangeTest, DraggingTowardsThePastPrependsOnceAndCentresTheOldFirstCell) {
  auto bar = vantaline::CustomHistoryDateSelectionView::create();
  host(bar);
  bar->selectWeekly();
  app().settle();
  auto strip = bar->calendarCollectionView;
  const size_t before = bar->weeklyDateList.size();
  const std::string oldFirst = bar->weeklyDateList.front().dateString;
  // A positive horizontal translation is a finger moving right, which pulls earlier cells into
  // view. The bar needs this direction as well as the offset near zero to start loading.
  strip->panGestureRecognizer()->setTranslation({40, 0});
  strip->setContentOffset({0, 0});
  // The offset changes twice while the gesture points to the past. Only one batch may result from
  // it, which isLoading and the size check after settling confirm.
  strip->setContentOffset({1, 0});
  EXPECT_TRUE(bar->isLoading);
  app().settle();
  EXPECT_FALSE(bar->isLoading);
  const size_t added = bar->weeklyDateList.size() - before;
  // Five years have 1826 or 1827 days, about 261 weeks. The bounds leave a week on each side for
  // where the year's ends fall, and a second batch would exceed them at once.
  EXPECT_GE(added, 260u);
  EXPECT_LE(added, 262u);
  // The old first week must now stand directly behind the added ones. A different label just
  // before it shows that the join did not repeat it.
  EXPECT_EQ(bar->weeklyDateList[added].dateString, oldFirst);
  EXPECT_NE(bar->weeklyDateList[added - 1].dateString, oldFirst);
  auto cell = strip->cellForItem({0, static_cast<int>(added)});
  ASSERT_TRUE(cell);
  EXPECT_NEAR(cell->frame().midX(), strip->contentOffset().x + strip->bounds().size.width / 2, 1);
}

// Week and month lists reach back to different dates, five years against thirty. Each must be
// extended from its own oldest entry, even when the other list was built last.
TEST_F(HistoryDateRangeTest, WeeksExtendedAfterTheMonthListContinueFromTheOldestWeek) {
  auto bar = vantaline::CustomHistoryDateSelectionView::create();
  bar->selectWeekly();
  bar->selectMonthly();  // builds the month list last: 30 years back
  Date oldestWeek = bar->weeklyDateList.front().startDate;
  bar->loadMoreWeeks();
  // No gap and no repeat at the join.
  for (size_t i = 1; i < bar->weeklyDateList.size(); ++i)
    ASSERT_EQ(text(platform::Calendar::current()
                       .dateByAdding(platform::Calendar::Component::day, 7,
                                     bar->weeklyDateList[i - 1].startDate)
                       .value()),
              text(bar->weeklyDateList[i].startDate))
        << i;
  EXPECT_LT(bar->weeklyDateList.front().startDate, oldestWeek);
  // The oldest week started on 5 January 2020, and five more years lead to early January 2015. Had
  // the weeks been continued from the month list's oldest date, they would reach back into the
  // 1990s and fail here.
  EXPECT_GT(bar->weeklyDateList.front().startDate, at("2015-01-01 00:00:00"));
  // And months after weeks continue from the oldest month, each listed once.
  const std::string oldestMonth = bar->monthsYearList.front().dateString;
  bar->loadMoreMonths();
  // One load adds 240 months, that is 20 years, in front. The former first month therefore moves
  // from index 0 to index 240, and the one before it must be a different month.
  EXPECT_EQ(bar->monthsYearList.size(), 361u + 240u);
  EXPECT_EQ(bar->monthsYearList[240].dateString, oldestMonth);
  EXPECT_NE(bar->monthsYearList[239].dateString, oldestMonth);
}

// ---- The calendar pop-up ----

std::string dayName(const char* key) {
  return platform::Bundle::main().localizedString(key, std::string());
}

// Finds a day among the cells now on screen, by date and by whether it belongs to the shown month.
// A page also holds days of its neighbours: 1 February is on the January page, but is found there
// only with ownMonth false. The result is null if no such cell is visible.
std::shared_ptr<vantaline::DateCollectionCell> dayCell(const vantaline::CalendarView& calendar,
                                                       const std::string& iso,
                                                       bool ownMonth = true) {
  for (auto& cell : calendar.calendarCollectionView->visibleCells()) {
    platform::DateFormatter writer;
    writer.setLocale(platform::Locale("en_US_POSIX"));
    writer.setDateFormat("yyyy-MM-dd");
    auto state = cell->gridState();
    if (state && writer.string(state->date) == iso &&
        (state->dateBelongsTo == platform::ui::CalendarDateOwner::thisMonth) == ownMonth)
      return std::dynamic_pointer_cast<vantaline::DateCollectionCell>(cell);
  }
  return nullptr;
}

TEST_F(HistoryDateRangeTest, TheCalendarStartsOnMondayInEuropeAndOnSundayElsewhere) {
  for (const char* country : {"DE", "US"}) {
    SCOPED_TRACE(country);
    selectCountry(country);
    auto calendar = vantaline::CalendarView::create();
    calendar->calendarCollectionView->scrollToDate(Date::now(), true, false);
    auto days = calendar->calendarCollectionView->visibleDays();
    // A page has six rows of seven days, whatever the length of the month.
    ASSERT_EQ(days.size(), 42u);
    bool eu = std::string(country) == "DE";
    // 1 January 2025 is a Wednesday. A grid starting on Monday needs two days of December before
    // it and so begins on the 30th; one starting on Sunday needs three and begins on the 29th.
    EXPECT_EQ(text(days.front()).substr(0, 14), eu ? "Mon 2024-12-30" : "Sun 2024-12-29");
    auto titles = vantaline::CalendarView::weekdayAccessibilityLabels();
    EXPECT_EQ(titles.front(), dayName(eu ? "def_monday_label" : "def_sunday_label"));
    EXPECT_EQ(dayCell(*calendar, "2025-01-01")->dateLabel->text(), "01");
  }
}

// The same calendar serves past and future choices. Both modes accept today, while the day on the
// wrong side is faded and a tap on it neither reports a date nor closes the pop-up.
TEST_F(HistoryDateRangeTest, PastModePicksTodayAndRefusesTomorrowFutureModeRefusesYesterday) {
  selectCountry("US");
  for (bool future : {false, true}) {
    SCOPED_TRACE(future ? "future" : "past");
    auto calendar = vantaline::CalendarView::create();
    calendar->isFutureDate = future;
    calendar->selectedDate = at("2025-01-03 00:00:00");
    vantaline::SwiftCustomMessage::show(calendar, 360.0, nullptr);
    // The mode and the selected date were set after the calendar was created, so the grid is
    // reloaded to colour its cells by them.
    calendar->calendarCollectionView->reloadData();
    calendar->calendarCollectionView->scrollToDate(Date::now(), true, false);
    app().settle();
    std::vector<Date> picked;
    calendar->didSelectDate = [&](Date d) { picked.push_back(d); };
    auto faded = vantaline::colorFromHexString("#0A1F44", 1).withAlpha(0.5);
    // Today's cell stands for midnight, twelve hours before the test's noon, and yesterday's for
    // 36 hours before it. The future mode's limit of one day back lies between the two, which is
    // how today stays open and yesterday is refused.
    auto refused = dayCell(*calendar, future ? "2025-01-07" : "2025-01-09");
    EXPECT_EQ(refused->dateLabel->textColor(), faded);
    ASSERT_TRUE(app().tap(refused));
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(platform::ui::MessagePresenter::shared().current(), calendar);
    // The neighbouring month's days are faded and refused.
    auto neighbour = dayCell(*calendar, "2025-02-01", false);
    ASSERT_TRUE(neighbour);
    EXPECT_EQ(neighbour->dateLabel->textColor(), faded);
    ASSERT_TRUE(app().tap(neighbour));
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(platform::ui::MessagePresenter::shared().current(), calendar);
    // A tap on a neighbouring month's day must not turn the page either.
    EXPECT_EQ(text(calendar->calendarCollectionView->currentPage()).substr(0, 14),
              "Wed 2025-01-01");
    // Selected day: white on blue in past mode only.
    auto selected = dayCell(*calendar, "2025-01-03");
    EXPECT_EQ(selected->dateLabel->backgroundColor() == vantaline::colorFromHexString("#0168B5", 1),
              !future);
    if (!future) {
      EXPECT_EQ(selected->dateLabel->textColor(), vantaline::colorFromHexString("#FFFFFF", 1));
      ASSERT_TRUE(platform::ui::snapshot(gallery("Calendar")));
    }
    ASSERT_TRUE(app().tap(dayCell(*calendar, "2025-01-08")));
    ASSERT_EQ(picked.size(), 1u);
    // The picked date is the local start of the day, not the current time. The pop-up has closed
    // by then, and both the presenter and the overlay slot are empty.
    EXPECT_EQ(text(picked[0]), "Wed 2025-01-08 00:00:00");
    EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
    EXPECT_FALSE(vantaline::SwiftCustomMessage::current());
  }
}

// A day of a neighbouring month is faded in either mode. In past mode a day is live only if its
// date lies before now, and now itself is already faded; in future mode it is live from less than
// 86400 seconds ago onwards. The selection colours apply only to a live day in past mode.
TEST_F(HistoryDateRangeTest, TheDayCellColoursItsNumberByModeMonthAndSelection) {
  using platform::ui::CalendarDateOwner;
  const auto ink = vantaline::colorFromHexString("#0A1F44", 1);
  const auto faded = ink.withAlpha(0.5);
  const auto white = vantaline::colorFromHexString("#FFFFFF", 1);
  const auto blue = vantaline::colorFromHexString("#0168B5", 1);
  const auto clear = platform::graphics::Color::clear();
  const Date now = Date::now();
  struct Case {
    const char* name;
    bool future, selected;
    double secondsFromNow;
    CalendarDateOwner owner;
    platform::graphics::Color text, background;
  } cases[] = {
      {"past: an earlier day", false, false, -3600, CalendarDateOwner::thisMonth, ink, clear},
      {"past: the selected earlier day", false, true, -3600, CalendarDateOwner::thisMonth, white,
       blue},
      {"past: a later day", false, true, 3600, CalendarDateOwner::thisMonth, faded, clear},
      {"past: now itself", false, false, 0, CalendarDateOwner::thisMonth, faded, clear},
      {"past: a neighbouring month", false, true, -86400, CalendarDateOwner::previousMonth, faded,
       clear},
      {"future: more than a day ago", true, false, -86400 - 60, CalendarDateOwner::thisMonth, faded,
       clear},
      {"future: less than a day ago, selected", true, true, -86400 + 60,
       CalendarDateOwner::thisMonth, ink, clear},
      {"future: a later day", true, false, 5 * 86400, CalendarDateOwner::thisMonth, ink, clear},
      {"future: a neighbouring month", true, false, 5 * 86400, CalendarDateOwner::followingMonth,
       faded, clear},
  };
  for (const auto& c : cases) {
    vantaline::DateCollectionCell cell;
    // The flags are set before the state, because setting the state is what colours the cell.
    cell.isFutureDate = c.future;
    cell.isSelectedDate = c.selected;
    platform::ui::CalendarCellState state;
    state.date = now.addingTimeInterval(c.secondsFromNow);
    state.dateBelongsTo = c.owner;
    cell.setCellState(state);
    EXPECT_EQ(cell.dateLabel->textColor(), c.text) << c.name;
    EXPECT_EQ(cell.dateLabel->backgroundColor(), c.background) << c.name;
  }
  // Without a state the cell keeps the colours it had.
  vantaline::DateCollectionCell cell;
  cell.dateLabel->setTextColor(blue);
  cell.dateLabel->setBackgroundColor(white);
  // The two colours set by hand differ from any result of the rules above, so a repaint without a
  // state would be noticed.
  cell.updateDateAppearance();
  EXPECT_EQ(cell.dateLabel->textColor(), blue);
  EXPECT_EQ(cell.dateLabel->backgroundColor(), white);
}

TEST_F(HistoryDateRangeTest, PagingWaitsForItsScrollAndForcedRightToLeftSwapsTheArrows) {
  selectCountry("US");
  // The default direction is shared by all views. It is switched before the calendar is created
  // and returned to unspecified at the end of the test.
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  auto calendar = vantaline::CalendarView::create();
  vantaline::SwiftCustomMessage::show(calendar, 360.0, nullptr);
  calendar->calendarCollectionView->scrollToDate(Date::now(), true, false);
  app().settle();
  // The grid is kept left to right even though the app is forced the other way. The arrows change
  // their meaning, the columns do not.
  EXPECT_EQ(calendar->calendarCollectionView->semanticContentAttribute(),
            platform::ui::SemanticContentAttribute::forceLeftToRight);
  auto titles = vantaline::CalendarView::weekdayTitles();
  auto names = vantaline::CalendarView::weekdayAccessibilityLabels();
  // The titles run in the grid's order, which stays left to right: Sunday first in the US.
  EXPECT_EQ(names.front(), dayName("def_sunday_label"));
  // In the forced right-to-left layout the short title is the last letter of the weekday's name,
  // so Sunday is shown as "y". The names are English here, where one byte is one letter.
  EXPECT_EQ(titles.front(), names.front().substr(names.front().size() - 1));
  // The next button (image "Back") goes to the preceding month.
  calendar->nextMonthAction();
  // The button is disabled while the page scrolls, so a quick second press cannot start another
  // scroll. Advancing the clock by a second lets the scroll finish and enables it again.
  EXPECT_FALSE(calendar->nextMonthButton->isEnabled());
  app().advance(1);
  EXPECT_TRUE(calendar->nextMonthButton->isEnabled());
  EXPECT_EQ(text(calendar->calendarCollectionView->currentPage()).substr(0, 14), "Sun 2024-12-01");
  EXPECT_EQ(calendar->monthLabel->text(), "December 2024");
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
}

// The pop-up calendar read in English and Arabic, in the US (Sunday first) and Germany (Monday
// first): the letter over each column is the weekday of the days below it, the grid running left
// to right in every language.
TEST_F(HistoryDateRangeTest, EachWeekdayLetterStandsOverItsDaysInEnglishAndArabic) {
  struct Case {
    const char* country;
    bool arabic;
  };
  for (const Case& c : {Case{"US", false}, Case{"DE", false}, Case{"US", true}, Case{"DE", true}}) {
    SCOPED_TRACE(std::string(c.country) + (c.arabic ? " ar" : " en"));
    selectCountry(c.country);
    // The language is set before the calendar is built, and set back after the loop so that Arabic
    // does not outlast the test.
    speakArabicLaidOut(c.arabic);
    auto calendar = vantaline::CalendarView::create();
    vantaline::SwiftCustomMessage::show(calendar, 360.0, nullptr);
    calendar->calendarCollectionView->scrollToDate(Date::now(), true, false);
    app().settle();
    calendar->layoutIfNeeded();
    // The expected count is the number of days in January, the month scrolled to.
    EXPECT_EQ(apptest::expectEachWeekdayOverItsDays(*calendar->calendarCollectionView,
                                                    calendar->weekDaysLabels,
                                                    *calendar->pickerHolderView, c.arabic),
              31);
    for (size_t i = 0; i < calendar->weekDaysLabels.size(); ++i)
      EXPECT_EQ(apptest::weekdayLetter(calendar->weekDaysLabels[i]->accessibilityLabel, c.arabic),
                calendar->weekDaysLabels[i]->text())
          << "the label read aloud names the weekday shown, column " << i;
    if (c.arabic)
      writeGalleryPicture(*calendar,
                          std::string("HistoryCalendar-Weekdays-") + c.country + "-ar.png");
    // The pop-up is closed before the next country and language, so that each pass shows and
    // measures its own calendar.
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
  speakArabicLaidOut(false);
}

// ---- The custom readings range entry ----

TEST_F(HistoryDateRangeTest, ANewPanelSetsTenDaysAgoToTheEndOfToday) {
  selectCountry("US");
  auto& actions = recordActions();
  auto panel = vantaline::CustomReadingsDateSelectionView::create();
  panel->screenType = vantaline::ScreenType::historyWeight;
  std::vector<std::pair<Date, Date>> reported;
  panel->didSetDates = [&](Date s, Date e) { reported.emplace_back(s, e); };
  // Both fields are filled without any input: ten days before 8 January is 29 December. The set
  // action then reports these dates as whole days, from midnight of the first to 23:59:59 of the
  // last.
  EXPECT_EQ(panel->startDateTextField->text(), "12/29/2024");
  EXPECT_EQ(panel->endDateTextField->text(), "01/08/2025");
  panel->setAction();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(text(reported[0].first), "Sun 2024-12-29 00:00:00");
  EXPECT_EQ(text(reported[0].second), "Wed 2025-01-08 23:59:59");
  EXPECT_EQ(actions.back(), std::make_pair(std::string("HISTORY_CUSTOM_SET_DATE_ACTION"),
                                           std::string("HISTORY_WEIGHT")));
  // A panel without a screen type still records the action, under a general screen name.
  panel->screenType = vantaline::ScreenType::none;
  panel->setAction();
  EXPECT_EQ(actions.back().second, "CUSTOM_CALENDAR_SCREEN");
}

TEST_F(HistoryDateRangeTest, SetRefusesWhatIsNotAnAllowedOrderedRange) {
  struct Case {
    const char* country;
    const char* start;
    const char* end;
    const char* message;  // nullptr: accepted
  };
  // Today is 8 January 2025. The rows also fix the order of the checks: a start on 9 January with
  // an end on the 2nd is both too late and reversed, and gets the message about the date, so each
  // date is checked before their order. The lower limit is strict: exactly 100 years back is
  // refused and the day after it is accepted.
  const Case cases[] = {
      {"US", "01/08/2025", "01/08/2025", nullptr},
      {"US", "", "01/08/2025", "add_reading_enter_date_validation_message"},
      {"US", "01/02/2025", "", "add_reading_enter_date_validation_message"},
      {"US", "13/01/2025", "01/08/2025", "add_reading_re_enter_date_validation_message"},
      {"US", "01/02/2025", "01/09/2025", "add_reading_re_enter_date_validation_message"},
      {"US", "01/08/2025", "01/02/2025", "def_end_date_validation_message"},
      {"US", "01/09/2025", "01/02/2025", "add_reading_re_enter_date_validation_message"},
      {"US", "01/08/1925", "01/02/2025", "add_reading_re_enter_date_validation_message"},
      {"US", "01/09/1925", "01/02/2025", nullptr},
      {"DE", "20/12/2024", "08/01/2025", nullptr},
      {"DE", "12/20/2024", "01/08/2025", "add_reading_re_enter_date_validation_message"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.country) + " " + c.start + " " + c.end);
    // The country decides whether day or month is typed first, so it is selected before the panel
    // is made. 12/20/2024 would be valid in the US but has no twentieth month in Germany.
    selectCountry(c.country);
    auto panel = vantaline::CustomReadingsDateSelectionView::create();
    int reported = 0;
    panel->didSetDates = [&](Date, Date) { ++reported; };
    panel->startDateTextField->setText(c.start);
    panel->endDateTextField->setText(c.end);
    panel->setAction();
    // A refused range must not reach the callback at all, and an accepted one must reach it once.
    EXPECT_EQ(reported, c.message ? 0 : 1);
    EXPECT_EQ(panel->errorView->isHidden(), c.message == nullptr);
    if (c.message) {
      EXPECT_EQ(panel->errorView->errorLabel->text(), vantaline::localized(c.message));
    }
  }
}

// Typing and setting are separate steps. A change in a field rechecks the range and can clear an
// earlier error, but the dates are reported only by the set action.
TEST_F(HistoryDateRangeTest, AValidTypedRangeHidesTheErrorAndSendsNothing) {
  selectCountry("US");
  auto panel = vantaline::CustomReadingsDateSelectionView::create();
  host(panel);
  int reported = 0;
  panel->didSetDates = [&](Date, Date) { ++reported; };
  panel->endDateTextField->setText("");
  panel->setAction();
  ASSERT_FALSE(panel->errorView->isHidden());
  app().settle();
  ASSERT_TRUE(platform::ui::snapshot(gallery("Entry-Error")));
  EXPECT_EQ(errorBoxFault(*panel->errorView, *panel->endDateLabel), std::nullopt);
  panel->startDateTextField->setText("01/02/2025");
  panel->endDateTextField->setText("01/01/2025");
  // The field's change handler is called by hand after its text has been set. The range is still
  // wrong at this point, from 2 January back to 1 January, so the error has to stay.
  panel->dateTextFieldDidChange(*panel->endDateTextField);
  EXPECT_FALSE(panel->errorView->isHidden());
  panel->endDateTextField->setText("01/05/2025");
  panel->dateTextFieldDidChange(*panel->endDateTextField);
  EXPECT_TRUE(panel->errorView->isHidden());
  EXPECT_EQ(reported, 0);
  // A typed end is stored as midnight of its day, unlike one picked in the calendar, which is
  // stored as the day's last second.
  EXPECT_EQ(text(panel->endDate), "Sun 2025-01-05 00:00:00");
}

// A refused range's message in full, across the fields, with the buttons below it: the longest
// message where it wraps (the tablet's narrow panel, the small phone).
TEST_F(HistoryDateRangeTest, ARefusedRangeShowsItsWholeMessageAboveTheButtons) {
  // Each user lives where the language is spoken, and types the dates in the country's order:
  // a German user the day first.
  struct Case {
    const char* profile;
    const char* language;
    const char* country;
    const char* start;
    const char* end;
  };
  // The dates run from 8 January back to 2 January when read day first. Both are in the past, so
  // they pass the single checks and fail on their order, which gives the message wanted here.
  for (const auto& c : {Case{"tablet", "de-DE", "DE", "08/01/2025", "02/01/2025"},
                        Case{"tablet", "ja", "JP", "08/01/2025", "02/01/2025"},
                        Case{"phone-small", "de-DE", "DE", "08/01/2025", "02/01/2025"}}) {
    const std::string profile = c.profile;
    const std::string language = c.language;
    SCOPED_TRACE(profile + " " + language);
    // The app has to be rebuilt for another device profile, so the fixture is torn down and set up
    // again around the change. Language and country are chosen after that, on the new set-up.
    TearDown();
    deviceProfile = profile;
    SetUp();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{language});
    selectCountry(c.country);
    auto panel = vantaline::CustomReadingsDateSelectionView::create();
    panel->setFrame(platform::ui::Screen::main().bounds());
    host(panel);
    panel->startDateTextField->setText(c.start);
    panel->endDateTextField->setText(c.end);
    panel->setAction();
    app().settle();
    // The text is asserted before the picture and the measurements, since they mean something only
    // for this message.
    ASSERT_EQ(panel->errorView->errorLabel->text(),
              vantaline::localized("def_end_date_validation_message"));
    ASSERT_TRUE(platform::ui::snapshot(gallery("Entry-Error-" + profile + "-" + language)));
    EXPECT_EQ(errorBoxFault(*panel->errorView, *panel->endDateLabel), std::nullopt);
    // The error grows with the number of lines in its message, so the button must move down with
    // it and may touch its lower edge but not overlap it.
    EXPECT_GE(panel->setButton->frame().minY(), panel->errorView->frame().maxY());
  }
}

// Each date reads as something to type into: a framed box across the panel's column whose date
// starts 12 points inside the frame, with the box's calendar inside its trailing end.
TEST_F(HistoryDateRangeTest, EachDateIsTypedIntoAFramedBoxHoldingItsCalendar) {
  for (const std::string profile : {"phone", "tablet"}) {
    SCOPED_TRACE(profile);
    TearDown();
    deviceProfile = profile;
    SetUp();
    auto panel = vantaline::CustomReadingsDateSelectionView::create();
    panel->setFrame(platform::ui::Screen::main().bounds());
    host(panel);
    auto image = platform::ui::snapshotImage();
    ASSERT_TRUE(image) << image.error().description();
    const auto* window = panel->window();
    ASSERT_TRUE(window);
    const double scale = image->scale();
    // Takes window points and multiplies them by the image's scale to reach a pixel. Inside this
    // loop the name hides the fixture's at(), which reads dates.
    const auto at = [&](double x, double y) {
      return image->pixel(int(x * scale), int(y * scale)).value_or(platform::graphics::Pixel{});
    };
    const auto white = [](const platform::graphics::Pixel& p) {
      return p.red > 245 && p.green > 245 && p.blue > 245;
    };
    // Text is much darker than the frame's light grey line.
    const auto ink = [](const platform::graphics::Pixel& p) {
      return p.red + p.green + p.blue < 3 * 120;
    };
    // All frames are converted to window coordinates, because that is what the screen's picture is
    // measured in.
    const auto caption =
        panel->startDateLabel->convertRectTo(panel->startDateLabel->bounds(), window);
    for (const auto& [field, calendar] :
         {std::pair{panel->startDateTextField, panel->startCalendarButton},
          std::pair{panel->endDateTextField, panel->endCalendarButton}}) {
      SCOPED_TRACE(field->text());
      const auto box = field->convertRectTo(field->bounds(), window);
      EXPECT_NEAR(box.minX(), caption.minX(), 0.5) << "the box under its caption";
      EXPECT_NEAR(box.maxX(), caption.maxX(), 0.5) << "the box across the column";
      // Each sample lies a quarter of a point inside the box's edge, on the frame line itself. A
      // point exactly on the edge could fall on the neighbouring pixel outside.
      for (const auto& [x, y, side] : {std::tuple{box.minX() + 0.25, box.midY(), "left"},
                                       std::tuple{box.maxX() - 0.25, box.midY(), "right"},
                                       std::tuple{box.midX(), box.minY() + 0.25, "top"},
                                       std::tuple{box.midX(), box.maxY() - 0.25, "bottom"}})
        EXPECT_FALSE(white(at(x, y))) << "no frame line at the box's " << side << " side";
      const auto button = calendar->convertRectTo(calendar->bounds(), window);
      EXPECT_GE(button.minX(), box.minX());
      EXPECT_LE(button.maxX(), box.maxX() + 0.5) << "the calendar outside its box";
      EXPECT_GE(button.minY(), box.minY() - 0.5);
      EXPECT_LE(button.maxY(), box.maxY() + 0.5);
      // The first ink of the date, scanning in from the frame over the text's band.
      std::optional<double> firstInk;
      // The scan goes column by column from the left and stops at the first dark pixel. It starts
      // past the frame line, leaves out 8 points at the top and bottom, and ends at the calendar
      // button, so neither the frame nor the icon can be taken for the date.
      for (double x = box.minX() + 1; x < button.minX() && !firstInk; x += 0.5)
        for (double y = box.minY() + 8; y < box.maxY() - 8 && !firstInk; y += 0.5)
          if (ink(at(x, y)))
            firstInk = x;
      ASSERT_TRUE(firstInk) << "no date drawn in the box";
      EXPECT_GE(*firstInk - box.minX(), 12) << "the date on the frame";
      // The upper bound is a little above 12 because a digit's shape may begin slightly to the
      // right of where its text starts.
      EXPECT_LE(*firstInk - box.minX(), 15) << "the date far inside the frame";
    }
  }
}

// A picked day means the day's start in the calendar, but an end must include the whole day. The
// panel therefore moves the date to the last second, while the field shows just the date.
TEST_F(HistoryDateRangeTest, AnEndPickedInTheCalendarIsStoredAt235959) {
  selectCountry("US");
  auto& actions = recordActions();
  auto panel = vantaline::CustomReadingsDateSelectionView::create();
  host(panel);
  panel->endDateAction();
  auto calendar =
      std::dynamic_pointer_cast<vantaline::CalendarView>(vantaline::SwiftCustomMessage::current());
  ASSERT_TRUE(calendar);
  EXPECT_EQ(calendar->frame().size.height, 360);
  app().settle();
  ASSERT_TRUE(app().tap(dayCell(*calendar, "2025-01-06")));
  EXPECT_EQ(text(panel->endDate), "Mon 2025-01-06 23:59:59");
  EXPECT_EQ(panel->endDateTextField->text(), "01/06/2025");
  EXPECT_FALSE(vantaline::SwiftCustomMessage::current());
  // Opening the calendar and accepting a day in it are recorded as two separate actions, in this
  // order.
  EXPECT_EQ(actions.front().first, "HISTORY_CUSTOM_END_DATE_ACTION");
  EXPECT_EQ(actions.back().first, "SET_ACTION");
}

// In Havana 8 March 2026 starts at 01:00 (the clocks skip midnight): today's end, a picked end
// and a picked start of that day stay on it, and the end's calendar opens on it again.
TEST_F(HistoryDateRangeTest, ADayWithoutMidnightPickedOrTodayStaysThatDay) {
  selectCountry("US");
  platform::TimeZone::setDefault(platform::TimeZone::create("America/Havana"));
  struct Case {
    const char* now;
    bool end;  // the end's calendar, else the start's
    const char* start;
    const char* endDate;
  };
  // The first row checks the dates of a new panel, the second a picked end and the third a picked
  // start. Unpicked ends keep their defaults: ten days before 10 March 2026 is 28 February, and
  // ten days before the 8th is 26 February.
  const Case cases[] = {
      {"2026-03-08 15:00:00", false, "Thu 2026-02-26 00:00:00", "Sun 2026-03-08 23:59:59"},
      {"2026-03-10 12:00:00", true, "Sat 2026-02-28 00:00:00", "Sun 2026-03-08 23:59:59"},
      {"2026-03-10 12:00:00", false, "Sun 2026-03-08 01:00:00", "Tue 2026-03-10 23:59:59"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.now) + (c.end ? " end" : " start"));
    setNow(at(c.now));
    auto panel = vantaline::CustomReadingsDateSelectionView::create();
    auto screen = host(panel);
    // The first row picks nothing; its today is already the day without midnight.
    if (std::string(c.now) != "2026-03-08 15:00:00") {
      if (c.end) {
        panel->endDateAction();
      } else {
        // A start in March, for the calendar to open on March.
        panel->setDateRange(at("2026-03-05 00:00:00"), std::nullopt);
        panel->startDateAction();
      }
      auto calendar = std::dynamic_pointer_cast<vantaline::CalendarView>(
          vantaline::SwiftCustomMessage::current());
      ASSERT_TRUE(calendar);
      app().settle();
      ASSERT_TRUE(app().tap(dayCell(*calendar, "2026-03-08")));
      EXPECT_EQ((c.end ? panel->endDateTextField : panel->startDateTextField)->text(),
                "03/08/2026");
    }
    EXPECT_EQ(text(panel->startDate), c.start);
    EXPECT_EQ(text(panel->endDate), c.endDate);
    // The stored end is passed back to the calendar as its selected date. An end found by adding a
    // day to 01:00 and taking off a second would be 00:59:59 on 9 March, and the calendar would
    // mark the wrong day.
    if (c.end) {
      panel->endDateAction();
      auto calendar = std::dynamic_pointer_cast<vantaline::CalendarView>(
          vantaline::SwiftCustomMessage::current());
      ASSERT_TRUE(calendar);
      ASSERT_TRUE(calendar->selectedDate);
      EXPECT_EQ(text(*calendar->selectedDate), "Sun 2026-03-08 23:59:59");
      // The slot is emptied so that the next row finds its own calendar in it.
      vantaline::SwiftCustomMessage::dismissCurrent();
      app().settle();
    }
  }
}

// The slot and the presenter both know the shown message and must agree on when it is gone.
// Dismissing through the slot hides the message and calls its handler once with the view; hiding
// through the presenter empties the slot without calling the handler.
TEST_F(HistoryDateRangeTest, TheOverlaySlotHoldsTheShownMessageUntilItIsHidden) {
  auto first = std::make_shared<platform::ui::MessageView>(platform::ui::Rect());
  std::vector<std::shared_ptr<platform::ui::View>> dismissed;
  vantaline::SwiftCustomMessage::show(first, 200.0,
                                      [&](const auto& view) { dismissed.push_back(view); });
  EXPECT_EQ(vantaline::SwiftCustomMessage::current(), first);
  EXPECT_EQ(first->frame().size.height, 200);
  vantaline::SwiftCustomMessage::dismissCurrent();
  EXPECT_EQ(dismissed, (std::vector<std::shared_ptr<platform::ui::View>>{first}));
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
  vantaline::SwiftCustomMessage::dismissCurrent();  // an empty slot: nothing
  EXPECT_EQ(dismissed.size(), 1u);
  // Hidden by the presenter: the slot empties and the handler is not called.
  auto second = std::make_shared<platform::ui::MessageView>(platform::ui::Rect());
  vantaline::SwiftCustomMessage::show(second, std::nullopt,
                                      [&](const auto& view) { dismissed.push_back(view); });
  // The hide goes round the slot here. The count of dismissed views must stay at 1, from the first
  // message.
  platform::ui::MessagePresenter::shared().hideAll();
  EXPECT_FALSE(vantaline::SwiftCustomMessage::current());
  EXPECT_EQ(dismissed.size(), 1u);
}

// ---- The month picker ----

class MonthChoices : public vantaline::CustomMonthSelectionPickerViewDelegate {
 public:
  // Closing and choosing go into one list, so a test can check their order and how often each
  // came.
  std::vector<std::string> calls;
  void didCloseMonthSelection() override { calls.push_back("close"); }
  void didSelectMonth(const std::string& choice) override { calls.push_back(choice); }
};

// The picker's rows are given as row and then column, where column 0 is the month and column 1 the
// year, both counted from 0. Years run from the current one downwards, so row 1 is 2024, and row
// 10 of the months is November.
TEST_F(HistoryDateRangeTest, TheMonthPickerOffersTwentyOneYearsAndRefusesLaterMonths) {
  setNow(at("2025-03-15 12:00:00"));
  auto picker = vantaline::CustomMonthSelectionPickerView::create();
  auto years = picker->years();
  ASSERT_EQ(years.size(), 21u);
  EXPECT_EQ(years.front(), "2025");
  EXPECT_EQ(years.back(), "2005");
  auto& wheel = *picker->customSelectionPicker;
  picker->didSelectRow(wheel, 1, 1);   // 2024
  picker->didSelectRow(wheel, 10, 0);  // November 2024: allowed
  EXPECT_EQ(picker->choice(), "November, 2024");
  picker->didSelectRow(wheel, 0, 1);  // November 2025: later, snaps back
  EXPECT_EQ(picker->choice(), "November, 2024");
  // The refused year is also undone on the wheel itself, which returns to row 1. Otherwise the
  // wheel would show 2025 while the choice still said 2024.
  EXPECT_EQ(wheel.selectedRowInComponent(1), 1);
  picker->didSelectRow(wheel, 2, 0);  // March 2024
  // The limit is the month and not the day: March 2025 is accepted on 15 March although the month
  // is not over.
  picker->didSelectRow(wheel, 0, 1);  // March 2025: the current month
  EXPECT_EQ(picker->choice(), "March, 2025");
}

TEST_F(HistoryDateRangeTest, AMonthPickerWithADelegateAlwaysEndsWithAChoice) {
  auto fresh = vantaline::CustomMonthSelectionPickerView::create();
  auto choices = std::make_shared<MonthChoices>();
  fresh->delegate = choices;
  // Nothing has been turned yet, so the reported choice is the current month.
  fresh->valueChanged();
  EXPECT_EQ(choices->calls, (std::vector<std::string>{"January, 2025"}));

  choices->calls.clear();
  auto picker = vantaline::CustomMonthSelectionPickerView::create();
  picker->delegate = choices;
  vantaline::SwiftCustomMessage::show(picker, 260.0, nullptr);
  // Leaving by the background still hands the delegate a month. The end of the presentation is
  // then signalled once more by hand, and the full list of two closes and one choice shows that
  // this adds nothing.
  picker->backgroundAction();
  picker->didEndPresentation();  // never twice
  EXPECT_EQ(choices->calls, (std::vector<std::string>{"close", "close", "January, 2025"}));
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
}

// ---- The app reaches the components ----

TEST_F(HistoryDateRangeTest, AfterTheLaunchTheBarAndTheEntryUseTheAppsServices) {
  // The app is started through its real entry point, and the returned delegate is held for the
  // rest of the test. The bar and the entry are then used as in the tests above and must give the
  // same callbacks.
  auto delegate = vantaline::launchApplication();
  ASSERT_TRUE(delegate);
  selectCountry("US");
  auto bar = vantaline::CustomHistoryDateSelectionView::create();
  bar->viewType = vantaline::CustomHistoryDateSelectionView::ViewType::weight;
  auto receiver = std::make_shared<Receiver>();
  bar->delegate = receiver;
  bar->selectWeekly();
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"type 1", "range"}));
  auto panel = vantaline::CustomReadingsDateSelectionView::create();
  panel->endDateAction();
  // The entry opened its calendar through the shared overlay slot, which is where the test finds
  // it. The slot is emptied again before the test ends.
  EXPECT_TRUE(
      std::dynamic_pointer_cast<vantaline::CalendarView>(vantaline::SwiftCustomMessage::current()));
  vantaline::SwiftCustomMessage::dismissCurrent();
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
}

}  // namespace
}  // namespace apptest
