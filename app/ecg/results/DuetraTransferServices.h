// DuetraTransferServices: what the combined monitor's result screen asks of the device layers:
// the Bluetooth state, starting the blood-pressure transfer from the paired combined monitor
// (straight to it, or through a scan when two active monitors share its model code) and hearing
// how it ends, the Bluetooth permission alert, and ending the transfer when the screen closes.
// The composition root installs the app's answers; a holder without them fails
// (MissingServiceError).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "ui/ServiceHolder.h"

namespace vantaline {

class BaseViewController;
class CustomAlertViewActionDelegate;

// The screen that started the transfer; held weakly.
class DuetraTransferListener {
 public:
  virtual ~DuetraTransferListener() = default;
  virtual void onTransferSuccess() = 0;
  // None when the transfer ended without an error.
  virtual void onTransferFailureWithError(const std::optional<platform::Error>& error) = 0;
  // The pairing side failed, or a scan found no combined monitor.
  virtual void onDuetraPairingFailure() = 0;
};

class DuetraTransferServices : public ServiceHolder<DuetraTransferServices> {
 public:
  static constexpr const char* serviceName = "DuetraTransferServices";

  virtual ~DuetraTransferServices() = default;

  // 2 on, 3 not authorised, any other value off or unavailable.
  virtual int64_t bluetoothState() = 0;
  // The paired combined monitors of the region's group ("593" in EMEA countries, else "337"),
  // newest first: false when there is none. Otherwise the transfer of the first starts and the
  // listener hears its end.
  virtual bool startTransfer(bool emea, std::weak_ptr<DuetraTransferListener> listener) = 0;
  // The text of a transfer error the device layer put in a status notification; none when the
  // value holds no such error.
  virtual std::optional<std::string> errorInfoText(const platform::Value& value) = 0;
  // Whether the local name is the combined monitor's.
  virtual bool isDuetraDevice(const std::string& localName) = 0;
  // The alert with tag 51 whose positive button opens the app's settings.
  virtual void showBluetoothUnauthorizedAlert(
      const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
      BaseViewController& presenter) = 0;
  // No mode with the sync timer stopped.
  virtual void resetConnectivityMode() = 0;
  virtual void clearTransferDelegate() = 0;
};

}  // namespace vantaline
