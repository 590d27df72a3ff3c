// DeviceRepairViewModel: counts failed transfers per device model and calendar day for the four
// models that are offered a re-pairing, and fills the transfer-error alert of a screen that
// offers a retry: the retry form (tag 102) or, on the third failure of a model in one day, the
// re-pair suggestion (tag 54). A failure counts only while "deviceRepairScreenIsVisible" is up
// (a screen started the transfer); the decision takes the flag down. The table lives under
// "savedDevicesPairingData": display name -> [display name, count, local midnight of its day].
// A successful pairing of the model sets its count back to 0.
//
// DeviceRepairViewModelImplDelegate: adopted by the screens whose transfer errors get the
// decision.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/graphics/AttributedString.h"

namespace vantaline {

class CustomAlertView;
class PairDeviceModel;

class DeviceRepairViewModel {
 public:
  static constexpr int retryAlertTag = 102;
  static constexpr int repairAlertTag = 54;
  static constexpr const char* kTableKey = "savedDevicesPairingData";
  static constexpr const char* kFlagKey = "deviceRepairScreenIsVisible";

  // The seed table of the last seeding (memory only).
  platform::Dictionary deviceData;
  // The model of the latest decision or reset.
  std::shared_ptr<PairDeviceModel> selectedModel;

  // Builds deviceData ([name, 0, today] per repair model) and stores it when no table exists.
  void seedSavedDevicesPairingData();
  // The decision for a failed transfer of the model, and the alert filled with it.
  void prepareTransferErrorAlert(const std::shared_ptr<PairDeviceModel>& model,
                                 CustomAlertView& alert,
                                 const platform::graphics::AttributedString& attributedMessage,
                                 const std::string& message,
                                 const std::string& title);
  // A successful pairing of the model: its count starts again at 0 today.
  void resetFailureCount(const std::shared_ptr<PairDeviceModel>& model);

 private:
  // True for the re-pair suggestion; counts the failure.
  bool countFailure(const std::shared_ptr<PairDeviceModel>& model);
  void fillTransferErrorAlert(CustomAlertView& alert,
                              const platform::graphics::AttributedString& attributedMessage,
                              const std::string& message,
                              const std::string& title,
                              bool isRetryAlert);
  void fillRepairAlert(CustomAlertView& alert,
                       const std::string& title,
                       const std::string& message,
                       const std::string& positiveTitle,
                       const std::string& negativeTitle);
};

class DeviceRepairViewModelImplDelegate {
 public:
  virtual ~DeviceRepairViewModelImplDelegate() = default;
  virtual DeviceRepairViewModel& deviceRepairViewModel() = 0;
};

}  // namespace vantaline
