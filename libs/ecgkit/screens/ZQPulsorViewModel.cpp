#include "screens/ZQPulsorViewModel.h"

#include <algorithm>
#include <limits>

#include "analysis-interface/AlgorithmRunner.h"
#include "interface/BundleUtils.h"
#include "interface/DeviceHardware.h"
#include "interface/FileManagerZQEcgMonitor.h"
#include "interface/KVQError.h"
#include "interface/KVQLocalizedString.h"
#include "interface/KVQStringFormat.h"
#include "interface/ZQAssert.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/TimeZone.h"
#include "recording/ZQAudioInput.h"
#include "recording/ZQLog.h"
#include "recording/ZQPulsorMobileDevice.h"
#include "screens/ZQLeadPair.h"
#include "screens/ZQRecordedFile.h"

namespace ritmova {

namespace {

// The audio system's codes that mean the microphone could not be used (code 19).
constexpr int64_t kAudioInputFailureCodes[] = {0,         -50,       1836282486, 560030580,
                                               560161140, 560557684, 1701737535, 1936290409,
                                               561015905, 561145187, 561145203,  2003329396};
// Another application holds the microphone (code 20).
constexpr int64_t kInsufficientPriority = 561017449;
constexpr const char* kMonitorErrorDomain = "TrelvaneErrorDomain";
constexpr int64_t kUnsupportedSampleRate = 5;

}  // namespace

std::shared_ptr<ZQPulsorViewModel> ZQPulsorViewModel::initWithConfig(
    const std::shared_ptr<KVQEcgRecordingConfig>& config) {
  return std::make_shared<ZQPulsorViewModel>(Token{}, config ? config->copy() : nullptr);
}

ZQPulsorViewModel::ZQPulsorViewModel(Token, std::shared_ptr<KVQEcgRecordingConfig> config)
    : recordingState_(ZQObservable::initWithInt(static_cast<int>(ZQRecordingStateIdle))),
      elapsedTime_(std::make_shared<ZQObservable>()),
      heartRate_(std::make_shared<ZQObservable>()),
      signalPercent_(std::make_shared<ZQObservable>()),
      batteryLevel_(std::make_shared<ZQObservable>()),
      leadState_(std::make_shared<ZQObservable>()),
      previewValues_(std::make_shared<ZQObservable>()),
      bluetoothState_(std::make_shared<ZQObservable>()),
      ecgRecordingConfig_(std::move(config)) {}

ZQPulsorViewModel::~ZQPulsorViewModel() {
  if (monitor_)
    monitor_->stop();
}

void ZQPulsorViewModel::fail(int64_t code) {
  fail(KVQError::errorWithCode(code));
}

void ZQPulsorViewModel::fail(platform::Error error) {
  error_ = std::move(error);
  recordingState_->setIntegerValue(ZQRecordingStateFailed);
}

// Start, stop and reset.

void ZQPulsorViewModel::startMonitor() {
  if (!isEnoughSpaceToRecordEKG()) {
    fail(18);
    return;
  }
  if (isAudioPermissionNeeded()) {
    fail(10);
    return;
  }
  recordingState_->setIntegerValue(ZQRecordingStateStarting);
  if (!monitor_)
    return;
  monitorRunning_ = true;
  monitor_->start();
}

bool ZQPulsorViewModel::isEnoughSpaceToRecordEKG() {
  uint64_t freeBytes = 0;
  const int64_t maxDuration = ecgRecordingConfig_ ? ecgRecordingConfig_->maxDuration : 0;
  const bool enough = FileManagerZQEcgMonitor::isEnoughSpaceToRecordEKG(
      &freeBytes, static_cast<uint64_t>(std::max<int64_t>(0, maxDuration)));
  if (!enough)
    availableSpaceInBytes_ =
        static_cast<int64_t>(std::min<uint64_t>(freeBytes, std::numeric_limits<int64_t>::max()));
  return enough;
}

bool ZQPulsorViewModel::isAudioPermissionNeeded() const {
  return !isMicrophonePermissionGranted();
}

void ZQPulsorViewModel::stopMonitor() {
  monitorRunning_ = false;
  if (monitor_)
    monitor_->stop();
}

void ZQPulsorViewModel::resetMonitorWithRecording(std::shared_ptr<KVQEcgRecordingConfig> config) {
  if (config)
    ecgRecordingConfig_ = std::move(config);
  stopMonitor();
  monitor_ = ecgMonitorWithRecording(ecgRecordingConfig_);
  startMonitor();
}

void ZQPulsorViewModel::deleteECGRecordsIfNeeded() {
  FileManagerZQEcgMonitor::deleteOriginalJkwFilePath(originalJkwPath, enhancedJkwPath,
                                                     m4aAudioPath);
}

std::shared_ptr<ZQDevice> ZQPulsorViewModel::deviceWithRecording(
    const std::shared_ptr<KVQEcgRecordingConfig>& recording) {
  const std::string type = recording ? recording->deviceType : KVQDeviceTypeUnknown;
  if (type == KVQDeviceTypeQuillon || type == KVQDeviceTypeUnknown) {
    ZQAssert::assertForFalseCondition(false, __PRETTY_FUNCTION__, __LINE__, "Unexpected device");
    return nullptr;
  }
  std::weak_ptr<ZQAudioDeviceDelegate> self = shared_from_this();
  return std::make_shared<ZQPulsorMobileDevice>(recording->shouldCaptureAudio, self);
}

std::shared_ptr<ZQECGMonitor> ZQPulsorViewModel::ecgMonitorWithRecording(
    const std::shared_ptr<KVQEcgRecordingConfig>& recording) {
  if (!recording)
    return nullptr;
  std::weak_ptr<ZQECGMonitorDelegate> self = shared_from_this();
  const int32_t mains = static_cast<int32_t>(
      std::clamp<int64_t>(recording->frequency, std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max()));
  return ZQECGMonitor::create(deviceWithRecording(recording),
                              FileManagerZQEcgMonitor::ecgBasePath(), "",
                              DeviceHardware::phoneModel(), BundleUtils::kvq_appVersion(), mains,
                              ZQECGMonitor::filterWithFilterType(recording->filterType),
                              zqMonitorMilliseconds(recording->minDuration),
                              zqMonitorMilliseconds(recording->maxDuration), self);
}

// While recording.

void ZQPulsorViewModel::monitorStartPreview() {
  if (monitorRunning_)
    recordingState_->setIntegerValue(ZQRecordingStatePreviewStarted);
}

void ZQPulsorViewModel::monitorStopPreview() {
  if (monitorRunning_)
    recordingState_->setIntegerValue(ZQRecordingStatePreviewStopped);
}

void ZQPulsorViewModel::monitorRecordingStarted() {
  if (monitorRunning_)
    recordingState_->setIntegerValue(ZQRecordingStateRecording);
}

void ZQPulsorViewModel::monitorRecordingProgress(int64_t milliseconds) {
  if (monitorRunning_)
    elapsedTime_->setIntegerValue(milliseconds);
}

void ZQPulsorViewModel::monitorPreviewSamples(const ZQPreviewSamples& s) {
  if (!monitorRunning_)
    return;
  // The live trace takes 16-bit samples: each value keeps its low 16 bits.
  const ECGFrame frame{{static_cast<int16_t>(s.leadI), static_cast<int16_t>(s.leadII),
                        static_cast<int16_t>(s.leadIII), static_cast<int16_t>(s.aVR),
                        static_cast<int16_t>(s.aVL), static_cast<int16_t>(s.aVF)}};
  previewValues_->setValue(platform::Value(std::make_shared<ZQLeadValuesObject>(frame)));
}

void ZQPulsorViewModel::monitorBeatDetected(int64_t heartRate, int64_t delay) {
  if (!monitorRunning_)
    return;
  delaySamples_ = delay;
  heartRate_->setIntegerValue(heartRate);
}

void ZQPulsorViewModel::monitorSignalStrengthUpdated(int64_t percent) {
  if (monitorRunning_)
    signalPercent_->setIntegerValue(percent);
}

void ZQPulsorViewModel::monitorRecordingFailed(const platform::Error&) {
  if (monitorRunning_)
    fail(1);
}

void ZQPulsorViewModel::monitorMainsNoiseStarted() {
  if (!monitorRunning_)
    return;
  fail(13);
  const platform::Value elapsed = elapsedTime_->value();
  const int64_t milliseconds = elapsed.isNumber() ? elapsed.integerValue() : 0;
  const int64_t minDuration = ecgRecordingConfig_ ? ecgRecordingConfig_->minDuration : 0;
  if (milliseconds >= int64_t(zqMonitorMilliseconds(minDuration)))
    return;  // the monitor ends the recording itself
  stopMonitor();
}

// Audio input errors.

void ZQPulsorViewModel::audioDeviceDidEncounterError(const platform::Error& incoming) {
  zqLog("audio device did encounter error: " + incoming.localizedDescription());
  const int64_t code = incoming.code();
  const bool rate = incoming.domain() == kMonitorErrorDomain && code == kUnsupportedSampleRate;
  const bool priority = !rate && code == kInsufficientPriority;
  const bool failure =
      !rate && !priority &&
      std::find(std::begin(kAudioInputFailureCodes), std::end(kAudioInputFailureCodes), code) !=
          std::end(kAudioInputFailureCodes);
  if (!rate && !priority && !failure)
    return;

  const std::string message = kvqFormat(
      "%@ (error %li)", {KVQLocalizedString::audioErrorCouldNotRecordText(), std::to_string(code)});
  platform::Dictionary info;
  info.set("domain", incoming.domain().empty() ? platform::Value::null()
                                               : platform::Value(incoming.domain()));
  info.set("code", code == 0 ? platform::Value::null() : platform::Value(code));
  if (!rate) {
    const std::string description = incoming.localizedDescription();
    info.set("description",
             description.empty() ? platform::Value::null() : platform::Value(description));
  }
  fail(KVQError::errorWithCode(priority ? 20 : 19,
                               KVQLocalizedString::audioErrorCouldNotRecordTitle(), message, info));
}

// The finished recording.

void ZQPulsorViewModel::monitorRecordingComplete(uint64_t reason,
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
  std::weak_ptr<ZQPulsorViewModel> weak = shared_from_this();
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

std::shared_ptr<KVQEcgRecord> ZQPulsorViewModel::recordForFile(const std::string& ecgPath) {
  auto identity = ZQRecordedFile::read(ecgPath);
  if (!identity)
    return nullptr;
  auto device = std::make_shared<KVQDevice>(ecgRecordingConfig_->deviceType);
  const platform::Date now = platform::Clock::now();
  return KVQEcgRecord::create(identity->uuid, identity->durationMilliseconds, ecgRecordingConfig_,
                              device, now, platform::TimeZone::current().secondsFromGMT(now));
}

}  // namespace ritmova
