// The offline QRS detector: finds the R waves of a whole single-lead recording (millivolts, 300
// samples per second) in one pass. A band-pass of about 5 to 11 Hz (integer-coefficient low-pass
// and high-pass, unnormalised), a four-tap derivative, squaring and a 30-sample (100 ms)
// moving-window integration feed an adaptive threshold: half the running minimum (1066 samples)
// of the running maximum (800 samples) of the integrated signal, never below a quarter of its
// median over the recording. Regions above the threshold give one beat each, 32 samples before
// the filtered signal's peak; between beats a search-back at half threshold adds beats. Beats in
// the first or last 15 samples or within 45 samples (150 ms) of the previous one are dropped, and
// every beat is moved to the largest squared input sample within five samples.
//
// Every function is stateless; a debug record, when given, receives the working signals.
#pragma once

#include <set>
#include <vector>

namespace ritmova::zq {

// The working signals of one qrsDetect run, each of the input's length.
struct qrsDetect_debug {
  std::vector<float> integrated;
  std::vector<float> envelope;
  std::vector<float> filtered;
  std::vector<float> threshold;
  std::vector<float> threshold_copy;  // the threshold again
};

// Replaces *positions with the ascending R positions of signal. An input shorter than 533
// samples (the threshold's half window) gives no positions.
void qrsDetect(std::vector<float> signal, std::vector<int>* positions, qrsDetect_debug* debug);

// The linear recursive filter y[i] = (sum b[k] x[i-k] - sum_{k>=1} a[k] y[i-k]) / a[0] over n
// coefficients, products in single precision, sums in double, values before the start 0. y must
// hold at least x.size() elements; element i of y is written from element i of x and earlier
// values only, so x and y may be the same sequence. n >= 1 and a[0] != 0.
void filter(const float* a,
            const float* b,
            int n,
            const std::vector<float>& x,
            std::vector<float>& y);

// Scans first ... last (inclusive) for regions where integrated reaches threshold / divisor; each
// region that ends inside the range adds one position to found: 32 samples before the largest
// squared filtered value between 16 samples before the region's start and 16 samples before its
// end (nothing when that peak lies at 31 or earlier). Members already in found stay.
void detectQRSThresh(const std::vector<float>& threshold,
                     const std::vector<float>& integrated,
                     const std::vector<float>& filtered,
                     int first,
                     int last,
                     float divisor,
                     std::set<int>& found);

// The refractory and margin rule of qrsDetect: walks candidates in ascending order and keeps a
// position f when 15 <= f <= length - 15 and it lies more than 45 samples after the last kept
// one.
std::vector<int> acceptQRSPositions(const std::set<int>& candidates, int length);

}  // namespace ritmova::zq
