/*
 * Turns a seed and stream into a repeatable random sequence: next() advances the shared state, and
 * the other draws feed on it, so adding or reordering calls changes later values.
 */
#include "sim/ecg/SeededRandom.h"

#include <cmath>

namespace sim::ecg {

namespace seeded_random_detail {

uint64_t splitMix64(uint64_t& x) {
  x += 0x9E3779B97F4A7C15ull;
  uint64_t z = x;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t rotateLeft(uint64_t x, int k) {
  // Needs k from 1 to 63; 0 would shift right by 64, which is undefined.
  return (x << k) | (x >> (64 - k));
}

}  // namespace seeded_random_detail

SeededRandom::SeededRandom(uint64_t seed, uint64_t stream) {
  uint64_t x = seed ^ (stream * 0xD1B54A32D192ED03ull);
  // Mixing the stream in twice keeps (seed, stream) pairs with equal xor apart.
  seeded_random_detail::splitMix64(x);
  x ^= stream;
  // Successive outputs differ, so the state can't be all zeros, where next() would stay stuck at
  // 0.
  for (auto& word : state_)
    word = seeded_random_detail::splitMix64(x);
}

uint64_t SeededRandom::next() {
  using seeded_random_detail::rotateLeft;
  const uint64_t result = rotateLeft(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotateLeft(state_[3], 45);
  return result;
}

double SeededRandom::uniform() {
  // Keeps 53 bits, which a double holds exactly, so the result stays below 1.
  return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

double SeededRandom::uniform(double low, double high) {
  return low + (high - low) * uniform();
}

double SeededRandom::normal() {
  // Every second call returns the saved sine half and draws nothing.
  if (hasSpareNormal_) {
    hasSpareNormal_ = false;
    return spareNormal_;
  }
  // 1 - uniform() lies in (0, 1], so the logarithm is finite.
  const double radius = std::sqrt(-2.0 * std::log(1.0 - uniform()));
  const double angle = 2.0 * M_PI * uniform();
  spareNormal_ = radius * std::sin(angle);
  hasSpareNormal_ = true;
  return radius * std::cos(angle);
}

bool SeededRandom::chance(double probability) {
  // Probability 0 never succeeds and 1 always does.
  return uniform() < probability;
}

}  // namespace sim::ecg
