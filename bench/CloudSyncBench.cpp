// The cloud synchronisation over loopback against the web-service stand-in (in this process, so
// the CPU figures include the service's own work): an upload run of 10,000 pending blood-pressure
// readings in batches of 100, and a download of 10,000 weights in pages of 100 from an empty
// cursor. Reported: records per second and the process CPU time per batch or page, and the peak
// resident memory of the upload run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Authentication.h"
#include "data/Weight.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "sync/CloudDataManager.h"
#include "sync/VitalDataManager.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace cloud_sync_bench {

namespace {

constexpr int kRecords = 10000;
constexpr int kPerRequest = 100;
constexpr const char* kBenchEmail = "bench.user@example.org";

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One signed-in cloud user on a fresh sandbox and database, talking to the stand-in.
struct CloudBenchSetup {
  CloudBenchSetup() {
    folder = platform::files::makeTemporaryDirectory("cloudsyncbench");
    platform::Sandbox::setRoot(folder / "sandbox");
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "readings.db";
    configuration.schemaVersion = 1;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    vantaline::installServices();
    sim::WebServiceStandIn::Options options;
    options.tokenLifetime = 24 * 3600;
    standIn = std::make_unique<sim::WebServiceStandIn>(options);
    platform::net::NetworkSettings::setWebServiceBaseURL(standIn->baseURL());
    platform::net::NetworkReachabilityManager::setTestingStatus(
        platform::net::NetworkReachabilityManager::Status::reachableViaEthernetOrWiFi);
    standIn->addUser(kBenchEmail, "Bench#Pass-1");
    auto tokens = standIn->issueTokens(kBenchEmail);
    vantaline::Authentication::saveTokens(
        platform::Dictionary{{"accessToken", tokens.accessToken},
                             {"refreshToken", tokens.refreshToken},
                             {"idToken", tokens.idToken},
                             {"expiresIn", tokens.expiresIn}});
    platform::UserDefaults::standard()->setBool(true, "isUserLoggedIn");
    auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    feature->isRegionCloudCapable = true;
    feature->cloudUserFromProfile = true;
    database = *platform::db::Database::open();
  }
  ~CloudBenchSetup() {
    standIn.reset();
    database.reset();
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path folder;
  std::unique_ptr<sim::WebServiceStandIn> standIn;
  std::shared_ptr<platform::db::Database> database;
};

CloudBenchSetup& setup() {
  static CloudBenchSetup made;
  return made;
}

// Runs the main queue until the operation answered.
bool runSync(const std::function<void(vantaline::ResponseCompletion)>& start) {
  auto answered = std::make_shared<std::atomic<bool>>(false);
  start([answered](const platform::Dictionary&) { *answered = true; });
  return platform::RunLoop::main().runUntil([answered] { return answered->load(); },
                                            platform::secondsToDuration(600));
}

void BM_UploadPendingReadings(benchmark::State& state) {
  auto& s = setup();
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Each run's requests are its own: the journal of the run before goes, so the memory figure
    // is that of one run of the upload, not of every run so far.
    s.standIn->clearJournal();
    const int64_t now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000);
    s.database->write([&] {
      for (int i = 0; i < kRecords; ++i) {
        vantaline::BloodPressure r;
        r.setStartDate(1600000000000 + int64_t{i} * 3600000);
        r.setTimeZone("0");
        r.updateMeasurementLocalDate();
        r.setSystolic(110 + i % 40);
        r.setDiastolic(70 + i % 20);
        r.setPulse(60);
        r.setUpdatedTimestamp(now);
        s.database->add(r, platform::db::UpdatePolicy::all);
      }
    });
    state.ResumeTiming();
    const double before = processCpuSeconds();
    if (!runSync([](auto done) {
          vantaline::CloudDataManager::uploadVitalData(vantaline::VitalDataCategory::bloodPressure,
                                                       done);
        }))
      state.SkipWithError("the upload did not finish");
    cpu += processCpuSeconds() - before;
  }
  state.counters["records_per_second"] =
      benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["cpu_ms_per_batch"] =
      cpu * 1000 / (static_cast<double>(state.iterations()) * (kRecords / kPerRequest));
  // The process's peak so far: the upload runs first, so this is the peak of the upload run.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_UploadPendingReadings)
    ->Name("CloudSyncBench/BM_UploadPendingReadings")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_DownloadPagedWeights(benchmark::State& state) {
  auto& s = setup();
  std::vector<platform::Dictionary> weights;
  for (int i = 0; i < kRecords; ++i)
    weights.push_back(platform::Dictionary{{"measurementDate", 1600000000000 + int64_t{i} * 60000},
                                           {"timeZone", "0"},
                                           {"weight", "71.5"}});
  s.standIn->storeRecords(kBenchEmail, "/v2/sync/weight", weights);
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.standIn->clearJournal();
    auto defaults = platform::UserDefaults::standard();
    defaults->removeObjectForKey("weightLastSyncTime");
    defaults->removeObjectForKey("weightNextPageKey");
    s.database->write([&] { s.database->removeAll("Weight"); });
    state.ResumeTiming();
    const double before = processCpuSeconds();
    if (!runSync([](auto done) { vantaline::CloudDataManager::downloadWeight(done); }))
      state.SkipWithError("the download did not finish");
    cpu += processCpuSeconds() - before;
  }
  state.counters["records_per_second"] =
      benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["cpu_ms_per_page"] =
      cpu * 1000 / (static_cast<double>(state.iterations()) * (kRecords / kPerRequest));
}
BENCHMARK(BM_DownloadPagedWeights)
    ->Name("CloudSyncBench/BM_DownloadPagedWeights")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

}  // namespace cloud_sync_bench
