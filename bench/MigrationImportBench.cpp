// The hand-over of the older app's export document with 9,000 blood-pressure readings (7,500 of a
// monitor, 1,500 entered by hand; three values each): the document moved out of Documents/Inbox,
// unpacked with its password, its digest checked and its inner archive unpacked, then the
// readings copied by the simulated framework into the app's encrypted database, until the
// migration tells its end.
//   BM_HandOver: the hand-over call alone, as it runs on the main queue (the copy it starts runs
//   on the framework's and the store's queues and is waited for outside the timing).
//   BM_HandOverAndCopy: from the hand-over to the end of the copy; readings_per_s.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/BuildSettings.h"
#include "data/DataManager.h"
#include "migration/TDGlobalDataMigrationErrorManager.h"
#include "migration/TDGlobalFileManager.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/AppRecords.h"
#include "sim/olderapp/OlderAppArchiveWriter.h"
#include "sim/olderapp/SimulatedTandryWrapper.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace migration_import_bench {

namespace {

namespace fs = std::filesystem;
using vantaline::BloodPressure;
using vantaline::VitalDataForMigration;

constexpr int kMonitorReadings = 7500;
constexpr int kManualReadings = 1500;
constexpr int kReadings = kMonitorReadings + kManualReadings;
const std::string kKeyHex(64, 'c');
// A stand-in of the setting, of the form the older app's password has.
const std::string kPassword(64, 'a');
constexpr const char* kDocument = "export.mbrt";

struct Setup {
  fs::path document;
  std::shared_ptr<sim::SimulatedTandryWrapper> framework;
};

const Setup& setup() {
  static const Setup made = [] {
    const auto folder = platform::files::makeTemporaryDirectory("migration-import-bench");
    platform::Sandbox::setRoot(folder);
    ::setenv(
        (std::string("VANTALINE_") + vantaline::BuildSettings::migrationArchivePassword).c_str(),
        kPassword.c_str(), 1);
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "readings.db";
    configuration.encryptionKey = platform::Data::fromString(kKeyHex);
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    std::vector<VitalDataForMigration> values;
    values.reserve(kReadings * 3);
    for (int n = 0; n < kReadings; ++n) {
      for (uint32_t index = 1; index <= 3; ++index) {
        VitalDataForMigration v;
        v.startDate = 1'600'000'000.0 + n * 1800.0;
        v.deviceType = n < kMonitorReadings ? "VBP-200" : "MBRT";
        v.serialId = n < kMonitorReadings ? std::optional<std::string>("SN-1") : std::nullopt;
        v.sequenceNo = n;
        // A zone without daylight saving: two readings of a repeated autumn hour would share
        // their local time, and the store keeps one reading per local time.
        v.timeZone = "UTC";
        v.indexId = index;
        v.measurement = index == 1 ? 120 + n % 30 : index == 2 ? 80 : 65;
        values.push_back(v);
      }
    }
    const fs::path archives = folder / "older-app";
    fs::create_directories(archives);
    Setup out;
    out.document =
        sim::OlderAppArchiveWriter::write({"VBP-200"}, values, kPassword, archives, kDocument, {});
    out.framework = sim::SimulatedTandryWrapper::install();
    return out;
  }();
  return made;
}

// Waits for the end the migration tells.
class EndOfCopy {
 public:
  EndOfCopy() {
    for (const char* name : {"TDGlobalDataMigrationSuccess", "TDGlobalDataMigrationFailed"})
      tokens_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
          name, [this, name](const platform::Notification&) {
            failed_ = std::string(name) == "TDGlobalDataMigrationFailed";
            ended_->signal();
          }));
  }
  ~EndOfCopy() {
    for (const auto& token : tokens_)
      platform::NotificationCenter::defaultCenter().removeObserver(token);
  }
  // True when the copy succeeded.
  bool wait() {
    ended_->wait();
    return !failed_;
  }

 private:
  std::shared_ptr<platform::DispatchSemaphore> ended_ =
      std::make_shared<platform::DispatchSemaphore>(0);
  std::atomic<bool> failed_ = false;
  std::vector<platform::NotificationCenter::Token> tokens_;
};

// An emptied table, no copy progress, and the document in Documents/Inbox.
void prepare() {
  vantaline::TDGlobalDataMigrationErrorManager::shared().clearVitalCopyProgress();
  auto database = *platform::db::Database::open();
  (void)database->write([&] { database->remove(database->objects<BloodPressure>()); });
  const fs::path inbox = platform::Sandbox::documents() / "Inbox";
  fs::create_directories(inbox);
  fs::copy_file(setup().document, inbox / kDocument, fs::copy_options::overwrite_existing);
}

size_t storedReadings() {
  auto database = *platform::db::Database::open();
  return database->objects<BloodPressure>().count();
}

const std::string kAddress = "file:///Documents/Inbox/" + std::string(kDocument);

void BM_HandOver(benchmark::State& state) {
  setup();
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    EndOfCopy end;
    state.ResumeTiming();
    vantaline::TDGlobalFileManager::importArchive(kAddress);
    state.PauseTiming();
    if (!end.wait()) {
      state.SkipWithError("the hand-over failed");
      break;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HandOver)
    ->Name("MigrationImportBench/BM_HandOver")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_HandOverAndCopy(benchmark::State& state) {
  setup();
  size_t stored = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    EndOfCopy end;
    state.ResumeTiming();
    vantaline::TDGlobalFileManager::importArchive(kAddress);
    if (!end.wait()) {
      state.SkipWithError("the hand-over failed");
      break;
    }
    state.PauseTiming();
    stored = storedReadings();
    state.ResumeTiming();
  }
  if (stored != kReadings)
    state.SkipWithError("not every reading was stored");
  state.counters["readings_per_s"] =
      benchmark::Counter(static_cast<double>(kReadings) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HandOverAndCopy)
    ->Name("MigrationImportBench/BM_HandOverAndCopy")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

}  // namespace migration_import_bench
