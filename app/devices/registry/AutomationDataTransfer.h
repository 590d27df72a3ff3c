// AutomationDataTransfer: the automatic transfer of one registered device, held by
// ConnectedDeviceManager under the device's serial ID. It runs cycles on its own
// ConnectivityManager: a watch transfers at once, any other device after a delay (0 s the first
// time, 60 s after that) and only while its manager is idle after an error or unknown. Each
// result, every "dataTransferStopAction" and every third periodic tick start the next cycle.
// Failed transfers are counted per serial ID in user defaults ("autoSyncFailedCounterForDevices");
// at five the user is told (error 6131, the pop-up marker "showAutoSyncFailedPopUpForDevices")
// and the next cycle takes the device out of automatic transfer.
//
// Everything runs on the main queue (the manager hands its results and ticks there). Stopping
// ends the scan and the link and then runs the completion once, on the main queue.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "devices/connectivity/ConnectivityDelegates.h"
#include "devices/registry/DataTransferProtocol.h"

namespace platform {
struct Notification;
}

namespace vantaline {

class AutomationDataTransfer : public DataTransferProtocol,
                               public ConnectivityManagerTransferDelegate,
                               public DeviceConnectionStateChangeDelegate,
                               public std::enable_shared_from_this<AutomationDataTransfer> {
 public:
  static constexpr int64_t kFailureLimit = 5;
  static constexpr int64_t kAutoSyncStoppedCode = 6131;

  // A registered automatic transfer (delegates and observation in place).
  static std::shared_ptr<AutomationDataTransfer> create(const ConnectedDevice& connectedDevice);
  // The object alone, without delegates or observation (for stand-ins).
  explicit AutomationDataTransfer(const ConnectedDevice& connectedDevice);
  ~AutomationDataTransfer() override;
  AutomationDataTransfer(const AutomationDataTransfer&) = delete;
  AutomationDataTransfer& operator=(const AutomationDataTransfer&) = delete;

  int64_t periodicCounter = 1;
  int64_t maxPeriodicCount = 3;
  double delay = 0;

  void startAutoDataTransfer();
  void startAutomationDataTransferAgain();
  // Ends the automatic transfer of the device of that serial ID (the caller's: the record may be
  // gone already) and its monitoring; the completion runs afterwards on the main queue.
  virtual void stopAutoDataTransfer(const std::string& serialID, std::function<void()> completion);
  void scheduleRestartCheck();
  void restartIfStillRegistered();

  // ConnectivityManagerTransferDelegate.
  void onTransferSuccess() override;
  void onTransferFailureWithError(const platform::Error& error) override;
  void onTransferFailureForZKMWithError(std::shared_ptr<velmo::ErrorInfo> error) override;
  void onAutoDataTransferCompletedWithIsNewData(bool isNewData) override;
  // DeviceConnectionStateChangeDelegate (the manager calls both on the main queue).
  void setPeriodicCounter(int64_t counter) override { periodicCounter = counter; }
  void onPeriodicTick() override;
  void stopDataTransferNotificationListener(const platform::Notification& notification);

  // The failure counter and the pop-up marker (user defaults; they outlive the object).
  static void resetFailureCounter(const std::string& serialID);
  static void updateFailureCounter(const std::string& serialID);
  static bool needToStopAutoSync(const std::string& serialID, int64_t limit);
  static void markAutoSyncFailedPopUp(const std::string& serialID);

 private:
  void attempt();
  void delayedAttempt();
  void failureLimitCheck();
  bool isWatch() const;
};

}  // namespace vantaline
