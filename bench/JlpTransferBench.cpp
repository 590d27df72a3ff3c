// A whole transfer of stored readings from the VBP-200 monitor with both users' rings full
// (50 readings each, two detail records per reading of user 1): the read plan, every batch of
// read commands answered by the simulated link device's memory at once, the answers cut into
// records and every record decoded into its vital-data dictionary. Reported per record.
#include <benchmark/benchmark.h>

#include <memory>

#include "api/MBRTResume.h"
#include "link/ZKMJLCommand.h"
#include "link/ZKMJlpDevice.h"
#include "memorymap/DeviceDefinitionParser.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "platform/foundation/Bundle.h"
#include "session/MBRTJlpDefinition.h"
#include "session/MBRTJlpTransferPlan.h"
#include "session/MBRTJlpVitalData.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "sim/memoryimage/MemoryImage.h"

namespace jlp_transfer_bench {

namespace {

using platform::Data;
using platform::Value;

// Runs the transfer logic without a session or radio. A link that sends nothing satisfies the
// plan's constructor, a generated monitor image is laid out in a flat memory buffer, and the
// benchmark itself carries each command from the plan to the simulated device and its answer back.
// The blocks cut from an answer go to the decoder, whose callback counts the records. Definition,
// image and memory are prepared once; plan, resume information and decoder are made anew in each
// pass.
class Link : public velmo::ZKMJlpDevice {
 public:
  // The plan receives this link, which offers 80 as the largest command size.
  int64_t getMaxCommandSize() override { return 80; }
  // Left empty because the benchmark loop answers the commands directly and never calls this.
  std::shared_ptr<velmo::ErrorInfo> sendJlCommand(
      const std::shared_ptr<velmo::ZKMJLCommand>&) override {
    return nullptr;
  }
  void setOnReceiveJlCommandCallback(
      const std::shared_ptr<velmo::ZKMOnReceiveJlCommandCallback>&) override {}
  int64_t getJlCommandState() override { return 0; }
  std::shared_ptr<velmo::ErrorInfo> sendSysCommand(
      const std::shared_ptr<velmo::ZKMSysCommand>&) override {
    return nullptr;
  }
  void setOnReceiveSysCommandCallback(
      const std::shared_ptr<velmo::ZKMOnReceiveSysCommandCallback>&) override {}
  std::shared_ptr<velmo::ErrorInfo> setOnStreamingCallback(
      const std::shared_ptr<velmo::ZKMOnStreamingCallback>&) override {
    return nullptr;
  }
  std::shared_ptr<velmo::ErrorInfo> clearReqCommandList() override { return nullptr; }
  std::shared_ptr<velmo::ErrorInfo> getDeviceDetails(
      const std::shared_ptr<velmo::ZKMOnGetDeviceDetailsCallback>&) override {
    return nullptr;
  }
  std::shared_ptr<velmo::ErrorInfo> getDeviceDetailsWithKey(
      const std::shared_ptr<velmo::ZKMOnGetDeviceDetailsCallback>&,
      const std::optional<std::vector<std::string>>&) override {
    return nullptr;
  }
};

sim::MemoryImage fullMonitor() {
  sim::BloodPressureMonitorImage m;
  m.productIndex = Data::fromHex("0102030405060708090a0b");
  m.clock = sim::Clock{2024, 5, 1, 10, 30, 15};
  for (int u = 0; u < 2; ++u) {
    for (int k = 0; k < 50; ++k) {
      sim::BloodPressureImageReading r;
      // The hour separates the two users and the day stays within 1 to 28. For u = 1 and k = 30
      // this gives 3 March at 08:30.
      r.time = sim::Clock{2024, 3, 1 + k % 28, 7 + u, k % 60, 0};
      r.systolic = 110 + k % 40;
      // Numbers run from 1 to 50, in agreement with the last sequence and the unsent count set
      // after the loop.
      r.sequence = k + 1;
      m.users[u].readings.push_back(r);
    }
    m.users[u].lastSequence = 50;
    m.users[u].unsent = 50;
  }
  return sim::buildBloodPressureMonitor(m);
}

void BM_TransferTwoFullUsers(benchmark::State& state) {
  auto root = platform::Bundle::main().resourcePath();
  std::string folder = (root / "DeviceDefinitionFile" / "0x0000" / "VBP-200").string();
  Value definition(velmo::DeviceDefinitionParser().getModelDefinitionWithFolderPath(folder));
  auto full = velmo::MBRTJlpDefinition::getFullDeviceDefinition(definition);
  auto analyzer = std::make_shared<velmo::MBRTMemoryMapAnalyzer>();
  analyzer->setConvertFormatWithFolderPath(folder);
  // The checks run left to right: the definition is dereferenced only once it is known to exist,
  // and readiness is asked only after it was accepted. The format folder is set beforehand.
  if (!full || !analyzer->setEquipmentDefinitionInfoWithDictionary(Value(*full)) ||
      !analyzer->isReady()) {
    state.SkipWithError("the VBP-200 definition was not found among the resources");
    return;
  }
  // A missing section becomes an empty dictionary, so the plan is still constructed.
  auto model = velmo::MBRTJlpDefinition::selectModelSection(*full).value_or(platform::Dictionary());
  auto map =
      velmo::MBRTJlpDefinition::selectMemoryMapSection(*full).value_or(platform::Dictionary());
  sim::MemoryImage image = fullMonitor();
  sim::ProprietaryCommands device(sim::ProprietaryCommands::bloodPressureMonitorLayout());
  // Stands for the device's address space, with zeros wherever no record is placed. Every
  // placement must fit inside these 2 MiB, because std::copy below does not check the bounds.
  std::vector<uint8_t> memory(0x200000, 0);
  for (auto& [offset, bytes] : device.placements(image.settingIndex, image.records))
    std::copy(bytes.begin(), bytes.end(), memory.begin() + offset);
  auto link = std::make_shared<Link>();

  int64_t records = 0;
  for (auto _ : state) {
    // The plan keeps track of how far reading has progressed, so reusing it would leave later
    // passes with nothing to fetch.
    auto plan = velmo::MBRTJlpMeasurement::initWithAnalyzer(analyzer, model, map, *full,
                                                            image.settingIndex, link);
    // Fresh entries for users 1 and 2 make each pass begin without positions from the one before.
    std::vector<std::shared_ptr<velmo::MBRTResume>> resumes = {
        *velmo::MBRTResume::initWithUserId(1), *velmo::MBRTResume::initWithUserId(2)};
    auto indexes = plan->setMeasurementTransferInfo(resumes, 0);
    velmo::MBRTJlpVitalData decoder(analyzer);
    decoder.mSerialID = "bench";
    decoder.mCommunicationStartTime = platform::Date(0.0);
    // If the plan yields no indexes the loop is passed over, which shows up as a lower records
    // counter and not as an error.
    for (int64_t n : indexes.value_or(std::vector<int64_t>{})) {
      while (true) {
        // Asked again for the same index until it returns nothing or an empty batch, since one
        // index may need several batches.
        auto batch = plan->getMeasurementCommands(n);
        if (!batch || batch->empty())
          break;
        for (auto& command : *batch) {
          // The answer has to be stored in the command first, because getMeasurementBlocks() is
          // given that same command to cut into records.
          command->setAndCheckResCommandPacketData(
              device.answer(*command->reqCommandPacketData, memory));
          auto blocks = plan->getMeasurementBlocks(command);
          if (blocks)
            decoder.reportBlocks(
                *blocks, resumes, image.settingIndex, 0,
                [&](const platform::Dictionary& d, const std::shared_ptr<velmo::MBRTResume>& r,
                    const velmo::ErrorInfo&) {
                  benchmark::DoNotOptimize(d);
                  benchmark::DoNotOptimize(r);
                  // Counts every report, whatever its error information says, since that argument
                  // is left unnamed.
                  ++records;
                });
        }
      }
    }
  }
  // Uses the records of all passes together, so the inverted rate is the average CPU time for one
  // record.
  state.counters["time_per_record"] = benchmark::Counter(
      static_cast<double>(records), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Dividing by the passes gives the records of a single transfer, a check that the amount of work
  // has not changed.
  state.counters["records"] =
      static_cast<double>(records) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TransferTwoFullUsers)
    ->Name("JlpTransferBench/BM_TransferTwoFullUsers")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace jlp_transfer_bench
