/*
 * Runs a recording whose ECG signal arrives as sound through the microphone. A reset drives
 * everything: it stops the running monitor, builds a new recorder, filter and monitor from the
 * configuration, then starts it once the storage and permission checks pass. The start builds no
 * monitor itself, so a reset has to come first. The recorder reports its errors back to this
 * model, which sorts them by code, ignores those it does not know and turns the rest into a failed
 * recording. The monitor, the configuration and the state observable live in the base class.
 */
#include "screens/ZQPulsorViewModel.h"

#include <algorithm>

#include "interface/KVQError.h"
#include "interface/KVQLocalizedString.h"
#include "interface/KVQStringFormat.h"
#include "interface/ZQAssert.h"
#include "recording/ZQAudioInput.h"
#include "recording/ZQLog.h"
#include "recording/ZQPulsorMobileDevice.h"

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
    : ZQRecordingViewModel(std::move(config)) {}

ZQPulsorViewModel::~ZQPulsorViewModel() {
  if (monitor_)
    monitor_->stop();
}

// Start, stop and reset.

void ZQPulsorViewModel::startMonitor() {
  // Storage is checked before the permission, so with both missing the screen sees code 18, not
  // 10. Neither failure passes through the starting state.
  if (!isEnoughSpaceToRecordEKG()) {
    fail(18);
    return;
  }
  if (isAudioPermissionNeeded()) {
    fail(10);
    return;
  }
  recordingState_->setIntegerValue(ZQRecordingStateStarting);
  startCurrentMonitor();
}

// The configuration's audio setting plays no part here: the ECG itself comes through the
// microphone, so the permission is needed even when no voice is recorded.
bool ZQPulsorViewModel::isAudioPermissionNeeded() const {
  return !isMicrophonePermissionGranted();
}

void ZQPulsorViewModel::stopMonitor() {
  stopCurrentMonitor();
}

void ZQPulsorViewModel::resetMonitorWithRecording(std::shared_ptr<KVQEcgRecordingConfig> config) {
  // A null configuration repeats the recording with the one already held.
  if (config)
    ecgRecordingConfig_ = std::move(config);
  stopMonitor();
  monitor_ = ecgMonitorWithRecording(ecgRecordingConfig_);
  startMonitor();
}

std::shared_ptr<ZQDevice> ZQPulsorViewModel::deviceWithRecording(
    const std::shared_ptr<KVQEcgRecordingConfig>& recording) {
  // A null configuration counts as the unknown type and returns below, before anything reads its
  // audio setting.
  const std::string type = recording ? recording->deviceType : KVQDeviceTypeUnknown;
  if (type == KVQDeviceTypeQuillon || type == KVQDeviceTypeUnknown) {
    ZQAssert::assertForFalseCondition(false, __PRETTY_FUNCTION__, __LINE__, "Unexpected device");
    return nullptr;
  }
  // The recorder gets only a weak reference to its model. shared_from_this needs a model already
  // owned by a shared_ptr, so this cannot run from the constructor.
  std::weak_ptr<ZQAudioDeviceDelegate> self = shared_from_this();
  return std::make_shared<ZQPulsorMobileDevice>(recording->shouldCaptureAudio, self);
}

std::shared_ptr<ZQECGMonitor> ZQPulsorViewModel::ecgMonitorWithRecording(
    const std::shared_ptr<KVQEcgRecordingConfig>& recording) {
  if (!recording)
    return nullptr;
  return monitorOnDevice(deviceWithRecording(recording), recording,
                         ZQECGMonitor::filterWithFilterType(recording->filterType));
}

// Audio input errors.

void ZQPulsorViewModel::audioDeviceDidEncounterError(const platform::Error& incoming) {
  zqLog("audio device did encounter error: " + incoming.localizedDescription());
  const int64_t code = incoming.code();
  // Only the sample rate error is tied to a domain. Code 5 from the monitor's domain and -50 from
  // any domain both end as 19, 561017449 ends as 20, and code 5 from another domain is ignored.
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
  // Code 0 is one of the failure codes, yet it is stored as null here, while the message still
  // reads "(error 0)".
  info.set("code", code == 0 ? platform::Value::null() : platform::Value(code));
  if (!rate) {
    const std::string description = incoming.localizedDescription();
    info.set("description",
             description.empty() ? platform::Value::null() : platform::Value(description));
  }
  fail(KVQError::errorWithCode(priority ? 20 : 19,
                               KVQLocalizedString::audioErrorCouldNotRecordTitle(), message, info));
}

std::shared_ptr<KVQDevice> ZQPulsorViewModel::recordDevice() const {
  return std::make_shared<KVQDevice>(ecgRecordingConfig_->deviceType);
}

}  // namespace ritmova
