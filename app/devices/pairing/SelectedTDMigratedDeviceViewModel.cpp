#include "devices/pairing/SelectedTDMigratedDeviceViewModel.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "base/units/Util.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "platform/ui/ImageAsset.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"

namespace vantaline {
namespace selectedmigrated {

// The name when the application ships that picture; empty otherwise.
std::string shippedImage(const std::string& name) {
  return !name.empty() && platform::ui::imageNamed(name) ? name : std::string();
}

// A group id of the catalogue read as an integer; none for an empty or non-numeric text.
std::optional<int64_t> groupNumber(const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end)
    return std::nullopt;
  return value;
}

}  // namespace selectedmigrated

namespace sm = selectedmigrated;

std::shared_ptr<TeleHealthPairDeviceModel> SelectedTDMigratedDeviceViewModel::teleHealthModel(
    const std::string& localName) {
  std::string lowered = localName;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const int64_t included = Util::getDeviceGroupIncludedId(lowered);
  for (const auto& model : ConnectedDeviceManager::shared().teleHealthDeviceConfigList()) {
    if (!model)
      continue;
    if (sm::groupNumber(model->deviceGroupIncludedGroupIDKey) == included ||
        sm::groupNumber(model->secondaryDeviceGroupIncludedGroupIDKey) == included)
      return model;
  }
  return nullptr;
}

SelectedTDMigratedDeviceViewModel::SelectedTDMigratedDeviceViewModel(const ConnectedDevice& device)
    : selectedDevice(device) {
  const std::string localName = device.deviceLocalName();
  selectedPairDeviceModel = ConnectedDeviceManager::shared().pairDeviceModel(localName);
  dataTransferInstructionScreenTitle = localized("td_device_test_instruction_title");
  dataTransferInstructionScreenTipMessage =
      replacingAppNamePlaceholder(localized("telehealth_migration_instruction"));
  dataTransferInstructionScreenNextButtonTitle = localized("td_device_begin_test");

  if (const auto& model = selectedPairDeviceModel) {
    dataTransferInstructionScreenTransferDetails =
        Utilities::formatted(localized(model->deviceTestingMessage), {"bluetooth"});
    if (model->isLegacy) {
      dataTransferInstructionScreenIcon = sm::shippedImage("DeviceClockIcon");
      dataTransferInstructionScreenIconName = "DeviceClockIcon";
      dataTransferInstructionScreenIconIdentifier = "clock";
      deviceFrontFaceImage = sm::shippedImage(model->deviceHighlightClockImage);
    } else {
      if (!model->deviceHighlightTransferImage.empty())
        deviceFrontFaceImage = sm::shippedImage(model->deviceHighlightTransferImage);
      if (!model->bluetoothButtonImage.empty())
        deviceBackFaceImage = sm::shippedImage(model->bluetoothButtonImage);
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
    dataTransferScreenSearchMessage =
        Utilities::formatted(localized("other_device_model_searching_message"), {model->name});
    // The model's display picture: its introduction picture, or its picture without one.
    dataTransferScreenDeviceImage = sm::shippedImage(
        model->introductionImage.empty() ? model->image : model->introductionImage);
    if (dataTransferScreenDeviceImage.empty())
      dataTransferScreenDeviceImage = sm::shippedImage("TransferModePlaceHolder");
    dataTransferScreenDescriptionText = model->descriptionMessage;
    dataTransferScreenTipMessage = model->transferTipMessage;
    dataTransferScreenCancelTransferMessage = model->cancelTestingMessage;
    dataTransferScreenTestMessage =
        Utilities::formatted(localized("td_device_testing_title"),
                             {model->isKorvaneWatch() ? model->displayName : model->name});
  } else if (auto teleHealth = teleHealthModel(localName)) {
    selectedTelehealthPairDeviceModel = teleHealth;
    // The success picture is the introduction's too.
    if (auto image = sm::shippedImage(teleHealth->introductionImage); !image.empty()) {
      dataTransferScreenDeviceImage = image;
      dataTransferScreenSuccessImage = image;
    }
    if (auto image = sm::shippedImage(teleHealth->errorImage); !image.empty())
      dataTransferScreenErrorImage = image;
    dataTransferInstructionScreenNextButtonTitle = localized("telehealth_migration_begin_transfer");
    dataTransferScreenTestMessage =
        Utilities::formatted(localized("td_device_testing_title"), {teleHealth->name});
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

}  // namespace vantaline
