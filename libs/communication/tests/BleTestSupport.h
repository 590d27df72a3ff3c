// Test support for the Bluetooth core: a fixture with the virtual clock, a fresh sandbox and the
// simulated radio installed, and a scan listener that records what it is told with the virtual
// time of each call.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "api/ErrorInfo.h"
#include "ble/BLEAdvertiseDataKeys.h"
#include "ble/BLEDevice.h"
#include "ble/BLEOnScanListener.h"
#include "platform/app/ApplicationState.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "sim/radio/SimulatedDevice.h"
#include "sim/radio/SimulatedRadio.h"
#include "util/DebugLog.h"

namespace velmo::testing {

inline int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::monotonicNow())
      .count();
}

// What one scan listener was told. The library may hold the listener (and call it) after the
// recorder is gone, so what it records lives as long as the listener does.
class ScanRecorder {
 public:
  struct Call {
    int64_t timeMs = 0;
    std::shared_ptr<BLEDevice> device;
    std::string localName;
    int64_t code = 0;
  };

  ScanRecorder()
      : listener(BLEOnScanListener::create([log = log_](const std::shared_ptr<BLEDevice>& device,
                                                        const platform::Value&,
                                                        const platform::Value& advertisement,
                                                        const std::shared_ptr<ErrorInfo>& info) {
          std::lock_guard lock(log->mutex);
          log->calls.push_back(
              Call{nowMs(), device,
                   advertisement[BLEAdvertiseDataKeys::ADVERTISE_LOCALNAME()].stringOr(""),
                   info ? info->errorCode() : -1});
        })) {}

  std::vector<Call> calls() const {
    std::lock_guard lock(log_->mutex);
    return log_->calls;
  }
  std::vector<Call> matches() const {
    std::vector<Call> out;
    for (const auto& c : calls())
      if (c.device)
        out.push_back(c);
    return out;
  }
  std::vector<Call> ends() const {
    std::vector<Call> out;
    for (const auto& c : calls())
      if (!c.device)
        out.push_back(c);
    return out;
  }

 private:
  struct Log {
    std::mutex mutex;
    std::vector<Call> calls;
  };
  const std::shared_ptr<Log> log_ = std::make_shared<Log>();

 public:
  const std::shared_ptr<BLEOnScanListener> listener;
};

class BleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("blecore"));
    radio = sim::SimulatedRadio::create();
    radio->install();
  }
  void TearDown() override {
    DebugLog::flush();
    platform::testing::resetAll();
  }

  std::shared_ptr<sim::SimulatedDevice> addAdvertiser(const std::string& name,
                                                      std::optional<platform::UUID> id = {}) {
    auto device = std::make_shared<sim::SimulatedDevice>(name, id);
    radio->addDevice(device);
    return device;
  }

  std::vector<int64_t> logTimes(const std::string& operation) const {
    std::vector<int64_t> times;
    for (const auto& e : radio->log(operation))
      times.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(e.time).count());
    return times;
  }

  platform::testing::VirtualClockScope clock;
  std::shared_ptr<sim::SimulatedRadio> radio;
};

}  // namespace velmo::testing
