#include "link/ZKMDeviceDetailsDecoder.h"

#include <cctype>

#include "access/ZKMDeviceDetailsKey.h"
#include "ble/BLECharacteristicUuids.h"
#include "link/ZKMSysCommand.h"
#include "util/QMVDataConvert.h"

namespace velmo {

using platform::Data;

namespace {

bool sameUuidZKMDeviceDetailsDecoder(const std::string& a, const std::string& b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>&
ZKMDeviceDetailsDecoder::deviceInformationKeys() {
  static const std::vector<std::pair<std::string, std::string>> keys = {
      {std::string(ZKMDeviceDetailsKey::SYSTEM_ID()), BLECharacteristicUuids::SYSTEM_ID()},
      {std::string(ZKMDeviceDetailsKey::SERIAL_NO()),
       BLECharacteristicUuids::SERIAL_NUMBER_STRING()},
      {std::string(ZKMDeviceDetailsKey::FIRMWARE_REVISION()),
       BLECharacteristicUuids::FIRMWARE_REVISION_STRING()},
      {std::string(ZKMDeviceDetailsKey::SOFTWARE_REVISION()),
       BLECharacteristicUuids::SOFTWARE_REVISION_STRING()},
  };
  return keys;
}

const std::vector<std::pair<std::string, uint8_t>>& ZKMDeviceDetailsDecoder::bleValueKeys() {
  static const std::vector<std::pair<std::string, uint8_t>> keys = {
      {std::string(ZKMDeviceDetailsKey::I_BEACON_PROXIMITY_UUID()), PARAMETER_PROXIMITY_UUID},
      {std::string(ZKMDeviceDetailsKey::I_BEACON_MAJOR_VALUE()), PARAMETER_MAJOR_VALUE},
      {std::string(ZKMDeviceDetailsKey::I_BEACON_MINOR_VALUE()), PARAMETER_MINOR_VALUE},
  };
  return keys;
}

std::optional<ZKMDeviceDetailsDecoder::Entry> ZKMDeviceDetailsDecoder::fromDeviceInformation(
    const std::string& characteristicUuid,
    const Data& value) {
  for (const auto& [key, uuid] : deviceInformationKeys()) {
    if (!sameUuidZKMDeviceDetailsDecoder(characteristicUuid, uuid))
      continue;
    if (key == std::string(ZKMDeviceDetailsKey::SYSTEM_ID()))
      return Entry{key, hexText(value)};
    if (auto text = stringText(value))
      return Entry{key, *text};
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<ZKMDeviceDetailsDecoder::Entry> ZKMDeviceDetailsDecoder::fromBleValueAnswer(
    const Data& answer) {
  if (answer.size() < 4)
    return std::nullopt;
  uint8_t result = answer[IDX_RES_RESULT_CODE];
  uint8_t parameter = answer[IDX_RES_PARAMETER_ID];
  uint8_t size = answer[IDX_RES_DATA_SIZE];
  bool beaconValue = parameter == PARAMETER_MAJOR_VALUE || parameter == PARAMETER_MINOR_VALUE;
  std::string valueKey = parameter == PARAMETER_MAJOR_VALUE
                             ? std::string(ZKMDeviceDetailsKey::I_BEACON_MAJOR_VALUE())
                             : std::string(ZKMDeviceDetailsKey::I_BEACON_MINOR_VALUE());
  if (result == RESULT_CODE_SUCCESS) {
    if (parameter == PARAMETER_PROXIMITY_UUID && size == 16 && answer.size() >= 20)
      return Entry{std::string(ZKMDeviceDetailsKey::I_BEACON_PROXIMITY_UUID()),
                   uuidText(*answer.slice(IDX_RES_DATA, 16))};
    if (beaconValue && size == 2 && answer.size() >= 6)
      return Entry{valueKey, std::to_string(*answer.readUInt16BE(IDX_RES_DATA))};
    return std::nullopt;
  }
  if (result == RESULT_CODE_ILLEGAL_PARAMETER_ID && beaconValue)
    return Entry{valueKey, "1"};
  return std::nullopt;
}

std::string ZKMDeviceDetailsDecoder::hexText(const Data& value) {
  return value.hex(false);
}

std::optional<std::string> ZKMDeviceDetailsDecoder::stringText(const Data& value) {
  return QMVDataConvert::convertByteToString(value);
}

std::string ZKMDeviceDetailsDecoder::uuidText(const Data& value) {
  std::string hex = value.hex(true);
  if (hex.size() != 32)
    return hex;
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20, 12);
}

}  // namespace velmo
