/*
 * Keeps one lazily made holder of a Bluetooth central and asks it whether an identifier text
 * belongs to a known peripheral.
 */
#include "data/BluetoothCentralManager.h"

#include <memory>

#include "platform/foundation/UUID.h"
#include "platform/testing/Reset.h"

namespace vantaline {

BluetoothCentralManager::BluetoothCentralManager()
    : centralManager_(platform::bluetooth::CentralManager::create({}, nullptr)) {}

BluetoothCentralManager& BluetoothCentralManager::shared() {
  // A test reset drops the holder so that the next one asks the radio installed then.
  static auto* instance = new std::unique_ptr<BluetoothCentralManager>();
  // The static initialiser runs once, so repeated calls register a single reset.
  static const bool registered = [] {
    platform::testing::registerReset("BluetoothCentralManager", [] { instance->reset(); });
    return true;
  }();
  (void)registered;
  // Also true after a reset, which destroys the old holder; a reference taken before it must not
  // be used again.
  if (!*instance)
    *instance = std::make_unique<BluetoothCentralManager>();
  return **instance;
}

bool BluetoothCentralManager::isPeripheralKnown(std::string_view uuid) const {
  auto identifier = platform::UUID::fromString(uuid);
  if (!identifier || !centralManager_) {
    return false;
  }
  return !centralManager_->retrievePeripheralsWithIdentifiers({*identifier}).empty();
}

}  // namespace vantaline
