/*
 * Reads one device's entry into nine optional flags, each looked up by its own key through one
 * helper, so an unusable value empties that flag alone.
 */
#include "vitals/activity/VelmoDevice.h"

namespace vantaline {

namespace velmodeviceflags {

std::optional<bool> flag(const platform::Dictionary& dictionary, std::string_view key) {
  const platform::Value* value = dictionary.find(key);
  if (!value)
    return std::nullopt;
  if (value->isBool())
    return value->boolValue();
  // Numbers are compared as doubles, so 1 and 1.0 both give true, while 2 or 0.5 falls through to
  // absent instead of being rounded to a flag.
  if (value->isNumber() && (value->doubleValue() == 0 || value->doubleValue() == 1))
    return value->doubleValue() == 1;
  return std::nullopt;
}

}  // namespace velmodeviceflags

VelmoDevice::VelmoDevice(const platform::Dictionary& dictionary)
    : bp(velmodeviceflags::flag(dictionary, "BP")),
      bpAndekg(velmodeviceflags::flag(dictionary, "BP+EKG")),
      ekg(velmodeviceflags::flag(dictionary, "EKG")),
      activity(velmodeviceflags::flag(dictionary, "ACTIVITY")),
      sleep(velmodeviceflags::flag(dictionary, "SLEEP")),
      weight(velmodeviceflags::flag(dictionary, "WEIGHT")),
      muscleAndFat(velmodeviceflags::flag(dictionary, "MUSCLE+FAT")),
      temperature(velmodeviceflags::flag(dictionary, "TEMPERATURE")),
      oxygen(velmodeviceflags::flag(dictionary, "OXYGEN")) {}

}  // namespace vantaline
