// SelectedTDMigratedDeviceViewModel: a device moved over from the older app that is being tested
// or paired again: the device record, its catalogue model or telehealth model, and the texts and
// picture names of the data sync result screen, prepared by the migration flow.
// DataTransferInstructionViewController and TelehealthMigrationInstructionViewController: the
// migration flow's instruction screens the pairing screens go back to (plain scenes for now).
#pragma once

#include <memory>
#include <string>

#include "devices/connectivity/ConnectedDevice.h"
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
};

class DataTransferInstructionViewController : public BaseViewController {};
class TelehealthMigrationInstructionViewController : public BaseViewController {};

}  // namespace vantaline
