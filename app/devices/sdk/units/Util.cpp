#include "devices/sdk/units/Util.h"

#include <optional>
#include <utility>

#include "platform/foundation/Regex.h"

namespace vantaline {

namespace utilgroups {

// The two four-digit groups of the first match of the name, read as hexadecimal numbers.
std::optional<std::pair<int32_t, int32_t>> groupNumbers(const std::string& localName) {
  static const auto pattern = platform::Regex::create("\\A(.+?)_([0-9a-f]{4}?)([0-9a-f]{4}?)(.+?)",
                                                      platform::Regex::caseInsensitive);
  if (!pattern)
    return std::nullopt;
  auto match = pattern->firstMatch(localName);
  if (!match || match->groups.size() < 4)
    return std::nullopt;
  // Four hexadecimal digits always fit the 32-bit result.
  return std::pair{static_cast<int32_t>(std::stoul(match->groups[2], nullptr, 16)),
                   static_cast<int32_t>(std::stoul(match->groups[3], nullptr, 16))};
}

}  // namespace utilgroups

platform::Dictionary Util::getDeviceGroupIds(const std::string& localName) {
  auto groups = utilgroups::groupNumbers(localName);
  platform::Dictionary ids;
  ids.set(deviceGroupIDKey, platform::Value(groups ? groups->first : int32_t{-1}));
  ids.set(deviceGroupIncludedGroupIDKey, platform::Value(groups ? groups->second : int32_t{-1}));
  return ids;
}

int32_t Util::getDeviceGroupIncludedId(const std::string& localName) {
  auto groups = utilgroups::groupNumbers(localName);
  return groups ? groups->second : -1;
}

}  // namespace vantaline
