// DeviceRepairViewModel: fills the sync-failure alert of a screen that offers a retry of the
// failed transfer. The alert becomes the retry form: the message, the title, "def_try_again" and
// "def_cancel" (both buttons), tag 102.
// DeviceRepairViewModelImplDelegate: adopted by the screens that own such a model.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/AttributedString.h"

namespace vantaline {

class CustomAlertView;
class PairDeviceModel;

class DeviceRepairViewModel {
 public:
  static constexpr int retryAlertTag = 102;

  // The per-model repair records. No model is kept for repair yet, so there is nothing to prepare.
  void prepareRepairRecords() {}
  // The model of the latest reset.
  std::shared_ptr<PairDeviceModel> selectedModel;

  // A successful pairing of the model: its failed-transfer count in "savedDevicesPairingData"
  // starts again at 0 today. Nothing without the table.
  void resetFailureCount(const std::shared_ptr<PairDeviceModel>& model);

  // Fills the alert as the retry form. The model is the failing device's, when the alert is about
  // one device; the plain message is what the alert shows without formatting.
  void showSyncFailure(const std::shared_ptr<PairDeviceModel>& model,
                       CustomAlertView& alert,
                       const platform::graphics::AttributedString& attributedMessage,
                       const std::string& message,
                       const std::string& title);
};

class DeviceRepairViewModelImplDelegate {
 public:
  virtual ~DeviceRepairViewModelImplDelegate() = default;
  virtual DeviceRepairViewModel& deviceRepairViewModel() = 0;
};

}  // namespace vantaline
