// Test support for the device session: a simulated monitor offering 1800, 180A (firmware and
// software revision strings), 181D including 181B, and 1810; an owner that records state reports
// and GATT results; and a fixture holding a session of that monitor.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "api/BLESettingKeys.h"
#include "ble/BLECentral.h"
#include "ble/BLEDeviceSession.h"
#include "ble/BLEManager.h"
#include "ble/BLEService.h"
#include "platform/bluetooth/BluetoothError.h"
#include "platform/bluetooth/Peripheral.h"
#include "sim/radio/SimulatedDevice.h"
#include "tests/BleTestSupport.h"
#include "tracking/BLEErrorInfo.h"
#include "tracking/BLETrackingData.h"
#include "tracking/BQRecord.h"

namespace velmo::testing::session {

using platform::Data;
using platform::bluetooth::ATTError;
using platform::bluetooth::BluetoothUUID;
using platform::bluetooth::CharacteristicProperty::Indicate;
using platform::bluetooth::CharacteristicProperty::Read;
using platform::bluetooth::CharacteristicProperty::Write;

inline const BluetoothUUID kGenericAccess{0x1800};
inline const BluetoothUUID kDeviceName{0x2A00};
inline const BluetoothUUID kDeviceInformation{0x180A};
inline const BluetoothUUID kFirmware{0x2A26};
inline const BluetoothUUID kSoftware{0x2A28};
inline const BluetoothUUID kWeightScale{0x181D};
inline const BluetoothUUID kBodyComposition{0x181B};
inline const BluetoothUUID kControlPoint{0x2A9F};
inline const BluetoothUUID kBodyMeasurement{0x2A9C};
inline const BluetoothUUID kBloodPressure{0x1810};
inline const BluetoothUUID kMeasurement{0x2A35};
inline const BluetoothUUID kFeature{0x2A49};

// A monitor offering 1800, 180A (firmware and software revision strings), 181D including 181B,
// and 1810.
inline std::shared_ptr<sim::SimulatedDevice> makeMonitor() {
  auto device = std::make_shared<sim::SimulatedDevice>("Monitor-7");
  auto& db = device->database();
  auto access = db.addService(kGenericAccess);
  db.addCharacteristic(access, kDeviceName, Read, Data::fromString("Monitor-7"));
  auto info = db.addService(kDeviceInformation);
  db.addCharacteristic(info, kFirmware, Read, Data::fromString("1.0.2"));
  db.addCharacteristic(info, kSoftware, Read, Data::fromString("2.3"));
  auto body = db.addService(kBodyComposition, false);
  db.addCharacteristic(body, kBodyMeasurement, Indicate);
  auto scale = db.addService(kWeightScale);
  db.addIncludedService(scale, body);
  db.addCharacteristic(scale, kControlPoint, Write | Indicate);
  auto bp = db.addService(kBloodPressure);
  db.addCharacteristic(bp, kMeasurement, Indicate);
  db.addCharacteristic(bp, kFeature, Read, *Data::fromHex("0300"));
  return device;
}

// Records state reports and GATT results as text lines with virtual times.
class Owner : public BLEOnDeviceStateChangeCallback, public BLEOnGattCommunicationCallback {
 public:
  void onDeviceStateChange(uint64_t oldState,
                           uint64_t newState,
                           int64_t event,
                           const std::shared_ptr<ErrorInfo>& err) override {
    std::lock_guard lock(mutex);
    states.push_back(std::to_string(oldState) + "->" + std::to_string(newState));
    events.push_back(event);
    lastError = err;
  }
  void onCharacteristicChanged(const std::shared_ptr<BLECharacteristic>& c,
                               const platform::Value& value,
                               const std::shared_ptr<ErrorInfo>& e) override {
    add("value " + c->getUuid() + " " + value.asData()->hex() + " " + e->toString());
  }
  void onCharacteristicWrite(const std::shared_ptr<BLECharacteristic>& c,
                             const std::shared_ptr<ErrorInfo>& e) override {
    add("written " + c->getUuid() + " " + e->toString());
  }
  void add(const std::string& line) {
    std::lock_guard lock(mutex);
    gatt.push_back(line);
  }
  std::vector<std::string> stateList() {
    std::lock_guard lock(mutex);
    return states;
  }
  std::vector<std::string> gattList() {
    std::lock_guard lock(mutex);
    return gatt;
  }

  std::mutex mutex;
  std::vector<std::string> states;
  std::vector<int64_t> events;
  std::vector<std::string> gatt;
  std::shared_ptr<ErrorInfo> lastError;
};

class BleSessionTest : public BleFixture {
 protected:
  void SetUp() override {
    BleFixture::SetUp();
    monitor = makeMonitor();
    radio->addDevice(monitor);
    radio->markKnown(monitor->identifier());
    manager = BLEManager::getInstance();
    clock->runUntilIdle();
    platform::Dictionary p;
    p.set(BLESettingKeys::DISCOVER_INCLUDE_SERVICE_LIST(), platform::Array{"181d"});
    BLEDevice::setParameter(p);
    auto found = manager->getBleCentral()->getRetrieve({monitor->identifier()});
    ASSERT_EQ(found.size(), 1u);
    session = BLEDeviceSession::create(found.front(), std::nullopt, -50);
    owner = std::make_shared<Owner>();
    session->setOnDeviceStateChangeCallback(owner);
    session->setOnGattCommunicationCallback(owner);
  }
  void TearDown() override {
    session.reset();
    BleFixture::TearDown();
  }

  bool runUntilState(int64_t state, std::chrono::seconds limit = std::chrono::seconds(120)) {
    return clock->runUntil([&] { return session->getDeviceState() == state; }, limit);
  }
  void connectAndWait() {
    ASSERT_EQ(session->connect(0, 30)->errorCode(), 0x200000000);
    ASSERT_TRUE(runUntilState(BLEDevice::STATE_CONNECTED));
    clock->runUntilIdle();
  }
  std::shared_ptr<BLECharacteristic> characteristic(const BluetoothUUID& s,
                                                    const BluetoothUUID& c) {
    return session->searchBLECharacteristic(s, c);
  }
  int64_t lastCode() {
    std::lock_guard lock(owner->mutex);
    return owner->lastError ? owner->lastError->errorCode() : -1;
  }

  std::shared_ptr<sim::SimulatedDevice> monitor;
  std::shared_ptr<BLEManager> manager;
  std::shared_ptr<BLEDeviceSession> session;
  std::shared_ptr<Owner> owner;
};

}  // namespace velmo::testing::session
