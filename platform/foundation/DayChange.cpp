#include "platform/foundation/DayChange.h"

#include <algorithm>
#include <atomic>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/NotificationCenter.h"

namespace platform {

namespace {

void scheduleRealDayChange() {
  const Date now = Clock::now();
  const auto next = nextLocalDayStart(now);
  if (!next)
    return;
  const double seconds = std::max(1.0, next->timeIntervalSince1970 - now.timeIntervalSince1970);
  DispatchQueue::main()->asyncAfter(seconds, [] {
    if (Clock::virtualClock())
      return;  // a virtual clock took over: its drivers post
    postCalendarDayChanged();
    scheduleRealDayChange();
  });
}

}  // namespace

void postCalendarDayChanged() {
  NotificationCenter::defaultCenter().post(kCalendarDayChangedNotification);
}

std::optional<Date> nextLocalDayStart(Date date) {
  const Calendar calendar = Calendar::current();
  // 36 hours after today's first moment is within tomorrow, whatever today's length.
  const auto tomorrow =
      calendar.dateByAdding(Calendar::Component::hour, 36, calendar.startOfDay(date));
  if (!tomorrow)
    return std::nullopt;
  return calendar.startOfDay(*tomorrow);
}

void watchDayChangesOnTheRealClock() {
  static std::atomic<bool> started{false};
  if (Clock::virtualClock() || started.exchange(true))
    return;
  scheduleRealDayChange();
}

}  // namespace platform
