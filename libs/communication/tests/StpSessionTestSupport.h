// Test support for the standard-mode sessions: a device access object and a standard-profile link
// device that record what the session asks of them and keep the listeners it hands over, so a
// test plays the device's part by calling those listeners; an application that records every
// callback; and a fixture on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "access/ZKMDevice.h"
#include "access/ZKMOnDeviceStateChangeCallback.h"
#include "api/ErrorInfo.h"
#include "api/MBRTDevice.h"
#include "api/MBRTResume.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "stp/ZKMGlsMeasurementListener.h"
#include "stp/ZKMPlxsMeasurementListener.h"
#include "stp/ZKMRacpDeleteStoredRecordsListener.h"
#include "stp/ZKMRacpNumberOfStoredRecordsListener.h"
#include "stp/ZKMSigBas.h"
#include "stp/ZKMSigBls.h"
#include "stp/ZKMSigBlsK.h"
#include "stp/ZKMSigCts.h"
#include "stp/ZKMSigDis.h"
#include "stp/ZKMStpDevice.h"
#include "util/DebugLog.h"

namespace velmo::testing::stp {

using platform::Array;
using platform::Data;
using platform::Dictionary;
using platform::Value;

// The parameter is 64 bits wide because codes such as 0x200000006 do not fit into 32.
inline std::shared_ptr<ErrorInfo> code(int64_t c) {
  return std::make_shared<ErrorInfo>(c);
}

// The link device: services it offers, the requests made, the last listener of each kind.
class FakeStpDevice : public ZKMStpDevice {
 public:
  // The names are matched against the service argument that each request passes to take(): "dis",
  // "cts", "bas", "bls", "blsk", "gls" and "plxs".
  explicit FakeStpDevice(std::set<std::string> services) : services_(std::move(services)) {}

  // Returns a copy made under the lock, so a caller can walk through it while further requests are
  // being recorded.
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // Compares the whole text, so a glucose request has to be named with its sequence number. The
  // list is not cleared between steps: a request made once counts as asked for the rest of the
  // test.
  bool asked(const std::string& request) const {
    for (const auto& r : requests())
      if (r == request)
        return true;
    return false;
  }

  std::shared_ptr<ErrorInfo> disGetSystemId(
      const std::shared_ptr<ZKMSystemIdGetListener>& l) override {
    return take("disGetSystemId", "dis", systemId, l);
  }
  // The date is dropped, so a test can see that the time was written but not which time.
  std::shared_ptr<ErrorInfo> ctsSetTime(
      const std::optional<platform::Date>&,
      const std::shared_ptr<ZKMCurrentTimeSetListener>& l) override {
    return take("ctsSetTime", "cts", timeSet, l);
  }
  std::shared_ptr<ErrorInfo> ctsNotifyTime(
      const std::shared_ptr<ZKMCurrentTimeNotifyListener>& l) override {
    return take("ctsNotifyTime", "cts", timeNotify, l);
  }
  std::shared_ptr<ErrorInfo> basGetBatteryLevel(
      const std::shared_ptr<ZKMBatteryLevelListener>& l) override {
    return take("basGetBatteryLevel", "bas", battery, l);
  }
  // Shares its slot with basGetBatteryLevel; the later of the two requests replaces the listener,
  // and only the recorded name tells them apart.
  std::shared_ptr<ErrorInfo> basNotifyBatteryLevel(
      const std::shared_ptr<ZKMBatteryLevelListener>& l) override {
    return take("basNotifyBatteryLevel", "bas", battery, l);
  }
  std::shared_ptr<ErrorInfo> blsGetMeasurement(
      const std::shared_ptr<ZKMBlsMeasurementListener>& l) override {
    return take("blsGetMeasurement", "bls", bls, l);
  }
  std::shared_ptr<ErrorInfo> blskGetMeasurement(
      const std::shared_ptr<ZKMBlsKMeasurementListener>& l) override {
    return take("blskGetMeasurement", "blsk", blsK, l);
  }
  // The sequence number becomes part of the recorded text: 12 gives "glsGetMeasurement 12".
  std::shared_ptr<ErrorInfo> glsGetMeasurement(
      int64_t sequenceNumber,
      const std::shared_ptr<ZKMGlsMeasurementListener>& l) override {
    return take("glsGetMeasurement " + std::to_string(sequenceNumber), "gls", gls, l);
  }
  std::shared_ptr<ErrorInfo> glsGetNumberOfStoredRecords(
      int64_t sequenceNumber,
      const std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener>& l) override {
    return take("glsGetNumberOfStoredRecords " + std::to_string(sequenceNumber), "gls", count, l);
  }
  std::shared_ptr<ErrorInfo> plxsGetMeasurement(
      const std::shared_ptr<ZKMPlxsMeasurementListener>& l) override {
    return take("plxsGetMeasurement", "plxs", plxs, l);
  }
  std::shared_ptr<ErrorInfo> plxsDeleteStoredRecords(
      const std::shared_ptr<ZKMRacpDeleteStoredRecordsListener>& l) override {
    return take("plxsDeleteStoredRecords", "plxs", remove, l);
  }
  // Uses the same slot as the glucose count request, so a test offering both services finds the
  // latest listener there.
  std::shared_ptr<ErrorInfo> plxsGetNumberOfStoredRecords(
      const std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener>& l) override {
    return take("plxsGetNumberOfStoredRecords", "plxs", count, l);
  }

  // The last listener handed over for each kind of request.
  std::shared_ptr<ZKMSystemIdGetListener> systemId;
  // A slot stays null until a request of its kind has been accepted, so check it or asked() before
  // calling through it. The fake holds the listener strongly, as the test on session lifetime
  // requires.
  std::shared_ptr<ZKMCurrentTimeSetListener> timeSet;
  std::shared_ptr<ZKMCurrentTimeNotifyListener> timeNotify;
  std::shared_ptr<ZKMBatteryLevelListener> battery;
  std::shared_ptr<ZKMBlsMeasurementListener> bls;
  std::shared_ptr<ZKMBlsKMeasurementListener> blsK;
  std::shared_ptr<ZKMGlsMeasurementListener> gls;
  std::shared_ptr<ZKMPlxsMeasurementListener> plxs;
  std::shared_ptr<ZKMRacpNumberOfStoredRecordsListener> count;
  std::shared_ptr<ZKMRacpDeleteStoredRecordsListener> remove;

 private:
  // Common path of all requests. It notes the request, keeps the listener and returns at once
  // without calling it; the answer comes when the test calls the listener. Slot and listener must
  // have the same type L.
  template <typename L>
  std::shared_ptr<ErrorInfo> take(const std::string& request,
                                  const std::string& service,
                                  std::shared_ptr<L>& slot,
                                  const std::shared_ptr<L>& listener) {
    // A service that is not offered leaves no trace: the slot is untouched and asked() stays
    // false. With no "dis", for example, disGetSystemId returns 0x10000000B and systemId stays
    // null. The set is filled in the constructor and not changed later, so it is read without the
    // lock.
    if (!services_.count(service))
      return code(0x10000000B);
    // Name and listener are stored under one lock, before the request returns as accepted.
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    slot = listener;
    return code(0x100000000);
  }

  std::set<std::string> services_;
  // Mutable because requests() is const and still has to lock.
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

// The device access object: connects and cancels on request; the test reports its states.
class FakeZkmDevice : public ZKMDevice {
 public:
  explicit FakeZkmDevice(std::set<std::string> services)
      : stp(std::make_shared<FakeStpDevice>(std::move(services))) {}

  // A missing dictionary is recorded as an empty one, so the size of parameters equals the number
  // of calls.
  std::shared_ptr<ErrorInfo> setDeviceParameter(const std::optional<Dictionary>& p) override {
    std::lock_guard lock(mutex);
    parameters.push_back(p.value_or(Dictionary()));
    return code(0x100000000);
  }
  Dictionary getDeviceParameter(const std::optional<std::vector<std::string>>&) override {
    return {};
  }
  // Records the call and returns connectResult, but leaves the state alone: a connection comes
  // about only when the test calls report().
  std::shared_ptr<ErrorInfo> connect(int64_t mode, int64_t protocol, int64_t timeout) override {
    std::lock_guard lock(mutex);
    connects.push_back(std::to_string(mode) + "," + std::to_string(protocol) + "," +
                       std::to_string(timeout));
    return code(connectResult);
  }
  std::shared_ptr<ErrorInfo> connect(int64_t mode,
                                     const std::optional<Data>&,
                                     int64_t protocol,
                                     int64_t timeout) override {
    // Delegates without locking, because the other overload takes the same non-recursive mutex.
    // The data argument is not recorded.
    return connect(mode, protocol, timeout);
  }
  std::shared_ptr<ErrorInfo> connectCancel(const std::shared_ptr<ErrorInfo>& reason) override {
    std::lock_guard lock(mutex);
    // -1 marks a missing reason, which keeps it distinct from a reason with code 0.
    cancels.push_back(reason ? reason->errorCode() : -1);
    return code(0x100000000);
  }
  std::shared_ptr<ZKMJlpDevice> getJlpApi() override { return nullptr; }
  // The same link device is returned on each call and in any state, so listeners stored in it stay
  // reachable through stp after a disconnect.
  std::shared_ptr<ZKMStpDevice> getStpApi() override { return stp; }
  void setOnDeviceStateChangeCallback(
      const std::shared_ptr<ZKMOnDeviceStateChangeCallback>& callback) override {
    std::lock_guard lock(mutex);
    // Held weakly, so that registering a receiver does not keep the session alive.
    receiver = callback;
  }
  int64_t getDeviceState() const override { return state.load(); }
  std::string getDeviceAddress() const override { return "AABBCCDD-0001"; }

  // Reports a change of the connection state to the receiver, as the access object does.
  void report(int64_t newState, std::shared_ptr<ErrorInfo> reason = code(0x100000000)) {
    // The exchange sets the new state and yields the old one in a single step. In state 3,
    // report(4) passes 3 and 4. getDeviceState() already returns the new value when the receiver
    // is called.
    int64_t old = state.exchange(newState);
    std::shared_ptr<ZKMOnDeviceStateChangeCallback> r;
    {
      // The lock covers only the copy of the receiver. It must be free during the callback,
      // because a receiver that calls connect() or connectCancel() from there would need it again.
      std::lock_guard lock(mutex);
      r = receiver.lock();
    }
    // With no receiver, or one already destroyed, the report changes the state and nothing else.
    if (r)
      r->onDeviceStateChange(old, newState, 1, reason);
  }

  std::shared_ptr<FakeStpDevice> stp;
  std::atomic<int64_t> state{1};
  // A test can set this before connecting to have the request answered with another code.
  int64_t connectResult = 0x100000000;
  std::mutex mutex;
  std::vector<std::string> connects;
  std::vector<int64_t> cancels;
  std::vector<Dictionary> parameters;
  std::weak_ptr<ZKMOnDeviceStateChangeCallback> receiver;
};

// Every callback of the application, recorded.
class App : public MBRTOnConnectStateChangeCallback,
            public MBRTOnGetProductIndexCallback,
            public MBRTOnGetDeviceSettingCallback,
            public MBRTOnGetVitalDataCallback,
            public MBRTOnGetVitalDataCompletedCallback,
            public MBRTOnGetVitalDataResumeCallback,
            public MBRTOnSetDeviceSettingCallback {
 public:
  void onConnectStateChange(int64_t oldState,
                            int64_t newState,
                            int64_t,
                            ErrorInfoPtr status) override {
    std::lock_guard lock(mutex);
    // Written as old->new, for example "1->2", so that a test can compare the whole path in one
    // list.
    states.push_back(std::to_string(oldState) + "->" + std::to_string(newState));
    // A null status is stored as -1, so states and stateCodes keep equal length and matching
    // indexes.
    stateCodes.push_back(status ? status->errorCode() : -1);
  }
  void onGetProductIndex(const std::string& serialId, ErrorInfoPtr) override {
    std::lock_guard lock(mutex);
    productIndexes.push_back(serialId);
  }
  void onGetDeviceSetting(const Dictionary& setting, ErrorInfoPtr) override {
    std::lock_guard lock(mutex);
    deviceSettings.push_back(setting);
  }
  void onGetVitalData(const Dictionary& vitalData, ErrorInfoPtr) override {
    std::lock_guard lock(mutex);
    // Both forms of onGetVitalData append to records, but this one adds nothing to totals, reads
    // or recordResumes. Their indexes line up with records only when just the resume form was
    // called.
    records.push_back(vitalData);
  }
  std::optional<int64_t> onGetVitalDataCompleted(const Dictionary& info,
                                                 std::shared_ptr<QMVTimeSetting>,
                                                 bool,
                                                 ErrorInfoPtr error) override {
    std::lock_guard lock(mutex);
    completions.push_back(info);
    completionCodes.push_back(error ? error->errorCode() : -1);
    // The application gives no value back; the time setting object and the flag are not recorded.
    return std::nullopt;
  }
  void onGetVitalData(const Dictionary& vitalData,
                      std::shared_ptr<MBRTResume> resume,
                      int64_t total,
                      int64_t read,
                      ErrorInfoPtr) override {
    std::lock_guard lock(mutex);
    records.push_back(vitalData);
    totals.push_back(total);
    reads.push_back(read);
    recordResumes.push_back(resume);
  }
  void onGetVitalDataCompleted(const std::vector<std::shared_ptr<MBRTResume>>& resumes,
                               const Dictionary& setting,
                               bool,
                               ErrorInfoPtr error) override {
    std::lock_guard lock(mutex);
    // Completions of reads with and without resume share one list; the resumes themselves go to
    // resumeLists.
    completions.push_back(setting);
    completionCodes.push_back(error ? error->errorCode() : -1);
    resumeLists.push_back(resumes);
  }
  void onSetDeviceSetting(const Dictionary& setting, bool isTimeSetting, ErrorInfoPtr) override {
    std::lock_guard lock(mutex);
    // The settings dictionary joins the read completions, but no code is added. In a test that
    // writes settings, completionCodes is therefore shorter than completions.
    completions.push_back(setting);
    timeSettings.push_back(isTimeSetting);
  }

  // Public so that a test can hold it while it reads the lists below. It is not recursive: release
  // it before calling run().
  std::mutex mutex;
  std::vector<std::string> states;
  std::vector<int64_t> stateCodes;
  std::vector<std::string> productIndexes;
  std::vector<Dictionary> deviceSettings;
  std::vector<Dictionary> records;
  std::vector<int64_t> totals;
  std::vector<int64_t> reads;
  std::vector<std::shared_ptr<MBRTResume>> recordResumes;
  std::vector<Dictionary> completions;
  std::vector<int64_t> completionCodes;
  std::vector<std::vector<std::shared_ptr<MBRTResume>>> resumeLists;
  std::vector<bool> timeSettings;
};

// Builds the expected form of one measured item. Comparison covers the whole dictionary, so an
// extra or missing key fails the test as well.
inline Value item(int64_t measurement, int64_t exponent, int64_t unit) {
  return Value(Dictionary{
      {"measurement", Value(measurement)}, {"exponent", Value(exponent)}, {"unit", Value(unit)}});
}

// The data is text here, not a number as in item(): a battery level of 80 is expected as "80".
inline Value setting(const std::string& data) {
  return Value(Dictionary{{"data", Value(data)}, {"exponent", Value(0)}, {"unit", Value(0)}});
}

inline Data bytes(const std::string& hex) {
  // The result is dereferenced unchecked, so the text must be well-formed hex.
  return *Data::fromHex(hex);
}

class StpSessionFixture : public ::testing::Test {
 protected:
  // Each test starts from reset global state and its own temporary directory, so files written by
  // one session are not found by the next test. Derived fixtures must call this before they create
  // a session.
  void SetUp() override {
    platform::testing::resetAll();
    platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("stpsession"));
  }
  // The order matters: pending work runs first, while the state it uses still exists, then the log
  // is flushed, and only then is the global state reset.
  void TearDown() override {
    clock->runUntilIdle();
    DebugLog::flush();
    platform::testing::resetAll();
  }
  // Works off everything queued on the virtual clock. Requests and callbacks pass through queues,
  // so tests call this after each step before looking at the result.
  void run() { clock->runUntilIdle(); }

  // Declared before app, so it is destroyed after it; members of derived fixtures, such as a
  // session, are gone before both.
  platform::testing::VirtualClockScope clock;
  std::shared_ptr<App> app = std::make_shared<App>();
};

}  // namespace velmo::testing::stp
