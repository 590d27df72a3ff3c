// AppDuetraTransferServices: the combined monitor's result screen answered by the device
// connectivity and the device registry. The transfer's pair and transfer callbacks reach the
// screen through a relay that also passes the manual transfer's own callbacks on, so the registry
// still ends and releases that transfer.
#pragma once

#include "ecg/results/DuetraTransferServices.h"

namespace vantaline {

class AppDuetraTransferServices : public DuetraTransferServices {
 public:
  int64_t bluetoothState() override;
  bool startTransfer(bool emea, std::weak_ptr<DuetraTransferListener> listener) override;
  std::optional<std::string> errorInfoText(const platform::Value& value) override;
  bool isDuetraDevice(const std::string& localName) override;
  void showBluetoothUnauthorizedAlert(
      const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
      BaseViewController& presenter) override;
  void resetConnectivityMode() override;
  void clearTransferDelegate() override;

  class Relay;

 private:
  std::shared_ptr<Relay> relay_;
};

}  // namespace vantaline
