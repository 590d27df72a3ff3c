// Setting up the sound thermometer in the started app: the registration body sent to
// "/user-device" and the device stored on the phone after a Boolean true, a text "true" that
// counts as failure, a device the phone cannot store, a microphone refused at the system's request
// that ends on the failure result, and the buttons of the two ways in. Pictures go to
// build/app/gallery/Temperature-*.png.
#include <gtest/gtest.h>

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/pairing/PairingCompleteViewController.h"
#include "devices/thermometer/EnablingYourThermometerDeviceViewController.h"
#include "platform/foundation/Json.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "screen/BaseNavigationController.h"
#include "tests/DatabaseTestSupport.h"
#include "tests/TemperatureScreensTestSupport.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "user/UserProfileManager.h"

namespace apptest::temperature {
namespace {

using platform::Value;
using vantaline::EnablingYourThermometerDeviceViewController;
using vantaline::localized;

class ThermometerSetUpTest : public TemperatureAppTest {
 protected:
  void SetUp() override {
    TemperatureAppTest::SetUp();
    offerThermometer();
    // The microphone is granted for the tests by default, so that a tap gets as far as the
    // registration; the case about a refusal sets its own permission.
    platform::audio::AudioSimulator::setRecordPermission(
        platform::audio::RecordPermission::granted);
  }
  void TearDown() override {
    // Released before the base tear-down, since a fixture member would otherwise keep the screens
    // alive until after the app is gone.
    nav_.reset();
    TemperatureAppTest::TearDown();
  }
  std::shared_ptr<EnablingYourThermometerDeviceViewController> open(
      vantaline::PairingViewType type) {
    auto screen = std::make_shared<EnablingYourThermometerDeviceViewController>();
    screen->viewType = type;
    nav_ = std::make_shared<vantaline::BaseNavigationController>();
    // A plain screen lies under the set-up screen, so it is not the root of its stack. The view
    // type is set before the screen enters the window, because the bar buttons depend on it.
    nav_->setViewControllers({std::make_shared<vantaline::BaseViewController>(), screen}, false);
    delegate_->window()->setRootViewController(nav_);
    app().settle();
    return screen;
  }
  // Null when any other kind of screen is on top, so asserting the result also proves that the
  // flow has left the set-up screen. Needs open() first, which fills nav_.
  std::shared_ptr<vantaline::PairingCompleteViewController> result() {
    return std::dynamic_pointer_cast<vantaline::PairingCompleteViewController>(
        nav_->topViewController());
  }
  // Counts from the last clearJournal(). A body that does not parse to a dictionary is left out,
  // so a malformed registration shows up as a missing one in the size checks.
  std::vector<platform::Dictionary> registrations() const {
    std::vector<platform::Dictionary> bodies;
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" && entry.path == "/user-device")
        if (auto body = platform::Json::parse(entry.body); body && body->isDictionary())
          bodies.push_back(*body->asDictionary());
    return bodies;
  }
  static std::optional<vantaline::ConnectedDevice> storedThermometer() {
    auto database = platform::db::Database::open();
    // Empty in two cases: the database does not open, or it holds no such device.
    return database ? vantaline::ConnectedDevice::device("model_tq_415d_k", false, **database)
                    : std::nullopt;
  }
  std::shared_ptr<platform::ui::NavigationController> nav_;
};

TEST_F(ThermometerSetUpTest, ARegistrationSendsTheBodyAndStoresTheDeviceOnThePhone) {
  auto screen = open(vantaline::PairingViewType::add);
  EXPECT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("set-up")));
  EXPECT_EQ(screen->navigationItem().rightBarButtonItem()->title, localized("def_skip"));
  standIn_->clearJournal();
  EXPECT_EQ(apptest::mainButtonLookFault(*screen->yesBtn), std::nullopt);
  ASSERT_TRUE(app().tap(screen->yesBtn));
  settleRunLoop(app(), 5);
  const auto bodies = registrations();
  ASSERT_EQ(bodies.size(), 1u);
  const auto& body = bodies[0];
  EXPECT_EQ(body.get("deviceLocalName"), Value("model_tq_415d_k"));
  // The flags travel as the integers 0 and 1, not as Booleans, and the user list is an array even
  // for the single user 1.
  EXPECT_EQ(body.get("autoSync"), Value(int64_t{0}));
  EXPECT_EQ(body.get("isActive"), Value(int64_t{1}));
  EXPECT_EQ(body.get("deviceType"), Value("iOS"));
  EXPECT_EQ(body.get("app"), Value("TDM"));
  EXPECT_EQ(body.get("macAddress"), Value(""));
  EXPECT_EQ(body.get("userNumberList"), Value(platform::Array{Value(int64_t{1})}));
  // The key must be absent altogether; an empty or null value would fail here.
  EXPECT_FALSE(body.contains("userNumberInDevice"));
  auto shown = result();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->isSuccessfulPairing);
  auto device = storedThermometer();
  ASSERT_TRUE(device);
  EXPECT_EQ(device->autoSync(), 0);
}

TEST_F(ThermometerSetUpTest, FailuresEndOnTheFailureResultAndStoreNothing) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  // The microphone case changes the simulator's permission and does not set it back, so a case
  // that needs the microphone granted has to stand before it.
  const std::vector<Case> cases{
      {"text true",
       [&] {
         // The request itself succeeds, but "true" is a text here and only the Boolean counts as
         // success.
         standIn_->addFault("/user-device",
                            sim::WebServiceStandIn::Fault::withBody(R"({"success": "true"})"));
       }},
      {"microphone refused at the request",
       [] {
         // Both settings are needed: the system asks only while the permission is undetermined,
         // and the answer to that request is then no.
         platform::audio::AudioSimulator::setRecordPermission(
             platform::audio::RecordPermission::undetermined);
         platform::audio::AudioSimulator::setPermissionRequestAnswer(false);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    auto screen = open(vantaline::PairingViewType::add);
    ASSERT_TRUE(app().tap(screen->yesBtn));
    settleRunLoop(app(), 5);
    auto shown = result();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->isSuccessfulPairing);
    EXPECT_FALSE(shownAlert()) << "no alert, the result screen";
    EXPECT_FALSE(storedThermometer());
  }
}

// The web service registers the thermometer but the phone cannot store it: the result is the
// failure, so that the next reading offers the set-up again instead of finding no thermometer.
TEST_F(ThermometerSetUpTest, AStoreThatFailsAfterTheWebServiceEndsOnTheFailureResult) {
  auto screen = open(vantaline::PairingViewType::add);
  // The thermometer chosen in the device list, as the pairing flow passes it.
  screen->selectedDeviceModel =
      vantaline::ConnectedDeviceManager::shared().thermometerDeviceModel();
  // Without a model nothing could be stored anyway, and the failure would no longer come from the
  // database.
  ASSERT_TRUE(screen->selectedDeviceModel);
  standIn_->clearJournal();
  // The screen is already open, so the closed database meets the registration and not the building
  // of the screen. The run loop has to settle inside the lambda, as the answer and the attempt to
  // store come only while it runs. A failed ASSERT in here leaves just the lambda; the checks
  // below still run.
  apptest::withUnopenableDatabase(app().sandbox(), [&] {
    ASSERT_TRUE(app().tap(screen->yesBtn));
    settleRunLoop(app(), 5);
  });
  ASSERT_EQ(registrations().size(), 1u) << "the web service was asked and answered success";
  auto shown = result();
  ASSERT_TRUE(shown);
  EXPECT_FALSE(shown->isSuccessfulPairing);
  EXPECT_TRUE(app().isShowingText(localized("thermometer_unsuccessful_title")));
  EXPECT_TRUE(app().isShowingText(localized("def_connect_again")));
  EXPECT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("set-up-not-stored")));
  EXPECT_FALSE(storedThermometer());
}

TEST_F(ThermometerSetUpTest, AFullOfflineUserIsRegisteredOnThePhoneOnly) {
  auto& registry = vantaline::ConnectedDeviceManager::shared();
  // Read before the country changes, so the second pass of the loop can put the same list back.
  const auto withThermometer = registry.loadDeviceConfigList();  // the region that offers it
  selectCountry("DE");
  vantaline::UserProfile profile;
  profile.setEmailAddress(kEmail);
  profile.setCountry(std::string("DE"));
  profile.setLocale("en-US");
  profile.setIsFullOffline(true);
  store(profile);
  ASSERT_TRUE(vantaline::UserProfileManager::isFullOfflineUser());
  setOnline(false);
  // The pass without device information comes first because it stores nothing. The other way
  // round, the thermometer stored by the catalogued pass would still be found in the next one.
  for (bool catalogued : {false, true}) {
    SCOPED_TRACE(catalogued);
    // Without device information nothing can be stored: the overlay still ends, with a failure.
    registry.setDeviceConfigList(
        catalogued ? withThermometer : vantaline::ConnectedDeviceManager::PairDeviceModelList());
    // Makes sure the swap took effect: the checks below expect false in the first pass and true in
    // the second, both taken from this model.
    EXPECT_EQ(registry.thermometerDeviceModel() != nullptr, catalogued);
    standIn_->clearJournal();
    auto screen = open(vantaline::PairingViewType::add);
    ASSERT_TRUE(app().tap(screen->yesBtn));
    app().advance(1);
    // Looked for on the set-up screen's own view, although the result screen already lies on top
    // of it.
    EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()))
        << "the busy overlay ends";
    auto shown = result();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->isSuccessfulPairing, registry.thermometerDeviceModel() != nullptr);
    EXPECT_EQ(storedThermometer().has_value(), registry.thermometerDeviceModel() != nullptr);
    EXPECT_TRUE(registrations().empty()) << "nothing goes to the web service";
  }
  setOnline(true);
}

TEST_F(ThermometerSetUpTest, FromTheDashboardThereIsNoBackButtonAndCancelCloses) {
  auto root = std::make_shared<vantaline::BaseViewController>();
  delegate_->window()->setRootViewController(root);
  app().settle();
  auto screen = std::make_shared<EnablingYourThermometerDeviceViewController>();
  screen->viewType = vantaline::PairingViewType::dashboard;
  auto navigation = std::make_shared<vantaline::BaseNavigationController>();
  // Here the set-up screen is alone in its stack and presented over the root, so there is nothing
  // to go back to and leaving means dismissing the whole navigation.
  navigation->setViewControllers({screen}, false);
  root->present(navigation, false);
  app().settle();
  EXPECT_FALSE(screen->navigationItem().leftBarButtonItem());
  EXPECT_EQ(screen->navigationItem().rightBarButtonItem()->title, localized("def_cancel"));
  screen->skipButtonAction();
  // The dismissal is given a second to finish before the root is asked what it still presents.
  app().advance(1);
  EXPECT_FALSE(root->presentedViewController());
}

}  // namespace
}  // namespace apptest::temperature
