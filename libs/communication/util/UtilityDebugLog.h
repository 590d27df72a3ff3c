// UtilityDebugLog: the log front class of utilities and the state-machine framework; its lines
// carry the tag "[Utility]".
#pragma once

#include "util/LayerDebugLog.h"

namespace velmo {

struct UtilityLogLayer {
  static constexpr const char* TAG = "[Utility]";
};
using UtilityDebugLog = LayerDebugLog<UtilityLogLayer>;

}  // namespace velmo
