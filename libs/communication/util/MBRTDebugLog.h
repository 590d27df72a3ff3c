// MBRTDebugLog: the log front class of the session and interface classes; its lines carry the tag
// "[MBRT]". It is declared with the other layers' in LayerDebugLog.h.
#pragma once

#include "util/LayerDebugLog.h"
