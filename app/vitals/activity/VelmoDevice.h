// VelmoDevice: what one device family delivers, as one entry of the device matrix: nine flags,
// each true, false or absent (absent counts as not supported).
#pragma once

#include <optional>

#include "platform/foundation/Value.h"

namespace vantaline {

struct VelmoDevice {
  // Each flag from its member ("BP", "BP+EKG", "EKG", "ACTIVITY", "SLEEP", "WEIGHT", "MUSCLE+FAT",
  // "TEMPERATURE", "OXYGEN") when that holds a boolean or the number 1 or 0; absent otherwise.
  explicit VelmoDevice(const platform::Dictionary& dictionary);

  std::optional<bool> bp;
  std::optional<bool> bpAndekg;
  std::optional<bool> ekg;
  std::optional<bool> activity;
  std::optional<bool> sleep;
  std::optional<bool> weight;
  std::optional<bool> muscleAndFat;
  std::optional<bool> temperature;
  std::optional<bool> oxygen;
};

}  // namespace vantaline
