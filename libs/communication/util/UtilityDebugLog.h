// UtilityDebugLog: the log front class of utilities and the state-machine framework; its lines
// carry the tag "[Utility]". It is declared with the other layers' in LayerDebugLog.h.
#pragma once

#include "util/LayerDebugLog.h"
