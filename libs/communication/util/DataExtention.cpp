#include "util/DataExtention.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/Numeric.h"

namespace velmo {

std::optional<platform::Data> DataExtention::exGetDataWithSize(const platform::Data& data,
                                                               int64_t size,
                                                               int64_t offset) {
  if (size < 0 || offset < 0)
    return std::nullopt;
  return data.slice(static_cast<size_t>(offset), static_cast<size_t>(size));
}

std::optional<platform::Data> DataExtention::hexPairsToData(std::string_view text) {
  platform::Data out;
  size_t pairs = text.size() / 2;
  for (size_t k = 0; k < pairs; ++k) {
    int high = platform::hexDigitValue(text[2 * k]);
    int low = platform::hexDigitValue(text[2 * k + 1]);
    if (high < 0 || low < 0)
      return std::nullopt;
    out.append(static_cast<uint8_t>(high * 16 + low));
  }
  return out;
}

platform::Data DataExtention::reversed(const platform::Data& data) {
  std::vector<uint8_t> bytes(data.begin(), data.end());
  std::reverse(bytes.begin(), bytes.end());
  return platform::Data(std::move(bytes));
}

platform::Data DataExtention::numberBytes(int64_t num, size_t size, bool leastSignificantFirst) {
  platform::Data out(size);
  auto bits = static_cast<uint64_t>(num);
  for (size_t k = 0; k < size; ++k)
    out[size - 1 - k] = static_cast<uint8_t>(bits >> (8 * k));
  if (leastSignificantFirst)
    return reversed(out);
  return out;
}

}  // namespace velmo
