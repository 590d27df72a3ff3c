// The irregular-heartbeat partner-app pop-up on the launched app's dashboard (composition root,
// web-service stand-in on loopback, virtual clock): skip stores now and holds off the reminder,
// skip without a delegate stores nothing, the dimmed background does not close it; "go" asks the
// stand-in for a session token and opens the partner page; a failed request opens nothing; a page
// that cannot be opened is reported without its address; the token reaches no log or report.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "ecg/cardiogram/SivaroManager.h"
#include "logging/CrashReporter.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/afib/IrregularHeartbeatDetectedAlertView.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"

namespace apptest {
namespace {

using vantaline::IrregularHeartbeatDetectedAlertView;
constexpr const char* kToken = "partner-session-7f3a";

class PartnerAppPopupTest : public ::testing::Test {
 protected:
  static constexpr const char* kEmail = "iris.irregular@example.org";

  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    standIn_->setSivaroSessionToken(kToken);
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    vantaline::CrashReporter::shared().reset();
    signInAtStandIn(*standIn_, kEmail, "Pulse#Check-44");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::launchApplication();
    settleRunLoop(app());
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    platform::ui::Application::shared().setOpenableSchemes({"https"});
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::Log::removeSink(log_);
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::ui::Application::shared().setOpenableSchemes({});
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  // The app's own dashboard screen (the first screen of the dashboard tab).
  std::shared_ptr<vantaline::DashboardViewController> dashboard() {
    auto delegate = vantaline::AppDelegate::current();
    if (!delegate || !delegate->window())
      return nullptr;
    if (!std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
            delegate->window()->rootViewController())) {
      vantaline::BaseViewController::showDashboardAsRoot();
      settleRunLoop(app(), 2);
    }
    auto tabs = std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
        delegate->window()->rootViewController());
    auto navigation = tabs ? std::dynamic_pointer_cast<platform::ui::NavigationController>(
                                 tabs->selectedViewController())
                           : nullptr;
    if (!navigation || navigation->viewControllers().empty())
      return nullptr;
    return std::dynamic_pointer_cast<vantaline::DashboardViewController>(
        navigation->viewControllers().front());
  }
  // The reading the pop-up speaks of: the user's latest, taken an hour ago, in which the monitor
  // found an irregular heartbeat. Not the user's first: the first-reading screen is behind them.
  static void storeIrregularReading() {
    platform::UserDefaults::standard()->setBool(true, "visitedBPMesurmentOnboardingFlow");
    const double startSeconds = platform::Clock::now().timeIntervalSince1970 - 3600;
    const auto start = static_cast<int64_t>(startSeconds * 1000);
    vantaline::BloodPressure reading;
    reading.setStartDate(start);
    reading.setTransferDate(start);
    reading.setSystolic(134);
    reading.setDiastolic(86);
    reading.setPulse(78);
    reading.setIrregularFlag(1);
    const int64_t offset =
        platform::TimeZone::current().secondsFromGMT(platform::Date(startSeconds));
    reading.setTimeZone(std::to_string(offset));
    reading.setMeasurementLocalDate(start + offset * 1000);
    storeRecord(reading);
  }
  // The blood-pressure tile's latest reading as the dashboard shows it.
  std::optional<vantaline::BloodPressure> shownLatestReading() {
    auto screen = dashboard();
    auto tile = screen && screen->bloodPressureDashboardView
                    ? screen->bloodPressureDashboardView->latestReadingView()
                    : nullptr;
    if (!tile || !tile->viewModel)
      return std::nullopt;
    return tile->viewModel->latestReading;
  }
  std::shared_ptr<IrregularHeartbeatDetectedAlertView> showPopup() {
    storeIrregularReading();
    // A new dashboard, which loads the stored reading.
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 2);
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
    auto screen = dashboard();
    EXPECT_TRUE(screen);
    if (!screen)
      return nullptr;
    screen->currentTileIndex = vantaline::DashboardViewController::bloodPressureTile;
    screen->showIrregularHeartbeatAlert();
    app().settle();
    return std::dynamic_pointer_cast<IrregularHeartbeatDetectedAlertView>(
        platform::ui::MessagePresenter::shared().current());
  }
  static platform::Value skipDate() {
    return platform::UserDefaults::standard()->objectForKey(
        IrregularHeartbeatDetectedAlertView::lastSkipTimeKey);
  }
  static const std::vector<std::string>& opened() {
    return platform::ui::Application::shared().openedURLs();
  }
  bool tokenLeaked() const {
    if (log_->contains(kToken))
      return true;
    auto& reporter = vantaline::CrashReporter::shared();
    for (const auto& error : reporter.recordedErrors())
      if (error.description().find(kToken) != std::string::npos)
        return true;
    for (const auto& line : reporter.breadcrumbs())
      if (line.find(kToken) != std::string::npos)
        return true;
    return false;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
};

TEST_F(PartnerAppPopupTest, SkipStoresNowAndTheDimmedBackgroundDoesNotClose) {
  auto popup = showPopup();
  ASSERT_TRUE(popup);
  // Behind the pop-up the dashboard shows the reading it speaks of, not the first-reading steps.
  const auto latest = shownLatestReading();
  ASSERT_TRUE(latest) << "the dashboard shows no reading";
  EXPECT_EQ(latest->irregularFlag(), 1);
  EXPECT_EQ(latest->systolic(), 134);
  EXPECT_EQ(popup->titleMessageLabel->text(), vantaline::localized("def_sivaro"));
  EXPECT_EQ(popup->topMessageLabel->text(),
            vantaline::localized("irregular_heart_beat_detected") +
                vantaline::localized("redirection_to_sivaro_message"));
  EXPECT_EQ(popup->positiveButton->currentTitle(), vantaline::localized("def_goto_sivaro"));
  EXPECT_FALSE(popup->popupConfig.dimTapHides);
  EXPECT_FALSE(popup->popupConfig.tapToHide);
  EXPECT_FALSE(popup->popupConfig.duration);
  auto window = platform::ui::MessagePresenter::shared().window();
  ASSERT_TRUE(window);
  (void)app().tapAt(window, {4, 4});
  app().settle();
  EXPECT_EQ(platform::ui::MessagePresenter::shared().current(), popup) << "background tap";
  {
    // build/app/gallery/PartnerAppPopup.png
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto written = platform::ui::snapshot(folder / "PartnerAppPopup.png");
    EXPECT_TRUE(written) << written.error().description();
  }

  ASSERT_TRUE(app().tap(popup->negativeButton));
  app().settle();
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
  auto stored = skipDate().asDate();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->timeIntervalSince1970, platform::Clock::now().timeIntervalSince1970);
  EXPECT_FALSE(vantaline::SivaroManager::shouldShowUsageReminder());

  // Without a delegate the pop-up goes and the date stays.
  platform::UserDefaults::standard()->removeObjectForKey(
      IrregularHeartbeatDetectedAlertView::lastSkipTimeKey);
  auto bare = IrregularHeartbeatDetectedAlertView::create();
  platform::ui::MessagePresenter::shared().show(bare, bare->popupConfig);
  app().settle();
  bare->skip();
  app().settle();
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
  EXPECT_FALSE(skipDate().isPresent());
}

TEST_F(PartnerAppPopupTest, GoAsksTheStandInAndOpensThePartnerPage) {
  auto popup = showPopup();
  ASSERT_TRUE(popup);
  const size_t before = opened().size();
  ASSERT_TRUE(app().tap(popup->positiveButton));
  settleRunLoop(app(), 10);
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
  ASSERT_EQ(opened().size(), before + 1);
  EXPECT_NE(opened().back().find("/?session_token=" + std::string(kToken) + "&locale=en-US"),
            std::string::npos);
  EXPECT_TRUE(vantaline::CrashReporter::shared().recordedErrors().empty());
  EXPECT_FALSE(tokenLeaked());
}

TEST_F(PartnerAppPopupTest, AFailedRequestOrAnUnopenablePageOpensNothingAndLeaksNoToken) {
  const size_t before = opened().size();
  standIn_->addFault("/new-session/sivaro",
                     sim::WebServiceStandIn::Fault::withErrorCode("NO_SUCH_CODE_FOR_SIVARO"));
  auto popup = showPopup();
  ASSERT_TRUE(popup);
  ASSERT_TRUE(app().tap(popup->positiveButton));
  settleRunLoop(app(), 10);
  EXPECT_EQ(opened().size(), before);
  EXPECT_EQ(alertMessage(), vantaline::localized("def_something_went_wrong"));
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));

  // The page's scheme cannot be opened: one report that does not carry the address.
  platform::ui::Application::shared().setOpenableSchemes({});
  popup = showPopup();
  ASSERT_TRUE(popup);
  ASSERT_TRUE(app().tap(popup->positiveButton));
  settleRunLoop(app(), 10);
  EXPECT_EQ(opened().size(), before);
  EXPECT_EQ(vantaline::CrashReporter::shared().recordedErrors().size(), 1u);
  EXPECT_FALSE(tokenLeaked());
}

}  // namespace
}  // namespace apptest
