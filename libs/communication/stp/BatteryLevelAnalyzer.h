// BatteryLevelAnalyzer: the one-byte Battery Level value in percent, taken as sent.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "stp/CharacteristicAnalyzerBase.h"

namespace velmo {

class BatteryLevelAnalyzer : public CharacteristicAnalyzerBase {
 public:
  // Exactly one byte; anything else gives nullptr. No range test: 0xFF gives 255.
  static std::shared_ptr<BatteryLevelAnalyzer> analyze(const std::optional<platform::Data>& value);

  uint8_t percentage = 0;
};

}  // namespace velmo
