// The app's log line with the rolling file logger on: the time LogManager::addLog takes on the
// caller's thread (building the line, the crash reporter's breadcrumb and handing the line to the
// file logger's queue), in microseconds per call. The file writes run on the logger's queue and
// are drained outside the timed part. Runs in a temporary sandbox without the console sink.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "logging/CrashReporter.h"
#include "logging/LogFileLogger.h"
#include "logging/LogManager.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

namespace log_manager_bench {

namespace {

void BM_AddLogWithFileSink(benchmark::State& state) {
  const std::filesystem::path root = platform::files::makeTemporaryDirectory("log-bench");
  platform::Sandbox::setRoot(root);
  vantaline::LogManager::setUpLogging();
  platform::Log::removeSink(platform::Log::consoleSink());
  const std::string text = "Connect to Device - BLEsmart_00000000D8F1A2B3C4D5 result 0";
  const std::optional<std::string> name = std::string("BLEsmart_0000"),
                                   uuid = std::string("4F1C2B3A-1D2E-4F50-8A9B-0C1D2E3F4A5B");
  int64_t sinceDrain = 0;
  for (auto _ : state) {
    vantaline::LogManager::addLog("", text, name, uuid);
    if (++sinceDrain == 4096) {
      state.PauseTiming();
      vantaline::LogManager::fileLogger()->flush();
      vantaline::CrashReporter::shared().reset();
      sinceDrain = 0;
      state.ResumeTiming();
    }
  }
  vantaline::LogManager::fileLogger()->flush();
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_AddLogWithFileSink)
    ->Name("LogManagerBench/BM_AddLogWithFileSink")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace log_manager_bench
