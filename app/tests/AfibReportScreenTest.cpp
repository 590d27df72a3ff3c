// The monthly AFib report as the launched app's "AfibReport" storyboard makes it: day colours from
// the stored readings (only the "ppw" series marks AFib; flagged readings count as none), today
// coloured and later days faded and untappable, the month's title and count, a tapped day opening
// the history for that day, one refresh per month change, sharing by the cloud state, and the
// first weekday by region (header and grid alike).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "reports/ShareReportOptionsViewController.h"
#include "reports/ShareReportViewController.h"
#include "screen/BaseNavigationController.h"
#include "screen/RoutedScreens.h"
#include "tests/BloodPressureGraphTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/Utilities.h"
#include "vitals/bloodpressure/afib/AfibReportViewController.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"

namespace apptest::afibreportscreentest {
namespace {

using platform::Date;
using vantaline::AfibReportCalendarCell;
using vantaline::AfibReportViewController;
using vantaline::AfibState;

// Thursday 2026-01-15 12:00 UTC.
constexpr int64_t kJan15 = 1'768'478'400;
constexpr int64_t kJan1 = 1'767'225'600;
constexpr int64_t kDay = 86'400;

struct StoredReading {
  int64_t seconds;
  std::string series = "";
  int64_t afib = 0;
  int64_t nightModeError = 0;
  int64_t errorCode = 0;
  bool deleted = false;
  int64_t milliseconds = 0;
};

class AfibReportScreenTest : public BloodPressureGraphAppTest {
 protected:
  void SetUp() override {
    BloodPressureGraphAppTest::SetUp();
    platform::Clock::source().asVirtualClock()->setWallTime(Date(kJan15));
  }

  static void store(const std::vector<StoredReading>& list) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (const auto& r : list) {
        vantaline::BloodPressure reading;
        reading.setStartDate(r.seconds * 1000 + r.milliseconds);
        reading.setTimeZone("0");
        reading.updateMeasurementLocalDate();
        reading.setSystolic(120);
        reading.setDiastolic(80);
        reading.setPulse(60);
        reading.setDeviceSeries(r.series);
        reading.setAtrialFibrillationDetection(r.afib);
        reading.setErrorCodeNightMode(r.nightModeError);
        reading.setErrorCode(r.errorCode);
        reading.setIsDeleted(r.deleted);
        (*database)->add(reading, platform::db::UpdatePolicy::all);
      }
    }));
  }

  // The report opened in a navigation controller on the window, as its tab shows it.
  std::shared_ptr<AfibReportViewController> open() {
    auto screen = platform::ui::Storyboard::named("AfibReport")
                      ->instantiate<AfibReportViewController>("AfibReportViewController");
    EXPECT_TRUE(screen);
    if (!screen)
      return nullptr;
    navigation_ = std::make_shared<vantaline::BaseNavigationController>();
    navigation_->setViewControllers({screen}, false);
    app().show(navigation_);
    app().settle();
    app().advance(0.5);
    return screen;
  }

  static std::shared_ptr<AfibReportCalendarCell> cell(AfibReportViewController& screen, Date day) {
    for (auto& c : screen.afibReportCalendarView->calendarCollectionView->visibleCells())
      if (c->gridState() && c->gridState()->date == day &&
          c->gridState()->dateBelongsTo == platform::ui::CalendarDateOwner::thisMonth)
        return std::dynamic_pointer_cast<AfibReportCalendarCell>(c);
    return nullptr;
  }

  std::shared_ptr<vantaline::BaseNavigationController> navigation_;
};

Date january(int day) {
  return Date(static_cast<double>(kJan1 + (day - 1) * kDay));
}

TEST_F(AfibReportScreenTest, DaysAreColouredByTheirReadingsAndPastDaysOpenTheirHistory) {
  store({
      {kJan1 + 1 * kDay + 9 * 3600, "ppw", 1},             // 2nd: AFib from the pulse-wave series
      {kJan1 + 1 * kDay + 10 * 3600},                      // 2nd: and an ordinary reading
      {kJan1 + 2 * kDay + 9 * 3600, "other", 1},           // 3rd: AFib from another series
      {kJan1 + 4 * kDay + 9 * 3600, "ppw", 1, 1},          // 5th: night-mode error
      {kJan1 + 4 * kDay + 10 * 3600, "ppw", 0, 0, 7},      // 5th: error code
      {kJan1 + 4 * kDay + 11 * 3600, "", 0, 0, 0, true},   // 5th: deleted
      {kJan1 + 7 * kDay - 1, "ppw", 1, 0, 0, false, 500},  // 7th: AFib at 23:59:59.500
      {kJan15 - 4 * 3600},                                 // today, this morning
      {kJan1 - 2 * kDay, "ppw", 1},                        // December: outside the month
  });
  auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->afibReportCalendarView->monthLabel->text(), "January 2026");
  EXPECT_EQ(screen->navigationItem().title, "Monthly overview");
  EXPECT_EQ(screen->numberOfAfibDetection->text(),
            "Possible AFib detected in 2 of 5 readings this month");
  EXPECT_EQ(screen->possibleAfibLabel->textColor(), platform::graphics::Color::whiteColor());

  struct Case {
    int day;
    AfibState state;
    double textAlpha;  // 0.3: a later day keeps its faded colours
  };
  for (const auto& c : std::vector<Case>{{2, AfibState::detected, 1},
                                         {3, AfibState::notDetected, 1},
                                         {4, AfibState::measurementNotTaken, 1},
                                         {5, AfibState::measurementNotTaken, 1},
                                         {7, AfibState::detected, 1},
                                         {8, AfibState::measurementNotTaken, 1},
                                         {15, AfibState::notDetected, 1},
                                         {16, AfibState::measurementNotTaken, 0.3}}) {
    SCOPED_TRACE(c.day);
    auto day = cell(*screen, january(c.day));
    ASSERT_TRUE(day);
    EXPECT_EQ(day->afibState(), c.state);
    EXPECT_FALSE(day->isHidden());
    EXPECT_EQ(day->isSelectedDate, c.day == 15);
    if (c.state == AfibState::measurementNotTaken) {
      EXPECT_EQ(day->dateLabel->textColor(), vantaline::colorFromHexString("#0A1F44", c.textAlpha));
    }
  }
  EXPECT_EQ(cell(*screen, january(2))->dateLabel->backgroundColor(),
            vantaline::colorFromHexString("#BF1919", 1));
  picture(*navigation_->view(), "AfibReportMonth");
  // The legend's white texts keep clear of the sides of their coloured boxes. Each box is a key
  // to the day squares, not a button: it hugs its text, it is lower than the share button, and
  // its corners are rounded off as the squares' are.
  auto shown = platform::ui::snapshotImage(*navigation_->view());
  ASSERT_TRUE(shown);
  const double scale = shown->scale();
  const double buttonHeight = screen->shareReportButton->frame().size.height;
  for (const auto& legend : {screen->possibleAfibLabel, screen->noPossibleAfibLabel}) {
    SCOPED_TRACE(legend->text());
    const platform::ui::View* box = legend.get();
    while (box && !(box->backgroundColor() && box->backgroundColor()->alpha > 0))
      box = box->superview().get();
    ASSERT_TRUE(box);
    const auto colour = box->convertRectTo(box->bounds(), nullptr);
    const auto text = legend->convertRectTo(legend->drawnTextRect(), nullptr);
    EXPECT_GE(text.minX() - colour.minX(), 4);
    EXPECT_GE(colour.maxX() - text.maxX(), 4);
    EXPECT_LE(text.minX() - colour.minX(), 9);
    EXPECT_LE(colour.maxX() - text.maxX(), 9);
    EXPECT_LE(colour.size.height, text.size.height + 10);
    EXPECT_LT(colour.size.height, buttonHeight);
    EXPECT_FALSE(legend->textIsCut());
    const auto onScreen = box->convertRectTo(box->bounds(), navigation_->view().get());
    const auto fill = *box->backgroundColor();
    const auto isFill = [&](double x, double y) {
      auto p = shown->pixel(int(x * scale), int(y * scale));
      return p && std::abs(p->red - fill.red * 255) < 8 &&
             std::abs(p->green - fill.green * 255) < 8 && std::abs(p->blue - fill.blue * 255) < 8;
    };
    EXPECT_TRUE(isFill(onScreen.midX(), onScreen.minY() + 1)) << "the chip's colour";
    for (const auto& [x, y] : {std::pair{onScreen.minX() + 1, onScreen.minY() + 1},
                               std::pair{onScreen.maxX() - 1, onScreen.maxY() - 1}})
      EXPECT_FALSE(isFill(x, y)) << "a rounded corner at " << x << "," << y;
  }

  // Tomorrow cannot be tapped; a past day opens the history for that day.
  auto& month = *screen->afibReportCalendarView->calendarCollectionView;
  EXPECT_FALSE(month.userSelect(january(16)));
  app().settle();
  EXPECT_EQ(app().topViewController(), screen);
  EXPECT_TRUE(month.userSelect(january(2)));
  app().advance(1);
  auto history = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedViewController>(
      app().topViewController());
  ASSERT_TRUE(history);
  EXPECT_EQ(history->navigationFrom,
            vantaline::HistoryBPExtendedViewController::Navigation::monthlyOverview);
  EXPECT_EQ(history->customReadingStartDate, january(2));
  EXPECT_EQ(history->customReadingEndDate, january(3).addingTimeInterval(-1));

  // Back again: the calendar stays on the tapped day's month and the screen's date is selected.
  navigation_->popViewController(false);
  app().settle();
  app().advance(0.5);
  EXPECT_TRUE(cell(*screen, january(15))->isSelectedDate);
  EXPECT_EQ(screen->afibReportCalendarView->monthLabel->text(), "January 2026");
}

// The history opened on a tapped day takes a range the person sets in its custom entry.
TEST_F(AfibReportScreenTest, TheHistoryOpenedOnADaySetsACustomRange) {
  store({{kJan1 + 1 * kDay + 9 * 3600, "ppw", 1}, {kJan1 + 5 * kDay + 9 * 3600}});
  auto screen = open();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->afibReportCalendarView->calendarCollectionView->userSelect(january(2)));
  app().advance(1);
  auto history = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedViewController>(
      app().topViewController());
  ASSERT_TRUE(history);
  ASSERT_EQ(history->customReadingStartDate, january(2));

  // The day's range shows in the date bar; its calendar button opens the custom entry.
  ASSERT_TRUE(app().tap(history->customDateSelectionView->calendarButton));
  app().advance(0.5);
  auto& entry = *history->customReadingsDateSelectionView;
  ASSERT_FALSE(entry.isHidden());
  entry.setDateRange(january(5), january(10));
  ASSERT_TRUE(app().tap(entry.setButton));
  app().advance(1);
  EXPECT_TRUE(entry.isHidden()) << "Set closes the entry";
  EXPECT_EQ(history->customReadingStartDate, january(5));
  EXPECT_EQ(history->customReadingEndDate, january(11).addingTimeInterval(-1));
  EXPECT_EQ(history->viewModel->readingStartDate, january(5));
  EXPECT_EQ(history->viewModel->readingEndDate, january(11).addingTimeInterval(-1));
}

// Counts each month change the calendar reports.
class CountingReport : public AfibReportViewController {
 public:
  int changes = 0;
  void calendarMonthDidChange() override {
    ++changes;
    AfibReportViewController::calendarMonthDidChange();
  }
};

TEST_F(AfibReportScreenTest, AMonthChangeRefreshesTheTitleAndCountOnceAndStopsAtThisMonth) {
  store({{kJan1 - 10 * kDay, "ppw", 1}, {kJan1 - 9 * kDay}, {kJan1 + 3 * kDay}});
  auto screen = std::make_shared<CountingReport>();
  navigation_ = std::make_shared<vantaline::BaseNavigationController>();
  navigation_->setViewControllers({screen}, false);
  app().show(navigation_);
  app().settle();
  app().advance(0.5);
  const int opened = screen->changes;
  EXPECT_EQ(screen->numberOfAfibDetection->text(),
            "Possible AFib detected in 0 of 1 readings this month");

  // The arrows as a finger taps them: the layout pass after the tap leaves the scroll to end.
  ASSERT_TRUE(app().tap(screen->afibReportCalendarView->previousMonthButton));
  app().advance(1);
  EXPECT_EQ(screen->changes, opened + 1) << "the re-scroll lands in the same month";
  EXPECT_EQ(screen->afibReportCalendarView->monthLabel->text(), "December 2025");
  // December's 30 days from the 1st leave out the 31st but hold the 22nd and 23rd.
  EXPECT_EQ(screen->numberOfAfibDetection->text(),
            "Possible AFib detected in 1 of 2 readings this month");
  EXPECT_EQ(cell(*screen, Date(static_cast<double>(kJan1 - 10 * kDay)))->afibState(),
            AfibState::detected);
  EXPECT_TRUE(screen->afibReportCalendarView->previousMonthButton->isEnabled());

  ASSERT_TRUE(app().tap(screen->afibReportCalendarView->nextMonthButton));
  app().advance(1);
  EXPECT_TRUE(screen->afibReportCalendarView->nextMonthButton->isEnabled());
  screen->afibReportCalendarView->nextMonthAction();
  app().advance(1);
  EXPECT_EQ(screen->changes, opened + 2) << "no month after the current one";
  EXPECT_EQ(screen->afibReportCalendarView->monthLabel->text(), "January 2026");
}

TEST_F(AfibReportScreenTest, MonthCountsSpanThirtyDaysAndCountOnlyPulseWaveAfib) {
  constexpr int64_t kFeb1 = kJan1 + 31 * kDay;
  // Read on 10 March, when every reading below lies in the past.
  platform::Clock::source().asVirtualClock()->setWallTime(Date(kFeb1 + 37 * kDay));
  store({
      {kJan1 + 9 * 3600, "ppw", 1},          // counted in both
      {kJan1 + 2 * kDay, "other", 1},        // AFib of another series: total only
      {kJan1 + 3 * kDay, "ppw", 0},          // no AFib: total only
      {kJan1 + 4 * kDay, "ppw", 1, 1},       // night-mode error: neither
      {kJan1 + 30 * kDay + 3600, "ppw", 1},  // 31 January: after January's 30 days
      {kFeb1 + 28 * kDay + 3600, "ppw", 1},  // 1 March: inside February's 30 days
      {kFeb1 + 29 * kDay + 3600, "", 0},     // 2 March: also
      {kFeb1 + 30 * kDay + 3600, "ppw", 1},  // 3 March: from 3 March 00:00 on, outside
  });
  vantaline::AfibReportViewModel model;
  struct Case {
    const char* name;
    Date inMonthOf;
    int64_t afib, total;
  } cases[] = {
      {"January", january(15), 1, 3},
      {"February takes in the first days of March", Date(kFeb1 + 10 * kDay), 1, 2},
      {"a month without readings", Date(kJan1 - 40 * kDay), 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model.afibReadingCount(c.inMonthOf), c.afib) << c.name;
    EXPECT_EQ(model.readingCount(c.inMonthOf), c.total) << c.name;
  }
}

TEST_F(AfibReportScreenTest, LearnMorePushesTheAfibLearnMorePage) {
  auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->learnMoreButton->editTitle(), "learn_more_atrial_fibrillation");
  screen->learnMoreButtonAction();
  app().advance(1);
  auto shown = app().topViewController();
  ASSERT_TRUE(shown);
  EXPECT_NE(shown, screen);
  EXPECT_EQ(navigation_->viewControllers().size(), 2u);
}

TEST_F(AfibReportScreenTest, ShareOpensReportOptionsForACloudUserElseTheShareScreen) {
  auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  ASSERT_TRUE(feature);
  for (bool cloud : {true, false}) {
    SCOPED_TRACE(cloud);
    feature->isRegionCloudCapable = cloud;
    feature->cloudUserFromProfile = cloud;
    auto screen = open();
    ASSERT_TRUE(screen);
    screen->shareReportButtonAction();
    app().advance(1);
    auto shown = app().topViewController();
    if (cloud) {
      auto options = std::dynamic_pointer_cast<vantaline::ShareReportOptionsViewController>(shown);
      ASSERT_TRUE(options);
      EXPECT_EQ(options->viewType, vantaline::ShareType::BP);
    } else {
      auto share = std::dynamic_pointer_cast<vantaline::ShareReportViewController>(shown);
      ASSERT_TRUE(share);
      EXPECT_EQ(share->selectedShareType, vantaline::ShareType::BP);
      EXPECT_FALSE(share->showHistory);
    }
  }
}

TEST_F(AfibReportScreenTest, HeaderAndGridStartOnMondayForEuropeMiddleEastAndAfrica) {
  const std::string monday = "M", sunday = "S";
  for (const auto& [country, mondayFirst] :
       std::vector<std::pair<std::string, bool>>{{"DE", true}, {"SA", true}, {"US", false}}) {
    SCOPED_TRACE(country);
    selectCountry(country);
    auto calendar = vantaline::AfibReportCalendarView::create();
    calendar->calendarCollectionView->reloadData();
    auto days = calendar->calendarCollectionView->visibleDays();
    ASSERT_FALSE(days.empty());
    // 1 = Sunday, 2 = Monday.
    EXPECT_EQ(platform::Calendar::current().component(platform::Calendar::Component::weekday,
                                                      days.front()),
              mondayFirst ? 2 : 1);
    EXPECT_EQ(calendar->weekDaysLabels.front()->text(), mondayFirst ? monday : sunday);
  }
}

// The report read in English, German and Arabic with a month of many readings: the count and both
// legends show their whole text, the count stands above the calendar, and the weekday over each
// column is the weekday of the days below it (the grid runs left to right in every language).
TEST_F(AfibReportScreenTest, EveryLanguageShowsTheWholeCountAndLegendAndEachWeekdayOverItsDays) {
  std::vector<StoredReading> month{{kJan1 + 2 * kDay + 9 * 3600, "ppw", 1}};
  for (int day = 0; day < 14; ++day)
    for (int hour = 6; hour < 15; ++hour)
      month.push_back({kJan1 + day * kDay + hour * 3600 + 60});
  store(month);
  const char* weekdays[] = {"def_sunday_label",    "def_monday_label",   "def_tuesday_label",
                            "def_wednesday_label", "def_thursday_label", "def_friday_label",
                            "def_saturday_label"};
  for (const auto& [language, arabic] : std::vector<std::pair<std::string, bool>>{
           {"en-US", false}, {"de-DE", false}, {"ar", true}}) {
    SCOPED_TRACE(language);
    speakArabicLaidOut(arabic);
    vantaline::RegionSettingsManager::shared().setAppLanguage(language);
    auto screen = open();
    ASSERT_TRUE(screen);
    screen->view()->layoutIfNeeded();
    auto& calendar = *screen->afibReportCalendarView;
    EXPECT_EQ(screen->numberOfAfibDetection->text(),
              vantaline::Utilities::formatted(vantaline::localized("afib_detection_in_month"),
                                              {"1", std::to_string(month.size())}));
    for (const auto* label : {screen->numberOfAfibDetection.get(), screen->possibleAfibLabel.get(),
                              screen->noPossibleAfibLabel.get()}) {
      EXPECT_FALSE(label->text().empty());
      EXPECT_FALSE(label->textIsCut()) << label->text();
    }
    EXPECT_LE(screen->numberOfAfibDetection->frame().maxY(), calendar.frame().minY());
    // 4 to 10 January 2026 run from Sunday to Saturday.
    for (int weekday = 0; weekday < 7; ++weekday) {
      auto day = cell(*screen, january(4 + weekday));
      ASSERT_TRUE(day) << weekday;
      const double x = day->convertRectTo(day->bounds(), &calendar).midX();
      const platform::ui::Label* over = nullptr;
      for (const auto& label : calendar.weekDaysLabels)
        if (label->frame().minX() <= x && x < label->frame().maxX())
          over = label.get();
      ASSERT_TRUE(over) << weekday;
      const std::string name = vantaline::localized(weekdays[weekday]);
      // One letter of the day's name: the first, or in Arabic the last.
      size_t start = 0, end = 1;
      if (arabic) {
        start = name.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(name[start]) & 0xC0) == 0x80)
          --start;
        end = name.size();
      } else {
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
          ++end;
      }
      EXPECT_EQ(over->text(), name.substr(start, end - start)) << weekdays[weekday];
    }
    writeGalleryPicture(*screen->view(), "AfibReport-Languages-" + language + ".png");
    navigation_.reset();
    app().settle();
  }
  speakArabicLaidOut(false);
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

}  // namespace
}  // namespace apptest::afibreportscreentest
