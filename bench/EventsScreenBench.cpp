// The events screen's load over 9,000 device events (one every four hours, 1,500 days): the read
// of the shown events, the day sections and every row's model, as a load and a full scroll of
// the table ask for them. Time per load in milliseconds.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "account/ProfileEventsViewModel.h"
#include "data/DataManager.h"
#include "data/Record.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "shell/AppRecords.h"

namespace events_screen_bench {

namespace {

// A temporary database is filled once per process, and each timed pass then opens it, reads the
// visible records, builds a ProfileEventsViewModel and asks it for the model of every row in every
// section. The benchmark relies on fixture having set the default configuration, because
// Database::open takes no argument here.
constexpr int kEvents = 9000;
constexpr int64_t kFirstDay = 1'546'300'800'000;  // 2019-01-01 00:00 UTC

bool fixture() {
  static const bool made = [] {
    const auto folder = platform::files::makeTemporaryDirectory("events-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "events.db";
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    // Opened only after the default configuration is in place, since that is where the file,
    // schema version and registry come from.
    auto database = platform::db::Database::open();
    if (!database)
      return false;
    auto written = (*database)->write([&] {
      for (int i = 0; i < kEvents; ++i) {
        vantaline::Record event;
        // Widened to 64 bits before multiplying: the last offset, 8,999 * 4 hours, is
        // 129,585,600,000 ms and would overflow an int. Event 6 falls exactly one day after event
        // 0.
        const int64_t start = kFirstDay + static_cast<int64_t>(i) * 4 * 3'600'000;
        event.setStartDate(start);
        event.setMeasurementLocalDate(start);
        // Two of the six events in a day carry a note, the other four an empty one.
        event.setNotes(i % 3 == 0 ? "Felt dizzy" : "");
        (*database)->add(event, platform::db::UpdatePolicy::all);
      }
    });
    return written.has_value();
  }();
  return made;
}

void eventsScreenLoad(benchmark::State& state) {
  if (!fixture()) {
    state.SkipWithError("the store was not built");
    return;
  }
  // Reset in each pass, so the counter reports the rows of one load and not a running total. A
  // failed read gives an empty model, which shows up as a count of 0.
  size_t rows = 0;
  for (auto _ : state) {
    auto database = platform::db::Database::open();
    auto records = vantaline::Record::visibleRecords(false, **database);
    vantaline::ProfileEventsViewModel model(records.value_or(std::vector<vantaline::Record>()));
    const int sections = static_cast<int>(model.sectionDates().size());
    rows = 0;
    for (int section = 0; section < sections; ++section)
      for (int row = 0; row < model.numberOfRows(section); ++row, ++rows)
        benchmark::DoNotOptimize(model.cellViewModel({section, row}).get());
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(eventsScreenLoad)
    ->Name("EventsScreenBench/eventsScreenLoad")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace events_screen_bench
