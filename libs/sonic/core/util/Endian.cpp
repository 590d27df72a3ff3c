#include "core/util/Endian.h"

#include <cstring>

namespace sonolink {

int8_t Endian::get() {
  const int32_t one = 1;
  uint8_t first = 0;
  std::memcpy(&first, &one, 1);
  return static_cast<int8_t>(first);
}

}  // namespace sonolink
