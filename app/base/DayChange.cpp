#include "base/DayChange.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/NotificationCenter.h"

namespace vantaline {

namespace daychange {

// The local day as year, month and day in one number; 0 for none seen.
std::atomic<int64_t> seenDay{0};
// The latest arming; an earlier one that fires does nothing.
std::atomic<uint64_t> arming{0};

int64_t dayOf(platform::Date date) {
  using Component = platform::Calendar::Component;
  const auto parts = platform::Calendar::current().dateComponents(
      {Component::year, Component::month, Component::day}, date);
  return int64_t{parts.year.value_or(0)} * 10000 + parts.month.value_or(0) * 100 +
         parts.day.value_or(0);
}

}  // namespace daychange

void DayChange::watch(bool starting) {
  const platform::Date now = platform::Clock::now();
  const int64_t today = daychange::dayOf(now);
  const int64_t before = daychange::seenDay.exchange(today);
  const bool changed = !starting && before != 0 && before != today;
  const platform::Calendar calendar = platform::Calendar::current();
  // The next day's start: a day on from this one's noon, whatever the clock change of today.
  const platform::Date noon = calendar.startOfDay(now).addingTimeInterval(12 * 3600);
  const platform::Date next =
      calendar.startOfDay(calendar.dateByAdding(platform::Calendar::Component::day, 1, noon)
                              .value_or(noon.addingTimeInterval(86400)));
  const uint64_t armed = ++daychange::arming;
  platform::DispatchQueue::main()->asyncAfter(std::max(1.0, next.timeIntervalSince(now) + 1.0),
                                              [armed] {
                                                if (daychange::arming == armed)
                                                  DayChange::watch();
                                              });
  if (changed)
    platform::NotificationCenter::defaultCenter().post(dayChangedNotification);
}

void DayChange::stop() {
  ++daychange::arming;
  daychange::seenDay = 0;
}

DayChange::Observation::~Observation() {
  platform::NotificationCenter::defaultCenter().removeObserver(token_);
}

std::unique_ptr<DayChange::Observation> DayChange::observe(std::function<void()> changed) {
  return std::make_unique<Observation>(platform::NotificationCenter::defaultCenter().addObserver(
      dayChangedNotification,
      [changed = std::move(changed)](const platform::Notification&) { changed(); }));
}

}  // namespace vantaline
