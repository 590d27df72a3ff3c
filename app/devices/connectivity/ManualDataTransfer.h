// ManualDataTransfer: one user-requested transfer of readings from one registered device, on a
// ConnectivityManager of its own. The registry's manualDataTransferConnection holds it; it
// reports its result through DataTransferProtocol::notifyTransferResult, which releases it.
//
// Creating it posts "startTransferAnimation"; releasing it posts "stopTransferAnimation". A
// transfer whose device record was deleted before its start ends without a session (the registry
// lets it go), so its animation stops too. Everything runs on the main queue.
#pragma once

#include <memory>

#include "devices/connectivity/ConnectivityDelegates.h"
#include "devices/registry/DataTransferProtocol.h"

namespace platform {
struct Notification;
}

namespace vantaline {

class ManualDataTransfer : public DataTransferProtocol,
                           public ConnectivityManagerTransferDelegate,
                           public std::enable_shared_from_this<ManualDataTransfer> {
 public:
  static std::shared_ptr<ManualDataTransfer> create(const ConnectedDevice& connectedDevice,
                                                    bool readAllData,
                                                    bool needToNotifyUser);
  ~ManualDataTransfer() override;
  ManualDataTransfer(const ManualDataTransfer&) = delete;
  ManualDataTransfer& operator=(const ManualDataTransfer&) = delete;

  // Schedules the transfer on the main queue and returns at once.
  void startTransfer();

  void onTransferSuccess() override;
  void onTransferFailureWithError(const platform::Error& error) override;
  void onTransferFailureForZKMWithError(std::shared_ptr<velmo::ErrorInfo> error) override;
  void stopDataTransferNotificationListener(const platform::Notification& notification);

 private:
  ManualDataTransfer(const ConnectedDevice& connectedDevice, bool readAllData, bool notify);
};

}  // namespace vantaline
