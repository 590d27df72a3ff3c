/*
 * Stays registered with the notification centre for as long as it lives, and moves the owner's
 * period along when the day changes.
 */
#include "history/CurrentPeriodWatch.h"

#include "base/DayChange.h"
#include "platform/dispatch/Clock.h"

namespace vantaline {

CurrentPeriodWatch::CurrentPeriodWatch(ShownPeriod shownPeriod, std::function<void()> moveToToday)
    : shownPeriod_(std::move(shownPeriod)),
      moveToToday_(std::move(moveToToday)),
      lastLook_(platform::Clock::now()),
      token_(platform::NotificationCenter::defaultCenter().addObserver(
          DayChange::dayChangedNotification,
          [this](const platform::Notification&) { dayChanged(); })) {}

CurrentPeriodWatch::~CurrentPeriodWatch() {
  platform::NotificationCenter::defaultCenter().removeObserver(token_);
}

void CurrentPeriodWatch::dayChanged() {
  // The earlier look is tested, not the new time: after midnight yesterday's period no longer
  // holds now, though it was current until then.
  const platform::Date looked = lastLook_;
  lastLook_ = platform::Clock::now();
  const auto shown = shownPeriod_();
  if (shown && !(looked < shown->first) && !(shown->second < looked))
    moveToToday_();
}

}  // namespace vantaline
