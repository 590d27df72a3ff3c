// ZKMPaSoRiDriverParameters: the NFC reader's time limits in milliseconds, updated from a device
// parameter dictionary (keys of ZKMSettingKeys); a key that is missing keeps the current value.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/Value.h"

namespace velmo {

struct ZKMPaSoRiDriverParameters {
  uint64_t kPaSoRiInitializeTimeoutMsec = 400;
  uint64_t kPaSoRiSetParameterTimeoutMsec = 400;
  uint64_t kPaSoRiPollingTimeoutMsec = 400;
  uint64_t kPaSoRiRfOffTimeoutMsec = 400;
  uint64_t kPaSoRiReadWriteTimeoutMsec = 200;
  uint64_t kNfcPollingIntervalMsec = 200;
  // Time limit of the card search; negative: none.
  int64_t kNfcPollingTimeoutMsec = -1;

  void setDeviceParameter(const std::optional<platform::Dictionary>& parameter);
};

}  // namespace velmo
