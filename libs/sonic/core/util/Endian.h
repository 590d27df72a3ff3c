// Endian: the host's byte order, as the first byte of a serialised record states it.
#pragma once

#include <cstdint>

namespace sonolink {

class Endian {
 public:
  // 1 on a little-endian host, 0 on a big-endian one.
  static int8_t get();
};

}  // namespace sonolink
