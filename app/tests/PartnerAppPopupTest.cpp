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
#include "tests/DashboardReadingSupport.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/afib/IrregularHeartbeatDetectedAlertView.h"

namespace apptest {
namespace {

using vantaline::IrregularHeartbeatDetectedAlertView;
constexpr const char* kToken = "partner-session-7f3a";

class PartnerAppPopupTest : public ::testing::Test {
 protected:
  static constexpr const char* kEmail = "iris.irregular@example.org";

  // The log sink is added before sign-in and launch, so their lines are searched for the token as
  // well. Sign-in and the country choice come before the launch, which then starts with a known
  // user and region.
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    standIn_->setSivaroSessionToken(kToken);
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    // The reporter is shared by the whole process; errors left by an earlier test would spoil the
    // checks for no report and for exactly one.
    vantaline::CrashReporter::shared().reset();
    signInAtStandIn(*standIn_, kEmail, "Pulse#Check-44");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::launchApplication();
    settleRunLoop(app());
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    // Makes the partner page openable. The failure test empties this list later to reach the
    // branch where opening fails.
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

  std::shared_ptr<IrregularHeartbeatDetectedAlertView> showPopup() {
    // The reading the pop-up speaks of: the user's latest, in which the monitor found an
    // irregular heartbeat.
    storeLatestReading([](vantaline::BloodPressure& reading) { reading.setIrregularFlag(1); });
    // The dashboard is shown anew after the reading is stored, so that it displays that reading.
    auto screen = showDashboardAnew(app());
    EXPECT_TRUE(screen);
    // A function that returns a value cannot use gtest's ASSERT macros, hence the null return;
    // callers assert on the pointer. The cast below also gives null when another kind of pop-up is
    // showing.
    if (!screen)
      return nullptr;
    screen->currentTileIndex = vantaline::DashboardViewController::bloodPressureTile;
    screen->showIrregularHeartbeatAlert();
    app().settle();
    return std::dynamic_pointer_cast<IrregularHeartbeatDetectedAlertView>(
        platform::ui::MessagePresenter::shared().current());
  }
  // Reads the raw stored value, so a test can tell a missing skip date from a present one.
  static platform::Value skipDate() {
    return platform::UserDefaults::standard()->objectForKey(
        IrregularHeartbeatDetectedAlertView::lastSkipTimeKey);
  }
  // The list belongs to the shared application object, so the tests compare its size with a count
  // taken before the tap.
  static const std::vector<std::string>& opened() {
    return platform::ui::Application::shared().openedURLs();
  }
  // Searches the three places text can end up in here: the log, the descriptions of recorded
  // errors and the breadcrumbs. One hit is enough.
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
  const auto latest = dashboardLatestReading();
  // The reading is dereferenced in the next checks, so a dashboard without one has to end the test
  // here.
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
  // No duration is set, so the pop-up does not close by a timer either.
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
    // The picture is taken while the pop-up is still up; the tap on the negative button below
    // removes it.
    auto written = platform::ui::snapshot(folder / "PartnerAppPopup.png");
    EXPECT_TRUE(written) << written.error().description();
  }

  ASSERT_TRUE(app().tap(popup->negativeButton));
  app().settle();
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
  auto stored = skipDate().asDate();
  ASSERT_TRUE(stored);
  // Exact equality works because the clock is virtual. With a running clock the moment of the tap
  // and the moment of this check would differ.
  EXPECT_EQ(stored->timeIntervalSince1970, platform::Clock::now().timeIntervalSince1970);
  EXPECT_FALSE(vantaline::SivaroManager::shouldShowUsageReminder());

  // Without a delegate the pop-up goes and the date stays.
  platform::UserDefaults::standard()->removeObjectForKey(
      IrregularHeartbeatDetectedAlertView::lastSkipTimeKey);
  // This pop-up goes straight to the presenter and gets no delegate. The stored date was removed
  // just before, so finding none at the end shows that skip() wrote nothing.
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
  // Asserted before back() is used, which needs a list that is not empty.
  ASSERT_EQ(opened().size(), before + 1);
  // Just the tail of the address is compared, as the part before it comes from configuration. The
  // token belongs in this address; the last check makes sure it went nowhere else.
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
  // Closes the error message, so that the next current pop-up is the partner pop-up and not this
  // alert.
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));

  // The page's scheme cannot be opened: one report that does not carry the address.
  platform::ui::Application::shared().setOpenableSchemes({});
  popup = showPopup();
  ASSERT_TRUE(popup);
  ASSERT_TRUE(app().tap(popup->positiveButton));
  settleRunLoop(app(), 10);
  EXPECT_EQ(opened().size(), before);
  // Errors add up from SetUp on, so a count of one also shows that the failed request in the first
  // half recorded none.
  EXPECT_EQ(vantaline::CrashReporter::shared().recordedErrors().size(), 1u);
  EXPECT_FALSE(tokenLeaked());
}

}  // namespace
}  // namespace apptest
