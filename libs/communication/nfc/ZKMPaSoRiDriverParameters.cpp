#include "nfc/ZKMPaSoRiDriverParameters.h"

#include "api/ZKMSettingKeys.h"
#include "util/DictionaryExtention.h"

namespace velmo {

void ZKMPaSoRiDriverParameters::setDeviceParameter(
    const std::optional<platform::Dictionary>& parameter) {
  if (!parameter)
    return;
  const platform::Value p(*parameter);
  auto read = [&](const char* key, uint64_t current) {
    return DictionaryExtention::exGetUInteger(p, key, current);
  };
  kPaSoRiInitializeTimeoutMsec =
      read(ZKMSettingKeys::PARORI_INITIALIZE_TIMEOUT_MSEC(), kPaSoRiInitializeTimeoutMsec);
  kPaSoRiSetParameterTimeoutMsec =
      read(ZKMSettingKeys::PARORI_SET_PARAMETER_TIMEOUT_MSEC(), kPaSoRiSetParameterTimeoutMsec);
  kPaSoRiPollingTimeoutMsec =
      read(ZKMSettingKeys::PARORI_POLLING_TIMEOUT_MSEC(), kPaSoRiPollingTimeoutMsec);
  kPaSoRiRfOffTimeoutMsec =
      read(ZKMSettingKeys::PARORI_RF_OFF_TIMEOUT_MSEC(), kPaSoRiRfOffTimeoutMsec);
  kPaSoRiReadWriteTimeoutMsec =
      read(ZKMSettingKeys::PARORI_READ_WRITE_TIMEOUT_MSEC(), kPaSoRiReadWriteTimeoutMsec);
  kNfcPollingIntervalMsec =
      read(ZKMSettingKeys::NFC_POLLING_INTERVAL_MSEC(), kNfcPollingIntervalMsec);
  // A negative current value (no limit) passes through unchanged when the key is missing.
  kNfcPollingTimeoutMsec = static_cast<int64_t>(read(
      ZKMSettingKeys::NFC_POLLING_TIMEOUT_MSEC(), static_cast<uint64_t>(kNfcPollingTimeoutMsec)));
}

}  // namespace velmo
