/*
 * Turns one loosely typed catalogue dictionary into a filled model entry and answers a few
 * questions about it. Small typed readers replace a missing or wrongly typed value with a default,
 * so a malformed entry still yields a complete object. The constructor passes message keys through
 * the string table and puts the device name into some of them, then derives the scan filters from
 * the group texts read earlier. deviceName() works on the raw dictionary, so a caller can pick the
 * name before constructing the entry. The image methods choose a file name first and load the
 * picture at each call.
 */
#include "devices/registry/PairDeviceModel.h"

#include "platform/ui/ImageAsset.h"

#include "data/Record.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace pairdevicemodel {

// A value of another type, such as the number 336 where the text "336" is expected, gives the
// default and is not converted.
std::string text(const platform::Dictionary& d, std::string_view key, const std::string& absent) {
  const platform::Value* value = d.find(key);
  return value && value->isString() ? *value->asString() : absent;
}

// A decimal text such as "2" is not an integer value and gives the default.
int64_t integer(const platform::Dictionary& d, std::string_view key, int64_t absent) {
  const platform::Value* value = d.find(key);
  return value && value->isInteger() ? value->longLongValue() : absent;
}

// Only a real boolean true counts; the number 1 reads as false.
bool flag(const platform::Dictionary& d, std::string_view key) {
  const platform::Value* value = d.find(key);
  return value && value->isBool() && value->boolValue();
}

// The app name put in for "VELMO {AppName}" and then for every other "{AppName}".
std::string withAppName(std::string text) {
  // The longer placeholder must go first: "VELMO {AppName}" becomes "Tandry", whereas replacing
  // "{AppName}" first would leave "VELMO Tandry" and the longer form would no longer match.
  for (const std::string placeholder : {"VELMO {AppName}", "{AppName}"}) {
    size_t at = 0;
    while ((at = text.find(placeholder, at)) != std::string::npos) {
      text.replace(at, placeholder.size(), "Tandry");
      // Moves past the six letters just inserted, so the search goes on behind the replacement.
      // Keep this number equal to the length of the inserted name.
      at += 6;
    }
  }
  return text;
}

// An image of the app's resources by name: "<name>.png" at the top of the resources, else as
// every screen finds its pictures (the images folder, by screen scale).
std::optional<platform::graphics::Image> imageNamed(const std::string& name) {
  if (auto path = platform::Bundle::main().pathForResource(name, "png")) {
    // A file that cannot be read or decoded does not end the search; control falls through to the
    // lookup by screen scale.
    if (auto bytes = platform::files::readFile(*path))
      if (auto image = platform::graphics::Image::decode(*bytes))
        return *image;
  }
  return platform::ui::imageNamed(name);
}

}  // namespace pairdevicemodel

namespace pdm = pairdevicemodel;

PairDeviceModel::PairDeviceModel(const std::optional<platform::Dictionary>& dictionary,
                                 const std::string& deviceName) {
  const platform::Dictionary d = dictionary.value_or(platform::Dictionary());
  ConnectedDeviceManager& manager = ConnectedDeviceManager::shared();
  // The message of a key: its localised text ("" for an absent key), formatted with D given
  // `times` times.
  auto message = [&](std::string_view key, int times) {
    const std::string localized = manager.localizedString(pdm::text(d, key, ""));
    // Texts asked for with 0 are returned as the table gives them, without passing through the
    // formatter.
    if (times == 0)
      return localized;
    // Builds a list of equal arguments: 2 gives the name twice, for a text that mentions the
    // device in two places. The count must therefore match the placeholders of the localised text.
    return Utilities::formatted(localized,
                                std::vector<std::string>(times, nameInSentence(deviceName)));
  };
  auto bluetoothText = [&](std::string_view key) {
    // The device name goes in first, and the logo builder then receives the finished text, so
    // PLACEHOLDER_BLUETOOTH has to survive the formatting.
    return bluetoothLogoAttributedString(message(key, 1), "PLACEHOLDER_BLUETOOTH");
  };

  name = pdm::text(d, "name", "");
  displayName = pdm::text(d, "displayName", "");
  // This text takes the device name as given, while the messages below take it through
  // nameInSentence().
  userDisplayName =
      Utilities::formatted(manager.localizedString("device_user_display_name"), {deviceName});
  bluetoothSettingsName = pdm::text(d, "bluetoothSettingsName", "");
  image = pdm::text(d, "image", "");
  // A missing count means one user, and DeviceModelAlertView shows its user line only for counts
  // above 1.
  noOfUsers = pdm::integer(d, "noOfUsers", 1);
  deviceGroupIDKey = pdm::text(d, "deviceGroupIDKey", "");
  deviceGroupIncludedGroupIDKey = pdm::text(d, "deviceGroupIncludedGroupIDKey", "");
  secondaryDeviceGroupIncludedGroupIDKey =
      pdm::text(d, "secondaryDeviceGroupIncludedGroupIDKey", "");
  identifier = pdm::text(d, "identifier", "");
  category = pdm::integer(d, "category", 0);
  priorityOfTransfer = pdm::integer(d, "priorityOfTransfer", 1);
  enabled = pdm::flag(d, "enabled");
  isPrimary = pdm::flag(d, "isPrimary");
  isLegacy = pdm::flag(d, "isLegacy");
  introductionImage = pdm::text(d, "introductionImage", "");
  successImage = pdm::text(d, "successImage", "");
  errorImage = pdm::text(d, "errorImage", "");
  userSelectionImage = pdm::text(d, "userSelectionImage", "");
  pairingVideo = pdm::text(d, "pairingVideo", "");
  pairingImage = pdm::text(d, "pairingImage", "");
  instructionalVideo = pdm::text(d, "instructionalVideo", "");
  // The app name goes in after formatting, and this is the only message that gets the replacement.
  introductionMessage = pdm::withAppName(message("introductionMessage", 1));
  searchingMessage = message("searchingMessage", 2);
  reconnectingMessage = message("reconnectingMessage", 0);
  pairingMessage = message("pairingMessage", 1);
  descriptionMessage = bluetoothText("descriptionMessage");
  userSelectionMessage = message("userSelectionMessage", 0);
  userSelectionTipMessage = message("userSelectionTipMessage", 1);
  allUsersAssignedMessage = message("allUsersAssignedMessage", 0);
  pairingTipMessage = bluetoothText("pairingTipMessage");
  pairingSuccessMessage = message("pairingSuccessMessage", 1);
  pairingSuccessTipMessage = message("pairingSuccessTipMessage", 0);
  pairingErrorMessage = message("pairingErrorMessage", 1);
  reconnectSuccessMessage = message("reconnectSuccessMessage", 0);
  reconnectErrorMessage = message("reconnectErrorMessage", 0);
  reconnectMessage = message("reconnectMessage", 0);
  unPairMessage = message("unPairMessage", 2);
  repairMessage = message("repairMessage", 2);
  repairDescriptionMessage = message("repairDescriptionMessage", 0);
  syncErrorMessage = message("syncErrorMessage", 1);
  syncAllDataMessage = message("syncAllDataMessage", 0);
  // Unlike most texts here, this one falls back to a usable word instead of an empty text.
  dataTransferButton = pdm::text(d, "dataTransferButton", "transfer");
  deviceOriginRegion = pdm::text(d, "deviceOriginRegion", "");
  bluetoothButtonImage = pdm::text(d, "bluetoothButtonImage", "");
  deviceHighlightPairingImage = pdm::text(d, "deviceHighlightPairingImage", "");
  deviceHighlightTransferImage = pdm::text(d, "deviceHighlightTransferImage", "");
  deviceHighlightClockImage = pdm::text(d, "deviceHighlightClockImage", "");
  transferTipMessage = bluetoothText("transferTipMessage");
  cancelTestingMessage = message("cancelTestingMessage", 0);
  pairingSuccessDescriptionMessage = message("pairingSuccessDescriptionMessage", 0);
  deviceTestingMessage = message("deviceTestingMessage", 0);
  deviceSeries = pdm::text(d, "deviceSeries", "other");

  // The scan filters come last: the main pair, the secondary pair, then for a watch-type
  // monitor the three watch pairs (a duplicate of the main pair stays).
  if (!deviceGroupIDKey.empty() && !deviceGroupIncludedGroupIDKey.empty())
    filterIds.push_back({{0, deviceGroupIDKey}, {1, deviceGroupIncludedGroupIDKey}});
  // The secondary pair shares the main device group and differs only in the included group, so one
  // model can be found under two advertised numbers.
  if (!deviceGroupIDKey.empty() && !secondaryDeviceGroupIncludedGroupIDKey.empty())
    filterIds.push_back({{0, deviceGroupIDKey}, {1, secondaryDeviceGroupIncludedGroupIDKey}});
  // The test looks at the main included group alone. With group "0", included group "592" and no
  // secondary, filterIds ends as 592, 336, 592, 80: the main pair, then the three watch pairs.
  if (deviceGroupIncludedGroupIDKey == "336" || deviceGroupIncludedGroupIDKey == "592" ||
      deviceGroupIncludedGroupIDKey == "80")
    for (const char* watch : {"336", "592", "80"})
      filterIds.push_back({{0, deviceGroupIDKey}, {1, watch}});
}

// There is no fallback between the two keys: an entry that should use "displayName" but lacks it
// gives an empty text even when "name" is present.
std::string PairDeviceModel::deviceName(const platform::Dictionary& dictionary, bool isEMEA) {
  const int64_t category = pdm::integer(dictionary, "category", 0);
  const bool primary = pdm::flag(dictionary, "isPrimary");
  bool useDisplayName;
  // Categories 2 and 1 are settled before the region is looked at. Outside EMEA, a category 6
  // entry uses "name" even when primary, because the primary flag counts only for category 0.
  if (category == 2)
    useDisplayName = true;
  else if (category == 1)
    useDisplayName = false;
  else
    useDisplayName = isEMEA || (category == 0 && primary);
  return pdm::text(dictionary, useDisplayName ? "displayName" : "name", "");
}

std::optional<platform::graphics::Image> PairDeviceModel::displayImage() const {
  // The choice depends on the name being empty, not on the picture being found: a set
  // introductionImage without a matching resource gives none, and image is not tried.
  return pdm::imageNamed(introductionImage.empty() ? image : introductionImage);
}

std::optional<platform::graphics::Image> PairDeviceModel::resultImage(bool success) const {
  // As in displayImage(), only an empty name leads to image.
  const std::string& named = success ? successImage : errorImage;
  return pdm::imageNamed(named.empty() ? image : named);
}

bool PairDeviceModel::isScale530Or531() const {
  // The device group is compared as a number but the included group as exact text, so "0530" does
  // not match.
  return Record::integerFromText(deviceGroupIDKey) == 1 &&
         (deviceGroupIncludedGroupIDKey == "530" || deviceGroupIncludedGroupIDKey == "531");
}

bool PairDeviceModel::isKorvaneWatch() const {
  // Here the device group is compared as text, so "00" does not match. The three included groups
  // are the ones the constructor tests for its watch filters; a change to one list has to be made
  // in both places.
  return deviceGroupIDKey == "0" &&
         (deviceGroupIncludedGroupIDKey == "336" || deviceGroupIncludedGroupIDKey == "592" ||
          deviceGroupIncludedGroupIDKey == "80");
}

}  // namespace vantaline
