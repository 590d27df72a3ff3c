// BLEDebugLog: the log front class of the Bluetooth LE core; its lines carry the tag "[BLE]".
// It is declared with the other layers' in LayerDebugLog.h.
#pragma once

#include "util/LayerDebugLog.h"
