// One item of a device's settings as the library reports it: its data text with the exponent and
// unit code of the value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "api/MBRTSettingKeys.h"
#include "platform/foundation/Value.h"

namespace velmo {

// The entries share their three keys (data, exponent, unit, in that order).
inline platform::Dictionary equipmentSettingEntry(std::string data,
                                                  int64_t exponent,
                                                  int64_t unit) {
  static const auto keys = platform::Dictionary::shareKeys(
      {MBRTSettingKeys::EQUIPMENT_SETTING_DATA, MBRTSettingKeys::EQUIPMENT_SETTING_EXPONENT,
       MBRTSettingKeys::EQUIPMENT_SETTING_UNIT});
  std::vector<platform::Value> values;
  values.reserve(3);
  values.emplace_back(std::move(data));
  values.emplace_back(exponent);
  values.emplace_back(unit);
  return platform::Dictionary::withKeys(keys, std::move(values));
}

}  // namespace velmo
