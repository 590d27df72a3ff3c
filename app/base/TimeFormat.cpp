#include "base/TimeFormat.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"

namespace vantaline {

bool is24HourTimeFormat() {
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale::current());
  formatter.setLocalizedDateFormatFromTemplate("j");
  return formatter.dateFormat().find('a') != std::string::npos;
}

}  // namespace vantaline
