/*
 * Captures microphone audio through a platform audio unit and passes it to a weakly held delegate.
 * The factory builds the object and then runs setUp(), which creates the unit, picks an input
 * device, fixes the stream format and registers the callback and the session observers. From then
 * on two paths run: the unit's callback renders each slice into the owned buffer list and delivers
 * it, while session notifications stop, restart or re-route the capture. Both use info_, so its
 * unit, format and buffer list have to agree.
 */
#include "recording/ZQAudioInput.h"

#include <string>

#include "platform/audio/AudioSession.h"
#include "platform/audio/AudioUnit.h"
#include "recording/ZQAudioUtilities.h"
#include "recording/ZQLog.h"

namespace ritmova {

using namespace platform::audio;

namespace zq_audio_input_detail {

std::string sourceName(const std::shared_ptr<ZQAudioDevice>& d) {
  return d && d->dataSource ? d->dataSource->dataSourceName : "(null)";
}

std::string portName(const std::shared_ptr<ZQAudioDevice>& d) {
  return d ? d->port.portName : "(null)";
}

// A bottom data source on another kind of port does not count, nor does a built-in microphone that
// reports no data source.
bool isBottomMicrophone(const std::shared_ptr<ZQAudioDevice>& d) {
  return d && d->port.portType == AudioSessionPorts::builtInMic && d->dataSource &&
         d->dataSource->orientation == AudioSessionOrientation::bottom;
}

// Code 5 is not listed and gets the general name, as does the -1 that audioInputRouteChanged uses
// when the notification carries no numeric reason.
const char* routeChangeReasonText(int64_t reason) {
  switch (reason) {
    case 0:
      return "AVAudioSessionRouteChangeReasonUnknown";
    case 1:
      return "AVAudioSessionRouteChangeReasonNewDeviceAvailable";
    case 2:
      return "AVAudioSessionRouteChangeReasonOldDeviceUnavailable";
    case 3:
      return "AVAudioSessionRouteChangeReasonCategoryChange";
    case 4:
      return "AVAudioSessionRouteChangeReasonOverride";
    case 6:
      return "AVAudioSessionRouteChangeReasonWakeFromSleep";
    case 7:
      return "AVAudioSessionRouteChangeReasonNoSuitableRouteForCategory";
    case 8:
      return "AVAudioSessionRouteChangeReasonRouteConfigurationChange";
    default:
      return "AVAudioSessionRouteChange";
  }
}

}  // namespace zq_audio_input_detail

std::shared_ptr<ZQAudioInput> ZQAudioInput::audioInputWithDelegate(
    std::weak_ptr<ZQAudioInputDelegate> delegate) {
  // Set-up is a second step because it calls weak_from_this(), which yields an empty pointer until
  // a shared_ptr owns the object. The delegate is already called during setUp(), before the caller
  // has the returned pointer.
  auto input = std::make_shared<ZQAudioInput>(Token{}, std::move(delegate));
  input->setUp();
  return input;
}

std::shared_ptr<ZQAudioInput> ZQAudioInput::audioInputWithDelegate(
    std::weak_ptr<ZQAudioInputDelegate> delegate,
    const ASBD& format) {
  auto input = audioInputWithDelegate(std::move(delegate));
  // This is the second format the delegate hears of: setUp() has already applied and announced the
  // default one.
  input->setAudioStreamBasicDescription(format);
  return input;
}

ZQAudioInput::ZQAudioInput(Token, std::weak_ptr<ZQAudioInputDelegate> delegate)
    : delegate_(std::move(delegate)) {}

// The order matters: the device is chosen before the microphone's format is read, the default
// format is derived from that reading, and the buffer list and callback are in place before the
// unit is initialized. If no unit was created, each unit step reports paramError instead of using
// a null pointer.
void ZQAudioInput::setUp() {
  AudioComponentDescription description;
  description.componentType = AudioComponents::typeOutput;
  description.componentSubType = AudioComponents::subTypeRemoteIO;
  description.componentManufacturer = AudioComponents::manufacturerPlatform;
  ZQAudioUtilities::checkResult(AudioUnit::newInstance(description, info_.audioUnit),
                                "Failed to get audio component instance");
  auto& unit = info_.audioUnit;
  ZQAudioUtilities::checkResult(
      unit ? unit->setEnableIO(AudioUnitScopes::input, 1, 1) : AudioStatus::paramError,
      "Couldn't enable input on remote IO unit.");
  setDevice(findBottomDeviceFromCurrentDeviceAndInputsIfAvilable());
  ZQAudioUtilities::checkResult(
      unit ? unit->getStreamFormat(AudioUnitScopes::input, 1, info_.inputFormat)
           : AudioStatus::paramError,
      "Failed to get stream format of microphone input scope");
  // Replaces the rate just read with the session's preferred one. defaultStreamFormat() takes its
  // rate from this field, so with a preferred rate of 48000 the next line applies mono float at
  // 48000 Hz.
  info_.inputFormat.sampleRate = AudioSession::sharedInstance().preferredSampleRate();
  setAudioStreamBasicDescription(defaultStreamFormat());
  // The unit keeps a raw pointer to this object, so the destructor has to shut the unit down
  // before the members go away.
  ZQAudioUtilities::checkResult(
      unit ? unit->setInputCallback(1, {&ZQAudioInput::ZQAudioInputCallback, this})
           : AudioStatus::paramError,
      "Failed to set render callback");
  ZQAudioUtilities::checkResult(unit ? unit->initialize() : AudioStatus::paramError,
                                "Failed to initialize input unit");
  // The observers hold a weak pointer so that they do not keep the input alive; locking it keeps
  // the object in existence while a notification is handled.
  std::weak_ptr<ZQAudioInput> weak = weak_from_this();
  auto& center = platform::NotificationCenter::defaultCenter();
  center.addObserver(this, AudioSessionInterruptionNotification, platform::Value(), nullptr,
                     [weak](const platform::Notification& n) {
                       if (auto self = weak.lock())
                         self->audioInputWasInterrupted(n);
                     });
  center.addObserver(this, AudioSessionRouteChangeNotification, platform::Value(), nullptr,
                     [weak](const platform::Notification& n) {
                       if (auto self = weak.lock())
                         self->audioInputRouteChanged(n);
                     });
}

// The unit is disposed of before the buffer list is freed, because its callback renders into that
// list. The delegate is not told of a stop here.
ZQAudioInput::~ZQAudioInput() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  if (info_.audioUnit) {
    ZQAudioUtilities::checkResult(info_.audioUnit->uninitialize(),
                                  "Failed to uninitialize audio unit for audioInput");
    info_.audioUnit->dispose();
    info_.audioUnit.reset();
  }
  ZQAudioUtilities::freeBufferList(info_.bufferList);
  info_.bufferList = nullptr;
}

void ZQAudioInput::startFetchingAudio() {
  ZQAudioUtilities::checkResult(
      info_.audioUnit ? info_.audioUnit->start() : AudioStatus::paramError,
      "Failed to start audio unit");
  if (auto d = delegate())
    d->audioInputChangedRecordingState(*this, true);
}

void ZQAudioInput::stopFetchingAudio() {
  ZQAudioUtilities::checkResult(info_.audioUnit ? info_.audioUnit->stop() : AudioStatus::paramError,
                                "Failed to stop audio unit");
  if (auto d = delegate())
    d->audioInputChangedRecordingState(*this, false);
}

// The same format goes to the input scope of bus 0 and the output scope of bus 1; the latter is
// the form in which captured samples leave the unit. streamFormat is stored as well because the
// callback computes byte counts from it.
void ZQAudioInput::setAudioStreamBasicDescription(const ASBD& format) {
  ZQAudioUtilities::freeBufferList(info_.bufferList);
  info_.bufferList = nullptr;
  info_.streamFormat = format;
  auto& unit = info_.audioUnit;
  ZQAudioUtilities::checkResult(
      unit ? unit->setStreamFormat(AudioUnitScopes::input, 0, format) : AudioStatus::paramError,
      "Failed to set stream format on input scope");
  ZQAudioUtilities::checkResult(
      unit ? unit->setStreamFormat(AudioUnitScopes::output, 1, format) : AudioStatus::paramError,
      "Failed to set stream format on output scope");
  // Sized for the largest slice the unit may ask for, so an ordinary slice fills only part of it.
  // The list depends on channel count and interleaving, hence a new one for each format.
  info_.bufferList = ZQAudioUtilities::audioBufferListWithNumberOfFrames(
      maximumBufferSize(), format.channelsPerFrame, ZQAudioUtilities::isInterleaved(format));
  if (auto d = delegate())
    d->audioInputStreamDescription(*this, format);
}

// Gives 0 when there is no unit.
uint32_t ZQAudioInput::maximumBufferSize() const {
  uint32_t frames = 0;
  ZQAudioUtilities::checkResult(
      info_.audioUnit ? info_.audioUnit->maximumFramesPerSlice(frames) : AudioStatus::paramError,
      "Failed to get maximum number of frames per slice");
  return frames;
}

ZQAudioInput::ASBD ZQAudioInput::defaultStreamFormat() const {
  return ZQAudioUtilities::monoFloatFormatWithSampleRate(
      static_cast<float>(info_.inputFormat.sampleRate));
}

std::shared_ptr<ZQAudioDevice> ZQAudioInput::device() const {
  std::lock_guard lock(deviceMutex_);
  return device_;
}

void ZQAudioInput::setDevice(std::shared_ptr<ZQAudioDevice> device) {
  if (device) {
    zqLog("ZQAudioDevice: " + device->name());
    auto& session = AudioSession::sharedInstance();
    // The data source is requested only after the session has accepted the port; a refused port
    // skips it.
    if (auto r = session.setPreferredInput(device->port); !r) {
      zqLog("Error setting input device port (" + device->port.portName +
            "), reason: " + r.error().localizedDescription());
    } else if (device->dataSource) {
      if (auto s = session.setInputDataSource(*device->dataSource); !s)
        zqLog("Error setting input data source (" + device->dataSource->dataSourceName +
              "), reason: " + s.error().localizedDescription());
    }
  } else {
    zqLog("ZQAudioDevice: (null)");
  }
  {
    std::lock_guard lock(deviceMutex_);
    device_ = device;
  }
  // Called after the lock is released, so the delegate may call device() from here without
  // deadlocking on the non-recursive mutex.
  if (auto d = delegate())
    d->audioInputChangedAudioDevice(*this, device);
}

std::shared_ptr<ZQAudioDevice>
ZQAudioInput::findBottomDeviceFromCurrentDeviceAndInputsIfAvilable() {
  using namespace zq_audio_input_detail;
  auto current = ZQAudioDevice::currentInputDevice();
  if (isBottomMicrophone(current))
    return current;
  // An inactive session gives an empty list here, and the result is then the current device, which
  // may be null. setDevice() accepts null.
  for (const auto& candidate : ZQAudioDevice::inputDevices()) {
    if (isBottomMicrophone(candidate)) {
      zqLog("\n    Current source: " + sourceName(current) + ", port: " + portName(current) +
            "\n    Selecting source: " + sourceName(candidate) + ", port: " + portName(candidate));
      return candidate;
    }
  }
  return current;
}

void ZQAudioInput::audioInputWasInterrupted(const platform::Notification& notification) {
  const auto type = notification.userInfo[AudioSessionInterruptionTypeKey];
  if (!type.isNumber())
    return;
  const int64_t kind = type.intValue();
  if (kind == AudioSessionInterruptionTypeBegan) {
    zqLog("AVAudioSessionInterruptionTypeBegan");
    stopFetchingAudio();
  } else if (kind == AudioSessionInterruptionTypeEnded) {
    zqLog("AVAudioSessionInterruptionTypeEnded");
    const auto options = notification.userInfo[AudioSessionInterruptionOptionKey];
    // An end without this option leaves the unit stopped until startFetchingAudio() is called
    // again.
    if (options.isNumber() && options.intValue() == AudioSessionInterruptionOptionShouldResume) {
      zqLog("AVAudioSessionInterruptionOptionShouldResume");
      startFetchingAudio();
    }
  }
}

void ZQAudioInput::audioInputRouteChanged(const platform::Notification& notification) {
  using namespace zq_audio_input_detail;
  const auto value = notification.userInfo[AudioSessionRouteChangeReasonKey];
  const int64_t reason = value.isNumber() ? value.intValue() : -1;
  auto current = ZQAudioDevice::currentInputDevice();
  zqLog(std::string("\n    ") + routeChangeReasonText(reason) +
        ".\n    Current input device: " + (current ? current->name() : "(null)"));
  // Returns before setDevice(), so a category change neither re-applies an input nor reaches the
  // delegate.
  if (reason == 3) {
    zqLog("\n    Ignore AVAudioSessionRouteChangeReasonCategoryChange route change.");
    return;
  }
  // A newly available device triggers a fresh search for the bottom microphone. If a headset is
  // plugged in and becomes the current input, the built-in bottom source is still chosen when the
  // session lists it. For other reasons the current input is applied as it is.
  if (reason == 1)
    current = findBottomDeviceFromCurrentDeviceAndInputsIfAvilable();
  setDevice(current);
}

// An input callback brings only a notice that frames are ready, so the samples are fetched with
// render() into the object's own list and the last parameter stays unused.
OSStatus ZQAudioInput::ZQAudioInputCallback(void* inRefCon,
                                            AudioUnitRenderActionFlags* ioActionFlags,
                                            const AudioTimeStamp* inTimeStamp,
                                            uint32_t inBusNumber,
                                            uint32_t inNumberFrames,
                                            AudioBufferList*) {
  auto* input = static_cast<ZQAudioInput*>(inRefCon);
  ZQAudioInputInfo& info = input->info_;
  AudioBufferList* list = info.bufferList;
  if (!list || !info.audioUnit)
    return AudioStatus::paramError;
  // The sizes are set again for every slice because they tell render() how much to fill: 512
  // frames of mono float at 4 bytes each give 2048 bytes.
  for (uint32_t i = 0; i < list->numberBuffers && i < AudioBufferList::maxBuffers; ++i)
    list->buffers[i].dataByteSize = info.streamFormat.bytesPerFrame * inNumberFrames;
  const OSStatus status =
      info.audioUnit->render(ioActionFlags, inTimeStamp, inBusNumber, inNumberFrames, list);
  if (inNumberFrames == 0)
    return status;
  // Only float samples are delivered; another format is a caller's error and delivers nothing.
  if (!ZQAudioUtilities::isFloatFormat(info.streamFormat))
    return status;
  // Only the first buffer is passed on, which holds the whole signal for mono. The locked pointer
  // keeps the delegate alive during the call.
  if (auto d = input->delegate())
    d->audioInputReceivedAudioSamples(*input, static_cast<const float*>(list->buffers[0].data),
                                      inNumberFrames);
  return status;
}

bool isMicrophonePermissionGranted() {
  return AudioSession::sharedInstance().recordPermission() == RecordPermission::granted;
}

}  // namespace ritmova
