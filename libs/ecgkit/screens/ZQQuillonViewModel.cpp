#include "screens/ZQQuillonViewModel.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "analysis-interface/AlgorithmRunner.h"
#include "interface/BundleUtils.h"
#include "interface/DeviceHardware.h"
#include "interface/FileManagerZQEcgMonitor.h"
#include "interface/KVQError.h"
#include "interface/KVQManager.h"
#include "interface/ZQCurrentDevice.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/TimeZone.h"
#include "recording/ECGFile.h"
#include "recording/ZQAudioInput.h"
#include "recording/ZQLog.h"
#include "screens/ZQLeadPair.h"
#include "screens/ZQRecordedFile.h"
#include "screens/ZQReleaseLater.h"

namespace ritmova {

namespace {

int32_t narrowed32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::shared_ptr<ZQQuillonViewModel> ZQQuillonViewModel::initWithConfig(
    const std::shared_ptr<KVQEcgRecordingConfig>& config) {
  return std::make_shared<ZQQuillonViewModel>(Token{}, config ? config->copy() : nullptr);
}

ZQQuillonViewModel::ZQQuillonViewModel(Token, std::shared_ptr<KVQEcgRecordingConfig> config)
    : recordingState_(ZQObservable::initWithInt(static_cast<int>(ZQRecordingStateIdle))),
      elapsedTime_(std::make_shared<ZQObservable>()),
      heartRate_(std::make_shared<ZQObservable>()),
      signalPercent_(std::make_shared<ZQObservable>()),
      batteryLevel_(std::make_shared<ZQObservable>()),
      leadState_(std::make_shared<ZQObservable>()),
      previewValues_(std::make_shared<ZQObservable>()),
      bluetoothState_(std::make_shared<ZQObservable>()),
      ecgRecordingConfig_(std::move(config)) {}

ZQQuillonViewModel::~ZQQuillonViewModel() {
  if (bluetoothDeviceController_)
    bluetoothDeviceController_->stopScanning();
  bluetoothDeviceController_.reset();
}

void ZQQuillonViewModel::fail(int64_t code) {
  error_ = KVQError::errorWithCode(code);
  recordingState_->setIntegerValue(ZQRecordingStateFailed);
}

void ZQQuillonViewModel::setBluetoothState(ZQBluetoothState state) {
  bluetoothState_->setIntegerValue(state);
}

void ZQQuillonViewModel::dropBluetoothDeviceController() {
  releaseOnNextMainTurn(bluetoothDeviceController_);
}

// Start, stop and reset.

void ZQQuillonViewModel::startMonitor() {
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
  std::weak_ptr<ZQBluetoothDeviceConnectionDelegate> self = shared_from_this();
  bluetoothDeviceController_ = ZQBluetoothDeviceController::initWithConnectionDelegate(self);
}

bool ZQQuillonViewModel::isEnoughSpaceToRecordEKG() {
  uint64_t freeBytes = 0;
  const int64_t maxDuration = ecgRecordingConfig_ ? ecgRecordingConfig_->maxDuration : 0;
  const bool enough = FileManagerZQEcgMonitor::isEnoughSpaceToRecordEKG(
      &freeBytes, static_cast<uint64_t>(std::max<int64_t>(0, maxDuration)));
  if (!enough)
    availableSpaceInBytes_ =
        static_cast<int64_t>(std::min<uint64_t>(freeBytes, std::numeric_limits<int64_t>::max()));
  return enough;
}

bool ZQQuillonViewModel::isAudioPermissionNeeded() const {
  return ecgRecordingConfig_ && ecgRecordingConfig_->shouldCaptureAudio &&
         !isMicrophonePermissionGranted();
}

void ZQQuillonViewModel::stopMonitor() {
  if (monitor_)
    monitor_->stop();
  monitorRunning_ = false;
  if (bluetoothDeviceController_)
    bluetoothDeviceController_->stopScanning();
  dropBluetoothDeviceController();
}

void ZQQuillonViewModel::resetMonitorWithRecording(std::shared_ptr<KVQEcgRecordingConfig> config) {
  if (config)
    ecgRecordingConfig_ = std::move(config);
  stopMonitor();
  startMonitor();
}

void ZQQuillonViewModel::deleteECGRecordsIfNeeded() {
  FileManagerZQEcgMonitor::deleteOriginalJkwFilePath(originalJkwPath, enhancedJkwPath,
                                                     m4aAudioPath);
}

void ZQQuillonViewModel::resetDevice() {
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
  if (KVQConfiguration::sharedInstance()->showRecordingConfirmation()) {
    setBluetoothState(ZQBluetoothStateAwaitingConfirmation);
    return;
  }
  confirmDevice();
}

void ZQQuillonViewModel::confirmDevice() {
  if (!quillonDevice_)
    return;
  const int64_t leads = ecgRecordingConfig_ ? ecgRecordingConfig_->leadsConfig : 1;
  const bool voice = ecgRecordingConfig_ && ecgRecordingConfig_->shouldCaptureAudio;
  auto self = shared_from_this();
  quillonDevice_->enableCaptureWithMode(
      static_cast<int64_t>(ZQECGMonitor::bluetoothECGModeForQuillonLeadsConfig(leads)), voice,
      std::weak_ptr<ZQQuillonDeviceDelegate>(self), std::weak_ptr<ZQAudioDeviceDelegate>(self));
  setBluetoothState(ZQBluetoothStateConfirmed);
  // A recorder already remembered is kept until resetDevice.
  auto remembered = ZQCurrentDeviceStore::fetchDevice();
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
  if (monitor_) {
    monitorRunning_ = true;
    monitor_->start();
  }
}

std::shared_ptr<ZQECGMonitor> ZQQuillonViewModel::ecgMonitorWithDevice(
    const std::shared_ptr<ZQDevice>& device,
    const std::shared_ptr<KVQEcgRecordingConfig>& recording,
    uint64_t filter) {
  if (!recording)
    return nullptr;
  std::weak_ptr<ZQECGMonitorDelegate> self = shared_from_this();
  return ZQECGMonitor::create(device, FileManagerZQEcgMonitor::ecgBasePath(), "",
                              DeviceHardware::phoneModel(), BundleUtils::kvq_appVersion(),
                              narrowed32(recording->frequency), filter,
                              zqMonitorMilliseconds(recording->minDuration),
                              zqMonitorMilliseconds(recording->maxDuration), self);
}

// While recording.

void ZQQuillonViewModel::monitorStartPreview() {
  if (!monitorRunning_)
    return;
  recordingState_->setIntegerValue(ZQRecordingStatePreviewStarted);
}

void ZQQuillonViewModel::monitorStopPreview() {
  if (!monitorRunning_)
    return;
  recordingState_->setIntegerValue(ZQRecordingStatePreviewStopped);
}

void ZQQuillonViewModel::monitorRecordingStarted() {
  if (!monitorRunning_)
    return;
  recordingState_->setIntegerValue(ZQRecordingStateRecording);
}

void ZQQuillonViewModel::monitorRecordingProgress(int64_t milliseconds) {
  if (!monitorRunning_)
    return;
  elapsedTime_->setIntegerValue(milliseconds);
}

void ZQQuillonViewModel::monitorLeadsStateUpdated(uint64_t lead1, uint64_t lead2) {
  if (!monitorRunning_)
    return;
  leadState_->setValue(platform::Value(std::make_shared<ZQLeadPair>(lead1, lead2)));
}

void ZQQuillonViewModel::monitorPreviewSamples(const ZQPreviewSamples& s) {
  if (!monitorRunning_)
    return;
  const ECGFrame frame{{static_cast<int16_t>(s.leadI), static_cast<int16_t>(s.leadII),
                        static_cast<int16_t>(s.leadIII), static_cast<int16_t>(s.aVR),
                        static_cast<int16_t>(s.aVL), static_cast<int16_t>(s.aVF)}};
  previewValues_->setValue(platform::Value(std::make_shared<ZQLeadValuesObject>(frame)));
}

void ZQQuillonViewModel::monitorBeatDetected(int64_t heartRate, int64_t delay) {
  if (!monitorRunning_)
    return;
  delaySamples_ = delay;
  heartRate_->setIntegerValue(heartRate);
}

void ZQQuillonViewModel::monitorSignalStrengthUpdated(int64_t percent) {
  if (!monitorRunning_)
    return;
  signalPercent_->setIntegerValue(percent);
}

void ZQQuillonViewModel::monitorRecordingFailed(const platform::Error&) {
  if (!monitorRunning_)
    return;
  fail(1);
}

void ZQQuillonViewModel::monitorMainsNoiseStarted() {
  if (!monitorRunning_)
    return;
  fail(13);
  const platform::Value elapsed = elapsedTime_->value();
  const int64_t milliseconds = elapsed.isNumber() ? elapsed.integerValue() : 0;
  const int64_t minDuration = ecgRecordingConfig_ ? ecgRecordingConfig_->minDuration : 0;
  if (milliseconds >= int64_t(zqMonitorMilliseconds(minDuration)))
    return;  // the monitor saves the recording itself
  if (monitor_)
    monitor_->stop();
  monitorRunning_ = false;
  if (bluetoothDeviceController_)
    bluetoothDeviceController_->disconnectQuillonDevice(quillonDevice_);
}

// The finished recording.

void ZQQuillonViewModel::monitorRecordingComplete(uint64_t reason,
                                                  bool,
                                                  const std::optional<std::string>& ecgPath,
                                                  const std::optional<std::string>&,
                                                  const std::optional<std::string>& audioPath) {
  if (!monitorRunning_)
    return;
  recordingState_->setIntegerValue(ZQRecordingStateFinishing);
  stopMonitor();
  if (!ecgRecordingConfig_ ||
      !ecgRecordingConfig_->validateMonitorOutputFilePath(ecgPath, audioPath)) {
    fail(14);
    return;
  }
  recordingState_->setIntegerValue(ZQRecordingStateProcessing);
  auto record = recordForFile(*ecgPath);
  if (!record) {
    fail(14);
    return;
  }
  std::weak_ptr<ZQQuillonViewModel> weak = shared_from_this();
  KVQPaiProcessor::evaluateEcgRecord(
      record, audioPath, reason == 2,
      [weak](std::shared_ptr<KVQEcgRecord> evaluated, std::optional<platform::Error> error) {
        auto self = weak.lock();
        if (!self)
          return;
        self->ecgRecord_ = std::move(evaluated);
        self->error_ = std::move(error);
        self->recordingState_->setIntegerValue(ZQRecordingStateEvaluated);
      });
}

std::shared_ptr<KVQEcgRecord> ZQQuillonViewModel::recordForFile(const std::string& ecgPath) {
  std::optional<std::string> hardware, firmware, serial;
  double battery = 0;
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
  auto device = std::make_shared<KVQDevice>(ecgRecordingConfig_->deviceType, hardware, firmware,
                                            serial, battery, uuid);

  // A file that does not open, or whose info record names no recording, gives no record.
  auto identity = ZQRecordedFile::read(ecgPath);
  if (!identity)
    return nullptr;
  const platform::Date now = platform::Clock::now();
  return KVQEcgRecord::create(identity->uuid, identity->durationMilliseconds, ecgRecordingConfig_,
                              device, now, platform::TimeZone::current().secondsFromGMT(now));
}

// Connection errors, scan end and disconnection.

void ZQQuillonViewModel::bluetoothDeviceControllerDidEncounterConnectionError(
    ZQBluetoothDeviceController& controller,
    int64_t code,
    const std::optional<platform::Error>&) {
  switch (code) {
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
  quillonDevice_.reset();
  dropBluetoothDeviceController();
}

void ZQQuillonViewModel::bluetoothControllerDidStopScanning(ZQBluetoothDeviceController&,
                                                            bool timeout) {
  if (!timeout)
    return;
  stopMonitor();
  const platform::Value state = bluetoothState_->value();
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
  if (!(state.isNumber() && state.integerValue() == ZQBluetoothStateFailed))
    setBluetoothState(ZQBluetoothStateDisconnected);
  quillonDevice_.reset();
  dropBluetoothDeviceController();
}

}  // namespace ritmova
