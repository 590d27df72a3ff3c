// runtimeSetting: a value the library reads at run time rather than building in (credentials,
// pass codes); the platform's reader (platform/foundation/RuntimeSetting.h). Callers never log
// the values.
#pragma once

#include "platform/foundation/RuntimeSetting.h"

namespace velmo {

using platform::runtimeSetting;

}  // namespace velmo
