/*
 * Default construction writes one log entry; the fields start at 0.
 */
#include "util/QMVHeightUnit.h"

#include "util/UtilityDebugLog.h"

namespace velmo {

QMVHeightUnit::QMVHeightUnit() {
  UtilityDebugLog::v("[QMVHeightUnit]", "init", DebugLog::KIND_START_END);
}

}  // namespace velmo
