// A night a sleeper could have: its body-motion slots (five minutes each, from the night's start)
// cover exactly its total, mostly asleep with some low and some high movement, so that the
// phases a screen lists add up to the total it shows.
#pragma once

#include <cstdint>
#include <vector>

namespace apptest {

// The slots of a night of `totalMinutes` (rounded down to whole slots): every twelfth slot from
// the sixth high movement (level 2), every sixth from the fourth low movement (level 1), the rest
// asleep (level 0).
inline std::vector<std::vector<int64_t>> nightSlots(int64_t totalMinutes) {
  std::vector<std::vector<int64_t>> slots;
  for (int64_t k = 0; k < totalMinutes / 5; ++k) {
    const int64_t level = k % 12 == 5 ? 2 : (k % 6 == 3 ? 1 : 0);
    slots.push_back({5 * k, 5 * k + 5, level});
  }
  return slots;
}

}  // namespace apptest
