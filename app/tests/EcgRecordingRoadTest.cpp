// An ECG recording through the whole app as `vantaline` starts it (composition root, app
// delegate, splash, main run loop, web-service stand-in on loopback, virtual clock): the splash
// sets the kit up, an opener pushes the app's recording screen with the configuration the kit
// bridge builds from the user's settings, the simulated microphone hears a single-lead recorder
// for 40 s, and the finished recording is stored once with its trace image while the pushed
// result scene holds a detached copy; nothing is posted and nothing is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "RitmovaKitLite.h"
#include "data/DataManager.h"
#include "data/EKGRecord.h"
#include "data/UserEKGSettings.h"
#include "data/UserProfile.h"
#include "ecg/EKGConnectivityManager.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/recording/EKGBaseKVQEcgMonitorViewController.h"
#include "ecg/recording/EKGResultScenes.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/EcgTestSupport.h"

namespace apptest {
namespace {

using vantaline::EKGBaseKVQEcgMonitorViewController;
using vantaline::EKGRecord;

// Opens the recording screen as the intro screens do: pushed, with itself as the menu's delegate.
class RecordingOpener : public vantaline::BaseViewController,
                        public vantaline::EKGBaseKVQEcgMonitorViewControllerDelegate {
 public:
  std::vector<std::string> heard;
  std::shared_ptr<EKGBaseKVQEcgMonitorViewController> open(
      const std::optional<vantaline::EKGDeviceModel>& model = std::nullopt) {
    auto config = vantaline::EKGConnectivityManager::shared().recordingConfiguration(model);
    auto screen = EKGBaseKVQEcgMonitorViewController::initWithConfig(config);
    if (!screen)
      return nullptr;
    screen->recordingDelegate =
        std::dynamic_pointer_cast<EKGBaseKVQEcgMonitorViewControllerDelegate>(shared_from_this());
    navigationController()->pushViewController(screen, true);
    return screen;
  }
  void ekgSettingsOptionsAction() override { heard.push_back("settings"); }
  void ekgDeviceListAction() override { heard.push_back("devices"); }
  void manageOrientationWithIsOrientationRequired(bool required) override {
    heard.push_back(required ? "orientation required" : "orientation free");
  }
};

class EcgRecordingRoadTest : public ::testing::Test {
 protected:
  static constexpr const char* kEmail = "rita.rhythm@example.org";

  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    stopRecorderTone();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    ritmova::KVQManager::sharedInstance().setEcgFilesDirectory(std::nullopt);
    standIn_.reset();
    harness_.reset();
  }

  platform::ui::AppHarness& app() { return *harness_; }

  // A signed-in user in the United States whose ECG settings name the recorder, started as
  // `vantaline` starts.
  void startSignedIn(const std::string& deviceType, int64_t leads = 1) {
    signInAtStandIn(*standIn_, kEmail, "Sinus#Rhythm-72");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(std::string("US"));
    profile.setIsSynced(true);
    storeRecord(profile);
    vantaline::UserEKGSettings settings;
    settings.setEmailAddress(kEmail);
    settings.setDeviceType(deviceType);
    settings.setLeadsConfig(leads);
    settings.set(vantaline::UserEKGSettings::kFilterType, platform::Value(int64_t{2}));
    settings.set(vantaline::UserEKGSettings::kMainsFilter, platform::Value(int64_t{60}));
    storeRecord(settings);
    vantaline::launchApplication();
    settleRunLoop(app());
    ASSERT_TRUE(platform::files::createDirectories(platform::Sandbox::documents() / "ecgfiles"));
    opener_ = std::make_shared<RecordingOpener>();
    app().show(vantaline::BaseNavigationController::make(opener_));
    app().settle();
  }

  // Runs the clock in small steps until the predicate holds or the seconds have passed.
  bool runUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds && !done(); t += 0.05)
      app().advance(0.05);
    return done();
  }

  static std::vector<EKGRecord> storedRecordings() {
    auto database = platform::db::Database::open();
    if (!database)
      return {};
    return (*database)->objects<EKGRecord>().toVector();
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<RecordingOpener> opener_;
};

TEST_F(EcgRecordingRoadTest, FortySecondsOfToneBecomeOneStoredRecordAndItsResultScene) {
  startSignedIn("KVQDeviceTypeMobile");
  auto kit = ritmova::KVQManager::sharedInstance().uiConfiguration();
  ASSERT_TRUE(kit) << "the splash set the kit up";
  EXPECT_EQ(kit->appName, std::optional<std::string>("Tandry"));
  ASSERT_TRUE(ritmova::KVQManager::sharedInstance().configuration());
  EXPECT_FALSE(ritmova::KVQManager::sharedInstance().configuration()->showRecordingConfirmation());

  playRecorderTone(40);
  standIn_->clearJournal();
  const auto postedBefore = app().notificationsPosted().size();
  auto screen = opener_->open();
  ASSERT_TRUE(screen);
  app().settle();
  ASSERT_TRUE(runUntil(
      [&] {
        return std::dynamic_pointer_cast<vantaline::EKGRecordingResultScene>(
                   app().topViewController()) != nullptr;
      },
      90))
      << "the result scene comes after the recording";

  auto result =
      std::dynamic_pointer_cast<vantaline::EKGResultsViewController>(app().topViewController());
  ASSERT_TRUE(result) << "not the combined monitor's";
  auto recordings = storedRecordings();
  ASSERT_EQ(recordings.size(), 1u);
  const EKGRecord& stored = recordings.front();
  EXPECT_EQ(stored.app(), std::optional<std::string>("TDM"));
  EXPECT_EQ(stored.syncTimestamp(), 0) << "waits for the next upload";
  ASSERT_TRUE(stored.device());
  EXPECT_EQ(stored.device()->deviceType(), "KVQDeviceTypeMobile");
  ASSERT_TRUE(stored.config());
  EXPECT_EQ(stored.config()->deviceType(), "KVQDeviceTypeMobile");
  EXPECT_EQ(stored.config()->leadsConfig(), 1);
  EXPECT_EQ(stored.config()->filterType(), 2);
  EXPECT_EQ(stored.config()->maxDuration(), 30);
  EXPECT_EQ(stored.config()->frequency(), 60);
  ASSERT_TRUE(stored.evaluationResult());
  EXPECT_FALSE(stored.evaluationResult()->paiResult().empty());
  EXPECT_GT(stored.measurementDate(), 0);
  EXPECT_TRUE(platform::files::exists(platform::Sandbox::documents() / "ecgfiles-images" /
                                      ("ecg-" + stored.uuid() + ".png")))
      << "the trace image is drawn";

  ASSERT_TRUE(result->viewModel);
  ASSERT_TRUE(result->viewModel->ekgRecord);
  EXPECT_EQ(result->viewModel->ekgRecord->uuid(), stored.uuid());
  EXPECT_FALSE(result->viewModel->ekgRecord->isManaged()) << "a detached copy";
  auto stack = app().navigationStack();
  ASSERT_GE(stack.size(), 3u);
  EXPECT_EQ(stack[stack.size() - 2], screen) << "the recording screen stays below";

  runUntil([] { return false; }, 2);
  auto posted = app().notificationsPosted();
  for (size_t i = postedBefore; i < posted.size(); ++i) {
    EXPECT_NE(posted[i], "dashboardResetOrientation");
    EXPECT_EQ(posted[i].rfind("ekg", 0), std::string::npos) << posted[i];
  }
  for (const auto& entry : standIn_->journal())
    EXPECT_EQ(entry.path.find("ekg"), std::string::npos) << "nothing goes up: " << entry.path;
}

}  // namespace
}  // namespace apptest
