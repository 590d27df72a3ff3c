#include "devices/telehealth/TeleHealthPairDeviceModel.h"

#include "devices/registry/ConnectedDeviceManager.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/Utilities.h"

namespace vantaline {
namespace telehealthpairdevicemodel {

// The product name put in for "VELMO {AppName}" and then for every other "{AppName}".
std::string withAppName(std::string text) {
  for (const std::string placeholder : {"VELMO {AppName}", "{AppName}"}) {
    size_t at = 0;
    while ((at = text.find(placeholder, at)) != std::string::npos) {
      text.replace(at, placeholder.size(), "Tandry");
      at += 6;
    }
  }
  return text;
}

}  // namespace telehealthpairdevicemodel

TeleHealthPairDeviceModel::TeleHealthPairDeviceModel(
    const std::optional<platform::Dictionary>& from,
    const std::string& deviceName) {
  const platform::Dictionary dictionary = from.value_or(platform::Dictionary());
  ConnectedDeviceManager& manager = ConnectedDeviceManager::shared();
  auto text = [&](std::string_view key) {
    const platform::Value* value = dictionary.find(key);
    return value && value->isString() ? *value->asString() : std::string();
  };
  auto localized = [&](std::string_view key) {
    const std::string found = text(key);
    return found.empty() ? found : manager.localizedString(found);
  };
  auto withAppName = [&](std::string_view key) {
    return telehealthpairdevicemodel::withAppName(localized(key));
  };
  auto bluetoothText = [&](std::string_view key) {
    return bluetoothLogoAttributedString(localized(key), "PLACEHOLDER_BLUETOOTH");
  };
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
  introductionImage = text("introductionImage");
  successImage = text("successImage");
  errorImage = text("errorImage");
  migrationInstructionImage = text("migrationInstructionImage");
  introductionMessage = withAppName("introductionMessage");
  searchingMessage = localized("searchingMessage");
  pairingMessage = localized("pairingMessage");
  descriptionMessage = bluetoothText("descriptionMessage");
  pairingTipMessage = bluetoothText("pairingTipMessage");
  pairingSuccessMessage = localized("pairingSuccessMessage");
  pairingSuccessMessageWithData = localized("pairingSuccessMessageWithData");
  pairingErrorMessage = localized("pairingErrorMessage");
  unPairMessage = Utilities::formatted(localized("unPairMessage"),
                                       {nameInSentence(displayName), nameInSentence(displayName)});
  repairMessage = withAppName("repairMessage");
  cancelTestingMessage = localized("cancelTestingMessage");
  syncErrorMessage = localized("syncErrorMessage");
  instructionForStep1 = withAppName("instructionForStep1");
  instructionForStep2 = withAppName("instructionForStep2");
  instructionForStep3 = withAppName("instructionForStep3");
  instructionMessageForStep3 = withAppName("instructionMessageForStep3");
  instructionForStep1Image = text("instructionForStep1Image");
  instructionForStep2Image = text("instructionForStep2Image");
  instructionForStep3Image = text("instructionForStep3Image");
  migrationInstructionMessage = localized("migrationInstructionMessage");
  secondaryDeviceName = localized("secondaryDeviceName");
}

}  // namespace vantaline
