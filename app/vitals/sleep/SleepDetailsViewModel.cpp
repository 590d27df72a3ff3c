#include "vitals/sleep/SleepDetailsViewModel.h"

#include "base/Milliseconds.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Log.h"

namespace vantaline {

SleepDetailsViewModel::SleepDetailsViewModel(const Sleep& record) : sleep{record} {
  const int64_t length = record.endDate() - record.startDate();
  if (length <= 0)
    return;
  const int64_t minutes = length / 60000;
  sleepTimeHours = static_cast<int>(minutes / 60);
  sleepTimeMinuites = static_cast<int>(minutes % 60);
  sleepDataIsEmpty = false;
}

std::optional<Sleep> SleepDetailsViewModel::latestSleep() {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "Vantaline/Sleep",
                         "The database could not be opened to read the latest sleep: " +
                             database.error().description());
    return std::nullopt;
  }
  using platform::Value;
  using platform::db::field;
  const int64_t now = milliseconds(platform::Clock::now());
  auto found = (*database)
                   ->objects<Sleep>()
                   .filter(field("startDate") <= Value(now) &&
                           field("endDate") > platform::db::FieldRef("startDate"))
                   .sorted("startDate", false)
                   .first();
  if (!found)
    return std::nullopt;
  return *found;
}

std::shared_ptr<SleepDetailsViewModel> SleepDetailsViewModel::forLatestSleep() {
  return std::make_shared<SleepDetailsViewModel>(latestSleep().value_or(Sleep()));
}

}  // namespace vantaline
