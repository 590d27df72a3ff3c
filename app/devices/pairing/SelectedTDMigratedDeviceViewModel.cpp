/*
 * Prepares what the screens for testing a migrated device show, and saves the device once its test
 * is done. The constructor looks the local name up in the device catalogue, falls back to a
 * telehealth model found by group id, and fills the texts and picture names from whichever it
 * finds. For the save, the device information of the transfer is merged with the user numbers and
 * settings of the selected device into one body. That body is posted and then carried along to the
 * response handler, which builds the local device from it, so cloud and database are given the
 * same values.
 */
#include "devices/pairing/SelectedTDMigratedDeviceViewModel.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "base/units/Util.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "logging/LogManager.h"
#include "network/ApplicationRequestTypes.h"
#include "platform/db/Database.h"
#include "platform/ui/ImageAsset.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace selectedmigrated {

// The name when the application ships that picture; empty otherwise.
std::string shippedImage(const std::string& name) {
  // The result is the name itself, not the picture, so callers can test for a missing picture with
  // empty().
  return !name.empty() && platform::ui::imageNamed(name) ? name : std::string();
}

// A group id of the catalogue read as an integer; none for an empty or non-numeric text.
std::optional<int64_t> groupNumber(const std::string& text) {
  // The whole text has to be a number in range: "12" gives 12, while "12a" stops before the end
  // and " 12" fails at the first character, so both give none.
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end)
    return std::nullopt;
  return value;
}

// The text under the key; none when it is missing or not text.
std::optional<std::string> text(const platform::Dictionary& info, const char* key) {
  // A number under the key also gives none; it is not converted to text.
  const platform::Value* value = info.find(key);
  if (!value || !value->isString())
    return std::nullopt;
  return value->stringValue();
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for bytes above 127.
std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace selectedmigrated

namespace sm = selectedmigrated;

// Group ids are texts in the catalogue, so each is parsed before the comparison. An id that does
// not parse is an empty optional, which equals no number, so a model with blank ids cannot match
// by accident. With an included group of 7, a model with the ids "5" and "7" matches through its
// secondary id. Catalogue order decides between several matches.
std::shared_ptr<TeleHealthPairDeviceModel> SelectedTDMigratedDeviceViewModel::teleHealthModel(
    const std::string& localName) {
  const int64_t included = Util::getDeviceGroupIncludedId(sm::lowered(localName));
  for (const auto& model : ConnectedDeviceManager::shared().teleHealthDeviceConfigList()) {
    if (!model)
      continue;
    if (sm::groupNumber(model->deviceGroupIncludedGroupIDKey) == included ||
        sm::groupNumber(model->secondaryDeviceGroupIncludedGroupIDKey) == included)
      return model;
  }
  return nullptr;
}

// Texts that do not depend on the model are set outside the branches. The catalogue model takes
// precedence; the telehealth lookup runs when there is none. A device found in neither keeps empty
// model texts and pictures but still has its titles and button labels.
SelectedTDMigratedDeviceViewModel::SelectedTDMigratedDeviceViewModel(const ConnectedDevice& device)
    : selectedDevice(device) {
  const std::string localName = device.deviceLocalName();
  selectedPairDeviceModel = ConnectedDeviceManager::shared().pairDeviceModel(localName);
  dataTransferInstructionScreenTitle = localized("td_device_test_instruction_title");
  dataTransferInstructionScreenTipMessage =
      replacingAppNamePlaceholder(localized("telehealth_migration_instruction"));
  // A default for the button; the telehealth branch below replaces it, so this assignment has to
  // come first.
  dataTransferInstructionScreenNextButtonTitle = localized("td_device_begin_test");

  if (const auto& model = selectedPairDeviceModel) {
    // The model's message is itself a localization key, and "bluetooth" fills the placeholder of
    // the localized text.
    dataTransferInstructionScreenTransferDetails =
        Utilities::formatted(localized(model->deviceTestingMessage), {"bluetooth"});
    if (model->isLegacy) {
      // The icon field is empty when the picture is not shipped, while the icon name and the
      // identifier are set regardless. The same holds for the two other icon choices below.
      dataTransferInstructionScreenIcon = sm::shippedImage("DeviceClockIcon");
      dataTransferInstructionScreenIconName = "DeviceClockIcon";
      dataTransferInstructionScreenIconIdentifier = "clock";
      deviceFrontFaceImage = sm::shippedImage(model->deviceHighlightClockImage);
    } else {
      // Legacy models show the clock picture as the front face and get no back face; the others
      // get a face for each picture the catalogue names.
      if (!model->deviceHighlightTransferImage.empty())
        deviceFrontFaceImage = sm::shippedImage(model->deviceHighlightTransferImage);
      if (!model->bluetoothButtonImage.empty())
        deviceBackFaceImage = sm::shippedImage(model->bluetoothButtonImage);
      // Any value other than exactly "bluetooth", an empty one included, selects the transfer
      // icon.
      if (model->dataTransferButton == "bluetooth") {
        dataTransferInstructionScreenIcon = sm::shippedImage("DeviceBluetoothIcon");
        dataTransferInstructionScreenIconName = "BluetoothIcon";
        dataTransferInstructionScreenIconIdentifier = "bluetooth";
      } else {
        dataTransferInstructionScreenIcon = sm::shippedImage("DeviceTransferIcon");
        dataTransferInstructionScreenIconName = "TransferIcon";
        dataTransferInstructionScreenIconIdentifier = "transfer";
      }
    }
    dataTransferScreenSearchMessage = Utilities::formatted(
        localized("other_device_model_searching_message"), {nameInSentence(model->name)});
    // The model's display picture: its introduction picture, or its picture without one.
    dataTransferScreenDeviceImage = sm::shippedImage(
        model->introductionImage.empty() ? model->image : model->introductionImage);
    // Covers both a model without a picture name and a name whose picture is not shipped. The
    // placeholder goes through the same check, so the field can still end up empty.
    if (dataTransferScreenDeviceImage.empty())
      dataTransferScreenDeviceImage = sm::shippedImage("TransferModePlaceHolder");
    dataTransferScreenDescriptionText = model->descriptionMessage;
    dataTransferScreenTipMessage = model->transferTipMessage;
    dataTransferScreenCancelTransferMessage = model->cancelTestingMessage;
    dataTransferScreenTestMessage =
        Utilities::formatted(localized("td_device_testing_title"),
                             {model->isKorvaneWatch() ? model->displayName : model->name});
  } else if (auto teleHealth = teleHealthModel(localName)) {
    // This field is set in this branch alone, so it stays null for a device whose local name has a
    // catalogue model, even if a telehealth group would match too. Screens that need the
    // telehealth model have to test it.
    selectedTelehealthPairDeviceModel = teleHealth;
    // The success picture is the introduction's too.
    if (auto image = sm::shippedImage(teleHealth->introductionImage); !image.empty()) {
      // Both fields are left untouched when the picture is not shipped; unlike the catalogue
      // branch, there is no placeholder here.
      dataTransferScreenDeviceImage = image;
      dataTransferScreenSuccessImage = image;
    }
    if (auto image = sm::shippedImage(teleHealth->errorImage); !image.empty())
      dataTransferScreenErrorImage = image;
    dataTransferInstructionScreenNextButtonTitle = localized("telehealth_migration_begin_transfer");
    dataTransferScreenTestMessage = Utilities::formatted(localized("td_device_testing_title"),
                                                         {nameInSentence(teleHealth->name)});
    dataTransferScreenDescriptionText = teleHealth->descriptionMessage;
    dataTransferScreenCancelTransferMessage = teleHealth->cancelTestingMessage;
  }

  dataTransferScreenTitle = localized("td_device_test_status_title");
  dataTransferScreenWaitDataTransferMessage = localized("def_readings_transfer_wait");
  dataSyncResultScreenTitle = localized("td_device_test_status_title");
  dataSyncResultScreenTestAgain = localized("td_device_test_again");
  dataSyncResultScreenBeginPairing = localized("td_device_begin_pairing");
  dataSyncResultScreenGoToDashboard = localized("def_goto_dashboard");
  dataSyncResultScreenTestNextDevice = localized("td_device_test_next");
  dataSyncResultScreenSuccessMessage = localized("td_device_test_success_title");
  dataSyncResultScreenFailureMessage = localized("td_device_test_failed_title");
  dataSyncResultScreenFailureDetailedMessage = localized("td_device_test_failed_description");
}

// Combines two sources: identity, serial and beacon values come from the transfer, while user
// numbers, auto sync and the display name come from the selected device. Texts missing from the
// transfer become empty strings, except the beacon values, which are left out.
platform::Dictionary SelectedTDMigratedDeviceViewModel::makeDeviceBody(
    const platform::Dictionary& deviceInfo) const {
  const std::string localName =
      sm::text(deviceInfo, ConnectedDeviceManager::localNameKey).value_or("");
  // The model is looked up by the name that the transfer reported, not by that of the selected
  // device, and before lower-casing, which applies to the body entry.
  auto model = ConnectedDeviceManager::shared().pairDeviceModel(localName);
  platform::Dictionary body;
  body.set("deviceLocalName", sm::lowered(localName));
  body.set("uuid", sm::text(deviceInfo, "VELMODeviceInformationUUIDKey").value_or(""));
  body.set("macAddress", std::string());
  body.set("isActive", int64_t{1});
  body.set("userNumberInDevice", selectedDevice.userNumberInDevice());
  body.set("autoSync", selectedDevice.autoSync());
  body.set("modelName", sm::text(deviceInfo, "VELMODeviceInformationIdentityNameKey").value_or(""));
  body.set("deviceType", std::string("ios"));
  // Without a catalogue or telehealth model the body has no "name" entry at all.
  if (model) {
    body.set("name", model->userDisplayName);
  } else if (auto teleHealth = teleHealthModel(localName)) {
    body.set("name", teleHealth->userDisplayName);
  }
  body.set("deviceModel",
           sm::text(deviceInfo, "VELMODeviceInformationDisplayNameKey").value_or(""));
  // A device without user numbers still sends the entry, as an empty list.
  platform::Array numbers;
  for (int64_t number : selectedDevice.userNumbers())
    numbers.push_back(platform::Value(number));
  body.set("userNumberList", platform::Value(std::move(numbers)));
  body.set("app", ConnectedDeviceManager::shared().registeredDevice(deviceInfo));
  // In an EMEA country the catalogue's name replaces the device's own: a device called "Mine" is
  // sent under the model's user display name there and as "Mine" elsewhere, or when no model is
  // known. An empty display name leaves the entry out.
  if (!selectedDevice.displayName().empty()) {
    const bool emea =
        UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
    body.set("displayName", emea && model ? model->userDisplayName : selectedDevice.displayName());
  }
  const std::string serial = sm::text(deviceInfo, "VELMODeviceInformationSerialIdKey").value_or("");
  // The same serial goes under two keys, as an empty text when the transfer has none.
  body.set("deviceSerialID", serial);
  body.set("userSerialNumber", serial);
  for (auto [bodyKey, infoKey] :
       {std::pair{"minor", "VELMODeviceInformationiBeaconMinorValueKey"},
        std::pair{"major", "VELMODeviceInformationiBeaconMajorValueKey"},
        std::pair{"proximityUuid", "VELMODeviceInformationiBeaconProximityUUIDKey"}})
    if (auto value = sm::text(deviceInfo, infoKey))
      body.set(bodyKey, *value);
  // The blood-pressure setting wins over the weight one.
  for (const char* key : {"VELMODevicePersonalSettingsWeightDCIKey",
                          "VELMODevicePersonalSettingsBloodPressureDCIKey"})
    if (const platform::Value* dci = deviceInfo.find(key))
      body.set("dci", *dci);
  return body;
}

void SelectedTDMigratedDeviceViewModel::saveDeviceToCloud(const platform::Dictionary& deviceInfo,
                                                          SaveCompletion completion) const {
  platform::Dictionary body = makeDeviceBody(deviceInfo);
  LogManager::addLog("Save device to cloud", "",
                     sm::text(deviceInfo, ConnectedDeviceManager::localNameKey),
                     sm::text(deviceInfo, "VELMODeviceInformationUUIDKey"));
  // The callback holds its own copy of the body and does not capture this view model, so the
  // answer can be handled after the view model is gone.
  CloudDataManager::performDeviceRequest(
      DeviceRequestType(DeviceRequestType::Case::saveDevice, body),
      [body, completion = std::move(completion)](const platform::Dictionary& response) {
        handleSaveResponse(response, body, completion);
      });
}

// Calls the completion at most once, with the service's response or with a local failure in its
// place. An empty completion is allowed; the device is stored all the same.
void SelectedTDMigratedDeviceViewModel::handleSaveResponse(const platform::Dictionary& response,
                                                           const platform::Dictionary& body,
                                                           const SaveCompletion& completion) {
  const platform::Value* success = response.find("success");
  // A missing "success" or one of another type counts as no success, and the response is passed on
  // without storing anything.
  if (success && success->isBool() && success->boolValue()) {
    LogManager::addLog("Save device to cloud Status : true", "");
    ConnectedDevice device;
    // The body is wrapped under "attributes" before it is handed to the device record.
    device.update(std::optional<platform::Dictionary>(platform::Dictionary{{"attributes", body}}));
    // Must follow update, which supplies the user numbers, and precede markUpdated, so that the
    // flag is set when the device is stored. The numbers {1, 2} set it; a single number does not.
    if (device.userNumbers().size() > 1)
      device.setDevicePairedWithMultiUsers(true);
    auto database = platform::db::Database::open();
    // Three cases end up here as one text: the database did not open, it opened without a handle,
    // or the store failed.
    std::optional<std::string> failure;
    if (!database || !*database)
      failure = database ? std::string("no database") : database.error().description();
    else if (auto stored = device.markUpdated(**database); !stored)
      failure = stored.error().description();
    if (failure) {
      LogManager::addLog("", "The tested device could not be stored: " + *failure);
      if (completion)
        completion(platform::Dictionary{{"success", platform::Value(false)}});
      // Returning here keeps the completion from running a second time with the service's success.
      return;
    }
  }
  if (completion)
    completion(response);
}

}  // namespace vantaline
