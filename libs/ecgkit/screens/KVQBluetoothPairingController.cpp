/*
 * Runs a pairing attempt as a chain of callbacks from a Bluetooth device controller: ready starts
 * the scan, a discovery starts the connection, and a connection is answered with a disconnect. The
 * callbacks share quillonDevice_ and the not-found timer, and report to the delegate. Success, a
 * disconnect and an error all let go of the device controller through releaseOnNextMainTurn. Until
 * pairingSucceeded_ is set, a return to the foreground builds a new device controller and restarts
 * the timer.
 */
#include "screens/KVQBluetoothPairingController.h"

#include "interface/KVQError.h"
#include "platform/ui/Application.h"
#include "screens/ZQReleaseLater.h"

namespace ritmova {

std::shared_ptr<KVQBluetoothPairingController> KVQBluetoothPairingController::initWithDelegate(
    std::weak_ptr<KVQBluetoothPairingControllerDelegate> delegate) {
  // Construction takes two stages because makeBluetoothDeviceController and
  // startDeviceNotFoundTimer call shared_from_this, which throws std::bad_weak_ptr while the
  // constructor is still running.
  auto controller = std::make_shared<KVQBluetoothPairingController>(Token{}, std::move(delegate));
  controller->makeBluetoothDeviceController();
  // The observer is removed only in the destructor, and a strong capture would keep that
  // destructor from running while the observer is registered.
  std::weak_ptr<KVQBluetoothPairingController> weak = controller;
  controller->foregroundObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::ui::Application::willEnterForegroundNotification,
      [weak](const platform::Notification&) {
        if (auto self = weak.lock())
          self->handleApplicationWillEnterForeground();
      });
  controller->startDeviceNotFoundTimer();
  return controller;
}

KVQBluetoothPairingController::KVQBluetoothPairingController(
    Token,
    std::weak_ptr<KVQBluetoothPairingControllerDelegate> delegate)
    : delegate_(std::move(delegate)) {}

KVQBluetoothPairingController::~KVQBluetoothPairingController() {
  endDeviceNotFoundTimer();
  if (foregroundObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(foregroundObserver_);
}

void KVQBluetoothPairingController::makeBluetoothDeviceController() {
  releaseOnNextMainTurn(bluetoothDeviceController_);
  std::weak_ptr<ZQBluetoothDeviceConnectionDelegate> self = shared_from_this();
  bluetoothDeviceController_ = ZQBluetoothDeviceController::initWithConnectionDelegate(self);
}

void KVQBluetoothPairingController::startDeviceNotFoundTimer() {
  // Ending a running timer first keeps at most one pending, so a restart after 15 seconds counts a
  // full 20 seconds again.
  endDeviceNotFoundTimer();
  std::weak_ptr<KVQBluetoothPairingController> weak = shared_from_this();
  deviceNotFoundTimer_ = platform::Timer::scheduledTimer(20.0, false, [weak](platform::Timer&) {
    if (auto self = weak.lock())
      self->handleDeviceNotFoundTimerDidFire();
  });
}

void KVQBluetoothPairingController::endDeviceNotFoundTimer() {
  if (!deviceNotFoundTimer_)
    return;
  deviceNotFoundTimer_->invalidate();
  deviceNotFoundTimer_.reset();
}

void KVQBluetoothPairingController::handleDeviceNotFoundTimerDidFire() {
  if (auto d = delegate())
    d->bluetoothDeviceControllerDeviceNotFound(*this);
  deviceNotFoundTimer_.reset();
}

void KVQBluetoothPairingController::handleApplicationWillEnterForeground() {
  // An error leaves pairingSucceeded_ false, so coming back to the foreground also retries after a
  // failure.
  if (pairingSucceeded_)
    return;
  makeBluetoothDeviceController();
  startDeviceNotFoundTimer();
}

void KVQBluetoothPairingController::bluetoothControllerReadyToScan(
    ZQBluetoothDeviceController& controller) {
  if (auto d = delegate())
    d->bluetoothControllerReadyToScan(*this);
  controller.startScanning();
}

void KVQBluetoothPairingController::bluetoothDeviceControllerDidDiscoverQuillonDevice(
    ZQBluetoothDeviceController& controller,
    const std::shared_ptr<ZQQuillonDevice>& device) {
  quillonDevice_ = device;
  std::optional<std::string> hardware, firmware, serial;
  double battery = 0;
  if (device && device->deviceProperties()) {
    const auto& properties = *device->deviceProperties();
    hardware = properties.hardwareRevision;
    firmware = properties.firmwareRevision;
    serial = properties.serialNumber;
    // A level of zero or below is reported as 0, and so is a device without properties, whose
    // revisions and serial number stay nullopt.
    battery = properties.batteryLevel > 0 ? static_cast<double>(properties.batteryLevel) : 0;
  }
  auto kvqDevice = std::make_shared<KVQDevice>(
      KVQDeviceTypeQuillon, hardware, firmware, serial, battery,
      device ? std::optional<std::string>(device->uuid().uuidString()) : std::nullopt);
  controller.connectQuillonDevice(device);
  if (auto d = delegate())
    d->bluetoothDeviceControllerDidDiscoverQuillonDevice(*this, kvqDevice);
  endDeviceNotFoundTimer();
}

void KVQBluetoothPairingController::bluetoothDeviceControllerDidConnectQuillonDevice(
    ZQBluetoothDeviceController&,
    const std::shared_ptr<ZQQuillonDevice>& device) {
  quillonDevice_ = device;
  // Set before the delegate is told, so that pairingSucceeded() already answers true inside that
  // call.
  pairingSucceeded_ = true;
  if (auto d = delegate())
    d->bluetoothDeviceControllerPairingDidSucceed(*this);
  if (bluetoothDeviceController_) {
    bluetoothDeviceController_->disconnectQuillonDevice(quillonDevice_);
    bluetoothDeviceController_->stopScanning();
  }
  // Deferred because this method runs as a callback from the device controller, which must not be
  // destroyed while its own code is on the call stack.
  releaseOnNextMainTurn(bluetoothDeviceController_);
  quillonDevice_.reset();
}

void KVQBluetoothPairingController::bluetoothDeviceControllerDidDisconnectQuillonDevice(
    ZQBluetoothDeviceController&,
    const std::shared_ptr<ZQQuillonDevice>&) {
  quillonDevice_.reset();
  releaseOnNextMainTurn(bluetoothDeviceController_);
}

// Translates the link's code into a kit error: 1 gives 7, 2 gives 6, 4 gives 8, 0 and 3 give 9.
// For other codes the error stays empty, yet the delegate is still called.
void KVQBluetoothPairingController::bluetoothDeviceControllerDidEncounterConnectionError(
    ZQBluetoothDeviceController& controller,
    int64_t code,
    const std::optional<platform::Error>&) {
  endDeviceNotFoundTimer();
  std::optional<platform::Error> error;
  switch (code) {
    case 1:
      error = KVQError::errorWithCode(7);
      break;
    case 2:
      error = KVQError::errorWithCode(6);
      break;
    case 4:
      error = KVQError::errorWithCode(8);
      break;
    case 0:
    case 3:
      // Must come before quillonDevice_ is reset below, as the device is needed for the
      // disconnect.
      if (quillonDevice_)
        controller.disconnectQuillonDevice(quillonDevice_);
      error = KVQError::errorWithCode(9);
      break;
    default:
      break;
  }
  quillonDevice_.reset();
  releaseOnNextMainTurn(bluetoothDeviceController_);
  if (auto d = delegate())
    d->bluetoothDeviceControllerDidEncounterConnectionError(*this, error);
}

}  // namespace ritmova
