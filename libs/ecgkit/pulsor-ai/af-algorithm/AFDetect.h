// The two AF rhythm detectors: from the RR intervals alone they judge whether a recording's rhythm
// looks like atrial fibrillation. The intervals (R position k to k + 1, in seconds) are cleaned of
// long ones (2 s or more, more than twice the mean) and of rare extremes; their irregularity is
// measured by af1 to af3 (root mean square of the differences at lags 1 to 3 over the mean), af4
// (the smallest normalised lag sum, for 35 intervals or more) and the turning-point count, and
// compared with thresholds that fall with the heart rate. detectAF_afib is the same algorithm in a
// second tuning (a wider turning-point band, thresholds that keep falling above 95 and 100 beats
// per minute) that writes fewer fields.
//
// Everything goes into the result message: the verdict, whether the data sufficed (5 cleaned
// intervals or more), the variability figure, the working values (debug) and the explanation.
// Repeated fields are appended to; callers pass a fresh message. Stateless.
#pragma once

#include <vector>

namespace pulsor_ai {
class DetectAFResult;
}

namespace ritmova::zq {

// intervals: interval indices (0 <= k, k + 1 < positions.size()); positions: ascending R
// positions; extraBeats: indices of R positions to replace by the midpoint of their neighbours,
// dropping the interval before each; meanRR: seconds; sampleRate: positive; sensitivity divides
// the final thresholds.
void detectAF(std::vector<int> intervals,
              const std::vector<int>& positions,
              const std::vector<int>& extraBeats,
              float meanRR,
              float sampleRate,
              float sensitivity,
              pulsor_ai::DetectAFResult* result);

void detectAF_afib(std::vector<int> intervals,
                   const std::vector<int>& positions,
                   const std::vector<int>& extraBeats,
                   float meanRR,
                   float sampleRate,
                   float sensitivity,
                   pulsor_ai::DetectAFResult* result);

}  // namespace ritmova::zq
