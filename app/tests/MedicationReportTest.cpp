// The medication report: a row's numbers (doses due from the days the medicine was scheduled,
// intakes skipped and taken read on the clock of the zone they were taken in, the open ones and
// the whole per cent taken), its ring, and the screen's periods (the selected month, the 30-day
// limit of a custom period, the empty state).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ReminderDay.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "medication/MedicationReading.h"
#include "medication/UserMedication.h"
#include "medication/report/MedicationReportCell.h"
#include "medication/report/MedicationReportCellViewModel.h"
#include "medication/report/MedicationReportViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/DatabaseTestSupport.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"

namespace apptest::medicationreporttest {
namespace {

using platform::Date;
using vantaline::MedicationReportCellViewModel;
using vantaline::UserMedication;

constexpr int64_t kDayMs = 86'400'000;

class MedicationReportTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    zone("UTC");
    signIn("medication-report-rows@example.com");
  }
  void TearDown() override {
    platform::TimeZone::setDefault(std::nullopt);
    AnalyticsAppTest::TearDown();
  }
  static void zone(const char* name) {
    platform::TimeZone::setDefault(platform::TimeZone::create(name));
  }
  // Local midnight of a day of 2026 in the phone's zone, ms.
  static int64_t midnight(int month, int day) {
    platform::DateComponents parts;
    parts.year = 2026;
    parts.month = month;
    parts.day = day;
    return static_cast<int64_t>(platform::Calendar::current().date(parts)->timeIntervalSince1970) *
           1000;
  }
  // Once a day on every weekday from the day given.
  static UserMedication store(const std::string& medicineID, int64_t start) {
    UserMedication m;
    m.setMedicineID(medicineID);
    m.setId(medicineID + "_" + std::to_string(start));
    m.setMedicineName(medicineID);
    m.setStartDate(start);
    m.setFrequencyDay(1);
    std::vector<vantaline::ReminderDay> days;
    for (const char* day :
         {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"})
      days.emplace_back(std::nullopt, day, true, vantaline::ReminderSkipState::none);
    m.setReminderDays(days);
    m.setReminderTime({vantaline::ReminderTime(9, 0)});
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    if (database) {
      EXPECT_TRUE(
          (*database)->write([&] { (*database)->add(m, platform::db::UpdatePolicy::all); }));
    }
    return m;
  }
  static void intake(const UserMedication& m,
                     int64_t at,
                     const char* status,
                     const std::string& zoneOffset = "0") {
    vantaline::MedicationReading r;
    r.setMedicationId(m.id());
    r.setReadingId(m.id() + "_" + std::to_string(at));
    r.setConsumedTime(at);
    r.setOriginalConsumedTime(at);
    r.setStatus(status);
    r.setTimeZone(zoneOffset);
    r.setUpdatedTimestamp(at);
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] { (*database)->add(r, platform::db::UpdatePolicy::all); }));
  }
  void at(int month, int day, int hour) {
    platform::Clock::source().asVirtualClock()->setWallTime(
        Date(static_cast<double>(midnight(month, day) / 1000 + hour * 3600)));
  }
};

TEST_F(MedicationReportTest, ARowCountsDueSkippedTakenAndOpenDosesOfTheWholeDays) {
  at(3, 20, 12);
  const UserMedication daily = store("DAILY", midnight(3, 1));
  const int64_t from = midnight(3, 2);
  const int64_t to = midnight(3, 9);  // seven whole days
  intake(daily, from + 9 * 3'600'000, "consumed");
  intake(daily, from + kDayMs + 9 * 3'600'000, "skipped");
  // The last moment of the period's last day belongs to it.
  intake(daily, to - 500, "consumed");
  intake(daily, to, "consumed");  // the next day's start: outside
  const MedicationReportCellViewModel row(daily, from, to);
  EXPECT_EQ(row.medicineName, "DAILY");
  EXPECT_EQ(row.totalDoses, 7);
  EXPECT_EQ(row.doseSkipped, 1);
  EXPECT_EQ(row.doseConsumed, 2);
  EXPECT_EQ(row.doseRemaining, 4);
  EXPECT_EQ(row.adherencePercentage, 28) << "2 of 7, cut to a whole number";

  // More intakes than doses due: nothing open, at most 100.
  for (int i = 0; i < 3; ++i)
    intake(daily, from + 10 * 3'600'000 + i * 60'000, "consumed");
  const MedicationReportCellViewModel over(daily, from, from + kDayMs);
  EXPECT_EQ(over.doseRemaining, 0);
  EXPECT_EQ(over.adherencePercentage, 100);

  // A period shorter than its first day, and one before the medicine started, count nothing.
  for (const auto& [start, end] : std::vector<std::pair<int64_t, int64_t>>{
           {from, from + kDayMs - 1000}, {midnight(2, 20), midnight(2, 27)}, {to, from}}) {
    const MedicationReportCellViewModel none(daily, start, end);
    EXPECT_FALSE(none.totalDoses) << start;
    EXPECT_FALSE(none.doseSkipped);
    EXPECT_FALSE(none.adherencePercentage);
    EXPECT_EQ(none.medicineName, "DAILY");
  }
}

TEST_F(MedicationReportTest, AnIntakeCountsForTheDayOnTheClockOfTheZoneItWasTakenIn) {
  zone("America/New_York");
  at(3, 20, 12);
  const UserMedication daily = store("TRAVEL", midnight(3, 1));
  const std::string tokyo = "32400";
  // 23:30 on 10 March in Tokyo, and 00:30 on 11 March there (still 10 March in New York).
  const int64_t tenthLate = midnight(3, 10) + (23 * 60 + 30) * 60'000 - (9 + 4) * 3'600'000;
  intake(daily, tenthLate, "consumed", tokyo);
  intake(daily, tenthLate + 3'600'000, "skipped", tokyo);
  const MedicationReportCellViewModel tenth(daily, midnight(3, 10), midnight(3, 11));
  EXPECT_EQ(tenth.doseConsumed, 1);
  EXPECT_EQ(tenth.doseSkipped, 0);
  const MedicationReportCellViewModel eleventh(daily, midnight(3, 11), midnight(3, 12));
  EXPECT_EQ(eleventh.doseSkipped, 1);
  EXPECT_EQ(eleventh.doseConsumed, 0);
}

TEST_F(MedicationReportTest, AnUnopenableDatabaseGivesAnEmptyReport) {
  at(3, 20, 12);
  const UserMedication daily = store("DAILY", midnight(3, 1));
  withUnopenableDatabase(app().sandbox(), [&] {
    const MedicationReportCellViewModel row(daily, midnight(3, 2), midnight(3, 9));
    EXPECT_FALSE(row.totalDoses);
    EXPECT_FALSE(row.doseConsumed);
    vantaline::MedicationReportViewModel model;
    model.readingStartDate = Date(static_cast<double>(midnight(3, 2) / 1000));
    model.readingEndDate = Date(static_cast<double>(midnight(3, 8) / 1000));
    model.collectMedicationsForPeriod();
    EXPECT_TRUE(model.medicationsForSelectedPeriod.empty());
  });
}

TEST_F(MedicationReportTest, TheRingFillsOnceOverTwoSecondsThenAtOnceOnReuse) {
  at(3, 20, 12);
  const UserMedication daily = store("DAILY", midnight(3, 1));
  intake(daily, midnight(3, 2) + 9 * 3'600'000, "consumed");
  vantaline::MedicationReportCell cell;
  EXPECT_FALSE(cell.circularGraph->showsValueText);
  EXPECT_DOUBLE_EQ(cell.circularGraph->innerRingWidth, 10);
  EXPECT_DOUBLE_EQ(cell.circularGraph->outerRingWidth, 5.5);
  cell.configure(MedicationReportCellViewModel(daily, midnight(3, 2), midnight(3, 6)));
  EXPECT_EQ(cell.dosesConsumedLabel->text(), "1/");
  EXPECT_EQ(cell.dosesRemainingLabel->text(), "3/");
  EXPECT_EQ(cell.totalDosesUnderRemainingLabel->text(), "4");
  EXPECT_EQ(cell.medicationProgressPercentageLabel->text(), "25%");
  app().advance(1);
  EXPECT_TRUE(cell.circularGraph->isAnimating()) << "the first row fills over 2 s";
  EXPECT_LT(cell.circularGraph->value(), 25);
  app().advance(2);
  EXPECT_DOUBLE_EQ(cell.circularGraph->value(), 25);
  EXPECT_TRUE(cell.animatedCircularProgressOnce);

  // The next row of the same cell: no dose due shows 0 over 0 and an empty ring at once.
  cell.configure(MedicationReportCellViewModel(daily, midnight(2, 1), midnight(2, 3)));
  EXPECT_EQ(cell.dosesSkippedLabel->text(), "0/");
  EXPECT_EQ(cell.totalDosesUnderSkippedLabel->text(), "0");
  EXPECT_EQ(cell.medicationProgressPercentageLabel->text(), "0%");
  app().advance(0.02);
  EXPECT_FALSE(cell.circularGraph->isAnimating());
  EXPECT_DOUBLE_EQ(cell.circularGraph->value(), 0);
}

// The card reads in the screen's direction: in Arabic the ring at the right and the columns from
// the right (skipped, taken, open); in both directions each count stands under its caption with
// its total right after it ("1/4"), at the caption's leading edge.
TEST_F(MedicationReportTest, TheCardsColumnsReadFromTheLeadingSide) {
  at(3, 20, 12);
  const UserMedication daily = store("DAILY", midnight(3, 1));
  intake(daily, midnight(3, 2) + 9 * 3'600'000, "consumed");
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    platform::ui::View::setDefaultSemanticContentAttribute(
        rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                    : platform::ui::SemanticContentAttribute::unspecified);
    vantaline::MedicationReportCell cell;
    cell.configure(MedicationReportCellViewModel(daily, midnight(3, 2), midnight(3, 6)));
    cell.setFrame({0, 0, 768, 190});
    cell.layoutIfNeeded();
    const double cardWidth = 768 - 32;
    const auto ring = cell.circularGraph->frame();
    const auto skipped = cell.dosesSkippedLabel->frame();
    const auto taken = cell.dosesConsumedLabel->frame();
    const auto open = cell.dosesRemainingLabel->frame();
    if (rightToLeft) {
      EXPECT_DOUBLE_EQ(ring.maxX(), cardWidth - 16);
      EXPECT_LT(skipped.maxX(), ring.minX());
      EXPECT_LT(taken.maxX(), skipped.minX());
      EXPECT_LT(open.maxX(), taken.minX());
    } else {
      EXPECT_DOUBLE_EQ(ring.minX(), 16);
      EXPECT_GT(skipped.minX(), ring.maxX());
      EXPECT_GT(taken.minX(), skipped.maxX());
      EXPECT_GT(open.minX(), taken.maxX());
    }
    // Each count with its total right after it, the pair at its column's leading edge, where the
    // column's caption starts.
    const double column = (cardWidth - 152 - 12) / 3;
    const std::shared_ptr<platform::ui::Label> columns[3][2] = {
        {cell.dosesSkippedLabel, cell.totalDosesUnderSkippedLabel},
        {cell.dosesConsumedLabel, cell.totalDosesUnderConsumeLabel},
        {cell.dosesRemainingLabel, cell.totalDosesUnderRemainingLabel}};
    for (int i = 0; i < 3; ++i) {
      const auto count = columns[i][0]->frame();
      const auto total = columns[i][1]->frame();
      SCOPED_TRACE(columns[i][0]->text() + columns[i][1]->text());
      EXPECT_DOUBLE_EQ(total.minX(), count.maxX() + 2);
      EXPECT_GT(total.size.width, 0);
      const double leadingEdge = 152 + i * column;
      if (rightToLeft)
        EXPECT_DOUBLE_EQ(total.maxX(), cardWidth - leadingEdge);
      else
        EXPECT_DOUBLE_EQ(count.minX(), leadingEdge);
    }
  }
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
}

// The screen opened as the history opens it, in a navigation stack in the key window.
class MedicationReportScreenTest : public MedicationReportTest {
 protected:
  std::shared_ptr<vantaline::MedicationReportViewController> open(std::optional<Date> selected) {
    vantaline::registerApplicationClassesAndRecords();
    auto screen = platform::ui::Storyboard::named("Medication")
                      ->instantiate<vantaline::MedicationReportViewController>(
                          "MedicationReportViewController");
    EXPECT_TRUE(screen);
    if (!screen)
      return nullptr;
    screen->medicationHistorySelectedDate = selected;
    navigation_ = platform::ui::NavigationController::create(screen);
    app().window()->setRootViewController(navigation_);
    app().settle();
    return screen;
  }
  std::shared_ptr<platform::ui::NavigationController> navigation_;
};

// The period text and the custom-period button change sides right to left; the button is a full
// 44-point target and a long period text shrinks into its width.
TEST_F(MedicationReportScreenTest, ThePeriodHeaderChangesSidesRightToLeft) {
  at(3, 14, 12);
  store("DAILY", midnight(1, 1));
  for (bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft);
    platform::ui::View::setDefaultSemanticContentAttribute(
        rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                    : platform::ui::SemanticContentAttribute::unspecified);
    auto screen = open(std::nullopt);
    ASSERT_TRUE(screen);
    screen->view()->setFrame({0, 0, 375, 667});
    screen->view()->layoutIfNeeded();
    const auto label = screen->dateLabel->frame();
    const auto button = screen->dateSelectionButton->frame();
    EXPECT_GE(button.size.height, 44);
    EXPECT_EQ(label.origin.x > button.origin.x, rightToLeft);
    // The period text starts and the button's title ends at the 16-point side margins.
    auto& title = *screen->dateSelectionButton->titleLabel();
    const auto drawn = title.convertRectTo(title.drawnTextRect(), nullptr);
    const auto period =
        screen->dateLabel->convertRectTo(screen->dateLabel->drawnTextRect(), nullptr);
    ASSERT_GT(drawn.size.width, 0);
    if (rightToLeft) {
      EXPECT_NEAR(drawn.minX(), 16, 1);
      EXPECT_NEAR(period.maxX(), 375 - 16, 1);
    } else {
      EXPECT_NEAR(drawn.maxX(), 375 - 16, 1);
      EXPECT_NEAR(period.minX(), 16, 1);
    }
    EXPECT_TRUE(screen->dateLabel->adjustsFontSizeToFitWidth);
    EXPECT_EQ(screen->dateLabel->textAlignment(), rightToLeft
                                                      ? platform::graphics::TextAlignment::right
                                                      : platform::graphics::TextAlignment::left);
  }
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
}

TEST_F(MedicationReportScreenTest, TheSelectedMonthAndCustomPeriodsUpToThirtyDays) {
  at(3, 14, 12);
  const UserMedication daily = store("DAILY", midnight(1, 1));
  struct Case {
    std::optional<int> selectedMonth;
    int64_t start;
    int64_t end;
  };
  // Without a date and in the current month: up to now; an earlier month: its first plus 30
  // days (February 2026: 3 March).
  for (const Case& c : {Case{std::nullopt, midnight(3, 1), midnight(3, 14) + 12 * 3'600'000},
                        Case{3, midnight(3, 1), midnight(3, 14) + 12 * 3'600'000},
                        Case{2, midnight(2, 1), midnight(3, 3)}}) {
    SCOPED_TRACE(c.selectedMonth.value_or(0));
    std::optional<Date> selected;
    if (c.selectedMonth)
      selected = Date(static_cast<double>(midnight(*c.selectedMonth, 10) / 1000));
    auto screen = open(selected);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->viewModel.readingStartDate, Date(static_cast<double>(c.start / 1000)));
    EXPECT_EQ(screen->viewModel.readingEndDate, Date(static_cast<double>(c.end / 1000)));
    EXPECT_EQ(screen->dateLabel->text(), screen->viewModel.periodText());
    EXPECT_EQ(screen->reportsTableView->numberOfRowsInSection(0), 1);
  }

  auto screen = open(Date(static_cast<double>(midnight(2, 10) / 1000)));
  ASSERT_TRUE(screen);
  const std::string february = screen->dateLabel->text();
  screen->showCustomeDateViewTap();
  EXPECT_FALSE(screen->customDateSelectionView->isHidden());
  EXPECT_TRUE(screen->reportsTableView->isHidden());
  EXPECT_TRUE(screen->noReportsView->isHidden());
  // 1 March to 1 April is 31 days: refused in the panel, the period kept.
  screen->applyCustomRange(Date(static_cast<double>(midnight(3, 1) / 1000)),
                           Date(static_cast<double>(midnight(4, 1) / 1000)));
  EXPECT_FALSE(screen->customDateSelectionView->isHidden());
  EXPECT_EQ(screen->viewModel.readingStartDate, Date(static_cast<double>(midnight(2, 1) / 1000)));
  screen->customDateSelectionView->didCancelDateSetView();
  EXPECT_TRUE(screen->customDateSelectionView->isHidden());
  EXPECT_EQ(screen->dateLabel->text(), february);
  // 1 to 31 March: taken; a dose in the last half second of 31 March is in it.
  at(4, 14, 12);
  intake(daily, midnight(4, 1) - 500, "consumed");
  screen->applyCustomRange(Date(static_cast<double>(midnight(3, 1) / 1000)),
                           Date(static_cast<double>(midnight(3, 31) / 1000)));
  EXPECT_TRUE(screen->customDateSelectionView->isHidden());
  EXPECT_FALSE(screen->reportsTableView->isHidden());
  EXPECT_EQ(screen->viewModel.readingEndDate, Date(static_cast<double>(midnight(3, 31) / 1000)));
  EXPECT_NE(screen->dateLabel->text(), february);
  auto row = std::dynamic_pointer_cast<vantaline::MedicationReportCell>(
      screen->cellForRowAt(*screen->reportsTableView, {0, 0}));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->dosesConsumedLabel->text(), "1/");
  EXPECT_EQ(row->totalDosesUnderConsumeLabel->text(), "31");

  // A period without a scheduled medicine: the empty state.
  screen->applyCustomRange(Date(static_cast<double>(midnight(1, 1) / 1000) - 40 * 86'400),
                           Date(static_cast<double>(midnight(1, 1) / 1000) - 35 * 86'400));
  EXPECT_EQ(screen->reportsTableView->numberOfRowsInSection(0), 0);
  EXPECT_FALSE(screen->noReportsView->isHidden());
}

}  // namespace
}  // namespace apptest::medicationreporttest
