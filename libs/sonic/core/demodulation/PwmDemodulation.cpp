#include "core/demodulation/PwmDemodulation.h"

#include <cmath>

#include "core/util/log/Log.h"

namespace sonolink {

PwmDemodulation::PwmDemodulation(double sampleRate,
                                 double sofSeconds,
                                 double sampleDelaySeconds,
                                 double guardSeconds)
    : sofLength(static_cast<int>(sofSeconds * sampleRate + 0.5)),
      sampleDelay(static_cast<int>(sampleDelaySeconds * sampleRate + 0.5)),
      guardLength(static_cast<int>(guardSeconds * sampleRate + 0.5)) {}

void PwmDemodulation::clear() {
  synced = false;
  sofCount = 0;
  sampleCountdown = 0;
  guardCountdown = 0;
  state = STATE_NONE;
}

int PwmDemodulation::process(Array<SignalDemodulated>& in) {
  const SignalDemodulated* runs = in.get();
  for (int r = 0; runs && r < in.length; ++r) {
    const double duration = runs[r].duration;
    // A run of duration d is replayed as the whole steps j with j < d.
    const double steps = std::isfinite(duration) && duration > 0 ? std::ceil(duration) : 0;
    for (double j = 0; j < steps; j += 1) {
      const int bit = step(runs[r].level);
      if (bit >= 0 && !deliver(static_cast<int8_t>(bit))) {
        clear();
        break;
      }
    }
  }
  return 0;
}

int PwmDemodulation::step(int8_t level) {
  if (!synced) {
    if (level == 1) {
      if (++sofCount >= sofLength) {
        Log::i(TAG(), "Found SOF.");
        synced = true;
        state = STATE_IN_PULSE;
      }
    } else {
      sofCount = 0;
    }
    return -1;
  }
  switch (state) {
    case STATE_IN_PULSE:
      if (level == 0) {
        state = STATE_BETWEEN_PULSES;
        guardCountdown = guardLength;
      }
      return -1;
    case STATE_BETWEEN_PULSES:
      if (guardCountdown > 0 && --guardCountdown > 0)
        return -1;
      if (level == 1) {
        state = STATE_BEFORE_SAMPLING;
        sampleCountdown = sampleDelay;
      }
      return -1;
    case STATE_BEFORE_SAMPLING:
      if (--sampleCountdown > 0)
        return -1;
      if (level == 1) {
        state = STATE_IN_PULSE;
      } else {
        state = STATE_BETWEEN_PULSES;
        guardCountdown = 0;
      }
      return level == 1 ? 1 : 0;
    default:
      return -1;
  }
}

bool PwmDemodulation::deliver(int8_t bit) {
  Log::d(TAG(), "bit=%d", int{bit});
  Array<int> codes = putNext(bit);
  for (int i = 0; i < codes.length; ++i) {
    if (codes.data[i] == 0)
      return true;
    if (codes.data[i] == 1)
      return false;
  }
  return false;
}

}  // namespace sonolink
