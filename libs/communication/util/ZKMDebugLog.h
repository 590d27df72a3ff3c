// ZKMDebugLog: the log front class of the device-access and link layers; its lines carry the tag
// "[ZKM]".
#pragma once

#include "util/LayerDebugLog.h"

namespace velmo {

struct ZKMLogLayer {
  static constexpr const char* TAG = "[ZKM]";
};
using ZKMDebugLog = LayerDebugLog<ZKMLogLayer>;

}  // namespace velmo
