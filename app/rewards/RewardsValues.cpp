#include "rewards/RewardsValues.h"

#include <cmath>
#include <limits>

namespace vantaline::rewardsvalues {

std::optional<int64_t> wholeNumber(const platform::Value& value) {
  switch (value.kind()) {
    case platform::Value::Kind::Int:
      return value.longLongValue();
    case platform::Value::Kind::UInt:
      if (value.unsignedLongLongValue() >
          static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
      return value.longLongValue();
    case platform::Value::Kind::Double: {
      const double number = value.doubleValue();
      // 2^63 is the first double beyond the range.
      if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0) ||
          number != static_cast<double>(static_cast<int64_t>(number)))
        return std::nullopt;
      return static_cast<int64_t>(number);
    }
    default:
      return std::nullopt;
  }
}

std::optional<double> anyNumber(const platform::Value& value) {
  switch (value.kind()) {
    case platform::Value::Kind::Int:
    case platform::Value::Kind::UInt:
    case platform::Value::Kind::Double:
      return value.doubleValue();
    default:
      return std::nullopt;
  }
}

std::string wholeNumberText(const platform::Value& value, const std::string& fallback) {
  auto number = wholeNumber(value);
  return number ? std::to_string(*number) : fallback;
}

int64_t roundedMilliseconds(platform::Date date) {
  return static_cast<int64_t>(std::round(date.timeIntervalSince1970 * 1000.0));
}

}  // namespace vantaline::rewardsvalues
