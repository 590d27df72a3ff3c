/*
 * Verifies a block's check byte, after length tests that keep the indexes in range.
 */
#include "util/Utility.h"

#include "util/UtilityDebugLog.h"

namespace velmo {

bool Utility::checkSBCC(const platform::Data& productIndex,
                        const platform::Data& block,
                        int64_t blocksize) {
  if (productIndex.size() < 11 || blocksize < 2 ||
      block.size() < static_cast<uint64_t>(blocksize)) {
    UtilityDebugLog::w("Utility", "checkSBCC", DebugLog::KIND_MESSAGE,
                       {"data is too short. productIndex:", productIndex.size(),
                        ", block:", block.size(), ", blocksize:", blocksize});
    return false;
  }
  size_t n = static_cast<size_t>(blocksize);
  // Bytes 1, 2, 4, 8 and 0x10 give x = 0x1F, so the last byte must be 0xE0; the cast drops the
  // high bits that integer promotion adds to ~x.
  uint8_t x = productIndex[7] ^ productIndex[8] ^ productIndex[9] ^ productIndex[10] ^ block[n - 2];
  return block[n - 1] == static_cast<uint8_t>(~x);
}

}  // namespace velmo
