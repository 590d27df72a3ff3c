// DayChange: tells the running app that its local day changed. Each call of watch() (a return to
// the foreground; the start, which forgets the day seen before) compares the local day of now with
// the day it saw last and posts dayChangedNotification on the default centre when they differ (the
// app was away over midnight, or the phone went into another time zone's day); it also arms one
// post at the next local midnight, which watches again, so a day change while the app runs is told
// as it happens. Arming again replaces the earlier arming. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/NotificationCenter.h"

namespace vantaline {

class DayChange {
 public:
  static constexpr const char* dayChangedNotification = "NSCalendarDayChangedNotification";

  static void watch(bool starting = false);
  // No day is seen and nothing is armed any more (sign-out, tests).
  static void stop();

  // One registration for dayChangedNotification on the default centre, ended when it goes.
  class Observation {
   public:
    explicit Observation(platform::NotificationCenter::Token token) : token_(std::move(token)) {}
    ~Observation();
    Observation(const Observation&) = delete;
    Observation& operator=(const Observation&) = delete;

   private:
    platform::NotificationCenter::Token token_;
  };
  // Calls `changed` at each day change for as long as the returned observation lives.
  static std::unique_ptr<Observation> observe(std::function<void()> changed);
};

}  // namespace vantaline
