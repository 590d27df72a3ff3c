// The my-devices screen through the whole app as `vantaline` starts it: the composition root, the
// app delegate and its window, the web-service stand-in on loopback, the simulated radio with the
// sample monitor and scale (link devices with the VBP-200 and VSC-400 memory images) and the
// virtual clock. No app service is installed here. Screens are drawn to
// build/app/gallery/MyDevices-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "account/PersonalDetailsForBodyCompositionViewController.h"
#include "analytics/SessionState.h"
#include "base/AppLanguage.h"
#include "base/NotificationExtensions.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "devices/catalogue/CompatibleDevicesViewController.h"
#include "devices/catalogue/WeightScalePairingSelectionViewController.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/connectivity/ManualDataTransfer.h"
#include "devices/mydevices/ConnectedDeviceCollectionViewCell.h"
#include "devices/mydevices/ConnectedDeviceViewController.h"
#include "devices/mydevices/DataTransferInstructionViewController.h"
#include "devices/pairing/CustomUserSelection.h"
#include "devices/pairing/DeviceModelTableViewCell.h"
#include "devices/pairing/PairingAuthorizationErrorViewController.h"
#include "devices/pairing/PairingCompleteViewController.h"
#include "devices/pairing/PairingDeviceSelectionViewController.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/pairing/PairingScenes.h"
#include "devices/pairing/PairingUserSelectionViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "devices/weightfilter/FilterSelectionViewController.h"
#include "network/ApplicationRequestTypes.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/AttributedString.h"
#include "platform/net/NetworkSettings.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "settings/ProductIntroVideoViewController.h"
#include "settings/YouTubeSettingsManager.h"
#include "shell/AppClasses.h"
#include "shell/CompositionRoot.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/DrawnLinesTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest::mydevicesroad {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;
using vantaline::ConnectedDevice;
using vantaline::ConnectedDeviceCollectionViewCell;
using ConnectedDevicesRoadCard = std::shared_ptr<ConnectedDeviceCollectionViewCell>;
using vantaline::ConnectedDeviceViewController;
using vantaline::localized;

constexpr const char* kEmail = "my.devices@example.org";
constexpr uint16_t kMonitorModel = 0x0200;  // group 0, included 512
const platform::Data kMonitorSerialPrefix{0x56, 0x42, 0x50, 0x32, 0x30, 0x30, 0x00,
                                          0x21, 0x43, 0x65, 0x87, 0xa9, 0xcb, 0xed};
constexpr uint16_t kScaleModel = 0x0110;  // group 1, included 272
const platform::Data kScaleSerialPrefix{0x56, 0x53, 0x43, 0x34, 0x30, 0x30, 0x00,
                                        0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde};

class MyDevicesRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace(profile_);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    platform::Log::setMinimumLevel(platform::LogLevel::Verbose);
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::Log::removeSink(log_);
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  // A user with personal details signed in at the stand-in, and the app started and settled;
  // `beforeLaunch` stores what the phone holds when the app starts.
  void launchSignedIn(const std::string& country = "US",
                      bool fullOffline = false,
                      const std::string& locale = "en-US",
                      const std::function<void()>& beforeLaunch = {}) {
    signInAtStandIn(*standIn_, kEmail, "Road#Pass-11");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(country);
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(country);
    profile.setLocale(locale);
    profile.setIsSynced(true);
    profile.setIsFullOffline(fullOffline);
    profile.setHeightUnit("cms");
    profile.setWeightUnit("kg");
    profile.setHeight("180.0");
    profile.setWeight("80.0");
    profile.setDateOfBirth("19800502");
    profile.setGender("male");
    storeRecord(profile);
    if (beforeLaunch)
      beforeLaunch();
    vantaline::launchApplication();
    settleRunLoop(app());
    auto& devices = vantaline::ConnectedDeviceManager::shared();
    devices.setCompleteDeviceConfigList(vantaline::ConnectedDeviceManager::readDeviceModelsList());
    devices.setDeviceConfigList(devices.loadDeviceConfigList());
  }

  // Leaves the phone in use behind: the user signs in on another phone through its started app's
  // sign-in screen (a phone the app was installed on before, so the sign-in unpairs nothing of
  // its own), at the same stand-in; its first synchronisation runs.
  void signInOnAnotherPhone(const std::string& password) {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    harness_.reset();
    harness_.emplace(profile_);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    platform::net::NetworkSettings::setWebServiceBaseURL(standIn_->baseURL());
    setOnline(true);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "WelcomeScreenLoadedAcknowledgementKey");
    defaults->setBool(true, "deviceSelectionSkipStatus");
    vantaline::launchApplication();
    settleRunLoop(app());
    defaults->setBool(false, "isFreshInstall");
    ASSERT_TRUE(signInOnTheSignInScreen(app(), kEmail, password));
    settleRunLoop(app());
  }

  static std::shared_ptr<platform::ui::ViewController> top() { return appTopScreen(); }
  template <class T>
  static std::shared_ptr<T> topAs() {
    return std::dynamic_pointer_cast<T>(top());
  }
  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    app().settle();
    return reached;
  }
  void run(double seconds) {
    platform::RunLoop::main().runUntil([] { return false; },
                                       std::chrono::milliseconds(int(seconds * 1000)));
    app().settle();
  }
  std::vector<sim::WebServiceStandIn::JournalEntry> sent(const std::string& path) const {
    std::vector<sim::WebServiceStandIn::JournalEntry> out;
    for (const auto& entry : standIn_->journal())
      if (entry.path == path)
        out.push_back(entry);
    return out;
  }
  size_t sentPosts(const std::string& path) const {
    const auto entries = sent(path);
    return static_cast<size_t>(std::count_if(
        entries.begin(), entries.end(), [](const auto& entry) { return entry.method == "POST"; }));
  }
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("MyDevices-" + name + ".png");
  }
  static int shownTag() {
    auto alert = shownAlert();
    return alert ? alert->tag() : -1;
  }
  static std::string shownTitle() {
    auto alert = shownAlert();
    return alert && alert->titleMessageLabel ? alert->titleMessageLabel->text() : std::string();
  }

  // The my-devices screen as the profile opens it, pushed on the navigation the user sees.
  std::shared_ptr<ConnectedDeviceViewController> openMyDevices() {
    auto screen =
        platform::ui::Storyboard::named("Profile")->instantiate<ConnectedDeviceViewController>(
            "ConnectedDeviceViewController");
    EXPECT_TRUE(screen);
    auto navigation = appNavigation();
    EXPECT_TRUE(navigation);
    if (!screen || !navigation)
      return screen;
    navigation->pushViewController(screen, false);
    app().settle();
    return screen;
  }
  static std::shared_ptr<ConnectedDeviceCollectionViewCell> card(
      ConnectedDeviceViewController& screen,
      int row) {
    return std::dynamic_pointer_cast<ConnectedDeviceCollectionViewCell>(
        screen.devicesCollectionView->cellForItem({0, row}));
  }
  // How far the edit control, from its pencil to the end of its drawn title, stands off the
  // card's middle (positive: to the right).
  static double editOffCentre(ConnectedDeviceCollectionViewCell& cell) {
    cell.layoutIfNeeded();
    const auto pencil =
        cell.editImageButton->convertRectTo(cell.editImageButton->imageView()->frame(), &cell);
    auto& title = *cell.editButton->titleLabel();
    const double titleEnd = title.convertRectTo(title.drawnTextRect(), &cell).maxX();
    const double width = cell.bounds().size.width;
    return (pencil.minX() - (width - titleEnd)) / 2;
  }
  static std::vector<std::string> listedNames(const ConnectedDeviceViewController& screen) {
    std::vector<std::string> names;
    if (screen.deviceList)
      for (const auto& device : *screen.deviceList)
        names.push_back(device.deviceLocalName());
    return names;
  }
  static bool spins(ConnectedDeviceCollectionViewCell& cell) {
    return cell.syncAllDataButton->imageView()->layer()->animationForKey(
               ConnectedDeviceViewController::kTransferAnimationKey) != nullptr;
  }

  // The monitor: user 1 taken (a birth date), user 2 free.
  void addMonitor() {
    monitorImage_.clock = sim::Clock{2023, 11, 14, 12, 0, 0};
    monitorImage_.users[0].dateOfBirth = sim::Clock{1980, 5, 6};
    monitorImage_.users[1].dateOfBirth = sim::Clock{1900, 1, 1};
    monitor_ = addLinkDevice(*radio_, "Monitor", 0, kMonitorModel, "A1",
                             sim::ProprietaryCommands::bloodPressureMonitorLayout(),
                             kMonitorSerialPrefix, [this](const platform::Data& productIndex) {
                               monitorImage_.productIndex = productIndex;
                               return sim::buildBloodPressureMonitor(monitorImage_);
                             });
  }
  // The scale: user 3 among the free ones.
  void addScale() {
    scaleImage_.clock = sim::Clock{2023, 11, 14, 12, 0, 0};
    scale_ = addLinkDevice(*radio_, "Scale", 1, kScaleModel, "B2",
                           sim::ProprietaryCommands::scaleLayout(), kScaleSerialPrefix,
                           [this](const platform::Data& productIndex) {
                             scaleImage_.productIndex = productIndex;
                             return sim::buildScale(scaleImage_);
                           });
  }
  // A watch-type monitor as it comes out of the box, in pairing mode.
  void addWatch() {
    sim::Watch image;
    image.clock = sim::Clock{2023, 11, 14, 12, 0, 0};
    image.user = sim::WatchUser{};
    watch_ = addPairingWatch(*radio_, image);
  }
  static void writeImage(SimulatedLinkDevice& device, const sim::MemoryImage& image) {
    for (const auto& [offset, bytes] :
         device.commands->placements(image.settingIndex, image.records))
      device.device->writeMemory(offset, bytes);
  }
  // Two readings of user 2 taken after the pairing; the monitor advertises them.
  void measureOnMonitor() {
    addTwoUnsentReadings(monitorImage_.users[1]);
    writeImage(*monitor_, sim::buildBloodPressureMonitor(monitorImage_));
    monitor_->advertiser.setFlags({});
    monitor_->advertiser.setLatestSequenceNumber(2, 2);
    monitor_->advertiser.apply(*monitor_->device);
  }
  // One reading of user 3 taken after the pairing; the scale advertises it.
  void measureOnScale() {
    auto& user = scaleImage_.users[2];
    sim::ScaleReading r;
    r.time = sim::Clock{2023, 11, 12, 7, 30, 0};
    user.readings.push_back(r);
    user.unsent = 1;
    user.sequence = 1;
    writeImage(*scale_, sim::buildScale(scaleImage_));
    scale_->advertiser.setFlags({});
    scale_->advertiser.setLatestSequenceNumber(3, 1);
    scale_->advertiser.apply(*scale_->device);
  }

  // A stored device of this app, active.
  static ConnectedDevice storeDevice(const std::string& localName,
                                     const std::string& name,
                                     const std::string& serial,
                                     int64_t updated,
                                     std::vector<int64_t> users = {1}) {
    ConnectedDevice device;
    device.setDeviceLocalName(localName);
    device.setUuid("UUID-" + serial);
    device.setSerialId(serial);
    device.setName(name);
    device.setModelName(name);
    device.setDisplayName(name + " shown");
    device.setApp("TDM");
    device.setIsActive(1);
    device.setAutoSync(1);
    device.setIsSynced(true);
    device.setUserNumberInDevice(users.front());
    device.setUserNumberList(users);
    device.setUpdatedTimestamp(updated);
    storeRecord(device);
    return device;
  }
  static std::optional<ConnectedDevice> stored(const std::string& localName) {
    auto database = platform::db::Database::open();
    if (!database || !*database)
      return std::nullopt;
    (*database)->refresh();
    return ConnectedDevice::device(localName, false, **database);
  }

  std::string profile_ = "phone";
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::optional<SimulatedLinkDevice> monitor_;
  std::optional<SimulatedLinkDevice> scale_;
  std::optional<SimulatedLinkDevice> watch_;
  sim::BloodPressureMonitorImage monitorImage_;
  sim::Scale scaleImage_;
};

// Counts the posts of a notification while it lives.
struct PostCounter {
  explicit PostCounter(const std::string& name)
      : token(platform::NotificationCenter::defaultCenter().addObserver(
            name,
            [this](const platform::Notification&) { ++count; })) {}
  ~PostCounter() { platform::NotificationCenter::defaultCenter().removeObserver(token); }
  platform::NotificationCenter::Token token;
  int count = 0;
};

// The user pairs the monitor and the scale from the empty my-devices screen: each road runs
// through the device selection, the intro, the pairing with a free user number and the complete
// scene, and ends back on the screen with one card more; the pairing session stored the chosen
// user's readings.
TEST_F(MyDevicesRoadTest, DevicesPairedFromTheEmptyScreenBecomeCards) {
  addMonitor();
  addScale();
  launchSignedIn();
  auto screen = openMyDevices();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->title(), localized("connected_device_title"));
  EXPECT_FALSE(screen->pairButton->isHidden());
  EXPECT_TRUE(screen->connectedDevicesStackView->isHidden());
  EXPECT_EQ(screen->pairButton->currentTitle(), localized("connected_device_add_new_device"));

  // Pairs the catalogue entry through the selection (and, for a scale, the scale list) for the
  // user number at `userButton`, and comes back to the screen.
  auto pair = [&](const std::string& identifier, size_t userButton, bool scale) {
    screen->pairButton->isHidden() ? screen->addNewDeviceButton->tapped()
                                   : screen->pairButton->tapped();
    app().settle();
    auto selection = topAs<vantaline::PairingDeviceSelectionViewController>();
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->viewType, vantaline::PairingFromView::Profile);
    int row = -1;
    for (size_t i = 0; i < selection->deviceModels.size(); ++i)
      if (selection->deviceModels[i] && selection->deviceModels[i]->identifier == identifier)
        row = static_cast<int>(i);
    ASSERT_GE(row, 0) << identifier;
    selection->didSelectRowAt(*selection->deviceListTableView, {0, row});
    app().settle();
    selection->startPairingButtonClicked();
    app().settle();
    if (scale) {
      auto scales = topAs<vantaline::WeightScalePairingSelectionViewController>();
      ASSERT_TRUE(scales);
      int scaleRow = -1;
      for (size_t i = 0; i < scales->deviceModels.size(); ++i)
        if (scales->deviceModels[i]->identifier == identifier)
          scaleRow = static_cast<int>(i);
      ASSERT_GE(scaleRow, 0);
      scales->didSelectRowAt(*scales->weightScaleTableView, {0, scaleRow});
      app().settle();
    }
    auto intro = topAs<vantaline::PairingIntroViewController>();
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->viewType, vantaline::PairingViewType::edit);
    intro->startPairingButtonPressed();
    app().settle();
    ASSERT_TRUE(runUntil(
        [&] { return topAs<vantaline::PairingUserSelectionViewController>() != nullptr; }, 300));
    auto users = topAs<vantaline::PairingUserSelectionViewController>();
    ASSERT_GT(users->userSelectionView->buttons.size(), userButton);
    users->userSelectionView->buttons[userButton]->tapped();
    app().settle();
    users->nextButton->tapped();
    ASSERT_TRUE(runUntil(
        [&] { return topAs<vantaline::PairingCompleteViewController>() != nullptr; }, 300));
    auto complete = topAs<vantaline::PairingCompleteViewController>();
    ASSERT_TRUE(complete->isSuccessfulPairing);
    EXPECT_EQ(complete->nextButton->titleForState(platform::ui::ControlState::normal),
              localized("def_got_it_label"));
    complete->nextButton->tapped();
    ASSERT_TRUE(runUntil([&] { return top() == screen; }, 10));
  };

  pair("VBP-200", 1, false);
  ASSERT_FALSE(HasFatalFailure());
  measureOnMonitor();
  ASSERT_EQ(listedNames(*screen).size(), 1u);
  EXPECT_TRUE(screen->pairButton->isHidden());
  EXPECT_FALSE(screen->connectedDevicesStackView->isHidden());
  auto monitorCard = card(*screen, 0);
  ASSERT_TRUE(monitorCard);
  EXPECT_EQ(monitorCard->userNumberLabel->text(),
            localized("connected_devices_user_number") + " 2");
  EXPECT_TRUE(monitorCard->deviceImageView->image().has_value());
  auto bloodPressures = [] {
    auto database = platform::db::Database::open();
    std::vector<int64_t> users;
    if (!database || !*database)
      return users;
    (*database)->refresh();
    for (const auto& reading : (*database)->objects<vantaline::BloodPressure>())
      users.push_back(reading.userNumberInDevice());
    return users;
  };
  auto weights = [] {
    auto database = platform::db::Database::open();
    std::vector<int64_t> users;
    if (!database || !*database)
      return users;
    (*database)->refresh();
    for (const auto& reading : (*database)->objects<vantaline::Weight>())
      users.push_back(reading.userNumberInDevice());
    return users;
  };

  pair("VSC-400", 2, true);
  ASSERT_FALSE(HasFatalFailure());
  measureOnScale();
  const auto names = listedNames(*screen);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_NE(names[0].find("0200"), std::string::npos) << "200 is listed before 400";
  EXPECT_NE(names[1].find("0110"), std::string::npos);
  auto scaleCard = card(*screen, 1);
  ASSERT_TRUE(scaleCard);
  EXPECT_EQ(scaleCard->userNumberLabel->text(), localized("connected_devices_user_number") + " 3");
  run(10);

  // Sync all on the monitor: the confirmation, then 0.2 s later a read-all transfer of it; the
  // card spins until the transfer ends.
  auto transferEnded = [&] {
    return runUntil(
        [] {
          return !vantaline::ConnectivityManager::shared().isSyncingStatus() &&
                 !vantaline::ConnectedDeviceManager::shared().manualDataTransferConnection;
        },
        300);
  };
  monitorCard = card(*screen, 0);
  monitorCard->syncAllDataButton->tapped();
  app().settle();
  EXPECT_EQ(shownTag(), ConnectedDeviceViewController::kSyncAllAlertTag);
  EXPECT_EQ(shownTitle(), "VBP-200 - " + localized("connected_sync_all_data_label"));
  // The message starts at the left edge of its label, as its second line does.
  auto confirmation = shownAlert();
  ASSERT_TRUE(confirmation && confirmation->messageLabel);
  // It names the monitor's transfer button, whose icon follows the button's name, not a verb of
  // the sentence.
  const std::string shown = confirmation->messageLabel->attributedText().string();
  const std::string icon(platform::graphics::AttributedString::attachmentCharacter);
  EXPECT_EQ(shown.rfind("Press the Transfer " + icon + " button", 0), 0u) << shown;
  EXPECT_EQ(shown.find(icon, shown.find(icon) + 1), std::string::npos) << "one icon: " << shown;
  // Behind it the two cards stand within the screen's margins, side by side, each card with
  // its device's name.
  {
    const double screenWidth = screen->view()->bounds().size.width;
    const auto first = card(*screen, 0);
    const auto second = card(*screen, 1);
    ASSERT_TRUE(first && second);
    const auto left = first->convertRectTo(first->bounds(), nullptr);
    const auto right = second->convertRectTo(second->bounds(), nullptr);
    EXPECT_EQ(left.minX(), screen->spacingBetweenItem);
    EXPECT_GE(right.minX() - left.maxX(), screen->minimumSpacingBetweenItem);
    EXPECT_GE(screenWidth - right.maxX(), screen->spacingBetweenItem);
    EXPECT_FALSE(first->deviceNameTextView->text().empty());
    // Each card's on/off switch keeps in from the card's borders as its other content does.
    for (const auto& shownCard : {first, second}) {
      const auto border = shownCard->convertRectTo(shownCard->bounds(), nullptr);
      const auto& control = *shownCard->autoSyncSegmentControl;
      const auto onOff = control.convertRectTo(control.bounds(), nullptr);
      EXPECT_GE(onOff.minX() - border.minX(), 12) << shownCard->deviceNameTextView->text();
      EXPECT_GE(border.maxX() - onOff.maxX(), 12) << shownCard->deviceNameTextView->text();
    }
  }
  EXPECT_TRUE(platform::ui::snapshot(gallery("SyncAllConfirmation")));
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(false, "deviceRepairScreenIsVisible");
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_accept_label")));
  EXPECT_TRUE(defaults->boolForKey("deviceRepairScreenIsVisible"));
  EXPECT_FALSE(vantaline::ConnectedDeviceManager::shared().manualDataTransferConnection)
      << "the transfer waits 0.2 s";
  run(0.25);
  auto manual = vantaline::ConnectedDeviceManager::shared().manualDataTransferConnection;
  ASSERT_TRUE(manual);
  EXPECT_TRUE(manual->velmoComLibManager()->readAllData);
  EXPECT_EQ(manual->connectedDevice.deviceLocalName(), names[0]);
  manual.reset();
  monitorCard = card(*screen, 0);
  EXPECT_FALSE(monitorCard->syncAllDataButton->isEnabled());
  EXPECT_TRUE(spins(*monitorCard));
  EXPECT_FALSE(spins(*card(*screen, 1)));
  EXPECT_TRUE(platform::ui::snapshot(gallery("TwoCardsOneSpinning")));

  // A second request while the transfer runs: the wait alert, no confirmation.
  platform::ui::MessagePresenter::shared().hideAll();
  card(*screen, 1)->syncAllDataButton->tapped();
  app().settle();
  EXPECT_EQ(alertMessage(), localized("def_readings_transfer_wait"));
  platform::ui::MessagePresenter::shared().hideAll();

  // Leaving and coming back mid-transfer: the card spins again 0.2 s after it is shown.
  appNavigation()->popViewController(false);
  app().settle();
  screen = openMyDevices();
  run(0.25);
  ASSERT_TRUE(card(*screen, 0));
  EXPECT_TRUE(spins(*card(*screen, 0)));

  ASSERT_TRUE(transferEnded());
  platform::ui::MessagePresenter::shared().hideAll();
  EXPECT_TRUE(card(*screen, 0)->syncAllDataButton->isEnabled());
  EXPECT_FALSE(spins(*card(*screen, 0)));
  EXPECT_EQ(bloodPressures(), (std::vector<int64_t>{2, 2})) << "the readings of user 2";

  // The scale's readings of user 3.
  card(*screen, 1)->syncAllDataButton->tapped();
  app().settle();
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_accept_label"), 0.25));
  ASSERT_TRUE(transferEnded());
  platform::ui::MessagePresenter::shared().hideAll();
  EXPECT_EQ(weights(), std::vector<int64_t>{3});

  // All readings again: nothing is stored twice.
  card(*screen, 0)->syncAllDataButton->tapped();
  app().settle();
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_accept_label"), 0.25));
  ASSERT_TRUE(transferEnded());
  EXPECT_EQ(bloodPressures().size(), 2u) << "no reading is stored twice";
}

constexpr const char* kMonitorName = "nodarvix_00000200a1";
constexpr const char* kScaleName = "nodarvix_00010110b2";

// A watch paired from my devices: its introduction video opens full screen in the player with
// the region's video and the player's options, and the video's end closes it again.
TEST_F(MyDevicesRoadTest, APairedWatchPlaysItsVideoUntilItEnds) {
  launchSignedIn();
  auto screen = openMyDevices();
  ASSERT_TRUE(screen);
  std::shared_ptr<vantaline::PairDeviceModel> watch;
  for (const auto& model : vantaline::ConnectedDeviceManager::shared().deviceConfigList())
    if (model && model->isKorvaneWatch())
      watch = model;
  ASSERT_TRUE(watch) << "the catalogue lists a watch";
  // As the pairing's end tells it.
  platform::NotificationCenter::defaultCenter().post(
      vantaline::notificationname::devicePaired(),
      platform::Value(std::make_shared<vantaline::PairedDeviceModelObject>(watch)));
  app().settle();
  if (auto alert = shownAlert()) {
    alert->positiveButtonAction();
    app().settle();
  }
  auto flow = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      screen->navigationController()->presentedViewController());
  ASSERT_TRUE(flow) << "the video is presented";
  auto video = std::dynamic_pointer_cast<vantaline::ProductIntroVideoViewController>(
      flow->topViewController());
  ASSERT_TRUE(video);
  EXPECT_EQ(video->delegate.lock().get(),
            static_cast<vantaline::ProductIntroVideoViewControllerProtocol*>(screen.get()));
  const auto id = vantaline::YouTubeSettingsManager::shared().korvaneVideoId();
  ASSERT_TRUE(id && !id->empty()) << "the region's video settings name the watch's video";
  EXPECT_EQ(video->videoPlayer->loadedVideoId(), id);
  EXPECT_EQ(video->videoPlayer->playerVars(),
            vantaline::ProductIntroVideoViewController::playerOptions());
  video->videoPlayer->reportReady();
  EXPECT_EQ(video->videoPlayer->commands(), std::vector<std::string>{"play"});
  EXPECT_FALSE(video->videoPlayer->isHidden());
  video->videoPlayer->reportState(platform::ui::WebVideoPlayerState::playing);
  video->videoPlayer->reportState(platform::ui::WebVideoPlayerState::ended);
  app().settle();
  EXPECT_FALSE(screen->navigationController()->presentedViewController())
      << "the end of the video closes it";
}

// My devices opened from the dashboard: the user pairs a watch through the selection, the intro
// and the search, and is offered its video once, by my devices, although the dashboard under it
// hears the same pairing.
TEST_F(MyDevicesRoadTest, AWatchPairedFromMyDevicesOverTheDashboardOffersItsVideoOnce) {
  addWatch();
  // The user skipped the pairing after sign-in: the app opens on the dashboard.
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  launchSignedIn();
  auto navigation = appNavigation();
  ASSERT_TRUE(navigation);
  auto dashboard = std::dynamic_pointer_cast<vantaline::DashboardViewController>(
      navigation->topViewController());
  ASSERT_TRUE(dashboard) << "the app opens on the dashboard";
  // A watch also needs the user's stride.
  auto profile = vantaline::UserProfile::fetch(kEmail);
  ASSERT_TRUE(profile);
  vantaline::UserProfile withStride(profile->detachedCopy());
  withStride.setStride("75.0");
  storeRecord(withStride);
  auto screen = openMyDevices();
  ASSERT_EQ(navigation->topViewController(), screen);
  auto watch = vantaline::ConnectedDeviceManager::shared().pairDeviceModel(
      ConnectedDevice::lowercasedLocalName(watch_->advertiser.localName()));
  ASSERT_TRUE(watch && watch->isKorvaneWatch());

  screen->pairButton->tapped();
  app().settle();
  auto selection = topAs<vantaline::PairingDeviceSelectionViewController>();
  ASSERT_TRUE(selection);
  int row = -1;
  for (size_t i = 0; i < selection->deviceModels.size(); ++i)
    if (selection->deviceModels[i] && selection->deviceModels[i]->identifier == watch->identifier)
      row = static_cast<int>(i);
  ASSERT_GE(row, 0) << watch->identifier;
  selection->didSelectRowAt(*selection->deviceListTableView, {0, row});
  app().settle();
  selection->startPairingButtonClicked();
  app().settle();
  auto intro = topAs<vantaline::PairingIntroViewController>();
  ASSERT_TRUE(intro);
  intro->startPairingButtonPressed();
  app().settle();
  ASSERT_TRUE(
      runUntil([&] { return topAs<vantaline::PairingCompleteViewController>() != nullptr; }, 300));
  auto complete = topAs<vantaline::PairingCompleteViewController>();
  ASSERT_TRUE(complete->isSuccessfulPairing);
  ASSERT_TRUE(complete->firstTimePair);

  // Every offer the user meets, by whom it was made: each pop-up asking for the video is answered
  // no, each video presented is closed.
  std::vector<std::string> offers;
  auto maker = [&](const void* offerer) {
    return offerer == dynamic_cast<const void*>(screen.get())      ? "my devices"
           : offerer == dynamic_cast<const void*>(dashboard.get()) ? "dashboard"
                                                                   : "another screen";
  };
  complete->nextButton->tapped();
  ASSERT_TRUE(runUntil([&] { return top() == screen; }, 10));
  for (int turn = 0; turn < 4; ++turn) {
    run(1);
    auto flow = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        navigation->presentedViewController());
    auto video = flow ? std::dynamic_pointer_cast<vantaline::ProductIntroVideoViewController>(
                            flow->topViewController())
                      : nullptr;
    if (auto alert = shownAlert(); alert && alert->tag() == 1001) {
      offers.push_back(maker(dynamic_cast<const void*>(alert->delegate.get())));
      alert->destructiveButton->tapped();
    } else if (video) {
      offers.push_back(maker(dynamic_cast<const void*>(video->delegate.lock().get())));
      navigation->dismiss(false);
    }
  }
  EXPECT_EQ(offers, std::vector<std::string>{"my devices"}) << "one pairing, one offer";
  EXPECT_EQ(top(), screen);
  EXPECT_TRUE(dashboard->checkInsightAndMedicationNotification)
      << "the dashboard holds back no insights for a video it did not offer";
}

// Unpair: the confirmation has its own tag; "def_yes" tells the cloud 0.2 s later ("isActive" 0).
// A refusal keeps the device and says so; an acceptance deletes its records, drops the saved
// overview order and asks for a rescan. OK on another alert unpairs nothing.
TEST_F(MyDevicesRoadTest, UnpairTellsTheCloudAndCleansUpOnlyOnItsAcceptance) {
  launchSignedIn();
  storeDevice(kMonitorName, "VBP-200", "SER-M", 2000, {2});
  storeDevice(kScaleName, "VSC-400", "SER-S", 1000, {3});
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(Value(platform::Array{Value("bp")}), "overViewDataOrderList");
  auto screen = openMyDevices();
  ASSERT_EQ(listedNames(*screen), (std::vector<std::string>{kMonitorName, kScaleName}));
  PostCounter rescans(vantaline::notificationname::scanDeviceForDataTransferFailed());
  auto monitorModel = vantaline::ConnectedDeviceManager::shared().pairDeviceModel(kMonitorName);
  ASSERT_TRUE(monitorModel);

  // Refused.
  standIn_->addFault("/user-device",
                     sim::WebServiceStandIn::Fault::withBody(R"({"success": false})"));
  card(*screen, 0)->unPairButton->tapped();
  app().settle();
  EXPECT_EQ(shownTag(), ConnectedDeviceViewController::kUnpairConfirmationTag);
  EXPECT_EQ(alertMessage(), monitorModel->unPairMessage);
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_yes")));
  EXPECT_TRUE(sent("/user-device").empty()) << "the unpair waits 0.2 s";
  settleRunLoop(app());
  ASSERT_EQ(sent("/user-device").size(), 1u);
  EXPECT_EQ(alertMessage(), localized("def_something_went_wrong"));
  ASSERT_TRUE(stored(kMonitorName));
  EXPECT_EQ(stored(kMonitorName)->isActive(), 1);
  EXPECT_TRUE(defaults->objectForKey("overViewDataOrderList").isPresent());
  platform::ui::MessagePresenter::shared().hideAll();
  standIn_->clearFaults();

  // Accepted.
  card(*screen, 0)->unPairButton->tapped();
  app().settle();
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_yes")));
  settleRunLoop(app());
  const auto requests = sent("/user-device");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].method, "POST");
  auto body = platform::Json::parse(requests[1].body);
  ASSERT_TRUE(body && body->asDictionary());
  EXPECT_EQ(body->asDictionary()->get("isActive"), Value(int64_t{0}));
  EXPECT_EQ(body->asDictionary()->get("deviceLocalName"), Value(kMonitorName));
  EXPECT_FALSE(stored(kMonitorName)) << "the records of that name are deleted";
  EXPECT_FALSE(defaults->objectForKey("overViewDataOrderList").isPresent());
  EXPECT_GE(rescans.count, 1);
  EXPECT_EQ(listedNames(*screen), std::vector<std::string>{kScaleName});
  EXPECT_FALSE(shownAlert());

  // An unpair asked and declined, then OK on another alert of the screen: nothing is unpaired.
  card(*screen, 0)->unPairButton->tapped();
  app().settle();
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_no")));
  auto other = vantaline::CustomAlertView::create();
  screen->positiveButtonActionInView(*other);
  settleRunLoop(app());
  EXPECT_EQ(sent("/user-device").size(), 2u);
  EXPECT_TRUE(stored(kScaleName));
}

// A device the library monitors in the background, unpaired: the library stops monitoring it, so
// no later start watches for a device the user removed.
TEST_F(MyDevicesRoadTest, AnUnpairedDeviceLeavesTheLibrarysMonitoringList) {
  // The phone monitored the monitor and the scale when the app last ran.
  platform::UserDefaults::standard()->setObject(
      Value(platform::Array{Value("SER-M"), Value("SER-S")}), "MBRTMonitoringList");
  launchSignedIn("US", false, "en-US", [] {
    storeDevice(kMonitorName, "VBP-200", "SER-M", 2000, {2});
    storeDevice(kScaleName, "VSC-400", "SER-S", 1000, {3});
  });
  auto& registry = vantaline::ConnectedDeviceManager::shared();
  ASSERT_EQ(registry.autoDataTransferConnectionList().count("SER-M"), 1u);
  auto screen = openMyDevices();
  ASSERT_EQ(listedNames(*screen), (std::vector<std::string>{kMonitorName, kScaleName}));
  card(*screen, 0)->unPairButton->tapped();
  app().settle();
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_yes")));
  settleRunLoop(app());
  ASSERT_FALSE(stored(kMonitorName));
  EXPECT_EQ(velmo::MBRTManager::getMonitoringList(), std::vector<std::string>{"SER-S"});
  EXPECT_EQ(registry.autoDataTransferConnectionList().count("SER-M"), 0u);
  EXPECT_EQ(registry.autoDataTransferConnectionList().count("SER-S"), 1u);
}

// A sync of the registered devices (the shared transfer queue: the monitor first, then the scale)
// is still looking for the monitor, which is out of reach, when the user unpairs the monitor from
// its card: the screens hear that the transfer stopped, and the sync goes on with the scale,
// whose reading is stored. A second sync afterwards reaches the scale again.
TEST_F(MyDevicesRoadTest, AMonitorUnpairedWhileTheSyncLooksForItLetsTheSyncGoOn) {
  addScale();
  addMonitor();
  launchSignedIn();
  auto runFor = [this](const std::function<bool()>& done, int seconds) {
    return runUntil(done, seconds);
  };
  pairForUserOne(*scale_, "Scale", *log_, runFor);
  pairForUserOne(*monitor_, "Monitor", *log_, runFor);
  // Neither transfers on its own meanwhile: only the sync reads them.
  for (const char* name : {kScaleName, kMonitorName}) {
    auto device = stored(name);
    ASSERT_TRUE(device) << name;
    ConnectedDevice changed(device->detachedCopy());
    changed.setAutoSync(0);
    storeRecord(changed);
  }
  auto& registry = vantaline::ConnectedDeviceManager::shared();
  registry.stopAllAutoDataTransfer();
  settleRunLoop(app());
  const std::string monitorSerial = stored(kMonitorName)->serialId();
  ASSERT_FALSE(monitorSerial.empty());

  // The monitor is taken away; the scale took a reading for user 1.
  radio_->removeDevice(monitor_->device->identifier());
  sim::ScaleReading reading;
  reading.time = sim::Clock{2023, 11, 13, 7, 30, 0};
  reading.weightSteps = 1450;  // 72.5 kg
  scaleImage_.users[0].readings.push_back(reading);
  scaleImage_.users[0].unsent = 1;
  scaleImage_.users[0].sequence = 1;
  writeImage(*scale_, sim::buildScale(scaleImage_));
  scale_->advertiser.setLatestSequenceNumber(1, 1);
  scale_->advertiser.apply(*scale_->device);

  auto screen = openMyDevices();
  const auto names = listedNames(*screen);
  const auto at = std::find(names.begin(), names.end(), kMonitorName);
  ASSERT_NE(at, names.end());
  const int monitorRow = static_cast<int>(at - names.begin());

  log_->clear();
  // Each post of "dataTransferStopAction": whether a session had saved readings by then.
  auto stops = std::make_shared<std::vector<bool>>();
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "dataTransferStopAction", [this, stops](const platform::Notification&) {
        stops->push_back(log_->contains("Save vital data"));
      });
  auto& shared = vantaline::ConnectivityManager::shared();
  shared.startDataTransfer(true, std::nullopt, false, false);
  ASSERT_TRUE(runUntil(
      [&] {
        return log_->contains("Connectivity: Start Scan with Device serialID - " + monitorSerial);
      },
      30));
  EXPECT_FALSE(log_->contains("Start Transfer for Scale"));

  card(*screen, monitorRow)->unPairButton->tapped();
  app().settle();
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_yes")));
  settleRunLoop(app());
  ASSERT_FALSE(stored(kMonitorName)) << "the cloud accepted the unpair";
  ASSERT_FALSE(stops->empty());
  EXPECT_FALSE(stops->front()) << "the screens hear that the monitor's transfer stopped";

  auto scaleWeights = [] {
    std::vector<double> kilograms;
    auto database = platform::db::Database::open();
    if (!database || !*database)
      return kilograms;
    (*database)->refresh();
    for (const auto& weight : (*database)->objects<vantaline::Weight>())
      if (weight.deviceLocalName() == kScaleName && weight.userNumberInDevice() == 1)
        kilograms.push_back(weight.measurement());
    return kilograms;
  };
  ASSERT_TRUE(runUntil([&] { return !scaleWeights().empty(); }, 300))
      << "the sync went on with the scale";
  EXPECT_EQ(scaleWeights(), std::vector<double>{72.5});
  EXPECT_TRUE(log_->contains("Start Transfer for Scale"));
  platform::NotificationCenter::defaultCenter().removeObserver(token);
  runUntil([] { return false; }, 60);
  EXPECT_EQ(shared.pendingTransferCount(), 0u);

  // The queue is free again: the next sync reaches the scale.
  log_->clear();
  shared.startDataTransfer(true, std::nullopt, false, false);
  EXPECT_TRUE(runUntil(
      [&] { return log_->contains("Start Transfer Connection Success for device Scale"); }, 300));
}

// A sync of the registered devices reaches both when both are in reach: the monitor's session
// ends and its link goes down while the scale's session has begun, and the scale's session still
// reads its own user's readings into the database; then the monitor's readings are there too.
TEST_F(MyDevicesRoadTest, ASyncOfTwoDevicesInReachStoresTheReadingsOfBoth) {
  addScale();
  addMonitor();
  launchSignedIn();
  auto runFor = [this](const std::function<bool()>& done, int seconds) {
    return runUntil(done, seconds);
  };
  pairForUserOne(*scale_, "Scale", *log_, runFor);
  pairForUserOne(*monitor_, "Monitor", *log_, runFor);
  for (const char* name : {kScaleName, kMonitorName}) {
    auto device = stored(name);
    ASSERT_TRUE(device) << name;
    ConnectedDevice changed(device->detachedCopy());
    changed.setAutoSync(0);
    storeRecord(changed);
  }
  vantaline::ConnectedDeviceManager::shared().stopAllAutoDataTransfer();
  settleRunLoop(app());

  // Two readings of user 1 on the monitor, one of user 1 on the scale.
  addTwoUnsentReadings(monitorImage_.users[0]);
  writeImage(*monitor_, sim::buildBloodPressureMonitor(monitorImage_));
  monitor_->advertiser.setLatestSequenceNumber(1, 2);
  monitor_->advertiser.apply(*monitor_->device);
  sim::ScaleReading reading;
  reading.time = sim::Clock{2023, 11, 13, 7, 30, 0};
  reading.weightSteps = 1450;  // 72.5 kg
  scaleImage_.users[0].readings.push_back(reading);
  scaleImage_.users[0].unsent = 1;
  scaleImage_.users[0].sequence = 1;
  writeImage(*scale_, sim::buildScale(scaleImage_));
  scale_->advertiser.setLatestSequenceNumber(1, 1);
  scale_->advertiser.apply(*scale_->device);

  log_->clear();
  auto& shared = vantaline::ConnectivityManager::shared();
  shared.startDataTransfer(true, std::nullopt, false, false);
  auto readings = [] {
    std::vector<double> weights;
    std::vector<int64_t> systolic;
    auto database = platform::db::Database::open();
    if (database && *database) {
      (*database)->refresh();
      for (const auto& weight : (*database)->objects<vantaline::Weight>())
        if (weight.deviceLocalName() == kScaleName && weight.userNumberInDevice() == 1)
          weights.push_back(weight.measurement());
      for (const auto& pressure :
           (*database)->objects<vantaline::BloodPressure>().sorted("startDate", true))
        if (pressure.deviceLocalName() == kMonitorName && pressure.userNumberInDevice() == 1)
          systolic.push_back(pressure.systolic());
    }
    return std::pair{weights, systolic};
  };
  EXPECT_TRUE(runUntil(
      [&] {
        auto [weights, systolic] = readings();
        return !weights.empty() && systolic.size() >= 2;
      },
      600));
  runUntil([] { return false; }, 60);
  const auto [weights, systolic] = readings();
  EXPECT_EQ(weights, std::vector<double>{72.5});
  EXPECT_EQ(systolic, (std::vector<int64_t>{131, 132}));
  EXPECT_EQ(logLinesWith(*log_, "Start Transfer Connection Success for device"), 2u);
  EXPECT_EQ(shared.pendingTransferCount(), 0u);
}

// A user who keeps no data in the cloud: no request, the record goes at once.
TEST_F(MyDevicesRoadTest, AFullOfflineUserUnpairsWithoutARequest) {
  launchSignedIn("DE", true);
  ASSERT_TRUE(vantaline::UserProfileManager::isFullOfflineUser());
  storeDevice(kMonitorName, "VBP-200", "SER-M", 2000, {1});
  auto screen = openMyDevices();
  ASSERT_EQ(listedNames(*screen).size(), 1u);
  card(*screen, 0)->unPairButton->tapped();
  app().settle();
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_yes")));
  settleRunLoop(app());
  EXPECT_TRUE(sent("/user-device").empty());
  EXPECT_FALSE(stored(kMonitorName));
  EXPECT_FALSE(shownAlert());
  EXPECT_FALSE(screen->pairButton->isHidden());
}

// A filtering scale's settings from its card: the filter switched off, then on again with the
// other range, each saved from the selection screen; the phone's profile and the stand-in's hold
// each choice, the screen opened again shows what was saved, and a second phone gets the last.
TEST_F(MyDevicesRoadTest, AScalesFilterChoicesReachThePhoneAndTheCloud) {
  constexpr const char* kFilterScale = "nodarvix_00010212c3";  // group 1, included 530
  launchSignedIn();
  auto profile = vantaline::UserProfile::fetch(kEmail);
  ASSERT_TRUE(profile);
  vantaline::UserProfile filtering(profile->detachedCopy());
  filtering.setWeightRange(5);
  filtering.setIsWeightFilteringActive(true);
  storeRecord(filtering);
  standIn_->updateProfile(kEmail, Dictionary{{"weightRange", Value(int64_t{5})},
                                             {"isWeightFilteringActive", Value(int64_t{1})}});
  storeDevice(kFilterScale, "VSC-530", "SER-530", 2000, {1});
  auto screen = openMyDevices();
  ASSERT_EQ(listedNames(*screen), std::vector<std::string>{kFilterScale});
  const auto openSelection = [&]() -> std::shared_ptr<vantaline::FilterSelectionViewController> {
    auto scaleCard = card(*screen, 0);
    if (!scaleCard)
      return nullptr;
    scaleCard->settingsButton->tapped();
    app().settle();
    return topAs<vantaline::FilterSelectionViewController>();
  };
  const auto save = [&](vantaline::FilterSelectionViewController& selection) {
    auto button = selection.navigationItem().rightBarButtonItem();
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isEnabled);
    button->action(*button);
    settleRunLoop(app());
  };
  struct Choice {
    const char* what;
    bool off;
    int row;
    int64_t range;
  };
  for (const Choice& choice :
       {Choice{"switched off", true, 0, 5}, Choice{"on again with 10 kg", false, 1, 10}}) {
    SCOPED_TRACE(choice.what);
    auto selection = openSelection();
    ASSERT_TRUE(selection && selection->filterTurnSwitch);
    ASSERT_TRUE(app().tap(selection->filterTurnSwitch->buttons[choice.off ? 0 : 1]));
    if (!choice.off)
      selection->tableView()->userSelectRow(platform::ui::IndexPath{0, choice.row});
    save(*selection);
    EXPECT_NE(top(), selection) << "save returns to the devices";
    auto stored = vantaline::UserProfile::fetch(kEmail);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->weightRange(), choice.range);
    EXPECT_EQ(stored->isWeightFilteringActive(), !choice.off);
    const Value active(int64_t{choice.off ? 0 : 1});
    runUntil([&] { return standIn_->profile(kEmail).get("isWeightFilteringActive") == active; },
             30);
    EXPECT_EQ(standIn_->profile(kEmail).get("isWeightFilteringActive"), active);
    EXPECT_EQ(standIn_->profile(kEmail).get("weightRange"), Value(choice.range));

    auto again = openSelection();
    ASSERT_TRUE(again && again->filterTurnSwitch);
    EXPECT_EQ(again->filterTurnSwitch->selectedSegmentIndex, choice.off ? 1 : 2);
    EXPECT_EQ(again->newSelectedFilter, choice.range == 10 ? vantaline::WeightFilter::tenKgFilter
                                                           : vantaline::WeightFilter::fiveKgFilter);
    again->backAction();
    app().settle();
  }
  // Another phone signed into the account takes the last choice from the cloud.
  signInOnAnotherPhone("Road#Pass-11");
  auto other = vantaline::UserProfile::fetch(kEmail);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->weightRange(), 10);
  EXPECT_TRUE(other->isWeightFilteringActive());
}

// A scale that filters its weights, unpaired from its card or re-paired from its broken card:
// while the cloud refuses the unpair the scale stays and so do the user's weight range and
// filtering, on the phone and at the stand-in; once the cloud accepts, both are cleared.
TEST_F(MyDevicesRoadTest, AScalesWeightFilterIsClearedOnlyWhenItsUnpairIsAccepted) {
  constexpr const char* kFilterScale = "nodarvix_00010212c3";  // group 1, included 530
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "re-pair of a broken card" : "unpair");
    TearDown();
    SetUp();
    launchSignedIn();
    auto profile = vantaline::UserProfile::fetch(kEmail);
    ASSERT_TRUE(profile);
    vantaline::UserProfile filtering(profile->detachedCopy());
    filtering.setWeightRange(3);
    filtering.setIsWeightFilteringActive(true);
    storeRecord(filtering);
    standIn_->updateProfile(kEmail, Dictionary{{"weightRange", Value(int64_t{3})},
                                               {"isWeightFilteringActive", Value(int64_t{1})}});
    storeDevice(kFilterScale, "VSC-530", "SER-530", 2000, {1});
    if (broken)
      platform::UserDefaults::standard()->setObject(Value(platform::Array{Value(kFilterScale)}),
                                                    "pairingUnmatchedErrorDevices");
    auto screen = openMyDevices();
    ASSERT_EQ(listedNames(*screen), std::vector<std::string>{kFilterScale});
    auto unpair = [&] {
      card(*screen, 0)->unPairButton->tapped();
      app().settle();
      if (!broken) {
        ASSERT_TRUE(tapPopUpButton(app(), localized("def_yes")));
      }
      settleRunLoop(app());
    };
    auto filterOf = [] {
      auto stored = vantaline::UserProfile::fetch(kEmail);
      return stored ? std::pair(stored->weightRange(), stored->isWeightFilteringActive())
                    : std::pair(int64_t{-2}, false);
    };

    standIn_->addFault("/user-device",
                       sim::WebServiceStandIn::Fault::withBody(R"({"success": false})"));
    unpair();
    ASSERT_EQ(sent("/user-device").size(), 1u);
    ASSERT_TRUE(stored(kFilterScale));
    EXPECT_EQ(stored(kFilterScale)->isActive(), 1);
    EXPECT_EQ(filterOf(), std::pair(int64_t{3}, true));
    EXPECT_EQ(standIn_->profile(kEmail).get("weightRange"), Value(int64_t{3}));
    platform::ui::MessagePresenter::shared().hideAll();
    if (!broken) {
      standIn_->clearFaults();
      unpair();
      ASSERT_EQ(sent("/user-device").size(), 2u);
      EXPECT_FALSE(stored(kFilterScale));
      EXPECT_EQ(filterOf(), std::pair(int64_t{-1}, false));
      runUntil([&] { return standIn_->profile(kEmail).get("weightRange") == Value(int64_t{-1}); },
               30);
      EXPECT_EQ(standIn_->profile(kEmail).get("weightRange"), Value(int64_t{-1}));
    }
  }
}

// The card: the name is edited only after the edit action, up to 30 user-perceived characters,
// and stored as typed when Return ends editing; the switch stores the choice and stops or
// restarts the automatic transfer. A device whose pairing is broken offers to pair it again.
TEST_F(MyDevicesRoadTest, TheCardRenamesSwitchesAndRepairs) {
  launchSignedIn();
  storeDevice(kMonitorName, "VBP-200", "SER-M", 2000, {1, 2});
  auto screen = openMyDevices();
  auto monitorCard = card(*screen, 0);
  ASSERT_TRUE(monitorCard);
  EXPECT_EQ(monitorCard->userNumberLabel->text(),
            localized("connected_devices_user_number") + " 1 & " +
                localized("connected_devices_user_number") + " 2");
  auto& name = *monitorCard->deviceNameTextView;
  EXPECT_EQ(name.text(), "VBP-200 shown");
  EXPECT_FALSE(name.becomeFirstResponder()) << "a tap on the name alone edits nothing";

  monitorCard->editButton->tapped();
  EXPECT_TRUE(name.isFirstResponder());
  // A name of 30 characters, as a user may give it: 28 letters and spaces, a space, an emoji.
  const std::string thirty = "Monitor in the upstairs hall \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";
  ASSERT_TRUE(name.replaceCharacters({0, name.text().size()}, thirty));
  EXPECT_FALSE(name.replaceCharacters({name.text().size(), 0}, "b")) << "a 31st character";
  EXPECT_FALSE(name.replaceCharacters({name.text().size() + 1, 0}, "")) << "out of the text";
  const size_t uploadsBefore = sentPosts("/user-device");
  EXPECT_FALSE(name.replaceCharacters({name.text().size(), 0}, "\n"));
  EXPECT_FALSE(name.isFirstResponder()) << "Return ends editing";
  auto renamed = stored(kMonitorName);
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->displayName(), thirty);
  EXPECT_FALSE(renamed->isSynced());
  settleRunLoop(app());
  EXPECT_EQ(sentPosts("/user-device"), uploadsBefore + 1) << "one device upload";

  // Off, then on.
  auto& control = *monitorCard->autoSyncSegmentControl;
  ASSERT_EQ(control.buttons.size(), 2u);
  log_->clear();
  control.buttons[1]->tapped();
  app().settle();
  EXPECT_EQ(stored(kMonitorName)->autoSync(), 0);
  EXPECT_TRUE(
      log_->contains("ConnectedDeviceManager: Stop Auto Data Transfer with serialID SER-M"));
  log_->clear();
  control.buttons[0]->tapped();
  app().settle();
  EXPECT_EQ(stored(kMonitorName)->autoSync(), 1);
  EXPECT_TRUE(log_->contains("Scan devices to add auto data transfer")) << "the rescan";

  // Broken pairing.
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(Value(platform::Array{Value("other"), Value(kMonitorName)}),
                      "pairingUnmatchedErrorDevices");
  screen->reloadDeviceList();
  app().settle();
  monitorCard = card(*screen, 0);
  EXPECT_EQ(monitorCard->unPairButton->currentTitle(), localized("connected_device_repair_label"));
  EXPECT_FALSE(monitorCard->autoSyncLabelWhenEnabledByDefault->isHidden());
  EXPECT_TRUE(monitorCard->autoSyncStackView->isHidden());
  EXPECT_EQ(monitorCard->autoSyncLabelWhenEnabledByDefault->text(),
            localized("connected_device_corrupt_message"));
  EXPECT_EQ(monitorCard->autoSyncLabelWhenEnabledByDefault->textColor(),
            *platform::graphics::Color::fromHex("#CF1B1B"));
  for (auto& button :
       {monitorCard->settingsButton, monitorCard->editButton, monitorCard->syncAllDataButton}) {
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->alpha(), 0.5);
  }
  EXPECT_TRUE(platform::ui::snapshot(gallery("BrokenCard")));
  // A monitor has no settings: its edit control alone takes the card's middle.
  ASSERT_TRUE(monitorCard->settingsView->isHidden());
  EXPECT_NEAR(editOffCentre(*monitorCard), 0, 1);
  monitorCard->unPairButton->tapped();
  app().settle();
  auto presented = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      screen->presentedViewController());
  ASSERT_TRUE(presented);
  auto recovery = std::dynamic_pointer_cast<vantaline::PairingAuthorizationErrorViewController>(
      presented->viewControllers().front());
  ASSERT_TRUE(recovery);
  EXPECT_EQ(recovery->viewType, vantaline::PairingViewType::pairingUnmatched);
  EXPECT_EQ(recovery->testingFlowType, vantaline::TestingViewType::pairingUnmatched);
  EXPECT_EQ(defaults->objectForKey("pairingUnmatchedErrorDevices"),
            Value(platform::Array{Value("other")}));
  settleRunLoop(app());
  EXPECT_FALSE(stored(kMonitorName)) << "unpaired";
}

// The name edited in sequences in which a later edit undoes or overrides an earlier one, each
// editing ended by Return: the device stores the last text as typed, the other fields as they
// were, and the card shows the stored name again after the list reloads.
TEST_F(MyDevicesRoadTest, TheNameIsStoredAsTheCardShowsItAfterEverySequence) {
  launchSignedIn();
  auto screen = openMyDevices();
  ASSERT_TRUE(screen);
  using Edit = std::function<void(platform::ui::TextView&)>;
  const auto type = [](const std::string& text) {
    return Edit([text](platform::ui::TextView& name) {
      EXPECT_TRUE(name.replaceCharacters({name.text().size(), 0}, text));
    });
  };
  const auto replace = [](const std::string& text, bool taken = true) {
    return Edit([text, taken](platform::ui::TextView& name) {
      EXPECT_EQ(name.replaceCharacters({0, name.text().size()}, text), taken);
    });
  };
  const Edit backspace = [](platform::ui::TextView& name) {
    name.replaceCharacters({name.text().size() - 1, 1}, "");
  };
  const std::string thirty = "Monitor in the upstairs hall \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";
  struct Case {
    const char* name;
    std::vector<std::vector<Edit>> sessions;  // each ended by Return
    std::string stored;
  };
  const std::vector<Case> cases{
      {"a word added, then deleted again", {{type(" X"), backspace, backspace}}, "VBP-200 shown"},
      {"replaced, then the old name typed back",
       {{replace("Hall"), replace("VBP-200 shown")}},
       "VBP-200 shown"},
      {"renamed, then renamed again in a second editing",
       {{replace("Hall")}, {backspace, type("way monitor")}},
       "Halway monitor"},
      {"a name over the limit refused, then one at it",
       {{replace(thirty + "x", false), replace(thirty)}},
       thirty},
      {"emptied, a blank typed", {{replace(""), type(" ")}}, " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    storeDevice(kMonitorName, "VBP-200", "SER-M", 2000);
    screen->reloadDeviceList();
    app().settle();
    for (const auto& session : c.sessions) {
      auto monitorCard = card(*screen, 0);
      ASSERT_TRUE(monitorCard);
      auto& name = *monitorCard->deviceNameTextView;
      monitorCard->editButton->tapped();
      ASSERT_TRUE(name.isFirstResponder());
      for (const Edit& edit : session)
        edit(name);
      EXPECT_FALSE(name.replaceCharacters({name.text().size(), 0}, "\n"));
      EXPECT_FALSE(name.isFirstResponder()) << "Return ends editing";
    }
    auto device = stored(kMonitorName);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->displayName(), c.stored);
    EXPECT_FALSE(device->isSynced());
    EXPECT_EQ(device->serialId(), "SER-M");
    EXPECT_EQ(device->modelName(), "VBP-200");
    EXPECT_EQ(device->autoSync(), 1);
    screen->reloadDeviceList();
    app().settle();
    auto shown = card(*screen, 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->deviceNameTextView->text(), c.stored);
  }
}

// The card's pencil and its Edit title are one edit control: a finger on either opens the
// keyboard on the name. The other, tapped while the name is being edited, has nothing left to
// open; once Return has ended editing, either opens it again.
TEST_F(MyDevicesRoadTest, AFingerOnThePencilOrTheEditTitleOpensTheKeyboardOnTheName) {
  launchSignedIn();
  storeDevice(kMonitorName, "VBP-200", "SER-M", 2000);
  auto screen = openMyDevices();
  auto monitorCard = card(*screen, 0);
  ASSERT_TRUE(monitorCard);
  auto& name = *monitorCard->deviceNameTextView;
  const std::shared_ptr<platform::ui::View> pencil = monitorCard->editImageButton;
  const std::shared_ptr<platform::ui::View> title = monitorCard->editButton;
  auto keyboardsShown = [&] {
    const auto posted = app().notificationsPosted();
    return std::count(posted.begin(), posted.end(),
                      std::string(platform::ui::keyboardWillShowNotification));
  };
  const struct {
    const char* order;
    std::shared_ptr<platform::ui::View> first, second;
  } orders[] = {{"pencil, then title", pencil, title}, {"title, then pencil", title, pencil}};
  for (const auto& order : orders) {
    SCOPED_TRACE(order.order);
    ASSERT_FALSE(name.isFirstResponder());
    const auto before = keyboardsShown();
    ASSERT_TRUE(app().tap(order.first)) << "the finger reaches the control";
    EXPECT_TRUE(name.isFirstResponder());
    EXPECT_TRUE(monitorCard->isEditing);
    EXPECT_EQ(keyboardsShown(), before + 1) << "the keyboard opens on the name";
    ASSERT_TRUE(app().tap(order.second));
    EXPECT_TRUE(name.isFirstResponder()) << "the name is still being edited";
    EXPECT_EQ(keyboardsShown(), before + 1) << "the keyboard is already open";
    EXPECT_FALSE(name.replaceCharacters({name.text().size(), 0}, "\n"));
    EXPECT_FALSE(name.isFirstResponder()) << "Return ends editing";
    EXPECT_FALSE(monitorCard->isEditing);
  }
}

// A thermometer the cloud's device list brings to a phone in a region whose catalogue offers it:
// its card is titled with the name the cloud gave it, under "displayName" or, without one, "name",
// and shows the catalogue's thermometer picture between the name and Unpair.
TEST_F(MyDevicesRoadTest, ADeviceFromTheCloudKeepsItsNameAndShowsItsPicture) {
  // No shipped region lists the thermometer among its devices yet: North America with it added.
  platform::Bundle::setResourceRoot(
      shippedResourcesWithRegion("my-devices-thermometer", [](Dictionary& configuration) {
        Dictionary devices = *configuration.get("DEVICES_CONFIGURATION").asDictionary();
        platform::Array supported = *devices.get("SUPPORTED_DEVICES").asArray();
        supported.push_back(Value(platform::Array{Value("19"), Value("0")}));
        devices.set("SUPPORTED_DEVICES", supported);
        configuration.set("DEVICES_CONFIGURATION", devices);
      }));
  launchSignedIn("US");
  auto catalogued = vantaline::ConnectedDeviceManager::shared().thermometerDeviceModel();
  ASSERT_TRUE(catalogued);
  ASSERT_FALSE(catalogued->image.empty());
  const std::string shown = "TQ-415D Sound Thermometer\u2122";
  // The list as drawn with the name under the first key: the other key's list draws the same.
  std::string firstList;
  for (const char* key : {"displayName", "name"}) {
    SCOPED_TRACE(key);
    ConnectedDevice device;
    device.update(Dictionary{{"deviceLocalName", Value("MODEL_TQ_415D_K")},
                             {key, Value(shown)},
                             {"modelName", Value("TQ-415D")},
                             {"uuid", Value("MODEL_TQ_415D_K")}});
    device.setApp("TDM");
    storeRecord(device);
    auto screen = openMyDevices();
    ASSERT_EQ(listedNames(*screen), std::vector<std::string>{"model_tq_415d_k"});
    auto thermometer = card(*screen, 0);
    ASSERT_TRUE(thermometer);
    EXPECT_EQ(thermometer->deviceNameTextView->text(), shown);

    // The picture: the catalogue's, in a frame of its own between the name and Unpair, and
    // drawn (ink, not a blank box).
    auto& picture = *thermometer->deviceImageView;
    ASSERT_TRUE(picture.image());
    const auto asset = platform::ui::imageNamed(catalogued->image);
    ASSERT_TRUE(asset);
    EXPECT_EQ(picture.image()->pngData()->toString(), asset->pngData()->toString());
    EXPECT_FALSE(picture.isHidden());
    auto& content = *thermometer->contentView();
    const auto frame = picture.convertRectTo(picture.bounds(), &content);
    const auto name = thermometer->deviceNameTextView->convertRectTo(
        thermometer->deviceNameTextView->bounds(), &content);
    const auto unpair =
        thermometer->unPairButton->convertRectTo(thermometer->unPairButton->bounds(), &content);
    EXPECT_GT(frame.height(), 0);
    EXPECT_LE(name.maxY(), frame.minY());
    EXPECT_LE(frame.maxY(), unpair.minY());
    // Without transfer rows under it the picture stands midway between the name and Unpair, so
    // the card leaves no empty band under it.
    EXPECT_TRUE(thermometer->autoSyncStackView->isHidden());
    EXPECT_TRUE(thermometer->syncAllView->isHidden());
    EXPECT_NEAR(frame.minY() - name.maxY(), unpair.minY() - frame.maxY(), 1)
        << "as much room above the picture as below it";
    auto drawn = platform::ui::snapshotImage(picture);
    ASSERT_TRUE(drawn);
    int ink = 0;
    for (int y = 0; y < drawn->pixelHeight(); ++y)
      for (int x = 0; x < drawn->pixelWidth(); ++x)
        if (auto p = drawn->pixel(x, y); p && p->alpha > 128 && p->red + p->green + p->blue < 450)
          ++ink;
    EXPECT_GT(ink, drawn->pixelWidth() * drawn->pixelHeight() / 50) << "the picture is drawn";
    // With a card listed the add button is green, yet shaped and lettered as the pair button
    // the empty list shows: rounded corners (the page shows through at the very corner) and
    // its bold title.
    {
      auto& add = *screen->addNewDeviceButton;
      ASSERT_FALSE(add.isHidden());
      const auto& pairFont = screen->pairButton->titleLabel()->font();
      EXPECT_EQ(add.titleLabel()->font().name(), pairFont.name());
      EXPECT_EQ(add.titleLabel()->font().pointSize(), pairFont.pointSize());
      const auto frame = add.convertRectTo(add.bounds(), nullptr);
      auto image = platform::ui::snapshotImage(2);
      ASSERT_TRUE(image);
      auto corner = image->pixel(static_cast<int>(2 * frame.minX()) + 1,
                                 static_cast<int>(2 * frame.minY()) + 1);
      auto middle =
          image->pixel(static_cast<int>(2 * frame.minX()) + 12, static_cast<int>(2 * frame.midY()));
      ASSERT_TRUE(corner && middle);
      EXPECT_GT(int(middle->green), int(middle->red) + 80) << "the button is green";
      EXPECT_GT(int(corner->red), 200) << "the corner is rounded off";
    }
    auto list = platform::ui::snapshotImage();
    ASSERT_TRUE(list);
    auto png = list->pngData();
    ASSERT_TRUE(png);
    if (firstList.empty()) {
      firstList = png->toString();
      EXPECT_TRUE(platform::ui::snapshot(gallery("CloudThermometer")));
    } else {
      EXPECT_EQ(png->toString(), firstList) << "either key's name draws the same card";
    }
    appNavigation()->popViewController(false);
    app().settle();
  }
}

// The user text: "279" devices are lettered within the model's users; a number beyond the
// letters shows its decimal; one number alone.
TEST_F(MyDevicesRoadTest, UserNumbersAreJoinedAndLettered) {
  launchSignedIn();
  struct Case {
    std::string localName;
    std::vector<int64_t> users;
    std::string expected;
  };
  const std::string user = localized("connected_devices_user_number");
  for (const Case& c :
       std::vector<Case>{{"nodarvix_00010117a1", {3, 2}, user + " B & " + user + " C"},
                         {"nodarvix_00010117a1", {2, 5}, user + " B & " + user + " 5"},
                         {"nodarvix_00000200a1", {2, 1}, user + " 1 & " + user + " 2"},
                         {"nodarvix_00000200a1", {2}, user + " 2"}}) {
    ConnectedDevice device;
    device.setDeviceLocalName(c.localName);
    device.setUserNumberList(c.users);
    device.setUserNumberInDevice(c.users.front());
    EXPECT_EQ(ConnectedDeviceCollectionViewCell::userNumberText(device, 4), c.expected);
  }
}

// A reload between the tap and the answer moves the cards: sync all and unpair still act on the
// device of the tapped card, and its card is the one that spins.
// The Sync all confirmation's lines start where the language starts a line: every line at the
// left in English, every line at the right in Arabic, the short last line included.
TEST_F(MyDevicesRoadTest, SyncAllMessageLinesStartOnTheLanguagesLeadingSide) {
  launchSignedIn();
  storeDevice("nodarvix_00000200a1", "M-200", "SER-200", 2000);
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "ar" : "en-US");
    speakArabic(arabic);
    auto screen = openMyDevices();
    ASSERT_TRUE(screen && card(*screen, 0));
    card(*screen, 0)->syncAllDataButton->tapped();
    app().settle();
    ASSERT_EQ(shownTag(), ConnectedDeviceViewController::kSyncAllAlertTag);
    auto confirmation = shownAlert();
    ASSERT_TRUE(confirmation && confirmation->messageLabel);
    confirmation->layoutIfNeeded();
    expectLinesStartOnLeadingSide(*confirmation->messageLabel, arabic, 2);
    if (arabic) {
      EXPECT_TRUE(platform::ui::snapshot(gallery("SyncAllConfirmation-ar")));
    }
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
  speakArabic(false);
}

TEST_F(MyDevicesRoadTest, SyncAllAndUnpairActOnTheDeviceTapped) {
  launchSignedIn();
  storeDevice("nodarvix_00000200a1", "M-200", "SER-200", 2000);
  auto screen = openMyDevices();
  card(*screen, 0)->syncAllDataButton->tapped();
  app().settle();
  ASSERT_EQ(shownTag(), ConnectedDeviceViewController::kSyncAllAlertTag);
  storeDevice("nodarvix_00000200a2", "M-100", "SER-100", 3000);
  screen->reloadDeviceList();
  app().settle();
  ASSERT_EQ(listedNames(*screen),
            (std::vector<std::string>{"nodarvix_00000200a2", "nodarvix_00000200a1"}));
  // The animation goes to the tapped device's card, now the second.
  screen->startTransferAnimation();
  app().settle();
  EXPECT_TRUE(spins(*card(*screen, 1)));
  EXPECT_FALSE(spins(*card(*screen, 0)));
  screen->stopTransferAnimation();
  app().settle();
  EXPECT_FALSE(spins(*card(*screen, 1)));
  log_->clear();
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_accept_label"), 0.25));
  EXPECT_TRUE(log_->contains("Stop Auto Data Transfer with serialID SER-200"));
  EXPECT_FALSE(log_->contains("Stop Auto Data Transfer with serialID SER-100"));
  ASSERT_TRUE(runUntil(
      [] { return !vantaline::ConnectedDeviceManager::shared().manualDataTransferConnection; },
      300));
  // The monitor is not nearby: whatever the failure opened is closed again.
  platform::ui::MessagePresenter::shared().hideAll();
  if (screen->presentedViewController())
    screen->dismiss(false);
  settleRunLoop(app());
  platform::ui::MessagePresenter::shared().hideAll();
  ASSERT_EQ(listedNames(*screen).front(), "nodarvix_00000200a2");

  card(*screen, 0)->unPairButton->tapped();  // M-100
  app().settle();
  storeDevice("nodarvix_00000200a3", "M-50", "SER-50", 4000);
  screen->reloadDeviceList();
  app().settle();
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_yes")));
  settleRunLoop(app());
  const auto requests = sent("/user-device");
  ASSERT_FALSE(requests.empty());
  auto body = platform::Json::parse(requests.back().body);
  ASSERT_TRUE(body && body->asDictionary());
  EXPECT_EQ(body->asDictionary()->get("deviceLocalName"), Value("nodarvix_00000200a2"));
  EXPECT_FALSE(stored("nodarvix_00000200a2"));
  EXPECT_TRUE(stored("nodarvix_00000200a3"));
}

// A card's user row follows its name at the same distance whether the name takes one line or
// wraps to two.
TEST_F(MyDevicesRoadTest, TheUserRowFollowsTheNameOnEveryCard) {
  launchSignedIn();
  for (const auto& [localName, shown, updated] :
       std::vector<std::tuple<std::string, std::string, int64_t>>{
           {"nodarvix_00000200a1", "VBP-200", 2000},
           {"nodarvix_00000200a2", "VBP-200 Upper Arm Monitor\u2122", 1000}}) {
    ConnectedDevice device;
    device.setDeviceLocalName(localName);
    device.setUuid("UUID-" + localName);
    device.setName("VBP-200");
    device.setModelName("VBP-200");
    device.setDisplayName(shown);
    device.setApp("TDM");
    device.setIsActive(1);
    device.setIsSynced(true);
    device.setUserNumberInDevice(1);
    device.setUserNumberList({1});
    device.setUpdatedTimestamp(updated);
    storeRecord(device);
  }
  auto screen = openMyDevices();
  ASSERT_TRUE(screen);
  std::vector<double> gaps;
  std::set<double> nameLines;
  for (int row = 0; row < 2; ++row) {
    auto cell = card(*screen, row);
    ASSERT_TRUE(cell);
    const auto& name = *cell->deviceNameTextView;
    SCOPED_TRACE(name.text());
    ASSERT_FALSE(cell->userNumberStackView->isHidden());
    const auto first = name.pointOfCharacter(0);
    const auto last = name.pointOfCharacter(name.text().size() - 1);
    ASSERT_TRUE(first && last);
    const double lineHeight = name.font().lineHeight();
    nameLines.insert(std::round((last->y - first->y) / lineHeight) + 1);
    const double nameBottom = name.convertPointTo(*last, cell.get()).y + lineHeight / 2;
    const auto& user = *cell->userNumberLabel;
    const double userTop = user.convertRectTo(user.drawnTextRect(), cell.get()).origin.y;
    gaps.push_back(userTop - nameBottom);
    EXPECT_GE(gaps.back(), 3) << "the user row touches the name";
    // "Edit" follows its pencil, not the middle of the room the card's half leaves it.
    cell->layoutIfNeeded();
    auto& title = *cell->editButton->titleLabel();
    const auto pencil = cell->editImageButton->convertRectTo(
        cell->editImageButton->imageView()->frame(), cell.get());
    const double titleStart = title.convertRectTo(title.drawnTextRect(), cell.get()).minX();
    EXPECT_GE(titleStart, pencil.maxX());
    EXPECT_LE(titleStart - pencil.maxX(), 10) << "the title stands apart from its picture";
    ASSERT_TRUE(cell->settingsView->isHidden());
    EXPECT_NEAR(editOffCentre(*cell), 0, 1) << "a lone Edit keeps the place of the settings";
  }
  EXPECT_EQ(nameLines, (std::set<double>{1, 2}));
  ASSERT_EQ(gaps.size(), 2u);
  EXPECT_NEAR(gaps[0], gaps[1], 0.5);
  EXPECT_TRUE(platform::ui::snapshot(gallery("NameAndUserRow")));
}

// The order: the digits of the name (of the model name in an EMEA country), compared as numbers,
// a name without digits first, equal digits newest first.
TEST_F(MyDevicesRoadTest, CardsAreOrderedByTheDigitsOfTheirNames) {
  launchSignedIn();
  storeDevice("nodarvix_00000200a1", "Q-336", "S1", 4000);
  storeDevice("nodarvix_00000200a2", "Q-80", "S2", 3000);
  storeDevice("nodarvix_00000200a3", "Plain", "S3", 2000);
  storeDevice("nodarvix_00000200a4", "R-80", "S4", 5000);
  auto screen = openMyDevices();
  EXPECT_EQ(listedNames(*screen),
            (std::vector<std::string>{"nodarvix_00000200a3", "nodarvix_00000200a4",
                                      "nodarvix_00000200a2", "nodarvix_00000200a1"}));
}

// At any count of paired devices every one is a card, ordered by the digits of its name; the
// collection scrolled to its end shows the last card whole, with its device's name. Without a
// device the pair button stands alone.
TEST_F(MyDevicesRoadTest, EveryCountOfDevicesIsACardAndTheEndShowsTheLast) {
  launchSignedIn();
  int stored = 0;
  for (const int count : {0, 1, 2, 3, 9, 21, 100}) {
    SCOPED_TRACE(count);
    for (; stored < count; ++stored) {
      char localName[32];
      std::snprintf(localName, sizeof localName, "nodarvix_0000020%04d", stored);
      storeDevice(localName, "D-" + std::to_string(stored + 1), "C" + std::to_string(stored),
                  1000 + stored);
    }
    auto screen = openMyDevices();
    ASSERT_TRUE(screen);
    auto& cards = *screen->devicesCollectionView;
    if (count == 0) {
      EXPECT_FALSE(screen->pairButton->isHidden());
      EXPECT_TRUE(screen->connectedDevicesStackView->isHidden());
      appNavigation()->popViewController(false);
      app().settle();
      continue;
    }
    EXPECT_TRUE(screen->pairButton->isHidden());
    ASSERT_EQ(cards.numberOfItemsInSection(0), count);
    const auto names = listedNames(*screen);
    ASSERT_EQ(names.size(), static_cast<size_t>(count));
    cards.layoutIfNeeded();
    cards.setContentOffset(
        {0, std::max(0.0, cards.contentSize().height - cards.bounds().size.height)});
    app().settle();
    const auto visible = cards.indexPathsForVisibleItems();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(std::max_element(visible.begin(), visible.end(),
                               [](const auto& a, const auto& b) { return a.row < b.row; })
                  ->row,
              count - 1);
    auto last = card(*screen, count - 1);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->deviceNameTextView->text(), "D-" + std::to_string(count) + " shown");
    const auto frame = last->frame();
    EXPECT_GE(frame.minY(), cards.contentOffset().y - 0.5) << "the last card shows whole";
    EXPECT_LE(frame.maxY(), cards.contentOffset().y + cards.bounds().size.height + 0.5)
        << "the last card shows whole";
    if (count == 21) {
      EXPECT_TRUE(platform::ui::snapshot(gallery("Cards-21-End")));
    }
    appNavigation()->popViewController(false);
    app().settle();
  }
}

// Nine cards: the first one renamed and switched off, then scrolled out of sight and back. The
// card shows what was stored, and a later change on it keeps the earlier one (the switch turned
// on again keeps the new name, a second rename keeps the switch as it is).
TEST_F(MyDevicesRoadTest, ACardScrolledAwayAndBackShowsAndKeepsItsStoredChanges) {
  launchSignedIn();
  std::vector<std::string> localNames;
  for (int i = 0; i < 9; ++i) {
    char localName[32];
    std::snprintf(localName, sizeof localName, "nodarvix_0000020%04d", i);
    localNames.push_back(localName);
    storeDevice(localName, "D-" + std::to_string(i + 1), "C" + std::to_string(i), 1000 + i);
  }
  auto screen = openMyDevices();
  ASSERT_TRUE(screen);
  ASSERT_EQ(listedNames(*screen).front(), localNames.front());
  auto& cards = *screen->devicesCollectionView;
  auto scrollAwayAndBack = [&] {
    cards.layoutIfNeeded();
    cards.setContentOffset(
        {0, std::max(0.0, cards.contentSize().height - cards.bounds().size.height)});
    app().settle();
    const auto visible = cards.indexPathsForVisibleItems();
    ASSERT_TRUE(
        std::none_of(visible.begin(), visible.end(), [](const auto& ip) { return ip.row == 0; }));
    cards.setContentOffset({0, 0});
    app().settle();
  };
  auto rename = [&](const std::string& name) {
    auto first = card(*screen, 0);
    ASSERT_TRUE(first);
    first->editButton->tapped();
    auto& field = *first->deviceNameTextView;
    ASSERT_TRUE(field.replaceCharacters({0, field.text().size()}, name));
    EXPECT_FALSE(field.replaceCharacters({field.text().size(), 0}, "\n"));
  };

  rename("Kitchen");
  card(*screen, 0)->autoSyncSegmentControl->buttons[1]->tapped();
  app().settle();
  ASSERT_EQ(stored(localNames[0])->displayName(), "Kitchen");
  ASSERT_EQ(stored(localNames[0])->autoSync(), 0);
  scrollAwayAndBack();
  auto first = card(*screen, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->deviceNameTextView->text(), "Kitchen");
  EXPECT_EQ(first->autoSyncSegmentControl->selectedSegmentIndex, 2) << "shown off";

  first->autoSyncSegmentControl->buttons[0]->tapped();
  app().settle();
  EXPECT_EQ(stored(localNames[0])->autoSync(), 1);
  EXPECT_EQ(stored(localNames[0])->displayName(), "Kitchen") << "the rename is kept";
  first->autoSyncSegmentControl->buttons[1]->tapped();
  app().settle();
  scrollAwayAndBack();
  rename("Hall");
  EXPECT_EQ(stored(localNames[0])->displayName(), "Hall");
  EXPECT_EQ(stored(localNames[0])->autoSync(), 0) << "the switch is kept";
  for (size_t i = 1; i < localNames.size(); ++i) {
    EXPECT_EQ(stored(localNames[i])->displayName(), "D-" + std::to_string(i + 1) + " shown");
    EXPECT_EQ(stored(localNames[i])->autoSync(), 1);
  }
}

// Two phones of one user at the stand-in. The other phone unpaired the monitor (its card sends
// the device with "isActive" 0, which the service keeps); this phone signed in before that and
// still shows the card. A rename, or the automatic-transfer switch, on that card never brings the
// device back: the service still holds it unpaired, field by field, this phone lets it go, and the
// other phone signed in again lists no device.
TEST_F(MyDevicesRoadTest, ADeviceUnpairedOnTheOtherPhoneStaysUnpairedAfterAChangeOnThisOne) {
  const std::string password = "Road#Pass-11";
  standIn_->addUser(kEmail, password);
  standIn_->updateProfile(
      kEmail, {{"country", Value("US")}, {"goals", Dictionary{{"steps", Value("8000")}}}});
  const Dictionary paired{{"deviceLocalName", Value(kMonitorName)},
                          {"uuid", Value("UUID-SER-M")},
                          {"deviceSerialID", Value("SER-M")},
                          {"userSerialNumber", Value("SER-M")},
                          {"modelName", Value("VBP-200")},
                          {"name", Value("Hall monitor")},
                          {"app", Value("TDM")},
                          {"isActive", Value(int64_t{1})},
                          {"autoSync", Value(int64_t{1})},
                          {"userNumberInDevice", Value(int64_t{1})},
                          {"userNumberList", Value(platform::Array{Value(int64_t{1})})}};
  auto cloudMonitor = [&]() -> std::optional<Dictionary> {
    for (const auto& record : standIn_->records(kEmail, "/user-device"))
      if (record.get("deviceLocalName") == Value(kMonitorName))
        return record;
    return std::nullopt;
  };
  struct Change {
    const char* name;
    std::function<void(ConnectedDevicesRoadCard&)> onTheCard;
  };
  const std::vector<Change> changes{
      {"renamed",
       [](ConnectedDevicesRoadCard& card) {
         card->editButton->tapped();
         auto& field = *card->deviceNameTextView;
         ASSERT_TRUE(field.replaceCharacters({0, field.text().size()}, "Kitchen"));
         EXPECT_FALSE(field.replaceCharacters({field.text().size(), 0}, "\n"));
       }},
      {"automatic transfer switched off",
       [](ConnectedDevicesRoadCard& card) { card->autoSyncSegmentControl->buttons[1]->tapped(); }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    standIn_->storeRecords(kEmail, "/user-device", {paired});
    signInOnAnotherPhone(password);
    auto screen = openMyDevices();
    ASSERT_TRUE(screen);
    ASSERT_EQ(listedNames(*screen), std::vector<std::string>{kMonitorName});
    auto held = stored(kMonitorName);
    ASSERT_TRUE(held) << "the sign-in stored the listed device";

    // The other phone's card unpairs the same device.
    Dictionary unpaired = held->toDictionary();
    unpaired.set("isActive", Value(int64_t{0}));
    std::optional<Dictionary> answer;
    vantaline::CloudDataManager::performDeviceRequest(
        vantaline::DeviceRequestType(vantaline::DeviceRequestType::Case::saveDevice, unpaired),
        [&](const Dictionary& response) { answer = response; });
    settleRunLoop(app());
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->get("success"), Value(true));
    ASSERT_EQ(cloudMonitor().value_or(Dictionary()).get("isActive"), Value(int64_t{0}));

    auto shown = card(*screen, 0);
    ASSERT_TRUE(shown);
    change.onTheCard(shown);
    settleRunLoop(app());

    const auto cloud = cloudMonitor();
    ASSERT_TRUE(cloud);
    for (const auto& key : unpaired.keys()) {
      EXPECT_EQ(cloud->get(key), unpaired.get(key)) << "the service keeps the unpair: " << key;
    }
    EXPECT_EQ(standIn_->records(kEmail, "/user-device").size(), 1u) << "one record a device";
    EXPECT_FALSE(stored(kMonitorName)) << "this phone let the device go";
    // The card, still shown, changed again: nothing is stored and nothing goes up.
    const size_t posts = sentPosts("/user-device");
    change.onTheCard(shown);
    settleRunLoop(app());
    EXPECT_FALSE(stored(kMonitorName)) << "a change on the stale card brings nothing back";
    EXPECT_EQ(sentPosts("/user-device"), posts);
    EXPECT_EQ(cloudMonitor().value_or(Dictionary()).get("isActive"), Value(int64_t{0}));
    screen->reloadDeviceList();
    app().settle();
    EXPECT_TRUE(screen->devicesCollectionView->isHidden()) << "no card is shown";
    EXPECT_FALSE(screen->pairButton->isHidden()) << "the empty screen offers a pairing";
  }

  // The other phone signs in again: it lists no device.
  signInOnAnotherPhone(password);
  if (auto kept = stored(kMonitorName)) {
    EXPECT_EQ(kept->isActive(), 0);
  }
  auto screen = openMyDevices();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(listedNames(*screen).empty());
  EXPECT_TRUE(screen->devicesCollectionView->isHidden()) << "no card is shown";
}

// A device renamed on one phone keeps its name on the other: the second phone's sign-in stores the
// name the first phone sent, its card shows it, and a change of the automatic-transfer switch
// there sends that name back, not the model's; the first phone, signed in again, shows it too.
TEST_F(MyDevicesRoadTest, ANameGivenOnOnePhoneIsTheNameOnTheOther) {
  const std::string password = "Road#Pass-11";
  launchSignedIn();
  standIn_->updateProfile(
      kEmail, {{"country", Value("US")}, {"goals", Dictionary{{"steps", Value("8000")}}}});
  storeDevice(kMonitorName, "VBP-200", "SER-M", 2000, {1});
  auto screen = openMyDevices();
  auto first = card(*screen, 0);
  ASSERT_TRUE(first);
  first->editButton->tapped();
  auto& field = *first->deviceNameTextView;
  ASSERT_TRUE(field.replaceCharacters({0, field.text().size()}, "Hall monitor"));
  EXPECT_FALSE(field.replaceCharacters({field.text().size(), 0}, "\n"));
  settleRunLoop(app());
  auto cloudMonitor = [&]() -> Dictionary {
    for (const auto& record : standIn_->records(kEmail, "/user-device"))
      if (record.get("deviceLocalName") == Value(kMonitorName))
        return record;
    return Dictionary();
  };
  ASSERT_EQ(cloudMonitor().get("name"), Value("Hall monitor")) << "the rename went up";

  for (const char* phone : {"the second phone", "the first phone again"}) {
    SCOPED_TRACE(phone);
    screen.reset();
    first.reset();
    signInOnAnotherPhone(password);
    auto held = stored(kMonitorName);
    ASSERT_TRUE(held) << "the sign-in stored the listed device";
    EXPECT_EQ(held->displayName(), "Hall monitor");
    screen = openMyDevices();
    ASSERT_TRUE(screen);
    auto shown = card(*screen, 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->deviceNameTextView->text(), "Hall monitor");
    // A change of the switch goes up with the name as it is.
    const int64_t before = cloudMonitor().get("autoSync").integerValue();
    shown->autoSyncSegmentControl->buttons[before == 1 ? 1 : 0]->tapped();
    settleRunLoop(app());
    EXPECT_EQ(cloudMonitor().get("autoSync"), Value(int64_t{before == 1 ? 0 : 1}));
    EXPECT_EQ(cloudMonitor().get("name"), Value("Hall monitor"));
  }
}

// A rename made while the phone is offline waits for its upload; the user signs out and in again
// before it went up: the sign-in's device list, which still holds the old name, leaves the
// waiting rename in place, and it goes up once the phone is online.
TEST_F(MyDevicesRoadTest, ARenameNotYetSentSurvivesSigningInAgain) {
  const std::string password = "Road#Pass-11";
  standIn_->addUser(kEmail, password);
  standIn_->updateProfile(
      kEmail, {{"country", Value("US")}, {"goals", Dictionary{{"steps", Value("8000")}}}});
  standIn_->storeRecords(
      kEmail, "/user-device",
      {Dictionary{{"deviceLocalName", Value(kMonitorName)},
                  {"uuid", Value("UUID-SER-M")},
                  {"deviceSerialID", Value("SER-M")},
                  {"userSerialNumber", Value("SER-M")},
                  {"modelName", Value("VBP-200")},
                  {"name", Value("Hall monitor")},
                  {"app", Value("TDM")},
                  {"isActive", Value(int64_t{1})},
                  {"autoSync", Value(int64_t{1})},
                  {"userNumberInDevice", Value(int64_t{1})},
                  {"userNumberList", Value(platform::Array{Value(int64_t{1})})}}});
  signInOnAnotherPhone(password);
  auto cloudName = [&]() -> Value {
    for (const auto& record : standIn_->records(kEmail, "/user-device"))
      if (record.get("deviceLocalName") == Value(kMonitorName))
        return record.get("name");
    return Value();
  };
  {
    setOnline(false);
    auto screen = openMyDevices();
    ASSERT_TRUE(screen);
    auto shown = card(*screen, 0);
    ASSERT_TRUE(shown);
    shown->editButton->tapped();
    auto& field = *shown->deviceNameTextView;
    ASSERT_TRUE(field.replaceCharacters({0, field.text().size()}, "Kitchen"));
    EXPECT_FALSE(field.replaceCharacters({field.text().size(), 0}, "\n"));
    settleRunLoop(app());
    ASSERT_TRUE(stored(kMonitorName));
    EXPECT_FALSE(stored(kMonitorName)->isSynced()) << "waiting for its upload";
    ASSERT_EQ(cloudName(), Value("Hall monitor"));
  }
  vantaline::clearLoginState();
  settleRunLoop(app());
  setOnline(true);
  ASSERT_TRUE(signInOnTheSignInScreen(app(), kEmail, password));
  settleRunLoop(app(), 10);
  auto held = stored(kMonitorName);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->displayName(), "Kitchen") << "the waiting rename stays";
  vantaline::SynchronizationManager::shared().syncDevices();
  settleRunLoop(app(), 10);
  EXPECT_EQ(cloudName(), Value("Kitchen")) << "and goes up";
  auto screen = openMyDevices();
  ASSERT_TRUE(screen);
  auto shown = card(*screen, 0);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->deviceNameTextView->text(), "Kitchen");
}

// The device choice the pair button opens lists every model of a catalogue of any size from two
// (with one model the button goes straight to its pairing), by the number in its name (9 before
// 10), whatever the catalogue's order; scrolled to its end it shows the model with the highest
// number.
TEST_F(MyDevicesRoadTest, TheDeviceChoiceListsEveryModelOfACatalogueOfAnySize) {
  launchSignedIn();
  auto& catalogue = vantaline::ConnectedDeviceManager::shared();
  const auto shipped = catalogue.deviceConfigList();
  for (const int count : {2, 9, 10, 11, 21, 200}) {
    SCOPED_TRACE(count);
    std::vector<std::shared_ptr<vantaline::PairDeviceModel>> models;
    for (int number = count; number >= 1; --number) {
      auto model = std::make_shared<vantaline::PairDeviceModel>();
      model->name = model->identifier = model->displayName = "VBP-" + std::to_string(number);
      model->isPrimary = true;
      model->category = 0;
      model->deviceGroupIDKey = "0";
      model->deviceGroupIncludedGroupIDKey = std::to_string(1000 + number);
      models.push_back(model);
    }
    catalogue.setDeviceConfigList(models);
    auto screen = openMyDevices();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(app().tap(screen->pairButton));
    app().settle();
    auto selection = topAs<vantaline::PairingDeviceSelectionViewController>();
    ASSERT_TRUE(selection);
    auto& table = *selection->deviceListTableView;
    ASSERT_EQ(table.numberOfRowsInSection(0), count);
    for (int row = 0; row < count; ++row)
      EXPECT_EQ(selection->deviceModels[row]->name, "VBP-" + std::to_string(row + 1));
    const auto visible = scrollTableToItsEnd(app(), table);
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.back().row, count - 1);
    auto last = std::dynamic_pointer_cast<vantaline::DeviceModelTableViewCell>(
        table.cellForRow({0, count - 1}));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->deviceName->text(), "VBP-" + std::to_string(count));
    if (count == 21) {
      EXPECT_TRUE(platform::ui::snapshot(gallery("DeviceChoice-21-End")));
    }
    // The last row can be chosen: the start button then shows.
    ASSERT_TRUE(app().selectRow(selection->deviceListTableView, {0, count - 1}));
    EXPECT_EQ(selection->selectedIndex, count - 1);
    EXPECT_FALSE(selection->startPairingButton->isHidden());
    selection->dismiss(false);
    app().settle();
    appNavigation()->popViewController(false);
    app().settle();
  }
  catalogue.setDeviceConfigList(shipped);
}

// With scales in the catalogue the device choice's scale row opens the scale list: at any count
// it lists every scale, the primary ones first, each group in the catalogue's order; scrolled to
// its end it shows the last of the others.
TEST_F(MyDevicesRoadTest, TheScaleListShowsEveryScaleOfACatalogueOfAnySize) {
  launchSignedIn();
  auto& catalogue = vantaline::ConnectedDeviceManager::shared();
  const auto shipped = catalogue.deviceConfigList();
  for (const int count : {2, 9, 10, 11, 21, 100}) {
    SCOPED_TRACE(count);
    // Every third scale is primary.
    std::vector<std::shared_ptr<vantaline::PairDeviceModel>> models;
    std::vector<std::string> expected, others;
    for (int number = 1; number <= count; ++number) {
      auto model = std::make_shared<vantaline::PairDeviceModel>();
      model->name = model->identifier = model->displayName = "VSC-" + std::to_string(number);
      model->isPrimary = number % 3 == 1;
      model->category = 1;
      model->deviceGroupIDKey = "1";
      model->deviceGroupIncludedGroupIDKey = std::to_string(2000 + number);
      models.push_back(model);
      (model->isPrimary ? expected : others).push_back(model->name);
    }
    expected.insert(expected.end(), others.begin(), others.end());
    catalogue.setDeviceConfigList(models);
    auto screen = openMyDevices();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(app().tap(screen->pairButton));
    app().settle();
    auto selection = topAs<vantaline::PairingDeviceSelectionViewController>();
    ASSERT_TRUE(selection);
    // One row stands for every scale (after the row of the models without one of their own).
    int scaleRow = -1, scaleRows = 0;
    for (size_t i = 0; i < selection->deviceModels.size(); ++i)
      if (selection->deviceModels[i]->category == 1) {
        scaleRow = static_cast<int>(i);
        ++scaleRows;
      }
    ASSERT_EQ(scaleRows, 1);
    ASSERT_TRUE(app().selectRow(selection->deviceListTableView, {0, scaleRow}));
    ASSERT_TRUE(app().tap(selection->startPairingButton));
    app().settle();
    auto scales = topAs<vantaline::WeightScalePairingSelectionViewController>();
    ASSERT_TRUE(scales);
    auto& table = *scales->weightScaleTableView;
    ASSERT_EQ(table.numberOfRowsInSection(0), count);
    std::vector<std::string> listed;
    for (const auto& model : scales->deviceModels)
      listed.push_back(model->name);
    EXPECT_EQ(listed, expected);
    const auto visible = scrollTableToItsEnd(app(), table);
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.back().row, count - 1);
    auto last = std::dynamic_pointer_cast<vantaline::DeviceModelTableViewCell>(
        table.cellForRow({0, count - 1}));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->deviceName->text(), expected.back());
    selection->dismiss(false);
    app().settle();
    appNavigation()->popViewController(false);
    app().settle();
  }
  catalogue.setDeviceConfigList(shipped);
}

// A user without a height picks a multi-user scale from the scale list, then from the compatible
// devices list: the body-composition details come first. Once the height is stored and the user
// comes back to the list, the same scale leads on to the pairing intro instead of asking again
// for what is stored.
TEST_F(MyDevicesRoadTest, TheScaleListsAskForDetailsOnlyWhileTheyAreMissing) {
  const auto noHeightOf = [](const vantaline::UserProfile& profile) {
    vantaline::UserProfile noHeight(profile.detachedCopy());
    noHeight.setHeight("");
    return noHeight;
  };
  launchSignedIn("US", false, "en-US", [&] {
    auto profile = vantaline::UserProfile::fetch(kEmail);
    ASSERT_TRUE(profile);
    auto noHeight = noHeightOf(*profile);
    storeRecord(noHeight);
  });
  auto& catalogue = vantaline::ConnectedDeviceManager::shared();
  const auto shipped = catalogue.deviceConfigList();
  auto scale = std::make_shared<vantaline::PairDeviceModel>();
  scale->name = scale->identifier = scale->displayName = "VSC-4U";
  scale->isPrimary = true;
  scale->category = 1;
  scale->noOfUsers = 4;
  scale->deviceGroupIDKey = "1";
  scale->deviceGroupIncludedGroupIDKey = "2001";
  auto monitor = std::make_shared<vantaline::PairDeviceModel>(*scale);
  monitor->name = monitor->identifier = monitor->displayName = "VBP-1U";
  monitor->category = 0;
  monitor->noOfUsers = 1;
  monitor->deviceGroupIDKey = "0";
  auto single = std::make_shared<vantaline::PairDeviceModel>(*scale);
  single->name = single->identifier = single->displayName = "VSC-1U";
  single->isPrimary = false;
  single->noOfUsers = 1;
  single->deviceGroupIncludedGroupIDKey = "2002";
  catalogue.setDeviceConfigList({monitor, single, scale});
  auto screen = openMyDevices();
  ASSERT_TRUE(app().tap(screen->pairButton));
  app().settle();
  auto selection = topAs<vantaline::PairingDeviceSelectionViewController>();
  ASSERT_TRUE(selection);
  int scaleRow = -1;
  for (size_t i = 0; i < selection->deviceModels.size(); ++i)
    if (selection->deviceModels[i]->category == 1)
      scaleRow = static_cast<int>(i);
  ASSERT_GE(scaleRow, 0);
  ASSERT_TRUE(app().selectRow(selection->deviceListTableView, {0, scaleRow}));
  ASSERT_TRUE(app().tap(selection->startPairingButton));
  app().settle();
  auto scales = topAs<vantaline::WeightScalePairingSelectionViewController>();
  ASSERT_TRUE(scales);
  ASSERT_EQ(scales->deviceModels.size(), 2u);
  ASSERT_EQ(scales->deviceModels.front(), scale);
  ASSERT_TRUE(app().selectRow(scales->weightScaleTableView, {0, 0}));
  app().settle();
  EXPECT_TRUE(topAs<vantaline::PersonalDetailsForBodyCompositionViewController>());

  auto profile = vantaline::UserProfile::fetch(kEmail);
  ASSERT_TRUE(profile);
  vantaline::UserProfile withHeight(profile->detachedCopy());
  withHeight.setHeight("172.0");
  storeRecord(withHeight);
  top()->navigationController()->popViewController(false);
  app().settle();
  ASSERT_EQ(top(), scales);
  ASSERT_TRUE(app().selectRow(scales->weightScaleTableView, {0, 0}));
  app().settle();
  auto intro = topAs<vantaline::PairingIntroViewController>();
  ASSERT_TRUE(intro) << "the stored height is not asked again";
  EXPECT_EQ(intro->selectedDeviceModel, scale);

  // The compatible devices list, opened in the same flow, likewise.
  auto noHeight = noHeightOf(withHeight);
  storeRecord(noHeight);
  auto compatible = platform::ui::Storyboard::named("OtherDevicesPairing")
                        ->instantiate<vantaline::CompatibleDevicesViewController>(
                            "CompatibleDevicesViewController");
  ASSERT_TRUE(compatible);
  intro->navigationController()->pushViewController(compatible, false);
  app().settle();
  int compatibleRow = -1;
  for (size_t i = 0; i < compatible->viewModel.deviceModels.size(); ++i)
    if (compatible->viewModel.deviceModels[i] == scale)
      compatibleRow = static_cast<int>(i);
  ASSERT_GE(compatibleRow, 0);
  ASSERT_TRUE(app().selectRow(compatible->compatibleDevicesTableView, {0, compatibleRow}));
  app().settle();
  EXPECT_TRUE(topAs<vantaline::PersonalDetailsForBodyCompositionViewController>());
  vantaline::UserProfile heightAgain(withHeight.detachedCopy());
  storeRecord(heightAgain);
  top()->navigationController()->popViewController(false);
  app().settle();
  ASSERT_EQ(top(), compatible);
  ASSERT_TRUE(app().selectRow(compatible->compatibleDevicesTableView, {0, compatibleRow}));
  app().settle();
  auto secondIntro = topAs<vantaline::PairingIntroViewController>();
  ASSERT_TRUE(secondIntro) << "the stored height is not asked again";
  EXPECT_EQ(secondIntro->selectedDeviceModel, scale);
  selection->dismiss(false);
  app().settle();
  catalogue.setDeviceConfigList(shipped);
}

// A telehealth device's unpair question names its model, or the model's second name when the
// device is of the model's second included group.
TEST_F(MyDevicesRoadTest, ATelehealthUnpairQuestionNamesTheModelOrItsSecondName) {
  launchSignedIn();
  vantaline::ConnectedDeviceManager::shared().setTeleHealthDeviceConfigList(
      {std::make_shared<vantaline::TeleHealthPairDeviceModel>(
          Dictionary{{"name", Value("Cuff One")},
                     {"deviceGroupIncludedGroupIDKey", Value("768")},
                     {"secondaryDeviceGroupIncludedGroupIDKey", Value("769")},
                     {"secondaryDeviceName", Value("Cuff Two")}},
          "")});
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"nodarvix_00000300c1", "Cuff One"}, {"nodarvix_00000301c2", "Cuff Two"}};
  for (const auto& [localName, shown] : cases) {
    ConnectedDevice device(storeDevice(localName, "TH", "SER-" + localName, 1000).detachedCopy());
    device.setIsTeleHealth(true);
    storeRecord(device);
  }
  auto screen = openMyDevices();
  for (const auto& [localName, shown] : cases) {
    SCOPED_TRACE(localName);
    const auto names = listedNames(*screen);
    const auto row = std::find(names.begin(), names.end(), localName) - names.begin();
    ASSERT_LT(row, static_cast<long>(names.size()));
    card(*screen, static_cast<int>(row))->unPairButton->tapped();
    app().settle();
    EXPECT_EQ(alertMessage(), vantaline::Utilities::formatted(
                                  localized("device_model_unpair_message"), {shown, shown}));
    ASSERT_TRUE(tapPopUpButton(app(), localized("def_no")));
  }
}

// A failed transfer puts the rate-the-app count of successful transfers back to 0 only for a
// failure of type 0 with an error other than 6030 and 6029, once the account is 30 days old.
TEST_F(MyDevicesRoadTest, OnlyAFailureOfTypeZeroResetsTheTransferCount) {
  launchSignedIn();
  auto screen = openMyDevices();
  auto profile = vantaline::UserProfile::fetch(kEmail);
  ASSERT_TRUE(profile);
  vantaline::UserProfile aged(profile->detachedCopy());
  aged.setCreatedDate(
      static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 - 40 * 86400.0) * 1000);
  storeRecord(aged);
  auto defaults = platform::UserDefaults::standard();
  struct Case {
    int64_t type;
    int64_t code;
    bool reset;
  };
  for (const auto& c : std::vector<Case>{{0, 6019, true},
                                         {-1, 6019, false},
                                         {1, 6128, false},
                                         {0, 6030, false},
                                         {0, 6029, false}}) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.code));
    defaults->setInteger(4, "successfullDataTransferCount");
    screen->onTransferFailureWith(c.type, platform::Error("transfer", c.code));
    EXPECT_EQ(defaults->integerForKey("successfullDataTransferCount"), c.reset ? 0 : 4);
  }
}

// The repair guidance on the screen: three failures of "KX-208" in one day with the flag raised
// each time give the retry alert twice, then the re-pair alert; the next morning counts again
// from 1; a flag that is down counts nothing; a pairing resets the count; an entry short of its
// day counts as an older day.
TEST_F(MyDevicesRoadTest, TheRepairGuidanceCountsFailuresPerModelAndDay) {
  launchSignedIn();
  auto screen = openMyDevices();
  auto model = std::make_shared<vantaline::PairDeviceModel>();
  model->name = "KX-208 Monitor";
  model->displayName = "KX-208";
  auto& repair = screen->deviceRepairViewModel();
  auto defaults = platform::UserDefaults::standard();
  repair.seedSavedDevicesPairingData();
  auto fail = [&](bool flag = true) {
    defaults->setBool(flag, "deviceRepairScreenIsVisible");
    auto alert = vantaline::CustomAlertView::create();
    repair.prepareTransferErrorAlert(
        model, *alert, platform::graphics::AttributedString("Failed PLACEHOLDER_CLOCK"), "Failed",
        "Title");
    EXPECT_FALSE(defaults->boolForKey("deviceRepairScreenIsVisible"));
    return alert;
  };
  auto count = [&] {
    auto table = defaults->dictionaryForKey("savedDevicesPairingData");
    const Value entry = table ? table->get("KX-208") : Value();
    return entry.asArray() && entry.asArray()->size() > 1 ? (*entry.asArray())[1].integerValue()
                                                          : -1;
  };
  EXPECT_EQ(fail()->tag(), 102);
  EXPECT_EQ(fail()->tag(), 102);
  auto third = fail();
  EXPECT_EQ(third->tag(), 54);
  EXPECT_EQ(third->titleMessageLabel->text(),
            localized("sync_unsuccessful_device_repairing_popup_title"));
  EXPECT_EQ(third->positiveButton->currentTitle(), localized("dashboard_go_to_settings"));
  EXPECT_EQ(third->messageLabel->text(),
            vantaline::Utilities::formatted(
                localized("def_device_repair_message"),
                {vantaline::nameInSentence(model->name), vantaline::nameInSentence(model->name)}));
  EXPECT_EQ(fail()->tag(), 54) << "a fourth failure that day";
  // The re-pair alert only closes here.
  screen->positiveButtonActionInView(*third);
  app().settle();
  EXPECT_EQ(top(), screen);

  run(12 * 3600);  // the next morning
  auto retry = fail();
  EXPECT_EQ(retry->tag(), 102);
  EXPECT_EQ(retry->titleMessageLabel->text(), "Title");
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(fail(false)->tag(), 102);
  EXPECT_EQ(count(), 1) << "nothing counted while the flag is down";

  repair.resetFailureCount(model);
  EXPECT_EQ(count(), 0);

  auto table = *defaults->dictionaryForKey("savedDevicesPairingData");
  table.set("KX-208", Value(platform::Array{Value("KX-208"), Value(int64_t{2})}));
  defaults->setObject(Value(table), "savedDevicesPairingData");
  EXPECT_EQ(fail()->tag(), 102) << "no day: an older day";
  EXPECT_EQ(count(), 1);

  // Retry on the screen: 0.2 s later a transfer of what the device has not sent yet.
  storeDevice(kMonitorName, "VBP-200", "SER-M", 2000, {2});
  retry->retryDeviceLocalName = kMonitorName;
  log_->clear();
  screen->positiveButtonActionInView(*retry);
  EXPECT_TRUE(log_->contains("Resync Selected after Error - 102"));
  EXPECT_FALSE(log_->contains("Stop Auto Data Transfer with serialID SER-M")) << "0.2 s later";
  run(0.25);
  EXPECT_TRUE(log_->contains("Stop Auto Data Transfer with serialID SER-M"));
  EXPECT_TRUE(
      log_->contains("ManualDataTransfer: Transfer executing from delay iteration for "
                     "device VBP-200"));
}

// The data-transfer instructions of a migrated device: the model paired here already offers to
// skip (tag 100); skipping the last device leads to the dashboard.
TEST_F(MyDevicesRoadTest, DataTransferInstructionsSkipADeviceAlreadyPaired) {
  launchSignedIn();
  storeDevice(kMonitorName, "VBP-200", "SER-M", 2000, {1});
  auto selected = std::make_shared<vantaline::SelectedTDMigratedDeviceViewModel>();
  selected->selectedDevice.setDeviceLocalName("nodarvix_00000200z9");
  selected->selectedPairDeviceModel =
      vantaline::ConnectedDeviceManager::shared().pairDeviceModel(kMonitorName);
  ASSERT_TRUE(selected->selectedPairDeviceModel);
  selected->dataTransferInstructionScreenTitle = "Test your monitor";
  selected->dataTransferInstructionScreenNextButtonTitle = "Begin test";
  selected->dataTransferInstructionScreenTransferDetails = "Press Transfer on the monitor.";
  selected->dataTransferInstructionScreenIconIdentifier = "Transfer";
  selected->dataTransferInstructionScreenIconName = "TransferIcon";
  auto screen = platform::ui::Storyboard::named("Pairing")
                    ->instantiate<vantaline::DataTransferInstructionViewController>(
                        "DataTransferInstructionViewController");
  ASSERT_TRUE(screen);
  screen->selectedDeviceViewModel = selected;
  appNavigation()->pushViewController(screen, false);
  app().settle();
  EXPECT_EQ(screen->title(), "Test your monitor");
  EXPECT_FALSE(screen->testingInstructionView->isHidden());
  EXPECT_TRUE(screen->kvTestingInstructionView->isHidden());
  EXPECT_EQ(screen->pairTipLabel->text(), localized("td_device_transfer_status"));

  screen->beginPairButtonPressed();
  app().settle();
  EXPECT_EQ(shownTag(), 100);
  EXPECT_EQ(alertMessage(),
            vantaline::Utilities::formatted(localized("device_already_exists_message"),
                                            {selected->selectedPairDeviceModel->name}));
  auto defaults = platform::UserDefaults::standard();
  defaults->removeObjectForKey("isPairFlowToDashboard");
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_skip"), 2.0));
  EXPECT_EQ(vantaline::ConnectedDeviceManager::shared().skippedMigratedDevices,
            std::vector<std::string>{"nodarvix_00000200z9"});
  // Set for the new dashboard, whose load takes it.
  EXPECT_TRUE(defaults->objectForKey("isPairFlowToDashboard").isPresent());
  EXPECT_FALSE(defaults->boolForKey("isPairFlowToDashboard"));
  auto root = vantaline::AppDelegate::current()->window()->rootViewController();
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(root));
}

// A user without a device opens my devices on a phone or a tablet, in English or Arabic, in a
// country that offers telehealth devices (US) and in one that does not (DE). Nothing is listed, so
// the pair button (and the telehealth button under it where offered) stands as one group in the
// middle of the screen between its bars, not under a blank page at the bottom; on a tablet it
// keeps the centred column of two thirds of the width. Drawn to
// build/app/gallery/MyDevices-NoDevice-<profile>-<language>-<country>.png.
TEST_F(MyDevicesRoadTest, WithNoDeviceThePairButtonsStandInTheMiddle) {
  struct Case {
    const char* profile;
    const char* language;
    const char* country;
    bool telehealth;
  };
  const Case cases[] = {{"phone", "en-US", "US", true},
                        {"phone", "en-US", "DE", false},
                        {"phone", "ar", "DE", false},
                        {"tablet", "en-US", "US", true},
                        {"tablet", "ar", "DE", false}};
  bool first = true;
  for (const Case& c : cases) {
    const std::string name = std::string(c.profile) + "-" + c.language + "-" + c.country;
    SCOPED_TRACE(name);
    if (!first)
      TearDown();
    first = false;
    profile_ = c.profile;
    SetUp();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{c.language});
    launchSignedIn(c.country, false, c.language);
    ASSERT_EQ(vantaline::appLocalizedLanguage(), c.language);
    auto screen = openMyDevices();
    ASSERT_TRUE(screen);
    ASSERT_EQ(top(), screen);
    EXPECT_TRUE(screen->devicesCollectionView->isHidden());
    EXPECT_TRUE(screen->addNewDeviceButton->isHidden());
    EXPECT_TRUE(screen->telehealthButton->isHidden());
    ASSERT_FALSE(screen->pairButton->isHidden());
    EXPECT_EQ(screen->pairButton->currentTitle(), localized("connected_device_add_new_device"));
    ASSERT_EQ(!screen->teleHealthButtonWhenNoDeviceAvailable->isHidden(), c.telehealth);
    // The screen's own area, between the navigation bar and the tab bar, in window points.
    const auto area = screen->view()->convertRectTo(screen->view()->bounds(), nullptr);
    const auto pair = screen->pairButton->convertRectTo(screen->pairButton->bounds(), nullptr);
    auto group = pair;
    if (c.telehealth) {
      auto& other = *screen->teleHealthButtonWhenNoDeviceAvailable;
      const auto telehealth = other.convertRectTo(other.bounds(), nullptr);
      EXPECT_GE(telehealth.minY(), pair.maxY()) << "the telehealth button under the pair button";
      EXPECT_LE(telehealth.minY(), pair.maxY() + 16) << "close enough to read as one group";
      group = group.unionWith(telehealth);
    }
    EXPECT_NEAR(group.midY(), area.midY(), 1) << "the group in the middle of the screen";
    EXPECT_GE(group.minY(), area.minY());
    EXPECT_LE(group.maxY(), area.maxY());
    // A tablet's button stands in a centred column of two thirds of the width, as on its other
    // pages, instead of running from one edge of the screen to the other.
    EXPECT_NEAR(pair.midX(), area.midX(), 1) << "the pair button centred";
    if (std::string(c.profile) == "tablet")
      EXPECT_NEAR(pair.width(), area.width() * 0.67, 1) << "the tablet's centred column";
    else
      EXPECT_NEAR(pair.width(), area.width() - 32, 1) << "the phone's width less its margins";
    EXPECT_TRUE(platform::ui::snapshot(gallery("NoDevice-" + name)));
  }
}

class MyDevicesTabletTest : public MyDevicesRoadTest {
 protected:
  MyDevicesTabletTest() { profile_ = "tablet"; }
};

// On an iPad the cards keep the middle of the screen: one card in a collection 1024 points wide
// has insets of 338 on both sides; with two in portrait (W - 190) / 5 + 30.
TEST_F(MyDevicesTabletTest, CardsKeepTheMiddleOfTheScreen) {
  launchSignedIn();
  storeDevice(kMonitorName, "VBP-200", "SER-M", 2000, {1});
  auto screen = openMyDevices();
  auto frame = screen->devicesCollectionView->frame();
  frame.size.width = 1024;
  screen->devicesCollectionView->setFrame(frame);
  EXPECT_DOUBLE_EQ(screen->insetForSection().left, 338);
  EXPECT_DOUBLE_EQ(screen->insetForSection().right, 338);
  EXPECT_EQ(screen->sizeForItemAt(*screen->devicesCollectionView, {0, 0}).width, 190);
  storeDevice(kScaleName, "VSC-400", "SER-S", 1000, {3});
  screen->reloadDeviceList();
  screen->devicesCollectionView->setFrame(frame);
  EXPECT_DOUBLE_EQ(screen->insetForSection().left, (1024 - 190) / 5.0 + 30);
}

// In every language the card's notes are read whole: the broken-pairing note (four lines in
// German) and the caption over the switch are neither cut off nor run into the rows below.
TEST_F(MyDevicesRoadTest, ACardsNotesAreShownWholeInEveryLanguage) {
  launchSignedIn();
  storeDevice(kMonitorName, "VBP-200", "SER-M", 2000, {1, 2});
  storeDevice(kScaleName, "VSC-400", "SER-S", 3000, {3});
  platform::UserDefaults::standard()->setObject(Value(platform::Array{Value(kMonitorName)}),
                                                "pairingUnmatchedErrorDevices");
  for (const std::string language : {"en-US", "de-DE", "ar"}) {
    SCOPED_TRACE(language);
    vantaline::RegionSettingsManager::shared().setAppLanguage(language);
    platform::ui::View::setDefaultSemanticContentAttribute(
        language == "ar" ? platform::ui::SemanticContentAttribute::forceRightToLeft
                         : platform::ui::SemanticContentAttribute::unspecified);
    auto screen = openMyDevices();
    ASSERT_TRUE(screen);
    ASSERT_EQ(listedNames(*screen), (std::vector<std::string>{kMonitorName, kScaleName}));
    auto brokenCard = card(*screen, 0);
    auto scaleCard = card(*screen, 1);
    ASSERT_TRUE(scaleCard && brokenCard);
    scaleCard->layoutIfNeeded();
    brokenCard->layoutIfNeeded();
    auto& note = *brokenCard->autoSyncLabelWhenEnabledByDefault;
    ASSERT_FALSE(note.isHidden());
    EXPECT_EQ(note.text(), localized("connected_device_corrupt_message"));
    EXPECT_FALSE(note.textIsCut()) << note.text();
    EXPECT_LE(note.frame().maxY(), brokenCard->syncAllView->frame().minY());
    EXPECT_LE(brokenCard->deviceImageView->frame().maxY(), note.frame().minY());
    auto& caption = *scaleCard->autoSyncLabel;
    ASSERT_FALSE(scaleCard->autoSyncStackView->isHidden());
    EXPECT_EQ(caption.text(), localized("connected_device_auto_sync"));
    EXPECT_FALSE(caption.textIsCut()) << caption.text();
    // The healthy card keeps its whole picture.
    EXPECT_EQ(scaleCard->deviceImageView->frame().size.height, 112);
    EXPECT_TRUE(platform::ui::snapshot(gallery("Notes-" + language)));
    appNavigation()->popViewController(false);
    app().settle();
  }
  speakArabic(false);
}

// A region that offers one model: its pair and add buttons name the watch only when that model is
// a watch, and the add button beside the cards stays away once a watch is paired.
TEST_F(MyDevicesRoadTest, AOneModelCatalogueNamesTheWatchOnlyForAWatch) {
  launchSignedIn();
  auto& registry = vantaline::ConnectedDeviceManager::shared();
  const auto catalogue = registry.deviceConfigList();
  std::shared_ptr<vantaline::PairDeviceModel> watch, monitor;
  for (const auto& model : catalogue) {
    if (model && model->isKorvaneWatch() && !watch)
      watch = model;
    if (model && model->identifier == "VBP-200")
      monitor = model;
  }
  ASSERT_TRUE(watch && monitor);
  const std::string pairWatch = localized("connected_device_pair_your_korvane");
  const std::string addDevice = localized("connected_device_add_new_device");
  struct Case {
    const char* name;
    std::shared_ptr<vantaline::PairDeviceModel> model;
    std::vector<const char*> devices;
    std::string pairTitle;
    bool addHidden;
    std::string addTitle;
  };
  const std::vector<Case> cases{
      {"watch region, no device", watch, {}, pairWatch, true, ""},
      {"watch region, a monitor", watch, {kMonitorName}, pairWatch, false, pairWatch},
      {"watch region, a watch", watch, {"nodarvix_00000150e1"}, pairWatch, true, ""},
      {"monitor region, no device", monitor, {}, addDevice, true, ""},
      {"monitor region, a monitor", monitor, {kMonitorName}, addDevice, false, addDevice},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {kMonitorName, "nodarvix_00000150e1"})
      if (auto held = stored(name))
        vantaline::ConnectedDeviceManager::shared().deleteDeviceRecords(name);
    for (const char* name : c.devices)
      storeDevice(name, std::string(name) == kMonitorName ? "VBP-200" : "VWT-10", name, 2000);
    registry.setDeviceConfigList({c.model});
    auto screen = openMyDevices();
    ASSERT_TRUE(screen);
    ASSERT_EQ(listedNames(*screen).size(), c.devices.size());
    EXPECT_EQ(screen->pairButton->currentTitle(), c.pairTitle);
    EXPECT_EQ(screen->pairButton->isHidden(), !c.devices.empty());
    EXPECT_EQ(screen->addNewDeviceButton->isHidden(), c.addHidden);
    if (!c.addHidden) {
      EXPECT_EQ(screen->addNewDeviceButton->currentTitle(), c.addTitle);
    }
    appNavigation()->popViewController(false);
    app().settle();
  }
  registry.setDeviceConfigList(catalogue);
}

}  // namespace
}  // namespace apptest::mydevicesroad
