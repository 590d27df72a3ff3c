/*
 * Copies the byte of a one-byte value unchanged into a new record, and gives nullptr for a missing
 * value or another length.
 */
#include "stp/BatteryLevelAnalyzer.h"

namespace velmo {

std::shared_ptr<BatteryLevelAnalyzer> BatteryLevelAnalyzer::analyze(
    const std::optional<platform::Data>& value) {
  if (!value || value->size() != 1)
    return nullptr;
  auto result = std::make_shared<BatteryLevelAnalyzer>();
  result->percentage = (*value)[0];
  return result;
}

}  // namespace velmo
