// One item of a device's settings as the library reports it: its data text with the exponent and
// unit code of the value.
#pragma once

#include <cstdint>
#include <string>

#include "api/MBRTSettingKeys.h"
#include "platform/foundation/Value.h"

namespace velmo {

inline platform::Dictionary equipmentSettingEntry(std::string data,
                                                  int64_t exponent,
                                                  int64_t unit) {
  platform::Dictionary entry;
  entry.set(MBRTSettingKeys::EQUIPMENT_SETTING_DATA, platform::Value(std::move(data)));
  entry.set(MBRTSettingKeys::EQUIPMENT_SETTING_EXPONENT, platform::Value(exponent));
  entry.set(MBRTSettingKeys::EQUIPMENT_SETTING_UNIT, platform::Value(unit));
  return entry;
}

}  // namespace velmo
