// QRS correlation: keeps the beats whose QRS complexes look alike and aligns them on a common
// point. Every candidate beat's 31-sample QRS block is correlated with every other beat's block
// at 32 lags; pairs that correlate below the threshold, or whose amplitudes differ by more than
// 40 %, count as uncorrelated. The longest chain of neighbouring correlated beats (or, when it is
// short, the beats that correlate with the most typical one) selects the beats that belong; each
// of them is shifted by its lag against a reference beat and moved to the largest squared sample
// within three samples. Positions come back at least 30 samples apart, with a beat-window
// half-width of 32 samples.
//
// A block without variance (a flat stretch) correlates with nothing. Stateless; a debug record,
// when given, receives the windows and matrices.
#pragma once

#include <cstdint>
#include <vector>

namespace ritmova::zq {

struct QRSCorrelationResult {
  std::vector<int32_t> qrs;  // appended to
  int32_t half_width = 0;
};

// Column-major matrices of count x count values (count = candidates kept by the margins).
struct QRSCorrelationDebug {
  std::vector<float> beat_windows;        // count x 63: value j * count + i is sample j of beat i
  std::vector<float> correlation;         // after thresholding
  std::vector<float> amplitude_mismatch;  // after thresholding
  std::vector<float> lag;                 // after thresholding
  std::vector<int32_t> correlated_beats;  // indices into the kept candidates; appended to
};

// Appends the correlated, aligned positions of candidates (ascending sample positions in signal)
// to result->qrs and sets result->half_width to 32. Candidates closer than 36 samples to either
// end are left out; with none left the result holds no positions.
void qrsCorrelation(const std::vector<int>& candidates,
                    const std::vector<float>& signal,
                    float threshold,
                    QRSCorrelationResult* result,
                    QRSCorrelationDebug* debug);

}  // namespace ritmova::zq
