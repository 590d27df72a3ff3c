// HRDetector: the heart-rate detector of a live recording. It wraps one QRSDet: scales each raw
// sample to the detector's 200 units per millivolt ((sample - offset) * 200 / gain), turns each
// detection into a beat position and an RR interval, accepts an interval's rate when it agrees
// within 10 beats per minute with the previous rate and with the median of the last ten
// intervals, and shows the mean rate of the accepted beats of the last 1500 samples. The rate
// drops to 0 when no beat came for 5 s, or no accepted one for 8 s.
//
// Protocol: construct with gain, offset and the recording's rate; reset() when the signal
// (re)starts; then processSample once per sample, in order. A positive result d means a beat at
// (index of this sample) - d; -1 means the shown rate has just been dropped; else 0.
#pragma once

#include <memory>

#include "pulsor-ai/beat-detector/CircularHistoryBuffer.h"
#include "pulsor-ai/beat-detector/QRSDet.h"
#include "recording/core/ECGEnums.h"

namespace ritmova::zq {

class HRDetector {
 public:
  // gain must not be 0 (a FATAL line); every caller passes 2000 and offset 0 for file units.
  HRDetector(int gain, int offset, SampleRate rate);

  void reset(int startIndex);
  void reset();
  // heartRate (may be null) receives the rate to show, in beats per minute.
  int processSample(int sample, double* heartRate);
  // The rate step of processSample for the current sample, given the QRS detector's result d
  // for it (a beat d samples back when positive); advances the sample index. processSample is
  // detect followed by this.
  int processDetection(int d, double* heartRate);

  double getHR() const { return heartRate; }
  int getLastQRSSample() const { return lastQrsSample; }
  // The last interval in milliseconds, rounded; 0 when there is none.
  int getLastRR() const;

 private:
  int sampleRateHz;
  int maxInterval;
  int minInterval;
  int gain;
  int offset;
  int sampleIndex = 0;
  int lastQrsSample = 0;
  int previousQrsSample = -9999;
  int lastAcceptedSample = 0;
  int lastInterval = 0;
  double instantRate = 0.0;
  // Compared with the first in-range interval's rate, so that rate is never shown on its own.
  double previousRate = 0.0;
  double medianRate = 70.0;
  double tolerance = 10.0;
  double heartRate = 0.0;
  int intervalCount = 0;
  int intervals[10] = {};
  int intervalIndex = 0;
  CircularHistoryBuffer<int> beatHistory;
  CircularHistoryBuffer<double> rateHistory;
  QRSDet detector;
};

}  // namespace ritmova::zq
