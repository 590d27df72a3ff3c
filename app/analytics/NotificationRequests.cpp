/*
 * Holds the installed implementation in one mutex-guarded slot that install() fills and shared()
 * reads.
 */
#include "analytics/NotificationRequests.h"

#include <mutex>

#include "base/MissingService.h"
#include "platform/testing/Reset.h"

namespace vantaline {

namespace notificationrequests {

struct Slot {
  std::mutex mutex;
  std::shared_ptr<NotificationRequests> installed;
};

Slot& slot() {
  // The slot itself lives until the process ends; the test reset only releases the implementation
  // inside it.
  static Slot* made = [] {
    auto* s = new Slot();
    platform::testing::registerReset("vantaline.NotificationRequests", [s] {
      std::lock_guard lock(s->mutex);
      s->installed.reset();
    });
    return s;
  }();
  return *made;
}

}  // namespace notificationrequests

NotificationRequests& NotificationRequests::shared() {
  auto& s = notificationrequests::slot();
  std::lock_guard lock(s.mutex);
  // The caller gets a plain reference and no ownership, so the implementation must stay installed
  // while it is used.
  return *requireService(s.installed, "NotificationRequests");
}

void NotificationRequests::install(std::shared_ptr<NotificationRequests> requests) {
  auto& s = notificationrequests::slot();
  std::lock_guard lock(s.mutex);
  s.installed = std::move(requests);
}

}  // namespace vantaline
