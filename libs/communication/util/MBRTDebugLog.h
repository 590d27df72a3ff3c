// MBRTDebugLog: the log front class of the session and interface classes; its lines carry the tag
// "[MBRT]".
#pragma once

#include "util/LayerDebugLog.h"

namespace velmo {

struct MBRTLogLayer {
  static constexpr const char* TAG = "[MBRT]";
};
using MBRTDebugLog = LayerDebugLog<MBRTLogLayer>;

}  // namespace velmo
