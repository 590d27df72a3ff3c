// What the road tests of pairing and of the device screens share: the navigation controller the
// user sees in the app's window and its top screen, and a simulated link device (layout, product
// index, memory image, advertisement) put on the simulated radio in pairing mode, and the readings
// a monitor's user has not sent yet.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Data.h"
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

// The top screen of that navigation controller, else the window's top screen.
inline std::shared_ptr<platform::ui::ViewController> appTopScreen() {
  auto navigation = appNavigation();
  if (navigation && navigation->topViewController())
    return navigation->topViewController();
  auto delegate = vantaline::AppDelegate::current();
  return delegate && delegate->window() ? delegate->window()->topViewController() : nullptr;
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

}  // namespace apptest
