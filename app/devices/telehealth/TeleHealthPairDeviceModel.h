// TeleHealthPairDeviceModel: one entry of the telehealth device catalogue (devices of partner
// programmes): its names, image, number of user slots, the device-group numbers that recognise it
// in an advertised local name (decimal texts), its identifier, category and transfer priority.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

class TeleHealthPairDeviceModel {
 public:
  // An entry from one dictionary of "TeleHealthDeviceModels" and the device name D: the names,
  // the group texts, the identifier and the sync error message are looked up in the string table (a
  // key without an entry stays as it is, an absent one gives the empty text); "image" is copied;
  // noOfUsers 1, category 0 and priorityOfTransfer 100 when absent or not integers; userDisplayName
  // is the localised "device_user_display_name" formatted with D.
  TeleHealthPairDeviceModel(const platform::Dictionary& dictionary, const std::string& deviceName);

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
  int64_t category = 0;
  int64_t priorityOfTransfer = 100;
  // The sentence shown when a transfer from the device failed (looked up in the string table).
  std::string syncErrorMessage;
};

}  // namespace vantaline
