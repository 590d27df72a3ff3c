// Test support for the identifier library: a fixture with the virtual clock, the simulated radio
// and one central (on its own queue) as the application would have made it, link devices that
// carry an identity, and a recorder of completions with the queue, the virtual time and whether
// the read call had returned when each arrived.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "DIParamReader.h"
#include "platform/bluetooth/CentralManager.h"
#include "platform/bluetooth/CentralManagerDelegate.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/bluetooth/PeripheralDelegate.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UUIDObject.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/linkdevice/LinkIdentifiers.h"
#include "sim/radio/SimulatedRadio.h"

namespace identra::testing {

using platform::Data;
using platform::Dictionary;
using platform::Error;
using platform::bluetooth::Peripheral;
using platform::bluetooth::PeripheralState;
using sim::JorvelLinkDevice;
namespace L = sim::link;

inline const platform::UUID kProximity =
    *platform::UUID::fromString("E2C56DB5-DFFB-48D2-B060-D0F5A71096E0");

inline double virtualSeconds() {
  return platform::durationToSeconds(platform::Clock::monotonicNow());
}

// "key=value ..." in key order; the proximity UUID as its text, numbers in decimal. A value of
// another kind than the keys promise shows as "key=?".
inline std::string render(const std::optional<Dictionary>& values) {
  if (!values)
    return "(none)";
  std::map<std::string, std::string> sorted;
  for (const auto& [key, value] : *values) {
    if (key == DIParamProximityUUIDKey)
      sorted[key] = value.objectAs<platform::UUIDObject>()
                        ? value.objectAs<platform::UUIDObject>()->uuid().uuidString()
                        : "?";
    else
      sorted[key] =
          value.kind() == platform::Value::Kind::UInt && value.unsignedLongLongValue() <= 0xFFFF
              ? value.stringValue()
              : "?";
  }
  std::string out;
  for (const auto& [key, text] : sorted)
    out += (out.empty() ? "" : " ") + key + "=" + text;
  return out.empty() ? "{}" : out;
}

// What one completion was told, and where and when.
struct Outcome {
  std::shared_ptr<Peripheral> peripheral;
  std::optional<Dictionary> values;
  std::optional<Error> error;
  std::string queue;
  double at = 0;
  bool callHadReturned = false;

  int64_t code() const { return error ? error->code() : 0; }
};

class Outcomes {
 public:
  // A completion that records into this list; `returned` tells whether the read call had
  // returned (set by the test right after the call).
  DIParamReader::Completion completion(std::shared_ptr<std::atomic<bool>> returned = nullptr) {
    return [this, returned](const std::shared_ptr<Peripheral>& p,
                            const std::optional<Dictionary>& values,
                            const std::optional<Error>& error) {
      std::lock_guard lock(mutex_);
      list_.push_back({p, values, error, platform::DispatchQueue::currentLabel(), virtualSeconds(),
                       returned ? returned->load() : true});
    };
  }
  std::vector<Outcome> list() const {
    std::lock_guard lock(mutex_);
    return list_;
  }
  size_t size() const {
    std::lock_guard lock(mutex_);
    return list_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Outcome> list_;
};

// The application's own delegates, which a read must leave in place afterwards.
class AppCentralDelegate : public platform::bluetooth::CentralManagerDelegate {
 public:
  void centralManagerDidUpdateState(
      const std::shared_ptr<platform::bluetooth::CentralManager>&) override {}
};
class AppPeripheralDelegate : public platform::bluetooth::PeripheralDelegate {};

class IdentifierFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    radio = sim::SimulatedRadio::create();
    radio->install();
    central = platform::bluetooth::CentralManager::create(
        centralDelegate, platform::DispatchQueue::create("app.central"));
    clock->runUntilIdle();
  }
  void TearDown() override { platform::testing::resetAll(); }

  // A link device with the option service and the identity kProximity, 0x1234, 7.
  std::shared_ptr<JorvelLinkDevice> addDevice(const std::string& name = "Beacon Device",
                                              bool optionService = true) {
    JorvelLinkDevice::Configuration config;
    config.optionService = optionService;
    auto device = JorvelLinkDevice::create(config, name);
    device->setBleValue(0x41, Data(kProximity.bytes().data(), kProximity.bytes().size()));
    device->setBleValue(0x42, Data{0x12, 0x34});
    device->setBleValue(0x43, Data{0x00, 0x07});
    radio->addDevice(device);
    return device;
  }

  // The central's peripheral for a device, with the application's delegate set, not connected.
  std::shared_ptr<Peripheral> peripheralFor(const sim::SimulatedDevice& device) {
    radio->markKnown(device.identifier());
    auto found = central->retrievePeripheralsWithIdentifiers({device.identifier()});
    EXPECT_EQ(found.size(), 1u);
    found.front()->setDelegate(appDelegate);
    return found.front();
  }

  std::shared_ptr<Peripheral> connect(const std::shared_ptr<Peripheral>& p) {
    central->connectPeripheral(p);
    clock->runUntil([&] { return p->state() == PeripheralState::Connected; },
                    std::chrono::seconds(10));
    EXPECT_EQ(p->state(), PeripheralState::Connected);
    return p;
  }

  std::shared_ptr<Peripheral> connected(const sim::SimulatedDevice& device) {
    return connect(peripheralFor(device));
  }

  // Runs until `count` completions have arrived (at most a minute of virtual time).
  void runUntilOutcomes(size_t count) {
    clock->runUntil([&] { return outcomes.size() >= count; }, std::chrono::seconds(60));
  }

  platform::testing::VirtualClockScope clock;
  std::shared_ptr<sim::SimulatedRadio> radio;
  std::shared_ptr<AppCentralDelegate> centralDelegate = std::make_shared<AppCentralDelegate>();
  std::shared_ptr<AppPeripheralDelegate> appDelegate = std::make_shared<AppPeripheralDelegate>();
  std::shared_ptr<platform::bluetooth::CentralManager> central;
  Outcomes outcomes;
};

// A system request as the device saw it: the hex of its non-zero head, and whether it was 20 bytes
// with nothing but zeros after that head.
inline std::vector<std::string> seenRequests(const JorvelLinkDevice& device) {
  std::vector<std::string> out;
  for (const auto& r : device.systemRequests()) {
    size_t head = r.size() > 1 && r[1] != 0 ? 2 : 1;
    bool zeroFilled = r.size() == 20 && std::all_of(r.begin() + static_cast<long>(head), r.end(),
                                                    [](uint8_t b) { return b == 0; });
    out.push_back(Data(r.bytes(), std::min(head, r.size())).hex() +
                  (zeroFilled ? "" : " (not a 20-byte zero-filled frame)"));
  }
  return out;
}

}  // namespace identra::testing
