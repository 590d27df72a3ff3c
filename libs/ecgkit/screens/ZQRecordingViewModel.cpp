#include "screens/ZQRecordingViewModel.h"

#include <algorithm>
#include <limits>

#include "analysis-interface/AlgorithmRunner.h"
#include "interface/BundleUtils.h"
#include "interface/DeviceHardware.h"
#include "interface/FileManagerZQEcgMonitor.h"
#include "interface/KVQError.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/TimeZone.h"
#include "screens/ZQLeadPair.h"
#include "screens/ZQRecordedFile.h"

namespace ritmova {

ZQRecordingViewModel::ZQRecordingViewModel(std::shared_ptr<KVQEcgRecordingConfig> config)
    : recordingState_(ZQObservable::initWithInt(static_cast<int>(ZQRecordingStateIdle))),
      elapsedTime_(std::make_shared<ZQObservable>()),
      heartRate_(std::make_shared<ZQObservable>()),
      signalPercent_(std::make_shared<ZQObservable>()),
      batteryLevel_(std::make_shared<ZQObservable>()),
      leadState_(std::make_shared<ZQObservable>()),
      previewValues_(std::make_shared<ZQObservable>()),
      bluetoothState_(std::make_shared<ZQObservable>()),
      ecgRecordingConfig_(std::move(config)) {}

void ZQRecordingViewModel::setState(ZQRecordingState state) {
  recordingState_->setIntegerValue(state);
}

void ZQRecordingViewModel::fail(int64_t code) {
  fail(KVQError::errorWithCode(code));
}

void ZQRecordingViewModel::fail(platform::Error error) {
  error_ = std::move(error);
  setState(ZQRecordingStateFailed);
}

void ZQRecordingViewModel::startCurrentMonitor() {
  if (!monitor_)
    return;
  monitorRunning_ = true;
  previewRunning_ = false;
  monitor_->start();
}

void ZQRecordingViewModel::stopCurrentMonitor() {
  monitorRunning_ = false;
  previewRunning_ = false;
  if (monitor_)
    monitor_->stop();
}

std::shared_ptr<ZQECGMonitor> ZQRecordingViewModel::monitorOnDevice(
    const std::shared_ptr<ZQDevice>& device,
    const std::shared_ptr<KVQEcgRecordingConfig>& recording,
    uint64_t filter) {
  if (!recording)
    return nullptr;
  std::weak_ptr<ZQECGMonitorDelegate> self = shared_from_this();
  const int32_t mains = static_cast<int32_t>(
      std::clamp<int64_t>(recording->frequency, std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max()));
  return ZQECGMonitor::create(device, FileManagerZQEcgMonitor::ecgBasePath(), "",
                              DeviceHardware::phoneModel(), BundleUtils::kvq_appVersion(), mains,
                              filter, zqMonitorMilliseconds(recording->minDuration),
                              zqMonitorMilliseconds(recording->maxDuration), self);
}

bool ZQRecordingViewModel::isEnoughSpaceToRecordEKG() {
  uint64_t freeBytes = 0;
  const int64_t maxDuration = ecgRecordingConfig_ ? ecgRecordingConfig_->maxDuration : 0;
  const bool enough = FileManagerZQEcgMonitor::isEnoughSpaceToRecordEKG(
      &freeBytes, static_cast<uint64_t>(std::max<int64_t>(0, maxDuration)));
  if (!enough)
    availableSpaceInBytes_ =
        static_cast<int64_t>(std::min<uint64_t>(freeBytes, std::numeric_limits<int64_t>::max()));
  return enough;
}

void ZQRecordingViewModel::deleteECGRecordsIfNeeded() {
  FileManagerZQEcgMonitor::deleteOriginalJkwFilePath(originalJkwPath, enhancedJkwPath,
                                                     m4aAudioPath);
}

// While recording.

void ZQRecordingViewModel::monitorStartPreview() {
  if (!monitorRunning_)
    return;
  previewRunning_ = true;
  setState(ZQRecordingStatePreviewStarted);
}

void ZQRecordingViewModel::monitorStopPreview() {
  // After the recording began the preview is already over.
  if (!monitorRunning_ || !previewRunning_)
    return;
  previewRunning_ = false;
  setState(ZQRecordingStatePreviewStopped);
}

void ZQRecordingViewModel::monitorRecordingStarted() {
  if (!monitorRunning_)
    return;
  if (previewRunning_) {
    previewRunning_ = false;
    setState(ZQRecordingStatePreviewStopped);
    if (!monitorRunning_)
      return;
  }
  setState(ZQRecordingStateRecording);
}

void ZQRecordingViewModel::monitorRecordingProgress(int64_t milliseconds) {
  if (monitorRunning_)
    elapsedTime_->setIntegerValue(milliseconds);
}

void ZQRecordingViewModel::monitorPreviewSamples(const ZQPreviewSamples& s) {
  if (!monitorRunning_)
    return;
  // The live trace takes 16-bit samples: each value keeps its low 16 bits.
  const ECGFrame frame{{static_cast<int16_t>(s.leadI), static_cast<int16_t>(s.leadII),
                        static_cast<int16_t>(s.leadIII), static_cast<int16_t>(s.aVR),
                        static_cast<int16_t>(s.aVL), static_cast<int16_t>(s.aVF)}};
  previewValues_->setValue(platform::Value(std::make_shared<ZQLeadValuesObject>(frame)));
}

void ZQRecordingViewModel::monitorBeatDetected(int64_t heartRate, int64_t delay) {
  if (!monitorRunning_)
    return;
  // The delay first: the screen reads it when the heart rate arrives.
  delaySamples_ = delay;
  heartRate_->setIntegerValue(heartRate);
}

void ZQRecordingViewModel::monitorSignalStrengthUpdated(int64_t percent) {
  if (monitorRunning_)
    signalPercent_->setIntegerValue(percent);
}

void ZQRecordingViewModel::monitorRecordingFailed(const platform::Error&) {
  if (monitorRunning_)
    fail(1);
}

void ZQRecordingViewModel::monitorMainsNoiseStarted() {
  if (!monitorRunning_)
    return;
  fail(13);
  const platform::Value elapsed = elapsedTime_->value();
  const int64_t milliseconds = elapsed.isNumber() ? elapsed.integerValue() : 0;
  const int64_t minDuration = ecgRecordingConfig_ ? ecgRecordingConfig_->minDuration : 0;
  if (milliseconds >= int64_t(zqMonitorMilliseconds(minDuration)))
    return;  // the monitor ends and saves the recording itself
  abandonRecordingForMainsNoise();
}

// The finished recording.

void ZQRecordingViewModel::monitorRecordingComplete(uint64_t reason,
                                                    bool,
                                                    const std::optional<std::string>& ecgPath,
                                                    const std::optional<std::string>&,
                                                    const std::optional<std::string>& audioPath) {
  if (!monitorRunning_)
    return;
  setState(ZQRecordingStateFinishing);
  stopMonitor();
  if (!ecgRecordingConfig_ ||
      !ecgRecordingConfig_->validateMonitorOutputFilePath(ecgPath, audioPath)) {
    fail(14);
    return;
  }
  setState(ZQRecordingStateProcessing);
  auto record = recordForFile(*ecgPath);
  if (!record) {
    fail(14);
    return;
  }
  std::weak_ptr<ZQRecordingViewModel> weak = shared_from_this();
  KVQPaiProcessor::evaluateEcgRecord(
      record, audioPath, reason == 2,
      [weak](std::shared_ptr<KVQEcgRecord> evaluated, std::optional<platform::Error> error) {
        auto self = weak.lock();
        if (!self)
          return;
        self->ecgRecord_ = std::move(evaluated);
        self->error_ = std::move(error);
        self->setState(ZQRecordingStateEvaluated);
      });
}

std::shared_ptr<KVQEcgRecord> ZQRecordingViewModel::recordForFile(const std::string& ecgPath) {
  auto device = recordDevice();
  // A file that does not open, or whose info record names no recording, gives no record.
  auto identity = ZQRecordedFile::read(ecgPath);
  if (!identity)
    return nullptr;
  const platform::Date now = platform::Clock::now();
  return KVQEcgRecord::create(identity->uuid, identity->durationMilliseconds, ecgRecordingConfig_,
                              device, now, platform::TimeZone::current().secondsFromGMT(now));
}

}  // namespace ritmova
