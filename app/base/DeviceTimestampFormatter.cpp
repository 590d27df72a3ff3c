#include "base/DeviceTimestampFormatter.h"

#include <mutex>

#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

namespace vantaline {

std::shared_ptr<const platform::DateFormatter> deviceTimestampFormatter() {
  static std::mutex mutex;
  static std::shared_ptr<const platform::DateFormatter> formatter;
  platform::TimeZone zone = platform::TimeZone::current();
  std::lock_guard lock(mutex);
  if (!formatter || !(formatter->timeZone() == zone)) {
    auto made = std::make_shared<platform::DateFormatter>();
    made->setLocale(platform::Locale("en_US_POSIX"));
    made->setTimeZone(zone);
    made->setDateFormat("yyyyMMddHHmmss");
    formatter = std::move(made);
  }
  return formatter;
}

}  // namespace vantaline
