// Test support for the simulated radio: a delegate that records every central and peripheral
// call with its virtual time (in ms), and that can walk a connected peripheral's whole GATT
// database the way the library does (services, then characteristics, then descriptors).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/bluetooth/CentralManager.h"
#include "platform/bluetooth/CentralManagerDelegate.h"
#include "platform/bluetooth/Characteristic.h"
#include "platform/bluetooth/Descriptor.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/bluetooth/PeripheralDelegate.h"
#include "platform/bluetooth/Service.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "sim/radio/BloodPressureMonitor.h"
#include "sim/radio/SimulatedRadio.h"

namespace sim::testing {

using namespace platform::bluetooth;
using platform::Data;
using platform::Error;

// Bytes from a hexadecimal text the test knows to be well formed.
inline Data hex(const char* text) {
  return *Data::fromHex(text);
}

// Cuts the platform's monotonic time to whole milliseconds: 1.9 ms becomes 1.
inline int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::monotonicNow())
      .count();
}

// Begins with a space so that it can be appended straight to a line, and is empty without an
// error. Code 6 in a domain "LinkErrorDomain" gives " LinkErrorDomain/6"; connectedCentral looks
// for the "Domain/" in such text.
inline std::string errorText(const std::optional<Error>& e) {
  return e ? " " + e->domain() + "/" + std::to_string(e->code()) : "";
}

// Records calls as "<ms> <what>" lines.
class Recorder : public CentralManagerDelegate,
                 public PeripheralDelegate,
                 public std::enable_shared_from_this<Recorder> {
 public:
  // The queue must be the one the central manager is created with, since add() counts the calls
  // that arrive elsewhere. Create the recorder with std::make_shared, as makeCentral does: without
  // a shared owner weak_from_this() is empty and peripherals would get no delegate.
  explicit Recorder(std::shared_ptr<platform::DispatchQueue> queue) : queue_(std::move(queue)) {}

  // Walk the GATT database after each connection and record "ready" when done.
  bool discoverAll = true;
  // Connect to the first peripheral discovered (stopping the scan).
  bool connectOnDiscovery = false;

  std::shared_ptr<CentralManager> central;
  std::shared_ptr<Peripheral> peripheral;

  // Returns a copy made under the lock, so a test can walk the lines while further calls are being
  // recorded.
  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // Compares the whole line, time included: "250 ready" matches only an event at 250 ms. Use
  // contains() when the time does not matter.
  bool has(const std::string& line) const {
    auto e = events();
    return std::find(e.begin(), e.end(), line) != e.end();
  }
  // True when some event contains the text.
  bool contains(const std::string& part) const {
    for (const auto& e : events())
      if (e.find(part) != std::string::npos)
        return true;
    return false;
  }
  int offQueueCalls() const {
    std::lock_guard lock(mutex_);
    return offQueue_;
  }
  // Returns null without a peripheral, before its services are known, or when no characteristic
  // matches. Services whose characteristics are not known yet are skipped. If two services hold
  // the same UUID, the first in service order wins.
  std::shared_ptr<Characteristic> characteristic(const BluetoothUUID& uuid) const {
    auto services = peripheral ? peripheral->services() : std::nullopt;
    if (!services)
      return nullptr;
    for (const auto& s : *services)
      if (auto list = s->characteristics())
        for (const auto& c : *list)
          if (c->uuid() == uuid)
            return c;
    return nullptr;
  }

  void centralManagerDidUpdateState(const std::shared_ptr<CentralManager>& c) override {
    add("state " + std::to_string(static_cast<int>(c->state())));
  }
  void centralManagerWillRestoreState(const std::shared_ptr<CentralManager>&,
                                      const platform::Dictionary& state) override {
    std::string text = "restore";
    // Each restored peripheral adds its name and numeric state, such as " Cuff:2", and gets this
    // recorder as its delegate. With several, the last one stays in peripheral.
    if (auto* list = state[CentralManager::RestoredStatePeripheralsKey].asArray())
      for (const auto& v : *list)
        if (auto p = v.objectAs<Peripheral>()) {
          text +=
              " " + p->name().value_or("?") + ":" + std::to_string(static_cast<int>(p->state()));
          peripheral = p;
          p->setDelegate(weak_from_this());
        }
    if (state.contains(CentralManager::RestoredStateScanServicesKey))
      text += " scanning";
    add(text);
  }
  void centralManagerDidDiscoverPeripheral(const std::shared_ptr<CentralManager>& c,
                                           const std::shared_ptr<Peripheral>& p,
                                           const platform::Dictionary& ad,
                                           int64_t rssi) override {
    add("discover " + ad["kCBAdvDataLocalName"].stringValue() + " " + std::to_string(rssi));
    discovered.push_back(p);
    // Only the first report is acted on, as peripheral is set from then on. The delegate is set
    // before connecting because the answers of the later walk arrive through it.
    if (connectOnDiscovery && !peripheral) {
      peripheral = p;
      p->setDelegate(weak_from_this());
      c->stopScan();
      c->connectPeripheral(p);
    }
  }
  // Sets no delegate, so a test that connects a peripheral itself must set one first, or the
  // answers of the walk will not reach this recorder.
  void centralManagerDidConnectPeripheral(const std::shared_ptr<CentralManager>&,
                                          const std::shared_ptr<Peripheral>& p) override {
    add("connect " + p->name().value_or("?"));
    if (discoverAll) {
      // Stands for the services request in progress; a successful services answer replaces it with
      // the real count.
      pending_ = 1;
      p->discoverServices(std::nullopt);
    }
  }
  void centralManagerDidFailToConnectPeripheral(const std::shared_ptr<CentralManager>&,
                                                const std::shared_ptr<Peripheral>&,
                                                const std::optional<Error>& e) override {
    add("fail" + errorText(e));
  }
  void centralManagerDidDisconnectPeripheral(const std::shared_ptr<CentralManager>&,
                                             const std::shared_ptr<Peripheral>& p,
                                             const std::optional<Error>& e) override {
    add("disconnect" + errorText(e) + " state " + std::to_string(static_cast<int>(p->state())));
  }

  void peripheralDidDiscoverServices(const std::shared_ptr<Peripheral>& p,
                                     const std::optional<Error>& e) override {
    std::string text = "services";
    auto services = p->services().value_or(std::vector<std::shared_ptr<Service>>{});
    if (!e)
      for (const auto& s : services)
        text += " " + s->uuid().UUIDString();
    add(text + errorText(e));
    if (!discoverAll || e)
      return;
    // Set before the first request goes out, so the answers have the full number to count down
    // from.
    pending_ = static_cast<int>(services.size());
    for (const auto& s : services)
      p->discoverCharacteristics(std::nullopt, s);
  }
  void peripheralDidDiscoverCharacteristicsForService(const std::shared_ptr<Peripheral>& p,
                                                      const std::shared_ptr<Service>& s,
                                                      const std::optional<Error>& e) override {
    std::string text = "characteristics " + s->uuid().UUIDString();
    auto list = s->characteristics().value_or(std::vector<std::shared_ptr<Characteristic>>{});
    if (!e)
      for (const auto& c : list)
        text += " " + c->uuid().UUIDString() + "/" + std::to_string(c->properties());
    add(text + errorText(e));
    // With three services the count goes 3, 2, 1, 0 and only the last answer passes. An error
    // returns before the decrement, so the remaining answers cannot bring the count to 0 and the
    // descriptor stage does not start. A test that requests characteristics itself should turn
    // discoverAll off, since its answers would be counted too.
    if (!discoverAll || e || --pending_ > 0)
      return;
    // Goes over all services again, now that their characteristics are known, and counts one
    // pending answer per request. This relies on answers arriving after the loop: one delivered
    // inside the call would take the count from 1 to 0 and record "ready" too soon.
    for (const auto& svc : p->services().value_or(std::vector<std::shared_ptr<Service>>{}))
      for (const auto& c :
           svc->characteristics().value_or(std::vector<std::shared_ptr<Characteristic>>{})) {
        ++pending_;
        p->discoverDescriptorsForCharacteristic(c);
      }
  }
  void peripheralDidDiscoverDescriptorsForCharacteristic(const std::shared_ptr<Peripheral>&,
                                                         const std::shared_ptr<Characteristic>& c,
                                                         const std::optional<Error>& e) override {
    // Only failed descriptor answers get a line of their own. Successful ones count down, and the
    // one that reaches 0 records "ready"; a failed one is not counted, so "ready" then stays out.
    if (e)
      add("descriptors " + c->uuid().UUIDString() + errorText(e));
    if (discoverAll && !e && --pending_ == 0)
      add("ready");
  }
  void peripheralDidUpdateValueForCharacteristic(const std::shared_ptr<Peripheral>&,
                                                 const std::shared_ptr<Characteristic>& c,
                                                 const std::optional<Error>& e) override {
    add("value " + c->uuid().UUIDString() + " " + (e ? "-" : c->value().value_or(Data()).hex()) +
        errorText(e));
  }
  void peripheralDidWriteValueForCharacteristic(const std::shared_ptr<Peripheral>&,
                                                const std::shared_ptr<Characteristic>& c,
                                                const std::optional<Error>& e) override {
    add("written " + c->uuid().UUIDString() + errorText(e));
  }
  void peripheralDidUpdateNotificationStateForCharacteristic(
      const std::shared_ptr<Peripheral>&,
      const std::shared_ptr<Characteristic>& c,
      const std::optional<Error>& e) override {
    // Takes on or off from the characteristic's state at the time of the call, so after an error
    // it shows what the characteristic reports, not what was asked for.
    add("notifying " + c->uuid().UUIDString() + " " + (c->isNotifying() ? "on" : "off") +
        errorText(e));
  }
  void peripheralDidUpdateValueForDescriptor(const std::shared_ptr<Peripheral>&,
                                             const std::shared_ptr<Descriptor>& d,
                                             const std::optional<Error>& e) override {
    add("descriptor " + d->uuid().UUIDString() + " " + d->value().description() + errorText(e));
  }
  void peripheralDidWriteValueForDescriptor(const std::shared_ptr<Peripheral>&,
                                            const std::shared_ptr<Descriptor>& d,
                                            const std::optional<Error>& e) override {
    add("descriptor written " + d->uuid().UUIDString() + errorText(e));
  }
  void peripheralDidReadRSSI(const std::shared_ptr<Peripheral>&,
                             int64_t rssi,
                             const std::optional<Error>& e) override {
    add("rssi " + std::to_string(rssi) + errorText(e));
  }

  std::vector<std::shared_ptr<Peripheral>> discovered;

 private:
  // The single way into the log. Under one lock it checks the current queue, adds the time and
  // appends, so the lines stand in the order in which the calls took the lock.
  void add(const std::string& what) {
    std::lock_guard lock(mutex_);
    if (!queue_->isCurrent())
      ++offQueue_;
    events_.push_back(std::to_string(nowMs()) + " " + what);
  }

  std::shared_ptr<platform::DispatchQueue> queue_;
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  int offQueue_ = 0;
  // Answers that the current stage of the walk still waits for: services, then characteristics,
  // then descriptors.
  int pending_ = 0;
};

// A radio installed as the Bluetooth stack on a virtual clock, with helpers to make centrals.
class RadioTest : public ::testing::Test {
 protected:
  // The reset comes first, so that state left by an earlier test is dealt with before the radio is
  // installed. The radio is then in place before makeCentral creates a manager.
  RadioTest() {
    platform::testing::resetAll();
    radio = SimulatedRadio::create();
    radio->install();
  }
  // Recorders go first because they hold the centrals, which should be let go before the platform
  // is reset. The members are destroyed after this body in reverse order, so the clock outlives
  // the radio.
  ~RadioTest() override {
    recorders.clear();
    platform::testing::resetAll();
  }

  std::shared_ptr<Recorder> makeCentral(CentralManagerOptions options = {}) {
    auto queue =
        platform::DispatchQueue::create("test.central." + std::to_string(recorders.size()));
    auto recorder = std::make_shared<Recorder>(queue);
    // The recorder's central is still null while create() runs, so the delegate methods use the
    // manager they are handed instead of this field.
    recorder->central = CentralManager::create(recorder, queue, options);
    recorders.push_back(recorder);
    // Runs what the creation has scheduled, so that its calls are in the log before the caller
    // takes its own steps.
    clock->runUntilIdle();
    return recorder;
  }

  // Readings differ by one step so that a test can tell them apart: for i = 2 the values are
  // 122/82, mean 95 and pulse 62, and the fifth time field is 2. The list is set before the radio
  // gets the device; with 0 readings it is empty.
  std::shared_ptr<BloodPressureMonitor> addMonitor(int readings = 3) {
    auto monitor = BloodPressureMonitor::create();
    std::vector<BloodPressureReading> list;
    for (int i = 0; i < readings; ++i) {
      BloodPressureReading r;
      r.systolic = static_cast<uint16_t>(120 + i);
      r.diastolic = static_cast<uint16_t>(80 + i);
      r.meanArterialPressure = static_cast<uint16_t>(93 + i);
      r.timeStamp = std::array<uint16_t, 6>{2026, 12, 16, 8, static_cast<uint16_t>(i), 0};
      r.pulseRate = static_cast<uint16_t>(60 + i);
      list.push_back(r);
    }
    monitor->setReadings(list);
    radio->addDevice(monitor);
    return monitor;
  }

  // Scans from now, connects to the first report and walks the GATT database.
  std::shared_ptr<Recorder> connectedCentral() {
    auto r = makeCentral();
    // Must be set before the scan starts, since a report that arrives earlier would not lead to a
    // connection.
    r->connectOnDiscovery = true;
    r->central->scanForPeripheralsWithServices(std::nullopt);
    // Stops on success, a failed connection, a disconnect or an error whose domain ends in
    // "Domain". The recorder is returned in each case, and also when 60 virtual seconds pass, so
    // the caller should check for " ready" before relying on the connection.
    clock->runUntil(
        [&] {
          return r->contains(" ready") || r->contains(" fail") || r->contains("disconnect") ||
                 r->contains("Domain/");
        },
        std::chrono::seconds(60));
    return r;
  }

  platform::testing::VirtualClockScope clock;
  std::shared_ptr<SimulatedRadio> radio;
  std::vector<std::shared_ptr<Recorder>> recorders;
};

}  // namespace sim::testing
