// SeededRandom: the synthetic ECG's own random generator. One 64-bit seed and a stream number
// give one sequence of numbers, the same on every machine and with every standard library: the
// integers come from xoshiro256** seeded through splitmix64, and the uniform and normal values
// are derived from them by fixed arithmetic (no std:: distribution is involved).
#pragma once

#include <cstdint>

namespace sim::ecg {

class SeededRandom {
 public:
  // Streams with different numbers under one seed are independent of each other, so one part of
  // a recording (its beats, say) does not change when another part (a noise) is switched on.
  explicit SeededRandom(uint64_t seed, uint64_t stream = 0);

  uint64_t next();
  // Uniform in [0, 1), 53 bits.
  double uniform();
  // Uniform in [low, high).
  double uniform(double low, double high);
  // Standard normal (Box-Muller).
  double normal();
  // True with the given probability.
  bool chance(double probability);

 private:
  uint64_t state_[4];
  bool hasSpareNormal_ = false;
  double spareNormal_ = 0.0;
};

}  // namespace sim::ecg
