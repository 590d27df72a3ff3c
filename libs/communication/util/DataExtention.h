// DataExtention: a bounds-checked slice of received bytes, and the byte helpers that the
// conversion utilities share.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/foundation/Data.h"

namespace velmo {

class DataExtention {
 public:
  // size bytes from offset; nullopt when they do not lie inside the data (or either is negative).
  static std::optional<platform::Data> exGetDataWithSize(const platform::Data& data,
                                                         int64_t size,
                                                         int64_t offset);

  // Parses text as consecutive hex digit pairs (a trailing odd digit is ignored); nullopt when
  // any pair holds a character that is not a hex digit.
  static std::optional<platform::Data> hexPairsToData(std::string_view text);

  // The bytes in reverse order.
  static platform::Data reversed(const platform::Data& data);

  // The low size bytes (1 to 8) of num, most significant first, or least significant first when
  // leastSignificantFirst is set.
  static platform::Data numberBytes(int64_t num, size_t size, bool leastSignificantFirst);
};

}  // namespace velmo
