#include "base/ZonedTimestampFormatter.h"

#include "platform/foundation/Locale.h"

namespace vantaline {

std::shared_ptr<const platform::DateFormatter> zonedTimestampFormatter() {
  static const std::shared_ptr<const platform::DateFormatter> formatter = [] {
    auto made = std::make_shared<platform::DateFormatter>();
    made->setLocale(platform::Locale("en_US_POSIX"));
    made->setDateFormat("yyyy-MM-dd HH:mm:ss Z");
    return made;
  }();
  return formatter;
}

}  // namespace vantaline
