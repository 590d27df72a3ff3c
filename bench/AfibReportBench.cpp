// The monthly AFib report over 9,000 readings (five a day for 1,800 days, one a day from the
// pulse-wave series with AFib every fifth day) in an encrypted file of the app's layout, on the app
// harness after the app's launch, in ms: the month calendar's reload (one read of the grid's days
// sorted into days, as the calendar does it) against the same day states read one day at a time;
// and the month's two counts (one read for both).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "data/DataManager.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "shell/AppDelegate.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "ui/DateHelpers.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/afib/AfibReportCalendarView.h"
#include "vitals/bloodpressure/afib/AfibReportViewModel.h"

namespace afib_report_bench {

namespace {

using vantaline::BloodPressure;

constexpr int64_t kDayMs = 86'400'000;
constexpr int kDays = 1800;
constexpr int kPerDay = 5;

struct App {
  App() {
    harness = std::make_unique<platform::ui::AppHarness>("phone");
    delegate = vantaline::launchApplication();
    harness->settle();
    folder = platform::files::makeTemporaryDirectory("afib-report-bench");
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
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
    (void)database->writeSilently([&] {
      int index = 0;
      for (int day = kDays; day >= 1; --day)
        for (int hour : hours) {
          BloodPressure r;
          r.setStartDate(today - day * kDayMs + hour * 3'600'000);
          r.setTimeZone("3600");
          r.updateMeasurementLocalDate();
          r.setSystolic(110 + index % 40);
          r.setDiastolic(70 + index % 20);
          r.setPulse(60 + index % 30);
          if (hour == 9) {
            r.setDeviceSeries("ppw");
            r.setAtrialFibrillationDetection(day % 5 == 0 ? 1 : 0);
          }
          database->add(r);
          ++index;
        }
    });
    calendar = vantaline::AfibReportCalendarView::create();
    calendar->selectedDate = platform::Date::now();
    // The month before the current one: every day of its grid is in the past.
    calendar->calendarCollectionView->reloadData();
    calendar->previousMonthAction();
    harness->advance(1);
  }
  ~App() {
    calendar.reset();
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate.reset();
    harness.reset();
    platform::TimeZone::setDefault(std::nullopt);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  std::unique_ptr<platform::ui::AppHarness> harness;
  std::shared_ptr<vantaline::AppDelegate> delegate;
  std::filesystem::path folder;
  std::shared_ptr<vantaline::AfibReportCalendarView> calendar;
};

void BM_MonthReload(benchmark::State& state) {
  App app;
  for (auto _ : state) {
    app.calendar->reloadCalendar();
    platform::RunLoop::main().runUntilIdle();
  }
  state.SetLabel("one read of the grid's 42 days");
}
BENCHMARK(BM_MonthReload)
    ->Name("AfibReportBench/BM_MonthReload")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_MonthStatesDayByDay(benchmark::State& state) {
  App app;
  auto days = app.calendar->calendarCollectionView->visibleDays();
  auto& readings = vantaline::BloodPressureDataManager::shared();
  int detected = 0;
  for (auto _ : state) {
    for (const auto& day : days)
      detected += vantaline::AfibReportViewModel::state(readings.fetchReadings(
                      vantaline::startOfDay(day), vantaline::endOfDay(day), true, false)) ==
                  vantaline::AfibState::detected;
  }
  benchmark::DoNotOptimize(detected);
  state.SetLabel("the same 42 days, one read a day (for comparison)");
}
BENCHMARK(BM_MonthStatesDayByDay)
    ->Name("AfibReportBench/BM_MonthStatesDayByDay")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_MonthCounts(benchmark::State& state) {
  App app;
  vantaline::AfibReportViewModel model;
  const auto month = *app.calendar->lastMonthScrolledDate;
  int64_t total = 0;
  for (auto _ : state) {
    auto counts = model.monthCounts(month);
    total += counts.afibReadings + counts.readings;
  }
  benchmark::DoNotOptimize(total);
  state.SetLabel("AFib and reading counts of the month, one read");
}
BENCHMARK(BM_MonthCounts)
    ->Name("AfibReportBench/BM_MonthCounts")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

}  // namespace afib_report_bench
