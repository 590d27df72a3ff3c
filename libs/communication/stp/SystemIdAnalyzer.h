// SystemIdAnalyzer: the System ID value of the Device Information service as lower-case
// hexadecimal text, the bytes in the order received (01 02 0A gives "01020a").
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "stp/CharacteristicAnalyzerBase.h"

namespace velmo {

class SystemIdAnalyzer : public CharacteristicAnalyzerBase {
 public:
  // At least one byte, any length; no bytes give nullptr.
  static std::shared_ptr<SystemIdAnalyzer> analyze(const std::optional<platform::Data>& value);

  // No text in the empty record a failed read hands on.
  std::optional<std::string> mSystemId;
};

}  // namespace velmo
