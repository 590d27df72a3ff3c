// The day-changed notification: posted on the main queue when the local calendar day may have
// changed under a running app: by the clock at each local midnight, when the default time zone
// changes and when the device's wall time is set. Whatever holds "today" (a screen's date title,
// a default range) observes it and moves to the day of the moment of the post.
#pragma once

#include <optional>

#include "platform/foundation/Date.h"

namespace platform {

inline constexpr const char* kCalendarDayChangedNotification = "CalendarDayChangedNotification";

// Posts the notification on the calling thread (observers without a queue run before it returns).
void postCalendarDayChanged();

// The first moment of the day after the date's, in the default time zone (the next local
// midnight, or the first existing time after it); none when the calendar cannot form it.
std::optional<Date> nextLocalDayStart(Date date);

// With the real clock, the main run loop wakes at each local midnight for the post (the virtual
// clock's drivers stop there by themselves). Started once by RunLoop::run(); nothing on the
// virtual clock.
void watchDayChangesOnTheRealClock();

}  // namespace platform
