// Pairing a telehealth monitor in the app as `vantaline` starts it (composition root, web-service
// stand-in on loopback, simulated radio, virtual clock): My devices, the telehealth selection,
// the instruction steps and the get-ready screen lead to the pairing screen, which pairs the
// simulated monitor, registers it at "/user-device", stores it and shows the result; the
// failures end in their pop-ups. Screens are drawn to build/app/gallery/TelehealthPairing-*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/mydevices/ConnectedDeviceViewController.h"
#include "devices/mydevices/TDMigratedDevicesDataTransferViewController.h"
#include "devices/pairing/PairingScenes.h"
#include "devices/pairing/SelectedTDMigratedDeviceViewModel.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/DebugMockTransferData.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairingCompleteViewController.h"
#include "devices/telehealth/TeleHealthPairingDeviceSelectionViewController.h"
#include "devices/telehealth/TeleHealthPairingIntroViewController.h"
#include "devices/telehealth/TeleHealthPairingViewController.h"
#include "platform/bluetooth/CentralManager.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AnimatedImageView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppClasses.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/BloodPressureMonitor.h"
#include "sim/radio/SimulatedRadio.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"

namespace apptest::telehealthpairingscreenroadtest {
namespace {

namespace fs = std::filesystem;
using vantaline::localized;
using vantaline::PairingViewType;
using vantaline::TeleHealthPairingIntroViewController;
using vantaline::TeleHealthPairingViewController;

constexpr const char* kEmail = "tele.screen@example.org";
// The radio advertises this spelling, while the app's records are looked up under the form that
// lowercasedLocalName gives, so the tests compare stored and shown names with the converted text.
const std::string kMonitorName = "THBP1_00000300C7";  // TH-BP1: included group 768
// The stored uuid is compared with this text as it stands, so its upper-case spelling counts.
const char* kMonitorId = "5B6E2C1A-7D34-4F0B-9A8E-1C2D3E4F5A6B";

// GoogleTest builds a new fixture object for each test, so the members below start empty.
// Process-wide state, such as the shared managers and the default database configuration, outlives
// the object; a test that changes it has to keep that in mind.
class TelehealthPairingScreenRoadTest : public ::testing::Test {
 protected:
  // Everything the app talks to is in place before a test launches it. The radio starts without
  // devices: a test that wants a monitor calls addMonitor, and one that wants a fruitless scan
  // leaves it out.
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    // The condition is never true, so the loop runs its full 200 seconds of virtual time. That
    // outlasts the 60-second scan a test may have left running, whose end would otherwise fall
    // after the objects it needs are gone.
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }
  // The result tells whether the condition held before the time ran out. The app is settled in
  // both cases, after the result was taken, so a state that passes quickly has to be checked again
  // by the caller.
  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    app().settle();
    return reached;
  }
  // Lets a fixed time pass, whatever happens in it. The first call handles what is due already and
  // settles the app; then the seconds are turned into whole milliseconds, so 0.25 becomes 250 and
  // fractions of a millisecond are dropped.
  void run(double seconds) {
    runUntil([] { return false; }, 0);
    platform::RunLoop::main().runUntil([] { return false; },
                                       std::chrono::milliseconds(int(seconds * 1000)));
    app().settle();
  }
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    // Does nothing if the folder is there already, so snapshots can be taken in whatever order the
    // tests run. The name "Intro" gives gallery/TelehealthPairing-Intro.png.
    fs::create_directories(folder);
    return folder / ("TelehealthPairing-" + name + ".png");
  }
  // Gives null when the screen on top is of another type, so the tests use it both to fetch a
  // screen and, polled inside runUntil, to wait for one.
  template <class T>
  static std::shared_ptr<T> top() {
    return std::dynamic_pointer_cast<T>(appTopScreen());
  }
  // Picks the journal's requests whose path is exactly the given one, in journal order. Requests
  // answered with an error are included, which is how the refusal test can still count one; the
  // HTTP method is not looked at.
  std::vector<sim::WebServiceStandIn::JournalEntry> sent(const std::string& path) const {
    std::vector<sim::WebServiceStandIn::JournalEntry> out;
    for (const auto& entry : standIn_->journal())
      if (entry.path == path)
        out.push_back(entry);
    return out;
  }
  // An empty result means either that the database did not open or that it holds no such record.
  // The test with the wrong key therefore restores the configuration before it calls this.
  static std::optional<vantaline::ConnectedDevice> storedMonitor() {
    auto database = platform::db::Database::open();
    // Opening can fail as a whole or give an empty handle, and both have to be ruled out before
    // the double dereference below.
    if (!database || !*database)
      return std::nullopt;
    (*database)->refresh();
    return vantaline::ConnectedDevice::device(
        vantaline::ConnectedDevice::lowercasedLocalName(kMonitorName), true, **database);
  }

  // The simulated TH-BP1 holding two readings, advertising.
  void addMonitor() {
    // Relies on the radio made in SetUp. The device is put on the air last, once its information,
    // behaviour and readings are set, so a scan cannot meet it half prepared.
    sim::BloodPressureMonitor::DeviceInformation information;
    information.modelNumber = "TH-BP1";
    monitor_ = sim::BloodPressureMonitor::create(
        kMonitorName, platform::UUID::fromString(kMonitorId), information);
    sim::BloodPressureMonitor::Behaviour behaviour;
    behaviour.notifyCurrentTimeWithReadings = true;
    monitor_->setBehaviour(behaviour);
    std::vector<sim::BloodPressureReading> readings;
    // Two readings that can be told apart: the first has systolic 124 and 20 in the fifth time
    // field, the second 125 and 21.
    for (uint16_t i = 0; i < 2; ++i) {
      sim::BloodPressureReading r;
      r.systolic = 124 + i;
      r.diastolic = 80;
      r.pulseRate = 64;
      r.timeStamp = std::array<uint16_t, 6>{2026, 12, 29, 7, static_cast<uint16_t>(20 + i), 0};
      readings.push_back(r);
    }
    monitor_->setReadings(readings);
    radio_->addDevice(monitor_);
  }

  // The ASSERT inside needs a function that returns void. When it fails, it ends this helper and
  // not the calling test, which then goes on to its own next check.
  void launchSignedIn() {
    signInAtStandIn(*standIn_, kEmail, "Road#Pass-12");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
    vantaline::registerApplicationClassesAndRecords();
    // The user is signed in by now, and the database has to be open before the profile can be
    // stored in it.
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    storeRecord(profile);
    // Comes after sign-in, country, class registration, database and profile, so the app starts
    // with a signed-in user whose profile it can already read.
    vantaline::launchApplication();
    settleRunLoop(app());
    // Written after the launch, so it replaces whatever the launch may have put under this key.
    platform::UserDefaults::standard()->setBool(false, "telehealthCodeValidationEnabled");
  }

  // My devices as the profile opens it, then the telehealth selection with TH-BP1 chosen.
  std::shared_ptr<vantaline::ConnectedDeviceViewController> openSelection() {
    auto devices = platform::ui::Storyboard::named("Profile")
                       ->instantiate<vantaline::ConnectedDeviceViewController>(
                           "ConnectedDeviceViewController");
    auto navigation = appNavigation();
    // EXPECT is used in the helpers that return a value, since GoogleTest's ASSERT macros compile
    // only in void functions. The plain checks that follow do the early return.
    EXPECT_TRUE(devices && navigation);
    if (!devices || !navigation)
      return nullptr;
    navigation->pushViewController(devices, false);
    app().settle();
    EXPECT_TRUE(app().tap(devices->teleHealthButtonWhenNoDeviceAvailable));
    EXPECT_TRUE(runUntil(
        [] { return top<vantaline::TeleHealthPairingDeviceSelectionViewController>() != nullptr; },
        10));
    auto selection = top<vantaline::TeleHealthPairingDeviceSelectionViewController>();
    // The failed wait above has been recorded already. My devices is returned all the same, and
    // walkToIntro then finds no selection screen and gives null.
    if (!selection)
      return devices;
    // The row is found by the model's identifier, so the order of the list may change without
    // touching the tests. The table has its models in section 0.
    for (size_t row = 0; row < selection->deviceModels.size(); ++row)
      if (selection->deviceModels[row]->identifier == "TH-BP1") {
        EXPECT_TRUE(app().selectRow(selection->deviceListTableView, {0, static_cast<int>(row)}));
      }
    return devices;
  }

  // From the chosen row through the steps to the get-ready screen.
  std::shared_ptr<TeleHealthPairingIntroViewController> walkToIntro() {
    // Walks selection, step 1, step 2, step 3 and get-ready by tapping the real buttons, and
    // fetches each screen anew after the tap that should open it. A missing screen is recorded and
    // ends the walk with null, so callers check the result before using it. The TH-BP1 row must
    // have been chosen by openSelection.
    auto selection = top<vantaline::TeleHealthPairingDeviceSelectionViewController>();
    EXPECT_TRUE(selection);
    if (!selection)
      return nullptr;
    EXPECT_TRUE(app().tap(selection->startPairingButton));
    auto step1 = top<vantaline::TeleHealthInstructionsStep1ViewController>();
    EXPECT_TRUE(step1);
    if (!step1)
      return nullptr;
    // The expected text is read from the model the screen itself holds, so a change of wording in
    // the model data needs no change here.
    EXPECT_EQ(step1->titleLabel->text(), step1->selectedTelehealthDeviceModel->instructionForStep1);
    EXPECT_TRUE(app().tap(step1->nextButton));
    auto step2 = top<vantaline::TeleHealthInstructionsStep2ViewController>();
    EXPECT_TRUE(step2) << "TH-BP1 is of category 0: its second step follows";
    if (!step2)
      return nullptr;
    EXPECT_TRUE(app().tap(step2->nextButton));
    auto step3 = top<vantaline::TeleHealthInstructionsStep3ViewController>();
    EXPECT_TRUE(step3);
    if (!step3)
      return nullptr;
    EXPECT_EQ(step3->titleLabel->text(), step3->selectedTelehealthDeviceModel->instructionForStep3);
    EXPECT_EQ(step3->descriptionLabel->text(),
              step3->selectedTelehealthDeviceModel->instructionMessageForStep3);
    // The heading stands as far from the text under it as that text from the tip.
    const auto heading = step3->titleLabel->frame();
    const auto body = step3->descriptionLabel->frame();
    // Each gap has its own minimum of 16 points: if the heading ends at 100, the text may start at
    // 116 or below, and the tip has to start at least 16 under the end of the text.
    EXPECT_GE(body.minY() - heading.maxY(), 16) << "the heading keeps clear of the text";
    EXPECT_GE(step3->tipLabel->frame().minY() - body.maxY(), 16);
    // A get-ready screen still follows here, so the button reads as a plain next; the wording that
    // begins pairing is expected on that later screen.
    EXPECT_EQ(step3->nextButton->currentTitle(), localized("def_next"));
    EXPECT_TRUE(app().tap(step3->nextButton));
    auto intro = top<TeleHealthPairingIntroViewController>();
    EXPECT_TRUE(intro);
    return intro;
  }

  // Signed in, from My devices through the steps to the pairing screen, which starts searching.
  std::shared_ptr<TeleHealthPairingViewController> openPairingScreen() {
    // Used by the tests that put no monitor on the air, so the screen it returns is searching with
    // nothing to find. Null means that some stage was missed.
    launchSignedIn();
    if (!openSelection())
      return nullptr;
    auto intro = walkToIntro();
    // The order of the two conditions matters: the button is touched only when the screen exists.
    if (!intro || !app().tap(intro->nextButton))
      return nullptr;
    return top<TeleHealthPairingViewController>();
  }

  // Optional, so that SetUp and TearDown decide exactly when the harness is built and destroyed,
  // not the fixture's own construction.
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  // Stays null in tests that do not call addMonitor.
  std::shared_ptr<sim::BloodPressureMonitor> monitor_;
};

// Follows the successful road to its end. The app passes through searching, pairing and complete
// while the virtual clock runs, and the test catches each state by polling the title or the top
// screen before it checks the details of that state.
TEST_F(TelehealthPairingScreenRoadTest, TheMonitorIsPairedRegisteredStoredAndShownOnItsCard) {
  addMonitor();
  launchSignedIn();
  auto devices = openSelection();
  ASSERT_TRUE(devices);
  auto intro = walkToIntro();
  ASSERT_TRUE(intro);
  // A reference into the object that the get-ready screen holds; it stays valid because intro is
  // kept for the whole test.
  const auto& model = *intro->selectedDeviceModel;
  EXPECT_EQ(intro->viewType, PairingViewType::edit) << "the selection's flow goes on";
  EXPECT_EQ(intro->titleLabel->text(), model.introductionMessage);
  EXPECT_EQ(intro->nextButton->currentTitle(), localized("def_next_begin_pairing"));
  EXPECT_TRUE(intro->tipLabel->isHidden());
  EXPECT_TRUE(intro->pairingIntroImageView->image());
  auto bar = intro->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->title, localized("def_cancel"));
  ASSERT_TRUE(platform::ui::snapshot(gallery("Intro")));

  ASSERT_TRUE(app().tap(intro->nextButton));
  auto pairing = top<TeleHealthPairingViewController>();
  ASSERT_TRUE(pairing);
  EXPECT_EQ(pairing->viewType, PairingViewType::edit);
  // The searching state is checked straight after the tap, before the loop is run on towards the
  // connection, because the texts and the cancel button change once the monitor is connected.
  EXPECT_EQ(pairing->titleLabel->text(), model.searchingMessage);
  EXPECT_FALSE(pairing->cancelPairButton->isHidden());
  EXPECT_EQ(pairing->cancelPairButton->currentTitle(), localized("def_cancel"));
  EXPECT_TRUE(pairing->bluetoothAnimationImage->isHidden());
  EXPECT_TRUE(pairing->navigationItem().hidesBackButton);

  // Connected: the pairing texts, the animation, no way to cancel.
  ASSERT_TRUE(runUntil([&] { return pairing->titleLabel->text() == model.pairingMessage; }, 60));
  EXPECT_FALSE(pairing->cancelPairButton->isEnabled());
  EXPECT_EQ(pairing->cancelPairButton->alpha(), 0);
  EXPECT_EQ(pairing->descriptionLabel->alpha(), 0);
  EXPECT_FALSE(pairing->bluetoothAnimationImage->isHidden());
  ASSERT_TRUE(platform::ui::snapshot(gallery("InProgress")));
  // The Bluetooth sign is what tells the user pairing goes on: on screen it changes picture
  // from one frame's time to the next.
  {
    // Reads the pixels now drawn where the Bluetooth sign stands. An empty result means that the
    // snapshot failed or the sign has no area, which the assertion on the first reading rules out.
    const auto sign = [&] {
      auto screen = platform::ui::snapshotImage();
      std::vector<platform::graphics::Pixel> pixels;
      if (!screen)
        return pixels;
      const auto& view = *pairing->bluetoothAnimationImage;
      // Converting to nullptr gives window coordinates, in points. The snapshot is addressed in
      // pixels, hence the scale: at scale 2, a box from 100 to 150 points covers pixels 200 to
      // 299.
      const auto box = view.convertRectTo(view.bounds(), nullptr);
      const double scale = screen->scale();
      for (int y = int(box.minY() * scale); y < int(box.maxY() * scale); ++y)
        for (int x = int(box.minX() * scale); x < int(box.maxX() * scale); ++x)
          pixels.push_back(screen->pixel(x, y).value_or(platform::graphics::Pixel{}));
      return pixels;
    };
    const auto first = sign();
    ASSERT_FALSE(first.empty());
    run(0.25);
    // Pixels that differ prove an animation only while the same state is shown. If pairing had
    // ended in the meantime, the difference could come from another screen.
    ASSERT_EQ(pairing->titleLabel->text(), model.pairingMessage) << "still pairing";
    EXPECT_TRUE(sign() != first) << "the sign shows the same picture a frame later";
  }

  ASSERT_TRUE(runUntil(
      [] { return top<vantaline::TeleHealthPairingCompleteViewController>() != nullptr; }, 60));
  // The registration as the web service receives it.
  auto posts = sent("/user-device");
  // Exactly one request: a registration sent twice fails here, as does one that was left out.
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts.front().method, "POST");
  auto body = platform::Json::parse(posts.front().body);
  // Both texts are parsed before they are compared, so the layout of the file does not count. The
  // body carries the monitor's uuid and local name, so a change of kMonitorId or kMonitorName has
  // to be made in this fixture too.
  auto goldenText = platform::files::readText(platform::testing::fixturesFolder() /
                                              "TelehealthDeviceRegistration.json");
  ASSERT_TRUE(goldenText);
  auto golden = platform::Json::parse(*goldenText);
  ASSERT_TRUE(body && golden);
  EXPECT_EQ(*body, *golden) << posts.front().body;

  auto stored = storedMonitor();
  ASSERT_TRUE(stored) << "stored with this app's devices";
  EXPECT_TRUE(stored->isTeleHealth());
  EXPECT_EQ(stored->uuid(), kMonitorId);
  // The stored name is the model's, while the advertised name is kept separately as the local
  // name.
  EXPECT_EQ(stored->name(), "TH-BP1");

  auto result = top<vantaline::TeleHealthPairingCompleteViewController>();
  EXPECT_TRUE(result->isSuccessfulPairing);
  EXPECT_TRUE(result->isDataTransferred) << "the two readings came with the pairing";
  EXPECT_EQ(result->titleLabel->text(), model.pairingSuccessMessageWithData);
  EXPECT_EQ(result->nextButton->currentTitle(), localized("def_got_it_label"));
  ASSERT_TRUE(app().tap(result->nextButton));
  run(2);
  // Compares the objects, not just their type: the My devices screen opened at the start is on top
  // again, rather than a new one.
  EXPECT_EQ(appTopScreen(), devices) << "the flow is dismissed";
  ASSERT_TRUE(devices->deviceList);
  std::vector<std::string> names;
  for (const auto& device : *devices->deviceList)
    names.push_back(device.deviceLocalName());
  // The whole list is compared, so a duplicate entry for the monitor would fail as surely as a
  // missing one.
  EXPECT_EQ(names, std::vector<std::string>{
                       vantaline::ConnectedDevice::lowercasedLocalName(kMonitorName)});
  EXPECT_FALSE(devices->devicesCollectionView->isHidden());
}

// The first part gets its failure from a real scan and answers it through the buttons. The rest
// hands error codes straight to the screen's callback, so that each answer can be checked without
// staging the failure on the radio link.
TEST_F(TelehealthPairingScreenRoadTest, FailuresEndInTheirPopUpsAndAnswers) {
  auto pairing = openPairingScreen();
  ASSERT_TRUE(pairing);
  const std::string domain = platform::Bundle::main().bundleIdentifier();

  // Nothing on the air: the 60-second scan ends as not found (6029).
  ASSERT_TRUE(runUntil([] { return shownAlert() != nullptr; }, 90));
  EXPECT_EQ(shownAlert()->tag(), TeleHealthPairingViewController::kBluetoothOffOrNotFoundTag);
  EXPECT_EQ(alertMessage(), localized("pairing_device_not_found"));
  // The failed scan has been counted once, before the user chooses to search again.
  EXPECT_EQ(pairing->pairErrorRetryCount, 1);
  // "pairing_search_again" scans anew; the cancel question stops it and "def_no" scans again.
  ASSERT_TRUE(tapPopUpButton(app(), localized("pairing_search_again")));
  // The manager holds its delegate weakly, so lock() gives a screen only if one is registered and
  // still alive. Here that shows the new search has the pairing screen to report to.
  ASSERT_TRUE(vantaline::ConnectivityManager::shared().pairDelegateZKMTelehealth.lock());
  ASSERT_TRUE(app().tap(pairing->cancelPairButton));
  EXPECT_EQ(shownAlert()->tag(), TeleHealthPairingViewController::kCancelOrRefusedTag);
  EXPECT_EQ(alertMessage(), localized("legacy_cancel_pairing_message"));
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_no")));
  EXPECT_EQ(appTopScreen(), pairing);

  // One failure and its expected answer: arrange prepares the radio, code is the error given to
  // the screen, and tag and message are what the pop-up must carry. what names the case in a
  // failure report.
  struct Case {
    const char* what;
    std::function<void()> arrange;
    int64_t code;
    int tag;
    std::string message;
  };
  // The cases run in this order on one radio and one screen. Code 6016 comes twice and ends in
  // different pop-ups depending on the radio's authorization and state. The cancelled session
  // arranges nothing, so it runs with the radio still off from the case before and must
  // nevertheless be answered as not found.
  const std::vector<Case> cases{
      {"Bluetooth not allowed",
       [&] {
         radio_->setAuthorization(platform::bluetooth::ManagerAuthorization::Denied);
         radio_->setState(platform::bluetooth::ManagerState::Unauthorized);
       },
       6016, TeleHealthPairingViewController::kBluetoothUnauthorizedTag,
       vantaline::BaseViewController::bluetoothStatusMessage(true)},
      {"Bluetooth off",
       [&] {
         // The authorization has to be given back, since the denial set by the previous case would
         // otherwise still hold and this case would not be about a switched-off radio alone.
         radio_->setAuthorization(platform::bluetooth::ManagerAuthorization::AllowedAlways);
         radio_->setState(platform::bluetooth::ManagerState::PoweredOff);
       },
       6016, TeleHealthPairingViewController::kBluetoothOffOrNotFoundTag,
       localized("bluetooth_off_message")},
      {"a cancelled session", [] {}, 6026,
       TeleHealthPairingViewController::kBluetoothOffOrNotFoundTag,
       localized("pairing_device_not_found")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    // Gives the changed radio state time to reach the app before the failure is reported, because
    // the answer to 6016 depends on that state.
    run(1);
    pairing->telehealthPairingDidFail(platform::Error(domain, c.code));
    app().settle();
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->tag(), c.tag);
    EXPECT_EQ(alertMessage(), c.message);
    // Cleared after each case, so that the next check of shownAlert cannot be met by the pop-up of
    // the case before.
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
  // The radio is on again for the last failure, so the result screen cannot be put down to the
  // Bluetooth state.
  radio_->setState(platform::bluetooth::ManagerState::PoweredOn);

  // Any other failure: the result screen, failed.
  pairing->telehealthPairingDidFail(platform::Error(domain, 6019));
  app().settle();
  auto result = top<vantaline::TeleHealthPairingCompleteViewController>();
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->isSuccessfulPairing);
}

// Here the monitor itself pairs, and it is the web service that says no. Nothing may be kept on
// the device in that case: the record belongs in the database only once the registration is
// accepted.
TEST_F(TelehealthPairingScreenRoadTest, ARefusedRegistrationStoresNothingAndOkLeaves) {
  addMonitor();
  launchSignedIn();
  ASSERT_TRUE(openSelection());
  auto intro = walkToIntro();
  ASSERT_TRUE(intro);
  // The fault is tied to this one path and set after the sign-in, so the requests made before it
  // are answered normally. It has to be in place before the tap, which sets the pairing and its
  // registration going.
  standIn_->addFault("/user-device", sim::WebServiceStandIn::Fault::withErrorCode("invalid_grant"));
  ASSERT_TRUE(app().tap(intro->nextButton));
  auto pairing = top<TeleHealthPairingViewController>();
  ASSERT_TRUE(pairing);
  ASSERT_TRUE(runUntil([] { return shownAlert() != nullptr; }, 90));
  EXPECT_EQ(shownAlert()->tag(), TeleHealthPairingViewController::kCancelOrRefusedTag);
  EXPECT_EQ(alertMessage(), localized("def_error_invalid_grant"));
  // The refused request is in the journal as well; one entry shows that it was sent and not
  // repeated by the time the pop-up is up.
  EXPECT_EQ(sent("/user-device").size(), 1u);
  EXPECT_FALSE(storedMonitor());
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_ok"), 1));
  EXPECT_EQ(appTopScreen(), intro) << "def_ok leaves the pairing screen";
}

// No monitor is on the air, so what gets registered and stored can come only from the sample data.
TEST_F(TelehealthPairingScreenRoadTest, TheDebugMockPairingRegistersAndStoresTheSampleMonitor) {
  auto pairing = openPairingScreen();
  ASSERT_TRUE(pairing);
  // The sample is asked for with the same model the screen uses. The comparisons below count on
  // getting the same values for that model as mockPairDevice does.
  const auto sample =
      vantaline::DebugMockTransferData::mockDeviceInformation(pairing->selectedDeviceModel.get());
  const std::string uuid = sample.get("VELMODeviceInformationUUIDKey").stringOr("");
  // A missing key would turn into an empty text, and the later uuid checks would then say little.
  ASSERT_FALSE(uuid.empty());

  pairing->mockPairDevice();
  // Checked before the loop runs, so the in-progress state must be set within the call to
  // mockPairDevice itself.
  EXPECT_EQ(pairing->titleLabel->text(), pairing->selectedDeviceModel->pairingMessage)
      << "the in-progress state first";
  EXPECT_FALSE(pairing->cancelPairButton->isEnabled());
  // The limit of 30 seconds is shorter than the 60-second scan, so the search that the screen had
  // started cannot time out first within this wait.
  ASSERT_TRUE(runUntil(
      [] { return top<vantaline::TeleHealthPairingCompleteViewController>() != nullptr; }, 30));
  auto posts = sent("/user-device");
  ASSERT_EQ(posts.size(), 1u);
  auto body = platform::Json::parse(posts.front().body);
  ASSERT_TRUE(body && body->asDictionary());
  const auto& sentInfo = *body->asDictionary();
  EXPECT_EQ(sentInfo.get("uuid"), platform::Value(uuid));
  EXPECT_EQ(sentInfo.get("deviceLocalName"),
            platform::Value(vantaline::ConnectedDevice::lowercasedLocalName(
                sample.get("VELMODeviceInformationLocalNameKey").stringOr(""))));
  EXPECT_EQ(sentInfo.get("deviceSerialID"), sample.get("VELMODeviceInformationSerialIdKey"));
  EXPECT_TRUE(top<vantaline::TeleHealthPairingCompleteViewController>()->isSuccessfulPairing);
  // storedMonitor looks for kMonitorName, while the sample has a local name of its own, so the
  // lookup is spelled out here.
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database && *database);
  (*database)->refresh();
  auto stored = vantaline::ConnectedDevice::device(
      vantaline::ConnectedDevice::lowercasedLocalName(
          sample.get("VELMODeviceInformationLocalNameKey").stringOr("")),
      true, **database);
  ASSERT_TRUE(stored) << "the sample monitor is stored";
  EXPECT_EQ(stored->uuid(), uuid);
}

// Three ways in which the get-ready screen does not go on to pairing, followed by cancel. Each
// part has to leave the same screen on top for the next, which is why pop-ups are hidden and the
// radio and the transfer mark are put back in between.
TEST_F(TelehealthPairingScreenRoadTest, TheIntroRefusesWithoutBluetoothAndWhileATransferRuns) {
  launchSignedIn();
  ASSERT_TRUE(openSelection());
  auto intro = walkToIntro();
  ASSERT_TRUE(intro);

  // Unknown state (0) counts as off.
  radio_->setState(platform::bluetooth::ManagerState::Unknown);
  // The new radio state needs a moment to reach the app; a tap made at once could still be judged
  // by the old one.
  run(1);
  // The tap itself succeeds, as the button is enabled; the refusal shows in the pop-up and in the
  // screen that stays on top.
  ASSERT_TRUE(app().tap(intro->nextButton));
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(shownAlert()->tag(), 0);
  EXPECT_EQ(alertMessage(), localized("bluetooth_off_message"));
  EXPECT_EQ(appTopScreen(), intro);
  platform::ui::MessagePresenter::shared().hideAll();
  radio_->setState(platform::bluetooth::ManagerState::PoweredOn);
  run(1);

  // A transfer running: the wait message, nothing starts.
  auto& shared = vantaline::ConnectivityManager::shared();
  // The mark sits on a shared manager that outlives this test, so it is taken back below;
  // otherwise the tests that follow in the same process would find a transfer running.
  shared.setIsSyncingStatus(true);
  ASSERT_TRUE(app().tap(intro->nextButton));
  EXPECT_EQ(alertMessage(), localized("def_readings_transfer_wait"));
  EXPECT_EQ(appTopScreen(), intro);
  platform::ui::MessagePresenter::shared().hideAll();
  shared.setIsSyncingStatus(false);

  // The older app's migration test: its transfer screen, not the pairing.
  {
    // This record lives in memory only and is not stored, which is what makes the transfer screen
    // end at once.
    vantaline::ConnectedDevice older;
    older.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(kMonitorName));
    older.setApp("TD");
    auto migrated = std::make_shared<vantaline::SelectedTDMigratedDeviceViewModel>(older);
    auto test = platform::ui::Storyboard::named("TeleHealthPairing")
                    ->instantiate<TeleHealthPairingIntroViewController>(
                        "TeleHealthPairingIntroViewController");
    ASSERT_TRUE(test);
    // The properties are set before the push, because the screen chooses its title and texts from
    // them when it is loaded and shown.
    test->viewType = PairingViewType::migrateTDUser;
    test->testingFlowType = vantaline::TestingViewType::testing;
    test->selectedDeviceModel = intro->selectedDeviceModel;
    test->selectedDeviceViewModel = migrated;
    appNavigation()->pushViewController(test, false);
    app().settle();
    EXPECT_EQ(test->title(), localized("td_device_test_status_title"));
    EXPECT_EQ(test->titleLabel->text(), migrated->dataTransferInstructionScreenTipMessage);
    test->continueToPairing(false);
    app().settle();
    // The transfer screen follows; with no stored record to test it ends on its result at once.
    std::shared_ptr<vantaline::TDMigratedDevicesDataTransferViewController> transfer;
    // The whole stack is searched, not just its top, since the transfer screen may already be
    // covered by its result.
    for (const auto& shown : appNavigation()->viewControllers())
      if (auto t =
              std::dynamic_pointer_cast<vantaline::TDMigratedDevicesDataTransferViewController>(
                  shown))
        transfer = t;
    ASSERT_TRUE(transfer);
    // The same view model object has to be handed on, not one built anew from the record.
    EXPECT_EQ(transfer->selectedDeviceViewModel, migrated);
    // Takes away the screens this block pushed, so the cancel check below has the original
    // get-ready screen on top again.
    appNavigation()->popToViewController(intro.get(), false);
    app().settle();
  }

  // Cancel closes the flow the selection presented.
  auto bar = intro->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(bar);
  // Calls the bar item's action directly, with the item as sender, as a tap on it would.
  bar->action(*bar);
  run(1);
  EXPECT_FALSE(top<TeleHealthPairingIntroViewController>());
}

}  // namespace
}  // namespace apptest::telehealthpairingscreenroadtest

namespace apptest::telehealthpairingscreenroadtest {
namespace {

// Under right-to-left each model row reads from the right: the picture at the right, the name
// left of it, both inside the row.
TEST_F(TelehealthPairingScreenRoadTest, InArabicTheModelRowsLeadWithThePicture) {
  // The language and the direction are changed after the launch but before the selection opens, so
  // its views are created right to left.
  launchSignedIn();
  vantaline::RegionSettingsManager::shared().setAppLanguage("ar");
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  ASSERT_TRUE(openSelection());
  auto selection = top<vantaline::TeleHealthPairingDeviceSelectionViewController>();
  ASSERT_TRUE(selection);
  // Counts the model cells that were checked, so that the test cannot pass on an empty table or on
  // cells of another type.
  size_t rows = 0;
  for (const auto& shown : selection->deviceListTableView->visibleCells()) {
    auto cell = std::dynamic_pointer_cast<vantaline::TeleHealthDeviceModelTableViewCell>(shown);
    if (!cell)
      continue;
    ++rows;
    SCOPED_TRACE(cell->deviceName->text());
    const auto content = cell->contentView()->bounds();
    const auto picture = cell->deviceImageView->frame();
    const auto label = cell->deviceName->frame();
    // With a row from 0 to 320, its middle is 160: a picture from 250 to 304 and a name from 16 to
    // 238 pass. A picture reaching across the middle, or a name running under the picture, fails.
    EXPECT_GT(picture.minX(), content.midX()) << "the picture stands at the right";
    EXPECT_LE(picture.maxX(), content.maxX());
    EXPECT_GE(label.minX(), content.minX());
    EXPECT_LE(label.maxX(), picture.minX()) << "the name stands left of the picture";
  }
  EXPECT_GE(rows, 1u);
  ASSERT_TRUE(platform::ui::snapshot(gallery("Selection-ar")));
}

TEST_F(TelehealthPairingScreenRoadTest, AModelWithoutASecondStepShowsTheIconInItsThirdStep) {
  launchSignedIn();
  auto navigation = appNavigation();
  ASSERT_TRUE(navigation);
  // The entry leaves out the second step, the message and the tip of the third. The missing keys
  // are the point of the test: they decide the cancel button and the hidden labels checked below.
  platform::Dictionary entry{
      {"name", platform::Value("TH-X1")},
      {"identifier", platform::Value("TH-X1")},
      {"category", platform::Value(int64_t{0})},
      {"instructionForStep3",
       platform::Value("Put the batteries back in, then press PLACEHOLDER_BLUETOOTH until it "
                       "blinks.")},
      {"instructionForStep3Image", platform::Value("THBP1DeviceIntro")},
  };
  auto model = std::make_shared<vantaline::TeleHealthPairDeviceModel>(entry, "TH-X1");
  // Makes sure of the premise: a missing key is read as an empty text, which stands for a model
  // without that step.
  ASSERT_TRUE(model->instructionForStep2.empty());
  auto step3 = platform::ui::Storyboard::named("TeleHealthPairing")
                   ->instantiate<vantaline::TeleHealthInstructionsStep3ViewController>(
                       "TeleHealthInstructionsStep3ViewController");
  ASSERT_TRUE(step3);
  step3->viewType = PairingViewType::add;
  step3->selectedTelehealthDeviceModel = model;
  navigation->pushViewController(step3, false);
  app().settle();

  EXPECT_EQ(step3->title(), localized("legacy_how_to_pair_device"));
  EXPECT_EQ(step3->nextButton->currentTitle(), localized("def_next_begin_pairing"));
  auto bar = step3->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->title, localized("def_cancel")) << "no second step: cancel, not skip";
  EXPECT_TRUE(step3->descriptionLabel->isHidden());
  EXPECT_TRUE(step3->tipLabel->isHidden());
  const auto text = step3->titleLabel->attributedText();
  // Both halves are needed: the placeholder word must be gone from the text, and the loop below
  // must find an attachment with an image among its runs. Either alone would accept a text that
  // simply lost the word.
  EXPECT_EQ(text.string().find("PLACEHOLDER_BLUETOOTH"), std::string::npos);
  bool icon = false;
  for (const auto& run : text.runs())
    icon = icon || (run.attributes.attachment && run.attributes.attachment->image);
  EXPECT_TRUE(icon) << "the Bluetooth icon sits in the text";
  // The size follows the screen: a width of 375 gives 0.08 * 375 = 30. The tiny tolerance covers
  // floating-point rounding only.
  EXPECT_NEAR(step3->bluetoothIconConstraints.front(),
              0.08 * platform::ui::Screen::main().bounds().size.width, 1e-9);
  EXPECT_TRUE(step3->pairingIntroImageView->image());
  ASSERT_TRUE(platform::ui::snapshot(gallery("Step3Icon")));

  // Outside the edit and programme flows, cancel pops this step.
  auto below = navigation->viewControllers().size() - 1;
  // The expected depth was taken before this call, one less than the stack then had, so cancel has
  // to remove this step and nothing more.
  bar->action(*bar);
  app().settle();
  EXPECT_EQ(navigation->viewControllers().size(), below);
}

}  // namespace
}  // namespace apptest::telehealthpairingscreenroadtest

namespace apptest::telehealthpairingscreenroadtest {
namespace {

// A registration the web service accepted but the user's database refuses to keep: the user is
// told, as for a refused registration, and the app goes on.
TEST_F(TelehealthPairingScreenRoadTest, ADatabaseThatCannotBeOpenedEndsAsARegistrationFailure) {
  addMonitor();
  launchSignedIn();
  ASSERT_TRUE(openSelection());
  auto intro = walkToIntro();
  ASSERT_TRUE(intro);
  // Copies the shared pointer, so the model stays alive for the wait below, whatever happens to
  // the screen.
  const auto model = intro->selectedDeviceModel;
  ASSERT_TRUE(app().tap(intro->nextButton));
  auto pairing = top<TeleHealthPairingViewController>();
  ASSERT_TRUE(pairing);
  // The key is changed only once pairing is under way. The launch and the walk through the screens
  // need the database with its own key, and what is left is the storing of the new monitor.
  ASSERT_TRUE(runUntil([&] { return pairing->titleLabel->text() == model->pairingMessage; }, 60));

  // From now on the user's file is opened with another key than its own.
  const auto original = platform::db::Configuration::defaultConfiguration();
  // A copy that differs from the original in its key alone, so a refusal to open can be traced to
  // the key.
  auto wrong = original;
  wrong.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x5a));
  platform::db::Configuration::setDefaultConfiguration(wrong);
  // Proves the premise before the wait: if the file opened with this key, the monitor would simply
  // be stored and the failure under test would not come about.
  ASSERT_FALSE(platform::db::Database::open()) << "the file must refuse the other key";

  // The outcome is kept and asserted two lines on, because a failing ASSERT leaves the test at
  // once and the process-wide configuration would then stay on the wrong key.
  const bool shown = runUntil([] { return shownAlert() != nullptr; }, 60);
  platform::db::Configuration::setDefaultConfiguration(original);
  ASSERT_TRUE(shown);
  // The request did reach the web service, so the pop-up comes from the storing and not from the
  // registration.
  EXPECT_EQ(sent("/user-device").size(), 1u);
  EXPECT_EQ(shownAlert()->tag(), TeleHealthPairingViewController::kCancelOrRefusedTag);
  EXPECT_EQ(alertMessage(), localized("def_something_went_wrong"));
  EXPECT_FALSE(top<vantaline::TeleHealthPairingCompleteViewController>());
  // The right key is in force again, so an empty result here means that no record was written.
  EXPECT_FALSE(storedMonitor());
}

}  // namespace
}  // namespace apptest::telehealthpairingscreenroadtest
