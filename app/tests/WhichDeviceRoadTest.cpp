// The device catalogue and the pairing instruction screens through the whole app as `vantaline`
// starts it: the composition root, the app delegate and its window, the web-service stand-in on
// loopback, the simulated radio and the virtual clock. No app service is installed here; the
// catalogue is set as the region's list. Screens are drawn to build/app/gallery/Catalogue-*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "InstructionStepsSupport.h"
#include "account/PersonalDetailsForBodyCompositionViewController.h"
#include "base/AppLanguage.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/catalogue/CatalogueScreens.h"
#include "devices/catalogue/CompatibleDevicesTableViewCell.h"
#include "devices/catalogue/CustomDeviceSelectionView.h"
#include "devices/catalogue/FindPairButtonViewController.h"
#include "devices/catalogue/FindingDeviceSeriesViewController.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/DeviceModelTableViewCell.h"
#include "devices/pairing/PPWConsentViewController.h"
#include "devices/pairing/PairingDeviceSelectionViewController.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/pairing/PairingScanViewController.h"
#include "devices/pairing/PairingViewController.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/linkdevice/LinkIdentifiers.h"
#include "sim/radio/MakerAdvertiser.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/AccessibilityElements.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "vitals/sleep/DuskletUsageInstructionsTableViewCell.h"

namespace apptest {
namespace catalogueroad {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;
using vantaline::ConnectedDevice;
using vantaline::localized;
using vantaline::PairDeviceModel;
using vantaline::PairingViewType;
using Models = std::vector<std::shared_ptr<PairDeviceModel>>;

constexpr const char* kEmail = "catalogue.road@example.org";

// Builds a catalogue row with the group codes as decimal text. "0" and "512" are the pair that a
// local name carries as 00000200 in hexadecimal. The display name contains the name, so list cells
// show it alone, and the repair message carries the name, so a test can tell a model's own message
// from the common one. Left to the defaults, a model is category 0, primary and not legacy.
std::shared_ptr<PairDeviceModel> makeModel(const std::string& name,
                                           const std::string& identifier,
                                           const std::string& group,
                                           const std::string& included,
                                           int64_t category = 0,
                                           bool primary = true,
                                           bool legacy = false) {
  auto model = std::make_shared<PairDeviceModel>();
  model->name = name;
  model->displayName = name + " Monitor";
  model->identifier = identifier;
  model->deviceGroupIDKey = group;
  model->deviceGroupIncludedGroupIDKey = included;
  model->category = category;
  model->isPrimary = primary;
  model->isLegacy = legacy;
  // A shipped picture stands in for each model, so a cell finds an image whatever name the test
  // invents. A test that compares pictures sets its own.
  model->image = "VBP200Device";
  model->repairMessage = "repair " + name;
  return model;
}

// Keeps the order, so one comparison of vectors checks which models are listed and where, and a
// failure prints readable names instead of pointers.
std::vector<std::string> names(const Models& models) {
  std::vector<std::string> out;
  for (const auto& model : models)
    out.push_back(model->name);
  return out;
}

// A stored device of this app, active, of those group codes (in its local name).
void storePairedDevice(int group, int included, const std::string& uuid, bool teleHealth = false) {
  // The text fits with room to spare: 9 characters of prefix, 8 hexadecimal digits, "a1" and the
  // terminator make 20.
  char name[40];
  // The codes come in as numbers and go out as hexadecimal, four digits each: group 2 with 16
  // gives nodarvix_00020010a1. A test that passes 80 therefore stores 0050, not 0080.
  std::snprintf(name, sizeof name, "nodarvix_%04x%04xa1", group, included);
  ConnectedDevice device;
  device.setDeviceLocalName(name);
  device.setUuid(uuid);
  device.setApp("TDM");
  device.setIsActive(1);
  device.setIsTeleHealth(teleHealth);
  storeRecord(device);
}

class CompatibleDevicesRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    // English is the default for each test. One that wants another language sets it again after
    // this and before launchSignedIn.
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::ui::Application::shared().setDelegate(nullptr);
    // useCatalogue may have left the resource root at its own folder. Without this reset the next
    // test that wants the shipped catalogue would read this test's models.
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }

  platform::ui::AppHarness& app() { return *harness_; }

  // A signed-in user from `country` and the app started and settled; the region's catalogue is
  // `catalogue` when one is given.
  // The shipped resources with `catalogue` as the model list, every model's groups supported
  // by the region (ECG offered), and the region changed by `changeRegion`.
  static void useCatalogue(const Models& catalogue,
                           const std::function<void(Dictionary&)>& changeRegion = nullptr) {
    // Drops a folder set by an earlier call before the new one is built, so a second call does not
    // work on top of the first. It also means that a failure further down leaves the default root
    // in force.
    platform::Bundle::setResourceRoot({});
    platform::Array entries;
    platform::Array supported;
    for (const auto& model : catalogue) {
      // The models travel through the property list as in the running app, not as objects. A field
      // that a test sets on a model reaches the app only if it is written here, so a new field of
      // PairDeviceModel needs an entry too. The app's instances are then different objects from
      // the ones passed in, which is why tests look them up with named().
      entries.push_back(Value(
          Dictionary{{"name", Value(model->name)},
                     {"displayName", Value(model->displayName)},
                     {"identifier", Value(model->identifier)},
                     {"deviceGroupIDKey", Value(model->deviceGroupIDKey)},
                     {"deviceGroupIncludedGroupIDKey", Value(model->deviceGroupIncludedGroupIDKey)},
                     {"category", Value(model->category)},
                     {"isPrimary", Value(model->isPrimary)},
                     {"isLegacy", Value(model->isLegacy)},
                     {"noOfUsers", Value(model->noOfUsers)},
                     {"image", Value(model->image)},
                     {"repairMessage", Value(model->repairMessage)},
                     {"deviceSeries", Value(model->deviceSeries)},
                     {"dataTransferButton", Value(model->dataTransferButton)},
                     {"bluetoothButtonImage", Value(model->bluetoothButtonImage)},
                     {"deviceHighlightPairingImage", Value(model->deviceHighlightPairingImage)},
                     {"deviceHighlightClockImage", Value(model->deviceHighlightClockImage)}}));
      // One pair of codes per model, as text, for example "0" and "512". Thus the region supports
      // each model of the list and the tests see the list's own rules at work, not the region's.
      supported.push_back(Value(platform::Array{Value(model->deviceGroupIDKey),
                                                Value(model->deviceGroupIncludedGroupIDKey)}));
    }
    const fs::path folder = shippedResourcesWithRegion(
        "catalogue-road",
        [&](Dictionary& configuration) {
          // Works on a copy of the region's device section, so its other keys survive, and starts
          // from an empty one where the region has none. The copy has to be set back into the
          // configuration to take effect.
          Dictionary devices = configuration.get("DEVICES_CONFIGURATION").asDictionary()
                                   ? *configuration.get("DEVICES_CONFIGURATION").asDictionary()
                                   : Dictionary();
          devices.set("SUPPORTED_DEVICES", Value(supported));
          devices.set("EKG_AVAILABILITY", Value(true));
          configuration.set("DEVICES_CONFIGURATION", Value(devices));
          // Runs last, so a test's change can add to what was set above or override it.
          if (changeRegion)
            changeRegion(configuration);
        },
        {"DeviceModels.plist"});
    auto xml = platform::PropertyList::serializeXML(Value(entries));
    // A fatal assertion ends only this function and not the calling test. The root is switched in
    // the last line, after the file is written, so a failed write never leaves the app pointed at
    // a folder without its models.
    ASSERT_TRUE(xml);
    ASSERT_TRUE(platform::files::writeFileAtomically(folder / "DeviceModels.plist", *xml));
    platform::Bundle::setResourceRoot(folder);
  }

  // Puts in place what the app reads at its start, in this order: the resources, the account, the
  // country, the open database and the stored profile. Only then does it launch. Leaving out the
  // catalogue keeps the resources as they are, which is the shipped list or whatever an earlier
  // useCatalogue call has set.
  void launchSignedIn(const std::string& country = "US",
                      std::optional<Models> catalogue = std::nullopt,
                      bool fullOffline = false,
                      const std::string& locale = "en-US") {
    if (catalogue)
      useCatalogue(*catalogue);
    signInAtStandIn(*standIn_, kEmail, "Road#Pass-11");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(country);
    vantaline::registerApplicationClassesAndRecords();
    // The profile is stored through the database, so it must be open first. If that fails, the
    // function returns here and the app is never started.
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(country);
    profile.setLocale(locale);
    profile.setIsSynced(true);
    // The flag decides how Next behaves without a network: the current instructions let such a
    // user go on to the scan, while the legacy ones refuse.
    profile.setIsFullOffline(fullOffline);
    storeRecord(profile);
    vantaline::launchApplication();
    settleRunLoop(app());
    // The launch may already have filled the manager, so the list is set again here from the
    // resources in force. The complete list goes in before the region's list is loaded, and
    // named() looks its models up in the result.
    auto& devices = vantaline::ConnectedDeviceManager::shared();
    devices.setCompleteDeviceConfigList(vantaline::ConnectedDeviceManager::readDeviceModelsList());
    devices.setDeviceConfigList(devices.loadDeviceConfigList());
  }

  static std::shared_ptr<platform::ui::NavigationController> appNavigation() {
    // The qualification is needed: an unqualified call would find this member first and recurse
    // without end.
    return ::apptest::appNavigation();
  }
  // Null when the app has no navigation, for instance before the launch, so callers can use it in
  // a waiting condition.
  static std::shared_ptr<platform::ui::ViewController> top() {
    auto navigation = appNavigation();
    return navigation ? navigation->topViewController() : nullptr;
  }
  // Null when the top screen is of another class as well as when there is none. One call therefore
  // checks which screen is shown and gives typed access to it.
  template <class T>
  static std::shared_ptr<T> topAs() {
    return std::dynamic_pointer_cast<T>(top());
  }
  // Opens a screen as the app would, through its storyboard. `prepare` runs before the push,
  // because view type and model must be set by the time the screen loads its views. A field set
  // only after this returns comes too late for what is laid out on loading.
  template <class T>
  std::shared_ptr<T> push(
      const std::string& storyboard,
      const std::string& identifier,
      const std::function<void(T&)>& prepare = [](T&) {}) {
    auto screen = platform::ui::Storyboard::named(storyboard)->instantiate<T>(identifier);
    EXPECT_TRUE(screen) << identifier;
    auto navigation = appNavigation();
    EXPECT_TRUE(navigation);
    // The expectations above do not end the function, so this keeps the steps below off a null
    // pointer. The screen returned may then be null, or exist without being shown; callers assert
    // on it before use.
    if (!screen || !navigation)
      return screen;
    prepare(*screen);
    navigation->pushViewController(screen, false);
    app().settle();
    return screen;
  }
  // By value: callers may pass an element of the stack this pops.
  void popTo(std::shared_ptr<platform::ui::ViewController> screen) {
    auto navigation = appNavigation();
    // The loop stops at the root even when the wanted screen is not in the stack, so a wrong
    // target gives a failed expectation afterwards and not an endless loop.
    while (navigation && navigation->topViewController() != screen &&
           navigation->viewControllers().size() > 1)
      navigation->popViewController(false);
    app().settle();
  }
  // Returns whether the condition came true within the given seconds, as it stood before the final
  // settling. With a condition that is never true it is a plain wait, which the tests use to let
  // dismissals and radio state changes finish.
  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    app().settle();
    return reached;
  }
  // The folder lies beside the fixtures and is made on demand, so a snapshot can be written on a
  // first run. The name "List" ends up as Catalogue-List.png.
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("Catalogue-" + name + ".png");
  }
  static void hideAlerts() { platform::ui::MessagePresenter::shared().hideAll(); }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

// The list: one row per name (the first), watches "592" and "80", "640" and group "19" never
// listed, the combined ECG monitor ("0", "337") only with ECG ("593" stays); ordered by the digits
// of the name, or of the identifier in EMEA, "7" before "10", a 25-digit key without failure.
TEST(CompatibleDevicesListTest, FiltersDuplicatesAndOrdersByTheDigits) {
  // Each entry tries one rule. The two VBP-7 rows differ in identifier, B-20 and B-1, so the EMEA
  // order below shows which of them was kept. KV-336 is a watch code that stays, next to 592 and
  // 80, which go.
  const Models catalogue = {
      makeModel("VBP-10", "B-3", "0", "512"),
      makeModel("VBP-7", "B-20", "0", "144"),
      makeModel("VBP-7", "B-1", "0", "145"),
      makeModel("KV-592", "W-1", "0", "592"),
      makeModel("KV-80", "W-2", "0", "80"),
      makeModel("KV-336", "W-336", "0", "336"),
      makeModel("X-640", "X-1", "0", "640"),
      makeModel("TQ-19", "T-1", "19", "0"),
      makeModel("DT-337", "D-337", "0", "337"),
      makeModel("DT-593", "D-593", "0", "593"),
      makeModel("M-1234567890123456789012345", "L-2", "0", "700"),
      makeModel("Plain", "P-100", "0", "701"),
  };
  using VM = vantaline::CompatibleDevicesViewModel;
  // By the digits of the name: Plain has none and comes first, then 7, 10, 336 and 593. The
  // 25-digit key comes last; it is beyond the range of a 64-bit integer, so the order cannot rest
  // on a plain conversion to a number. As text, "10" would come before "7".
  EXPECT_EQ(names(VM::catalogueList(catalogue, false, false)),
            (std::vector<std::string>{"Plain", "VBP-7", "VBP-10", "KV-336", "DT-593",
                                      "M-1234567890123456789012345"}));
  // The second flag offers ECG, and the only difference is DT-337, which takes its place between
  // 336 and 593.
  EXPECT_EQ(names(VM::catalogueList(catalogue, false, true)),
            (std::vector<std::string>{"Plain", "VBP-7", "VBP-10", "KV-336", "DT-337", "DT-593",
                                      "M-1234567890123456789012345"}));
  // The first flag orders by the identifier: L-2, B-3, B-20, P-100, W-336, D-593. VBP-7 stands at
  // 20, after VBP-10 at 3, because its first row was kept. Had the row with B-1 won, VBP-7 would
  // lead the list.
  EXPECT_EQ(names(VM::catalogueList(catalogue, true, false)),
            (std::vector<std::string>{"M-1234567890123456789012345", "VBP-10", "VBP-7", "Plain",
                                      "KV-336", "DT-593"}));
  EXPECT_TRUE(VM::catalogueList({}, true, true).empty());
}

// Cell texts: the display name alone when it contains the model name, else "<display> - <name>".
TEST(CompatibleDevicesListTest, CellTextsJoinTheNamesUnlessContained) {
  // "VBP-7 Monitor" contains the model name and is shown as it is. "Upper arm" does not contain
  // VBP-8, so the name is appended.
  auto contained = makeModel("VBP-7", "B-7", "0", "144");
  auto separate = makeModel("VBP-8", "B-8", "0", "146");
  separate->displayName = "Upper arm";
  vantaline::CompatibleDevicesTableViewCell cell;
  // A cell configured before it has a view model shows an empty name and must not fail.
  cell.configure();
  EXPECT_EQ(cell.deviceNameLabel->text(), "");
  // Both models go through the same cell, as in a table that reuses its cells, so the second text
  // must fully replace the first.
  for (const auto& [model, text] :
       std::vector<std::pair<std::shared_ptr<PairDeviceModel>, std::string>>{
           {contained, "VBP-7 Monitor"}, {separate, "Upper arm - VBP-8"}}) {
    cell.viewModel = vantaline::CompatibleDevicesTableViewCellViewModel(*model);
    cell.configure();
    EXPECT_EQ(cell.deviceNameLabel->text(), text);
    EXPECT_TRUE(cell.deviceImageView->image());
  }
}

// Eight models, one for each way through the selection. The legacy one and the non-primary one
// lead to instruction screens, category 6 to the oximeter's page, category 1 to the body details,
// and a primary monitor or a category 2 device to the intro. The watch is category 0 like the
// monitors and is known by its code 336; the last one is set apart by its series "ppw".
Models selectionCatalogue() {
  auto legacy = makeModel("VBP-100", "L-1", "0", "600", 0, false, true);
  auto other = makeModel("VBP-400", "VBP-400", "0", "400", 0, false, false);
  auto oximeter = makeModel("VPO-62", "VPO-62", "6", "2", 6, true);
  auto monitor = makeModel("VBP-200", "VBP-200", "0", "512", 0, true);
  auto scale = makeModel("VSC-400", "VSC-400", "1", "272", 1, true);
  auto thermometer = makeModel("VWT-10", "VWT-10", "2", "16", 2, true);
  auto watch = makeModel("KV-336", "KV-336", "0", "336", 0, true);
  auto ppw = makeModel("VBP-144", "VBP-144", "0", "144", 0, true);
  ppw->deviceSeries = "ppw";
  // Each model is named and pictured for its kind, as the shipped catalogue names them.
  for (const auto& [model, displayName] :
       std::vector<std::pair<std::shared_ptr<PairDeviceModel>, std::string>>{
           {legacy, "VBP-100 Upper Arm Monitor"},
           {other, "VBP-400 Wrist Monitor\u2122"},
           {oximeter, "VPO-62 Pulse Oximeter"},
           {monitor, "VBP-200 Upper Arm Monitor\u2122"},
           {scale, "VSC-400 Body Composition Scale\u2122"},
           {thermometer, "VWT-10 Activity Watch"},
           {watch, "Korvane\u2122 Watch Monitor"},
           {ppw, "VBP-144 Pulse Wave Monitor\u2122"}})
    model->displayName = displayName;
  // The picture is the name without its hyphens: VPO-62 gives VPO62Device. The legacy model is
  // left out of this list and keeps the picture that makeModel gave it.
  for (const auto& model : {other, oximeter, monitor, scale, thermometer, watch, ppw}) {
    std::string picture = model->name;
    std::erase(picture, '-');
    model->image = picture + "Device";
  }
  return {legacy, other, oximeter, monitor, scale, thermometer, watch, ppw};
}

// Gives the manager's own instance, the first of that name, or null. Comparisons of models in
// these tests are by pointer, so a model taken from selectionCatalogue() directly would never
// equal the one a screen holds.
std::shared_ptr<PairDeviceModel> named(const std::string& name) {
  for (const auto& model : vantaline::ConnectedDeviceManager::shared().deviceConfigList())
    if (model->name == name)
      return model;
  return nullptr;
}

// The whole selection road from the catalogue screen, as a table of models and where they lead;
// then the refusals (a paired category-2 device, a watch, an active telehealth device).
TEST_F(CompatibleDevicesRoadTest, TheCatalogueRoutesRefusesAndDrawsItsRows) {
  launchSignedIn("US", selectionCatalogue());
  using Catalogue = vantaline::CompatibleDevicesViewController;
  // The same routes are walked twice, since the view type is passed on to the next screens and
  // changes on the way.
  for (PairingViewType type : {PairingViewType::add, PairingViewType::migrate}) {
    SCOPED_TRACE(static_cast<int>(type));
    auto catalogue = push<Catalogue>("OtherDevicesPairing", "CompatibleDevicesViewController",
                                     [type](Catalogue& screen) { screen.viewType = type; });
    ASSERT_TRUE(catalogue);
    // All eight models pass the list's filters in the US, so a missing route cannot hide behind a
    // missing row.
    ASSERT_EQ(catalogue->viewModel.deviceModels.size(), 8u);
    EXPECT_EQ(catalogue->navigationItem().rightBarButtonItem()->title,
              localized(type == PairingViewType::add ? "def_skip" : "def_cancel"));
    struct Route {
      std::string model;
      std::string screen;
    };
    // Six of the eight models are routed here. The watch is tried among the refusals below, and
    // the pulse-wave model, which may ask for a consent first, has a test of its own.
    for (const Route& route :
         std::vector<Route>{{"VBP-100", "LegacyDevicesPairingInstructionViewController"},
                            {"VBP-400", "OtherDevicesPairingInstructionViewController"},
                            {"VPO-62", "PulseOximeterPairingInstructionViewController"},
                            {"VBP-200", "PairingIntroViewController"},
                            {"VSC-400", "PersonalDetailsForBodyCompositionViewController"},
                            {"VWT-10", "PairingIntroViewController"}}) {
      SCOPED_TRACE(route.model);
      // Selects by model and not by row, so the table of routes does not depend on the order of
      // the list.
      catalogue->selectDeviceModel(named(route.model));
      app().settle();
      auto shown = top();
      ASSERT_TRUE(shown);
      EXPECT_EQ(shown->storyboardIdentifier(), route.screen);
      EXPECT_EQ(catalogue->selectedDeviceModel, named(route.model));
      // Looks only at screens of the instruction class or derived from it; for the others the cast
      // gives null and the checks do not apply.
      if (auto instructions =
              std::dynamic_pointer_cast<vantaline::OtherDevicesPairingInstructionViewController>(
                  shown)) {
        EXPECT_EQ(instructions->pairingWith, vantaline::PairingWith::selectedDevice);
        EXPECT_TRUE(instructions->pairingFromCompatibleList);
        EXPECT_EQ(instructions->viewType, type);
      }
      if (auto intro = std::dynamic_pointer_cast<vantaline::PairingIntroViewController>(shown)) {
        // The intro knows the migration as an edit: add stays add, migrate arrives as edit.
        EXPECT_EQ(intro->viewType,
                  type == PairingViewType::add ? PairingViewType::add : PairingViewType::edit);
      }
      if (auto details =
              std::dynamic_pointer_cast<vantaline::PersonalDetailsForBodyCompositionViewController>(
                  shown)) {
        // The details page's view type is compared by its number, 0 when adding and 2 when
        // migrating.
        EXPECT_EQ(static_cast<int>(details->viewType), type == PairingViewType::add ? 0 : 2);
      }
      popTo(catalogue);
    }
    if (type == PairingViewType::add) {
      auto table = catalogue->compatibleDevicesTableView;
      // Builds the header directly, so its text can be checked without depending on what the table
      // has laid out.
      auto header = catalogue->makeSeriesHeaderView(*table);
      ASSERT_EQ(header->subviews().size(), 1u);
      auto label = std::dynamic_pointer_cast<platform::ui::Label>(header->subviews()[0]);
      ASSERT_TRUE(label);
      EXPECT_EQ(label->text(), localized("def_know_device_series"));
      EXPECT_TRUE(platform::ui::snapshot(gallery("List")));
    }
    if (type == PairingViewType::migrate) {
      // Any view type but edit leaves for the dashboard, Cancel though it reads.
      catalogue->skipButtonAction();
      // Two seconds of the virtual clock let the change of the window's root complete before it is
      // looked at.
      runUntil([] { return false; }, 2);
      EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
          vantaline::AppDelegate::current()->window()->rootViewController()));
      // The root is now the dashboard and the catalogue's stack is gone, so the return to the
      // first screen below is for the add pass only. The refusals then push onto the navigation
      // found under the dashboard.
      continue;
    }
    popTo(appNavigation()->viewControllers().front());
  }

  // Refusals: the second thermometer with its own message, a watch model while a watch is paired
  // with the common one; a scale (category 1) is never refused; then every model while a
  // telehealth device is active.
  auto catalogue = push<Catalogue>("OtherDevicesPairing", "CompatibleDevicesViewController");
  // The devices are stored while the catalogue is already open, so the refusal has to look at the
  // stored devices when a model is chosen. The watch has code 80 although the model tried is 336:
  // any paired watch blocks another one. The scale has exactly the codes of VSC-400 and still does
  // not block it.
  storePairedDevice(2, 16, "UUID-T1");
  storePairedDevice(0, 80, "UUID-W1");
  storePairedDevice(1, 272, "UUID-S1");
  struct Refusal {
    std::string model;
    std::optional<std::string> message;
  };
  for (const Refusal& refusal :
       std::vector<Refusal>{{"VWT-10", named("VWT-10")->repairMessage},
                            {"KV-336", localized("device_already_paired_message")},
                            {"VSC-400", std::nullopt}}) {
    SCOPED_TRACE(refusal.model);
    catalogue->selectDeviceModel(named(refusal.model));
    app().settle();
    EXPECT_EQ(alertMessage(), refusal.message);
    // Both sides must agree: a refusal leaves the catalogue on top, and for the scale, which has
    // no message, some other screen must have opened.
    EXPECT_EQ(top() == catalogue, refusal.message.has_value());
    hideAlerts();
    popTo(catalogue);
  }
  // Code 0x300 is 768, which no model of the catalogue has. The refusals that follow therefore
  // come from the telehealth flag and not from a match of models.
  storePairedDevice(0, 0x300, "UUID-TH", true);
  for (const auto& model : catalogue->viewModel.deviceModels) {
    // These two are already blocked by the devices stored above and have messages of their own, so
    // the telehealth message is not expected of them.
    if (model->name == "VWT-10" || model->name == "KV-336")
      continue;
    SCOPED_TRACE(model->name);
    catalogue->selectDeviceModel(model);
    app().settle();
    EXPECT_EQ(top(), catalogue);
    EXPECT_EQ(alertMessage(), localized("def_remove_paired_telehealth_pairing_message"));
    hideAlerts();
  }
}

// At any size of the catalogue every model is a row, by the number in its name, under the series
// header; scrolled to its end the list shows the last model whole below the header, which stays
// at the top.
TEST_F(CompatibleDevicesRoadTest, EveryModelOfACatalogueOfAnySizeIsListedToTheEnd) {
  launchSignedIn("US", selectionCatalogue());
  auto& devices = vantaline::ConnectedDeviceManager::shared();
  // Covers the empty and the single list, the step from one digit to two at 9, 10 and 11, where an
  // order by text would go wrong, and lists longer than the screen.
  for (const int count : {0, 1, 9, 10, 11, 21, 200}) {
    SCOPED_TRACE(count);
    Models models;
    // The models are added from the highest number down, so the ascending rows below prove that
    // the screen sorts them. Their codes start at 1001, clear of the watch and ECG codes that the
    // list filters.
    for (int number = count; number >= 1; --number)
      models.push_back(makeModel("VBP-" + std::to_string(number), "B-" + std::to_string(number),
                                 "0", std::to_string(1000 + number)));
    // Set on the manager directly, without the property list or the region, so the size can change
    // between passes without starting the app again.
    devices.setDeviceConfigList(models);
    auto catalogue = push<vantaline::CompatibleDevicesViewController>(
        "OtherDevicesPairing", "CompatibleDevicesViewController");
    ASSERT_TRUE(catalogue);
    auto& table = *catalogue->compatibleDevicesTableView;
    ASSERT_EQ(table.numberOfRowsInSection(0), count);
    for (int row = 0; row < count; ++row)
      EXPECT_EQ(catalogue->viewModel.deviceModels[row]->name, "VBP-" + std::to_string(row + 1));
    table.layoutIfNeeded();
    // The end of the list is the content height less the visible height. For a list shorter than
    // the table this is negative, and the maximum with 0 keeps it at the top.
    table.setContentOffset(
        {0, std::max(0.0, table.contentSize().height - table.bounds().size.height)});
    app().settle();
    // The header is expected with no models too, since count 0 passes through here before the row
    // checks are skipped.
    auto header = table.headerViewForSection(0);
    ASSERT_TRUE(header) << "the series header stays in sight";
    // Frames are in the coordinates of the scrolled content, so a header that stays at the top of
    // the view has moved down by exactly the offset.
    EXPECT_NEAR(header->frame().minY(), table.contentOffset().y, 0.5);
    if (count > 0) {
      const auto visible = table.indexPathsForVisibleRows();
      ASSERT_FALSE(visible.empty());
      EXPECT_EQ(visible.back().row, count - 1);
      auto last = std::dynamic_pointer_cast<vantaline::CompatibleDevicesTableViewCell>(
          table.cellForRow({0, count - 1}));
      ASSERT_TRUE(last);
      EXPECT_EQ(last->deviceNameLabel->text(), "VBP-" + std::to_string(count) + " Monitor");
      // The last row must lie between the header's lower edge and the bottom of the visible part.
      // The half point allows for rounding.
      const auto frame = table.rectForRow({0, count - 1});
      EXPECT_GE(frame.minY(), header->frame().maxY() - 0.5) << "below the header";
      EXPECT_LE(frame.maxY(), table.contentOffset().y + table.bounds().size.height + 0.5);
    }
    if (count == 21) {
      EXPECT_TRUE(platform::ui::snapshot(gallery("List-21-End")));
    }
    popTo(appNavigation()->viewControllers().front());
  }
}

// The pulse-wave series asks for the consent first; Back there leaves the catalogue as well.
TEST_F(CompatibleDevicesRoadTest, APulseWaveModelAsksForTheConsentAndBackLeavesTheCatalogue) {
  // The resources are set up before the launch, and launchSignedIn then gets no catalogue. Passing
  // one there would build the folder again and lose the consent setting.
  useCatalogue(selectionCatalogue(), [](Dictionary& configuration) {
    configuration.set("IS_PPW_CONSENT_REQUIRED", Value(true));
  });
  launchSignedIn("US");
  auto start = top();
  auto catalogue = push<vantaline::CompatibleDevicesViewController>(
      "OtherDevicesPairing", "CompatibleDevicesViewController");
  // The model is found by its instance in the screen's own list, since the row it ends up in
  // follows from the sorting. If it were absent, the row would equal the size of the list.
  const int row =
      static_cast<int>(std::find(catalogue->viewModel.deviceModels.begin(),
                                 catalogue->viewModel.deviceModels.end(), named("VBP-144")) -
                       catalogue->viewModel.deviceModels.begin());
  catalogue->didSelectRowAt(*catalogue->compatibleDevicesTableView, {0, row});
  // The consent is waited for, up to ten seconds, and not expected at once after the tap.
  ASSERT_TRUE(
      runUntil([&] { return topAs<vantaline::PPWConsentViewController>() != nullptr; }, 10));
  auto consent = topAs<vantaline::PPWConsentViewController>();
  consent->backAction();
  app().settle();
  // One Back removes two screens, the consent and the catalogue under it, and ends on the screen
  // that was there before both.
  EXPECT_EQ(top(), start);
  // A proceed hands the model back to the selection road.
  catalogue = push<vantaline::CompatibleDevicesViewController>("OtherDevicesPairing",
                                                               "CompatibleDevicesViewController");
  // The earlier catalogue has left the stack, so a new one receives the answer. The object is
  // filled by hand as the consent screen would: the row and the chosen model.
  vantaline::PPWConsentScreenCallbackObject object;
  object.index = row;
  object.other = named("VBP-144");
  catalogue->didProceed(object);
  app().settle();
  EXPECT_TRUE(topAs<vantaline::PairingIntroViewController>());
  // A value of another type is passed over. Nothing is asserted afterwards; the call only has to
  // return.
  catalogue->didProceed(std::string("not a callback object"));
}

// The header opens the finder: three rows "1", "2", "3", the number bold in "#0168B5", a tab,
// wrapped lines 20 points in; "Got it" pops it.
TEST_F(CompatibleDevicesRoadTest, TheHeaderOpensTheSeriesFinder) {
  launchSignedIn("US", selectionCatalogue());
  auto catalogue = push<vantaline::CompatibleDevicesViewController>(
      "OtherDevicesPairing", "CompatibleDevicesViewController");
  catalogue->checkDeviceSeries();
  app().settle();
  auto finder = topAs<vantaline::FindingDeviceSeriesViewController>();
  ASSERT_TRUE(finder);
  // The helper describes what is wrong with a main button's look, so no value means the button is
  // as it should be.
  EXPECT_EQ(apptest::mainButtonLookFault(*finder->gotItButton), std::nullopt);
  ASSERT_EQ(finder->instructionTableView->numberOfRowsInSection(0), 3);
  for (int row = 0; row < 3; ++row) {
    auto cell = finder->cellForRowAt(*finder->instructionTableView, {0, row});
    const auto text = cell->textLabel()->attributedText();
    const std::string number = std::to_string(row + 1);
    // Number, space, tab and space are four characters. The check of the drawn text below starts
    // its range at offset 4 for this reason, and a change of this lead has to change both.
    EXPECT_EQ(text.string().substr(0, 4), number + " \t ");
    ASSERT_FALSE(text.runs().empty());
    EXPECT_EQ(text.runs()[0].attributes.foregroundColor,
              platform::graphics::Color::fromHex("#0168B5"));
    EXPECT_EQ(text.paragraphStyle().headIndent, 20);
    // The tab takes the first line to 15 points, and the space after it brings the words close to
    // the 20 points where wrapped lines begin. The two values belong together.
    EXPECT_EQ(text.paragraphStyle().tabStops, std::vector<double>{15});
    EXPECT_EQ(cell->textLabel()->numberOfLines(), 0);
  }
  // As drawn: each step's text starts where its wrapped lines start, right of its number.
  int wrapped = 0;
  for (const auto& cell : finder->instructionTableView->visibleCells()) {
    const auto& label = *cell->textLabel();
    SCOPED_TRACE(label.text());
    // The ranges give one rectangle for each line, so the number must yield exactly one, and the
    // words after it as many as they wrap into.
    const auto number = label.textRangeRects(0, 1);
    const auto lines = label.textRangeRects(4, label.text().size() - 4);
    ASSERT_EQ(number.size(), 1u);
    ASSERT_FALSE(lines.empty());
    EXPECT_GT(lines[0].minX(), number[0].maxX());
    // Compares each further line with the first one. The 1.5 points allow for the width of the
    // space that makes up the last part of the indent.
    for (size_t line = 1; line < lines.size(); ++line)
      EXPECT_NEAR(lines[line].minX(), lines[0].minX(), 1.5) << "line " << line;
    wrapped += lines.size() > 1;
  }
  // Without wrapped steps the alignment loop above would have nothing to compare and would pass
  // unseen.
  EXPECT_GE(wrapped, 2) << "the phone wraps the longer steps";
  finder->gotItButton->tapped();
  app().settle();
  EXPECT_EQ(top(), catalogue);
}

// A model for the device pictures, with different images for the pairing button and the clock, so
// the two can be told apart. `button` names the device's pairing button, and an empty `back` means
// that there is no picture of the back.
std::shared_ptr<PairDeviceModel> buttonModel(const std::string& button, const std::string& back) {
  auto model = makeModel("VBP-200", "VBP-200", "0", "512");
  model->dataTransferButton = button;
  model->bluetoothButtonImage = back;
  model->deviceHighlightPairingImage = "VBP200Device";
  model->deviceHighlightClockImage = "VBP144Device";
  return model;
}

// The current-device screen: the generic entry shows the help and video links; the device images
// follow the pairing button; the steps' placeholders become icons; Next follows Bluetooth, the
// network (a full-offline user goes on) and the paired checks.
TEST_F(CompatibleDevicesRoadTest, CurrentInstructionsShowTheDeviceAndCheckBeforePairing) {
  launchSignedIn("DE", std::nullopt, true);
  using Instructions = vantaline::OtherDevicesPairingInstructionViewController;
  // Opens the instructions on top of whatever is shown, with model and mode set before the views
  // load, since both decide which parts are hidden.
  auto open = [&](std::shared_ptr<PairDeviceModel> model, vantaline::PairingWith with) {
    return push<Instructions>("OtherDevicesPairing", "OtherDevicesPairingInstructionViewController",
                              [&](Instructions& screen) {
                                screen.selectedDeviceModel = model;
                                screen.pairingWith = with;
                              });
  };
  // A model with no name, no button and no pictures is the entry for any device: the screen falls
  // back to the general pairing picture and its links.
  auto generic = std::make_shared<PairDeviceModel>();
  auto screen = open(generic, vantaline::PairingWith::scan);
  EXPECT_FALSE(screen->findYourDeviceButton->isHidden());
  EXPECT_FALSE(screen->pairImageView->isHidden());
  EXPECT_TRUE(screen->deviceView->isHidden());
  EXPECT_FALSE(screen->devicePairingVideosButton->isHidden());
  EXPECT_TRUE(screen->pairTipLabel->isHidden());
  // Steps: four rows, placeholders replaced by inline images.
  ASSERT_EQ(screen->instructionsTableView->numberOfRowsInSection(0), 4);
  auto step = std::dynamic_pointer_cast<vantaline::DuskletUsageInstructionsTableViewCell>(
      screen->cellForRowAt(*screen->instructionsTableView, {0, 1}));
  ASSERT_TRUE(step);
  EXPECT_EQ(step->instructionNumberLabel->text(), "2");
  const auto text = step->instructionTitleLabel->attributedText();
  EXPECT_EQ(text.string().find("PLACEHOLDER_TRANSFER"), std::string::npos);
  // The placeholder being gone is not enough, as it could have been dropped. At least one run must
  // carry an attachment that has an image.
  bool icon = false;
  for (const auto& run : text.runs())
    icon = icon || (run.attributes.attachment && run.attributes.attachment->image);
  EXPECT_TRUE(icon);
  // Each number reads on the line its step starts with, with an icon in that line or not.
  for (int row = 0; row < 4; ++row) {
    // These cells come from the table, which has laid them out, and not from the data source as
    // above, because frames and baselines mean something only after the layout.
    auto shown = std::dynamic_pointer_cast<vantaline::DuskletUsageInstructionsTableViewCell>(
        screen->instructionsTableView->cellForRow({0, row}));
    ASSERT_TRUE(shown) << row;
    const auto& number = *shown->instructionNumberLabel;
    const auto& words = *shown->instructionTitleLabel;
    ASSERT_TRUE(number.firstBaseline() && words.firstBaseline()) << row;
    // The baseline is measured from the label's own top, so each label's position is added before
    // the two are compared.
    EXPECT_NEAR(number.frame().minY() + *number.firstBaseline(),
                words.frame().minY() + *words.firstBaseline(), 0.5)
        << "step " << number.text() << ": " << words.text();
  }
  // The steps stand equally apart, a step with a button's picture in its line as one without,
  // and none is cut.
  const auto gaps = vantaline::instructionsteps::gapsBetweenSteps(*screen->instructionsTableView);
  // Four steps have three gaps between them.
  ASSERT_EQ(gaps.size(), 3u);
  for (size_t gap = 0; gap < gaps.size(); ++gap)
    EXPECT_NEAR(gaps[gap], gaps.front(), 1) << "before step " << gap + 2;
  // Equal gaps alone would also hold for steps that touch, so a least distance is asked for as
  // well.
  EXPECT_GE(gaps.front(), 12);
  for (int row = 0; row < 4; ++row) {
    auto shown = std::dynamic_pointer_cast<vantaline::DuskletUsageInstructionsTableViewCell>(
        screen->instructionsTableView->cellForRow({0, row}));
    EXPECT_FALSE(shown->instructionTitleLabel->textIsCut()) << row;
  }
  EXPECT_LE(screen->bluetoothOnWarningLabel->frame().maxY(), screen->nextButton->frame().minY())
      << "the steps leave the warning above Next";
  EXPECT_TRUE(platform::ui::snapshot(gallery("CurrentInstructions")));

  // Bluetooth off (state 0 or 1): the try-again alert, which repeats everything.
  radio_->setState(platform::bluetooth::ManagerState::PoweredOff);
  // The radio reports its change through the run loop, so the app needs a moment to learn of it.
  // Tapping Next at once could still meet the old state.
  runUntil([] { return false; }, 2);
  screen->nextButton->tapped();
  app().settle();
  EXPECT_EQ(alertMessage(), localized("bluetooth_off_message"));
  radio_->setState(platform::bluetooth::ManagerState::PoweredOn);
  runUntil([] { return false; }, 2);
  // Bluetooth is back on by now, so the repeated checks pass and the scan opens without another
  // tap on Next.
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_try_again"), 1.0));
  EXPECT_TRUE(runUntil([] { return topAs<vantaline::PairingScanViewController>() != nullptr; }, 5));
  popTo(screen);
  // Not authorised: tag 51.
  radio_->setAuthorization(platform::bluetooth::ManagerAuthorization::Denied);
  radio_->setState(platform::bluetooth::ManagerState::Unauthorized);
  runUntil([] { return false; }, 2);
  screen->nextButton->tapped();
  app().settle();
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(shownAlert()->tag(), 51);
  hideAlerts();
  radio_->setAuthorization(platform::bluetooth::ManagerAuthorization::AllowedAlways);
  radio_->setState(platform::bluetooth::ManagerState::PoweredOn);
  runUntil([] { return false; }, 2);
  // Offline, full-offline user: the scan, not a legacy one.
  setOnline(false);
  screen->nextButton->tapped();
  app().settle();
  // No alert and a scan on top: without a network the full-offline user passes.
  EXPECT_EQ(alertMessage(), std::nullopt);
  auto scan = topAs<vantaline::PairingScanViewController>();
  ASSERT_TRUE(scan);
  EXPECT_FALSE(scan->isLegacyScan);
  EXPECT_EQ(scan->selectedDeviceModel, generic);
  popTo(screen);
  setOnline(true);

  // Device images by pairing button.
  struct Images {
    std::string button;
    std::string back;
    bool backShown;
  };
  // The front is shown in all three cases. The back appears only for a model with the Bluetooth
  // button that also names a picture for it; with an empty name its view stays hidden.
  for (const Images& images : std::vector<Images>{{"bluetooth", "VBP144Device", true},
                                                  {"bluetooth", "", false},
                                                  {"transfer", "", false}}) {
    SCOPED_TRACE(images.button + "/" + images.back);
    auto shown = open(buttonModel(images.button, images.back), vantaline::PairingWith::scan);
    EXPECT_TRUE(shown->findYourDeviceButton->isHidden());
    EXPECT_FALSE(shown->deviceView->isHidden());
    EXPECT_FALSE(shown->deviceFrontImageView->isHidden());
    EXPECT_TRUE(shown->deviceFrontImageView->image());
    EXPECT_EQ(!shown->deviceBackImageView->isHidden(), images.backShown);
    popTo(screen);
  }

  // The chosen model: a paired thermometer with its repair message, a watch model while a watch
  // is paired with the common message; a monitor goes to the pairing screen.
  storePairedDevice(2, 16, "UUID-T1");
  // Here the stored watch has code 336 and the chosen one 592, so the refusal again goes by the
  // kind of device. That 592 is never listed in the catalogue does not matter, as the model is
  // handed to the screen directly.
  storePairedDevice(0, 336, "UUID-W1");
  struct Chosen {
    std::shared_ptr<PairDeviceModel> model;
    std::optional<std::string> message;
  };
  for (const Chosen& chosen :
       std::vector<Chosen>{{makeModel("VWT-10", "VWT-10", "2", "16", 2), "repair VWT-10"},
                           {makeModel("KV-592", "KV-592", "0", "592", 0),
                            localized("device_already_paired_message")},
                           {makeModel("VBP-200", "VBP-200", "0", "512", 0), std::nullopt}}) {
    SCOPED_TRACE(chosen.model->name);
    auto shown = open(chosen.model, vantaline::PairingWith::selectedDevice);
    shown->nextButton->tapped();
    app().settle();
    EXPECT_EQ(alertMessage(), chosen.message);
    if (!chosen.message) {
      auto pairing = topAs<vantaline::PairingViewController>();
      ASSERT_TRUE(pairing);
      EXPECT_EQ(pairing->selectedDeviceModel, chosen.model);
    }
    hideAlerts();
    popTo(screen);
  }
}

// The help link over the steps' heading takes as many lines as its words need (two in German on a
// phone): every line inside the link with the margins of a one-line link, the heading under it, in
// English, German and Arabic.
// The Arabic page is drawn to build/app/gallery/Catalogue-CurrentInstructions-ar.png.
TEST_F(CompatibleDevicesRoadTest, TheHelpLinkStandsWholeOverTheStepsHeading) {
  using Instructions = vantaline::OtherDevicesPairingInstructionViewController;
  // The language is read when the app starts, so each pass sets it first and then launches.
  for (const char* language : {"en-US", "de-DE", "ar"}) {
    SCOPED_TRACE(language);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{language});
    launchSignedIn("DE", std::nullopt, true, language);
    // Stops the pass if the app chose another language, since the link would then be measured with
    // the wrong words.
    ASSERT_EQ(vantaline::appLocalizedLanguage(), language);
    auto screen = push<Instructions>(
        "OtherDevicesPairing", "OtherDevicesPairingInstructionViewController",
        [&](Instructions& s) { s.selectedDeviceModel = std::make_shared<PairDeviceModel>(); });
    ASSERT_TRUE(screen);
    // The page is laid out first, which gives the link its size, and then the link, which places
    // its title within that size.
    screen->view()->layoutIfNeeded();
    auto& link = *screen->findYourDeviceButton;
    link.layoutIfNeeded();
    const auto& title = *link.titleLabel();
    // Converting to a null view gives window coordinates, in which the link, its words and the
    // heading can be compared although they belong to different views.
    const auto words = title.convertRectTo(title.drawnTextRect(), nullptr);
    const auto frame = link.convertRectTo(link.bounds(), nullptr);
    const auto& heading = *screen->onYourVELMODeviceLabel;
    const auto headingWords = heading.convertRectTo(heading.drawnTextRect(), nullptr);
    EXPECT_FALSE(title.textIsCut()) << title.text();
    // A link keeps a button's margin of 6 points over its first line and under its last.
    EXPECT_GE(words.minY(), frame.minY() + 6) << title.text();
    EXPECT_LE(words.maxY(), frame.maxY() - 6) << title.text();
    EXPECT_GE(headingWords.minY(), frame.maxY()) << heading.text();
    if (std::string(language) == "de-DE") {
      // Makes sure that the German words really need a second line here. If they fitted on one,
      // the test would no longer cover the case it is for.
      EXPECT_GE(title.textRangeRects(0, title.text().size()).size(), 2u) << "two lines";
    }
    if (std::string(language) == "ar") {
      EXPECT_TRUE(platform::ui::snapshot(gallery("CurrentInstructions-ar")));
    }
    // Ends this app and prepares a new one for the next language. After the last pass SetUp has
    // run once more, and the framework's own TearDown closes that round.
    TearDown();
    SetUp();
  }
}

// The legacy screen: the clock icon 14 x 14 at y -3.5; a legacy scan; the pairing screen gets no
// migrated device; an offline full-offline user is refused; the skip is recorded as pairing's.
TEST_F(CompatibleDevicesRoadTest, LegacyInstructionsUseTheClockAndALegacyScan) {
  launchSignedIn("DE", std::nullopt, true);
  using Legacy = vantaline::LegacyDevicesPairingInstructionViewController;
  // A device with the clock button and no picture of its back, so only the front is to be shown.
  auto model = buttonModel("clock", "");
  ConnectedDevice migrated;
  // The digits 0258 are 600, a code other than that of the selected model. The device is given to
  // the screen only to show below that it is not handed on.
  migrated.setDeviceLocalName("nodarvix_00000258a1");
  auto screen = push<Legacy>("OtherDevicesPairing", "LegacyDevicesPairingInstructionViewController",
                             [&](Legacy& s) {
                               s.selectedDeviceModel = model;
                               s.migratedTDDevice = migrated;
                               s.pairingWith = vantaline::PairingWith::scan;
                             });
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->deviceBackImageView->isHidden());
  EXPECT_TRUE(screen->deviceFrontImageView->image());
  const std::string clockStep = localized("device_pairing_clock_instruction_one");
  // Proves that the localized text holds the placeholder, so that its absence from the cell means
  // it was replaced.
  ASSERT_NE(clockStep.find("PLACEHOLDER_CLOCK"), std::string::npos);
  auto step = std::dynamic_pointer_cast<vantaline::DuskletUsageInstructionsTableViewCell>(
      screen->cellForRowAt(*screen->instructionsTableView, {0, 1}));
  ASSERT_TRUE(step);
  const auto text = step->instructionTitleLabel->attributedText();
  EXPECT_EQ(text.string().find("PLACEHOLDER_CLOCK"), std::string::npos);
  std::optional<platform::graphics::Rect> bounds;
  for (const auto& run : text.runs())
    if (run.attributes.attachment)
      bounds = run.attributes.attachment->bounds;
  ASSERT_TRUE(bounds);
  EXPECT_EQ(*bounds, (platform::graphics::Rect{0, -3.5, 14, 14}));
  // The clock's step stands as far from its neighbours as the plain steps do.
  const auto gaps = vantaline::instructionsteps::gapsBetweenSteps(*screen->instructionsTableView);
  ASSERT_FALSE(gaps.empty());
  for (size_t gap = 0; gap < gaps.size(); ++gap)
    EXPECT_NEAR(gaps[gap], gaps.front(), 1) << "before step " << gap + 2;

  // Offline comes first, with the same kind of user that the current instructions let through:
  // here the screen stays and an alert appears. Back online, the same button starts the scan.
  setOnline(false);
  screen->nextButton->tapped();
  app().settle();
  EXPECT_EQ(top(), screen);
  EXPECT_TRUE(alertMessage());
  hideAlerts();
  setOnline(true);
  screen->nextButton->tapped();
  app().settle();
  auto scan = topAs<vantaline::PairingScanViewController>();
  ASSERT_TRUE(scan);
  EXPECT_TRUE(scan->isLegacyScan);
  popTo(screen);
  // Next reads the mode when it is tapped, so the same screen can be switched from scanning to
  // pairing with the selected model.
  screen->pairingWith = vantaline::PairingWith::selectedDevice;
  screen->nextButton->tapped();
  app().settle();
  auto pairing = topAs<vantaline::PairingViewController>();
  ASSERT_TRUE(pairing);
  EXPECT_FALSE(pairing->migratedTDDevice);
}

// A legacy monitor chosen in the device selection, as a user does: its instructions show the
// monitor with its clock button in the device area, drawn and visible, in place of the generic
// pairing picture.
TEST_F(CompatibleDevicesRoadTest, LegacyInstructionsShowTheMonitorWithItsClockButton) {
  auto legacy = makeModel("VBP-200", "VBP-200", "0", "512", 0, true, true);
  legacy->dataTransferButton = "clock";
  legacy->deviceHighlightClockImage = "VBP200DeviceHighlightClock";
  launchSignedIn("US", Models{legacy, makeModel("VBP-400", "VBP-400", "0", "400", 0, false)});
  using Selection = vantaline::PairingDeviceSelectionViewController;
  auto selection = push<Selection>(
      "Pairing", "PairingDeviceSelectionViewController",
      [](Selection& screen) { screen.viewType = vantaline::PairingFromView::Profile; });
  ASSERT_TRUE(selection);
  // The row is searched by name because the selection adds rows of its own, such as the nameless
  // one for all models. If nothing is found, -1 stops the test before it is used as a row.
  int row = -1;
  for (size_t i = 0; i < selection->deviceModels.size(); ++i)
    if (selection->deviceModels[i]->name == "VBP-200")
      row = static_cast<int>(i);
  ASSERT_GE(row, 0);
  selection->didSelectRowAt(*selection->deviceListTableView, {0, row});
  app().settle();
  // Choosing a row only marks the model; the start button is what opens the instructions.
  selection->startPairingButtonClicked();
  app().settle();
  auto screen = topAs<vantaline::LegacyDevicesPairingInstructionViewController>();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->selectedDeviceModel);
  EXPECT_EQ(screen->selectedDeviceModel->name, "VBP-200");

  EXPECT_TRUE(screen->pairImageView->isHidden());
  EXPECT_FALSE(screen->deviceView->isHidden());
  EXPECT_TRUE(screen->deviceBackImageView->isHidden());
  const auto& front = screen->deviceFrontImageView;
  ASSERT_FALSE(front->isHidden());
  ASSERT_TRUE(front->image());
  const auto clockPicture = platform::ui::imageNamed("VBP200DeviceHighlightClock");
  ASSERT_TRUE(clockPicture);
  // The pictures are compared by their encoded content, so it does not matter whether both are the
  // same object.
  EXPECT_EQ(front->image()->pngData(), clockPicture->pngData());
  const auto area = screen->deviceView->convertRectTo(screen->deviceView->bounds(), nullptr);
  const auto drawn = front->convertRectTo(front->bounds(), nullptr);
  // A least size rules out a picture that counts as shown but has collapsed in the layout. The
  // lines below then hold all four edges inside the device area.
  EXPECT_GE(drawn.size.width, 100);
  EXPECT_GE(drawn.size.height, 100);
  EXPECT_GE(drawn.origin.x, area.origin.x);
  EXPECT_GE(drawn.origin.y, area.origin.y);
  EXPECT_LE(drawn.origin.x + drawn.size.width, area.origin.x + area.size.width);
  EXPECT_LE(drawn.origin.y + drawn.size.height, area.origin.y + area.size.height);
  // Only an empty image view fails here; findings of other kinds are not this test's concern.
  for (const auto& finding : platform::ui::auditScreen())
    EXPECT_NE(finding.kind, platform::ui::AuditKind::emptyImage) << finding.view;
  EXPECT_TRUE(platform::ui::snapshot(gallery("LegacyInstructions")));
}

// The scale list: two primary scales, then three others, each in catalogue order; a multi-user
// scale without height goes to the body-composition details even while a transfer runs; a
// single-user one to the intro; Skip from edit only dismisses.
TEST_F(CompatibleDevicesRoadTest, WeightScalesListPrimaryFirstAndAskForDetails) {
  auto scale = [](const std::string& name, bool primary, int64_t users) {
    // The last character is added as its character code, which gives each scale a code of its own:
    // '1' is 49, so S-1 has 319, and S-5 has 323.
    auto model = makeModel(name, name, "1", std::to_string(270 + name.back()), 1, primary);
    model->noOfUsers = users;
    // A scale as the catalogue lists one: its name and its picture.
    model->displayName = name + " Scale";
    model->image = "VSC400Device";
    return model;
  };
  launchSignedIn("US", Models{scale("S-1", false, 4), scale("S-2", true, 4),
                              makeModel("VBP-200", "VBP-200", "0", "512"), scale("S-3", false, 1),
                              scale("S-4", true, 1), scale("S-5", false, 4)});
  using Scales = vantaline::WeightScalePairingSelectionViewController;
  auto screen = push<Scales>("Pairing", "WeightScalePairingSelectionViewController");
  ASSERT_TRUE(screen);
  // S-2 and S-4 are the primary scales and lead; S-1, S-3 and S-5 follow as the catalogue has
  // them. VBP-200 is category 0 and does not appear.
  EXPECT_EQ(names(screen->deviceModels),
            (std::vector<std::string>{"S-2", "S-4", "S-1", "S-3", "S-5"}));
  EXPECT_TRUE(platform::ui::snapshot(gallery("WeightScales")));
  // Only the flag says that a transfer is running; none is started. Row 0 is S-2 with four users,
  // and the profile stored at launch has no height, so the details are asked for in spite of the
  // flag.
  vantaline::ConnectivityManager::shared().setIsSyncingStatus(true);
  screen->didSelectRowAt(*screen->weightScaleTableView, {0, 0});
  app().settle();
  EXPECT_TRUE(topAs<vantaline::PersonalDetailsForBodyCompositionViewController>());
  popTo(screen);
  screen->didSelectRowAt(*screen->weightScaleTableView, {0, 1});
  app().settle();
  EXPECT_EQ(alertMessage(), localized("def_readings_transfer_wait"));
  // The choice is kept although the tap was refused, so the selected model alone does not tell
  // that pairing has begun.
  EXPECT_EQ(screen->selectedDeviceModel->name, "S-4");
  hideAlerts();
  // The manager is shared, so the flag must be cleared before the second tap on the same row can
  // get through to the intro.
  vantaline::ConnectivityManager::shared().setIsSyncingStatus(false);
  screen->didSelectRowAt(*screen->weightScaleTableView, {0, 1});
  app().settle();
  auto intro = topAs<vantaline::PairingIntroViewController>();
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->selectedDeviceModel->name, "S-4");

  // Skip from edit: dismissed, the flag untouched.
  auto defaults = platform::UserDefaults::standard();
  // Removes a value that earlier steps may have stored, so that the final check speaks only of
  // this Skip.
  defaults->removeObjectForKey("isPairFlowToDashboard");
  // Made without push(), because an edit is presented over the page in a navigation of its own,
  // and Skip is expected to dismiss that navigation.
  auto edit = platform::ui::Storyboard::named("Pairing")->instantiate<Scales>(
      "WeightScalePairingSelectionViewController");
  edit->viewType = PairingViewType::edit;
  auto host = top();
  host->present(vantaline::BaseNavigationController::make(edit), false);
  app().settle();
  EXPECT_EQ(edit->navigationItem().rightBarButtonItem()->title, localized("def_cancel"));
  edit->skipButtonAction();
  runUntil([] { return false; }, 2);
  EXPECT_FALSE(host->presentedViewController());
  EXPECT_FALSE(defaults->boolForKey("isPairFlowToDashboard"));
}

// The oximeter from the dashboard: its own navigation, no back button, "def_cancel" dismisses;
// Next hands the model on. The find-pair-button text: "Transfer" followed by its icon only.
TEST_F(CompatibleDevicesRoadTest, OximeterFromTheDashboardAndTheFindPairButton) {
  launchSignedIn("US", selectionCatalogue());
  using Oximeter = vantaline::PulseOximeterPairingInstructionViewController;
  auto oximeter = platform::ui::Storyboard::named("Pairing")->instantiate<Oximeter>(
      "PulseOximeterPairingInstructionViewController");
  oximeter->viewType = PairingViewType::dashboard;
  oximeter->selectedDeviceModel = named("VPO-62");
  auto host = top();
  host->present(vantaline::BaseNavigationController::make(oximeter), false);
  app().settle();
  EXPECT_FALSE(oximeter->navigationItem().backBarButtonItem);
  ASSERT_TRUE(oximeter->navigationItem().rightBarButtonItem());
  EXPECT_EQ(oximeter->navigationItem().rightBarButtonItem()->title, localized("def_cancel"));
  oximeter->nextButton->tapped();
  app().settle();
  // Next pushes inside the oximeter's own navigation. top() looks at the app's navigation
  // underneath and would not see the intro.
  auto intro = std::dynamic_pointer_cast<vantaline::PairingIntroViewController>(
      oximeter->navigationController()->topViewController());
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->selectedDeviceModel, named("VPO-62"));
  EXPECT_EQ(intro->viewType, PairingViewType::dashboard);
  // Brings the oximeter's page back on top before its Cancel is tried.
  oximeter->navigationController()->popViewController(false);
  oximeter->skipButtonAction();
  runUntil([] { return false; }, 2);
  EXPECT_FALSE(host->presentedViewController());

  // The word occurs twice, once with a capital. Only "Transfer" gets a space and the icon after
  // it; the lowercase one stays plain text, so exactly one attachment is counted.
  auto text = vantaline::FindPairButtonViewController::messageText("Press Transfer, not transfer.");
  const std::string icon(platform::graphics::AttributedString::attachmentCharacter);
  EXPECT_NE(text.string().find("Transfer " + icon), std::string::npos);
  EXPECT_EQ(text.string().find("transfer" + icon), std::string::npos);
  int icons = 0;
  for (const auto& run : text.runs())
    icons += run.attributes.attachment ? 1 : 0;
  EXPECT_EQ(icons, 1);
  auto find = push<vantaline::FindPairButtonViewController>("OtherDevicesPairing",
                                                            "FindPairButtonViewController");
  ASSERT_TRUE(find);
  EXPECT_TRUE(find->transferButtonImageView->image());
}

// Keeps what the pop-up reports. The optional tells a call with false from no call at all, and the
// local name is copied so that nothing refers to the device after the call.
class ChosenDevice : public vantaline::CustomDeviceOptionsViewDelegate {
 public:
  void deviceSelected(bool isSyncing, const ConnectedDevice& device) override {
    syncing = isSyncing;
    chosen = device.deviceLocalName();
  }
  std::optional<bool> syncing;
  std::string chosen;
};

// The device pop-up: a known device shows its picture and name, an unknown one an empty row even
// in a reused cell; without a delegate a choice keeps it open; with one it hides, then tells.
TEST_F(CompatibleDevicesRoadTest, TheDeviceSelectionPopUpHandsTheChoiceToItsDelegate) {
  launchSignedIn("US");
  // Its code 0200 is 512, that of the VBP-200, so a model and its picture are found. The other
  // device has ffff, which matches no model.
  ConnectedDevice known;
  known.setDeviceLocalName("nodarvix_00000200a1");
  known.setDisplayName("Living room monitor");
  ConnectedDevice unknown;
  unknown.setDeviceLocalName("nodarvix_0000ffffa1");
  // The name is set on purpose: the row must still be empty, because whether a device is known
  // depends on its code and not on having a name.
  unknown.setDisplayName("Mystery");
  auto popUp = vantaline::CustomDeviceSelectionView::create();
  popUp->devices = std::vector<ConnectedDevice>{known, unknown};
  platform::ui::MessagePresenter::shared().show(popUp, popUp->popupConfig);
  app().settle();
  auto table = popUp->deviceOptionsTableView;
  ASSERT_EQ(popUp->numberOfRowsInSection(*table, 0), 2);
  auto cell = std::dynamic_pointer_cast<vantaline::CustomDeviceOptionTableViewCell>(
      popUp->cellForRowAt(*table, {0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->deviceTitleLabel->text(), "Living room monitor");
  EXPECT_TRUE(cell->deviceImageView->image());
  // Reloading gives the shown cells back to the table, so the next request may get one that held
  // the known device. The picture and the name must have been cleared from it.
  table->reloadData();
  app().settle();
  auto second = std::dynamic_pointer_cast<vantaline::CustomDeviceOptionTableViewCell>(
      popUp->cellForRowAt(*table, {0, 1}));
  EXPECT_EQ(second->deviceTitleLabel->text(), "");
  EXPECT_FALSE(second->deviceImageView->image());

  popUp->didSelectRowAt(*table, {0, 0});
  app().settle();
  // Without a delegate there is nobody to take the choice, so the pop-up stays.
  EXPECT_EQ(platform::ui::MessagePresenter::shared().current(), popUp);
  auto listener = std::make_shared<ChosenDevice>();
  popUp->delegate = listener;
  // Set to true so that the value told to the delegate can be recognised as the current transfer
  // state.
  vantaline::ConnectivityManager::shared().setIsSyncingStatus(true);
  popUp->didSelectRowAt(*table, {0, 0});
  runUntil([] { return false; }, 2);
  EXPECT_NE(platform::ui::MessagePresenter::shared().current(), popUp);
  EXPECT_EQ(listener->syncing, true);
  EXPECT_EQ(listener->chosen, "nodarvix_00000200a1");
  vantaline::ConnectivityManager::shared().setIsSyncingStatus(false);
}

// The device pop-up shows its rows whole: a short list whole where the screen has room (four
// devices on a tablet), a long one in as many whole rows as the screen holds, the rest scrolled
// to; the card stays on the screen.
TEST_F(CompatibleDevicesRoadTest, TheDevicePopUpShowsWholeRows) {
  struct Case {
    const char* profile;
    int devices;
    int rowsInView;
  };
  // A phone holds (667 - 20 status bar - 2 x 20 - 100 for title and foot) / 72 = 7 rows.
  const Case cases[] = {{"tablet", 4, 4}, {"phone", 3, 3}, {"phone", 12, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + ", " + std::to_string(c.devices) + " devices");
    // The size is set before the launch, so the app builds its window for this screen.
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(c.profile));
    launchSignedIn("US");
    // A household's monitors under the names the app gives them, each advertising its own
    // model's group (hexadecimal: 0x200 is 512, the VBP-200), numbered past the models.
    struct Model {
      const char* localName;
      const char* name;
      const char* picture;
    };
    // The other codes in decimal are 0x190 for 400, 0x90 for 144 and 0x151 for 337. Each picture
    // name belongs to the same row's code, and the check further down relies on that.
    const Model models[] = {{"nodarvix_00000200a1", "VBP-200 Upper Arm Monitor™", "VBP200Device"},
                            {"nodarvix_00000190a1", "VBP-400 Wrist Monitor™", "VBP400Device"},
                            {"nodarvix_00000090a1", "VBP-144 Pulse Wave Monitor™", "VBP144Device"},
                            {"nodarvix_00000151d1", "Duetra™ Monitor with ECG", "DT337Device"}};
    std::vector<ConnectedDevice> devices;
    for (int i = 0; i < c.devices; ++i) {
      ConnectedDevice device;
      device.setDeviceLocalName(models[i % 4].localName);
      // The first four devices carry the models' names. From the fifth on the models repeat, and
      // the names go on with "Monitor 5" up to "Monitor 12".
      device.setDisplayName(i < 4 ? models[i].name : "Monitor " + std::to_string(i + 1));
      devices.push_back(device);
    }
    auto popUp = vantaline::CustomDeviceSelectionView::create();
    popUp->devices = devices;
    popUp->titleTextLabel->setText(localized("sync_select_device"));
    // The table takes in the devices before the pop-up is shown, so the card's height is worked
    // out for the real number of rows.
    popUp->deviceOptionsTableView->reloadData();
    platform::ui::MessagePresenter::shared().show(popUp, popUp->popupConfig);
    app().settle();

    const auto screen = platform::ui::Screen::main().bounds();
    const auto card = popUp->frame();
    EXPECT_GE(card.minY(), platform::ui::Screen::main().safeAreaInsets().top);
    EXPECT_LE(card.maxY(), screen.maxY());
    auto table = popUp->deviceOptionsTableView;
    // The bounds of a scrolling table start at its offset, so they compare directly with the
    // frames of its cells.
    const auto visible = table->bounds();
    EXPECT_NEAR(visible.height(), c.rowsInView * 72.0, 1e-9) << "room for whole rows only";
    int whole = 0;
    for (const auto& cell : table->visibleCells()) {
      const auto row = cell->frame();
      EXPECT_GE(row.minY(), visible.minY() - 1e-9) << "no row cut at the top";
      EXPECT_LE(row.maxY(), visible.maxY() + 1e-9) << "no row cut at the bottom";
      ++whole;
    }
    EXPECT_EQ(whole, c.rowsInView);
    // Each row shows its own model's picture.
    for (int row = 0; row < std::min(c.rowsInView, 4); ++row) {
      auto cell = std::dynamic_pointer_cast<vantaline::CustomDeviceOptionTableViewCell>(
          table->cellForRow({0, row}));
      ASSERT_TRUE(cell && cell->deviceImageView->image()) << "row " << row;
      const auto expected = platform::ui::imageNamed(models[row].picture);
      ASSERT_TRUE(expected) << models[row].picture;
      EXPECT_EQ(cell->deviceImageView->image()->pngData(), expected->pngData()) << models[row].name;
    }
    if (std::string(c.profile) == "tablet") {
      EXPECT_TRUE(platform::ui::snapshot(gallery("DevicePopUp-tablet")));
    }
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
    // The next case needs another screen size, and with it a new start of the app.
    TearDown();
    SetUp();
  }
}

// Under right-to-left the device rows of the pop-up and of the compatible devices list read from
// the right: the picture at the right, the name left of it with its text against it, both inside
// the row.
TEST_F(CompatibleDevicesRoadTest, InArabicTheDeviceRowsLeadWithThePicture) {
  // The app starts in Arabic, as a user whose phone speaks it sees it in a country that offers
  // it: every screen in Arabic, right to left, under the pop-up as in it.
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"ar"});
  launchSignedIn("DE", selectionCatalogue(), false, "ar");
  // Both conditions must hold before anything is measured, as the rows would otherwise be checked
  // against a page that reads from the left.
  ASSERT_EQ(vantaline::appLocalizedLanguage(), "ar");
  ASSERT_EQ(platform::ui::View::defaultSemanticContentAttribute(),
            platform::ui::SemanticContentAttribute::forceRightToLeft)
      << "the page under the pop-up reads from the right";
  // Reduces a row to its picture and its name, so the pop-up's cells and the catalogue's, which
  // are different classes, go through the same check.
  struct Row {
    std::shared_ptr<platform::ui::ImageView> picture;
    std::shared_ptr<platform::ui::Label> name;
  };
  auto readsFromTheRight = [](const std::vector<Row>& rows) {
    // An empty set of rows would pass the loop unseen. A fatal assertion in here ends only the
    // lambda, not the test.
    ASSERT_GE(rows.size(), 2u);
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name->text());
      ASSERT_FALSE(row.name->text().empty());
      const auto content = row.picture->superview()->bounds();
      const auto picture = row.picture->frame();
      const auto label = row.name->frame();
      EXPECT_GT(picture.minX(), content.midX()) << "the picture stands at the right";
      EXPECT_LE(picture.maxX(), content.maxX());
      EXPECT_GE(label.minX(), content.minX());
      EXPECT_LE(label.maxX(), picture.minX()) << "the name stands left of the picture";
      // Records the drawing of the label, because its frame alone does not show on which side the
      // text stands.
      platform::graphics::RecordingContext ink({label.width(), label.height()});
      row.name->draw(ink, row.name->bounds());
      const auto texts = ink.operations(platform::graphics::OperationKind::drawText);
      ASSERT_FALSE(texts.empty());
      for (const auto& text : texts) {
        EXPECT_GE(text.bounds.minX(), -0.5) << "the name is not cut";
        // The recorded bounds are relative to the label, so its left edge is added. In a label 200
        // points wide, a text of 120 has to reach from 80 to 200.
        EXPECT_NEAR(label.minX() + text.bounds.maxX(), label.maxX(), 1) << "against the picture";
      }
    }
  };

  ConnectedDevice monitor;
  monitor.setDeviceLocalName("nodarvix_00000200a1");
  monitor.setDisplayName("\u062c\u0647\u0627\u0632 \u0627\u0644\u0635\u0627\u0644\u0629");
  ConnectedDevice scale;
  // Group 0001 and code 0110, which is 272, are those of the VSC-400 scale.
  scale.setDeviceLocalName("nodarvix_00010110a1");
  scale.setDisplayName("\u0645\u064a\u0632\u0627\u0646 \u0627\u0644\u062d\u0645\u0627\u0645");
  // Titled as the dashboard's sync titles it.
  auto popUp = vantaline::CustomDeviceSelectionView::create();
  popUp->devices = std::vector<ConnectedDevice>{monitor, scale};
  popUp->titleTextLabel->setText(localized("sync_select_device"));
  platform::ui::MessagePresenter::shared().show(popUp, popUp->popupConfig);
  app().settle();
  std::vector<Row> rows;
  for (const auto& shown : popUp->deviceOptionsTableView->visibleCells())
    if (auto cell = std::dynamic_pointer_cast<vantaline::CustomDeviceOptionTableViewCell>(shown))
      rows.push_back({cell->deviceImageView, cell->deviceTitleLabel});
  {
    SCOPED_TRACE("device pop-up");
    readsFromTheRight(rows);
  }
  // Each row shows its own model's picture: the monitor's for the monitor, the scale's for the
  // bathroom scale.
  const auto same = [](const platform::graphics::Image& shown,
                       const platform::graphics::Image& expected) {
    // Both pictures must have data; two missing ones would otherwise compare as equal.
    return shown.pngData() && expected.pngData() && *shown.pngData() == *expected.pngData();
  };
  {
    ASSERT_EQ(rows.size(), 2u);
    const auto monitorPicture = platform::ui::imageNamed("VBP200Device");
    const auto scalePicture = platform::ui::imageNamed("VSC400Device");
    ASSERT_TRUE(monitorPicture && scalePicture);
    ASSERT_TRUE(rows[0].picture->image() && rows[1].picture->image());
    EXPECT_EQ(rows[0].name->text(), monitor.displayName());
    EXPECT_TRUE(same(*rows[0].picture->image(), *monitorPicture));
    EXPECT_EQ(rows[1].name->text(), scale.displayName());
    EXPECT_TRUE(same(*rows[1].picture->image(), *scalePicture)) << "the scale's picture";
    // Excludes a common picture used for both rows.
    EXPECT_FALSE(same(*rows[1].picture->image(), *monitorPicture));
  }
  EXPECT_TRUE(platform::ui::snapshot(gallery("DevicePopUp-ar")));
  // The pop-up is closed before the catalogue opens, so it does not cover the list in the next
  // picture.
  platform::ui::MessagePresenter::shared().hideAll();
  app().settle();

  auto catalogue = push<vantaline::CompatibleDevicesViewController>(
      "OtherDevicesPairing", "CompatibleDevicesViewController");
  ASSERT_TRUE(catalogue);
  rows.clear();
  for (const auto& shown : catalogue->compatibleDevicesTableView->visibleCells())
    if (auto cell = std::dynamic_pointer_cast<vantaline::CompatibleDevicesTableViewCell>(shown))
      rows.push_back({cell->deviceImageView, cell->deviceNameLabel});
  {
    SCOPED_TRACE("compatible devices");
    readsFromTheRight(rows);
  }
  // Each row names its own model as the catalogue does: a scale reads as a scale, a watch as
  // a watch.
  std::vector<std::string> shown;
  for (const Row& row : rows)
    shown.push_back(row.name->text());
  // Ordered by the digits of the identifiers: 10, 144, 200 and twice 400, the two equal ones as
  // they stand in the catalogue. The cells show the display names without the trademark sign that
  // the catalogue has at the end of some of them.
  EXPECT_EQ(shown, (std::vector<std::string>{"VWT-10 Activity Watch", "VBP-144 Pulse Wave Monitor",
                                             "VBP-200 Upper Arm Monitor", "VBP-400 Wrist Monitor",
                                             "VSC-400 Body Composition Scale"}));
  EXPECT_TRUE(platform::ui::snapshot(gallery("List-ar")));
}

// The road from "which device do I have" to the pairing: the all-models row of the device
// selection leads to the current instructions with a scan; Next starts the scan, which lists a
// simulated (0, 400) monitor in pairing mode; a tap starts pairing that model.
TEST_F(CompatibleDevicesRoadTest, TheAllModelsRowLeadsThroughTheInstructionsToTheScan) {
  launchSignedIn("US", Models{makeModel("VBP-200", "VBP-200", "0", "512"),
                              makeModel("VBP-400", "VBP-400", "0", "400", 0, false)});
  using Selection = vantaline::PairingDeviceSelectionViewController;
  auto selection = push<Selection>(
      "Pairing", "PairingDeviceSelectionViewController",
      [](Selection& screen) { screen.viewType = vantaline::PairingFromView::SignIn; });
  ASSERT_TRUE(selection);
  ASSERT_FALSE(selection->deviceModels.empty());
  // The nameless first row stands for all models. The test relies on its place, because it selects
  // row 0 next.
  ASSERT_TRUE(selection->deviceModels[0]->name.empty());
  selection->didSelectRowAt(*selection->deviceListTableView, {0, 0});
  app().settle();
  selection->startPairingButtonClicked();
  app().settle();
  auto instructions = topAs<vantaline::OtherDevicesPairingInstructionViewController>();
  ASSERT_TRUE(instructions);
  EXPECT_EQ(instructions->pairingWith, vantaline::PairingWith::scan);

  auto monitor = sim::JorvelLinkDevice::create();
  // Code 0x0190 is 400, so the monitor matches VBP-400 and not the other model of the list.
  sim::MakerAdvertiser advertiser{0, 0x0190, sim::link::kCompanyIdentifier};
  advertiser.setServiceUUIDs({sim::link::kService});
  advertiser.setNameSuffix("A1");
  // Puts the monitor into pairing mode. The settings take effect on the device with the apply
  // below, so they all come before it.
  advertiser.setFlags({.pairing = true});
  advertiser.apply(*monitor);
  radio_->addDevice(monitor);

  instructions->nextButton->tapped();
  app().settle();
  auto scan = topAs<vantaline::PairingScanViewController>();
  ASSERT_TRUE(scan);
  EXPECT_FALSE(scan->isLegacyScan);
  ASSERT_TRUE(runUntil([&] { return !scan->viewModel.scannedDeviceList.empty(); }, 30));
  // Resolves the advertised local name to a model, which checks the whole way from the simulated
  // codes to the catalogue.
  EXPECT_EQ(vantaline::ConnectedDeviceManager::shared()
                .pairDeviceModel(scan->viewModel.scannedDeviceList[0]->localName)
                ->name,
            "VBP-400");
  scan->didSelectItemAt(*scan->scannedDevicesCollectionView, {0, 0});
  app().settle();
  EXPECT_EQ(scan->connectionMode, vantaline::PairMode::connect);
  // The scan began without a particular model; the tap replaces that with the model of the device
  // that was found.
  ASSERT_TRUE(scan->selectedDeviceModel);
  EXPECT_EQ(scan->selectedDeviceModel->name, "VBP-400");
}

// Which subviews of a cell VoiceOver announces: a view collapsed by a zero-constant width (or,
// after a width of 10, height) constraint never; a blank label keeps its flag; a visible view in a
// hidden container not; a shown, enabled button yes; a disabled one keeps its flag.
TEST(AccessibilityElementTest, CollapsedBlankAndHiddenViewsAreNotAnnounced) {
  using platform::ui::LayoutAttribute;
  using platform::ui::LayoutConstraint;
  // Lives as long as the test and holds the hidden parent made in the last case, so that parent
  // still exists when the view is checked after its maker has returned.
  auto container = std::make_shared<platform::ui::View>();
  // Adds a fixed size to the view itself. Despite the name it is also used for a width of 10,
  // which on its own does not collapse a view.
  auto collapse = [](const std::shared_ptr<platform::ui::View>& view, LayoutAttribute attribute,
                     double constant) {
    view->addConstraint(LayoutConstraint::constant(view, attribute, constant));
  };
  // `before` is the flag the view starts with. Where it differs from `after`, the call must change
  // it; where both are true, the call must leave it alone, as for the blank label and the disabled
  // button.
  struct Case {
    std::string name;
    std::function<std::shared_ptr<platform::ui::View>()> make;
    bool before;
    bool after;
  };
  const std::vector<Case> cases = {
      {"zero width",
       [&] {
         auto view = std::make_shared<platform::ui::View>();
         collapse(view, LayoutAttribute::width, 0);
         return view;
       },
       true, false},
      {"width 10, zero height",
       [&] {
         auto view = std::make_shared<platform::ui::View>();
         collapse(view, LayoutAttribute::width, 10);
         collapse(view, LayoutAttribute::height, 0);
         return view;
       },
       true, false},
      {"width 10 only",
       [&] {
         auto view = std::make_shared<platform::ui::View>();
         collapse(view, LayoutAttribute::width, 10);
         return view;
       },
       false, true},
      {"blank label",
       [] {
         auto label = std::make_shared<platform::ui::Label>();
         label->setText("   ");
         return label;
       },
       true, true},
      {"label with text",
       [] {
         auto label = std::make_shared<platform::ui::Label>();
         label->setText("Systolic");
         return label;
       },
       false, true},
      {"disabled button",
       [] {
         auto button = std::make_shared<platform::ui::Button>();
         button->setEnabled(false);
         return button;
       },
       true, true},
      {"button", [] { return std::make_shared<platform::ui::Button>(); }, false, true},
      {"in a hidden container",
       [&] {
         auto hidden = std::make_shared<platform::ui::View>();
         hidden->setHidden(true);
         container->addSubview(hidden);
         auto view = std::make_shared<platform::ui::View>();
         hidden->addSubview(view);
         return view;
       },
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = c.make();
    // Set after the view is built, so the start value is the case's own and not a default of the
    // view's class.
    view->isAccessibilityElement = c.before;
    // The function hands back the very view it was given and changes the flag in place.
    EXPECT_EQ(vantaline::visibleAccessibilityElement(view), view);
    EXPECT_EQ(view->isAccessibilityElement, c.after);
  }
  // No view counts as not hidden, so the walk up the parents can start from a null pointer.
  EXPECT_FALSE(vantaline::isInsideHiddenView(nullptr));
  // The cell is registered under its plain class name, without the namespace.
  EXPECT_EQ(
      platform::ui::ClassRegistry::shared().className<vantaline::CompatibleDevicesTableViewCell>(),
      "CompatibleDevicesTableViewCell");
}

}  // namespace catalogueroad
}  // namespace apptest
