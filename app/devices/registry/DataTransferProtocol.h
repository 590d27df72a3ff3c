// DataTransferProtocol: what the two transfer drivers (ManualDataTransfer and
// AutomationDataTransfer) share: their kind, their own ConnectivityManager, the device they
// transfer, whether the next result is shown to the user, and the one report of a transfer result
// to the screens.
//
// notifyTransferResult posts "dataTransferSyncStatusNotifyAction" (when the device delivered
// data) and "dataTransferNotifyUserAction" (always) with the result dictionary ("data",
// "autoSync", "error"), marks new pulse-wave readings under "showPPWAlertForNewReading", and
// releases the registry's manual transfer when it is the one reporting.
#pragma once

#include <functional>
#include <memory>

#include "devices/connectivity/ConnectedDevice.h"
#include "platform/foundation/Value.h"

namespace velmo {
class ErrorInfo;
}

namespace vantaline {

class ConnectivityManager;

// `auto_` is the automatic transfer (`auto` is a keyword here).
enum class DataTransferType { auto_ = 0, manual = 1 };

class DataTransferProtocol {
 public:
  using ErrorInfoPtr = std::shared_ptr<velmo::ErrorInfo>;

  virtual ~DataTransferProtocol() = default;

  DataTransferType dataTransferType() const { return dataTransferType_; }
  const std::shared_ptr<ConnectivityManager>& velmoComLibManager() const { return manager_; }
  ConnectedDevice connectedDevice;
  bool needToNotifyUser = false;

  // The result dictionary of this transfer with the given error (none: the manager's recorded
  // errors).
  platform::Dictionary transferResult(const ErrorInfoPtr& error) const;
  // Reports the result to the screens (on the calling thread).
  void notifyTransferResult(const ErrorInfoPtr& error, bool notifyUser);
  // Hands the device to the manager: its serial ID, isAutoConnect (automatic transfers only) and
  // the current device. Nothing for a deleted record.
  void prepareConnectivityManager();
  // The body of a stop-scan handler: on the main queue, reports the result while the driver
  // lives, then runs `then` in every case.
  static void reportStopScan(std::weak_ptr<DataTransferProtocol> driver,
                             ErrorInfoPtr error,
                             bool notifyUser,
                             std::function<void()> then);

 protected:
  DataTransferProtocol(DataTransferType type,
                       std::shared_ptr<ConnectivityManager> manager,
                       ConnectedDevice device);

 private:
  DataTransferType dataTransferType_;
  std::shared_ptr<ConnectivityManager> manager_;
};

}  // namespace vantaline
