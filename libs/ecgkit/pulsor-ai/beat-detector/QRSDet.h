// QRSDet: an integer QRS detector fed one sample at a time, scaled to 200 units per millivolt.
// Its filter chain (QRSFilter: low-pass, high-pass, difference, absolute value, moving-window
// integration) feeds a peak finder with a hold-off; adaptive thresholds come from running means
// of the last eight QRS peaks and eight noise peaks; baseline shifts and T waves are rejected on
// the derivative of the raw signal; a missed beat is searched back for; and the thresholds are
// learnt again after eight silent blocks. Every window is a fixed count of samples chosen for
// 300 samples per second, whatever the rate of the signal fed.
//
// detect returns 0, or the number of samples by which the current sample lies after the QRS
// complex it has just confirmed. The first 600 samples after init are learning and report nothing.
#pragma once

#include <cstdint>
#include <memory>

namespace ritmova {

class QRSFilter {
 public:
  QRSFilter() = default;

  // With init != 0 every stage is cleared first; returns the filtered value of datum.
  int filter(int datum, int init);

  // The single stages; init != 0 clears the stage (the difference stages then return 0 without
  // taking the datum, the others go on to process it).
  int lpfilt(int datum, int init);
  int hpfilt(int datum, int init);
  int deriv1(int datum, int init);
  int deriv2(int datum, int init);
  int mvwint(int datum, int init);

 private:
  int deriv1Buffer[3] = {};
  int deriv1Index = 0;
  int64_t lowPassY1 = 0, lowPassY2 = 0;
  int lowPassBuffer[16] = {};
  int lowPassIndex = 0;
  int64_t highPassSum = 0;
  int highPassBuffer[38] = {};
  int highPassIndex = 0;
  int deriv2Buffer[3] = {};
  int deriv2Index = 0;
  int64_t integratorSum = 0;
  int integratorBuffer[24] = {};
  int integratorIndex = 0;
};

namespace qrsdet {

// n + trunc((qrsMean - n) * 0.35) with n the noise mean raised to at least 2.
int thresh(int qrsMean, int noiseMean);
// Scans 66 entries of the 140-entry raw-difference history from startIndex (wrapping), stores the
// largest difference, and returns 0 when the largest and the smallest are of comparable size and
// less than 45 entries apart (a possible beat), else 1.
int BLSCheck(const int* history, int startIndex, int* maxDerivative);
// Sum / count, truncated toward zero.
int mean(const int* values, int count);

}  // namespace qrsdet

class QRSDet {
 public:
  static constexpr int kDerivativeHistoryLength = 140;

  QRSDet();
  ~QRSDet() = default;
  QRSDet(const QRSDet&) = delete;
  QRSDet& operator=(const QRSDet&) = delete;

  // Clears the learning state, the peak finder, the hold-off and the filters; the means, the
  // threshold and the reset buffer are kept until learning ends.
  void init();
  // The peak finder: a peak height or 0.
  int peak(int filtered, int init);
  // One sample; init != 0 calls init() first.
  int detect(int sample, int init);

  int detectionThresholdValue() const { return detectionThreshold; }
  int qrsMeanValue() const { return qrsMean; }
  int noiseMeanValue() const { return noiseMean; }
  bool learning() const { return learnedSeconds < 2; }

 private:
  std::unique_ptr<int[]> derivHistory;
  int derivIndex = 0;
  int peakDelay = 0;
  int detectionThreshold = 0;
  int learnedSeconds = 0;
  int qrsPeaks[8] = {};
  int noisePeaks[8] = {};
  int rrIntervals[8] = {};
  int resetPeaks[8] = {};
  int resetSeconds = 0;
  int noiseMean = 0;
  int qrsMean = 0;
  int rrMean = 0;
  int sinceQrs = 0;
  int searchBackPeak = 0;
  int searchBackLocation = 0;
  int searchBackLimit = 450;
  int maxDerivative = 0;
  int lastMaxDerivative = 0;
  int secondCounter = 0;
  int secondMax = 0;
  int holdCount = 0;
  int heldPeak = 0;
  int peakMax = 0;
  int timeSinceMax = 0;
  int lastFiltered = 0;
  QRSFilter filter;
};

}  // namespace ritmova
