#include "devices/connectivity/ConnectivityManager.h"

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/registry/DeviceDefinitionFileManager.h"
#include "platform/testing/Reset.h"

namespace vantaline {

ConnectivityManager& ConnectivityManager::shared() {
  static ConnectivityManager* instance = [] {
    auto* made = new ConnectivityManager();
    platform::testing::registerReset("vantaline.ConnectivityManager", [made] {
      made->vitalDataDict = platform::Dictionary();
      made->parser_.reset();
      made->isManualSync = false;
      made->readAllData = false;
      std::lock_guard lock(made->definitionFilesMutex_);
      made->deviceDefinitionFileManager_.reset();
    });
    return made;
  }();
  return *instance;
}

ConnectivityManager::ConnectivityManager() = default;
ConnectivityManager::~ConnectivityManager() = default;

VitalDataParser& ConnectivityManager::vitalDataParser() {
  if (!parser_)
    parser_ = std::make_unique<VitalDataParser>();
  return *parser_;
}

DeviceDefinitionFileManager& ConnectivityManager::deviceDefinitionFileManager() {
  std::lock_guard lock(definitionFilesMutex_);
  if (!deviceDefinitionFileManager_)
    deviceDefinitionFileManager_ = std::make_unique<DeviceDefinitionFileManager>();
  return *deviceDefinitionFileManager_;
}

void ConnectivityManager::startDataTransfer(bool isManualSync,
                                            const std::optional<ConnectedDevice>& /*device*/,
                                            bool readAllData,
                                            bool /*isAutoConnect*/) {
  this->isManualSync = isManualSync;
  this->readAllData = readAllData;
}

}  // namespace vantaline
