// PairingAttemptViewController: what the scan screen and the pairing screen share about one
// pairing attempt: the pair delegate of the screen's own ConnectivityManager, the log lines of an
// attempt, the decision on a library error code (compared lower-cased), the Bluetooth-off and
// device-not-found alerts with the retry count (never reset: on one screen the second not-found
// goes to the final target), the saving of a paired device to the cloud (not for full-offline
// users) and to the local records, the registration error, cancel and restart, and the screens
// that follow. Alerts are CustomAlertViews with this screen as delegate, told apart by tag:
// 100 Bluetooth off and device not found, 101 cancel and registration error; the screens add
// their own. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityDelegates.h"
#include "devices/pairing/PairingViewModel.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"
#include "ui/CustomAlertView.h"

namespace vantaline {

class PairDeviceModel;
class PairingPersonalDetails;
struct ScanData;

// The connection state of a device session, as MBRTConnectionState numbers it.
enum class ZKMConnectionState {
  unknown = 0,
  disconnected = 1,
  connecting = 2,
  connected = 3,
  disconnecting = 4
};
// "Unknown", "Disconnected", "Connecting", "Connected", "Disconnecting"; "Unknown" otherwise.
std::string connectionStateLogWord(int64_t state);

class PairingAttemptViewController : public BaseViewController,
                                     public ZKMConnectivityManagerPairDelegate,
                                     public CustomAlertViewActionDelegate {
 public:
  static constexpr int CUSTOM_ALERT_DEVICE_NOT_FOUND = 100;
  static constexpr int CUSTOM_ALERT_CANCEL_PAIR = 101;

  // The screen pairs through the manager given, or through a new one.
  explicit PairingAttemptViewController(std::shared_ptr<ConnectivityManager> manager = nullptr);

  PairingViewType viewType = PairingViewType::add;
  std::shared_ptr<PairDeviceModel> selectedDeviceModel;
  // The older app's device paired again (the pairing screen's opener sets it).
  std::optional<ConnectedDevice> migratedTDDevice;
  int pairErrorRetryCount = 0;
  bool isSameDeviceAvailable = false;
  PairingViewModel pairingViewModel;
  std::shared_ptr<PairingPersonalDetails> personalDetails;

  ConnectivityManager& connectivityManager() const { return *pairingViewModel.connectivityManager; }

  // Starts a new attempt.
  virtual void startPairing() = 0;
  // Stops the running scan ("DEVICE_CANCEL_PAIRING" on "DEVICE_PAIRING").
  void stopScan();
  // The screen's cancel: stop, "Pairing Cancelled", the confirmation (tag 101).
  void cancelPairing();
  void leaveScreen();

  // ZKMConnectivityManagerPairDelegate.
  void onScanResult(const std::optional<std::vector<std::shared_ptr<ScanData>>>& list) override;
  void onConnectionStateChange(int64_t state) override;
  void onPairingFailure(std::shared_ptr<velmo::ErrorInfo> error) override;
  void onPairingSuccess(const platform::Dictionary& info) override;

  // CustomAlertViewActionDelegate.
  void positiveButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;

  void viewWillDisappear(bool animated) override;

 protected:
  // "Pairing Started for - " and the reachability line, then this screen as pair delegate in
  // pair mode.
  void beginAttempt();
  // What the screen does with the devices found.
  virtual void devicesFound(const std::optional<std::vector<std::shared_ptr<ScanData>>>& list) = 0;
  virtual void connectionStateChanged(ZKMConnectionState /*state*/) {}
  // A failure report the screen drops before the table (the scan screen's pending alert).
  virtual bool ignoresFailures() const { return false; }
  virtual void handleBluetoothOff();
  // The first device-not-found: the offer to search again (tag 100).
  virtual void showDeviceNotFoundAlert();
  // The second device-not-found.
  virtual void showFinalNotFoundTarget();
  // An error outside the table, or none.
  virtual void pairingFailureFallback() = 0;
  // Shows a following screen on the navigation controller.
  virtual void showFollowingScreen(const std::shared_ptr<platform::ui::ViewController>& screen);
  // The screen's own alert tags; false when the tag is not the screen's.
  virtual bool positiveActionForTag(int /*tag*/) { return false; }
  virtual bool destructiveActionForTag(int /*tag*/) { return false; }
  virtual bool closeActionForTag(int /*tag*/) { return false; }

  void handleDeviceNotFound();
  void showPairingAlert(const std::string& message,
                        const std::string& positiveKey,
                        const std::string& negativeKey,
                        int tag);
  void showRegistrationError(const std::string& message);
  void showPairingComplete(bool success, const std::optional<ConnectedDevice>& device);
  void showUserSelection(const std::shared_ptr<ScanData>& scanData,
                         const std::vector<int32_t>& users);
  void showPairingErrorScreen();
  void showAuthorizationErrorScreen();

 private:
  // The destructive or close button of an alert: both act alike for the shared tags.
  void secondaryButtonTapped(int tag, bool close);
  void registerDevice(const std::shared_ptr<ScanData>& scanData, const platform::Dictionary& info);
};

}  // namespace vantaline
