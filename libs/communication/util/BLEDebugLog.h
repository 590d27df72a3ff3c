// BLEDebugLog: the log front class of the Bluetooth LE core; its lines carry the tag "[BLE]".
#pragma once

#include "util/LayerDebugLog.h"

namespace velmo {

struct BLELogLayer {
  static constexpr const char* TAG = "[BLE]";
};
using BLEDebugLog = LayerDebugLog<BLELogLayer>;

}  // namespace velmo
