#include "data/BluetoothCentralManager.h"

#include "platform/foundation/UUID.h"

namespace vantaline {

BluetoothCentralManager::BluetoothCentralManager()
    : centralManager_(platform::bluetooth::CentralManager::create({}, nullptr)) {}

BluetoothCentralManager& BluetoothCentralManager::shared() {
  static BluetoothCentralManager* instance = new BluetoothCentralManager();
  return *instance;
}

bool BluetoothCentralManager::isPeripheralKnown(std::string_view uuid) const {
  auto identifier = platform::UUID::fromString(uuid);
  if (!identifier || !centralManager_) {
    return false;
  }
  return !centralManager_->retrievePeripheralsWithIdentifiers({*identifier}).empty();
}

}  // namespace vantaline
