// ZQAudioInput: the microphone as a stream of mono 32-bit float samples. It drives the platform's
// capture unit with an input callback, chooses the handset's bottom microphone, follows the
// session's interruptions (stops at the start, restarts at an end that allows it) and route
// changes (re-applies an input), and hands each rendered slice to its delegate on the audio
// thread; the delegate copies the samples before it returns. Set up in the constructor; every
// unit status goes through ZQAudioUtilities::checkResult and no step is skipped on a failure, so
// a failed set-up gives an input that delivers nothing. Destroying it disposes the unit.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio/AudioTypes.h"
#include "platform/foundation/NotificationCenter.h"
#include "recording/ZQAudioDevice.h"

namespace platform::audio {
class AudioUnit;
}

namespace ritmova {

class ZQAudioInput;

// Every method is optional. audioInputReceivedAudioSamples runs on the audio thread; the pointer
// is valid only during the call.
class ZQAudioInputDelegate {
 public:
  virtual ~ZQAudioInputDelegate() = default;
  virtual void audioInputChangedRecordingState(ZQAudioInput&, bool /*running*/) {}
  virtual void audioInputChangedAudioDevice(ZQAudioInput&, const std::shared_ptr<ZQAudioDevice>&) {}
  virtual void audioInputStreamDescription(ZQAudioInput&,
                                           const platform::audio::AudioStreamBasicDescription&) {}
  virtual void audioInputReceivedAudioSamples(ZQAudioInput&,
                                              const float* /*samples*/,
                                              uint32_t /*frames*/) {}
};

struct ZQAudioInputInfo {
  std::shared_ptr<platform::audio::AudioUnit> audioUnit;
  platform::audio::AudioBufferList* bufferList = nullptr;  // owned
  platform::audio::AudioStreamBasicDescription inputFormat;
  platform::audio::AudioStreamBasicDescription streamFormat;
};

class ZQAudioInput : public std::enable_shared_from_this<ZQAudioInput> {
 public:
  using ASBD = platform::audio::AudioStreamBasicDescription;

  static std::shared_ptr<ZQAudioInput> audioInputWithDelegate(
      std::weak_ptr<ZQAudioInputDelegate> delegate);
  static std::shared_ptr<ZQAudioInput> audioInputWithDelegate(
      std::weak_ptr<ZQAudioInputDelegate> delegate,
      const ASBD& format);
  ~ZQAudioInput();
  ZQAudioInput(const ZQAudioInput&) = delete;
  ZQAudioInput& operator=(const ZQAudioInput&) = delete;

  void startFetchingAudio();
  void stopFetchingAudio();
  // Applies the format to the unit, allocates a buffer list of maximumBufferSize() frames for it
  // and tells the delegate.
  void setAudioStreamBasicDescription(const ASBD& format);
  uint32_t maximumBufferSize() const;
  // Mono float at the input format's rate.
  ASBD defaultStreamFormat() const;
  uint32_t numberOfChannels() const { return 1; }

  std::shared_ptr<ZQAudioDevice> device() const;
  // Asks the session for the device's port (and data source); failures are logged. The device is
  // kept in every case and the delegate told.
  void setDevice(std::shared_ptr<ZQAudioDevice> device);
  // The current input when it is the built-in microphone's bottom source, else the first
  // available input that is, else the current input.
  std::shared_ptr<ZQAudioDevice> findBottomDeviceFromCurrentDeviceAndInputsIfAvilable();

  void audioInputWasInterrupted(const platform::Notification& notification);
  void audioInputRouteChanged(const platform::Notification& notification);

  const ZQAudioInputInfo& info() const { return info_; }
  std::shared_ptr<ZQAudioInputDelegate> delegate() const { return delegate_.lock(); }

  // Called by the unit on the audio thread with the input as context.
  static platform::audio::OSStatus ZQAudioInputCallback(
      void* inRefCon,
      platform::audio::AudioUnitRenderActionFlags* ioActionFlags,
      const platform::audio::AudioTimeStamp* inTimeStamp,
      uint32_t inBusNumber,
      uint32_t inNumberFrames,
      platform::audio::AudioBufferList* ioData);

 private:
  struct Token {};

 public:
  ZQAudioInput(Token, std::weak_ptr<ZQAudioInputDelegate> delegate);

 private:
  void setUp();

  std::weak_ptr<ZQAudioInputDelegate> delegate_;
  mutable std::mutex deviceMutex_;
  std::shared_ptr<ZQAudioDevice> device_;
  ZQAudioInputInfo info_;
};

// True when the shared session's record permission is granted.
bool isMicrophonePermissionGranted();

}  // namespace ritmova
