// Reminders in the whole app as `vantaline` starts it: the composition root, the app delegate and
// its window, the web-service stand-in on loopback, the simulated radio and the virtual clock; no
// app service is installed here. The signed-in start downloads the user's reminders and plans
// their notifications; a blood-pressure reading brought by a transfer makes the dashboard ask
// whether to dismiss the reminder it satisfies; dismissing leaves the occurrences within the
// window out until they have passed; signing out leaves nothing pending.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "VelmoCommunicationLib.h"
#include "account/ProfileViewController.h"
#include "analytics/WQNotifications.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "data/TransferredModels.h"
#include "data/UserProfile.h"
#include "data/UserReminder.h"
#include "medication/Reminder.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "sync/VitalDataManager.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/ReminderTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

constexpr const char* kReminderRoadEmail = "reminder.road@example.org";
constexpr int64_t kMonday0758 = 1'699'862'280'000;  // Monday 2023-11-13 07:58 UTC
constexpr int64_t kMonday0700 = 1'699'858'800'000;

class ReminderRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    platform::TimeZone::setDefault(platform::TimeZone::create("UTC"));
    platform::Clock::source().asVirtualClock()->setWallTime(
        platform::Date(static_cast<double>(kMonday0758) / 1000.0));
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
    platform::TimeZone::setDefault(std::nullopt);
  }

  // The user signed in at the stand-in as an earlier sign-in left the phone.
  void launchSignedIn(const std::function<void()>& onThePhone) {
    markUserSignedIn(kReminderRoadEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kReminderRoadEmail);
    profile.setCountry(std::string("US"));
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    storeRecord(profile);
    onThePhone();
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    vantaline::launchApplication();
    settleRunLoop(*harness_, 30);
  }

  static std::vector<std::string> pending() {
    std::vector<std::string> ids;
    for (const auto& request : platform::UserNotificationCenter::current().pendingRequests())
      ids.push_back(request.identifier);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  static bool isPending(const std::string& id) {
    const auto ids = pending();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }

  // A blood-pressure reading as the monitor's transfer hands it to the vital-data manager.
  void transferReading(const std::string& startDate) {
    vantaline::BloodPressureVitalDataModel model;
    model.startDate = startDate;
    model.userId = 1;
    model.systolicBloodPressure = vantaline::DataMeasurement{int64_t{124}, {}, {}, {}};
    model.diastolicBloodPressure = vantaline::DataMeasurement{int64_t{81}, {}, {}, {}};
    model.pulse = vantaline::DataMeasurement{int64_t{66}, {}, {}, {}};
    std::optional<platform::Result<bool>> done;
    vantaline::VitalDataManager::shared().saveTransferredData(
        Dictionary{{vantaline::VELMOVitalDataBloodPressureKey,
                    vantaline::transferredList(
                        std::vector<vantaline::BloodPressureVitalDataModel>{model})}},
        Dictionary{{"VELMODeviceInformationLocalNameKey", Value("BLEsmart_00000200AB")},
                   {"VELMODeviceInformationDisplayNameKey", Value("VBP-200")},
                   {"VELMODeviceSeries", Value("other")}},
        false, [&](platform::Result<bool> result) { done = result; });
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return done.has_value(); },
                                                   std::chrono::seconds(30)));
    ASSERT_TRUE(*done && **done) << "the transfer brought a reading";
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

TEST_F(ReminderRoadTest, TheStartPlansTheRemindersAndAReadingDismissesTheOnesItSatisfies) {
  signInAtStandIn(*standIn_, kReminderRoadEmail, "Remind#Road-45");
  standIn_->storeRecords(
      kReminderRoadEmail, "/v2/sync/reminder",
      {Dictionary{{"id", Value("R")},
                  {"type", Value("measure")},
                  {"deleteFlag", Value("0")},
                  {"reminderDate", Value(int64_t{1234})},
                  {"reminderList",
                   Array{Value(Dictionary{{"hour", Value(8)},
                                          {"minute", Value(5)},
                                          {"enabled", Value(0)},
                                          {"days", Value(Dictionary{{"monday", Value(1)}})}}),
                         Value(Dictionary{{"hour", Value(10)},
                                          {"minute", Value(30)},
                                          {"enabled", Value(0)},
                                          {"days", Value(Dictionary{{"monday", Value(1)}})}})}}}});
  launchSignedIn([] {
    // A user reminder an earlier session left on the phone (the start does not ask for them).
    vantaline::UserReminder user;
    user.setId(1);
    user.setHour(10);
    user.setMinute(0);
    user.setEnabled(true);
    user.setDays(
        {vantaline::ReminderDay(std::nullopt, "monday", true, vantaline::ReminderSkipState::none)});
    storeRecord(user);
  });
  ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << "the start reaches the dashboard";
  EXPECT_TRUE(isPending("bpNotificationKey_R_1234_2_8_5")) << testing::PrintToString(pending());
  EXPECT_TRUE(isPending("bp_2_10_0")) << testing::PrintToString(pending());

  // The phone restarts, which takes the pending requests; the next start downloads nothing new
  // and plans the stored reminders itself.
  platform::ui::Application::shared().terminate();
  platform::ui::Application::shared().setDelegate(nullptr);
  harness_->settle();
  platform::UserNotificationCenter::current().removeAllPendingNotificationRequests();
  vantaline::launchApplication();
  settleRunLoop(*harness_, 30);
  EXPECT_EQ(pending(), (std::vector<std::string>{"bpNotificationKey_R_1234_2_10_30",
                                                 "bpNotificationKey_R_1234_2_8_5", "bp_2_10_0"}));

  // 08:00: the monitor brings the 07:00 reading; the dashboard asks 1.5 s after the post.
  platform::Clock::virtualClock()->runFor(120);
  platform::ui::MessagePresenter::shared().hideAll();
  transferReading("20231113070000");
  harness_->advance(0.6 + 1.6);
  auto alert = shownAlert();
  ASSERT_TRUE(alert && alert->tag() == 58) << "the skip question is shown";
  EXPECT_EQ(alert->titleMessageLabel->text(), "Reminder at 8:05 AM") << "the first one due";
  EXPECT_EQ(alert->positiveButton->currentTitle(), vantaline::localized("def_dismiss_reminder"));
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / "ReminderRoadSkipQuestion.png"));

  alert->positiveButtonAction();
  settleRunLoop(*harness_, 2);
  EXPECT_EQ(skipStates("R"), (std::vector<std::string>{"monday@8:5=1", "monday@10:30=1"}));
  EXPECT_FALSE(isPending("bpNotificationKey_R_1234_2_8_5"));
  EXPECT_FALSE(isPending("bpNotificationKey_R_1234_2_10_30"));
  EXPECT_TRUE(isPending("bp_2_10_0")) << "the user reminder is not a measurement reminder";

  // 10:31: the app becomes active again; both occurrences have passed and are planned again.
  platform::ui::Application::shared().enterBackground();
  platform::Clock::virtualClock()->runFor(2 * 3600 + 31 * 60);  // 10:31
  platform::ui::Application::shared().becomeActive();
  settleRunLoop(*harness_, 3);
  EXPECT_EQ(skipStates("R"), (std::vector<std::string>{"monday@8:5=0", "monday@10:30=0"}));
  EXPECT_TRUE(isPending("bpNotificationKey_R_1234_2_8_5"));
  EXPECT_TRUE(isPending("bpNotificationKey_R_1234_2_10_30"));

  // Sign-out from the profile: nothing stays pending for the next user.
  platform::ui::MessagePresenter::shared().hideAll();
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  auto profile =
      platform::ui::Storyboard::named("Profile")->instantiate<vantaline::ProfileViewController>(
          "ProfileViewController");
  ASSERT_TRUE(profile);
  auto stack =
      std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->selectedViewController());
  ASSERT_TRUE(stack);
  stack->pushViewController(profile, false);
  harness_->settle();
  auto button = profile->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(button && button->action);
  button->action(*button);
  harness_->settle();
  auto confirm = shownAlert();
  ASSERT_TRUE(confirm && confirm->positiveButton);
  // The new reading has not reached the cloud yet: the warning's sign-out button.
  ASSERT_EQ(confirm->messageLabel->text(), vantaline::localized("logout_unsync_data_message"));
  confirm->negetiveButtonAction();
  settleRunLoop(*harness_, 5);
  ASSERT_FALSE(vantaline::Authentication::isUserLoggedIn());
  EXPECT_EQ(pending(), std::vector<std::string>{});
}

// A dismissed measurement reminder is planned again once its time has gone, even when the app
// stays open in the foreground for days: the new day brings it back, and next Monday rings.
TEST_F(ReminderRoadTest, ADismissedReminderRingsAgainNextWeekWhileTheAppStaysOpen) {
  signInAtStandIn(*standIn_, kReminderRoadEmail, "Remind#Road-45");
  standIn_->storeRecords(
      kReminderRoadEmail, "/v2/sync/reminder",
      {Dictionary{{"id", Value("R")},
                  {"type", Value("measure")},
                  {"deleteFlag", Value("0")},
                  {"reminderDate", Value(int64_t{1234})},
                  {"reminderList",
                   Array{Value(Dictionary{{"hour", Value(8)},
                                          {"minute", Value(5)},
                                          {"enabled", Value(0)},
                                          {"days", Value(Dictionary{{"monday", Value(1)}})}})}}}});
  launchSignedIn([] {});
  ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << "the start reaches the dashboard";
  const std::string monday = "bpNotificationKey_R_1234_2_8_5";
  ASSERT_TRUE(isPending(monday)) << testing::PrintToString(pending());
  platform::ui::MessagePresenter::shared().hideAll();
  transferReading("20231113070000");
  harness_->advance(0.6 + 1.6);
  auto alert = shownAlert();
  ASSERT_TRUE(alert && alert->tag() == 58) << "the skip question is shown";
  alert->positiveButtonAction();
  settleRunLoop(*harness_, 2);
  ASSERT_FALSE(isPending(monday)) << "dismissed for today";

  // The app stays open until next Monday 08:00; it never leaves the foreground.
  platform::Clock::virtualClock()->runFor(7 * 86400 - 5 * 60);
  EXPECT_TRUE(isPending(monday)) << testing::PrintToString(pending());
  EXPECT_EQ(skipStates("R"), (std::vector<std::string>{"monday@8:5=0"}));
}

// A dismissed reminder leaves out only the occurrence it was dismissed for: with the phone in the
// background for weeks, each following Monday rings at 08:05 once; opened again after the time,
// the weekly request is back in their place and nothing rings twice.
TEST_F(ReminderRoadTest, ADismissedReminderRingsOnTheFollowingWeeksWhileTheAppIsInTheBackground) {
  signInAtStandIn(*standIn_, kReminderRoadEmail, "Remind#Road-45");
  standIn_->storeRecords(
      kReminderRoadEmail, "/v2/sync/reminder",
      {Dictionary{{"id", Value("R")},
                  {"type", Value("measure")},
                  {"deleteFlag", Value("0")},
                  {"reminderDate", Value(int64_t{1234})},
                  {"reminderList",
                   Array{Value(Dictionary{{"hour", Value(8)},
                                          {"minute", Value(5)},
                                          {"enabled", Value(0)},
                                          {"days", Value(Dictionary{{"monday", Value(1)}})}})}}}});
  launchSignedIn([] {});
  const std::string monday = "bpNotificationKey_R_1234_2_8_5";
  ASSERT_TRUE(isPending(monday)) << testing::PrintToString(pending());
  platform::ui::MessagePresenter::shared().hideAll();
  transferReading("20231113070000");
  harness_->advance(0.6 + 1.6);
  auto alert = shownAlert();
  ASSERT_TRUE(alert && alert->tag() == 58) << "the skip question is shown";
  alert->positiveButtonAction();
  settleRunLoop(*harness_, 2);
  platform::ui::Application::shared().enterBackground();

  constexpr int64_t kWeek = 7 * 86'400'000;
  const int64_t monday0805 = kMonday0758 + 7 * 60'000;
  auto ringing = [](int64_t at) {
    size_t count = 0;
    for (const auto& request : platform::UserNotificationCenter::current().pendingRequests())
      if (request.identifier.starts_with("bpNotificationKey_R_1234_") &&
          requestRingsAt(request, platform::Date::fromMilliseconds(at)))
        ++count;
    return count;
  };
  EXPECT_EQ(ringing(monday0805), 0u) << "dismissed for today";
  // A week on, the phone still in the background.
  platform::Clock::virtualClock()->runFor(7 * 86400 - 5 * 60);
  for (int week = 1; week <= vantaline::WQNotifications::weeksRungAfterASkip; ++week)
    EXPECT_EQ(ringing(monday0805 + week * kWeek), 1u)
        << "week " << week << ": " << testing::PrintToString(pending());

  // Opened on Tuesday: the weekly request again, once.
  platform::Clock::virtualClock()->runFor(86400);
  platform::ui::Application::shared().becomeActive();
  settleRunLoop(*harness_, 2);
  EXPECT_EQ(skipStates("R"), (std::vector<std::string>{"monday@8:5=0"}));
  EXPECT_EQ(pending(), (std::vector<std::string>{monday}));
}

}  // namespace
}  // namespace apptest
