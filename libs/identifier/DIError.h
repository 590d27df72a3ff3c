// The reader's own errors in the domain "DIError": 1 (unsupported peripheral) and 2 (peripheral
// busy) carry a description and a recovery suggestion; 4 (not connected) and 5 (time limit) carry
// no user info.
#pragma once

#include <cstdint>

#include "platform/foundation/Error.h"

namespace identra {

inline constexpr int64_t kDIErrorNotSupported = 1;
inline constexpr int64_t kDIErrorProcessing = 2;
inline constexpr int64_t kDIErrorNotConnected = 4;
inline constexpr int64_t kDIErrorTimedOut = 5;

platform::Error makeDIError(int64_t code);

}  // namespace identra
