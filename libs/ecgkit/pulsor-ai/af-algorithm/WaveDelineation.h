// Wave delineation of one representative beat (millivolts, 300 samples per second, r the index
// of its R peak). onsetOffset and its noise-tolerant variant onsetOffset_noise find the QRS onset
// and offset from isoelectric pairs, slope turns and flat stretches; pwaveDetect decides how
// P-wave-like the stretch before the QRS is (template correlation weighted by contrast), measures
// its amplitude and finds its onset on a smoothed slope, measuring an upright and an inverted
// candidate through pwaveDetect_upDown; twaveOffset finds the end of the T wave from the area
// between each sample's level and the 40 samples before it.
//
// Limits: onsetOffset and onsetOffset_noise need a beat of at least 4 samples and
// 0 <= r <= size - 3; twaveOffset needs r >= 0 (a broken limit is a FATAL line). pwaveDetect is
// meant for an onset n <= size - 18 and r <= size - 16; beyond them it reads nothing outside the
// beat: a candidate whose template window does not fit is not measured (probability -1) and the
// slope is computed only where its kernel fits. Every function is stateless; debug records, when
// given, receive working values.
#pragma once

#include <vector>

namespace ritmova::zq {

struct OnsetOffsetResult {
  int onset = 0;
  int offset = 0;       // may lie up to 3 past the last sample
  int flat_offset = 0;  // 0 from onsetOffset_noise
};

struct PWaveCandidate {
  float probability = -1.0f;
  float amplitude = 0.0f;
  int peak = 0;
};

struct PWaveDetectResult {
  int onset = 0;
  float probability = -1.0f;
  float amplitude = 0.0f;
};

struct PWaveDetectDebug {
  int up_peak = 0;
  float up_probability = 0.0f;
  float up_amplitude = 0.0f;
  int down_peak = 0;
  float down_probability = 0.0f;
  float down_amplitude = 0.0f;
};

struct TWaveOffsetDebug {
  std::vector<float> area;
};

OnsetOffsetResult onsetOffset(const std::vector<float>& x, int r);
OnsetOffsetResult onsetOffset_noise(const std::vector<float>& x, int r);

// n: the QRS onset; meanRR: the mean RR interval in seconds; choose: take the inverted candidate
// when it scores higher (otherwise the upright one always).
PWaveDetectResult pwaveDetect(int n,
                              int r,
                              const std::vector<float>& x,
                              float meanRR,
                              bool choose,
                              PWaveDetectDebug* debug);

// extrema: the ascending pre-QRS extrema of pwaveDetect.
PWaveCandidate pwaveDetect_upDown(int n,
                                  bool upright,
                                  float meanRR,
                                  const std::vector<int>& extrema,
                                  const std::vector<float>& x);

// The T-wave offset index; size - 2 when the search window is empty (or cannot be formed from
// meanRR).
int twaveOffset(int r, const std::vector<float>& x, float meanRR, TWaveOffsetDebug* debug);

}  // namespace ritmova::zq
