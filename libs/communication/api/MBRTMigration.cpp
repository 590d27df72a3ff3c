/*
 * Runs a migration under one process-wide lock, so two never overlap; the lock is not recursive,
 * so a migration must not call exec itself.
 */
#include "api/MBRTMigration.h"

#include <mutex>

#include "util/MBRTDebugLog.h"

namespace velmo {

void MBRTMigration::exec(const std::shared_ptr<FromBase_Protected>& from) {
  static std::mutex* lock = new std::mutex();
  std::lock_guard<std::mutex> guard(*lock);
  MBRTDebugLog::v("MBRTMigration", "exec", DebugLog::KIND_START);
  if (from)
    from->exec();
  MBRTDebugLog::v("MBRTMigration", "exec", DebugLog::KIND_END);
}

}  // namespace velmo
