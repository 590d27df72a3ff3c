#include "ui/DecimalSeparator.h"

#include "platform/foundation/Locale.h"
#include "platform/foundation/NumberFormatter.h"

namespace vantaline {

const std::string& currentDecimalSeparator() {
  thread_local std::string locale;
  thread_local std::string separator;
  const std::string current = platform::Locale::current().identifier();
  if (separator.empty() || current != locale) {
    locale = current;
    platform::NumberFormatter formatter;
    formatter.setLocale(platform::Locale::current());
    formatter.setNumberStyle(platform::NumberFormatter::Style::decimal);
    separator = formatter.decimalSeparator();
    if (separator.empty())
      separator = ".";
  }
  return separator;
}

}  // namespace vantaline
