// Partner cardiograms on the app's database: 2,000 cardiograms with an envelope of 2,000 samples
// each, in an encrypted file of the app's layout. Measured, in ms per call: loading the history
// list (every cardiogram as card data, newest first, then the first page), and building one chart
// of a 2,000-sample envelope (its view from the layout file, 181 quarter-second lines, the data
// set) and drawing it into a bitmap of a 390-point-wide phone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "ecg/cardiogram/Cardiogram.h"
#include "ecg/cardiogram/CardiogramCustomGraphView.h"
#include "ecg/cardiogram/CardiogramViewController.h"
#include "ecg/cardiogram/HistoryCardiogramViewModel.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/BitmapContext.h"
#include "shell/AppRecords.h"

namespace cardiogram_bench {

namespace {

constexpr int kCardiograms = 2000;
constexpr int kSamples = 2000;
const std::string kKeyHex(64, 'c');

// Deterministic samples from -1.00 to 0.99, as text with six decimals. For seed 7, sample 0 is (77
// - 100) / 100 = "-0.230000" and sample 1 is (114 - 100) / 100 = "0.140000". As 37 and 200 share
// no factor, the wave runs through 200 different values before it repeats, ten times in 2,000
// samples. The seed only shifts it.
std::vector<std::string> envelope(int seed) {
  std::vector<std::string> samples;
  samples.reserve(kSamples);
  for (int i = 0; i < kSamples; ++i)
    samples.push_back(std::to_string(((i * 37 + seed * 11) % 200 - 100) / 100.0));
  return samples;
}

// Both benchmarks call this, but the static's initialiser runs once per process, so the records
// are written a single time. If it throws, the static stays uninitialised and a later call would
// try again.
void makeFixture() {
  static const bool made = [] {
    const auto folder = platform::files::makeTemporaryDirectory("cardiogram-bench");
    platform::Sandbox::setRoot(folder);
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "cardiograms.db";
    configuration.encryptionKey = platform::Data::fromString(kKeyHex);
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    // Has to come before open(), which is called without arguments and so relies on the default
    // configuration.
    platform::db::Configuration::setDefaultConfiguration(configuration);
    vantaline::registerCardiogramClasses();

    const int64_t now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      for (int i = 0; i < kCardiograms; ++i) {
        platform::Array samples;
        for (auto& sample : envelope(i))
          samples.push_back(platform::Value(sample));
        // Starts lie an hour apart, from one hour ago back to 2,000 hours (about 83 days), so no
        // two tie when sorted by time. The cast matters: 2,000 * 3,600,000 is 7,200,000,000, too
        // large for a 32-bit int.
        const int64_t start = now - static_cast<int64_t>(i + 1) * 3600000;
        auto cardiogram = vantaline::Cardiogram::fromDictionary(platform::Dictionary{
            {"measurement", platform::Value(platform::Dictionary{
                                {"startTime", platform::Value(start)},
                                {"endTime", platform::Value(start + 60000)},
                                {"timeZone", platform::Value("3600")},
                                {"measurementId", platform::Value("m-" + std::to_string(i))}})},
            {"afibAnalysis",
             platform::Value(platform::Dictionary{
                 {"afib", "false"}, {"hr", "70"}, {"hrv", "40"}, {"respirationRate", "14"}})},
            {"graphEnvelope", platform::Value(samples)}});
        database->add(cardiogram);
      }
    });
    // A failed write stops the run here, so that an empty or partial list is not timed as if it
    // were the full one.
    if (!written)
      throw std::runtime_error(written.error().description());
    return true;
  }();
  (void)made;
}

void BM_LoadHistoryOfTwoThousandCardiograms(benchmark::State& state) {
  makeFixture();
  size_t rows = 0;
  for (auto _ : state) {
    // A new model for each iteration, so that no list from an earlier pass is reused; building and
    // destroying it is part of the time. Paging is reset after the load because the first page is
    // taken from the loaded cards.
    vantaline::HistoryCardiogramViewModel model;
    model.loadAllReadings();
    model.resetPaging();
    rows = model.cardiogramDataList.size();
    benchmark::DoNotOptimize(model.cardiogramReadingsList.data());
  }
  state.counters["cardiograms"] = static_cast<double>(rows);
}

void BM_BuildAndDrawOneChart(benchmark::State& state) {
  // The chart draws its own samples and reads no record, but it still relies on the class
  // registration done in the fixture.
  makeFixture();
  const auto samples = envelope(7);
  // One bitmap, the size of the chart's frame, is shared by all iterations, so its allocation is
  // not timed.
  auto context = *platform::graphics::BitmapContext::create({350, 170});
  for (auto _ : state) {
    auto chart = vantaline::CardiogramCustomGraphView::create(platform::ui::Rect(0, 0, 350, 170));
    // The samples and the scrolling flag are set before the configure calls, and layout runs
    // before drawing. Copying the 2,000 strings into the chart is part of the measured time.
    chart->cardiogramDataArray = samples;
    chart->enableScrollingOfGraph = false;
    chart->configureInteraction();
    chart->configureChart();
    chart->layoutIfNeeded();
    chart->drawHierarchy(*context);
  }
}

}  // namespace

// No iteration count is fixed, so the library may call the function several times to find one; the
// fixture's run-once static keeps those calls from writing the records again.
BENCHMARK(BM_LoadHistoryOfTwoThousandCardiograms)
    ->Name("CardiogramBench/BM_LoadHistoryOfTwoThousandCardiograms")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndDrawOneChart)
    ->Name("CardiogramBench/BM_BuildAndDrawOneChart")
    ->Unit(benchmark::kMillisecond);

}  // namespace cardiogram_bench
