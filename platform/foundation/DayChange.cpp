#include "platform/foundation/DayChange.h"

#include "platform/foundation/NotificationCenter.h"

namespace platform {

void postCalendarDayChanged() {
  NotificationCenter::defaultCenter().post(kCalendarDayChangedNotification);
}

}  // namespace platform
