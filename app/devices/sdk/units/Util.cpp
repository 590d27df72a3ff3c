#include "devices/sdk/units/Util.h"

#include <regex>

namespace vantaline {

int32_t Util::getDeviceGroupIncludedId(const std::string& localName) {
  static const std::regex pattern("(.+?)_([0-9a-f]{4}?)([0-9a-f]{4}?)(.+?)",
                                  std::regex::ECMAScript | std::regex::icase);
  std::smatch match;
  if (!std::regex_search(localName, match, pattern, std::regex_constants::match_continuous))
    return -1;
  return static_cast<int32_t>(std::stoul(match[3].str(), nullptr, 16));
}

}  // namespace vantaline
