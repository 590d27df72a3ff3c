// Test support for the standard-service drivers: a fixture that connects a session to a simulated
// device on the simulated radio and puts the drivers' GATT interface and service holder over it,
// a listener that records every driver result as a text line, and a scripted GATT interface for
// tests that need to hold a result back or answer it by hand.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "access/ZKMBleGatt.h"
#include "ble/BLECentral.h"
#include "ble/BLECharacteristicUuids.h"
#include "ble/BLEDeviceSession.h"
#include "ble/BLEManager.h"
#include "ble/BLEServiceUuids.h"
#include "platform/bluetooth/Peripheral.h"
#include "stp/ZKMBleStpServiceEx.h"
#include "stp/ZKMSigBas.h"
#include "stp/ZKMSigBls.h"
#include "stp/ZKMSigBlsK.h"
#include "stp/ZKMSigCts.h"
#include "stp/ZKMSigDis.h"
#include "tests/BleTestSupport.h"
#include "tracking/BLEErrorInfo.h"

namespace velmo::testing::stp {

using platform::Data;
using platform::bluetooth::BluetoothUUID;

// Joins the two numbers without scaling and leaves a zero exponent out: mantissa 120 with exponent
// 0 gives "120", mantissa 1205 with exponent -1 gives "1205e-1". Equal values held differently,
// such as 120 and 12e1, therefore give different text.
inline std::string sfloatText(const ZKMStpSFloat& v) {
  return std::to_string(v.mantissa) + (v.exponent ? "e" + std::to_string(v.exponent) : "");
}

// Every listener of the drivers in one object; each call becomes a line.
class Recorder : public ZKMBlsMeasurementListener,
                 public ZKMBlsKMeasurementListener,
                 public ZKMCurrentTimeSetListener,
                 public ZKMCurrentTimeGetListener,
                 public ZKMCurrentTimeNotifyListener,
                 public ZKMSystemIdGetListener,
                 public ZKMBatteryLevelListener {
 public:
  // The feature may be null and then reads "none", but m is dereferenced unchecked and must be
  // set.
  void onGet(const std::shared_ptr<BloodPressureFeatureAnalyzer>& feature,
             const std::shared_ptr<BloodPressureMeasurementAnalyzer>& m) override {
    add("bls " + sfloatText(m->systolic) + "/" + sfloatText(m->diastolic) + " feature " +
        (feature ? std::to_string(feature->bloodPressureFeature.bodyMovementDetectionSupportBit)
                 : std::string("none")));
    // Taken only after add() has returned, because add() locks the same non-recursive mutex and
    // would deadlock if it were already held.
    std::lock_guard lock(mutex);
    // A null feature is stored too, so features gets one entry for each "bls" line.
    features.push_back(feature);
  }
  // Each absent part leaves a " -" in its place, so the position tells which one is missing. Only
  // m2, without a low patient id, gives "blsk - - ? -".
  void onGet(const std::shared_ptr<BloodPressureKFeatureAnalyzer>& feature,
             const std::shared_ptr<BloodPressureKMeasurement1Analyzer>& m1,
             const std::shared_ptr<BloodPressureKMeasurement2Analyzer>& m2,
             const std::shared_ptr<BloodPressureKMeasurement3Analyzer>& m3) override {
    add(std::string("blsk") + (feature ? " feature" : " -") +
        (m1 ? " " + sfloatText(m1->systolic) + "/" + sfloatText(m1->diastolic) : " -") +
        (m2 ? " " + m2->patientIdLow.value_or("?") : " -") +
        (m3 ? " " + m3->patientIdHigh.value_or("?") : " -"));
  }
  void onFinish(bool result) override { add(std::string("finish ") + (result ? "yes" : "no")); }
  void onSet(bool ok) override { add(std::string("set ") + (ok ? "yes" : "no")); }
  void onGet(const std::shared_ptr<CurrentTimeAnalyzer>& time, bool ok) override {
    // The cast drops any fraction of a second; a null time with a failed result gives "time none
    // no".
    add("time " +
        (time ? std::to_string(static_cast<int64_t>(time->mDate.timeIntervalSince1970))
              : std::string("none")) +
        (ok ? " yes" : " no"));
  }
  void onEnable(bool ok) override { add(std::string("enable ") + (ok ? "yes" : "no")); }
  // Keeps two cases apart: no analyzer at all gives "none", an analyzer without an id gives
  // "<empty>".
  void onGet(const std::shared_ptr<SystemIdAnalyzer>& id, bool ok) override {
    add("systemid " + (id ? id->mSystemId.value_or("<empty>") : std::string("none")) +
        (ok ? " yes" : " no"));
  }
  void onGet(const std::shared_ptr<BatteryLevelAnalyzer>& level, bool ok) override {
    add("battery " + (level ? std::to_string(level->percentage) : std::string("none")) +
        (ok ? " yes" : " no"));
  }

  // Every handler writes through here, so the lines stand in the order in which the calls reached
  // the lock.
  void add(const std::string& line) {
    std::lock_guard lock(mutex);
    lines_.push_back(line);
  }
  // Returns a copy made under the lock, so a test can inspect it while further results arrive.
  std::vector<std::string> lines() {
    std::lock_guard lock(mutex);
    return lines_;
  }

  // Guards lines_ and features. Code that reads features directly must take it or wait until no
  // more results can arrive.
  std::mutex mutex;
  std::vector<std::string> lines_;
  std::vector<std::shared_ptr<BloodPressureFeatureAnalyzer>> features;
};

// Connects a session to `device` and builds the GATT interface and holder over it.
class StpDriverFixture : public BleFixture {
 protected:
  // Leaves every field below set if it succeeds. The ASSERT macros return from this method only,
  // so after a failure the calling test carries on with the later fields still null.
  void connect(const std::shared_ptr<sim::SimulatedDevice>& device) {
    radio->addDevice(device);
    radio->markKnown(device->identifier());
    manager = BLEManager::getInstance();
    clock->runUntilIdle();
    // The peripheral is fetched by identifier and no scan is started, which is why the device is
    // added to the radio and marked known first.
    auto found = manager->getBleCentral()->getRetrieve({device->identifier()});
    ASSERT_EQ(found.size(), 1u);
    session = BLEDeviceSession::create(found.front(), std::nullopt, -50);
    // This checks only that the request was accepted; the connection itself comes later, as the
    // clock runs.
    ASSERT_EQ(session->connect(0, 30)->errorCode(), 0x200000000);
    // The limit makes a session that never connects fail the assertion instead of waiting for
    // ever.
    ASSERT_TRUE(
        clock->runUntil([&] { return session->getDeviceState() == BLEDevice::STATE_CONNECTED; },
                        std::chrono::seconds(60)));
    // Work still queued when the state changed is finished here, before anything can make a
    // request through the GATT interface.
    clock->runUntilIdle();
    gatt = ZKMBleGatt::create(session);
    holder = std::make_shared<ZKMBleStpServiceEx>(gatt, 1);
    recorder = std::make_shared<Recorder>();
  }
  // Releases the objects in the reverse order of their construction, each before the one it was
  // built on, and all before the base fixture is torn down.
  void TearDown() override {
    holder.reset();
    gatt.reset();
    session.reset();
    BleFixture::TearDown();
  }

  // These pointers are null until connect() has run; TearDown() copes with that, since resetting a
  // null pointer does nothing.
  std::shared_ptr<BLEManager> manager;
  std::shared_ptr<BLEDeviceSession> session;
  std::shared_ptr<ZKMBleGatt> gatt;
  std::shared_ptr<ZKMBleStpServiceEx> holder;
  std::shared_ptr<Recorder> recorder;
};

// A GATT interface that keeps every request and lets the test answer it.
class ScriptedGatt : public ZKMBleGattInterface {
 public:
  // The methods below fill this by position, so changing the order of the fields means changing
  // all three of them.
  struct Request {
    std::string kind;  // "notify", "read", "write"
    std::string characteristic;
    bool enable = false;
    Data data;
    // Empty if the caller passed no callback, so a test must know that one was given before it
    // calls it.
    ZKMBleGattCallback first;   // notify, read or write callback
    ZKMBleGattCallback change;  // change callback of a notification switch
  };

  // The service UUID is not kept, so requests for the same characteristic under two services look
  // alike in the record.
  bool enableNotification(const BluetoothUUID&,
                          const BluetoothUUID& c,
                          bool enable,
                          ZKMBleGattCallback notifyCallback,
                          ZKMBleGattCallback changeCallback) override {
    return take({"notify", c.UUIDString(), enable, {}, notifyCallback, changeCallback});
  }
  bool readCharacteristic(const BluetoothUUID&,
                          const BluetoothUUID& c,
                          ZKMBleGattCallback callback) override {
    return take({"read", c.UUIDString(), false, {}, callback, nullptr});
  }
  bool writeCharacteristic(const BluetoothUUID&,
                           const BluetoothUUID& c,
                           const Data& data,
                           ZKMBleGattCallback callback) override {
    return take({"write", c.UUIDString(), false, data, callback, nullptr});
  }

  // No callback runs here. A refused request returns false and leaves no trace; an accepted one
  // stays unanswered until the test calls its stored callback.
  bool take(Request r) {
    if (refuse)
      return false;
    requests.push_back(std::move(r));
    return true;
  }

  bool refuse = false;
  // In the order of the requests, and never emptied here. A callback that makes another request
  // appends to this vector and may move its elements, so copy a callback out before calling it.
  std::vector<Request> requests;
};

}  // namespace velmo::testing::stp
