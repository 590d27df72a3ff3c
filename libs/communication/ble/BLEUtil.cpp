#include "ble/BLEUtil.h"

#include "util/BLEDebugLog.h"

namespace velmo {

std::vector<platform::bluetooth::BluetoothUUID> BLEUtil::changeCbuuids(
    const std::vector<std::string>& uuids) {
  std::vector<platform::bluetooth::BluetoothUUID> result;
  for (const auto& text : uuids) {
    std::string full = text.size() == 4 ? "0000" + text + "-0000-1000-8000-00805f9b34fb" : text;
    auto uuid = platform::bluetooth::BluetoothUUID::fromString(full);
    if (!uuid) {
      BLEDebugLog::e("BLEUtil", "changeCbuuids", 3, {"not a UUID: ", full});
      continue;
    }
    result.push_back(*uuid);
  }
  return result;
}

std::vector<std::string> BLEUtil::changeNsstringUuids(
    const std::vector<platform::bluetooth::BluetoothUUID>& uuids) {
  std::vector<std::string> result;
  result.reserve(uuids.size());
  for (const auto& u : uuids)
    result.push_back(u.UUIDString());
  return result;
}

}  // namespace velmo
