/*
 * Takes a six-lead recording from the Bluetooth search to the finished record. A start creates a
 * device controller, and from there its callbacks lead on: ready to scan, recorder found,
 * connected, confirmed, capture enabled. Only that last step creates and starts the ECG monitor.
 * Each stage is published through the Bluetooth state observable, and some later callbacks read
 * that state back to decide how a scan end or a disconnection is reported. The controller lasts
 * for one attempt: a stop, a connection error or a disconnection drops it, and the next start
 * makes another.
 */
#include "screens/ZQQuillonViewModel.h"

#include <algorithm>

#include "interface/KVQError.h"
#include "interface/KVQManager.h"
#include "interface/ZQCurrentDevice.h"
#include "recording/ZQAudioInput.h"
#include "recording/ZQLog.h"
#include "screens/ZQLeadPair.h"
#include "screens/ZQReleaseLater.h"

namespace ritmova {

std::shared_ptr<ZQQuillonViewModel> ZQQuillonViewModel::initWithConfig(
    const std::shared_ptr<KVQEcgRecordingConfig>& config) {
  return std::make_shared<ZQQuillonViewModel>(Token{}, config ? config->copy() : nullptr);
}

ZQQuillonViewModel::ZQQuillonViewModel(Token, std::shared_ptr<KVQEcgRecordingConfig> config)
    : ZQRecordingViewModel(std::move(config)) {}

// shared_from_this yields a base class pointer; the cast restores the full type, from which the
// Bluetooth and device delegate pointers are made. It works only while a shared_ptr owns the
// model, so not in the constructor or destructor.
std::shared_ptr<ZQQuillonViewModel> ZQQuillonViewModel::self() {
  return std::static_pointer_cast<ZQQuillonViewModel>(shared_from_this());
}

ZQQuillonViewModel::~ZQQuillonViewModel() {
  if (bluetoothDeviceController_)
    bluetoothDeviceController_->stopScanning();
  bluetoothDeviceController_.reset();
}

void ZQQuillonViewModel::setBluetoothState(ZQBluetoothState state) {
  bluetoothState_->setIntegerValue(state);
}

void ZQQuillonViewModel::dropBluetoothDeviceController() {
  releaseOnNextMainTurn(bluetoothDeviceController_);
}

// Start, stop and reset.

void ZQQuillonViewModel::startMonitor() {
  // Comes before the checks, so even a start that fails clears the contacts left by the previous
  // recording.
  leadState_->setValue(
      platform::Value(std::make_shared<ZQLeadPair>(ZQLeadStateNoContact, ZQLeadStateNoContact)));
  if (!isEnoughSpaceToRecordEKG()) {
    fail(18);
    return;
  }
  if (isAudioPermissionNeeded()) {
    fail(10);
    return;
  }
  recordingState_->setIntegerValue(ZQRecordingStateStarting);
  if (bluetoothDeviceController_)
    dropBluetoothDeviceController();
  // Scanning does not begin here. The new controller first has to report that it is ready, and
  // that callback starts the scan.
  bluetoothDeviceController_ = ZQBluetoothDeviceController::initWithConnectionDelegate(
      std::weak_ptr<ZQBluetoothDeviceConnectionDelegate>(self()));
}

// The ECG arrives over Bluetooth, so the microphone matters only when the configuration also asks
// for voice. Without a configuration no permission is needed.
bool ZQQuillonViewModel::isAudioPermissionNeeded() const {
  return ecgRecordingConfig_ && ecgRecordingConfig_->shouldCaptureAudio &&
         !isMicrophonePermissionGranted();
}

void ZQQuillonViewModel::stopMonitor() {
  stopCurrentMonitor();
  // Scanning is stopped while the controller is still held, then the controller is dropped. The
  // recorder itself is neither disconnected nor forgotten here.
  if (bluetoothDeviceController_)
    bluetoothDeviceController_->stopScanning();
  dropBluetoothDeviceController();
}

void ZQQuillonViewModel::resetMonitorWithRecording(std::shared_ptr<KVQEcgRecordingConfig> config) {
  if (config)
    ecgRecordingConfig_ = std::move(config);
  stopMonitor();
  // No monitor is built at this point, as the recorder has to be found again first.
  startMonitor();
}

void ZQQuillonViewModel::resetDevice() {
  // Only the remembered recorder is cleared. Confirming a device treats this identifier as nothing
  // remembered, so the next recorder confirmed is stored in its place.
  ZQCurrentDeviceStore::setDevice(
      *ZQCurrentDevice::deviceQuillonWithUniqueId(ZQCurrentDeviceQuillonUUIDNone));
}

// Finding and connecting the recorder.

void ZQQuillonViewModel::bluetoothControllerReadyToScan(ZQBluetoothDeviceController&) {
  setBluetoothState(ZQBluetoothStateReadyToScan);
  leadState_->setValue(
      platform::Value(std::make_shared<ZQLeadPair>(ZQLeadStateNoContact, ZQLeadStateNoContact)));
  if (bluetoothDeviceController_)
    bluetoothDeviceController_->startScanning();
}

void ZQQuillonViewModel::bluetoothDeviceControllerDidDiscoverQuillonDevice(
    ZQBluetoothDeviceController&,
    const std::shared_ptr<ZQQuillonDevice>& device) {
  // Kept before the connection is complete, so that a connection error can still disconnect it.
  quillonDevice_ = device;
  setBluetoothState(ZQBluetoothStateConnecting);
  if (bluetoothDeviceController_)
    bluetoothDeviceController_->connectQuillonDevice(device);
}

void ZQQuillonViewModel::bluetoothDeviceControllerDidBeginConnecting(ZQBluetoothDeviceController&) {
  setBluetoothState(ZQBluetoothStateConnecting);
}

void ZQQuillonViewModel::bluetoothDeviceControllerDidConnectQuillonDevice(
    ZQBluetoothDeviceController&,
    const std::shared_ptr<ZQQuillonDevice>& device) {
  quillonDevice_ = device;
  // With confirmation switched on the flow pauses here until confirmDevice is called from outside;
  // otherwise the model confirms at once.
  if (KVQConfiguration::sharedInstance()->showRecordingConfirmation()) {
    setBluetoothState(ZQBluetoothStateAwaitingConfirmation);
    return;
  }
  confirmDevice();
}

void ZQQuillonViewModel::confirmDevice() {
  // The recorder may have been lost while the user was deciding, since errors and disconnections
  // clear it; a late confirmation then does nothing.
  if (!quillonDevice_)
    return;
  const int64_t leads = ecgRecordingConfig_ ? ecgRecordingConfig_->leadsConfig : 1;
  const bool voice = ecgRecordingConfig_ && ecgRecordingConfig_->shouldCaptureAudio;
  auto model = self();
  quillonDevice_->enableCaptureWithMode(
      static_cast<int64_t>(ZQECGMonitor::bluetoothECGModeForQuillonLeadsConfig(leads)), voice,
      std::weak_ptr<ZQQuillonDeviceDelegate>(model), std::weak_ptr<ZQAudioDeviceDelegate>(model));
  setBluetoothState(ZQBluetoothStateConfirmed);
  // A recorder already remembered is kept until resetDevice.
  auto remembered = ZQCurrentDeviceStore::fetchDevice();
  // If recorder A is remembered and B is confirmed, A stays stored, although B does the recording.
  if (!remembered ||
      remembered->uniqueId == std::optional<std::string>(ZQCurrentDeviceQuillonUUIDNone))
    ZQCurrentDeviceStore::setDevice(
        *ZQCurrentDevice::deviceQuillonWithUniqueId(quillonDevice_->uuid().uuidString()));
}

void ZQQuillonViewModel::quillonBatteryLevelUpdated(uint64_t level) {
  batteryLevel_->setUnsignedInteger(level);
}

void ZQQuillonViewModel::quillonCaptureEnabled(const std::shared_ptr<ZQQuillonDevice>& device) {
  const platform::Value level = batteryLevel_->value();
  // A level that was never reported counts as 0 and fails with code 11 just like an empty battery.
  // The battery update therefore has to arrive before capture is enabled; a level of 1 is enough
  // to go on.
  const uint64_t battery = level.isNumber() ? level.unsignedIntegerValue() : 0;
  zqLog("Battery level: " + std::to_string(battery));
  if (battery == 0) {
    error_ = KVQError::errorWithCode(11);
    setBluetoothState(ZQBluetoothStateFailed);
    stopMonitor();
    return;
  }
  const int64_t filterType = ecgRecordingConfig_ ? ecgRecordingConfig_->filterType : 1;
  monitor_ = ecgMonitorWithDevice(device, ecgRecordingConfig_,
                                  ZQECGMonitor::filterWithFilterType(filterType));
  setBluetoothState(ZQBluetoothStateCapturing);
  startCurrentMonitor();
}

std::shared_ptr<ZQECGMonitor> ZQQuillonViewModel::ecgMonitorWithDevice(
    const std::shared_ptr<ZQDevice>& device,
    const std::shared_ptr<KVQEcgRecordingConfig>& recording,
    uint64_t filter) {
  return monitorOnDevice(device, recording, filter);
}

// While recording.

void ZQQuillonViewModel::monitorLeadsStateUpdated(uint64_t lead1, uint64_t lead2) {
  // Contact changes that arrive once the monitor no longer runs are dropped, so the last published
  // pair stays.
  if (!monitorRunning())
    return;
  leadState_->setValue(platform::Value(std::make_shared<ZQLeadPair>(lead1, lead2)));
}

void ZQQuillonViewModel::abandonRecordingForMainsNoise() {
  // stopMonitor would also drop the controller, which is still needed to disconnect the recorder.
  stopCurrentMonitor();
  if (bluetoothDeviceController_)
    bluetoothDeviceController_->disconnectQuillonDevice(quillonDevice_);
}

// The finished recording.

std::shared_ptr<KVQDevice> ZQQuillonViewModel::recordDevice() const {
  std::optional<std::string> hardware, firmware, serial;
  double battery = 0;
  // Without a recorder or its properties the revisions and serial number stay empty and the
  // battery is 0. The identifier below depends on the recorder alone, so it can be present without
  // the rest.
  if (quillonDevice_ && quillonDevice_->deviceProperties()) {
    const auto& properties = *quillonDevice_->deviceProperties();
    hardware = properties.hardwareRevision;
    firmware = properties.firmwareRevision;
    serial = properties.serialNumber;
    battery = static_cast<double>(properties.batteryLevel);
  }
  std::optional<std::string> uuid;
  if (quillonDevice_)
    uuid = quillonDevice_->uuid().uuidString();
  return std::make_shared<KVQDevice>(ecgRecordingConfig_->deviceType, hardware, firmware, serial,
                                     battery, uuid);
}

// Connection errors, scan end and disconnection.

void ZQQuillonViewModel::bluetoothDeviceControllerDidEncounterConnectionError(
    ZQBluetoothDeviceController& controller,
    int64_t code,
    const std::optional<platform::Error>&) {
  switch (code) {
    // The numbers do not run in parallel: connection code 1 becomes error 7 and code 2 becomes
    // error 6.
    case 1:
      error_ = KVQError::errorWithCode(7);
      setBluetoothState(ZQBluetoothStateFailed);
      break;
    case 2:
      error_ = KVQError::errorWithCode(6);
      setBluetoothState(ZQBluetoothStateFailed);
      break;
    case 4:
      setBluetoothState(ZQBluetoothStateFailed);
      break;
    case 0:
    case 3:
      if (quillonDevice_) {
        setBluetoothState(ZQBluetoothStateDisconnecting);
        controller.disconnectQuillonDevice(quillonDevice_);
      }
      break;
    default:
      break;
  }
  // Runs for every code, including those the switch ignores. It must follow the switch, because
  // disconnecting still needs the recorder.
  quillonDevice_.reset();
  dropBluetoothDeviceController();
}

void ZQQuillonViewModel::bluetoothControllerDidStopScanning(ZQBluetoothDeviceController&,
                                                            bool timeout) {
  // stopMonitor ends scans too; only a scan that ran out of time is handled as an outcome here.
  if (!timeout)
    return;
  stopMonitor();
  const platform::Value state = bluetoothState_->value();
  // A timeout during a disconnection is its expected end, not a failed search, so it is reported
  // as disconnected without error 12.
  if (state.isNumber() && state.integerValue() == ZQBluetoothStateDisconnecting) {
    setBluetoothState(ZQBluetoothStateDisconnected);
    return;
  }
  error_ = KVQError::errorWithCode(12);
  setBluetoothState(ZQBluetoothStateFailed);
}

void ZQQuillonViewModel::bluetoothDeviceControllerDidDisconnectQuillonDevice(
    ZQBluetoothDeviceController&,
    const std::shared_ptr<ZQQuillonDevice>&) {
  const platform::Value state = bluetoothState_->value();
  // A failure already published stays visible; the disconnection that follows it must not replace
  // it. Any other state, or none yet, becomes disconnected.
  if (!(state.isNumber() && state.integerValue() == ZQBluetoothStateFailed))
    setBluetoothState(ZQBluetoothStateDisconnected);
  quillonDevice_.reset();
  dropBluetoothDeviceController();
}

}  // namespace ritmova
