// What the road tests of pairing and of the device screens share: the navigation controller the
// user sees in the app's window and its top screen, what the window presents, a simulated link
// device (layout, product index, memory image, advertisement) put on the simulated radio in pairing
// mode, its pairing for user 1 as the pairing screens pair it, its setting index read back, and the
// readings a monitor's user has not sent yet.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "VelmoCommunicationLib.h"
#include "dashboard/DashboardViewController.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Log.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "shell/AppDelegate.h"
#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/linkdevice/LinkIdentifiers.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "sim/memoryimage/MemoryImage.h"
#include "sim/radio/MakerAdvertiser.h"
#include "sim/radio/SimulatedRadio.h"
#include "tests/AppTestSupport.h"

namespace apptest {

// The innermost navigation controller on screen in the app delegate's window (through tab bars
// and the top presentation); none without one.
inline std::shared_ptr<platform::ui::NavigationController> appNavigation() {
  auto delegate = vantaline::AppDelegate::current();
  auto screen = delegate && delegate->window() ? delegate->window()->topViewController() : nullptr;
  std::shared_ptr<platform::ui::NavigationController> found;
  while (screen) {
    std::shared_ptr<platform::ui::ViewController> inner;
    if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(screen)) {
      found = navigation;
      inner = navigation->topViewController();
    } else if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(screen)) {
      inner = tabs->selectedViewController();
    }
    if (!inner || inner == screen)
      break;
    screen = inner;
  }
  return found;
}

// The label under the view whose text is `text`.
inline std::shared_ptr<platform::ui::Label> labelShowing(
    const std::shared_ptr<platform::ui::View>& view,
    const std::string& text) {
  if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(view);
      label && label->text() == text)
    return label;
  for (const auto& child : view->subviews())
    if (auto found = labelShowing(child, text))
      return found;
  return nullptr;
}

// A finger on the bar button of that navigation controller with the title (or accessibility
// label); false, with the reason, when there is none or the tap does not reach it.
inline bool tapAppBarButton(platform::ui::AppHarness& app, const std::string& title) {
  auto navigation = appNavigation();
  if (!navigation) {
    ADD_FAILURE() << "no navigation controller on screen";
    return false;
  }
  auto bar = navigation->navigationBar();
  for (const auto& list : {bar->leftButtons(), bar->rightButtons()})
    for (const auto& button : list)
      if (button->currentTitle() == title || button->accessibilityLabel == title) {
        auto tapped = app.tap(button);
        EXPECT_TRUE(tapped) << (tapped ? "" : tapped.error().description());
        app.settle();
        return static_cast<bool>(tapped);
      }
  ADD_FAILURE() << "no bar button " << title << " on screen";
  return false;
}

// What the app delegate's window shows over its root (a sheet, a picker, a presented screen);
// none when nothing is presented.
inline std::shared_ptr<platform::ui::ViewController> appPresented() {
  auto delegate = vantaline::AppDelegate::current();
  auto window = delegate ? delegate->window() : nullptr;
  if (!window)
    return nullptr;
  auto top = window->topViewController();
  return top == window->rootViewController() ? nullptr : top;
}

// The top screen of that navigation controller, else the window's top screen.
inline std::shared_ptr<platform::ui::ViewController> appTopScreen() {
  auto navigation = appNavigation();
  if (navigation && navigation->topViewController())
    return navigation->topViewController();
  auto delegate = vantaline::AppDelegate::current();
  return delegate && delegate->window() ? delegate->window()->topViewController() : nullptr;
}

// A finger on the dashboard's tile with the tag (the dashboard on top of the app's navigation):
// that dashboard, showing the tile; none, with the reason, when the tile is not offered.
inline std::shared_ptr<vantaline::DashboardViewController> tapDashboardTile(
    platform::ui::AppHarness& app,
    int64_t tag) {
  auto navigation = appNavigation();
  auto dashboard = navigation ? std::dynamic_pointer_cast<vantaline::DashboardViewController>(
                                    navigation->topViewController())
                              : nullptr;
  EXPECT_TRUE(dashboard && dashboard->dashBoardTilesView) << "the dashboard is on top";
  if (!dashboard || !dashboard->dashBoardTilesView)
    return nullptr;
  std::shared_ptr<platform::ui::View> tile;
  for (const auto& button : dashboard->dashBoardTilesView->tiles)
    if (button->tag() == tag)
      tile = button;
  EXPECT_TRUE(tile) << "tile " << tag << " is offered";
  if (!tile)
    return nullptr;
  // The bar scrolls: the finger first brings the tile into view.
  auto& bar = *dashboard->dashBoardTilesView;
  bar.scrollRectToVisible(tile->convertRectTo(tile->bounds(), &bar), false);
  if (!app.tap(tile))
    return nullptr;
  settleRunLoop(app, 5);
  EXPECT_EQ(dashboard->currentTileIndex, tag);
  return dashboard;
}

// A simulated link device with its memory and what it advertises.
struct SimulatedLinkDevice {
  std::shared_ptr<sim::JorvelLinkDevice> device;
  std::shared_ptr<sim::ProprietaryCommands> commands;
  sim::MakerAdvertiser advertiser;
};

// A link device of that category and model with the layout, a valid product index of the serial
// prefix and the memory image `build` makes from the index's first 11 bytes, advertising the
// maker's service with the name suffix, in pairing mode, on the radio.
inline SimulatedLinkDevice addLinkDevice(
    sim::SimulatedRadio& radio,
    const std::string& name,
    uint16_t category,
    uint16_t model,
    const std::string& suffix,
    const sim::ProprietaryCommands::Layout& layout,
    const platform::Data& serialPrefix,
    const std::function<sim::MemoryImage(const platform::Data&)>& build) {
  SimulatedLinkDevice added{sim::JorvelLinkDevice::create({}, name),
                            std::make_shared<sim::ProprietaryCommands>(layout),
                            sim::MakerAdvertiser(category, model, sim::link::kCompanyIdentifier)};
  const auto productIndex = sim::ProprietaryCommands::makeProductIndex(
      serialPrefix, sim::ProprietaryCommands::ProductIndexKind::Valid);
  added.commands->setProductIndex(productIndex);
  const sim::MemoryImage image = build(platform::Data(productIndex.bytes(), 11));
  for (const auto& [offset, bytes] : added.commands->placements(image.settingIndex, image.records))
    added.device->writeMemory(offset, bytes);
  added.device->setProprietaryCommands(added.commands);
  added.advertiser.setServiceUUIDs({sim::link::kService});
  added.advertiser.setNameSuffix(suffix);
  added.advertiser.setFlags({.pairing = true});
  added.advertiser.apply(*added.device);
  radio.addDevice(added.device);
  return added;
}

// The watch-type monitor of catalogue group 0, included 592: its model and the serial prefix of
// its product index.
inline constexpr uint16_t kWatch592Model = 0x0250;
inline const platform::Data kWatch592SerialPrefix{0x4b, 0x56, 0x35, 0x39, 0x32, 0x00, 0x00,
                                                  0x21, 0x43, 0x65, 0x87, 0xa9, 0xcb, 0xed};

// That watch as it comes out of the box, in pairing mode on the radio: the memory image `watch`
// describes, with its product index filled in.
inline SimulatedLinkDevice addPairingWatch(sim::SimulatedRadio& radio, sim::Watch watch) {
  return addLinkDevice(radio, "Watch", 0, kWatch592Model, "W2",
                       sim::ProprietaryCommands::watchMonitorLayout(), kWatch592SerialPrefix,
                       [watch](const platform::Data& productIndex) mutable {
                         watch.productIndex = productIndex;
                         return sim::buildWatch(watch);
                       });
}

// Two readings a blood-pressure monitor's user took on 10 and 11 November 2023 and has not sent
// yet (sequence numbers 1 and 2).
inline void addTwoUnsentReadings(sim::BloodPressureUser& user) {
  for (int i = 0; i < 2; ++i) {
    sim::BloodPressureImageReading r;
    r.time = sim::Clock{2023, 11, 10 + i, 8, 15, 0};
    r.systolic = 131 + i;
    r.diastolic = 85;
    r.pulse = 64;
    r.sequence = i + 1;
    user.readings.push_back(r);
  }
  user.lastSequence = 2;
  user.unsent = 2;
}

// What the pairing screens hear from the manager while pairing.
class RecordingPairDelegate : public vantaline::ZKMConnectivityManagerPairDelegate {
 public:
  void onScanResult(
      const std::optional<std::vector<std::shared_ptr<vantaline::ScanData>>>&) override {}
  void onConnectionStateChange(int64_t) override {}
  void onPairingFailure(std::shared_ptr<velmo::ErrorInfo> error) override {
    failure = error ? error->toString() : "nil";
  }
  void onPairingSuccess(const platform::Dictionary& info) override { success = info; }
  std::optional<std::string> failure;
  std::optional<platform::Dictionary> success;
};

// The number of log lines from `from` on that contain the fragment.
inline size_t logLinesWith(const platform::RecordingLogSink& log,
                           const std::string& fragment,
                           size_t from = 0) {
  const auto lines = log.lines();
  size_t count = 0;
  for (size_t i = from; i < lines.size(); ++i)
    count += lines[i].find(fragment) != std::string::npos ? 1 : 0;
  return count;
}

// Pairs the device for user 1 as the pairing screens do, stores its record under the name and
// waits until the pairing's settings are written and the device leaves pairing mode.
// `runUntil(done, seconds)` runs the app's main loop.
inline void pairForUserOne(SimulatedLinkDevice& device,
                           const std::string& name,
                           const platform::RecordingLogSink& log,
                           const std::function<bool(const std::function<bool()>&, int)>& runUntil) {
  using vantaline::ConnectedDevice;
  auto model = vantaline::ConnectedDeviceManager::shared().pairDeviceModel(
      ConnectedDevice::lowercasedLocalName(device.advertiser.localName()));
  ASSERT_TRUE(model);
  auto manager = vantaline::ConnectivityManager::create();
  auto screen = std::make_shared<RecordingPairDelegate>();
  manager->pairDelegateZKM = screen;
  const size_t before = log.lines().size();
  manager->startScan(model);
  ASSERT_TRUE(runUntil([&] { return screen->success || screen->failure; }, 300));
  ASSERT_FALSE(screen->failure) << *screen->failure;
  auto scanData = screen->success->get("scanData").objectAs<vantaline::ScanData>();
  ASSERT_TRUE(scanData);
  platform::Dictionary record = *screen->success;
  record.set("deviceLocalName", scanData->localName);
  record.set("uuid", scanData->bdAdress);
  ConnectedDevice paired;
  paired.update(record);
  paired.setDeviceLocalName(ConnectedDevice::lowercasedLocalName(scanData->localName));
  paired.setUserNumberInDevice(1);
  paired.setAutoSync(1);
  paired.setIsActive(1);
  paired.setApp("TDM");
  paired.setName(name);
  storeRecord(paired);
  if (model->noOfUsers > 1)
    manager->resumeConnection(1, scanData);
  ASSERT_TRUE(runUntil(
      [&] {
        return logLinesWith(log, "Connectivity: Received onSetDeviceSetting Callback", before) > 0;
      },
      300));
  runUntil([] { return false; }, 30);
  device.advertiser.setFlags({});
  device.advertiser.apply(*device.device);
}

// The device's setting index as the library reads it.
inline platform::Data settingIndexOf(const SimulatedLinkDevice& device) {
  const size_t size = device.commands->layout().settingSize();
  const auto placed = device.commands->placements(platform::Data(size, 0)).front();
  platform::Data index = device.device->readMemory(placed.first, size);
  if (device.commands->layout().swapPairs)
    for (size_t i = 0; i + 1 < index.size(); i += 2)
      std::swap(index[i], index[i + 1]);
  return index;
}

}  // namespace apptest
