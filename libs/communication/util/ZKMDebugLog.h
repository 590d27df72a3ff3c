// ZKMDebugLog: the log front class of the device-access and link layers; its lines carry the tag
// "[ZKM]". It is declared with the other layers' in LayerDebugLog.h.
#pragma once

#include "util/LayerDebugLog.h"
