// CurrentPeriodWatch: keeps a history on the current day, week or month as the days go by. It
// observes the app's day change (a local midnight, a return to the foreground on another day, a
// change of time zone); on each, when the period its owner shows held the moment the watch last
// looked (that period was then the current one), it calls `moveToToday`, which sets the period of
// the same kind around now and shows it. A period the user stepped back to stays, and so does a
// kind the owner answers no period for (a custom range, all readings). Main thread.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"

namespace vantaline {

class CurrentPeriodWatch {
 public:
  // The first and last instants of the period shown, none when it does not follow today.
  using ShownPeriod = std::function<std::optional<std::pair<platform::Date, platform::Date>>()>;

  CurrentPeriodWatch(ShownPeriod shownPeriod, std::function<void()> moveToToday);
  ~CurrentPeriodWatch();
  CurrentPeriodWatch(const CurrentPeriodWatch&) = delete;
  CurrentPeriodWatch& operator=(const CurrentPeriodWatch&) = delete;

 private:
  void dayChanged();

  ShownPeriod shownPeriod_;
  std::function<void()> moveToToday_;
  platform::Date lastLook_;
  platform::NotificationCenter::Token token_;
};

}  // namespace vantaline
