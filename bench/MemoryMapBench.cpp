// Decoding a whole memory image of the VBP-200 monitor: both users with full rings (50 readings
// each, two detail records per reading of user 1): the read index check, pointers and counts,
// then every record checked and decoded, details merged into their reading.
#include <benchmark/benchmark.h>

#include "memorymap/DeviceDefinitionParser.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "platform/foundation/Bundle.h"
#include "sim/memoryimage/MemoryImage.h"

namespace memory_map_bench {

namespace {

using platform::Data;
using platform::Value;

// Gives each user 60 readings, more than the 50 the file header names for a ring, and marks 50 as
// unsent. The day wraps after 28 while the minute runs on, so k = 28 falls on 1 March again but at
// minute 28: times stay distinct though not in date order, while the sequence rises throughout.
sim::MemoryImage fullMonitor() {
  sim::BloodPressureMonitorImage m;
  m.productIndex = Data::fromHex("0102030405060708090a0b");
  m.clock = sim::Clock{2024, 5, 1, 10, 30, 15};
  for (int u = 0; u < 2; ++u) {
    for (int k = 0; k < 60; ++k) {
      sim::BloodPressureImageReading r;
      r.time = sim::Clock{2024, 3, 1 + k % 28, 7 + u, k % 60, 0};
      r.systolic = 110 + k % 40;
      r.sequence = k + 1;
      m.users[u].readings.push_back(r);
    }
    m.users[u].unsent = 50;
  }
  return sim::buildBloodPressureMonitor(m);
}

// Loads the definition and builds the image once, outside the timed loop. A missing definition
// ends the run before any iteration is timed.
void BM_DecodeFullMonitorImage(benchmark::State& state) {
  auto root = platform::Bundle::main().resourcePath();
  std::string folder = (root / "DeviceDefinitionFile" / "0x0000" / "VBP-200").string();
  velmo::MBRTMemoryMapAnalyzer analyzer;
  analyzer.setConvertFormatWithFolderPath(folder);
  analyzer.setEquipmentDefinitionInfoWithDictionary(
      Value(velmo::DeviceDefinitionParser().getModelDefinitionWithFolderPath(folder)));
  if (!analyzer.isReady()) {
    state.SkipWithError("the VBP-200 definition was not found among the resources");
    return;
  }
  sim::MemoryImage image = fullMonitor();
  // The same eleven bytes that fullMonitor() puts into the image.
  analyzer.setProductIndex(Data::fromHex("0102030405060708090a0b"));
  int64_t records = 0;
  for (auto _ : state) {
    // A fresh copy per iteration, because the calls below get a pointer to a non-const object and
    // a change made through it must not reach the next iteration.
    Data index = image.settingIndex;
    if (analyzer.checkSettingReadIndex(&index).errorCode() != 0) {
      // SkipWithError doesn't leave the loop by itself, so the return is needed.
      state.SkipWithError("read index check failed");
      return;
    }
    benchmark::DoNotOptimize(analyzer.parseSettingInfoIndex(&index));
    for (int64_t user = 1; user <= 2; ++user) {
      // A user's main records are keyed by the user's number, 1 or 2, in the image as well as in
      // the analyzer calls.
      int64_t main = user;
      int64_t count = analyzer.getUnsendNum(main, index);
      benchmark::DoNotOptimize(analyzer.getDataPointer(main, index));
      const auto& slots = image.records.at(main);
      std::vector<int64_t> subs = analyzer.getSubVitalDataIndexIDs(main);
      for (size_t s = 0; s < slots.size(); ++s) {
        const Data& record = slots[s];
        // The last argument is 0 for a main record and 1 for a detail. A rejected main record is
        // skipped together with its details and isn't counted.
        if (!analyzer.checkData(&record, 1, 0))
          continue;
        // The result decides nothing here; the call's time is part of the measurement.
        analyzer.checkSBCC(&record, 1);
        auto decoded = analyzer.parseVitalDataWithVitalDataIndexID(main, record, Value(), count,
                                                                   static_cast<int64_t>(s));
        ++records;
        for (int64_t sub : subs) {
          int64_t ratio = analyzer.getRatioOfVitalDataNum(sub);
          // Testing decoded on each pass keeps *decoded below from being read when the main record
          // or the previous detail gave no result.
          for (int64_t j = 0; j < ratio && decoded; ++j) {
            // Details lie in slot order, ratio of them per reading: with a ratio of 2, slot 3 owns
            // details 6 and 7.
            const Data& detail = image.records.at(sub)[static_cast<size_t>(s) * ratio + j];
            if (!analyzer.checkData(&detail, 1, 1))
              continue;
            // The reading decoded so far goes in and the merged one replaces it, so each further
            // detail builds on the earlier ones.
            decoded =
                analyzer.parseVitalDataWithVitalDataIndexID(sub, detail, Value(*decoded), 0, 0);
            ++records;
          }
        }
        benchmark::DoNotOptimize(decoded);
      }
    }
  }
  // The count covers main and detail records of all iterations, so it isn't multiplied by the
  // iterations: 20,000 records in 0.1 s give 5 microseconds per record.
  state.SetItemsProcessed(records);
  // Seconds per record (printed with a unit prefix, "u" for microseconds).
  state.counters["time_per_record"] = benchmark::Counter(
      static_cast<double>(records), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodeFullMonitorImage)
    ->Name("MemoryMapBench/BM_DecodeFullMonitorImage")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace memory_map_bench
