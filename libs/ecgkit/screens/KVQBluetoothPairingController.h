// KVQBluetoothPairingController: pairs the six-lead recorder outside a recording. It scans,
// reports the first recorder found, connects it once to prove that it answers, reports success
// and disconnects again; after success it is finished. A device-not-found timer of 20 seconds
// runs from creation (and from each return to the foreground) until a recorder is found, an
// error arrives or it fires once; scanning goes on after it fires. Returning to the foreground
// before success starts over with a new Bluetooth device controller. Everything runs on the main
// thread; the delegate is held weakly and must answer all five calls.
#pragma once

#include <memory>
#include <optional>

#include "../interface/KVQDevice.h"
#include "../recording/ZQBluetoothDeviceController.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"

namespace ritmova {

class KVQBluetoothPairingController;

class KVQBluetoothPairingControllerDelegate {
 public:
  virtual ~KVQBluetoothPairingControllerDelegate() = default;
  // Bluetooth is on and scanning starts.
  virtual void bluetoothControllerReadyToScan(KVQBluetoothPairingController& controller) = 0;
  // No recorder was found within 20 seconds.
  virtual void bluetoothDeviceControllerDeviceNotFound(
      KVQBluetoothPairingController& controller) = 0;
  // A recorder was found; connecting starts.
  virtual void bluetoothDeviceControllerDidDiscoverQuillonDevice(
      KVQBluetoothPairingController& controller,
      const std::shared_ptr<KVQDevice>& device) = 0;
  // The recorder connected and answered.
  virtual void bluetoothDeviceControllerPairingDidSucceed(
      KVQBluetoothPairingController& controller) = 0;
  // Pairing failed: a kit error (6 powered off, 7 unsupported or not authorised, 8 the link
  // dropped, 9 connection failure) or none.
  virtual void bluetoothDeviceControllerDidEncounterConnectionError(
      KVQBluetoothPairingController& controller,
      const std::optional<platform::Error>& error) = 0;
};

class KVQBluetoothPairingController
    : public ZQBluetoothDeviceConnectionDelegate,
      public std::enable_shared_from_this<KVQBluetoothPairingController> {
 public:
  static std::shared_ptr<KVQBluetoothPairingController> initWithDelegate(
      std::weak_ptr<KVQBluetoothPairingControllerDelegate> delegate);
  ~KVQBluetoothPairingController() override;
  KVQBluetoothPairingController(const KVQBluetoothPairingController&) = delete;
  KVQBluetoothPairingController& operator=(const KVQBluetoothPairingController&) = delete;

  void startDeviceNotFoundTimer();
  void endDeviceNotFoundTimer();
  void handleDeviceNotFoundTimerDidFire();
  void handleApplicationWillEnterForeground();

  bool pairingSucceeded() const { return pairingSucceeded_; }
  const std::shared_ptr<ZQBluetoothDeviceController>& bluetoothDeviceController() const {
    return bluetoothDeviceController_;
  }
  const std::shared_ptr<ZQQuillonDevice>& quillonDevice() const { return quillonDevice_; }
  const std::shared_ptr<platform::Timer>& deviceNotFoundTimer() const {
    return deviceNotFoundTimer_;
  }
  std::shared_ptr<KVQBluetoothPairingControllerDelegate> delegate() const {
    return delegate_.lock();
  }

  void bluetoothControllerReadyToScan(ZQBluetoothDeviceController& controller) override;
  void bluetoothControllerDidStopScanning(ZQBluetoothDeviceController&, bool) override {}
  void bluetoothDeviceControllerDidDiscoverQuillonDevice(
      ZQBluetoothDeviceController& controller,
      const std::shared_ptr<ZQQuillonDevice>& device) override;
  void bluetoothDeviceControllerDidBeginConnecting(ZQBluetoothDeviceController&) override {}
  void bluetoothDeviceControllerDidConnectQuillonDevice(
      ZQBluetoothDeviceController& controller,
      const std::shared_ptr<ZQQuillonDevice>& device) override;
  void bluetoothDeviceControllerDidDisconnectQuillonDevice(
      ZQBluetoothDeviceController& controller,
      const std::shared_ptr<ZQQuillonDevice>& device) override;
  void bluetoothDeviceControllerDidEncounterConnectionError(
      ZQBluetoothDeviceController& controller,
      int64_t code,
      const std::optional<platform::Error>& internalError) override;

 private:
  struct Token {};

 public:
  KVQBluetoothPairingController(Token,
                                std::weak_ptr<KVQBluetoothPairingControllerDelegate> delegate);

 private:
  void makeBluetoothDeviceController();

  bool pairingSucceeded_ = false;
  std::shared_ptr<ZQBluetoothDeviceController> bluetoothDeviceController_;
  std::shared_ptr<ZQQuillonDevice> quillonDevice_;
  std::weak_ptr<KVQBluetoothPairingControllerDelegate> delegate_;
  std::shared_ptr<platform::Timer> deviceNotFoundTimer_;
  platform::NotificationCenter::Token foregroundObserver_;
};

}  // namespace ritmova
