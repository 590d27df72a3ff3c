/*
 * Runs microphone capture for the device subclasses, with audioInput_ and sessionHolds_ as shared
 * state. startMicrophone sets both up, queueAudioSamples passes slices on while audioInput_ is
 * set, and stopMicrophone takes them down. The audioInput_ test sits inside the main-queue block,
 * so it sees the state at delivery, not at arrival.
 */
#include "recording/ZQDevice.h"

#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "recording/ZQAudioSessionManager.h"

namespace ritmova {

ZQDevice::ZQDevice(bool voiceRecordingEnabled,
                   std::weak_ptr<ZQAudioDeviceDelegate> audioDeviceDelegate)
    : voiceRecordingEnabled_(voiceRecordingEnabled),
      audioDeviceDelegate_(std::move(audioDeviceDelegate)) {}

ZQDevice::~ZQDevice() = default;

void ZQDevice::startMicrophone(float sampleRate,
                               const std::shared_ptr<ZQAudioInputDelegate>& inputDelegate,
                               bool inputFirst) {
  if (inputFirst && !audioInput_)
    audioInput_ = ZQAudioInput::audioInputWithDelegate(inputDelegate);
  std::optional<platform::Error> error;
  bool tookHold = false;
  ZQAudioSessionManager::activateAudioSession(sampleRate, &error, &tookHold);
  // Counted before the error check, so a hold taken by a failed activation is still released by
  // stopMicrophone.
  if (tookHold)
    ++sessionHolds_;
  if (error) {
    if (auto d = audioDeviceDelegate())
      d->audioDeviceDidEncounterError(*error);
    return;
  }
  if (!audioInput_)
    audioInput_ = ZQAudioInput::audioInputWithDelegate(inputDelegate);
  audioInput_->startFetchingAudio();
}

void ZQDevice::stopMicrophone() {
  if (audioInput_)
    audioInput_->stopFetchingAudio();
  audioInput_.reset();
  if (sessionHolds_ > 0) {
    --sessionHolds_;
    ZQAudioSessionManager::deactivateAudioSession();
  }
}

void ZQDevice::queueAudioSamples(const float* samples, uint32_t frames) {
  // Once the last owner is gone this gives null, where shared_from_this would throw.
  auto self = weak_from_this().lock();
  if (!self || !samples)
    return;
  // The block may run after this call returns, when the caller's buffer can no longer be relied
  // on.
  std::vector<float> copy(samples, samples + frames);
  platform::DispatchQueue::main()->async([self, copy = std::move(copy)] {
    if (!self->audioInput_)
      return;
    if (auto* receiver = dynamic_cast<zq::AudioDataReceiver*>(self->device()))
      receiver->ReceiveAudioSamples(copy);
  });
}

}  // namespace ritmova
