#include "devices/telehealth/TeleHealthPairDeviceModel.h"

#include "devices/registry/ConnectedDeviceManager.h"
#include "ui/Utilities.h"

namespace vantaline {

TeleHealthPairDeviceModel::TeleHealthPairDeviceModel(const platform::Dictionary& dictionary,
                                                     const std::string& deviceName) {
  ConnectedDeviceManager& manager = ConnectedDeviceManager::shared();
  auto text = [&](std::string_view key) {
    const platform::Value* value = dictionary.find(key);
    return value && value->isString() ? *value->asString() : std::string();
  };
  auto localized = [&](std::string_view key) { return manager.localizedString(text(key)); };
  auto integer = [&](std::string_view key, int64_t absent) {
    const platform::Value* value = dictionary.find(key);
    return value && value->isInteger() ? value->longLongValue() : absent;
  };
  name = localized("name");
  displayName = localized("displayName");
  userDisplayName =
      Utilities::formatted(manager.localizedString("device_user_display_name"), {deviceName});
  bluetoothSettingsName = localized("bluetoothSettingsName");
  image = text("image");
  noOfUsers = integer("noOfUsers", 1);
  deviceGroupIDKey = localized("deviceGroupIDKey");
  deviceGroupIncludedGroupIDKey = localized("deviceGroupIncludedGroupIDKey");
  secondaryDeviceGroupIncludedGroupIDKey = localized("secondaryDeviceGroupIncludedGroupIDKey");
  identifier = localized("identifier");
  category = integer("category", 0);
  priorityOfTransfer = integer("priorityOfTransfer", 100);
  syncErrorMessage = localized("syncErrorMessage");
}

}  // namespace vantaline
