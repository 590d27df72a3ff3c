// A telehealth monitor's transfer session: the simulated standard monitor holds 100 stored
// readings, ConnectivityManager connects it by its identifier through the device SDK, converts
// the records it delivers and saves them into an encrypted database of the app's layout before
// the session reports. Measured: the process CPU time per record, on virtual time (no waiting, so
// the CPU time is the radio's, the SDK's and the app's). Each run's readings are new.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/sdk/ZKMDeviceManager.h"
#include "devices/telehealth/TeleHealthConnectedDevice.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/BloodPressureMonitor.h"
#include "sim/radio/SimulatedRadio.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace telehealth_transfer_bench {

namespace {

constexpr int kRecords = 100;

class Driver : public vantaline::ConnectivityManagerTransferDelegate {
 public:
  void onTransferSuccess() override { ++succeeded; }
  void onTransferFailureWithError(const platform::Error&) override { ++failed; }
  int succeeded = 0;
  int failed = 0;
};

// Readings n .. n + 99, one a minute from 2025-01-01 00:00 on (28-day months).
std::vector<sim::BloodPressureReading> readings(int64_t n) {
  std::vector<sim::BloodPressureReading> out;
  for (int k = 0; k < kRecords; ++k, ++n) {
    sim::BloodPressureReading r;
    r.systolic = static_cast<uint16_t>(110 + k % 40);
    r.diastolic = static_cast<uint16_t>(70 + k % 15);
    r.pulseRate = 62;
    r.timeStamp = std::array<uint16_t, 6>{static_cast<uint16_t>(2025 + n / 483840),
                                          static_cast<uint16_t>(n / 40320 % 12 + 1),
                                          static_cast<uint16_t>(n / 1440 % 28 + 1),
                                          static_cast<uint16_t>(n / 60 % 24),
                                          static_cast<uint16_t>(n % 60),
                                          0};
    out.push_back(r);
  }
  return out;
}

void BM_TelehealthSessionHundredRecords(benchmark::State& state) {
  platform::testing::resetAll();
  const auto folder = platform::files::makeTemporaryDirectory("telehealth-bench");
  platform::Sandbox::setRoot(folder);
  platform::TimeZone::setDefault(platform::TimeZone::create("UTC"));
  platform::db::Configuration configuration;
  configuration.fileURL = folder / "user.db";
  configuration.encryptionKey = platform::Data::fromString(std::string(64, 't'));
  configuration.schemaVersion = vantaline::DataManager::schemaVersion;
  configuration.registry = vantaline::appRecordRegistry();
  platform::db::Configuration::setDefaultConfiguration(configuration);
  vantaline::installServices({});
  {
    platform::testing::VirtualClockScope clock;
    auto radio = sim::SimulatedRadio::create();
    radio->install();
    auto monitor = sim::BloodPressureMonitor::create("THBP1_00000300B1");
    sim::BloodPressureMonitor::Behaviour behaviour;
    behaviour.notifyCurrentTimeWithReadings = true;
    behaviour.readingInterval = std::chrono::milliseconds(20);
    monitor->setBehaviour(behaviour);
    radio->addDevice(monitor);
    radio->markKnown(monitor->identifier());
    vantaline::sdk::ZKMDeviceManager::sharedManager();
    clock.clock().runFor(1.0);
    auto driver = std::make_shared<Driver>();
    vantaline::TeleHealthConnectedDevice device;
    device.deviceLocalName = "THBP1_00000300B1";
    device.uuid = monitor->identifier().uuidString();
    int64_t next = 0;
    for (auto _ : state) {
      state.PauseTiming();
      monitor->setReadings(readings(next));
      next += kRecords;
      state.ResumeTiming();
      auto manager = vantaline::ConnectivityManager::create();
      manager->transferDelegate = driver;
      const int before = driver->succeeded;
      manager->startTelehealthTransfer(device);
      if (!clock.clock().runUntil([&] { return driver->succeeded > before || driver->failed; },
                                  std::chrono::seconds(60)))
        state.SkipWithError("the session did not end");
      manager->endBackgroundTask();
    }
    auto check = *platform::db::Database::open();
    if (driver->failed ||
        check->objects<vantaline::BloodPressure>().count() != static_cast<size_t>(next))
      state.SkipWithError("not every record was stored");
    // Records per CPU second, inverted: the CPU time of one record.
    state.counters["cpu_per_record"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRecords,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    clock.clock().runFor(5.0);
  }
  platform::testing::resetAll();
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_TelehealthSessionHundredRecords)
    ->Name("TelehealthTransferBench/BM_TelehealthSessionHundredRecords")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace telehealth_transfer_bench
