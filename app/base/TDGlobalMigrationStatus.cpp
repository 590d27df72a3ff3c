#include "base/TDGlobalMigrationStatus.h"

#include <mutex>

#include "platform/testing/Reset.h"

namespace vantaline {

namespace globalmigrationstatus {

std::mutex& lock() {
  static std::mutex mutex;
  return mutex;
}

std::optional<TDGlobalMigrationStatus>& value() {
  static std::optional<TDGlobalMigrationStatus> status;
  static const bool registered = [] {
    platform::testing::registerReset("vantaline.globalMigrationStatus", [] {
      std::lock_guard guard(lock());
      value().reset();
    });
    return true;
  }();
  (void)registered;
  return status;
}

}  // namespace globalmigrationstatus

std::optional<TDGlobalMigrationStatus> globalMigrationStatus() {
  std::lock_guard guard(globalmigrationstatus::lock());
  return globalmigrationstatus::value();
}

void setGlobalMigrationStatus(std::optional<TDGlobalMigrationStatus> status) {
  std::lock_guard guard(globalmigrationstatus::lock());
  globalmigrationstatus::value() = status;
}

}  // namespace vantaline
