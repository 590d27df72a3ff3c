// TeleHealthConnectedDevice: what the telehealth transfer of one device is started with: the
// device's names and numbers and the vital data collected for it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

struct TeleHealthConnectedDevice {
  std::string deviceLocalName;
  std::string uuid;
  std::string deviceModel;
  std::string displayName;
  std::string serialId;
  std::string modelName;
  int64_t userNumberInDevice = 0;
  int64_t category = 0;
  platform::Dictionary vitalData;
};

}  // namespace vantaline
