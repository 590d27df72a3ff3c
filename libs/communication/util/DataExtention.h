// DataExtention: a bounds-checked slice of received bytes.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/Data.h"

namespace velmo {

class DataExtention {
 public:
  // size bytes from offset; nullopt when they do not lie inside the data (or either is negative).
  static std::optional<platform::Data> exGetDataWithSize(const platform::Data& data,
                                                         int64_t size,
                                                         int64_t offset);
};

}  // namespace velmo
