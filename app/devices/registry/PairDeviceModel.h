// PairDeviceModel: one entry of the device catalogue: what the pairing, device and migration
// screens show about a model (names, images, videos, instruction texts with the device name put
// in), the device-group numbers that recognise the model in an advertised local name (decimal
// texts), its category, transfer priority, series and scan filters. Entries are shared objects
// whose fields screens may change.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Image.h"

namespace vantaline {

class PairDeviceModel {
 public:
  // Every text empty, noOfUsers 1, category 0, priorityOfTransfer 1, the flags false, no scan
  // filter, deviceSeries "other".
  PairDeviceModel() = default;
  // An entry from one catalogue dictionary (none: every value absent) and the device name D put
  // into its texts: values of another type than expected count as absent; the message values are
  // keys of the string table, formatted with D; scan filters computed from the group texts.
  PairDeviceModel(const std::optional<platform::Dictionary>& dictionary,
                  const std::string& deviceName);

  // The catalogue's device name D of an entry: its "displayName" for category 2, for every
  // category but 1 in an EMEA country and for primary category-0 entries elsewhere, else its
  // "name" (the empty text when that key is absent).
  static std::string deviceName(const platform::Dictionary& dictionary, bool isEMEA);

  // The image for the pairing screens: the image named introductionImage when that is set, else
  // the image named image; none when the resources have no such image.
  std::optional<platform::graphics::Image> displayImage() const;
  // The image for a result: the image named successImage (success) or errorImage when that is
  // set, else the image named image; none when the resources have no such image.
  std::optional<platform::graphics::Image> resultImage(bool success) const;
  // The device group is 1 and the included group exactly "530" or "531".
  bool isScale530Or531() const;
  // The device group is "0" and the included group "336", "592" or "80" (the watch monitors).
  bool isKorvaneWatch() const;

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
  int64_t priorityOfTransfer = 1;
  bool enabled = false;
  bool isPrimary = false;
  bool isLegacy = false;
  std::string introductionImage;
  std::string successImage;
  std::string errorImage;
  std::string userSelectionImage;
  std::string pairingVideo;
  std::string pairingImage;
  std::string instructionalVideo;
  std::string introductionMessage;
  std::string searchingMessage;
  std::string reconnectingMessage;
  std::string pairingMessage;
  platform::graphics::AttributedString descriptionMessage;
  std::string userSelectionMessage;
  std::string userSelectionTipMessage;
  std::string allUsersAssignedMessage;
  platform::graphics::AttributedString pairingTipMessage;
  std::string pairingSuccessMessage;
  std::string pairingSuccessTipMessage;
  std::string pairingErrorMessage;
  std::string reconnectSuccessMessage;
  std::string reconnectErrorMessage;
  std::string reconnectMessage;
  std::string unPairMessage;
  std::string repairMessage;
  std::string repairDescriptionMessage;
  std::string syncErrorMessage;
  std::string syncAllDataMessage;
  // Scan filters: key 0 the device group, key 1 an included group, as decimal texts.
  std::vector<std::map<int, std::string>> filterIds;
  std::string dataTransferButton;
  std::string deviceOriginRegion;
  std::string bluetoothButtonImage;
  std::string deviceHighlightPairingImage;
  std::string deviceHighlightTransferImage;
  std::string deviceHighlightClockImage;
  platform::graphics::AttributedString transferTipMessage;
  std::string cancelTestingMessage;
  std::string pairingSuccessDescriptionMessage;
  std::string deviceTestingMessage;
  std::string deviceSeries = "other";
};

}  // namespace vantaline
