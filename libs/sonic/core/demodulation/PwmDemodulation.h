// PwmDemodulation: reads bits from the lengths of the tone pulses. It replays each run sample by
// sample (a run of duration d takes the next whole number of steps at or above d). While not
// synchronised it counts consecutive on samples; sofLength of them make a start of frame. Then
// each pulse gives one bit: the tone state sampleDelay samples after the pulse's first on sample
// (still on: 1, already off: 0). After a 1 it waits for the pulse's end and ignores guardLength
// samples before the next pulse can start; after a 0 the next on sample starts the next pulse.
// Each bit goes to the frame decoder behind it, which answers 0 to go on; any other answer (a
// frame delivered or rejected) clears the demodulator, drops the rest of the current run, and the
// search for the next start of frame begins. There is no time-out inside a frame.
#pragma once

#include <cstdint>

#include "core/demodulation/SignalDemodulated.h"
#include "core/util/Array.h"
#include "core/util/stream/AsyncStream.h"

namespace sonolink {

class PwmDemodulation : public AsyncStream<Array<SignalDemodulated>, int8_t> {
 public:
  // The three durations in seconds become sample counts: (int)(seconds x rate + 0.5).
  PwmDemodulation(double sampleRate,
                  double sofSeconds,
                  double sampleDelaySeconds,
                  double guardSeconds);

  int process(Array<SignalDemodulated>& in) override;
  // Back to searching for a start of frame; the lengths stay.
  void clear();

  const char* TAG() const override { return "PwmDemodulation"; }

  // The states while synchronised.
  static constexpr int STATE_NONE = 0;
  static constexpr int STATE_IN_PULSE = 1;
  static constexpr int STATE_BETWEEN_PULSES = 2;
  static constexpr int STATE_BEFORE_SAMPLING = 3;

 private:
  // One sample of tone state level; the bit it yields, or -1.
  int step(int8_t level);
  // Hands a bit to the decoder; true when the decoder wants more bits.
  bool deliver(int8_t bit);

  bool synced = false;
  int sofCount = 0;
  int sofLength;
  int sampleDelay;
  int guardLength;
  int state = STATE_NONE;
  int sampleCountdown = 0;
  int guardCountdown = 0;
};

}  // namespace sonolink
