#include "data/TransferTimes.h"

#include "base/DeviceTimestampFormatter.h"
#include "base/Milliseconds.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"

namespace vantaline {

int64_t transferredMilliseconds(const std::optional<std::string>& text) {
  if (!text)
    return 0;
  auto date = deviceTimestampFormatter()->date(*text);
  return date ? milliseconds(*date) : 0;
}

int secondsFromGMT(int64_t utcMilliseconds) {
  return platform::TimeZone::current().secondsFromGMT(
      platform::Date(static_cast<double>(utcMilliseconds) / 1000.0));
}

int64_t localMilliseconds(int64_t utcMilliseconds) {
  return saturatingAdd(utcMilliseconds, saturatingMultiply(secondsFromGMT(utcMilliseconds), 1000));
}

}  // namespace vantaline
