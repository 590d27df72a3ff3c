// ZQAudioSessionManager: shares the process's audio session between its users. The first
// activation sets play-and-record, the requested sample rate and activates the session; later
// ones only count. The last deactivation deactivates the session (telling other audio users).
// The count lives under one lock; tests reset it through platform::testing::resetAll().
#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/Error.h"

namespace ritmova {

// The kit's error domain.
inline constexpr const char* TrelvaneErrorDomain = "TrelvaneErrorDomain";

class ZQAudioSessionManager {
 public:
  // True when the session prefers the requested rate and the count is positive. A session error
  // comes back in error with NO; an actual rate other than 44100 or 48000 Hz gives NO with code 5
  // ("Invalid sample rate of <rate>") and leaves the count increased. Another requested rate
  // while the session is held gives NO without error. tookHold (when given) tells whether this
  // call increased the count, which a matching deactivateAudioSession then releases.
  static bool activateAudioSession(float sampleRate,
                                   std::optional<platform::Error>* error,
                                   bool* tookHold = nullptr);
  // True when the count is 0 afterwards.
  static bool deactivateAudioSession();
  static int32_t activationCount();
};

}  // namespace ritmova
