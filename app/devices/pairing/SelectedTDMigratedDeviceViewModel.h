// SelectedTDMigratedDeviceViewModel: a device moved over from the older app that is being tested
// or paired again: the device record, its catalogue model or telehealth model, and the texts and
// picture names of the data sync result screen and of the data-transfer instructions, prepared by
// the migration flow. TelehealthMigrationInstructionViewController: the migration flow's telehealth
// instruction screen the pairing screens go back to (a plain scene for now).
#pragma once

#include <memory>
#include <string>

#include "devices/connectivity/ConnectedDevice.h"
#include "platform/graphics/AttributedString.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class PairDeviceModel;
class TeleHealthPairDeviceModel;

class SelectedTDMigratedDeviceViewModel {
 public:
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
};

class TelehealthMigrationInstructionViewController : public BaseViewController {};

}  // namespace vantaline
