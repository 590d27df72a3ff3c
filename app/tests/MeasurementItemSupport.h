// The measurement item of a session's reading ("measurement", "exponent", "unit") as the
// communication library hands it to the app, for tests that build readings.
#pragma once

#include <cstdint>

#include "platform/foundation/Value.h"

namespace vantaline::testing {

inline platform::Value item(int64_t measurement, int64_t exponent = 0, int64_t unit = 0) {
  return platform::Value(
      platform::Dictionary{{"measurement", measurement}, {"exponent", exponent}, {"unit", unit}});
}

}  // namespace vantaline::testing
