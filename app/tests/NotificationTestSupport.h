// A fixture for the notification routes: the analytics fixture with the app's classes registered,
// an app delegate that launched (the centre's delegate, logging set up), an active application,
// web requests that are recorded and answered by the test, and the signed-in home: the dashboard
// tab bar with the dashboard, reminders, medication and report-history screens in their tabs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/NotificationRequests.h"
#include "analytics/WQNotifications.h"
#include "dashboard/DashboardViewController.h"
#include "medication/MedicationViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/TabBarTestSupport.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest {

// Records every request; answers the in-app message and the insight with what the test sets.
class RecordingRequests : public vantaline::NotificationRequests {
 public:
  void getInAppMessage(const platform::Dictionary& details, Completion completion) override {
    calls.push_back("getInAppMessage " + platform::Value(details).description());
    completion(inAppAnswer);
  }
  void getUser() override { calls.push_back("getUser"); }
  void requestInsight(Completion completion) override {
    calls.push_back("insight");
    completion(insightAnswer);
  }
  void sendEmailPairingInstructions(const std::string& deviceModel) override {
    calls.push_back("sendEmailPairingInstructions " + deviceModel);
  }
  void trackDevicePairingInstructions(bool sendEmail,
                                      const std::optional<std::string>& deviceModel) override {
    calls.push_back(std::string("trackDevicePairingInstructions ") +
                    (sendEmail ? "true" : "false") + " " + deviceModel.value_or("-"));
  }
  void updatePushNotificationToken() override { calls.push_back("updatePushNotificationToken"); }
  void syncPartnerCardiograms() override { calls.push_back("syncPartnerCardiograms"); }

  std::vector<std::string> calls;
  platform::Dictionary inAppAnswer{{"success", platform::Value(false)}};
  platform::Dictionary insightAnswer{{"success", platform::Value(false)}};
};

// Stand-ins of the tab screens that notifications select (the medication tab is the app's own).
class TestRemindersScreen : public vantaline::BaseViewController {};
class TestReportHistoryScreen : public vantaline::BaseViewController {};

class NotificationAppTest : public AnalyticsAppTest {
 protected:
  // Blood-pressure readings {systolic, diastolic, pulse}, oldest first, one every `spacing`
  // seconds, the newest `spacing` seconds before now (UTC).
  static void storePressures(const std::vector<std::array<int64_t, 3>>& values, int64_t spacing) {
    const int64_t now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970);
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      const auto count = static_cast<int64_t>(values.size());
      for (int64_t i = 0; i < count; ++i) {
        vantaline::BloodPressure reading;
        reading.setStartDate((now - spacing * (count - i)) * 1000);
        reading.setTimeZone("0");
        reading.updateMeasurementLocalDate();
        reading.setSystolic(values[i][0]);
        reading.setDiastolic(values[i][1]);
        reading.setPulse(values[i][2]);
        (*database)->add(reading, platform::db::UpdatePolicy::all);
      }
    }));
  }
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    vantaline::registerAppClasses();
    auto& registry = platform::ui::ClassRegistry::shared();
    registry.registerClass<TestRemindersScreen>("RemindersViewController");
    registry.registerClass<TestReportHistoryScreen>("ReportHistoryViewController");
    requests_ = std::make_shared<RecordingRequests>();
    vantaline::installServices({.notificationRequests = requests_});
    delegate_ = std::make_shared<vantaline::AppDelegate>();
    platform::ui::Application::shared().setDelegate(delegate_);
    delegate_->didFinishLaunching({});
    // The screens are shown in the harness's window rather than the launch's own.
    delegate_->setWindow(app().window());
    platform::ui::Application::shared().becomeActive();
  }
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate_.reset();
    AnalyticsAppTest::TearDown();
  }

  // The signed-in home with the dashboard's tab selected.
  void showHome() {
    dashboard_ = std::make_shared<vantaline::DashboardViewController>();
    reminders_ = std::make_shared<TestRemindersScreen>();
    medication_ =
        platform::ui::Storyboard::named("Medication")
            ->instantiate<vantaline::MedicationViewController>("MedicationViewController");
    reports_ = std::make_shared<TestReportHistoryScreen>();
    // Titled as the shipped entries title their screens: the shortcuts find the tabs by title.
    reminders_->setTitle("Reminders");
    medication_->setTitle("Medication");
    tabs_ = std::make_shared<vantaline::DashboardTabBarViewController>();
    tabs_->setViewControllers({vantaline::BaseNavigationController::make(dashboard_),
                               vantaline::BaseNavigationController::make(reminders_),
                               vantaline::BaseNavigationController::make(medication_),
                               vantaline::BaseNavigationController::make(reports_)},
                              false);
    labelTabsAsShipped(*tabs_);
    app().show(tabs_);
  }
  static platform::DeliveredNotification notification(const std::string& identifier,
                                                      platform::Value userInfo = {}) {
    platform::NotificationRequest request;
    request.identifier = identifier;
    request.userInfo = std::move(userInfo);
    return platform::UserNotificationCenter::current().deliver(request);
  }
  int posted(const std::string& name) {
    auto all = app().notificationsPosted();
    return static_cast<int>(std::count(all.begin(), all.end(), name));
  }
  // Collects the objects posted with a notification name.
  std::shared_ptr<std::vector<platform::Value>> observe(const std::string& name) {
    auto seen = std::make_shared<std::vector<platform::Value>>();
    observers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, [seen](const platform::Notification& n) { seen->push_back(n.object); }));
    return seen;
  }
  vantaline::WQNotifications& notifications() { return vantaline::WQNotifications::shared(); }
  platform::UserNotificationCenter& center() { return platform::UserNotificationCenter::current(); }

  std::shared_ptr<RecordingRequests> requests_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
  std::shared_ptr<vantaline::DashboardTabBarViewController> tabs_;
  std::shared_ptr<vantaline::DashboardViewController> dashboard_;
  std::shared_ptr<TestRemindersScreen> reminders_;
  std::shared_ptr<vantaline::MedicationViewController> medication_;
  std::shared_ptr<TestReportHistoryScreen> reports_;
  std::vector<platform::NotificationCenter::Token> observers_;
};

}  // namespace apptest
