// Reminder planning on the app's database: 10 reminders (blood pressure, weight, temperature,
// oxygen and general, two of each) of 5 times a day on all 7 weekdays, every other weekday
// skipped by the user, beside 9,000 blood-pressure and 9,000 weight readings (five a day for 1,800
// days). Measured, in ms per call: one re-plan of every reminder's notifications (each occurrence
// asks whether it is skipped, which reads the latest reading of its kind), and one refresh of the
// expired skip states.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "data/DataManager.h"
#include "data/ReminderDay.h"
#include "data/SaveObject.h"
#include "data/Weight.h"
#include "medication/Reminder.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderViewModel.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "shell/AppRecords.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace reminder_planning_bench {

namespace {

// The 64-bit type carries into products such as i * (kDayMs / 5), whose last value, 8,999 ×
// 17,280,000, does not fit a 32-bit int.
constexpr int64_t kDayMs = 86400000;
const std::string kEmail = "bench.reminders@example.org";
const char* const kTypes[] = {"measure", "weight", "temperature", "oxygen", "normal"};
// The index decides the skip state in prepare(): odd entries (monday, wednesday, friday) are
// skipped by the user and the other four are not, so reordering the names changes the data.
const char* const kWeek[] = {"sunday",   "monday", "tuesday", "wednesday",
                             "thursday", "friday", "saturday"};

// The static initialiser runs on the first call and later calls return at once, so both benchmarks
// share one database. If it throws, made stays uninitialised and the next call builds everything
// again in a new folder.
void prepare() {
  static const bool made = [] {
    const auto folder = platform::files::makeTemporaryDirectory("reminder-planning-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::create("UTC"));
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "reminders.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 'r'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    // Has to come before Database::open() below, which is given no arguments and so depends on the
    // default configuration.
    platform::db::Configuration::setDefaultConfiguration(configuration);
    vantaline::UserProfileManager::setCurrentUserEmail(kEmail);
    const int64_t now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      for (int i = 0; i < 9000; ++i) {
        // Readings are 4.8 hours apart: i = 0 falls 1,800 days before now and i = 8,999 falls 4 h
        // 48 min before it, so none lies in the future.
        const int64_t start = now - 1800 * kDayMs + i * (kDayMs / 5);
        vantaline::BloodPressure reading;
        reading.setStartDate(start);
        reading.setTimeZone("0");
        reading.updateMeasurementLocalDate();
        reading.setSystolic(118 + i % 20);
        reading.setDiastolic(76 + i % 10);
        reading.setPulse(62 + i % 15);
        database->add(reading, platform::db::UpdatePolicy::all);
        vantaline::Weight weight;
        weight.setStartDate(start + 60000);
        weight.setTimeZone("0");
        weight.updateMeasurementLocalDate();
        weight.setMeasurement(68 + (i % 40) * 0.25);
        database->add(weight, platform::db::UpdatePolicy::all);
      }
      for (int r = 0; r < 10; ++r) {
        vantaline::Reminder reminder;
        reminder.setId("bench-" + std::to_string(r));
        reminder.setType(kTypes[r % 5]);
        reminder.setStartDate(r);
        std::vector<vantaline::ReminderData> times;
        for (int t = 0; t < 5; ++t) {
          vantaline::ReminderData time;
          // The hours are 7, 10, 13, 16 and 19, and the minute moves by 5 per reminder: r = 3
          // gives 7:15, 10:15 and so on. All 50 times of day differ.
          time.setHour(7 + 3 * t);
          time.setMinute(5 * r);
          time.setType(kTypes[r % 5]);
          std::vector<vantaline::ReminderDay> days;
          // Over the 50 times this makes 350 weekday entries, 150 of them skipped by the user.
          for (int d = 0; d < 7; ++d)
            days.emplace_back(std::nullopt, kWeek[d], true,
                              d % 2 ? vantaline::ReminderSkipState::skipByUser
                                    : vantaline::ReminderSkipState::none);
          time.setDays(days);
          times.push_back(time);
        }
        reminder.setReminderList(times);
        vantaline::saveObject(reminder, true, *database);
      }
    });
    if (!written)
      throw std::runtime_error(written.error().description());
    return true;
  }();
  (void)made;
}

void BM_ReplanAllReminders(benchmark::State& state) {
  prepare();
  auto& center = platform::UserNotificationCenter::current();
  for (auto _ : state) {
    // Requests left by the previous pass are cleared off the clock, so a re-plan starts with
    // nothing pending.
    state.PauseTiming();
    center.removeAllPendingNotificationRequests();
    state.ResumeTiming();
    const vantaline::ReminderViewModel planning;
    vantaline::ReminderDataManager::scheduleAllReminderNotifications(planning);
  }
  // The centre was emptied before the last pass, so this counts the requests of one re-plan and
  // not a sum over the iterations.
  state.counters["requests"] = static_cast<double>(center.pendingRequests().size());
}

void BM_ResetExpiredSkipStates(benchmark::State& state) {
  prepare();
  // The loop does not put the skip states back, so a pass works on whatever the one before it left
  // stored.
  for (auto _ : state) {
    const vantaline::ReminderViewModel refresh;
    refresh.resetExpiredSkipStates();
  }
}

BENCHMARK(BM_ReplanAllReminders)
    ->Name("ReminderPlanningBench/BM_ReplanAllReminders")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResetExpiredSkipStates)
    ->Name("ReminderPlanningBench/BM_ResetExpiredSkipStates")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace reminder_planning_bench
