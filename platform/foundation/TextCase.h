// Case mapping of UTF-8 text by Unicode's rules, independent of any locale (as the platform's
// lowercased() and uppercased() do): "Morgen" gives "morgen", "straße" upper-cased "STRASSE".
// Letters without case (Arabic, Japanese) stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);

}  // namespace platform
