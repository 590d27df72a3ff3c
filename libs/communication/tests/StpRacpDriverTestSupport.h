// Test support for the glucose and pulse-oximeter drivers: a fixture that connects a device
// session to a simulated device and puts the drivers' GATT interface over it; a listener that
// records every result as a text line; and a scripted GATT interface that accepts or refuses
// requests and lets a test hand results to the stored callbacks directly.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "access/ZKMBleGatt.h"
#include "ble/BLECentral.h"
#include "ble/BLEDeviceSession.h"
#include "ble/BLEManager.h"
#include "stp/ZKMGlsMeasurementListener.h"
#include "stp/ZKMPlxsMeasurementListener.h"
#include "stp/ZKMRacpDeleteStoredRecordsListener.h"
#include "stp/ZKMRacpNumberOfStoredRecordsListener.h"
#include "tests/BleTestSupport.h"
#include "tracking/BLEErrorInfo.h"

namespace velmo::testing::racp {

using platform::Data;
using platform::bluetooth::BluetoothUUID;

// Records every listener call as one line:
//   "glucose <sequence number> <meal or -> <concentration mantissa>" (meal "-" without context),
//   "spot <SpO2> <pulse rate> <stored|live>", "finish <ok|fail>", "count <n> <ok|fail>",
//   "delete <ok|fail>".
class Results : public ZKMGlsMeasurementListener,
                public ZKMPlxsMeasurementListener,
                public ZKMRacpNumberOfStoredRecordsListener,
                public ZKMRacpDeleteStoredRecordsListener {
 public:
  void onGet(const std::shared_ptr<GlucoseFeatureAnalyzer>& feature,
             const std::shared_ptr<GlucoseMeasurementAnalyzer>& measurement,
             const std::shared_ptr<GlucoseMeasurementContextAnalyzer>& context) override {
    std::string line = "glucose " + std::to_string(measurement->mSequenceNumber) + " " +
                       (context ? std::to_string(context->mMeal) : std::string("-")) + " " +
                       std::to_string(measurement->mGlucoseConcentration.mantissa);
    if (!feature)
      line += " nofeature";
    add(line);
  }
  void onGet(const std::shared_ptr<PulseOximeterFeaturesAnalyzer>& features,
             const std::shared_ptr<PulseOximeterSpotCheckMeasurementAnalyzer>& m) override {
    bool stored = m->mMeasurementStatus && m->mMeasurementStatus->mDatafromMeasurementStorageBit;
    std::string line = "spot " + std::to_string(m->mSpO2.mantissa) + " " +
                       std::to_string(m->mPulseRate.mantissa) + (stored ? " stored" : " live");
    if (!features)
      line += " nofeature";
    add(line);
  }
  void onFinish(bool isSuccess) override { add(std::string("finish ") + okText(isSuccess)); }
  void onGet(int32_t count, bool isSuccess) override {
    add("count " + std::to_string(count) + " " + okText(isSuccess));
  }
  void onDelete(bool isSuccess) override { add(std::string("delete ") + okText(isSuccess)); }

  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  static const char* okText(bool ok) { return ok ? "ok" : "fail"; }
  void add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }

  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// A GATT interface with no device behind it. Requests are recorded ("notify 2a18 on",
// "read 2a51", "write 2a52 0103010500") and accepted unless their characteristic is listed in
// `refused`; a test then hands values to the stored callbacks. Characteristics are named by the
// lower-case text of their UUID.
class ScriptedGatt : public ZKMBleGattInterface {
 public:
  bool enableNotification(const BluetoothUUID&,
                          const BluetoothUUID& characteristic,
                          bool enable,
                          ZKMBleGattCallback,
                          ZKMBleGattCallback changeCallback) override {
    auto name = nameOf(characteristic);
    std::lock_guard lock(mutex_);
    requests_.push_back("notify " + name + (enable ? " on" : " off"));
    if (refused.count(name))
      return false;
    if (enable && changeCallback)
      change_[name] = changeCallback;
    else
      change_.erase(name);
    return true;
  }
  bool readCharacteristic(const BluetoothUUID&,
                          const BluetoothUUID& characteristic,
                          ZKMBleGattCallback callback) override {
    auto name = nameOf(characteristic);
    std::lock_guard lock(mutex_);
    requests_.push_back("read " + name);
    if (refused.count(name))
      return false;
    read_[name] = callback;
    return true;
  }
  bool writeCharacteristic(const BluetoothUUID&,
                           const BluetoothUUID& characteristic,
                           const Data& data,
                           ZKMBleGattCallback) override {
    auto name = nameOf(characteristic);
    std::lock_guard lock(mutex_);
    requests_.push_back("write " + name + " " + data.hex());
    return refused.count(name) == 0;
  }

  // Answers the pending read of the characteristic; false when none is pending.
  bool answerRead(const std::string& name, std::optional<Data> value, bool ok = true) {
    ZKMBleGattCallback callback;
    {
      std::lock_guard lock(mutex_);
      auto found = read_.find(name);
      if (found == read_.end())
        return false;
      callback = found->second;
      read_.erase(found);
    }
    callback(value, ok);
    return true;
  }
  // Delivers a value to the characteristic's change callback; false when there is none.
  bool deliver(const std::string& name, std::optional<Data> value, bool ok = true) {
    ZKMBleGattCallback callback;
    {
      std::lock_guard lock(mutex_);
      auto found = change_.find(name);
      if (found == change_.end())
        return false;
      callback = found->second;
    }
    callback(value, ok);
    return true;
  }
  bool deliverHex(const std::string& name, const std::string& hex) {
    return deliver(name, Data::fromHex(hex));
  }
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  void clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
  }

  std::set<std::string> refused;

 private:
  static std::string nameOf(const BluetoothUUID& uuid) {
    std::string text = uuid.UUIDString();
    for (auto& c : text)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }

  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::map<std::string, ZKMBleGattCallback> change_;
  std::map<std::string, ZKMBleGattCallback> read_;
};

// A device session connected to a simulated device on the simulated radio, with the drivers'
// GATT interface over it.
class RacpDeviceTest : public BleFixture {
 protected:
  void TearDown() override {
    gatt.reset();
    session.reset();
    BleFixture::TearDown();
  }

  void connect(const std::shared_ptr<sim::SimulatedDevice>& device) {
    radio->addDevice(device);
    radio->markKnown(device->identifier());
    auto manager = BLEManager::getInstance();
    clock->runUntilIdle();
    auto found = manager->getBleCentral()->getRetrieve({device->identifier()});
    ASSERT_EQ(found.size(), 1u);
    session = BLEDeviceSession::create(found.front(), std::nullopt, -50);
    ASSERT_EQ(session->connect(0, 30)->errorCode(), 0x200000000);
    ASSERT_TRUE(
        clock->runUntil([&] { return session->getDeviceState() == BLEDevice::STATE_CONNECTED; },
                        std::chrono::seconds(120)));
    clock->runUntilIdle();
    gatt = ZKMBleGatt::create(session);
  }

  std::shared_ptr<BLEDeviceSession> session;
  std::shared_ptr<ZKMBleGatt> gatt;
  std::shared_ptr<Results> results = std::make_shared<Results>();
};

}  // namespace velmo::testing::racp
