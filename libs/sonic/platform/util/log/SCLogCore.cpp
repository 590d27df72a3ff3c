/*
 * Forwards both calls unchanged to SCLog, using the entry that skips the isEnableTag check.
 */
#include "platform/util/log/SCLogCore.h"

#include "platform/util/log/SCLog.h"

namespace sonolink {

void SCLogCore::log(int level, const char* tag, const char* format, va_list args) {
  SCLog::logForCore(level, tag, format, args);
}

bool SCLogCore::isKept(int level) {
  return SCLog::isKept(level);
}

}  // namespace sonolink
