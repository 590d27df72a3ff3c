// StatisticalProc: per tone cycle, statistics over the latest cycles. Over the short window (10 ms
// in the pipeline): the largest amplitude and the period-weighted mean amplitude; over the long
// window (24 ms): the period-weighted mean frequency and its standard deviation. Until the long
// window is covered the means and the deviation read -1. The mean amplitude's divisor is the time
// of the short window's entries without the oldest one's period (the sum includes that entry),
// so a short window of one cycle divides by 0.
#pragma once

#include <deque>

#include "core/signal/SignalSet.h"
#include "core/signal/SignalStats.h"
#include "core/util/Array.h"
#include "core/util/stream/AsyncStream.h"

namespace sonolink {

class StatisticalProc : public AsyncStream<Array<SignalSet>, Array<SignalStats>> {
 public:
  // A history entry: the cycle and its amplitude and frequency times its period.
  struct SignalSetEx {
    double frequency;
    double amplitude;
    double period;
    double amplitudeTime;
    double frequencyTime;
  };

  // Both windows in samples (529.2 and 220.5 in the pipeline).
  StatisticalProc(double longWindow, double shortWindow);

  int process(Array<SignalSet>& in) override;
  const char* TAG() const override { return "StatisticalProc"; }

 private:
  double longWindow;
  double shortWindow;
  // Latest first.
  std::deque<SignalSetEx> history;
};

}  // namespace sonolink
