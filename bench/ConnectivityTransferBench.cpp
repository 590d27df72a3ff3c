// The app's half of a transfer: 100 blood-pressure readings of one user arrive from the device
// library as 100 record sets on a ConnectivityManager, which parses them, stores them in an
// encrypted database of the app's layout (written and committed), stores the device's new resume
// and writes the settings back to a stand-in device object that answers at once. Measured: the
// process CPU time per reading, on virtual time (no waiting, so the CPU time is ours). The library
// and the radio are measured by the session benchmark of the library.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "data/DataManager.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "shell/AppDeviceRegistryServices.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace connectivity_transfer_bench {

namespace {

using platform::Dictionary;
using platform::Value;

constexpr int kReadings = 100;
const std::string kLocalName = "nodarvix_00000200a1";

class SampleMonitorRegion : public vantaline::AppDeviceRegistryServices {
 public:
  std::vector<std::vector<std::string>> supportedDevices() override { return {{"0", "512"}}; }
};

// A connected device object that takes every settings write and confirms it at once.
class AnsweringDevice : public velmo::MBRTDevice {
 public:
  int64_t getDeviceState() override { return velmo::MBRTConnectionState::CONNECT; }
  velmo::ErrorInfoPtr setDeviceSetting(
      const platform::Array&,
      const Dictionary& deviceSetting,
      velmo::CallbackPtr<velmo::MBRTOnSetDeviceSettingCallback> callback) override {
    queue_->async([callback, deviceSetting] {
      callback->onSetDeviceSetting(deviceSetting, true, velmo::ErrorInfo::make(0));
    });
    return velmo::ErrorInfo::make(0);
  }

 private:
  std::shared_ptr<platform::DispatchQueue> queue_ = platform::DispatchQueue::create("bench.device");
};

Value measured(int64_t value) {
  return Value(Dictionary{{"measurement", Value(value)}, {"exponent", Value(int64_t{0})}});
}

// A start date of its own for every reading of every run: minute n after 2020-01-01 00:00 in a
// calendar of 28-day months, which is enough for distinct valid dates.
std::string startDate(int64_t n) {
  const int64_t minute = n % 60, hour = n / 60 % 24, day = n / 1440 % 28 + 1,
                month = n / 40320 % 12 + 1, year = 2020 + n / 483840;
  char text[48];
  std::snprintf(text, sizeof text, "%04lld%02lld%02lld%02lld%02lld00", static_cast<long long>(year),
                static_cast<long long>(month), static_cast<long long>(day),
                static_cast<long long>(hour), static_cast<long long>(minute));
  return text;
}

void BM_AppSessionTransferHundredReadings(benchmark::State& state) {
  platform::testing::resetAll();
  const auto folder = platform::files::makeTemporaryDirectory("connectivity-bench");
  platform::Sandbox::setRoot(folder);
  platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
  platform::db::Configuration configuration;
  configuration.fileURL = folder / "user.db";
  configuration.encryptionKey = platform::Data::fromString(std::string(64, 'c'));
  configuration.schemaVersion = vantaline::DataManager::schemaVersion;
  configuration.registry = vantaline::appRecordRegistry();
  platform::db::Configuration::setDefaultConfiguration(configuration);
  vantaline::installServices({.deviceRegistry = std::make_shared<SampleMonitorRegion>()});
  {
    platform::testing::VirtualClockScope clock;
    vantaline::ConnectedDevice record;
    record.setDeviceLocalName(kLocalName);
    record.setUuid("UUID");
    record.setApp("TDM");
    record.setIsActive(1);
    record.setSerialId("SERIAL");
    record.setUserNumberInDevice(2);
    auto database = *platform::db::Database::open();
    (void)record.markUpdated(*database);
    auto device = std::make_shared<AnsweringDevice>();
    const Dictionary settings{{"0", Value(Dictionary{})},
                              {"2", Value(Dictionary{{"1011", Value(Dictionary{{"data", "0"}})},
                                                     {"100f", Value(Dictionary{{"data", "2"}})}})}};
    int64_t next = 0;
    for (auto _ : state) {
      auto manager = vantaline::ConnectivityManager::create();
      auto scan = std::make_shared<vantaline::ScanData>();
      scan->mbrtDevice = device;
      scan->localName = kLocalName;
      manager->setConnectedDeviceInfo(scan);
      manager->connectedMBRTDeviceSerialID = "SERIAL";
      manager->connectedMBRTDeviceSelectedUser = 2;
      manager->currentConnectedDevice = record;
      manager->isManualSync = true;
      auto done = std::make_shared<bool>(false);
      manager->onConnectCompletion = [done](const Dictionary&, std::optional<std::string>,
                                            velmo::ErrorInfoPtr) { *done = true; };
      for (int k = 0; k < kReadings; ++k, ++next) {
        Dictionary reading{{"startDate", startDate(next)},
                           {"sequenceNo", Value(next + 1)},
                           {"0001", measured(120 + k % 30)},
                           {"0002", measured(80 + k % 10)},
                           {"0003", measured(65)}};
        manager->onGetVitalData(
            Dictionary{{"serialId", "SERIAL"}, {"2", Value(std::move(reading))}}, nullptr,
            kReadings, k + 1, velmo::ErrorInfo::make(0));
      }
      auto resume = *velmo::MBRTResume::initWithUserId(2);
      manager->onGetVitalDataCompleted({resume}, settings, true, velmo::ErrorInfo::make(0));
      if (!clock.clock().runUntil([done] { return *done; }, std::chrono::seconds(60)))
        state.SkipWithError("the session did not end");
      manager->endBackgroundTask();
    }
    auto check = *platform::db::Database::open();
    if (check->objects<vantaline::BloodPressure>().count() != static_cast<size_t>(next))
      state.SkipWithError("not every reading was stored");
    // Readings per CPU second, inverted: the CPU time of one reading.
    state.counters["cpu_per_reading"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kReadings,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
  platform::testing::resetAll();
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_AppSessionTransferHundredReadings)
    ->Name("ConnectivityTransferBench/BM_AppSessionTransferHundredReadings")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace connectivity_transfer_bench
