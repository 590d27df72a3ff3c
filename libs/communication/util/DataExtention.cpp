#include "util/DataExtention.h"

namespace velmo {

std::optional<platform::Data> DataExtention::exGetDataWithSize(const platform::Data& data,
                                                               int64_t size,
                                                               int64_t offset) {
  if (size < 0 || offset < 0)
    return std::nullopt;
  return data.slice(static_cast<size_t>(offset), static_cast<size_t>(size));
}

}  // namespace velmo
