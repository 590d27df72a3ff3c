// currentDecimalSeparator: the decimal separator of the user's current locale ("," in "de_DE",
// "." in "en_US"), "." when the locale gives none. Decimal readings are typed and shown with it.
// Any thread; asked of the locale data once per locale and thread.
#pragma once

#include <string>

namespace vantaline {

const std::string& currentDecimalSeparator();

}  // namespace vantaline
