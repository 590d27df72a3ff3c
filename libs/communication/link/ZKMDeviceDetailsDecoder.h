// ZKMDeviceDetailsDecoder: turns the answers of a device-details read into the texts handed to the
// owner: Device Information values (System ID as lower-case hex, the revision and serial strings
// up to their first zero byte) and get-BLE-value answers on the system characteristic (the
// proximity UUID in its upper-case 36-character form, the major and minor values as decimal
// text). It also names the detail keys, the characteristic each Device Information key is read
// from and the parameter ID each beacon key is asked for with. Short answers are never read past
// their end; they give no value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Data.h"

namespace velmo {

class ZKMDeviceDetailsDecoder {
 public:
  // A key and its value text.
  using Entry = std::pair<std::string, std::string>;

  static constexpr uint8_t PARAMETER_PROXIMITY_UUID = 0x41;
  static constexpr uint8_t PARAMETER_MAJOR_VALUE = 0x42;
  static constexpr uint8_t PARAMETER_MINOR_VALUE = 0x43;

  // The Device Information keys with their characteristic UUIDs, in reading order.
  static const std::vector<std::pair<std::string, std::string>>& deviceInformationKeys();
  // The beacon keys with their parameter IDs, in asking order.
  static const std::vector<std::pair<std::string, uint8_t>>& bleValueKeys();

  // The entry of a Device Information value; none for a characteristic that gives no detail.
  static std::optional<Entry> fromDeviceInformation(const std::string& characteristicUuid,
                                                    const platform::Data& value);
  // The entry of a get-BLE-value answer (data type, result code, parameter ID, data size, data);
  // none for an answer that carries no usable value.
  static std::optional<Entry> fromBleValueAnswer(const platform::Data& answer);

  // Two lower-case hex digits per byte.
  static std::string hexText(const platform::Data& value);
  // The bytes before the first zero byte (all when there is none) as UTF-8 text; none when they
  // are not valid UTF-8.
  static std::optional<std::string> stringText(const platform::Data& value);
  // 16 bytes as an upper-case UUID with hyphens.
  static std::string uuidText(const platform::Data& value);
};

}  // namespace velmo
