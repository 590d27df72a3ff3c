// TeleHealthPairDeviceModel: one entry of the telehealth device catalogue (devices of partner
// programmes): its names, images, number of user slots, the device-group numbers that recognise it
// in an advertised local name (decimal texts), its identifier, category and transfer priority, and
// the texts of its pairing, instruction and result screens.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/graphics/AttributedString.h"

namespace vantaline {

class TeleHealthPairDeviceModel {
 public:
  // An entry from one dictionary of "TeleHealthDeviceModels" and the device name D. Texts are
  // looked up in the string table (a key without an entry stays as it is, an absent or mistyped
  // one gives the empty text); image names are copied; noOfUsers 1, category 0 and
  // priorityOfTransfer 100 when absent or not integers; userDisplayName is the localised
  // "device_user_display_name" formatted with D. The introduction, repair and instruction texts
  // get the product name for "VELMO {AppName}" and then for "{AppName}"; the description and
  // pairing tip show the Bluetooth symbol for each "PLACEHOLDER_BLUETOOTH"; the unpair message is
  // a format filled twice with the display name. No dictionary gives the defaults.
  TeleHealthPairDeviceModel(const std::optional<platform::Dictionary>& dictionary,
                            const std::string& deviceName);

  std::string name;
  std::string displayName;
  std::string userDisplayName;
  std::string bluetoothSettingsName;
  std::string image;
  int64_t noOfUsers = 1;
  std::string deviceGroupIDKey;
  std::string deviceGroupIncludedGroupIDKey;
  std::string secondaryDeviceGroupIncludedGroupIDKey;
  std::string identifier;
  // 1 a weight scale; any other value a blood-pressure monitor.
  int64_t category = 0;
  int64_t priorityOfTransfer = 100;
  std::string introductionImage;
  std::string successImage;
  std::string errorImage;
  std::string migrationInstructionImage;
  std::string introductionMessage;
  std::string searchingMessage;
  std::string pairingMessage;
  platform::graphics::AttributedString descriptionMessage;
  platform::graphics::AttributedString pairingTipMessage;
  std::string pairingSuccessMessage;
  std::string pairingSuccessMessageWithData;
  std::string pairingErrorMessage;
  std::string unPairMessage;
  std::string repairMessage;
  std::string cancelTestingMessage;
  // The sentence shown when a transfer from the device failed.
  std::string syncErrorMessage;
  std::string instructionForStep1;
  std::string instructionForStep2;
  std::string instructionForStep3;
  std::string instructionMessageForStep3;
  std::string instructionForStep1Image;
  std::string instructionForStep2Image;
  std::string instructionForStep3Image;
  std::string migrationInstructionMessage;
  std::string secondaryDeviceName;
};

}  // namespace vantaline
