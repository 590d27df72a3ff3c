// SelectedTDMigratedDeviceViewModel: a device moved over from the older app that is being tested
// or paired again: the device record, its catalogue model (found by local name) or, without one,
// the telehealth model of its included group, and the texts and picture names of the
// data-transfer instructions, the transfer test and the data sync result screen, all prepared by
// the constructor from a device. The picture fields hold the names of shipped images; a picture
// that is not shipped leaves its field empty.
//
// The save of the tested device: the body of "/user-device" made from the transfer's device
// information (the device's app marker with this app's "TDM" added), and on the service's
// success the device stored locally under its local name. A local store that fails is logged and
// answered as a failure ({"success": false}).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "devices/connectivity/ConnectedDevice.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/AttributedString.h"

namespace vantaline {

class PairDeviceModel;
class TeleHealthPairDeviceModel;

class SelectedTDMigratedDeviceViewModel {
 public:
  // Empty texts and pictures: what a screen shows without a device.
  SelectedTDMigratedDeviceViewModel() = default;
  explicit SelectedTDMigratedDeviceViewModel(const ConnectedDevice& device);

  // The first telehealth model of the catalogue whose included group (or secondary included
  // group) is that of the lower-cased local name; none when no model has it.
  static std::shared_ptr<TeleHealthPairDeviceModel> teleHealthModel(const std::string& localName);

  using SaveCompletion = std::function<void(const platform::Dictionary&)>;
  // The body of the device save for the transfer's device information ("VELMODeviceInformation*"
  // and "VELMODevicePersonalSettings*" keys).
  platform::Dictionary makeDeviceBody(const platform::Dictionary& deviceInfo) const;
  // Posts the body to "/user-device"; the completion gets the response (after the local store
  // when it succeeded), on the main queue.
  void saveDeviceToCloud(const platform::Dictionary& deviceInfo, SaveCompletion completion) const;
  // On "success" true stores the device of the body (several user numbers: paired with several
  // users); the completion gets the response, or {"success": false} when the store failed.
  static void handleSaveResponse(const platform::Dictionary& response,
                                 const platform::Dictionary& body,
                                 const SaveCompletion& completion);

  ConnectedDevice selectedDevice;
  std::shared_ptr<PairDeviceModel> selectedPairDeviceModel;
  std::shared_ptr<TeleHealthPairDeviceModel> selectedTelehealthPairDeviceModel;

  std::string dataSyncResultScreenTitle;
  std::string dataSyncResultScreenSuccessMessage;
  std::string dataSyncResultScreenFailureMessage;
  std::string dataSyncResultScreenFailureDetailedMessage;
  std::string dataSyncResultScreenTestAgain;
  std::string dataSyncResultScreenBeginPairing;
  std::string dataSyncResultScreenGoToDashboard;
  std::string dataSyncResultScreenTestNextDevice;
  std::string dataTransferScreenDeviceImage;
  std::string dataTransferScreenSuccessImage;
  std::string dataTransferScreenErrorImage;

  // The data-transfer instructions: texts, the word the icon follows and image names.
  std::string dataTransferInstructionScreenTitle;
  std::string dataTransferInstructionScreenTipMessage;
  std::string dataTransferInstructionScreenNextButtonTitle;
  std::string dataTransferInstructionScreenTransferDetails;
  std::string dataTransferInstructionScreenIconIdentifier;
  std::string dataTransferInstructionScreenIconName;
  std::string dataTransferInstructionScreenIcon;
  std::string deviceFrontFaceImage;
  std::string deviceBackFaceImage;
  platform::graphics::AttributedString dataTransferScreenDescriptionText;
  platform::graphics::AttributedString dataTransferScreenTipMessage;
  std::string dataTransferScreenWaitDataTransferMessage;

  // The transfer test.
  std::string dataTransferScreenTitle;
  std::string dataTransferScreenTestMessage;
  std::string dataTransferScreenSearchMessage;
  std::string dataTransferScreenCancelTransferMessage;

  // The hint image of the watch migration instructions.
  std::string hintButtonImageName = "helpIcon";
};

}  // namespace vantaline
