// The blood-pressure readings lists over 9,000 readings (five a day for 1,800 days, every tenth a
// Quorel reading of three measurements, a symptom record every third day) in an encrypted file of
// the app's layout, in ms per step: 50 rows of the extended list configured, one notes toggle (the
// row reloaded), one page step (a scroll past the end: 50 more readings and their day sections),
// the compact STANDARD list of all readings reloaded with every row's height (the diary read once),
// and one deletion from the extended list (the mark stored, the lists and averages updated, the
// list reloaded). Taps and scroll steps are meant to stay within a frame (16 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/NotificationExtensions.h"
#include "data/DataManager.h"
#include "data/Symptoms.h"
#include "history/HistoryNotesServices.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"
#include "vitals/bloodpressure/history/HistoryBPViewController.h"

namespace bp_readings_list_bench {

namespace {

using vantaline::BloodPressure;
using vantaline::HistoryBloodPressureViewModel;
using vantaline::HistoryBPExtendedReadingTableViewCell;
using vantaline::HistoryBPExtendedViewController;
using vantaline::HistoryBPViewController;
using vantaline::ReadingFetchType;

constexpr int64_t kDayMs = 86'400'000;
constexpr int kDays = 1800;
constexpr int kPerDay = 5;

// The deletion's upload is not what is measured.
class QuietNotesServices : public vantaline::HistoryNotesServices {
 public:
  bool updateBloodPressureNotes(int64_t, const std::string&) override { return true; }
  void uploadBloodPressure(std::function<void()> completion) override {
    if (completion)
      completion();
  }
  void syncVitalData(const std::vector<vantaline::VitalDataCategory>&,
                     const std::string&) override {}
  void syncProfile() override {}
  void reminderSyncActionCancel(vantaline::ReminderType, bool) override {}
};

void prepare() {
  static const bool made = [] {
    vantaline::registerApplicationClassesAndRecords();
    vantaline::HistoryNotesServices::install(std::make_shared<QuietNotesServices>());
    const auto folder = platform::files::makeTemporaryDirectory("bp-readings-list-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "readings.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 'e'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    const int64_t nowMs = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    const int64_t today = nowMs - nowMs % kDayMs;
    const int hours[kPerDay] = {6, 9, 13, 18, 22};
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      int index = 0;
      for (int day = kDays; day >= 1; --day) {
        const int64_t midnight = today - day * kDayMs;
        for (int hour : hours) {
          BloodPressure r;
          r.setStartDate(midnight + hour * 3'600'000);
          r.setTimeZone("3600");
          r.updateMeasurementLocalDate();
          r.setSystolic(110 + index % 40);
          r.setDiastolic(70 + index % 20);
          r.setPulse(60 + index % 30);
          if (index % 4 == 0)
            r.setNotes("after the morning walk");
          if (index % 10 == 0) {
            std::vector<vantaline::BloodPressureWithQuorel> members(3);
            for (int i = 0; i < 3; ++i) {
              members[i].setStartDate(r.startDate() + i * 60'000);
              members[i].setConsecutiveMeasurement(i + 1);
              members[i].setSystolic(r.systolic() + i);
              members[i].setDiastolic(r.diastolic());
            }
            r.setQuorel(members);
          }
          database->add(r);
          ++index;
        }
        if (day % 3 == 0) {
          vantaline::Symptoms symptom;
          symptom.setCreatedDate(midnight + 12 * 3'600'000);
          database->add(symptom);
        }
      }
    });
    if (!written)
      throw std::runtime_error(written.error().description());
    return true;
  }();
  (void)made;
}

// Loads every reading and waits for "updateHistoryBloodPressureView".
void loadAll(HistoryBloodPressureViewModel& model) {
  bool posted = false;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      vantaline::notificationname::updateHistoryBloodPressureView(),
      [&](const platform::Notification&) { posted = true; });
  model.fetchType = ReadingFetchType::all;
  model.loadRoutines();
  model.loadReadings();
  platform::RunLoop::main().runUntil([&] { return posted; }, std::chrono::seconds(60));
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// The extended screen's list side on all readings, its first page loaded.
std::shared_ptr<HistoryBPExtendedViewController> extendedScreen() {
  prepare();
  auto screen = std::make_shared<HistoryBPExtendedViewController>();
  screen->view()->setFrame({0, 0, 375, 667});
  loadAll(*screen->viewModel);
  screen->graphView->setHidden(true);
  screen->readingsTableView->setFrame({0, 0, 375, 667});
  screen->reloadList();
  screen->readingsTableView->layoutIfNeeded();
  return screen;
}

// 50 rows brought into view by scrolling a row at a time; reused cells are configured again.
void BM_ExtendedFiftyCells(benchmark::State& state) {
  auto screen = extendedScreen();
  auto& table = *screen->readingsTableView;
  const double row = table.rectForRow({0, 1}).origin.y - table.rectForRow({0, 0}).origin.y;
  for (auto _ : state) {
    state.PauseTiming();
    table.setContentOffset({0, 0});
    table.layoutIfNeeded();
    state.ResumeTiming();
    for (int step = 1; step <= 50; ++step) {
      table.setContentOffset({0, row * step});
      table.layoutIfNeeded();
    }
  }
  state.counters["rowHeight"] = row;
}
BENCHMARK(BM_ExtendedFiftyCells)
    ->Name("BpReadingsListBench/BM_ExtendedFiftyCells")
    ->Unit(benchmark::kMillisecond);

void BM_NotesToggle(benchmark::State& state) {
  auto screen = extendedScreen();
  const platform::ui::IndexPath path{0, 0};
  auto cell = std::dynamic_pointer_cast<HistoryBPExtendedReadingTableViewCell>(
      screen->cellForRowAt(*screen->readingsTableView, path));
  for (auto _ : state) {
    screen->toggleNotes(*cell, path);
    screen->readingsTableView->layoutIfNeeded();
  }
}
BENCHMARK(BM_NotesToggle)
    ->Name("BpReadingsListBench/BM_NotesToggle")
    ->Unit(benchmark::kMillisecond);

void BM_PageStep(benchmark::State& state) {
  auto screen = extendedScreen();
  auto& table = *screen->readingsTableView;
  const std::vector<BloodPressure> all = screen->viewModel->bpReadingsList;
  for (auto _ : state) {
    state.PauseTiming();
    screen->viewModel->readings = all;
    screen->viewModel->resetPaging();
    screen->viewModel->prepareHistoryReadings();
    screen->reloadList();
    table.layoutIfNeeded();
    state.ResumeTiming();
    table.setContentOffset({0, table.contentSize().height + 10});
    screen->scrollViewDidScroll(table);
    table.layoutIfNeeded();
  }
  state.counters["readings"] = static_cast<double>(screen->viewModel->readings.size());
}
BENCHMARK(BM_PageStep)->Name("BpReadingsListBench/BM_PageStep")->Unit(benchmark::kMillisecond);

void BM_CompactStandardListOfAll(benchmark::State& state) {
  prepare();
  auto screen = std::make_shared<HistoryBPViewController>();
  screen->view()->setFrame({0, 0, 375, 667});
  loadAll(*screen->viewModel);
  // A STANDARD list holds every reading, none paged.
  screen->viewModel->readings = screen->viewModel->bpReadingsList;
  screen->viewModel->prepareHistoryReadings();
  auto& table = *screen->readingsTableView;
  size_t rows = 0;
  screen->updateView();
  for (auto _ : state) {
    // The list alone, as a reload makes it (the graph's redraw is the graph's own benchmark).
    screen->daySymptoms.clear();
    table.reloadData();
    table.layoutIfNeeded();
    rows = 0;
    for (int s = 0; s < screen->numberOfSections(table); ++s)
      for (int r = 0; r < screen->numberOfRowsInSection(table, s); ++r, ++rows)
        benchmark::DoNotOptimize(screen->heightForRowAt(table, {s, r}));
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["dayLookups"] = static_cast<double>(screen->daySymptoms.lookups());
}
BENCHMARK(BM_CompactStandardListOfAll)
    ->Name("BpReadingsListBench/BM_CompactStandardListOfAll")
    ->Unit(benchmark::kMillisecond);

void BM_Deletion(benchmark::State& state) {
  auto screen = extendedScreen();
  for (auto _ : state) {
    state.PauseTiming();
    const auto item = screen->viewModel->reading({0, 0});
    state.ResumeTiming();
    if (!item || !std::holds_alternative<BloodPressure>(*item))
      break;
    screen->selectedBPData = std::get<BloodPressure>(*item);
    screen->deleteSelectedReading();
    screen->readingsTableView->layoutIfNeeded();
  }
}
BENCHMARK(BM_Deletion)
    ->Name("BpReadingsListBench/BM_Deletion")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

}  // namespace

}  // namespace bp_readings_list_bench
