// The AFib pop-up in the whole app as `vantaline` starts it: the composition root, the app
// delegate and its window, the web-service stand-in on loopback, the simulated radio with a
// pulse-wave ("ppw") monitor and the virtual clock; no app service is installed here. The user
// lives in a region that asks for consent before pulse-wave AFib results show. The monitor is
// paired through the app's own pairing screens; at the next start its automatic transfer brings
// readings with a possible AFib, and the dashboard's blood-pressure tile answers them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/pairing/PairingCompleteViewController.h"
#include "devices/pairing/PairingViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "shell/CompositionRoot.h"
#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/linkdevice/LinkIdentifiers.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "sim/memoryimage/MemoryImage.h"
#include "sim/radio/MakerAdvertiser.h"
#include "sim/radio/SimulatedRadio.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/afib/AfibView.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/BPDashboardTopView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;
using vantaline::localized;

constexpr const char* kDashboardAfibRoadEmail = "dashboard.afib@example.org";
constexpr const char* kDashboardAfibRoadModelName = "VBP-144";
constexpr uint16_t kDashboardAfibRoadModel = 144;  // the catalogue's included group of the VBP-144
const platform::Data kDashboardAfibRoadSerial{0x56, 0x42, 0x50, 0x31, 0x34, 0x34, 0x00,
                                              0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde};

class DashboardAfibRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
    pictures_ = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(pictures_);
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }

  // The shipped resources with the pulse-wave monitor as a one-user model, in a North-American
  // region that asks for consent before pulse-wave AFib results show.
  void useConsentRegionWithOneUserMonitor() {
    platform::Bundle::setResourceRoot({});
    auto catalogue = vantaline::ConnectedDeviceManager::readDeviceModelsList();
    platform::Array changed;
    bool found = false;
    for (const Value& entry : catalogue) {
      Dictionary model = entry.asDictionary() ? *entry.asDictionary() : Dictionary();
      if (model.get("identifier") == Value(kDashboardAfibRoadModelName)) {
        found = true;
        EXPECT_EQ(model.get("deviceSeries"), Value("ppw"));
        model.set("noOfUsers", Value(int64_t{1}));
      }
      changed.push_back(Value(model));
    }
    ASSERT_TRUE(found);
    const fs::path folder =
        shippedResourcesWithRegion("dashboard-afib-road",
                                   [](Dictionary& configuration) {
                                     configuration.set("IS_PPW_CONSENT_REQUIRED", Value(true));
                                   },
                                   {"DeviceModels.plist"});
    auto xml = platform::PropertyList::serializeXML(Value(changed));
    ASSERT_TRUE(xml);
    ASSERT_TRUE(platform::files::writeFileAtomically(folder / "DeviceModels.plist", *xml));
    platform::Bundle::setResourceRoot(folder);
  }

  void launchSignedIn() {
    signInAtStandIn(*standIn_, kDashboardAfibRoadEmail, "Afib#Road-116");
    markUserSignedIn(kDashboardAfibRoadEmail);
    // A user who has been through the measurement onboarding before.
    platform::UserDefaults::standard()->setBool(true, "visitedBPMesurmentOnboardingFlow");
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kDashboardAfibRoadEmail);
    profile.setCountry(std::string("US"));
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    storeRecord(profile);
    vantaline::launchApplication();
    settleRunLoop(*harness_);
    auto& devices = vantaline::ConnectedDeviceManager::shared();
    devices.setCompleteDeviceConfigList(vantaline::ConnectedDeviceManager::readDeviceModelsList());
    devices.setDeviceConfigList(devices.loadDeviceConfigList());
  }

  // The app ends and starts again on the same phone.
  void relaunch() {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::ui::Application::shared().terminate();
    platform::ui::Application::shared().setDelegate(nullptr);
    harness_->settle();
    vantaline::launchApplication();
    harness_->settle();
  }

  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    harness_->settle();
    return reached;
  }

  // The pulse-wave monitor in pairing mode with one ordinary reading of user 1.
  void addMonitor() {
    image_.users[0].dateOfBirth = sim::Clock{1975, 3, 9};
    measure(sim::Clock{2023, 11, 10, 8, 15, 0}, 126, 84, 66, false);
    monitor_ = addLinkDevice(*radio_, kDashboardAfibRoadModelName, 0, kDashboardAfibRoadModel, "P4",
                             sim::ProprietaryCommands::bloodPressureMonitorLayout(),
                             kDashboardAfibRoadSerial, [this](const platform::Data& productIndex) {
                               image_.productIndex = productIndex;
                               return sim::buildBloodPressureMonitor(image_);
                             });
  }

  // A new reading of user 1 in the monitor's memory.
  void measure(sim::Clock time, int systolic, int diastolic, int pulse, bool afib) {
    image_.users[0].measure(time, systolic, diastolic, pulse).atrialFibrillation = afib;
    if (!monitor_)
      return;
    auto built = sim::buildBloodPressureMonitor(image_);
    for (const auto& [offset, bytes] :
         monitor_->commands->placements(built.settingIndex, built.records))
      monitor_->device->writeMemory(offset, bytes);
  }

  // The monitor out of pairing mode, announcing its newest reading.
  void announceReadings() {
    monitor_->advertiser.setFlags({});
    monitor_->advertiser.setLatestSequenceNumber(
        1, static_cast<uint16_t>(image_.users[0].lastSequence));
    monitor_->advertiser.apply(*monitor_->device);
  }

  // Pairs the monitor through the pairing screens and switches its automatic transfer on.
  void pairMonitorWithAutomaticTransfer() {
    std::shared_ptr<vantaline::PairDeviceModel> model;
    for (const auto& entry : vantaline::ConnectedDeviceManager::shared().deviceConfigList())
      if (entry && entry->identifier == kDashboardAfibRoadModelName)
        model = entry;
    ASSERT_TRUE(model);
    auto navigation = appNavigation();
    ASSERT_TRUE(navigation);
    auto screen =
        platform::ui::Storyboard::named("Pairing")->instantiate<vantaline::PairingViewController>(
            "PairingViewController");
    screen->selectedDeviceModel = model;
    navigation->pushViewController(screen, false);
    harness_->settle();
    ASSERT_TRUE(runUntil(
        [] {
          return std::dynamic_pointer_cast<vantaline::PairingCompleteViewController>(
                     appTopScreen()) != nullptr;
        },
        300));
    auto complete =
        std::dynamic_pointer_cast<vantaline::PairingCompleteViewController>(appTopScreen());
    ASSERT_TRUE(complete && complete->connectedDevice);
    EXPECT_EQ(complete->connectedDevice->deviceSeries(), "ppw");
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database && *database);
    auto stored = vantaline::ConnectedDevice::activeDevice(
        complete->connectedDevice->deviceLocalName(), true, **database);
    ASSERT_TRUE(stored);
    vantaline::ConnectedDevice device(stored->detachedCopy());
    device.setAutoSync(1);
    ASSERT_TRUE(
        (*database)->write([&] { (*database)->add(device, platform::db::UpdatePolicy::all); }));
  }

  // The readings stored for the user, as "systolic/diastolic series afib".
  static std::vector<std::string> storedReadings() {
    std::vector<std::string> out;
    auto database = platform::db::Database::open();
    if (!database || !*database)
      return out;
    (*database)->refresh();
    for (const auto& reading : (*database)->objects<vantaline::BloodPressure>()) {
      vantaline::BloodPressure copy(reading);
      out.push_back(std::to_string(copy.systolic()) + "/" + std::to_string(copy.diastolic()) + " " +
                    copy.deviceSeries() + " " + std::to_string(copy.atrialFibrillationDetection()));
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  // The stored pulse-wave readings with a possible AFib.
  static int storedAfibReadings() {
    const auto stored = storedReadings();
    return static_cast<int>(std::count_if(stored.begin(), stored.end(), [](const std::string& r) {
      return r.size() > 6 && r.compare(r.size() - 6, 6, " ppw 1") == 0;
    }));
  }

  // The restart after which the monitor's automatic transfer brings its new readings; then the
  // user leaves the app and comes back to it.
  void relaunchAndTransfer(int afibReadings) {
    relaunch();
    ASSERT_TRUE(runUntil([&] { return storedAfibReadings() >= afibReadings; }, 600))
        << ::testing::PrintToString(storedReadings());
    runUntil([] { return false; }, 5);
    platform::ui::Application::shared().enterBackground();
    platform::ui::Application::shared().enterForeground();
    runUntil([] { return false; }, 2);
  }

  static std::shared_ptr<vantaline::DashboardViewController> dashboard() {
    return std::dynamic_pointer_cast<vantaline::DashboardViewController>(appTopScreen());
  }
  static std::shared_ptr<vantaline::BPDashboardLatestReadingView> latestReadingTile() {
    auto screen = dashboard();
    if (!screen || !screen->bloodPressureDashboardView)
      return nullptr;
    return screen->bloodPressureDashboardView->latestReadingView();
  }
  static std::shared_ptr<vantaline::AfibView> shownAfibPopup() {
    return std::dynamic_pointer_cast<vantaline::AfibView>(
        platform::ui::MessagePresenter::shared().current());
  }
  static std::string twoParagraphs(const char* first, const char* second) {
    return localized(first) + "\n\n" + localized(second);
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::optional<SimulatedLinkDevice> monitor_;
  sim::BloodPressureMonitorImage image_;
  fs::path pictures_;
};

// One transferred reading with a possible AFib: the region withholds the result, so the tile
// shows the reading's time with the placeholder and the red AFib strip, and no pop-up comes by
// itself; the strip opens it, and its button leads to the history. A second AFib reading from the
// next transfer brings the several-AFib pop-up by itself.
TEST_F(DashboardAfibRoadTest, ATransferredAfibReadingReachesTheAfibPopUpFromTheDashboardTile) {
  useConsentRegionWithOneUserMonitor();
  addMonitor();
  launchSignedIn();
  pairMonitorWithAutomaticTransfer();

  measure(sim::Clock{2023, 11, 12, 7, 5, 12}, 131, 86, 74, false);
  measure(sim::Clock{2023, 11, 13, 7, 2, 40}, 148, 92, 97, true);
  announceReadings();
  relaunchAndTransfer(1);
  const auto stored = storedReadings();
  EXPECT_EQ(stored.size(), 3u) << ::testing::PrintToString(stored);
  EXPECT_EQ(storedAfibReadings(), 1);

  ASSERT_TRUE(dashboard()) << "the dashboard is on top";
  auto tile = latestReadingTile();
  ASSERT_TRUE(tile);
  ASSERT_TRUE(tile->viewModel->latestReading);
  EXPECT_EQ(tile->viewModel->latestReading->atrialFibrillationDetection(), 1);
  EXPECT_TRUE(tile->dontShowAfibReading);
  EXPECT_FALSE(shownAfibPopup()) << "a single withheld AFib result brings no pop-up by itself";
  // The reading's time, the placeholder instead of the card, the red strip.
  EXPECT_FALSE(tile->readingTopView->isHidden());
  EXPECT_FALSE(tile->readingTopView->lastReadingTime->text().empty());
  EXPECT_TRUE(tile->bpDashboardReadingView->isHidden());
  EXPECT_FALSE(tile->bpAfibNoReadingView->isHidden());
  EXPECT_TRUE(harness_->isShowingText(localized("no_afib_reading_view_title")));
  EXPECT_TRUE(harness_->isShowingText(localized("no_afib_reading_view_message")));
  EXPECT_FALSE(harness_->isShowingText("148")) << "the withheld values stay hidden";
  auto strip = tile->afibModeReadingView;
  ASSERT_FALSE(strip->isHidden());
  EXPECT_EQ(strip->afibModeButton->currentTitle(),
            localized("bp_dashboard_afib_detected_dialog_title"));
  EXPECT_EQ(strip->afibModeButton->tintColor(),
            vantaline::colorFromHexString(vantaline::BPDashboardAfibModeView::redHex, 1));
  // The strip stands in view at once, under the reading's time, above the placeholder: the
  // user need not scroll for it.
  const auto& scroll = *tile->bloodPressureScrollView;
  const auto shownStrip =
      strip->convertRectTo(strip->bounds(), tile->bloodPressureScrollView.get());
  EXPECT_GE(shownStrip.minY(), scroll.bounds().minY());
  EXPECT_LE(shownStrip.maxY(), scroll.bounds().maxY()) << "the strip within the tile's view";
  EXPECT_LE(strip->frame().maxY(), tile->bpAfibNoReadingView->frame().minY());
  EXPECT_TRUE(platform::ui::snapshot(pictures_ / "DashboardAfib-Placeholder.png"));

  // The strip opens the AFib pop-up.
  auto tapped = harness_->tap(strip->afibModeButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  harness_->settle();
  auto popup = shownAfibPopup();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->isAfibDetected);
  EXPECT_TRUE(popup->dontShowAfibReadingToUser);
  EXPECT_FALSE(popup->hasMultipleAfibReadings);
  EXPECT_FALSE(popup->title->isHidden());
  EXPECT_EQ(popup->title->text(), localized("bp_dashboard_afib_detected_dialog_title"));
  EXPECT_EQ(popup->messageLabel->text(),
            twoParagraphs("bp_dashboard_afib_detected_dialog_message",
                          "multiple_afib_detected_popup_second_message"));
  EXPECT_EQ(popup->okButton->currentTitle(), localized("def_goto_history"));
  EXPECT_TRUE(popup->checkboxButton->isHidden()) << "the strip offers no don't-show option";
  EXPECT_FALSE(popup->linkStackView->isHidden());
  EXPECT_TRUE(platform::ui::snapshot(pictures_ / "DashboardAfib-StripPopUp.png"));

  // Its button closes it and opens the blood-pressure history.
  tapped = harness_->tap(popup->okButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  runUntil([] { return false; }, 2);
  EXPECT_FALSE(shownAfibPopup());
  auto history = appTopScreen();
  ASSERT_TRUE(history);
  EXPECT_EQ(history->storyboardIdentifier(),
            vantaline::HistoryBPExtendedViewController::identifier);
  appNavigation()->popToRootViewController(false);
  harness_->settle();

  // The next transfer brings a second AFib reading: the several-AFib pop-up comes by itself.
  measure(sim::Clock{2023, 11, 14, 8, 30, 3}, 151, 95, 102, true);
  announceReadings();
  relaunchAndTransfer(2);
  EXPECT_EQ(storedReadings().size(), 4u);
  ASSERT_TRUE(dashboard());
  popup = shownAfibPopup();
  ASSERT_TRUE(popup) << "a new pulse-wave reading with several AFib results shows the pop-up";
  EXPECT_TRUE(popup->isNewReading);
  EXPECT_TRUE(popup->hasMultipleAfibReadings);
  EXPECT_EQ(popup->title->text(), localized("multiple_afib_detected_popup_title"));
  EXPECT_EQ(popup->messageLabel->text(),
            twoParagraphs("multiple_afib_detected_popup_first_message",
                          "multiple_afib_detected_popup_second_message"));
  EXPECT_EQ(popup->okButton->currentTitle(), localized("def_ok"));
  EXPECT_FALSE(popup->checkboxButton->isHidden());
  EXPECT_FALSE(latestReadingTile()->showPPWAlertForNewReading) << "shown once";
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("showPPWAlertForNewReading"));
  EXPECT_TRUE(platform::ui::snapshot(pictures_ / "DashboardAfib-NewReadingPopUp.png"));

  // OK only closes it: the dashboard stays.
  tapped = harness_->tap(popup->okButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  runUntil([] { return false; }, 2);
  EXPECT_FALSE(shownAfibPopup());
  EXPECT_TRUE(dashboard());
}

}  // namespace
}  // namespace apptest
