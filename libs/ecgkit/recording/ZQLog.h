// ZQLog: the log line of the kit's platform-facing recording layer: one informational line,
// without tag, taken verbatim.
#pragma once

#include <string_view>

#include "platform/foundation/Log.h"

namespace ritmova {

inline void zqLog(std::string_view text) {
  platform::Log::write(platform::LogLevel::Info, "", text);
}

}  // namespace ritmova
