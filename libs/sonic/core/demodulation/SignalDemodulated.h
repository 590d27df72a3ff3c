// SignalDemodulated: one run of the keyed tone, on or off, with its length.
#pragma once

#include <cstdint>

namespace sonolink {

struct SignalDemodulated {
  // 1 while the tone is on, 0 while it is off.
  int8_t level = 0;
  // Length of the run in samples at 22050 Hz (the sum of the cycle periods it covers).
  double duration = 0;
};

}  // namespace sonolink
