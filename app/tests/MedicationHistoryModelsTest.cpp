// The medication history's models and cells: a day row's time text at the offset its intake was
// recorded with, the intake record the day screen sends on a day that changes to summer time, the
// calendar day's square and colours, the day row's states, the details list's restart and the
// history download of a user who keeps no data in the cloud.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Milliseconds.h"
#include "data/UserProfile.h"
#include "medication/MedicationManager.h"
#include "medication/MyMedicationsCells.h"
#include "medication/UserMedication.h"
#include "medication/history/DayMedicationHistoryTableViewCell.h"
#include "medication/history/DayMedicationHistoryViewModel.h"
#include "medication/history/MedicationHistoryCells.h"
#include "medication/history/MedicationHistoryView.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"

namespace apptest {
namespace medicationhistorymodels {

using platform::Dictionary;
using platform::Value;
using vantaline::DayState;
using vantaline::MedicationReadingStatus;
using vantaline::UserMedication;

constexpr int64_t kMinute = 60'000;
constexpr int64_t kHour = 60 * kMinute;
// 2026-03-29 in Europe/Berlin: 00:00 is 23:00Z the day before (winter time); the clocks go from
// 02:00 to 03:00, so 08:30 that morning is 06:30Z.
constexpr int64_t kBerlinChangeDayStart = 1'774'738'800'000;
constexpr int64_t kBerlinChangeDayHalfPastEight = 1'774'765'800'000;
// 2026-03-30 12:00 in Berlin (summer time), the phone's now.
constexpr int64_t kBerlinNextNoon = 1'774'864'800'000;

class MedicationHistoryModelsTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    platform::Clock::source().asVirtualClock()->setWallTime(
        platform::Date(kBerlinNextNoon / 1000.0));
    signIn("medication.history@example.com");
    vantaline::MedicationManager::shared().resetForTesting();
  }
  void TearDown() override {
    vantaline::MedicationManager::shared().resetForTesting();
    platform::Locale::setCurrent(std::nullopt);
    platform::TimeZone::setDefault(std::nullopt);
    AnalyticsAppTest::TearDown();
  }
  // Twice a day at 8:00 and 20:00 every weekday, started a week before the change day.
  static UserMedication storeTwiceDaily(const std::string& medicineID, int64_t endDate = 0) {
    UserMedication medication;
    medication.setMedicineID(medicineID);
    medication.setStartDate(kBerlinChangeDayStart - 7 * 24 * kHour);
    medication.setId(medicineID + "_" + std::to_string(medication.startDate()) +
                     std::to_string(endDate));
    medication.setMedicineName(medicineID);
    medication.setFrequencyDay(2);
    medication.setEndDate(endDate);
    std::vector<vantaline::ReminderDay> days;
    for (const char* day :
         {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"})
      days.emplace_back(std::nullopt, day, true, vantaline::ReminderSkipState::none);
    medication.setReminderDays(days);
    medication.setReminderTime({vantaline::ReminderTime(8, 0), vantaline::ReminderTime(20, 0)});
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    EXPECT_TRUE(
        (*database)->write([&] { (*database)->add(medication, platform::db::UpdatePolicy::all); }));
    return medication;
  }
};

// The time of day of a row: whole seconds at the recorded offset, in the phone's 12- or 24-hour
// form, wherever the phone is now; an offset text beyond 18 hours or overflowing is no number.
TEST_F(MedicationHistoryModelsTest, ARowShowsItsIntakesTimeAtTheOffsetItWasRecordedWith) {
  // 2026-03-02 13:05:00Z.
  constexpr int64_t kAt = 1'772'456'700'000;
  struct Case {
    int64_t consumedTime;
    const char* timeZone;
    const char* locale;
    const char* shown;
    const char* why;
  };
  for (const Case& c : {
           Case{kAt, "-18000", "en_US", "8:05 AM", "five hours behind GMT"},
           Case{kAt + 999, "-18000", "en_US", "8:05 AM", "milliseconds are dropped"},
           Case{kAt + 59'999, "-18000", "en_US", "8:05 AM", "never rounded up"},
           Case{kAt, "-18000", "de_DE", "08:05", "a phone with a 24-hour clock"},
           Case{kAt, "  +3600 CET", "en_US", "2:05 PM", "the leading integer"},
           Case{kAt, "-64800", "en_US", "7:05 PM", "18 hours behind is a zone"},
           Case{kAt, "64801", "en_US", "1:05 PM", "beyond 18 hours counts 0"},
           Case{kAt, "99999999999999999999", "en_US", "1:05 PM", "an overflow counts 0"},
           Case{kAt, "GMT+1", "en_US", "1:05 PM", "no number is GMT"},
       }) {
    SCOPED_TRACE(c.why);
    platform::Locale::setCurrent(platform::Locale(c.locale));
    const vantaline::DayMedicationHistoryCellViewModel row(Dictionary{
        {"consumedTime", Value(c.consumedTime)}, {"timeZone", Value(std::string(c.timeZone))}});
    EXPECT_EQ(row.consumedTimeText(), c.shown);
  }

  // An empty entry, or one whose values have other types, keeps the new model's values: the
  // phone's present offset (summer time in Berlin) and the creation time.
  for (const Dictionary& entry : {Dictionary(), Dictionary{{"id", Value(int64_t{7})},
                                                           {"consumedTime", Value("1772456700000")},
                                                           {"status", Value(true)},
                                                           {"timeZone", Value(int64_t{3600})}}}) {
    const vantaline::DayMedicationHistoryCellViewModel row(entry);
    EXPECT_EQ(row.medicationID, "");
    EXPECT_EQ(row.medicineName, "");
    EXPECT_EQ(row.consumedTime, 0);
    EXPECT_EQ(row.status, "unconsumed");
    EXPECT_EQ(row.timeZone, "7200");
    EXPECT_EQ(row.updatedTimestamp, kBerlinNextNoon);
  }
}

// On the day the clocks go forward, a dose taken at 08:30 is sent at 06:30Z with the summer
// offset it was taken under (and shows 8:30 again); a skip of a planned dose starts at the day's
// start, is sent at the present hour and minute on that day and carries no transfer time; a
// negative dose number is not sent.
TEST_F(MedicationHistoryModelsTest, TheDayScreensRecordKeepsTheWallClockOnADaylightSavingDay) {
  platform::Locale::setCurrent(platform::Locale("en_US"));
  const UserMedication medication = storeTwiceDaily("MED_0031");
  vantaline::DayMedicationHistoryViewModel day;
  day.selectedDate = platform::Date(kBerlinChangeDayStart / 1000.0);
  day.loadMedications(false, nullptr);
  ASSERT_EQ(day.medicationList.size(), 2u);
  day.selectedMedicine = *day.medicationList[0].asDictionary();
  EXPECT_FALSE(day.selectedReading()) << "a planned dose has no stored intake";

  // Any day's 08:30 is the picked time; only its hour and minute count.
  const platform::Date picked((kBerlinNextNoon - 3 * kHour - 30 * kMinute) / 1000.0);
  const Dictionary taken = day.intakeRecord(MedicationReadingStatus::consumed, picked);
  EXPECT_EQ(taken.get("consumedTime"), Value(kBerlinChangeDayHalfPastEight));
  EXPECT_EQ(taken.get("originalConsumedTime"), Value(kBerlinChangeDayHalfPastEight));
  EXPECT_EQ(taken.get("timeZone"), Value("7200"));
  EXPECT_EQ(taken.get("medicineId"), Value(medication.id()));
  EXPECT_EQ(taken.get("freqIndex"), Value(int64_t{1}));
  EXPECT_EQ(taken.get("status"), Value("consumed"));
  const vantaline::DayMedicationHistoryCellViewModel row(taken);
  EXPECT_EQ(row.consumedTimeText(), "8:30 AM");

  const Dictionary skipped =
      day.intakeRecord(MedicationReadingStatus::skipped, platform::Clock::now());
  EXPECT_EQ(skipped.get("originalConsumedTime"), Value(kBerlinChangeDayStart));
  EXPECT_EQ(skipped.get("consumedTime"), Value(kBerlinChangeDayStart + 11 * kHour))
      << "12:00 summer time that day";
  EXPECT_TRUE(skipped.get("transferTime").isAbsent());
  EXPECT_TRUE(skipped.get("readingId").isAbsent());
  EXPECT_EQ(skipped.get("platform"), Value("ios"));

  // A winter day keeps the winter offset, though the phone is on summer time now.
  day.selectedDate = platform::Date((kBerlinChangeDayStart - 7 * 24 * kHour) / 1000.0);
  day.selectedMedicine.set("freqIndex", Value(int64_t{-1}));
  const Dictionary winter = day.intakeRecord(MedicationReadingStatus::consumed, picked);
  EXPECT_EQ(winter.get("timeZone"), Value("3600"));
  EXPECT_TRUE(winter.get("freqIndex").isAbsent());
}

// The day's square: the cell's shorter side less 16 points, centred both ways when yPosition is
// 2, the same after any number of layout passes; a Default day is outlined, a coloured one not.
TEST_F(MedicationHistoryModelsTest, ACalendarDayIsARoundedSquareInItsStatesColours) {
  vantaline::MedicationHistoryCalendarCollectionCell cell(platform::ui::Rect(0, 0, 150, 50));
  for (int pass = 0; pass < 3; ++pass) {
    cell.setNeedsLayout();
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.dateLabel->frame(), platform::ui::Rect(58, 8, 34, 34)) << pass;
  }
  EXPECT_EQ(cell.dateLabel->layer()->cornerRadius, 8);
  EXPECT_EQ(cell.dateLabel->layer()->borderWidth, 1);
  EXPECT_EQ(cell.bottomLineView->frame().size.height, 1);
  struct Case {
    DayState state;
    const char* background;
    const char* number;
    const char* edge;
  };
  // Dark on the light yellow, which is edged to stand out from the page.
  for (const Case& c : {Case{DayState::complete, "#009E6A", "#FFFFFF", nullptr},
                        Case{DayState::halfComplete, "#DBBF1F", "#0A1F44", "#8C7500"},
                        Case{DayState::incomplete, "#BF1919", "#FFFFFF", nullptr},
                        Case{DayState::Default, nullptr, "#0A1F44", "#7A91AA"}}) {
    cell.dayState = c.state;
    cell.applyDayState();
    const auto clear = platform::graphics::Color::clear();
    EXPECT_EQ(cell.dateLabel->backgroundColor(),
              c.background ? vantaline::colorFromHexString(c.background, 1) : clear);
    EXPECT_EQ(cell.dateLabel->textColor(), vantaline::colorFromHexString(c.number, 1));
    EXPECT_EQ(cell.dateLabel->layer()->borderColor,
              c.edge ? vantaline::colorFromHexString(c.edge, 1) : clear);
  }
}

// A day row: a taken dose shows its picture and time, a skipped one the skip mark alone, any
// other state the open picture and no time.
TEST_F(MedicationHistoryModelsTest, ADayRowShowsItsDosesState) {
  platform::Locale::setCurrent(platform::Locale("en_US"));
  vantaline::registerApplicationClassesAndRecords();
  struct Case {
    const char* status;
    const char* picture;
    std::string time;
  };
  for (const Case& c : {Case{"consumed", "Consumed",
                             vantaline::localized("medication_consumed_at_label") + " 8:30 AM"},
                        Case{"skipped", nullptr, ""}, Case{"Consumed", "UnconsumedRed", ""}}) {
    SCOPED_TRACE(c.status);
    auto cell = std::dynamic_pointer_cast<vantaline::DayMedicationHistoryTableViewCell>(
        platform::ui::Storyboard::nibNamed("DayMedicationHistoryTableViewCell")
            ->instantiateNib("DayMedicationHistoryTableViewCell", nullptr));
    ASSERT_TRUE(cell);
    cell->viewModel.emplace(Dictionary{{"medicineName", Value("Lisinopril")},
                                       {"status", Value(c.status)},
                                       {"consumedTime", Value(kBerlinChangeDayHalfPastEight)},
                                       {"timeZone", Value("7200")}});
    cell->configure();
    EXPECT_EQ(cell->medicineNameLabel->text(), "Lisinopril");
    EXPECT_EQ(cell->consumedAtLabel->text(), c.time);
    EXPECT_EQ(cell->medicationPictureView->isHidden(), c.picture == nullptr);
    EXPECT_EQ(cell->medicationSkippedLabel->isHidden(), c.picture != nullptr);
    if (c.picture) {
      const auto shown = cell->medicationPictureView->image();
      const auto expected = platform::ui::imageNamed(c.picture);
      ASSERT_TRUE(shown && expected);
      EXPECT_EQ(*shown->pngData(), *expected->pngData());
    } else {
      EXPECT_EQ(cell->medicationSkippedLabel->text(), vantaline::localized("def_skip"));
    }
  }
}

class HistoryHost : public vantaline::MedicationHistoryViewDelegate {
 public:
  void restartMedication(const UserMedication& medication) override {
    restarted.push_back(medication.id());
  }
  void openCapwellPairing(vantaline::PairingViewType,
                          platform::ui::NavigationController*) override {
    ++pairings;
  }
  void showHistoryAlert(const std::string& message) override { alerts.push_back(message); }
  std::vector<std::string> restarted;
  std::vector<std::string> alerts;
  int pairings = 0;
};

// A tap on a discontinued medication restarts it, unless an active one of the same medicine
// exists (the alert says so instead); a tap on a current one restarts nothing; the current card's
// connect action opens the cap pairing.
TEST_F(MedicationHistoryModelsTest, ADiscontinuedMedicationRestartsUnlessAnActiveCopyExists) {
  vantaline::registerMyMedicationsCells();
  storeTwiceDaily("MED_0040");
  storeTwiceDaily("MED_0040", kBerlinChangeDayStart);
  const UserMedication endedAlone = storeTwiceDaily("MED_0041", kBerlinChangeDayStart);
  auto host = std::make_shared<HistoryHost>();
  auto view =
      std::make_shared<vantaline::MedicationHistoryView>(platform::ui::Rect(0, 0, 375, 600));
  view->delegate = host;
  view->reloadMedications();
  view->layoutIfNeeded();
  ASSERT_EQ(view->viewModel.currentMedications.size(), 1u);
  ASSERT_EQ(view->viewModel.discontinuedMedications.size(), 2u);
  auto& table = *view->medicationTableView;
  view->didSelectRowAt(table, {0, 0});
  EXPECT_TRUE(host->restarted.empty());
  EXPECT_TRUE(host->alerts.empty());
  for (int row : {0, 1})
    view->didSelectRowAt(table, {1, row});
  EXPECT_EQ(host->restarted, std::vector<std::string>{endedAlone.id()});
  EXPECT_EQ(host->alerts,
            std::vector<std::string>{vantaline::localized("medication_exists_error_message")});

  auto card =
      std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(table.cellForRow({0, 0}));
  ASSERT_TRUE(card);
  ASSERT_TRUE(card->connectActionBlock);
  card->connectActionBlock();
  EXPECT_EQ(host->pairings, 1);
}

// A user who keeps no data in the cloud downloads nothing; the completion still runs, once, with
// nothing (no cloud service is installed here: a download would throw).
TEST_F(MedicationHistoryModelsTest, WithoutCloudSyncTheHistoryDownloadAnswersOnceWithNothing) {
  signIn("medication.history@example.com", "0a1b-2c3d-4e5f",
         [](vantaline::UserProfile& profile) { profile.setCloudOpt(false); });
  vantaline::MedicationHistoryViewModel model;
  std::vector<std::optional<std::string>> answers;
  model.syncMedicationHistory(
      [&answers](const std::optional<std::string>& error) { answers.push_back(error); });
  platform::RunLoop::main().runUntilIdle();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0]);
}

}  // namespace medicationhistorymodels
}  // namespace apptest
