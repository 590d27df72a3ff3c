// The medication report, the my-day cards and the my-medications card through the whole app as
// `vantaline` starts it: the composition root, the app delegate and its window, the web-service
// stand-in on loopback, the simulated radio and the virtual clock; no app service is installed
// here. Screens are drawn to build/app/gallery/MedicationReport-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Milliseconds.h"
#include "data/DataManager.h"
#include "data/ReminderDay.h"
#include "data/ReminderTime.h"
#include "data/UserProfile.h"
#include "medication/MedicationManager.h"
#include "medication/MedicationReading.h"
#include "medication/MedicationViewController.h"
#include "medication/MyDayMedicationCell.h"
#include "medication/MyDayView.h"
#include "medication/MyMedicationsCells.h"
#include "medication/MyMedicationsView.h"
#include "medication/UserMedication.h"
#include "medication/report/MedicationReportCell.h"
#include "medication/report/MedicationReportViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "region/RegionSettingsManager.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"

namespace apptest::medicationreportroad {
namespace {

namespace fs = std::filesystem;
using platform::Value;
using vantaline::localized;

constexpr const char* kEmail = "medication.report@example.org";

class MedicationReportRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace("phone");
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    // Six in the morning: every dose of the day still lies ahead.
    const platform::Calendar calendar = platform::Calendar::current();
    platform::Clock::source().asVirtualClock()->setWallTime(
        calendar.dateBySettingHour(6, 0, 0, calendar.startOfDay(platform::Clock::now()))
            .value_or(platform::Clock::now()));
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  static platform::Date dayStart(int daysAgo) {
    const platform::Calendar calendar = platform::Calendar::current();
    return calendar
        .dateByAdding(platform::Calendar::Component::day, -daysAgo,
                      calendar.startOfDay(platform::Clock::now()))
        .value_or(platform::Clock::now());
  }
  // Once a day at the hour on every weekday, started 20 days ago.
  static vantaline::UserMedication daily(const std::string& name, int hour) {
    vantaline::UserMedication m;
    m.setMedicineID("MED_" + name);
    m.setStartDate(vantaline::milliseconds(dayStart(20)));
    m.setId(m.medicineID() + "_" + std::to_string(m.startDate()));
    m.setMedicineName(name);
    // The strengths these medicines are taken in.
    const std::map<std::string, std::string> doses = {
        {"Aspirin", "100 mg"}, {"Lisinopril", "10 mg"}, {"Metformin", "500 mg"}};
    const auto dose = doses.find(name);
    m.setDosage(dose == doses.end() ? "10 mg" : dose->second);
    m.setFrequencyDay(1);
    std::vector<vantaline::ReminderDay> days;
    for (const char* day :
         {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"})
      days.emplace_back(std::nullopt, day, true, vantaline::ReminderSkipState::none);
    m.setReminderDays(days);
    m.setReminderTime({vantaline::ReminderTime(hour, 0)});
    m.setSyncTimestamp(vantaline::currentTimeMilliseconds());
    return m;
  }
  static void intake(const vantaline::UserMedication& m, int daysAgo, const char* status) {
    const int64_t at = vantaline::milliseconds(dayStart(daysAgo)) + 9 * 3'600'000;
    vantaline::MedicationReading r;
    r.setMedicationId(m.id());
    r.setReadingId(m.id() + "_" + std::to_string(at));
    r.setConsumedTime(at);
    r.setOriginalConsumedTime(at);
    r.setStatus(status);
    r.setTimeZone(std::to_string(platform::TimeZone::current().secondsFromGMT(
        platform::Date(static_cast<double>(at / 1000)))));
    r.setUpdatedTimestamp(at);
    r.setSyncTimestamp(at);
    storeRecord(r);
  }

  void launchSignedIn(const std::vector<vantaline::UserMedication>& medications) {
    signInAtStandIn(*standIn_, kEmail, "Report#Pass-11");
    markUserSignedIn(kEmail);
    markTutorialsSeen();
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    storeRecord(profile);
    for (auto medication : medications)
      storeRecord(medication);
    vantaline::launchApplication();
    settleRunLoop(app());
  }
  std::shared_ptr<vantaline::MedicationViewController> openMedicationTab() {
    auto tabs = vantaline::dashboardTabBarRoot();
    EXPECT_TRUE(tabs);
    auto index = tabs ? tabs->tabIndex("MedicationViewController") : std::nullopt;
    EXPECT_TRUE(index);
    if (!index)
      return nullptr;
    EXPECT_TRUE(app().tap(tabs->tabItemView(*index)));
    settleRunLoop(app(), 1);
    return std::dynamic_pointer_cast<vantaline::MedicationViewController>(appTopScreen());
  }
  static std::shared_ptr<vantaline::MyDayMedicationCell> row(const vantaline::MyDayView& page,
                                                             const std::string& name) {
    for (const auto& cell : page.medicationTableView->visibleCells())
      if (auto shown = std::dynamic_pointer_cast<vantaline::MyDayMedicationCell>(cell))
        if (shown->medicineModel && shown->medicineModel->medicineName == name)
          return shown;
    return nullptr;
  }
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("MedicationReport-" + name + ".png");
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

// Medication, History, then the report as the history's report button pushes it: this month so
// far, one row per medicine with its numbers and its ring filled to the share taken.
TEST_F(MedicationReportRoadTest, TheReportOpensFromTheHistoryWithARowAndARingPerMedicine) {
  const auto morning = daily("Lisinopril", 9);
  const auto evening = daily("Metformin", 20);
  launchSignedIn({morning, evening});
  // This month's days before today: the morning one taken twice and skipped once, the evening
  // one taken once.
  const int past =
      static_cast<int>(platform::Calendar::current()
                           .dateComponents({platform::Calendar::Component::day}, dayStart(0))
                           .day.value_or(1)) -
      1;
  if (past >= 3) {
    intake(morning, 1, "consumed");
    intake(morning, 2, "consumed");
    intake(morning, 3, "skipped");
    intake(evening, 1, "consumed");
  }
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(app().tap(screen->segment->buttons[2]));
  settleRunLoop(app(), 1);
  const auto& items = screen->navigationItem().rightBarButtonItems;
  ASSERT_EQ(items.size(), 1u) << "the history's create-report button";
  ASSERT_TRUE(app().tap(items[0]->customView));
  settleRunLoop(app(), 3);
  auto report =
      std::dynamic_pointer_cast<vantaline::MedicationReportViewController>(appTopScreen());
  ASSERT_TRUE(report) << "the history's report button opens the report";
  EXPECT_EQ(report->title(), localized("medication_report_title"));
  EXPECT_TRUE(report->noReportsView->isHidden());
  ASSERT_EQ(report->viewModel.medicationsForSelectedPeriod.size(), 2u);
  std::vector<std::shared_ptr<vantaline::MedicationReportCell>> rows;
  for (const auto& cell : report->reportsTableView->visibleCells())
    if (auto shown = std::dynamic_pointer_cast<vantaline::MedicationReportCell>(cell))
      rows.push_back(shown);
  ASSERT_EQ(rows.size(), 2u);
  // The rings start 0.01 s after their rows and fill over 2 s.
  settleRunLoop(app(), 3);
  const int64_t due = past + 1;  // the days of the month up to today, today included
  for (const auto& shown : rows) {
    const bool isMorning = shown->medicineNameLabel->text() == "Lisinopril";
    SCOPED_TRACE(shown->medicineNameLabel->text());
    EXPECT_EQ(shown->totalDosesUnderConsumeLabel->text(), std::to_string(due));
    if (past >= 3) {
      const int64_t taken = isMorning ? 2 : 1;
      EXPECT_EQ(shown->dosesConsumedLabel->text(), std::to_string(taken) + "/");
      EXPECT_EQ(shown->dosesSkippedLabel->text(), isMorning ? "1/" : "0/");
      EXPECT_EQ(shown->medicationProgressPercentageLabel->text(),
                std::to_string(taken * 100 / due) + "%");
      EXPECT_NEAR(shown->circularGraph->value(), 100.0 * taken / due, 1e-9)
          << "the ring reached its share";
    }
  }
  EXPECT_TRUE(platform::ui::snapshot(gallery("TwoRows")));

  report->backAction();
  settleRunLoop(app(), 1);
  EXPECT_EQ(appTopScreen(), screen);
}

// My day with three medicines: one taken, one skipped, one open and still to come (not marked
// late); each card shows its state.
// The my-medications card of the same user.
TEST_F(MedicationReportRoadTest, MyDayShowsTakenSkippedAndOpenCardsAndMyMedicationsItsCards) {
  launchSignedIn({daily("Aspirin", 8), daily("Lisinopril", 12), daily("Metformin", 20)});
  auto screen = openMedicationTab();
  ASSERT_TRUE(screen);
  auto& page = *screen->allDayView;
  auto taken = row(page, "Aspirin");
  ASSERT_TRUE(taken);
  ASSERT_TRUE(app().tap(taken->medicationConsumedButton));
  settleRunLoop(app(), 2);
  auto skipped = row(page, "Lisinopril");
  ASSERT_TRUE(skipped);
  ASSERT_TRUE(app().tap(skipped->medicationSkippedButton));
  settleRunLoop(app(), 2);

  struct Case {
    const char* name;
    const char* status;
    const char* border;
    bool takenArea;
  };
  for (const Case& c : {Case{"Aspirin", "consumed", "#009E6A", true},
                        Case{"Lisinopril", "skipped", "#7B92AA", true},
                        Case{"Metformin", "unconsumed", "#E6F0F7", false}}) {
    SCOPED_TRACE(c.name);
    auto shown = row(page, c.name);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->medicineModel->status, c.status);
    EXPECT_EQ(shown->medicationBackgroundView->layer()->borderColor,
              vantaline::colorFromHexString(c.border, 1));
    EXPECT_EQ(!shown->medicationTakenView->isHidden(), c.takenArea);
  }
  EXPECT_EQ(row(page, "Metformin")->medicineReminderTime->text(),
            localized("def_reminders_label") + ": 8:00 PM");
  EXPECT_TRUE(platform::ui::snapshot(gallery("MyDayThreeStates")));

  ASSERT_TRUE(app().tap(screen->segment->buttons[1]));
  settleRunLoop(app(), 1);
  auto card = std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(
      screen->myMedicationsView->tableView->cellForRow({0, 0}));
  ASSERT_TRUE(card);
  EXPECT_EQ(card->titleLabel->text(), "Aspirin");
  EXPECT_EQ(card->reminderTimeLabel->text(), localized("def_reminders_label") + ": 8:00 AM");
  EXPECT_TRUE(card->capStatusAndButtonStackView->isHidden());
  EXPECT_TRUE(platform::ui::snapshot(gallery("MyMedications")));
}

// Discontinuing a medication: it is sent ended at today's last second and deleted; a refusal
// changes nothing here; an accepted one withdraws its reminders.
TEST_F(MedicationReportRoadTest, DiscontinuingSendsTheEndOfTodayAndARefusalChangesNothing) {
  const auto aspirin = daily("Aspirin", 8);
  launchSignedIn({aspirin});
  auto& center = platform::UserNotificationCenter::current();
  const std::string own = "reminder_" + aspirin.id() + "_2_8_0";
  platform::NotificationRequest request;
  request.identifier = own;
  center.add(request, nullptr);
  settleRunLoop(app(), 1);
  auto pendingOwn = [&center, &aspirin] {
    int found = 0;
    for (const auto& waiting : center.pendingRequests())
      if (waiting.identifier.find("reminder_" + aspirin.id() + "_") != std::string::npos)
        ++found;
    return found;
  };
  ASSERT_GT(pendingOwn(), 0);
  auto discontinue = [&] {
    standIn_->clearJournal();
    bool answered = false;
    vantaline::MyMedicationsViewModel::deleteMedication(
        aspirin, [&](const platform::Dictionary&) { answered = true; });
    settleRunLoop(app(), 3);
    EXPECT_TRUE(answered);
  };
  standIn_->addFault("/sync/usermedication",
                     sim::WebServiceStandIn::Fault::withErrorCode("PROCESSING_ERROR"));
  discontinue();
  EXPECT_GT(pendingOwn(), 0) << "refused: nothing changes";
  EXPECT_EQ(vantaline::UserMedication::activeMedications(true).size(), 1u);

  discontinue();
  const platform::Calendar calendar = platform::Calendar::current();
  const int64_t lastSecond =
      vantaline::milliseconds(calendar.startOfDay(platform::Clock::now())) + 86'400'000 - 1000;
  bool sent = false;
  for (const auto& entry : standIn_->journal())
    if (entry.method == "POST" && entry.body.find("\"deleteFlag\":\"1\"") != std::string::npos) {
      sent = true;
      EXPECT_NE(entry.body.find("\"endDate\":" + std::to_string(lastSecond)), std::string::npos)
          << entry.body;
    }
  EXPECT_TRUE(sent);
  EXPECT_EQ(pendingOwn(), 0);
  EXPECT_TRUE(vantaline::UserMedication::activeMedications(true).empty());
}

}  // namespace
}  // namespace apptest::medicationreportroad
