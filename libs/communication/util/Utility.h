// Utility: the block check (SBCC) of a settings sub-block read from a device. The block's last
// byte must equal the bitwise NOT of (product index bytes 7, 8, 9 and 10 XOR the block's byte
// n - 2). Device data is never trusted: a product index shorter than 11 bytes, a block size below
// 2 or a block shorter than its size fails the check instead of reading outside the buffers.
#pragma once

#include <cstdint>

#include "platform/foundation/Data.h"

namespace velmo {

class Utility {
 public:
  static bool checkSBCC(const platform::Data& productIndex,
                        const platform::Data& block,
                        int64_t blocksize);
};

}  // namespace velmo
