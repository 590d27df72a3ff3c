#include "base/DateInFuture.h"

#include "platform/dispatch/Clock.h"
#include "platform/foundation/DateFormatter.h"

namespace vantaline {

bool isDateInFuture(const std::string& dateText) {
  for (const char* pattern : {"MMM dd, yyyy", "dd MMM, yyyy"}) {
    platform::DateFormatter formatter;
    formatter.setDateFormat(pattern);
    if (auto date = formatter.date(dateText))
      return date->timeIntervalSince1970 > platform::Clock::now().timeIntervalSince1970;
  }
  return false;
}

}  // namespace vantaline
