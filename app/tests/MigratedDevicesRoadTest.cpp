// The devices the older apps registered, in the app as `vantaline` starts it: a signed-in user of
// the older app with such devices meets the migrated devices list after the start; its order,
// rows and Next button; Skip; the watch companion app's instructions (the hint image's
// explanation, confirm, Skip) and the telehealth device's instruction (on to its pairing steps,
// Skip to the list or the dashboard); and the pictures of the three screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/mydevices/DataTransferInstructionViewController.h"
#include "devices/mydevices/TDMigratedDevicesDataTransferViewController.h"
#include "devices/pairing/DataSyncResultViewController.h"
#include "devices/pairing/MigrationInstructionScreens.h"
#include "devices/pairing/PairingAuthorizationErrorViewController.h"
#include "devices/pairing/PairingDeviceSelectionViewController.h"
#include "devices/pairing/PairingScenes.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/pairing/SelectedTDMigratedDeviceViewModel.h"
#include "devices/pairing/TDMigratedDevicesListViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "migration/TDGlobalMigrationManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AnimatedImageView.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "screen/PersonalDetailsTarget.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/memoryimage/MemoryImage.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/Utilities.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest::migrateddevicesroad {
namespace {

using vantaline::ConnectedDevice;
using vantaline::localized;
using vantaline::TDMigratedDevicesListViewController;

constexpr const char* kUser = "older.devices@example.com";
// Local names carry the model's group and included group in hexadecimal.
constexpr const char* kMonitor = "blesmart_00000200a1b2";       // VBP-200, group 0 / 512
constexpr const char* kWristMonitor = "blesmart_00000190c3d4";  // VBP-400, group 0 / 400
constexpr const char* kWatch = "blesmart_00000250e5f6";         // KV-592, group 0 / 592
constexpr const char* kScale = "blesmart_00010110a7b8";         // VSC-400, primary scale, 1 / 272
constexpr const char* kTeleHealth = "blesmart_00000300c9d0";    // TH-BP1, telehealth, 0 / 768
constexpr const char* kUnknown = "blesmart_00000999eeee";       // no model

struct OlderDevice {
  const char* localName;
  const char* app;
  const char* name;
  const char* modelName;
  bool teleHealth = false;
  const char* serial = "";
};

class MigratedDevicesRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  // A signed-in user of the older app (its data already moved) in the country, with the older
  // apps' devices given, the app started as `vantaline` starts it.
  void launch(const std::string& country, const std::vector<OlderDevice>& devices) {
    signInAtStandIn(*standIn_, kUser, "Older#Devices-7");
    markUserSignedIn(kUser);
    markTutorialsSeen();
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "deviceSelectionSkipStatus");
    defaults->setBool(true, "isFirstTimeLoginSetupDone");
    vantaline::RegionSettingsManager::shared().saveCountrySelection(country);
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kUser);
    profile.setCountry(country);
    profile.setLocale("en-US");
    profile.setName("Kim");
    profile.setIsSynced(true);
    profile.setAppRoot("TD");
    profile.setAppMigrationStatus(true);
    storeRecord(profile);
    for (const auto& device : devices)
      store(device);
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
  }
  static void store(const OlderDevice& older) {
    ConnectedDevice device;
    device.setDeviceLocalName(older.localName);
    device.setUuid(std::string("uuid-") + older.localName);
    device.setIsActive(1);
    device.setApp(older.app);
    device.setName(older.name);
    device.setModelName(older.modelName);
    device.setIsTeleHealth(older.teleHealth);
    device.setSerialId(older.serial);
    device.setUserNumberInDevice(1);
    storeRecord(device);
  }
  static void removeDevices() {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database && *database);
    ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("ConnectedDevice"); }));
  }

  std::shared_ptr<platform::ui::NavigationController> stack() {
    return vantaline::TDGlobalMigrationManager::currentNavigationController();
  }
  template <class Screen>
  std::shared_ptr<Screen> top() {
    auto navigation = stack();
    return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController())
                      : nullptr;
  }
  bool dashboardIsRoot() {
    auto delegate = vantaline::AppDelegate::current();
    return delegate && delegate->window() &&
           std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
               delegate->window()->rootViewController());
  }
  // The dashboard as a new root, then the migrated devices list opened from it again.
  std::shared_ptr<TDMigratedDevicesListViewController> reopenList() {
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 1);
    auto root = top<vantaline::BaseViewController>();
    EXPECT_TRUE(root);
    if (!root)
      return nullptr;
    root->showMigratedDevicesList();
    settleRunLoop(app(), 1);
    return top<TDMigratedDevicesListViewController>();
  }
  // The test's searching state: the searching message and title, cancel, no animation, no back
  // button, the device's picture.
  static void expectSearching(vantaline::TDMigratedDevicesDataTransferViewController& test) {
    ASSERT_TRUE(test.selectedDeviceViewModel);
    EXPECT_EQ(test.subTitleLabel->text(),
              test.selectedDeviceViewModel->dataTransferScreenSearchMessage);
    EXPECT_EQ(test.title(), localized("td_device_test_status_title"));
    EXPECT_FALSE(test.cancelButton->isHidden());
    EXPECT_TRUE(test.bluetoothAnimationImage->isHidden());
    EXPECT_TRUE(test.navigationItem().hidesBackButton);
    EXPECT_TRUE(test.deviceImageView->image()) << "the device's picture while it is looked for";
  }
  // Taps Skip on the navigation bar.
  bool tapSkip() {
    auto navigation = stack();
    if (!navigation)
      return false;
    for (const auto& button : navigation->navigationBar()->rightButtons())
      if (button->currentTitle() == localized("def_skip")) {
        const bool tapped = static_cast<bool>(app().tap(button));
        settleRunLoop(app(), 1);
        return tapped;
      }
    return false;
  }
  bool tap(const std::shared_ptr<platform::ui::View>& view) {
    const bool tapped = static_cast<bool>(app().tap(view));
    settleRunLoop(app(), 1);
    return tapped;
  }
  std::vector<std::string> rowNames(TDMigratedDevicesListViewController& list) {
    std::vector<std::string> names;
    auto& table = *list.deviceListTableView;
    for (int row = 0; row < list.numberOfRowsInSection(table, 0); ++row) {
      auto cell = std::dynamic_pointer_cast<vantaline::TDMigratedDeviceCell>(
          list.cellForRowAt(table, {0, row}));
      names.push_back(cell ? cell->deviceNameLabel->text() : "-");
    }
    return names;
  }
  std::string buttonTitle(const std::shared_ptr<vantaline::DayGreenNightBlueButton>& button) {
    return button->titleForState(platform::ui::ControlState::normal).value_or("-");
  }
  // A point of the label where the character at a byte offset that `wanted` accepts is drawn.
  static std::optional<platform::ui::Point> pointOf(
      const platform::ui::Label& label,
      const std::function<bool(const platform::graphics::AttributedString::Run&)>& wanted) {
    const auto size = label.bounds().size;
    for (double y = 1; y < size.height; y += 2)
      for (double x = 1; x < size.width; x += 2) {
        auto index = label.characterIndexAt({x, y});
        if (!index)
          continue;
        const platform::graphics::AttributedString text = label.attributedText();
        size_t offset = 0;
        for (const auto& run : text.runs()) {
          if (*index >= offset && *index < offset + run.text.size()) {
            if (wanted(run))
              return platform::ui::Point{x, y};
            break;
          }
          offset += run.text.size();
        }
      }
    return std::nullopt;
  }
  void picture(const std::string& name) {
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto delegate = vantaline::AppDelegate::current();
    ASSERT_TRUE(delegate && delegate->window());
    EXPECT_TRUE(platform::ui::snapshot(*delegate->window(), folder / name));
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

// Outside EMEA the names order the list, inside it the model names: by the value of their digits,
// names without digits first.
TEST_F(MigratedDevicesRoadTest, TheStartShowsTheOlderAppsDevicesInTheOrderOfTheirNumbers) {
  launch("US", {{kMonitor, "TD", "HEM-6410", "M-1"},
                {kWristMonitor, "TD", "HEM-705", "M-3"},
                {kScale, "TD", "Scale", "M-2"},
                {"blesmart_00000200ffff", "TDM", "Own 100", "M-0"}});
  auto list = top<TDMigratedDevicesListViewController>();
  ASSERT_TRUE(list) << "the list after the start";
  EXPECT_EQ(list->viewType, 1) << "opened by the sign-in";
  EXPECT_EQ(list->title(), localized("connected_device_title"));
  EXPECT_TRUE(list->navigationItem().hidesBackButton);
  EXPECT_EQ(rowNames(*list),
            (std::vector<std::string>{"VSC-400 Body Composition Scale™", "VBP-400 Wrist Monitor™",
                                      "VBP-200 Upper Arm Monitor™"}))
      << "no digit, 705, 6410; this app's own device is not listed";
  EXPECT_EQ(list->subtitleLabel->text(),
            vantaline::Utilities::formatted(localized("td_devices_info_label"), {"3"}));
  EXPECT_EQ(buttonTitle(list->testingButton), localized("device_selection_next_your_details"))
      << "a primary scale asks for the details first";
  picture("MigratedDevices-list.png");

  vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("DE"));
  list->viewModel.loadDevices();
  std::vector<std::string> models;
  for (const auto& device : list->viewModel.devicesList)
    models.push_back(device.modelName());
  EXPECT_EQ(models, (std::vector<std::string>{"M-1", "M-2", "M-3"})) << "EMEA: the model names";
}

// At any count of the older app's devices the list after the start holds every one, in the order
// of the numbers in their names, and says how many; scrolled to its end it shows the last. With
// none the start shows no list.
class MigratedDevicesCountTest : public MigratedDevicesRoadTest,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(MigratedDevicesCountTest, EveryOlderDeviceIsListedAndTheEndShowsTheLast) {
  const int count = GetParam();
  // Monitors named by their number, stored from the highest down.
  std::vector<std::string> localNames, names;
  for (int number = count; number >= 1; --number) {
    char localName[32];
    std::snprintf(localName, sizeof localName, "blesmart_00000200%04x", 0x1000 + number);
    localNames.push_back(localName);
    names.push_back("HEM-" + std::to_string(number));
  }
  std::vector<OlderDevice> devices;
  for (int i = 0; i < count; ++i)
    devices.push_back({localNames[i].c_str(), "TD", names[i].c_str(), "M-1"});
  launch("US", devices);
  auto list = top<TDMigratedDevicesListViewController>();
  if (count == 0) {
    EXPECT_FALSE(list) << "no list without the older app's devices";
    return;
  }
  ASSERT_TRUE(list) << "the list after the start";
  EXPECT_EQ(
      list->subtitleLabel->text(),
      vantaline::Utilities::formatted(localized("td_devices_info_label"), {std::to_string(count)}));
  std::vector<std::string> listed;
  for (const auto& device : list->viewModel.devicesList)
    listed.push_back(device.name());
  std::vector<std::string> expected(names.rbegin(), names.rend());
  EXPECT_EQ(listed, expected);
  auto& table = *list->deviceListTableView;
  ASSERT_EQ(table.numberOfRowsInSection(0), count);
  const auto visible = scrollTableToItsEnd(app(), table);
  ASSERT_FALSE(visible.empty());
  EXPECT_EQ(visible.back().row, count - 1);
  auto last =
      std::dynamic_pointer_cast<vantaline::TDMigratedDeviceCell>(table.cellForRow({0, count - 1}));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->deviceNameLabel->text(), "VBP-200 Upper Arm Monitor™");
  const auto frame = table.rectForRow({0, count - 1});
  EXPECT_LE(frame.maxY(), table.contentOffset().y + table.bounds().size.height + 0.5)
      << "the last row shows whole";
  if (count == 21)
    picture("MigratedDevices-list-21-End.png");
}

INSTANTIATE_TEST_SUITE_P(Counts,
                         MigratedDevicesCountTest,
                         ::testing::Values(0, 1, 2, 3, 9, 21, 50));

// The first device decides the Next button, and Next where it leads.
TEST_F(MigratedDevicesRoadTest, TheFirstDeviceDecidesWhatNextLeadsTo) {
  struct Case {
    const char* name;
    OlderDevice device;
    const char* title;
    vantaline::NextViewType next;
    std::function<bool(platform::ui::ViewController*)> opens;
  };
  auto is = [](auto* sample) {
    using Screen = std::remove_pointer_t<decltype(sample)>;
    return [](platform::ui::ViewController* screen) {
      return dynamic_cast<Screen*>(screen) != nullptr;
    };
  };
  auto details = [](platform::ui::ViewController* screen) {
    return screen && screen->storyboardIdentifier() == "PersonalDetailsViewController";
  };
  auto bodyDetails = [](platform::ui::ViewController* screen) {
    return screen &&
           screen->storyboardIdentifier() == "PersonalDetailsForBodyCompositionViewController";
  };
  const std::vector<Case> cases = {
      {"monitor: its test",
       {kMonitor, "TD", "M", "M"},
       "td_device_next_test_label",
       vantaline::NextViewType::pairing,
       is(static_cast<vantaline::DataTransferInstructionViewController*>(nullptr))},
      {"primary scale: body-composition details",
       {kScale, "TD", "S", "S"},
       "device_selection_next_your_details",
       vantaline::NextViewType::personalDetails,
       bodyDetails},
      {"watch: details",
       {kWatch, "TD", "W", "W"},
       "device_selection_next_your_details",
       vantaline::NextViewType::personalDetails,
       details},
      {"watch companion app's monitor: the uninstall instructions",
       {kMonitor, "XQ", "M", "M"},
       "td_device_next_test_label",
       vantaline::NextViewType::pairing,
       is(static_cast<vantaline::KVMigrationInstructionsViewController*>(nullptr))},
      {"no model: the title stays",
       {kUnknown, "TD", "U", "U"},
       "td_device_next_test_label",
       vantaline::NextViewType::pairing,
       is(static_cast<vantaline::DataTransferInstructionViewController*>(nullptr))},
  };
  launch("US", {});
  ASSERT_TRUE(dashboardIsRoot()) << "without the older apps' devices: the dashboard";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    removeDevices();
    store(c.device);
    auto list = reopenList();
    ASSERT_TRUE(list);
    EXPECT_EQ(buttonTitle(list->testingButton), localized(c.title));
    EXPECT_EQ(list->nextViewType, c.next);
    ASSERT_TRUE(tap(list->testingButton));
    auto shown = stack()->topViewController();
    EXPECT_TRUE(c.opens(shown.get())) << (shown ? shown->className() : "none");
    EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("migrationForTDUser"));
    EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("bannerForTDMigratedUser"));
  }
}

TEST_F(MigratedDevicesRoadTest, SkipGoesToTheDashboardWithOwnDevicesAndToPairingWithout) {
  launch("US", {{kMonitor, "TD", "M", "M"}});
  auto list = top<TDMigratedDevicesListViewController>();
  ASSERT_TRUE(list);
  ASSERT_TRUE(tapSkip());
  EXPECT_TRUE(top<vantaline::PairingDeviceSelectionViewController>())
      << "no device of this app, a catalogue of several models: the device selection";
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("migrationForTDUser"));

  store({"blesmart_00000200ffff", "TDM", "Own", "Own"});
  auto root = top<vantaline::BaseViewController>();
  root->showMigratedDevicesList();
  settleRunLoop(app(), 1);
  ASSERT_TRUE(top<TDMigratedDevicesListViewController>());
  ASSERT_TRUE(tapSkip());
  EXPECT_TRUE(dashboardIsRoot()) << "with a device of this app: the dashboard";
}

// The watch companion app's device: "Tandry" for the maker's name with the placeholder and for
// the placeholder alone; the hint image explains, plain text does not; confirm goes on to the
// data-transfer instructions; Skip returns to the list while devices are left, else to the
// dashboard.
TEST_F(MigratedDevicesRoadTest, TheWatchAppsInstructionsExplainGoOnAndSkip) {
  launch("US", {{kMonitor, "XQ", "A 1", "M"}, {kWristMonitor, "TD", "B 2", "M"}});
  auto list = top<TDMigratedDevicesListViewController>();
  ASSERT_TRUE(list);
  ASSERT_TRUE(tap(list->testingButton));
  auto watch = top<vantaline::KVMigrationInstructionsViewController>();
  ASSERT_TRUE(watch);
  EXPECT_EQ(watch->title(), localized("information_title"));
  const std::string text = watch->titleLabel->attributedText().string();
  // The watch app to remove is the older one: the text never sends the readings "to Tandry"
  // away from this app, which bears the same name.
  EXPECT_NE(text.find("older Tandry watch app"), std::string::npos) << text;
  EXPECT_NE(text.find("to this app instead"), std::string::npos) << text;
  EXPECT_EQ(text.find("to Tandry"), std::string::npos) << text;
  EXPECT_EQ(text.find("VELMO"), std::string::npos) << text;
  EXPECT_EQ(text.find("{AppName}"), std::string::npos) << text;
  EXPECT_EQ(text.find("helpIcon"), std::string::npos) << "the hint is drawn as its image";
  EXPECT_EQ(buttonTitle(watch->confirmButton), localized("def_next_confirm"));
  picture("MigratedDevices-watch-instructions.png");

  auto plain =
      pointOf(*watch->titleLabel, [](const auto& run) { return !run.attributes.attachment; });
  ASSERT_TRUE(plain);
  ASSERT_TRUE(app().tapAt(watch->titleLabel, *plain));
  settleRunLoop(app(), 1);
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current()) << "plain text: nothing";
  auto hint =
      pointOf(*watch->titleLabel, [](const auto& run) { return !!run.attributes.attachment; });
  ASSERT_TRUE(hint);
  ASSERT_TRUE(app().tapAt(watch->titleLabel, *hint));
  settleRunLoop(app(), 1);
  auto popUp = std::dynamic_pointer_cast<vantaline::CustomInfoAlertView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(popUp) << "the hint image opens the explanation";
  EXPECT_EQ(popUp->messageLabel->text(),
            vantaline::replacingAppNamePlaceholder(localized("dialog_uninstall_xq_message")));
  EXPECT_EQ(popUp->messageLabel->text().find("{AppName}"), std::string::npos);
  popUp->closeButtonAction();
  settleRunLoop(app(), 1);

  ASSERT_TRUE(tap(watch->confirmButton));
  auto transfer = top<vantaline::DataTransferInstructionViewController>();
  ASSERT_TRUE(transfer) << "no telehealth model: the data-transfer instructions";
  EXPECT_EQ(transfer->selectedDeviceViewModel, watch->selectedDeviceViewModel);
  stack()->popViewController(false);
  settleRunLoop(app(), 1);

  ASSERT_TRUE(tapSkip());
  list = top<TDMigratedDevicesListViewController>();
  ASSERT_TRUE(list) << "another device is left: the list";
  EXPECT_EQ(rowNames(*list), std::vector<std::string>{"VBP-400 Wrist Monitor™"});
  EXPECT_EQ(vantaline::ConnectedDeviceManager::shared().skippedMigratedDevices,
            std::vector<std::string>{kMonitor});
}

// Before the test begins, its instructions say what to press on the device (the transfer button,
// its icon in the text) and speak of no test under way: the only status is that the device is
// ready to send, the step the person is at.
TEST_F(MigratedDevicesRoadTest, TheTestInstructionsSayWhatToPressAndNoTestIsUnderWayYet) {
  launch("US", {{kMonitor, "TD", "Kitchen", "M-1"}});
  auto list = top<TDMigratedDevicesListViewController>();
  ASSERT_TRUE(list);
  ASSERT_TRUE(tap(list->testingButton));
  auto instructions = top<vantaline::DataTransferInstructionViewController>();
  ASSERT_TRUE(instructions);
  ASSERT_TRUE(instructions->selectedDeviceViewModel);
  const auto& model = *instructions->selectedDeviceViewModel;
  const auto details = instructions->dataTransferInstructionLabel->attributedText();
  const std::string text = details.string();
  EXPECT_NE(text.find("transfer"), std::string::npos) << text;
  EXPECT_TRUE(std::any_of(details.runs().begin(), details.runs().end(),
                          [](const auto& run) { return !!run.attributes.attachment; }))
      << "the transfer button's icon stands in the text: " << text;
  EXPECT_EQ(text.find("Testing"), std::string::npos) << "no test runs yet: " << text;
  EXPECT_EQ(text.find(model.dataTransferScreenTestMessage), std::string::npos) << text;
  EXPECT_EQ(instructions->pairTipLabel->text(), localized("td_device_transfer_status"));
  EXPECT_FALSE(instructions->dataTransferInstructionLabel->textIsCut()) << text;
  // The button's icon marks the text that says to press it: beside its first line, on the
  // starting edge, not a lone mark on a line of its own (a label draws its lines in the middle of
  // its height).
  {
    auto& label = *instructions->dataTransferInstructionLabel;
    const auto icon = instructions->transferDescriptionIcon->convertRectTo(
        instructions->transferDescriptionIcon->bounds(), nullptr);
    const auto box = label.convertRectTo(label.bounds(), nullptr);
    const double lines = label.sizeThatFits({box.width(), 10000}).height;
    const double firstLineTop = box.minY() + (box.height() - lines) / 2;
    const double firstLineBottom = firstLineTop + label.font().lineHeight();
    EXPECT_LT(icon.maxX(), box.minX()) << "the icon stands before the text";
    EXPECT_LE(box.minX() - icon.maxX(), 16);
    EXPECT_LT(icon.minY(), firstLineBottom) << "beside the first line";
    EXPECT_GT(icon.maxY(), firstLineTop) << "beside the first line";
    // Level with that line's letters, which stand lower than a plain line's: the line grows
    // above them to hold the button's picture in the text.
    ASSERT_TRUE(label.firstBaseline());
    const auto font = label.font();
    const double letters = box.minY() + *label.firstBaseline() - font.ascender() +
                           (font.ascender() - font.descender()) / 2;
    EXPECT_NEAR(icon.midY(), letters, 1) << "level with the first line's letters";
    const auto screen =
        instructions->view()->convertRectTo(instructions->view()->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(icon.minX(), screen.minX() + 16) << "on the starting edge";
  }
  picture("MigratedDevices-test-instructions.png");
}

// A telehealth device: the reading first, then its pairing steps with the device; Skip on the
// last device leads to a new dashboard.
TEST_F(MigratedDevicesRoadTest,
       TheTelehealthInstructionLeadsToItsPairingStepsOrSkipsToTheDashboard) {
  launch("US", {{kTeleHealth, "TD", "Care", "TH-BP1", true}});
  auto list = top<TDMigratedDevicesListViewController>();
  ASSERT_TRUE(list);
  ASSERT_TRUE(tap(list->testingButton));
  auto instruction = top<vantaline::TelehealthMigrationInstructionViewController>();
  ASSERT_TRUE(instruction);
  ASSERT_TRUE(instruction->selectedDeviceModel);
  EXPECT_EQ(instruction->selectedDeviceModel->name, "TH-BP1");
  EXPECT_EQ(instruction->title(), localized("td_device_test_status_title"));
  EXPECT_EQ(instruction->tipLabel->text(), localized("telehealth_migration_instruction_message"));
  EXPECT_TRUE(instruction->instructionImageView->image());
  EXPECT_EQ(buttonTitle(instruction->nextPairingButton),
            localized("telehealth_migration_reading_taken"));
  EXPECT_EQ(instruction->viewType, vantaline::PairingViewType::migrateTDUser);
  EXPECT_EQ(instruction->testingFlowType, vantaline::TestingViewType::testing);
  picture("MigratedDevices-telehealth-instruction.png");

  ASSERT_TRUE(tap(instruction->nextPairingButton));
  auto steps = top<vantaline::TeleHealthInstructionsStep1ViewController>();
  ASSERT_TRUE(steps);
  EXPECT_EQ(steps->selectedTelehealthDeviceModel, instruction->selectedDeviceModel);
  EXPECT_EQ(steps->selectedDeviceViewModel, instruction->selectedDeviceViewModel);
  EXPECT_EQ(steps->viewType, vantaline::PairingViewType::migrateTDUser);
  EXPECT_EQ(steps->testingFlowType, vantaline::TestingViewType::testing);
  stack()->popViewController(false);
  settleRunLoop(app(), 1);

  auto defaults = platform::UserDefaults::standard();
  defaults->removeObjectForKey("isPairFlowToDashboard");
  ASSERT_TRUE(tapSkip());
  EXPECT_TRUE(dashboardIsRoot()) << "the last device skipped: a new dashboard";
  EXPECT_TRUE(defaults->objectForKey("isPairFlowToDashboard").isPresent());
  EXPECT_EQ(vantaline::ConnectedDeviceManager::shared().skippedMigratedDevices,
            std::vector<std::string>{kTeleHealth});
}

// The device information a transfer of the older app's monitor reports.
platform::Dictionary monitorInfo() {
  return {{"VELMODeviceInformationLocalNameKey", platform::Value(kMonitor)},
          {"VELMODeviceInformationUUIDKey", platform::Value("uuid-monitor")},
          {"VELMODeviceInformationIdentityNameKey", platform::Value("VBP-200")},
          {"VELMODeviceInformationDisplayNameKey", platform::Value("VBP-200 Upper Arm Monitor")},
          {"VELMODeviceInformationSerialIdKey", platform::Value("SN-77")}};
}

std::optional<ConnectedDevice> storedDevice(const std::string& localName) {
  auto database = platform::db::Database::open();
  if (!database || !*database)
    return std::nullopt;
  return ConnectedDevice::device(localName, false, **database);
}

// The body of the tested device's save, member by member; the app marker it carries for each way
// the device may be stored; the iBeacon and DCI members.
TEST_F(MigratedDevicesRoadTest, TheTestedDevicesBodyCarriesItsDetailsAndAddsThisAppToItsMarker) {
  launch("US", {{kMonitor, "XQ", "Kitchen", "M-1"}});
  auto older = storedDevice(kMonitor);
  ASSERT_TRUE(older);
  ConnectedDevice named(older->detachedCopy());
  named.setDisplayName("Kitchen monitor");
  vantaline::SelectedTDMigratedDeviceViewModel viewModel(named);
  const auto body = viewModel.makeDeviceBody(monitorInfo());
  const auto golden = platform::Json::parse(R"({
      "deviceLocalName": "blesmart_00000200a1b2", "uuid": "uuid-monitor", "macAddress": "",
      "isActive": 1, "userNumberInDevice": 1, "autoSync": 1, "modelName": "VBP-200",
      "deviceType": "ios", "name": "VBP-200 Upper Arm Monitor™",
      "deviceModel": "VBP-200 Upper Arm Monitor", "userNumberList": [], "app": "XQ,TDM", "displayName": "Kitchen monitor",
      "deviceSerialID": "SN-77", "userSerialNumber": "SN-77"})");
  ASSERT_TRUE(golden);
  EXPECT_EQ(platform::Json::serialize(platform::Value(body), {.sortedKeys = true}).value_or("-"),
            platform::Json::serialize(*golden, {.sortedKeys = true}).value_or("+"));

  struct Marker {
    const char* name;
    std::optional<const char*> stored;
    const char* sent;
  };
  const std::vector<Marker> markers = {
      {"the older app's", "XQ", "XQ,TDM"},
      {"both apps' already", "XQ,TDM", "XQ,TDM"},
      {"an empty marker", "", "TDM"},
      {"not stored", std::nullopt, "TDM"},
  };
  for (const auto& m : markers) {
    SCOPED_TRACE(m.name);
    removeDevices();
    if (m.stored)
      store({kMonitor, *m.stored, "Kitchen", "M-1"});
    EXPECT_EQ(viewModel.makeDeviceBody(monitorInfo()).get("app").stringValue(), m.sent);
  }
  platform::Dictionary noName = monitorInfo();
  noName.erase("VELMODeviceInformationLocalNameKey");
  EXPECT_EQ(viewModel.makeDeviceBody(noName).get("app").stringValue(), "TDM");
  EXPECT_EQ(viewModel.makeDeviceBody(noName).get("deviceLocalName").stringValue(), "");

  platform::Dictionary beacon = monitorInfo();
  beacon.set("VELMODeviceInformationiBeaconMinorValueKey", platform::Value("7"));
  beacon.set("VELMODeviceInformationiBeaconMajorValueKey", platform::Value("3"));
  beacon.set("VELMODeviceInformationiBeaconProximityUUIDKey", platform::Value("prox"));
  beacon.set("VELMODevicePersonalSettingsWeightDCIKey", platform::Value(int64_t{11}));
  beacon.set("VELMODevicePersonalSettingsBloodPressureDCIKey", platform::Value(int64_t{22}));
  const auto withBeacon = viewModel.makeDeviceBody(beacon);
  EXPECT_EQ(withBeacon.get("minor").stringValue(), "7");
  EXPECT_EQ(withBeacon.get("major").stringValue(), "3");
  EXPECT_EQ(withBeacon.get("proximityUuid").stringValue(), "prox");
  EXPECT_EQ(withBeacon.get("dci").integerValue(), 22) << "the blood-pressure setting wins";
  beacon.erase("VELMODevicePersonalSettingsBloodPressureDCIKey");
  EXPECT_EQ(viewModel.makeDeviceBody(beacon).get("dci").integerValue(), 11);
}

// The save posts the body to "/user-device" and, once the service took it, stores the device as
// this app's too; a refused save leaves the stored device as it was.
TEST_F(MigratedDevicesRoadTest, SavingTheTestedDeviceStoresItAsThisAppsOnceTheServiceTookIt) {
  launch("US", {{kMonitor, "XQ", "Kitchen", "M-1"}});
  auto older = storedDevice(kMonitor);
  ASSERT_TRUE(older);
  vantaline::SelectedTDMigratedDeviceViewModel viewModel(*older);
  struct Case {
    const char* name;
    std::optional<sim::WebServiceStandIn::Fault> fault;
    bool success;
    const char* storedApp;
  };
  const std::vector<Case> cases = {
      {"refused", sim::WebServiceStandIn::Fault::withErrorCode("PROCESSING_ERROR"), false, "XQ"},
      {"taken", std::nullopt, true, "XQ,TDM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    standIn_->clearFaults();
    if (c.fault)
      standIn_->addFault("/user-device", *c.fault);
    std::optional<platform::Dictionary> answer;
    viewModel.saveDeviceToCloud(monitorInfo(),
                                [&](const platform::Dictionary& response) { answer = response; });
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return answer.has_value(); },
                                                   platform::secondsToDuration(10)));
    EXPECT_EQ(answer->get("success").boolValue(), c.success);
    auto stored = storedDevice(kMonitor);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->app(), c.storedApp);
  }
  std::vector<platform::Dictionary> posted;
  for (const auto& entry : standIn_->journal())
    if (entry.method == "POST" && entry.path == "/user-device")
      if (auto body = platform::Json::parse(entry.body); body && body->asDictionary())
        posted.push_back(*body->asDictionary());
  ASSERT_EQ(posted.size(), 2u);
  for (const auto& body : posted) {
    EXPECT_EQ(body.get("app").stringValue(), "XQ,TDM");
    EXPECT_EQ(body.get("deviceSerialID").stringValue(), "SN-77");
  }
  auto stored = storedDevice(kMonitor);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->uuid(), "uuid-monitor");
  EXPECT_EQ(stored->serialId(), "SN-77");
  EXPECT_EQ(stored->isActive(), 1);
}

// The test's states and where each end of a transfer leads (the device's refusals to the
// authorisation-error screen, everything else to the result), with the reports handed to the
// delegate slots the screen takes in ConnectivityManager: the ends a monitor on the radio does
// not give. The monitor itself is not on the radio.
TEST_F(MigratedDevicesRoadTest, TheTestOfAMigratedDeviceShowsItsStatesAndEndsOnTheirScreens) {
  auto radio = sim::SimulatedRadio::create();
  radio->install();
  launch("US", {{kMonitor, "TD", "Kitchen", "M-1", false, "SN-KITCHEN"}});
  velmo::MBRTManager::initialize(vantaline::ConnectivityManager::sharedInstance());
  settleRunLoop(app(), 5);
  ASSERT_EQ(velmo::MBRTManager::getBluetoothState(), velmo::MBRTBluetoothState::ON);
  using Transfer = vantaline::TDMigratedDevicesDataTransferViewController;
  // Opens the test from the list: Next, then Begin test on the instructions.
  auto openTest = [&]() -> std::shared_ptr<Transfer> {
    auto list = top<TDMigratedDevicesListViewController>();
    if (!list)
      list = reopenList();
    EXPECT_TRUE(list) << stack()->topViewController()->className();
    if (!list)
      return nullptr;
    EXPECT_FALSE(platform::ui::MessagePresenter::shared().current()) << "a message covers the list";
    platform::ui::MessagePresenter::shared().hideAll();
    if (auto tapped = app().tap(list->testingButton); !tapped) {
      ADD_FAILURE() << "Next: " << tapped.error().description();
      return nullptr;
    }
    settleRunLoop(app(), 1);
    auto instructions = top<vantaline::DataTransferInstructionViewController>();
    EXPECT_TRUE(instructions) << stack()->topViewController()->className();
    if (!instructions || !tap(instructions->nextButton))
      return nullptr;
    EXPECT_TRUE(top<Transfer>()) << stack()->topViewController()->className();
    if (auto shown = platform::ui::MessagePresenter::shared().current())
      ADD_FAILURE() << "a message is shown";
    return top<Transfer>();
  };
  auto test = openTest();
  ASSERT_TRUE(test);
  const auto model = *test->selectedDeviceViewModel;
  expectSearching(*test);
  auto& connectivity = vantaline::ConnectivityManager::shared();
  EXPECT_EQ(connectivity.transferDelegate.lock().get(),
            static_cast<vantaline::ConnectivityManagerTransferDelegate*>(test.get()));
  EXPECT_EQ(connectivity.connectivityMode, vantaline::ConnectionMode::transfer);

  test->onConnectionStateChange(3);
  settleRunLoop(app(), 1);
  EXPECT_EQ(test->subTitleLabel->text(), model.dataTransferScreenTestMessage);
  EXPECT_TRUE(test->cancelButton->isHidden());
  EXPECT_TRUE(test->descriptionLabel->isHidden());
  EXPECT_FALSE(test->bluetoothAnimationImage->isHidden());
  EXPECT_TRUE(test->deviceImageView->image());
  EXPECT_EQ(test->title(), "");
  test->onConnectionStateChange(5);
  EXPECT_EQ(test->subTitleLabel->text(), model.dataTransferScreenTestMessage) << "unknown: kept";

  struct End {
    const char* name;
    std::optional<int64_t> failure;
    bool authorisation;
    bool success;
  };
  const std::vector<End> ends = {
      {"success", std::nullopt, false, true},      {"refused authentication", 6021, true, false},
      {"refused registration", 6025, true, false}, {"6024", 6024, false, false},
      {"not found", 6019, false, false},
  };
  for (const auto& end : ends) {
    SCOPED_TRACE(end.name);
    auto screen = test;
    if (end.failure)
      screen->onTransferFailureWithError(platform::Error(
          platform::Bundle::main().bundleIdentifier(), *end.failure, platform::Value()));
    else
      screen->onTransferSuccess();
    // A second report of the same end changes nothing.
    screen->onTransferSuccess();
    settleRunLoop(app(), 1);
    EXPECT_FALSE(connectivity.transferDelegate.lock()) << "the slots are given back";
    if (end.authorisation) {
      auto error = top<vantaline::PairingAuthorizationErrorViewController>();
      ASSERT_TRUE(error);
      EXPECT_EQ(error->viewType, vantaline::PairingViewType::migrateTDUser);
      EXPECT_EQ(error->testingFlowType, vantaline::TestingViewType::testing);
    } else {
      auto result = top<vantaline::DataSyncResultViewController>();
      ASSERT_TRUE(result);
      EXPECT_EQ(result->isTestSuccessful, end.success);
      EXPECT_EQ(result->subTitleLabel->text(), end.success
                                                   ? model.dataSyncResultScreenSuccessMessage
                                                   : model.dataSyncResultScreenFailureMessage);
    }
    test = openTest();
    ASSERT_TRUE(test);
  }

  // The failed result at once: a device with neither a catalogue nor a telehealth model, and one
  // without the serial ID by which the library finds it.
  const std::vector<OlderDevice> unreadable = {{kUnknown, "XQ", "Unknown", "U", false, "SN-U"},
                                               {kMonitor, "XQ", "No serial", "M-1"}};
  for (const auto& device : unreadable) {
    SCOPED_TRACE(device.name);
    removeDevices();
    store(device);
    auto list = reopenList();
    ASSERT_TRUE(list);
    auto viewModel = std::make_shared<vantaline::SelectedTDMigratedDeviceViewModel>(
        *list->viewModel.devicesList.begin());
    auto bare = vantaline::pairingScreen<Transfer>("Pairing",
                                                   "TDMigratedDevicesDataTransferViewController");
    ASSERT_TRUE(bare);
    bare->selectedDeviceViewModel = viewModel;
    stack()->pushViewController(bare, false);
    settleRunLoop(app(), 1);
    auto result = top<vantaline::DataSyncResultViewController>();
    ASSERT_TRUE(result) << "the result at once";
    EXPECT_FALSE(result->isTestSuccessful);
  }
}

// The older app's monitor on the radio, as it advertises itself ("Nodarvix_00000200A1"; stored
// lower-cased), with two readings of user 1 it has not sent yet.
struct OlderMonitor {
  SimulatedLinkDevice link;
  std::string localName;
};
// The older app's monitor with `readings` unsent readings of its first user (two by default, as
// addTwoUnsentReadings gives them; otherwise one a day from 10 November 2023 at 08:15).
OlderMonitor addOlderMonitor(sim::SimulatedRadio& radio, int readings = 2) {
  static const platform::Data serialPrefix{0x56, 0x42, 0x50, 0x32, 0x30, 0x30, 0x00,
                                           0x21, 0x43, 0x65, 0x87, 0xa9, 0xcb, 0xed};
  sim::BloodPressureMonitorImage image;
  image.clock = sim::Clock{2023, 11, 14, 12, 0, 0};
  image.users[0].dateOfBirth = sim::Clock{1980, 5, 6};
  if (readings == 2) {
    addTwoUnsentReadings(image.users[0]);
  } else {
    for (int i = 0; i < readings; ++i) {
      sim::BloodPressureImageReading r;
      r.time = sim::Clock{2023, 11, 1 + i, 8, 15, 0};
      r.systolic = 120 + i;
      r.diastolic = 80;
      r.pulse = 60;
      r.sequence = i + 1;
      image.users[0].readings.push_back(r);
    }
    image.users[0].lastSequence = readings;
    image.users[0].unsent = readings;
  }
  auto link = addLinkDevice(radio, "Older monitor", 0, 0x0200, "A1",
                            sim::ProprietaryCommands::bloodPressureMonitorLayout(), serialPrefix,
                            [&](const platform::Data& productIndex) {
                              image.productIndex = productIndex;
                              return sim::buildBloodPressureMonitor(image);
                            });
  link.advertiser.setFlags({});
  link.advertiser.setLatestSequenceNumber(1, readings);
  link.advertiser.setNumberOfRecords(1, readings);
  link.advertiser.apply(*link.device);
  return {link, ConnectedDevice::lowercasedLocalName(link.advertiser.localName())};
}

// From the list through the watch app's and the data-transfer instructions to the test of the
// older app's monitor on the radio. A monitor that does not know this app refuses it: the
// authorisation-error screen. Once it accepts: the searching state, the testing state while it is
// connected, its readings stored, the monitor sent to "/user-device" with this app added to its
// marker and stored so, and the successful result.
TEST_F(MigratedDevicesRoadTest, TheTestOfAnOlderMonitorReadsItOnTheRadio) {
  auto radio = sim::SimulatedRadio::create();
  radio->install();
  auto monitor = addOlderMonitor(*radio);
  launch("US", {{monitor.localName.c_str(), "XQ", "Kitchen", "M-1", false, "SN-OLDER-1"}});
  ASSERT_EQ(velmo::MBRTManager::getBluetoothState(), velmo::MBRTBluetoothState::ON);
  using Transfer = vantaline::TDMigratedDevicesDataTransferViewController;
  // Opens the test from the list: Next, the watch app's instructions, Begin test.
  auto openTest = [&]() -> std::shared_ptr<Transfer> {
    auto list = top<TDMigratedDevicesListViewController>();
    EXPECT_TRUE(list) << stack()->topViewController()->className();
    if (!list || !tap(list->testingButton))
      return nullptr;
    auto watchApp = top<vantaline::KVMigrationInstructionsViewController>();
    EXPECT_TRUE(watchApp) << "the watch app's device: its uninstall instructions first";
    if (!watchApp || !tap(watchApp->confirmButton))
      return nullptr;
    auto instructions = top<vantaline::DataTransferInstructionViewController>();
    EXPECT_TRUE(instructions) << stack()->topViewController()->className();
    if (!instructions || !tap(instructions->nextButton))
      return nullptr;
    return top<Transfer>();
  };
  auto runUntil = [&](const std::function<bool()>& done) {
    const bool reached = platform::RunLoop::main().runUntil(done, platform::secondsToDuration(300));
    settleRunLoop(app(), 1);
    return reached;
  };
  auto devicePosts = [&] {
    std::vector<platform::Dictionary> posted;
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" && entry.path == "/user-device")
        if (auto body = platform::Json::parse(entry.body); body && body->asDictionary())
          posted.push_back(*body->asDictionary());
    return posted;
  };

  auto test = openTest();
  ASSERT_TRUE(test);
  ASSERT_TRUE(runUntil([&] {
    return top<vantaline::PairingAuthorizationErrorViewController>() != nullptr;
  })) << "a monitor that does not know this app: "
      << stack()->topViewController()->className();
  auto error = top<vantaline::PairingAuthorizationErrorViewController>();
  EXPECT_EQ(error->viewType, vantaline::PairingViewType::migrateTDUser);
  EXPECT_EQ(error->testingFlowType, vantaline::TestingViewType::testing);
  EXPECT_TRUE(devicePosts().empty());
  EXPECT_EQ(storedDevice(monitor.localName)->app(), "XQ");

  // The monitor accepts this phone, as the older app registered it.
  monitor.link.device->setAuthenticateResult(0x00);
  ASSERT_TRUE(reopenList());
  test = openTest();
  ASSERT_TRUE(test);
  const auto model = *test->selectedDeviceViewModel;
  expectSearching(*test);
  picture("MigratedDevices-searching.png");

  bool tested = false;
  auto result = [&] { return top<vantaline::DataSyncResultViewController>(); };
  ASSERT_TRUE(runUntil([&] {
    if (!tested && !test->bluetoothAnimationImage->isHidden()) {
      tested = true;
      EXPECT_EQ(test->subTitleLabel->text(), model.dataTransferScreenTestMessage);
      EXPECT_TRUE(test->cancelButton->isHidden());
      EXPECT_TRUE(test->descriptionLabel->isHidden());
      EXPECT_EQ(test->title(), "");
      app().settle();
      // The Bluetooth sign is at work in every frame the user may catch: drawn in the active
      // blue, never in the grey of Bluetooth turned off.
      const auto animation = test->bluetoothAnimationImage->animatedImage();
      EXPECT_TRUE(animation && test->bluetoothAnimationImage->isAnimating());
      if (animation)
        for (std::size_t i = 0; i < animation->frames().size(); ++i) {
          const auto& frame = animation->frames()[i];
          int blue = 0;
          for (int y = 0; y < frame.pixelHeight(); ++y)
            for (int x = 0; x < frame.pixelWidth(); ++x)
              if (const auto p = frame.pixel(x, y); p && p->alpha > 128 && p->blue > p->red + 100)
                ++blue;
          EXPECT_GT(blue, frame.pixelWidth() * frame.pixelHeight() / 50) << "frame " << i;
        }
      picture("MigratedDevices-testing.png");
      // The bar drawn over the testing state carries no title, not the searching state's.
      EXPECT_EQ(test->navigationController()->navigationBar()->titleLabel()->text(), "");
    }
    return result() != nullptr;
  })) << stack()->topViewController()->className();
  EXPECT_TRUE(tested) << "the testing state while the monitor is connected";
  ASSERT_TRUE(result());
  EXPECT_TRUE(result()->isTestSuccessful);
  EXPECT_EQ(result()->subTitleLabel->text(), model.dataSyncResultScreenSuccessMessage);
  picture("MigratedDevices-result.png");
  EXPECT_EQ(apptest::mainButtonLookFault(*result()->pairButton), std::nullopt)
      << "rounded and bold, as the flow's other main buttons";

  // The monitor goes up with this app's marker, and no later upload takes the marker back.
  const auto posted = devicePosts();
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.back().get("deviceLocalName").stringValue(), monitor.localName);
  EXPECT_EQ(posted.back().get("app").stringValue(), "XQ,TDM");
  EXPECT_TRUE(std::any_of(posted.begin(), posted.end(), [](const platform::Dictionary& body) {
    return body.get("deviceSerialID").stringValue() == "0aff010203040506";
  })) << "the save with the monitor's own serial number";
  EXPECT_EQ(storedDevice(monitor.localName)->app(), "XQ,TDM");
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database && *database);
  (*database)->refresh();
  EXPECT_EQ((*database)->objects<vantaline::BloodPressure>().count(), 2u) << "its two readings";
  // The monitor is this app's now and transfers automatically; the road ends here.
  vantaline::ConnectedDeviceManager::shared().stopAllAutoDataTransfer();
  radio->removeDevice(monitor.link.device->identifier());
}

// The test of the older app's monitor ends on its result whatever the monitor holds: with no
// reading, one or many not yet sent, the monitor answered, so the test succeeded, and what it
// held is stored.
TEST_F(MigratedDevicesRoadTest, TheTestSucceedsWithNoneOneOrManyReadings) {
  for (const int readings : {0, 1, 12}) {
    SCOPED_TRACE(readings);
    auto radio = sim::SimulatedRadio::create();
    radio->install();
    auto monitor = addOlderMonitor(*radio, readings);
    monitor.link.device->setAuthenticateResult(0x00);
    launch("US", {{monitor.localName.c_str(), "XQ", "Kitchen", "M-1", false, "SN-OLDER-1"}});
    auto list = top<TDMigratedDevicesListViewController>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(tap(list->testingButton));
    auto watchApp = top<vantaline::KVMigrationInstructionsViewController>();
    ASSERT_TRUE(watchApp && tap(watchApp->confirmButton));
    auto instructions = top<vantaline::DataTransferInstructionViewController>();
    ASSERT_TRUE(instructions && tap(instructions->nextButton));
    auto result = [&] { return top<vantaline::DataSyncResultViewController>(); };
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return result() != nullptr; },
                                                   platform::secondsToDuration(300)))
        << stack()->topViewController()->className();
    settleRunLoop(app(), 1);
    EXPECT_TRUE(result()->isTestSuccessful);
    EXPECT_EQ(result()->subTitleLabel->text(),
              vantaline::localized("td_device_test_success_title"));
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database && *database);
    (*database)->refresh();
    EXPECT_EQ((*database)->objects<vantaline::BloodPressure>().count(),
              static_cast<size_t>(readings));
    vantaline::ConnectedDeviceManager::shared().stopAllAutoDataTransfer();
    radio->removeDevice(monitor.link.device->identifier());
    TearDown();
    SetUp();
  }
}

// The screen's cancel asks first: no goes on testing, yes leaves the test.
TEST_F(MigratedDevicesRoadTest, CancellingATestAsksAndYesLeavesIt) {
  launch("US", {{kMonitor, "XQ", "Kitchen", "M-1"}});
  auto list = top<TDMigratedDevicesListViewController>();
  ASSERT_TRUE(list);
  auto viewModel = std::make_shared<vantaline::SelectedTDMigratedDeviceViewModel>(
      *list->viewModel.devicesList.begin());
  using Transfer = vantaline::TDMigratedDevicesDataTransferViewController;
  auto test =
      vantaline::pairingScreen<Transfer>("Pairing", "TDMigratedDevicesDataTransferViewController");
  ASSERT_TRUE(test);
  test->selectedDeviceViewModel = viewModel;
  stack()->pushViewController(test, false);
  settleRunLoop(app(), 1);
  // Without the radio Bluetooth is not on: the try-again alert (tag 100).
  auto alert = std::dynamic_pointer_cast<vantaline::CustomAlertView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->tag(), Transfer::kBluetoothOffTag);
  platform::ui::MessagePresenter::shared().hideAll();
  test->cancelAction();
  settleRunLoop(app(), 1);
  alert = std::dynamic_pointer_cast<vantaline::CustomAlertView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->tag(), Transfer::kCancelTag);
  platform::ui::MessagePresenter::shared().hideAll();
  test->positiveButtonActionInView(*alert);
  settleRunLoop(app(), 1);
  EXPECT_NE(top<Transfer>(), test) << "yes leaves the test";
}

}  // namespace
}  // namespace apptest::migrateddevicesroad
