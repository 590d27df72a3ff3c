// The smart cap's pairing through the whole app as `vantaline` starts it: the composition root,
// the app delegate and its window, the web-service stand-in on loopback, the simulated radio with
// a simulated cap, and the virtual clock. No app service is installed here. The user opens the
// medication tab, its cap pairing intro, the pairing screen and the result; the cap link pairs,
// the tab stores the cap, and bind back keeps its connection state. Screens are drawn to
// build/app/gallery/Capwell-*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "base/Milliseconds.h"
#include "base/NotificationExtensions.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "medication/MedicationViewController.h"
#include "medication/MyDayMedicationCell.h"
#include "medication/MyDayView.h"
#include "medication/MyMedicationsCells.h"
#include "medication/MyMedicationsView.h"
#include "medication/SmartCapDevice.h"
#include "medication/UserMedication.h"
#include "medication/capwell/CapwellAvailabilityController.h"
#include "medication/capwell/CapwellPairingCompleteViewController.h"
#include "medication/capwell/CapwellPairingIntroViewController.h"
#include "medication/capwell/CapwellPairingViewController.h"
#include "medication/capwell/CapwellPurchaseController.h"
#include "medication/capwell/CapwellShippingAddressController.h"
#include "medication/capwell/CapwellVerifyAddressController.h"
#include "medication/capwell/ShippingAddressViewModel.h"
#include "platform/bluetooth/BluetoothTypes.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Graphemes.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "sim/radio/SmartMedicationCap.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DefaultTextField.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"

namespace apptest {
namespace capwellroad {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;
using vantaline::CapwellPairingCompleteViewController;
using vantaline::CapwellPairingIntroViewController;
using vantaline::CapwellPairingViewController;
using vantaline::localized;
using vantaline::SmartCapDevice;

constexpr const char* kEmail = "capwell.road@example.org";
constexpr const char* kCapName = "SmartCap-1-0A1B2C";
constexpr const char* kStoredName = "smartcap-1-0a1b2c";

class CapwellPairingRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
    for (const std::string& name : {vantaline::notificationname::capwellDevicePaired(),
                                    vantaline::notificationname::capwellDeviceRePaired(),
                                    vantaline::notificationname::capwellDeviceStateChanges()})
      tokens_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
          name, [this, name](const platform::Notification& n) {
            posts_.push_back({name, n.userInfo, presented() != nullptr});
          }));
  }
  void TearDown() override {
    for (auto& token : tokens_)
      platform::NotificationCenter::defaultCenter().removeObserver(token);
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }

  platform::ui::AppHarness& app() { return *harness_; }

  struct Post {
    std::string name;
    Value userInfo;
    bool flowOnScreen = false;  // the pairing flow was still presented when it came
  };

  // A signed-in user of the US, started and settled on the dashboard; `before` runs on the user's
  // database before the start.
  void launchSignedIn(const std::function<void()>& before = nullptr) {
    signInAtStandIn(*standIn_, kEmail, "Road#Pass-11");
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
    profile.setIsSynced(true);
    storeRecord(profile);
    if (before)
      before();
    vantaline::launchApplication();
    settleRunLoop(app());
  }

  std::shared_ptr<sim::SmartMedicationCap> addCap(const std::string& name = kCapName) {
    sim::SmartMedicationCap::CapIdentity identity;
    identity.uuid = *platform::UUID::fromString("0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9");
    identity.serial = "CW1-0A1B2C";
    identity.modelCode = "CW1";
    identity.modelName = "Capwell One";
    auto cap = sim::SmartMedicationCap::create(name, identity);
    radio_->addDevice(cap);
    return cap;
  }

  // The medication tab, selected with a tap on its tab.
  std::shared_ptr<vantaline::MedicationViewController> openMedicationTab() {
    auto tabs = vantaline::dashboardTabBarRoot();
    EXPECT_TRUE(tabs);
    if (!tabs)
      return nullptr;
    auto index = tabs->tabIndex("MedicationViewController");
    EXPECT_TRUE(index);
    if (!index)
      return nullptr;
    EXPECT_TRUE(app().tap(tabs->tabItemView(*index)));
    settleRunLoop(app(), 1);
    return std::dynamic_pointer_cast<vantaline::MedicationViewController>(appTopScreen());
  }

  // What the medication tab presents (the pairing flow), or null.
  std::shared_ptr<platform::ui::ViewController> presented() const {
    auto tabs = vantaline::dashboardTabBarRoot();
    return tabs ? tabs->presentedViewController() : nullptr;
  }
  template <class T>
  static std::shared_ptr<T> topAs() {
    return std::dynamic_pointer_cast<T>(appTopScreen());
  }
  template <class T>
  std::shared_ptr<T> waitFor(double seconds) {
    platform::RunLoop::main().runUntil([] { return topAs<T>() != nullptr; },
                                       std::chrono::milliseconds(int64_t(seconds * 1000)));
    app().settle();
    return topAs<T>();
  }
  void run(double seconds) {
    platform::RunLoop::main().runUntil([] { return false; },
                                       std::chrono::milliseconds(int64_t(seconds * 1000)));
    app().settle();
  }

  // A signed-in user whose one medication, Aspirin, carries no cap.
  void launchWithMedication() {
    launchSignedIn([] {
      auto medication = everyDayMedication("MED_0001", "Aspirin", "100 mg", {{8, 0}, {20, 0}});
      storeRecord(medication);
    });
  }

  // The card of the tab's my medications, shown with a tap on that segment.
  std::shared_ptr<vantaline::MyMedicationsTableCell> openCard(
      const std::shared_ptr<vantaline::MedicationViewController>& tab) {
    EXPECT_TRUE(app().tap(tab->segment->buttons[1]));
    settleRunLoop(app(), 1);
    for (const auto& cell : tab->myMedicationsView->tableView->visibleCells())
      if (auto card = std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(cell))
        return card;
    ADD_FAILURE() << "my medications shows no card";
    return nullptr;
  }

  // From the tab to the intro for a new cap with the card's pair (the card keeps its button
  // hidden, so its action is sent as the button sends it).
  std::shared_ptr<CapwellPairingIntroViewController> openIntro(
      const std::shared_ptr<vantaline::MedicationViewController>& tab) {
    auto card = openCard(tab);
    if (!card)
      return nullptr;
    card->pairCapButton->sendActions(platform::ui::ControlEvent::touchUpInside);
    settleRunLoop(app(), 1);
    return topAs<CapwellPairingIntroViewController>();
  }

  std::vector<Post> postsNamed(const std::string& name) const {
    std::vector<Post> found;
    for (const auto& post : posts_)
      if (post.name == name)
        found.push_back(post);
    return found;
  }
  static std::vector<std::string> tracked(const std::string& screen) {
    std::vector<std::string> names;
    for (const auto& event : vantaline::WQAnalytics::shared().trackedEvents())
      if (event.properties.get("Screen Name") == Value(screen))
        names.push_back(event.name);
    return names;
  }
  static std::optional<SmartCapDevice> stored(const std::string& name = kCapName) {
    auto database = platform::db::Database::open();
    if (!database)
      return std::nullopt;
    return SmartCapDevice::cap(name, **database);
  }
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("Capwell-" + name + ".png");
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::vector<platform::NotificationCenter::Token> tokens_;
  std::vector<Post> posts_;
};

// A new cap: intro, pairing screen, the announcement with the lower-cased dictionary, success
// for a first pairing, "Got it" closes the flow and then asks the tab to link its caps again; the
// linked cap's state follows it out of range and back; pairing it again is no first pairing.
TEST_F(CapwellPairingRoadTest, ACapPairsFromTheMedicationTabAndStaysLinked) {
  launchWithMedication();
  auto cap = addCap();
  auto tab = openMedicationTab();
  ASSERT_TRUE(tab);
  auto intro = openIntro(tab);
  ASSERT_TRUE(intro);
  ASSERT_TRUE(intro->selectedDeviceModel) << "the catalogue's cap entry";
  const std::string displayName = intro->selectedDeviceModel->displayName;
  EXPECT_EQ(intro->title(), localized("device_selection_device_pairing"));
  EXPECT_EQ(intro->titleLabel->text(), intro->selectedDeviceModel->introductionMessage);
  EXPECT_EQ(intro->nextButton->titleForState(platform::ui::ControlState::normal).value_or(""),
            "  " + localized("def_next_begin_pairing") + "  ");
  EXPECT_TRUE(intro->pairingIntroImageView->image());
  EXPECT_TRUE(platform::ui::snapshot(gallery("Intro")));

  ASSERT_TRUE(app().tap(intro->nextButton));
  auto result = waitFor<CapwellPairingCompleteViewController>(10);
  ASSERT_TRUE(result) << "the simulated cap pairs";
  auto paired = postsNamed(vantaline::notificationname::capwellDevicePaired());
  ASSERT_EQ(paired.size(), 1u);
  EXPECT_EQ(paired[0].userInfo,
            Value(Dictionary{{"deviceLocalName", Value(kStoredName)},
                             {"uuid", Value("0a1b2c3d-4e5f-4061-8293-a4b5c6d7e8f9")},
                             {"deviceSerialID", Value("CW1-0A1B2C")},
                             {"deviceModel", Value("CW1")},
                             {"modelName", Value("Capwell One")},
                             {"name", Value(displayName)},
                             {"connectedStatus", Value(int64_t{1})}}));
  EXPECT_TRUE(result->isSuccessfulPairing);
  EXPECT_TRUE(result->firstTimePair);
  EXPECT_EQ(result->nextButton->titleForState(platform::ui::ControlState::normal).value_or(""),
            localized("daily_report_action_got_it"));
  EXPECT_EQ(result->titleLabel->text(), intro->selectedDeviceModel->pairingSuccessMessage);
  // Under the centred heading and picture both texts stand centred, in one size, one under the
  // other.
  for (const auto& text : {result->descriptionLabel, result->bottomDescriptionLabel}) {
    EXPECT_EQ(text->textAlignment(), platform::ui::TextAlignment::center) << text->text();
    EXPECT_EQ(text->font().pointSize(), result->descriptionLabel->font().pointSize());
  }
  const double between =
      result->bottomDescriptionLabel->frame().minY() - result->descriptionLabel->frame().maxY();
  EXPECT_GE(between, 4);
  EXPECT_LE(between, 16);
  EXPECT_TRUE(platform::ui::snapshot(gallery("Success")));
  auto record = stored();
  ASSERT_TRUE(record) << "the tab stores the announced cap";
  EXPECT_EQ(record->deviceLocalName(), kStoredName);
  EXPECT_FALSE(record->isSynced());
  EXPECT_EQ(tracked("CAPWELL_PAIRING_INTRO_SCREEN"),
            (std::vector<std::string>{"DEVICE_PAIRING_NEXT_ACTION", "BLUETOOTH_ON"}));

  ASSERT_TRUE(app().tap(result->nextButton));
  settleRunLoop(app(), 2);
  EXPECT_FALSE(presented()) << "the flow is closed";
  auto repaired = postsNamed(vantaline::notificationname::capwellDeviceRePaired());
  ASSERT_EQ(repaired.size(), 1u);
  EXPECT_FALSE(repaired[0].flowOnScreen) << "posted once the flow has gone";
  EXPECT_EQ(tracked("CAPWELL_PAIRING_COMPLETE_SCREEN"),
            (std::vector<std::string>{"DEVICE_PAIRING_SUCCESS_ACTION"}));

  // Bind back links the stored cap: connected, then lost out of range, then back.
  run(3);
  EXPECT_EQ(stored()->connectedStatus(), 1);
  EXPECT_FALSE(stored()->isSynced()) << "the connection state is the phone's own";
  const size_t changes =
      postsNamed(vantaline::notificationname::capwellDeviceStateChanges()).size();
  EXPECT_GE(changes, 1u);
  cap->setInRange(false);
  run(2);
  EXPECT_EQ(stored()->connectedStatus(), 0);
  EXPECT_EQ(postsNamed(vantaline::notificationname::capwellDeviceStateChanges()).size(),
            changes + 1);
  cap->setInRange(true);
  run(3);
  EXPECT_EQ(stored()->connectedStatus(), 1);
  EXPECT_EQ(postsNamed(vantaline::notificationname::capwellDeviceStateChanges()).size(),
            changes + 2);
  EXPECT_TRUE(cap->isInRange());

  // The same cap again: known, so no first pairing.
  intro = openIntro(tab);
  ASSERT_TRUE(intro);
  ASSERT_TRUE(app().tap(intro->nextButton));
  result = waitFor<CapwellPairingCompleteViewController>(10);
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->isSuccessfulPairing);
  EXPECT_FALSE(result->firstTimePair);
}

// The cap out of range: the pairing screen waits, then the device-not-found alert (tag 100)
// whose "Restart pairing" finds the cap once in range. A failed identity read shows the failure;
// while a transfer runs its restart asks to wait, then it pops back and pairs. Cancel and yes go
// back to the intro.
TEST_F(CapwellPairingRoadTest, NotFoundFailuresAndCancelLeadBackToPairing) {
  launchWithMedication();
  auto cap = addCap();
  cap->setInRange(false);
  auto tab = openMedicationTab();
  ASSERT_TRUE(tab);
  auto intro = openIntro(tab);
  ASSERT_TRUE(intro);
  ASSERT_TRUE(app().tap(intro->nextButton));
  auto pairing = waitFor<CapwellPairingViewController>(2);
  ASSERT_TRUE(pairing);
  EXPECT_EQ(pairing->title(), localized("device_selection_device_pairing"));
  EXPECT_EQ(pairing->titleLabel->text(), intro->selectedDeviceModel->searchingMessage);
  EXPECT_EQ(pairing->tipLabel->text(), CapwellPairingViewController::kTipText);
  EXPECT_EQ(
      pairing->cancelPairButton->titleForState(platform::ui::ControlState::normal).value_or(""),
      localized("def_cancel"));
  EXPECT_TRUE(pairing->pairingImageView->image()) << "Capwell-Open";
  EXPECT_TRUE(platform::ui::snapshot(gallery("Pairing")));
  run(29);
  EXPECT_FALSE(shownAlert()) << "the scan lasts 30 s";
  run(2);
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->tag(), CapwellPairingViewController::CUSTOM_ALERT_DEVICE_NOT_FOUND);
  cap->setInRange(true);
  ASSERT_TRUE(tapPopUpButton(app(), localized("pairing_restart_pairing")));
  auto result = waitFor<CapwellPairingCompleteViewController>(10);
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->isSuccessfulPairing);
  ASSERT_TRUE(app().tap(result->nextButton));
  settleRunLoop(app(), 2);
  ASSERT_FALSE(presented());

  // An identity read that fails.
  cap->failIdentityReads(1);
  intro = openIntro(tab);
  ASSERT_TRUE(intro);
  ASSERT_TRUE(app().tap(intro->nextButton));
  result = waitFor<CapwellPairingCompleteViewController>(10);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->isSuccessfulPairing);
  EXPECT_EQ(result->titleLabel->text(), localized("def_pairing_unsuccessful"));
  EXPECT_EQ(result->nextButton->titleForState(platform::ui::ControlState::normal).value_or(""),
            localized("pairing_restart_pairing"));
  EXPECT_TRUE(result->bottomDescriptionLabel->isHidden());
  ASSERT_TRUE(result->navigationItem().leftBarButtonItem()) << "Cancel";
  EXPECT_TRUE(platform::ui::snapshot(gallery("Failure")));
  vantaline::ConnectivityManager::shared().setIsSyncingStatus(true);
  ASSERT_TRUE(app().tap(result->nextButton));
  EXPECT_EQ(alertMessage(), localized("def_readings_transfer_wait"));
  EXPECT_EQ(topAs<CapwellPairingCompleteViewController>(), result) << "the result stays";
  platform::ui::MessagePresenter::shared().hideAll();
  vantaline::ConnectivityManager::shared().setIsSyncingStatus(false);
  ASSERT_TRUE(app().tap(result->nextButton));
  settleRunLoop(app(), 1);
  auto next = waitFor<CapwellPairingCompleteViewController>(10);
  ASSERT_TRUE(next);
  EXPECT_NE(next, result) << "popped back to the pairing screen, which paired again";
  EXPECT_TRUE(next->isSuccessfulPairing);
  auto complete = tracked("CAPWELL_PAIRING_COMPLETE_SCREEN");
  EXPECT_EQ(std::count(complete.begin(), complete.end(), "CONNECTIVITY_FAIL_DUE_TO_SYNC_ACTION"),
            2);
  EXPECT_EQ(std::count(complete.begin(), complete.end(), "PAIRING_RESTART_ACTION"), 1);
  ASSERT_TRUE(app().tap(next->nextButton));
  settleRunLoop(app(), 2);

  // Cancel while the cap is away: the question, no keeps pairing, yes goes back to the intro.
  cap->setInRange(false);
  intro = openIntro(tab);
  ASSERT_TRUE(intro);
  ASSERT_TRUE(app().tap(intro->nextButton));
  pairing = waitFor<CapwellPairingViewController>(2);
  ASSERT_TRUE(pairing);
  ASSERT_TRUE(app().tap(pairing->cancelPairButton));
  EXPECT_EQ(alertMessage(), localized("smart_cap_cancel_pairing"));
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_no")));
  EXPECT_EQ(topAs<CapwellPairingViewController>(), pairing);
  ASSERT_TRUE(app().tap(pairing->cancelPairButton));
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_yes")));
  settleRunLoop(app(), 1);
  EXPECT_EQ(topAs<CapwellPairingIntroViewController>(), intro);
  cap->setInRange(true);
  run(31);
  EXPECT_FALSE(shownAlert()) << "a cancelled pairing reports nothing";
  EXPECT_EQ(topAs<CapwellPairingIntroViewController>(), intro);
}

// A cap that refuses the link, or whose link drops while its identity is read, gives the failure;
// the restart then pairs.
TEST_F(CapwellPairingRoadTest, ARefusedOrDroppedLinkIsAFailure) {
  launchWithMedication();
  auto cap = addCap();
  auto tab = openMedicationTab();
  ASSERT_TRUE(tab);
  struct Case {
    const char* what;
    std::function<void()> fault;
  };
  const std::vector<Case> cases = {
      {"refused connect", [&] { cap->failConnects(1); }},
      {"drop during the identity read", [&] { cap->dropLinkDuringIdentityRead(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.fault();
    auto intro = openIntro(tab);
    ASSERT_TRUE(intro);
    ASSERT_TRUE(app().tap(intro->nextButton));
    auto result = waitFor<CapwellPairingCompleteViewController>(10);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->isSuccessfulPairing);
    ASSERT_TRUE(app().tap(result->nextButton));
    auto next = waitFor<CapwellPairingCompleteViewController>(10);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isSuccessfulPairing);
    ASSERT_TRUE(app().tap(next->nextButton));
    settleRunLoop(app(), 2);
    ASSERT_FALSE(presented());
  }
  EXPECT_TRUE(postsNamed(vantaline::notificationname::capwellDevicePaired()).size() == 2u);
}

// Bluetooth not authorised: tag 51, whose button opens the app's Settings; off: the off message,
// whose "Try again" checks again; no network: only the next action is recorded.
TEST_F(CapwellPairingRoadTest, TheIntroChecksTheNetworkAndBluetoothFirst) {
  launchWithMedication();
  auto tab = openMedicationTab();
  ASSERT_TRUE(tab);
  auto intro = openIntro(tab);
  ASSERT_TRUE(intro);

  radio_->setAuthorization(platform::bluetooth::ManagerAuthorization::Denied);
  radio_->setState(platform::bluetooth::ManagerState::Unauthorized);
  settleRunLoop(app(), 1);
  ASSERT_TRUE(app().tap(intro->nextButton));
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->tag(), CapwellPairingIntroViewController::kBluetoothUnauthorizedTag);
  ASSERT_TRUE(tapPopUpButton(app(), localized("open_settings_button_title")));
  EXPECT_FALSE(platform::ui::Application::shared().openedURLs().empty()) << "Settings";
  EXPECT_EQ(topAs<CapwellPairingIntroViewController>(), intro);

  radio_->setAuthorization(platform::bluetooth::ManagerAuthorization::AllowedAlways);
  radio_->setState(platform::bluetooth::ManagerState::PoweredOff);
  settleRunLoop(app(), 1);
  ASSERT_TRUE(app().tap(intro->nextButton));
  EXPECT_EQ(alertMessage(), localized("bluetooth_off_message"));
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_try_again")));
  settleRunLoop(app(), 1);
  EXPECT_EQ(alertMessage(), localized("bluetooth_off_message")) << "checked again";
  platform::ui::MessagePresenter::shared().hideAll();

  setOnline(false);
  ASSERT_TRUE(app().tap(intro->nextButton));
  EXPECT_TRUE(alertMessage());
  platform::ui::MessagePresenter::shared().hideAll();
  setOnline(true);
  EXPECT_EQ(tracked("CAPWELL_PAIRING_INTRO_SCREEN"),
            (std::vector<std::string>{"DEVICE_PAIRING_NEXT_ACTION", "BLUETOOTH_UNAUTHORIZED",
                                      "DEVICE_PAIRING_NEXT_ACTION", "BLUETOOTH_OFF",
                                      "DEVICE_PAIRING_NEXT_ACTION", "BLUETOOTH_OFF",
                                      "DEVICE_PAIRING_NEXT_ACTION"}));
  // Cancel leaves through the tab, which closes the flow.
  ASSERT_TRUE(intro->navigationItem().leftBarButtonItem());
  intro->skipButtonAction();
  settleRunLoop(app(), 2);
  EXPECT_FALSE(presented());
  auto events = tracked("CAPWELL_PAIRING_INTRO_SCREEN");
  EXPECT_EQ(events.back(), "DEVICE_PAIRING_SKIP_ACTION");
}

// The intro's texts by view type: pairing texts for add and purchaseCap (with a back button),
// reconnect texts and title for edit and every other type.
TEST_F(CapwellPairingRoadTest, TheIntroShowsPairingOrReconnectTextsByViewType) {
  launchSignedIn();
  auto tab = openMedicationTab();
  ASSERT_TRUE(tab);
  using vantaline::PairingViewType;
  struct Case {
    PairingViewType type;
    bool pairingTexts;
    bool cancelItem;
  };
  for (const auto& c : std::vector<Case>{{PairingViewType::add, true, true},
                                         {PairingViewType::purchaseCap, true, false},
                                         {PairingViewType::edit, false, true},
                                         {PairingViewType::dashboard, false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    tab->openCapwellPairing(c.type, nullptr);
    settleRunLoop(app(), 1);
    auto intro = topAs<CapwellPairingIntroViewController>();
    ASSERT_TRUE(intro);
    ASSERT_TRUE(intro->selectedDeviceModel);
    const auto& model = *intro->selectedDeviceModel;
    EXPECT_EQ(intro->titleLabel->text(),
              c.pairingTexts ? model.introductionMessage : model.repairMessage);
    EXPECT_EQ(
        intro->nextButton->titleForState(platform::ui::ControlState::normal).value_or(""),
        "  " + localized(c.pairingTexts ? "def_next_begin_pairing" : "def_next_reconnect") + "  ");
    EXPECT_EQ(intro->title(), localized(c.pairingTexts ? "device_selection_device_pairing"
                                                       : "def_device_reconnect_label"));
    auto left = intro->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->title, c.cancelItem ? localized("def_cancel") : std::string());
    presented()->dismiss(false);
    settleRunLoop(app(), 1);
  }
}

// A cap stored by an earlier run is linked at a signed-in start.
TEST_F(CapwellPairingRoadTest, AStoredCapIsLinkedAtASignedInStart) {
  auto cap = addCap();
  launchSignedIn([] {
    auto record = SmartCapDevice::fromPairingDictionary(
        Dictionary{{"deviceLocalName", Value(kCapName)}, {"uuid", Value("u-1")}});
    record.setIsSynced(true);
    ASSERT_TRUE(SmartCapDevice::save(record));
  });
  run(5);
  auto record = stored();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->connectedStatus(), 1);
  EXPECT_TRUE(record->isSynced());
  EXPECT_FALSE(postsNamed(vantaline::notificationname::capwellDeviceStateChanges()).empty());
  cap->setInRange(false);
  run(2);
  EXPECT_EQ(stored()->connectedStatus(), 0);
}

// The pairing and result screens by view type: edit reconnects (its titles and texts), purchaseCap
// keeps the pairing title and result texts but shows the reconnect texts and the half-open cap;
// one result screen however often the success step runs; a failure closed with Cancel posts
// nothing.
TEST_F(CapwellPairingRoadTest, PairingScreensFollowTheViewTypeAndShowOneResult) {
  launchSignedIn();
  auto cap = addCap();
  cap->setInRange(false);
  auto tab = openMedicationTab();
  ASSERT_TRUE(tab);
  using vantaline::PairingViewType;
  struct Case {
    PairingViewType type;
    const char* title;
    bool searchingTexts;
    bool pairingResultTexts;
  };
  for (const auto& c : std::vector<Case>{
           {PairingViewType::add, "device_selection_device_pairing", true, true},
           {PairingViewType::edit, "def_device_reconnect_label", false, false},
           {PairingViewType::purchaseCap, "device_selection_device_pairing", false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    tab->openCapwellPairing(c.type, nullptr);
    settleRunLoop(app(), 1);
    auto intro = topAs<CapwellPairingIntroViewController>();
    ASSERT_TRUE(intro);
    const auto model = *intro->selectedDeviceModel;
    intro->startPairing();
    auto pairing = waitFor<CapwellPairingViewController>(2);
    ASSERT_TRUE(pairing);
    EXPECT_EQ(pairing->title(), localized(c.title));
    EXPECT_EQ(pairing->titleLabel->text(),
              c.searchingTexts ? model.searchingMessage : model.reconnectingMessage);
    EXPECT_EQ(pairing->cancelPairButton->isHidden(), false);

    pairing->pairingSuccessStep();
    pairing->pairingSuccessStep();
    settleRunLoop(app(), 1);
    auto navigation = pairing->navigationController();
    ASSERT_TRUE(navigation);
    EXPECT_EQ(navigation->viewControllers().size(), 3u) << "one result screen";
    auto result = topAs<CapwellPairingCompleteViewController>();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->title(), localized(c.title));
    EXPECT_EQ(result->titleLabel->text(),
              c.pairingResultTexts ? model.pairingSuccessMessage : model.reconnectSuccessMessage);
    presented()->dismiss(false);
    settleRunLoop(app(), 1);
  }

  // A failure left with Cancel closes the flow and posts nothing.
  tab->openCapwellPairing(PairingViewType::add, nullptr);
  settleRunLoop(app(), 1);
  auto intro = topAs<CapwellPairingIntroViewController>();
  ASSERT_TRUE(intro);
  intro->startPairing();
  auto pairing = waitFor<CapwellPairingViewController>(2);
  ASSERT_TRUE(pairing);
  pairing->showResult(false);
  settleRunLoop(app(), 1);
  auto failed = topAs<CapwellPairingCompleteViewController>();
  ASSERT_TRUE(failed);
  const size_t before = posts_.size();
  failed->skipButtonAction();
  settleRunLoop(app(), 2);
  EXPECT_FALSE(presented());
  EXPECT_EQ(posts_.size(), before);
}

// On a tablet the result screen's side margins are 0.165 of the screen's width; on a phone 0.
TEST_F(CapwellPairingRoadTest, TheResultMarginsFollowTheDevice) {
  for (const auto& [profile, margin] :
       std::vector<std::pair<std::string, double>>{{"tablet", 126.72}, {"phone", 0}}) {
    SCOPED_TRACE(profile);
    harness_.reset();
    harness_.emplace(profile);
    vantaline::registerApplicationClassesAndRecords();
    auto result = platform::ui::Storyboard::named("CapwellPairing")
                      ->instantiate<CapwellPairingCompleteViewController>(
                          "CapwellPairingCompleteViewController");
    ASSERT_TRUE(result);
    result->view();
    result->viewWillLayoutSubviews();
    ASSERT_TRUE(result->spaceConstraints);
    for (const auto& constraint : *result->spaceConstraints)
      EXPECT_NEAR(constraint->constant(), margin, 1e-9);
  }
}

// The intro's tip sits centred under the centred title and picture, on a phone and a tablet, in
// English and in Arabic.
TEST_F(CapwellPairingRoadTest, TheIntroTipIsCentredLikeTheTitle) {
  for (const std::string profile : {"phone", "tablet"}) {
    for (const bool arabic : {false, true}) {
      SCOPED_TRACE(profile + (arabic ? " Arabic" : " English"));
      harness_.reset();
      harness_.emplace(profile);
      apptest::speakArabicLaidOut(arabic);
      vantaline::registerApplicationClassesAndRecords();
      auto intro =
          platform::ui::Storyboard::named("CapwellPairing")
              ->instantiate<CapwellPairingIntroViewController>("CapwellPairingIntroViewController");
      ASSERT_TRUE(intro);
      vantaline::CapwellDeviceModel model;
      model.introductionMessage = "Pair your cap to keep its readings in the app.";
      model.pairingTipMessage = platform::graphics::AttributedString(
          "Hold the button of the device until the symbol blinks.");
      intro->selectedDeviceModel = model;
      app().show(vantaline::BaseNavigationController::make(intro));
      app().settle();
      const double middle = intro->view()->bounds().size.width / 2;
      for (const auto& label : {intro->titleLabel, intro->tipLabel}) {
        const auto drawn = label->convertRectTo(label->drawnTextRect(), intro->view().get());
        ASSERT_GT(drawn.size.width, 0);
        EXPECT_NEAR(drawn.origin.x + drawn.size.width / 2, middle, 1) << label->text();
      }
    }
  }
  apptest::speakArabicLaidOut(false);
}

// The order screens, shown by the test in a flow the medication tab presents (nothing in the app
// opens them).
class CapwellOrderRoadTest : public CapwellPairingRoadTest {
 protected:
  template <class T>
  std::shared_ptr<T> presentFlow(
      const std::string& identifier,
      const std::function<void(T&)>& prepare = [](T&) {}) {
    auto screen = platform::ui::Storyboard::named("Medication")->instantiate<T>(identifier);
    EXPECT_TRUE(screen) << identifier;
    if (!screen)
      return nullptr;
    prepare(*screen);
    auto flow = vantaline::BaseNavigationController::make(screen);
    flow->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
    vantaline::dashboardTabBarRoot()->present(flow, false);
    settleRunLoop(app(), 1);
    return screen;
  }
  struct RecordingDelegate : vantaline::CapwellAvailabilityControllerDelegate {
    void didConfirmCapwellAvailability(
        const std::shared_ptr<vantaline::BaseNavigationController>& navigation) override {
      handed.push_back(navigation);
    }
    std::vector<std::shared_ptr<vantaline::BaseNavigationController>> handed;
  };
  static std::string titleOf(const std::shared_ptr<platform::ui::Button>& button) {
    return button->titleForState(platform::ui::ControlState::normal).value_or("");
  }
};

// The question form by default (both buttons, margins 40) and the order-placed form (done only,
// margins 86); yes without a delegate does nothing, outside a BaseNavigationController it hands a
// new, empty one, and the tab as delegate pushes the pairing intro onto the flow; no offers a cap.
TEST_F(CapwellOrderRoadTest, TheAvailabilityScreenAsksOrConfirmsAndHandsOver) {
  launchSignedIn();
  auto tab = openMedicationTab();
  ASSERT_TRUE(tab);
  auto question =
      presentFlow<vantaline::CapwellAvailabilityController>("CapwellAvailabilityController");
  ASSERT_TRUE(question);
  EXPECT_EQ(question->titleLabel->text(), localized("subscription_tracking_your_medication"));
  EXPECT_EQ(question->descriptionLabel->text(), localized("smart_cap_availability_message"));
  EXPECT_EQ(titleOf(question->yesButton), localized("def_yes"));
  EXPECT_FALSE(question->noButton->isHidden());
  EXPECT_EQ(question->stackViewLeftSpacingConstraints->constant(), 40);
  EXPECT_EQ(question->stackViewRightSpacingConstraints->constant(), 40);
  EXPECT_TRUE(question->navigationController()->isNavigationBarHidden());
  EXPECT_TRUE(platform::ui::snapshot(gallery("Availability")));
  ASSERT_TRUE(app().tap(question->yesButton));
  EXPECT_EQ(topAs<vantaline::CapwellAvailabilityController>(), question) << "no delegate";

  question->delegate = tab;
  ASSERT_TRUE(app().tap(question->yesButton));
  settleRunLoop(app(), 1);
  auto intro = topAs<CapwellPairingIntroViewController>();
  ASSERT_TRUE(intro) << "the tab pushes the intro onto the flow";
  EXPECT_EQ(intro->viewType, vantaline::PairingViewType::add);
  EXPECT_EQ(intro->navigationController(), question->navigationController());
  intro->navigationController()->popViewController(false);
  settleRunLoop(app(), 1);

  ASSERT_TRUE(app().tap(question->noButton));
  settleRunLoop(app(), 1);
  EXPECT_TRUE(topAs<vantaline::CapwellPurchaseController>()) << "the offer";
  presented()->dismiss(false);
  settleRunLoop(app(), 1);

  auto placed = presentFlow<vantaline::CapwellAvailabilityController>(
      "CapwellAvailabilityController",
      [](auto& screen) { screen.viewType = vantaline::CapwellViewType::successScreen; });
  ASSERT_TRUE(placed);
  EXPECT_TRUE(placed->noButton->isHidden());
  EXPECT_EQ(titleOf(placed->yesButton), localized("def_done"));
  EXPECT_EQ(placed->titleLabel->text(), localized("smart_cap_order_successfully_placed_title"));
  EXPECT_EQ(placed->stackViewLeftSpacingConstraints->constant(), 86);
  EXPECT_EQ(placed->stackViewRightSpacingConstraints->constant(), 86);
  presented()->dismiss(false);
  settleRunLoop(app(), 1);

  // Outside a BaseNavigationController the delegate gets a new, empty one.
  auto loose =
      platform::ui::Storyboard::named("Medication")
          ->instantiate<vantaline::CapwellAvailabilityController>("CapwellAvailabilityController");
  ASSERT_TRUE(loose);
  auto plain = std::make_shared<platform::ui::NavigationController>();
  plain->setViewControllers({loose}, false);
  auto recording = std::make_shared<RecordingDelegate>();
  loose->delegate = recording;
  loose->view();
  loose->positiveAction();
  ASSERT_EQ(recording->handed.size(), 1u);
  ASSERT_TRUE(recording->handed[0]);
  EXPECT_TRUE(recording->handed[0]->viewControllers().empty());
}

// The offer: its bar hidden (also back from the form), accept opens the shipping form, decline
// closes the presented flow and leaves a flow nobody presented alone.
TEST_F(CapwellOrderRoadTest, TheOfferOpensTheFormOrClosesThePresentedFlow) {
  launchSignedIn();
  ASSERT_TRUE(openMedicationTab());
  auto offer = presentFlow<vantaline::CapwellPurchaseController>("CapwellPurchaseController");
  ASSERT_TRUE(offer);
  EXPECT_TRUE(offer->navigationController()->isNavigationBarHidden());
  ASSERT_TRUE(app().tap(offer->acceptButton));
  settleRunLoop(app(), 1);
  auto form = topAs<vantaline::CapwellShippingAddressController>();
  ASSERT_TRUE(form);
  EXPECT_FALSE(form->navigationController()->isNavigationBarHidden());
  form->navigationController()->popViewController(false);
  settleRunLoop(app(), 1);
  EXPECT_EQ(topAs<vantaline::CapwellPurchaseController>(), offer);
  EXPECT_TRUE(offer->navigationController()->isNavigationBarHidden());
  ASSERT_TRUE(app().tap(offer->declineButton));
  settleRunLoop(app(), 1);
  EXPECT_FALSE(presented());

  // Pushed onto the tab's own stack, nothing presents it: declining moves nothing.
  auto pushed =
      platform::ui::Storyboard::named("Medication")
          ->instantiate<vantaline::CapwellPurchaseController>("CapwellPurchaseController");
  auto navigation = appNavigation();
  ASSERT_TRUE(navigation);
  navigation->pushViewController(pushed, false);
  settleRunLoop(app(), 1);
  pushed->negativeAction();
  settleRunLoop(app(), 1);
  EXPECT_EQ(appTopScreen(), pushed);
  EXPECT_FALSE(presented());
}

// The shipping form: every error at once, the name rules, the length limits in user-perceived
// characters, the emptied field that keeps its value, the state picker, and a submission that
// ends at once, not placed.
TEST_F(CapwellOrderRoadTest, TheShippingFormValidatesLimitsAndEndsASubmissionAsNotPlaced) {
  launchSignedIn();
  ASSERT_TRUE(openMedicationTab());
  auto form =
      presentFlow<vantaline::CapwellShippingAddressController>("CapwellShippingAddressController");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->title(), localized("smart_cap_your_shipping_address_title"));
  EXPECT_EQ(form->fullnameTextfield->placeholder(),
            localized("smart_cap_your_shipping_address_name_hint"));
  EXPECT_EQ(form->addressLineTwoTextfield->placeholder(), "Optional") << "no blank box";
  EXPECT_EQ(form->stateTextfield->placeholder(), localized("def_select"));
  EXPECT_EQ(
      dropDownArrowFault(*form->stateTextfield, form->stateArrow, *form->stateTextfield, false),
      std::nullopt);

  ASSERT_TRUE(app().tap(form->doneButton));
  const std::vector<std::pair<std::shared_ptr<vantaline::ErrorView>, std::string>> errors = {
      {form->fullnameErrorView, "smart_cap_name_empty_message"},
      {form->addressLineOneErrorView, "smart_cap_address_empty_message"},
      {form->cityErrorView, "smart_cap_city_empty_message"},
      {form->stateErrorView, "smart_cap_state_field_validation"},
      {form->zipErrorView, "smart_cap_zip_empty_message"}};
  for (const auto& [error, key] : errors) {
    EXPECT_FALSE(error->isHidden()) << key;
    EXPECT_EQ(error->errorLabel->text(), localized(key));
  }
  EXPECT_EQ(form->view()->viewWithTag(vantaline::CapwellShippingAddressController::kFullName +
                                      vantaline::ShippingAddressViewModel::tagOffset),
            form->fullnameErrorView);
  EXPECT_TRUE(platform::ui::snapshot(gallery("ShippingErrors")));
  for (const auto& finding : platform::ui::auditScreen())
    EXPECT_NE(finding.kind, platform::ui::AuditKind::clippedText)
        << finding.view << ": " << finding.detail;

  // Starting to edit a field hides its error.
  ASSERT_TRUE(app().tap(form->cityTextfield));
  EXPECT_TRUE(form->cityErrorView->isHidden());
  EXPECT_FALSE(form->zipErrorView->isHidden());

  struct NameCase {
    std::string typed;
    std::optional<std::string> error;
  };
  for (const auto& c : std::vector<NameCase>{{"Ada", "def_name_invalid_message"},
                                             {"Ada Lovelace", std::nullopt},
                                             {"Ada   Lovelace", std::nullopt},
                                             {"   ", "smart_cap_name_empty_message"}}) {
    SCOPED_TRACE(c.typed);
    form->fullnameTextfield->setText(c.typed);
    form->closeKeyboard();
    form->validateForm();
    EXPECT_EQ(form->fullnameErrorView->isHidden(), !c.error);
    if (c.error) {
      EXPECT_EQ(form->fullnameErrorView->errorLabel->text(), localized(*c.error));
    }
  }

  struct LimitCase {
    std::shared_ptr<vantaline::DefaultTextField> field;
    size_t limit;
  };
  for (const auto& c : std::vector<LimitCase>{{form->addressLineOneTextfield, 100},
                                              {form->zipTextfield, 10},
                                              {form->cityTextfield, 30}}) {
    SCOPED_TRACE(c.limit);
    c.field->setText("");
    ASSERT_TRUE(app().type(c.field, std::string(c.limit - 1, 'a')));
    ASSERT_TRUE(app().type("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"));  // a flag: one character
    EXPECT_EQ(platform::graphemeCount(c.field->text()), c.limit);
    (void)app().type("b");
    EXPECT_EQ(platform::graphemeCount(c.field->text()), c.limit) << "one more is refused";
    c.field->setText(std::string(c.limit - 2, 'a'));
    (void)app().paste("xyz");
    EXPECT_EQ(c.field->text(), std::string(c.limit - 2, 'a')) << "a paste over the limit";
  }
  form->closeKeyboard();

  // An emptied field keeps what was stored.
  ASSERT_TRUE(app().tap(form->cityTextfield));
  form->cityTextfield->setText("Springfield");
  form->closeKeyboard();
  EXPECT_EQ(form->viewModel->city, "Springfield");
  ASSERT_TRUE(app().tap(form->cityTextfield));
  form->cityTextfield->setText("");
  form->closeKeyboard();
  EXPECT_EQ(form->viewModel->city, "Springfield");

  // The picker opens on the first state, filling the field and hiding the state error.
  ASSERT_FALSE(form->viewModel->availabeStates.empty());
  EXPECT_FALSE(form->stateErrorView->isHidden());
  ASSERT_TRUE(app().tap(form->statePickerButton));
  EXPECT_EQ(form->stateTextfield->text(), "AL");
  EXPECT_EQ(form->viewModel->state, "Alabama");
  EXPECT_TRUE(form->stateErrorView->isHidden());
  auto picker = std::dynamic_pointer_cast<vantaline::CustomDropDownPickerView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->rowText(1), "AK - Alaska");
  picker->didSelectRow(*picker->customSelectionPicker, 4, 0);
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app(), 1);
  EXPECT_EQ(form->stateIndex, 4);
  EXPECT_EQ(form->stateTextfield->text(), "CA");

  // Online, a valid form: the order cannot be placed; the indicator stops and the form stays.
  form->fullnameTextfield->setText("Ada Lovelace");
  form->addressLineOneTextfield->setText("1 Main Street");
  form->cityTextfield->setText("Springfield");
  form->zipTextfield->setText("12345");
  ASSERT_TRUE(app().tap(form->doneButton));
  EXPECT_EQ(alertMessage(), localized("def_something_went_wrong"));
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(form->view()));
  EXPECT_EQ(topAs<vantaline::CapwellShippingAddressController>(), form);
  EXPECT_EQ(form->fullnameTextfield->text(), "Ada Lovelace");
  EXPECT_FALSE(topAs<vantaline::CapwellAvailabilityController>()) << "no order-placed form";
  platform::ui::MessagePresenter::shared().hideAll();

  // Offline: the no-network message.
  setOnline(false);
  ASSERT_TRUE(app().tap(form->doneButton));
  EXPECT_TRUE(alertMessage());
  EXPECT_NE(alertMessage(), localized("def_something_went_wrong"));
  platform::ui::MessagePresenter::shared().hideAll();
  setOnline(true);

  // An empty state table opens no picker.
  form->viewModel->availabeStates.clear();
  ASSERT_TRUE(app().tap(form->statePickerButton));
  EXPECT_FALSE(std::dynamic_pointer_cast<vantaline::CustomDropDownPickerView>(
      platform::ui::MessagePresenter::shared().current()));
}

// The verification screen: no rows without a view model, a confirmation that ends as not placed,
// and candidates emptied when it goes.
TEST_F(CapwellOrderRoadTest, TheVerificationScreenListsAndForgetsTheCandidates) {
  launchSignedIn();
  ASSERT_TRUE(openMedicationTab());
  auto bare =
      presentFlow<vantaline::CapwellVerifyAddressController>("CapwellVerifyAddressController");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->title(), localized("smart_cap_verify_your_address_title"));
  EXPECT_EQ(bare->tableView->numberOfRowsInSection(0), 0);
  ASSERT_TRUE(app().tap(bare->confirmAddressButton));
  EXPECT_EQ(alertMessage(), localized("def_something_went_wrong"));
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(bare->view()));
  platform::ui::MessagePresenter::shared().hideAll();
  presented()->dismiss(false);
  settleRunLoop(app(), 1);

  auto model = std::make_shared<vantaline::ShippingAddressViewModel>();
  model->addressList = {Dictionary{{"line", Value("1 Main St")}},
                        Dictionary{{"line", Value("1 Main Street")}}};
  auto screen = presentFlow<vantaline::CapwellVerifyAddressController>(
      "CapwellVerifyAddressController", [&](auto& s) { s.viewModel = model; });
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 2);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::VerificationAddressCell>(
      screen->cellForRowAt(*screen->tableView, {0, 1})));
  presented()->dismiss(false);
  settleRunLoop(app(), 1);
  EXPECT_TRUE(model->addressList.empty());
}

}  // namespace capwellroad
}  // namespace apptest

namespace apptest {
namespace capwellroad {

constexpr const char* kCapUuid = "0a1b2c3d-4e5f-4061-8293-a4b5c6d7e8f9";

// Aspirin twice a day at 08:00 and 20:00, started ten days ago, carrying the cap's uuid.
vantaline::UserMedication aspirinWithCap() {
  auto medication = everyDayMedication("MED_0001", "Aspirin", "100 mg", {{8, 0}, {20, 0}});
  medication.setSmartCapId(kCapUuid);
  return medication;
}

// The user's cap, as the device download stores it: known, not linked.
SmartCapDevice storedCap() {
  auto cap =
      SmartCapDevice::fromPairingDictionary(Dictionary{{"deviceLocalName", Value(kCapName)},
                                                       {"uuid", Value(kCapUuid)},
                                                       {"deviceSerialID", Value("CW1-0A1B2C")},
                                                       {"deviceModel", Value("CW1")},
                                                       {"modelName", Value("Capwell One")},
                                                       {"name", Value("Capwell One")},
                                                       {"connectedStatus", Value(int64_t{0})}});
  cap.setIsActive(1);
  cap.setIsSynced(true);
  return cap;
}

// A cloud user's Aspirin holds the cap, out of range at the start. The card's connect opens the
// intro to reconnect; once in range the cap pairs, "Got it" leads to my day. An opening at 08:05
// while offline is neither sent nor acknowledged; it comes again with the next link and is the
// first dose taken at 08:05: sent, stored, acknowledged on the cap, and my day shows the dose
// taken after "capwellDeviceMedicationTracked". One with no open dose is acknowledged, unsent.
TEST_F(CapwellPairingRoadTest, ACapsOpeningsBecomeIntakesAndOnlyStoredOnesAreAcknowledged) {
  launchSignedIn([] {
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    storeRecord(profile);
    auto medication = aspirinWithCap();
    storeRecord(medication);
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE(SmartCapDevice::save(storedCap(), **database));
  });
  size_t tracked = 0;
  tokens_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
      vantaline::notificationname::capwellDeviceMedicationTracked(),
      [&tracked](const platform::Notification&) { ++tracked; }));
  auto cap = addCap();
  cap->setInRange(false);
  auto tab = openMedicationTab();
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->segment->selectedSegmentIndex, 1) << "a dose is due today";

  ASSERT_TRUE(app().tap(tab->segment->buttons[1]));
  settleRunLoop(app(), 1);
  std::shared_ptr<vantaline::MyMedicationsTableCell> card;
  for (const auto& cell : tab->myMedicationsView->tableView->visibleCells())
    if (auto found = std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(cell))
      card = found;
  ASSERT_TRUE(card);
  ASSERT_TRUE(app().tap(card->backGroundView));
  settleRunLoop(app(), 1);
  auto intro = topAs<CapwellPairingIntroViewController>();
  ASSERT_TRUE(intro) << "the card's connect opens the intro";
  EXPECT_EQ(intro->viewType, vantaline::PairingViewType::edit);
  cap->setInRange(true);
  ASSERT_TRUE(app().tap(intro->nextButton));
  auto result = waitFor<CapwellPairingCompleteViewController>(10);
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->isSuccessfulPairing);
  ASSERT_TRUE(app().tap(result->nextButton));
  settleRunLoop(app(), 2);
  EXPECT_FALSE(presented());
  EXPECT_EQ(tab->segment->selectedSegmentIndex, 1) << "got it leads to my day";
  run(3);
  ASSERT_EQ(stored()->connectedStatus(), 1);

  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date today = calendar.startOfDay(platform::Clock::now());
  auto at = [&](int hour, int minute) {
    return *calendar.dateBySettingHour(hour, minute, 0, today);
  };
  auto trackPosts = [&] {
    std::vector<Value> records;
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" && entry.path == "/v2/sync/new-medication-track")
        if (auto body = platform::Json::parse(entry.body))
          if (const platform::Array* list = (*body)["medicationTrackList"].asArray())
            records.insert(records.end(), list->begin(), list->end());
    return records;
  };
  // Offline: the opening is neither sent nor acknowledged.
  standIn_->clearJournal();
  platform::net::NetworkReachabilityManager::setTestingStatus(
      platform::net::NetworkReachabilityManager::Status::notReachable);
  cap->open(at(8, 5));
  cap->close();
  run(3);
  EXPECT_TRUE(trackPosts().empty());
  EXPECT_TRUE(cap->acknowledgements().empty());
  EXPECT_EQ(cap->openings().size(), 1u) << "the opening stays on the cap";
  EXPECT_EQ(tracked, 0u);
  platform::net::NetworkReachabilityManager::setTestingStatus(
      platform::net::NetworkReachabilityManager::Status::reachableViaEthernetOrWiFi);

  // Out of range the tab hears the change; the next link sends the opening: the first dose taken
  // at 08:05, stored, acknowledged, announced, and my day shows it.
  const size_t changes =
      postsNamed(vantaline::notificationname::capwellDeviceStateChanges()).size();
  cap->setInRange(false);
  run(2);
  EXPECT_EQ(stored()->connectedStatus(), 0);
  EXPECT_EQ(postsNamed(vantaline::notificationname::capwellDeviceStateChanges()).size(),
            changes + 1);
  cap->setInRange(true);
  run(3);
  auto sent = trackPosts();
  ASSERT_EQ(sent.size(), 1u) << "sent with the next link";
  EXPECT_EQ(sent[0]["status"], Value("consumed"));
  EXPECT_EQ(sent[0]["consumedTime"], Value(vantaline::milliseconds(at(8, 5))));
  EXPECT_EQ(sent[0]["medicineId"], Value(aspirinWithCap().id()));
  EXPECT_EQ(cap->acknowledgements(), std::vector<uint32_t>{1});
  EXPECT_TRUE(cap->openings().empty());
  EXPECT_EQ(tracked, 1u);
  auto& day = *tab->allDayView;
  ASSERT_FALSE(day.viewModel.medicineList.empty());
  EXPECT_EQ(day.viewModel.medicineList[0]["status"], Value("consumed"))
      << "my day reloaded after the announcement";
  // The taken dose offers "Mark as not consumed", its ring drawn light on the red button.
  {
    auto cell = std::dynamic_pointer_cast<vantaline::MyDayMedicationCell>(
        day.medicationTableView->cellForRow({0, 0}));
    ASSERT_TRUE(cell && cell->medicationUnConsumedButton);
    ASSERT_FALSE(cell->medicationUnConsumedButton->isHidden());
    auto ring = cell->medicationUnConsumedButton->currentImage();
    ASSERT_TRUE(ring);
    int inked = 0, light = 0;
    for (int y = 0; y < ring->pixelHeight(); ++y)
      for (int x = 0; x < ring->pixelWidth(); ++x)
        if (auto p = ring->pixel(x, y); p && p->alpha > 128) {
          ++inked;
          light += p->red > 200 && p->green > 200 && p->blue > 200;
        }
    EXPECT_GT(inked, 0);
    EXPECT_GT(light, inked * 9 / 10) << "the ring stands out from the red";
  }
  EXPECT_TRUE(platform::ui::snapshot(gallery("OpeningTaken")));

  // The evening opening takes the evening dose; once both are taken, a further opening finds no
  // open dose, is acknowledged and sends nothing.
  standIn_->clearJournal();
  cap->open(at(20, 5));
  cap->close();
  run(3);
  sent = trackPosts();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["consumedTime"], Value(vantaline::milliseconds(at(20, 5))));
  EXPECT_EQ(sent[0]["freqIndex"], Value(int64_t{2}));
  EXPECT_EQ(tracked, 2u);
  standIn_->clearJournal();
  cap->open(at(21, 0));
  cap->close();
  run(3);
  EXPECT_TRUE(trackPosts().empty());
  EXPECT_EQ(cap->acknowledgements(), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(tracked, 2u);
}

// A card's pair left at the intro chooses no medicine for a later pairing: reconnecting another
// medicine's cap with its card's connect sends no assignment, so the cap stays with its medicine.
TEST_F(CapwellPairingRoadTest, AReconnectAfterALeftPairingMovesNoCap) {
  launchSignedIn([] {
    auto aspirin = aspirinWithCap();
    storeRecord(aspirin);
    auto metformin = everyDayMedication("MED_0002", "Metformin", "500 mg", {{9, 0}});
    storeRecord(metformin);
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE(SmartCapDevice::save(storedCap(), **database));
  });
  auto cap = addCap();
  cap->setInRange(false);
  auto tab = openMedicationTab();
  ASSERT_TRUE(tab);
  ASSERT_TRUE(app().tap(tab->segment->buttons[1]));
  settleRunLoop(app(), 1);
  auto cardOf =
      [&](const std::string& title) -> std::shared_ptr<vantaline::MyMedicationsTableCell> {
    for (const auto& cell : tab->myMedicationsView->tableView->visibleCells())
      if (auto card = std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(cell))
        if (card->titleLabel->text().find(title) != std::string::npos)
          return card;
    ADD_FAILURE() << "no card of " << title;
    return nullptr;
  };
  auto metformin = cardOf("Metformin");
  ASSERT_TRUE(metformin);
  metformin->pairCapButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  settleRunLoop(app(), 1);
  auto intro = topAs<CapwellPairingIntroViewController>();
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->viewType, vantaline::PairingViewType::add);
  intro->skipButtonAction();
  settleRunLoop(app(), 1);
  ASSERT_FALSE(presented()) << "the intro left";

  standIn_->clearJournal();
  auto aspirin = cardOf("Aspirin");
  ASSERT_TRUE(aspirin);
  ASSERT_TRUE(app().tap(aspirin->backGroundView));
  settleRunLoop(app(), 1);
  intro = topAs<CapwellPairingIntroViewController>();
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->viewType, vantaline::PairingViewType::edit);
  cap->setInRange(true);
  ASSERT_TRUE(app().tap(intro->nextButton));
  auto result = waitFor<CapwellPairingCompleteViewController>(10);
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->isSuccessfulPairing);
  ASSERT_TRUE(app().tap(result->nextButton));
  settleRunLoop(app(), 3);
  for (const auto& entry : standIn_->journal())
    if (entry.method == "POST" && entry.path == "/sync/usermedication")
      ADD_FAILURE() << "a reconnect sent medicines: " << entry.body;
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  auto kept = vantaline::UserMedication::medications(kCapUuid, "", **database);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].id(), aspirinWithCap().id()) << "the cap stays with Aspirin";
}

}  // namespace capwellroad
}  // namespace apptest
