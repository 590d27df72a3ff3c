// The transfer of stored readings through the whole proprietary stack: the session, the device
// access object, the command link and the simulated radio, with the simulated link device holding
// the VBP-200 monitor's memory, on virtual time (no waiting, so the CPU time is ours). One
// iteration moves 100 readings per user for both users: the monitor's rings hold 50, so the
// device takes 50 new readings per user twice, and each time the session connects, reads them
// from where the previous transfer stopped and ends the connection. Reported per record, over
// every thread of the process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "access/ZKMBleDevice.h"
#include "api/MBRTResume.h"
#include "ble/BLECentral.h"
#include "ble/BLEDeviceSession.h"
#include "ble/BLEManager.h"
#include "manager/MBRTDeviceCreator.h"
#include "memorymap/DeviceDefinitionParser.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "session/MBRTJlpDevice.h"
#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "sim/memoryimage/MemoryImage.h"
#include "sim/radio/SimulatedRadio.h"
#include "util/DebugLog.h"

namespace jlp_session_transfer_bench {

namespace {

using platform::Data;

// Drives complete transfers between the real session code and a simulated monitor. The benchmark
// wires radio, device, link and session together once, then repeats rounds in which new readings
// are written to the device memory with the timer paused and read back through connect, transfer
// and disconnect. The waits advance a virtual clock until a condition holds. Resume information
// returned by one round is handed to the next, so the order of rounds matters, and a failed round
// ends the run with an error.
const Data kUserHash = *Data::fromHex("00112233445566778899AABBCCDDEEFF00112233");
const Data kPrefix{0x56, 0x42, 0x50, 0x32, 0x30, 0x30, 0x00,
                   0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde};
// Tied to the ring size, so one round replaces the whole ring: no reading of an earlier round
// remains and none of the new ones is overwritten before it is read.
constexpr int kPerRound = sim::kBloodPressureSlots;

// Passed to connect() as its callback but does nothing, because the benchmark polls
// getDeviceState() instead.
class StateWatcher : public velmo::MBRTOnConnectStateChangeCallback {
 public:
  void onConnectStateChange(int64_t, int64_t, int64_t, velmo::ErrorInfoPtr) override {}
  void onPeriodic() override {}
};

// Collects the outcome of one transfer. The mutex guards every field, so the callbacks may arrive
// on another thread than the one that polls done().
class Reader : public velmo::MBRTOnGetVitalDataResumeCallback {
 public:
  void onGetVitalData(const platform::Dictionary&,
                      std::shared_ptr<velmo::MBRTResume>,
                      int64_t,
                      int64_t,
                      velmo::ErrorInfoPtr error) override {
    std::lock_guard lock(mutex);
    // A missing error object counts as a failure, not as a success.
    if (error && error->isSuccess())
      ++records;
  }
  void onGetVitalDataCompleted(const std::vector<std::shared_ptr<velmo::MBRTResume>>& infos,
                               const platform::Dictionary&,
                               bool,
                               velmo::ErrorInfoPtr error) override {
    std::lock_guard lock(mutex);
    completed = true;
    success = error && error->isSuccess();
    // Kept for the next round, which starts reading from these positions.
    resumes = infos;
  }
  bool done() {
    std::lock_guard lock(mutex);
    return completed;
  }

  std::mutex mutex;
  int64_t records = 0;
  bool completed = false;
  bool success = false;
  std::vector<std::shared_ptr<velmo::MBRTResume>> resumes;
};

platform::Dictionary monitorParameters() {
  auto folder =
      (platform::Bundle::main().resourcePath() / "DeviceDefinitionFile" / "0x0000" / "VBP-200")
          .string();
  platform::Dictionary definition =
      velmo::DeviceDefinitionParser().getModelDefinitionWithFolderPath(folder);
  platform::Dictionary model = definition.get("model").asDictionary()
                                   ? *definition.get("model").asDictionary()
                                   : platform::Dictionary();
  model.set("jl_id_support", "true");
  // The model section was edited as a separate dictionary, so it has to be put back for the flag
  // to reach the session.
  definition.set("model", model);
  platform::Dictionary p;
  p.set("mbrtEquipmentName", "VBP-200");
  // The path passed on here ends in a slash, while the parser above received it without one.
  p.set("jlpDefinitionFolderPath", folder + "/");
  p.set("mbrtEquipmentDefinitionInfo", definition);
  return p;
}

void BM_SessionTransferHundredPerUser(benchmark::State& state) {
  // Singletons such as the BLE manager outlive this function, so process-wide state is reset on
  // entry and again at the end.
  platform::testing::resetAll();
  platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("jlpbench"));
  // Errors only: the console lines of a debug build would otherwise be most of what is measured.
  velmo::DebugLog::setLogLevel(6);
  {
    // Declared first in this inner block and therefore destroyed last, after the session, device
    // and radio, yet still before the closing reset.
    platform::testing::VirtualClockScope clock;
    auto radio = sim::SimulatedRadio::create();
    radio->install();
    auto device = sim::JorvelLinkDevice::create();
    radio->addDevice(device);
    radio->markKnown(device->identifier());
    auto commands = std::make_shared<sim::ProprietaryCommands>(
        sim::ProprietaryCommands::bloodPressureMonitorLayout());
    Data productIndex = sim::ProprietaryCommands::makeProductIndex(
        kPrefix, sim::ProprietaryCommands::ProductIndexKind::Valid);
    commands->setProductIndex(productIndex);
    device->setProprietaryCommands(commands);
    // The session must connect with the same index and hash, which it does through connect(0,
    // kUserHash, ...).
    device->storeUserHash(0, kUserHash);

    auto manager = velmo::BLEManager::getInstance();
    // Lets work already queued by the manager finish before the device is looked up.
    clock->runUntilIdle();
    auto found = manager->getBleCentral()->getRetrieve({device->identifier()});
    auto link = velmo::BLEDeviceSession::create(found.at(0), std::nullopt, -50);
    velmo::MBRTDeviceCreator::registerDeviceDrivers();
    auto access = velmo::ZKMBleDevice::createZKMBleDevice(link);
    auto session = velmo::MBRTJlpDevice::create(access);
    auto watcher = std::make_shared<StateWatcher>();
    const platform::Dictionary parameters = monitorParameters();

    sim::BloodPressureMonitorImage monitor;
    // The image takes the first 11 bytes of the index that the command handler was given, so both
    // describe the same product.
    monitor.productIndex = Data(productIndex.bytes(), 11);
    monitor.clock = sim::Clock{2024, 5, 1, 10, 30, 15};
    std::vector<std::shared_ptr<velmo::MBRTResume>> resumes = {
        *velmo::MBRTResume::initWithUserId(1), *velmo::MBRTResume::initWithUserId(2)};
    int64_t records = 0;
    // Keeps growing over rounds and iterations, so each round's readings carry higher numbers than
    // those already transferred.
    int sequence = 0;

    // The device takes kPerRound new readings per user; the session reads them.
    auto round = [&]() -> bool {
      state.PauseTiming();
      for (int k = 0; k < kPerRound; ++k) {
        ++sequence;
        for (auto& user : monitor.users) {
          sim::BloodPressureImageReading r;
          // Day numbers stay within 1 to 28, valid in any month. For sequence 30 the month is 1 +
          // 30 / 28 = 2, the day 1 + 30 % 28 = 3 and the minute 30, giving 3 February at 07:30.
          r.time =
              sim::Clock{2024, 1 + (sequence / 28) % 12, 1 + sequence % 28, 7, sequence % 60, 0};
          r.systolic = 110 + sequence % 40;
          r.sequence = sequence;
          user.readings.push_back(r);
          // Mimics the ring: once 50 readings are held, adding another drops the oldest.
          if (user.readings.size() > static_cast<size_t>(kPerRound))
            user.readings.erase(user.readings.begin());
          user.lastSequence = sequence;
          user.unsent = kPerRound;
        }
      }
      auto image = sim::buildBloodPressureMonitor(monitor);
      for (const auto& [offset, bytes] : commands->placements(image.settingIndex, image.records))
        device->writeMemory(offset, bytes);
      // Timing resumes before any of the returns below, so a failed round does not leave the timer
      // paused.
      state.ResumeTiming();
      // A disconnection forgets the parameters, as it does in the application.
      session->setDeviceParameter(parameters);
      // The limits here are in virtual seconds, so waiting for state 3 costs no real waiting time
      // even when it runs out.
      if (!session->connect(0, kUserHash, 30, watcher)->isSuccess() ||
          !clock->runUntil([&] { return session->getDeviceState() == 3; },
                           std::chrono::seconds(120)))
        return false;
      // A new reader per round starts its count at zero, which the final comparison relies on.
      auto reader = std::make_shared<Reader>();
      if (!session->getVitalData(0, resumes, reader)->isSuccess() ||
          !clock->runUntil([&] { return reader->done(); }, std::chrono::seconds(600)))
        return false;
      session->connectCancel(true);
      // Waits until the disconnection has taken effect, so that the next round's connect() does
      // not overlap with it.
      if (!clock->runUntil([&] { return session->getDeviceState() == 1; },
                           std::chrono::seconds(120)))
        return false;
      std::lock_guard lock(reader->mutex);
      records += reader->records;
      resumes = reader->resumes;
      // Both users together must yield exactly 2 * 50 = 100 records; a missing or repeated one
      // fails the round.
      return reader->success && reader->records == 2 * kPerRound;
    };

    for (auto _ : state) {
      // The second round is skipped if the first fails. A complete iteration therefore moves 200
      // records.
      if (!round() || !round()) {
        state.SkipWithError("a transfer did not bring every new reading");
        break;
      }
    }
    // A rate divides the count by the elapsed CPU time and the inversion turns it round: 200
    // records in 0.1 s would show as 0.0005 s each.
    state.counters["time_per_record"] = benchmark::Counter(
        static_cast<double>(records), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(records);
    // Gives timers due within the next 60 virtual seconds a chance to fire while the objects they
    // may use still exist.
    clock->runFor(60.0);
  }
  platform::testing::resetAll();
}
BENCHMARK(BM_SessionTransferHundredPerUser)
    ->Name("JlpSessionTransferBench/BM_SessionTransferHundredPerUser")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace jlp_session_transfer_bench
