// The day-changed notification: posted on the main queue when the local calendar day may have
// changed under a running app: by the clock at each local midnight, when the default time zone
// changes and when the device's wall time is set. Whatever holds "today" (a screen's date title,
// a default range) observes it and moves to the day of the moment of the post.
#pragma once

namespace platform {

inline constexpr const char* kCalendarDayChangedNotification = "CalendarDayChangedNotification";

// Posts the notification on the calling thread (observers without a queue run before it returns).
void postCalendarDayChanged();

}  // namespace platform
