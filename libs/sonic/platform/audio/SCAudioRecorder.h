// SCAudioRecorder: the microphone of one reception. start sets up the audio session (44100 Hz,
// record) and the capture unit (input on element 1, mono 32-bit float, the input callback) and
// starts it; every failure goes to the listener as its error code and the start ends there
// (what was set up stays for stop). While active, the audio thread renders each callback's frames
// and hands them over to a drain task, which appends them to the sample queue and the WAV
// capture and tells the delegate (the receiver), every DRAIN_INTERVAL seconds of the clock.
//
// The audio thread neither waits nor allocates: it renders into the unit's own memory and copies
// into one of HAND_OVER_SLOTS segments made at start (a single-producer single-consumer hand-over;
// when every segment is taken, the buffer is dropped and counted). A failing render is counted
// there and reported by the drain, one onError per failed callback. Stop makes sure that no
// block reaches the delegate once it returns, also when stopping the unit fails.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioTypes.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/util/SCAudioQueue.h"
#include "sonolink/SCThermometerListener.h"

namespace platform {
class DispatchQueue;
namespace audio {
class AudioUnit;
}
}  // namespace platform

namespace sonolink {

class SCWaveFileWriter;

class SCAudioRecorder : public std::enable_shared_from_this<SCAudioRecorder> {
 public:
  static constexpr int HAND_OVER_SLOTS = 64;
  static constexpr double DRAIN_INTERVAL = 0.050;

  static std::shared_ptr<SCAudioRecorder> initWithSamplingFreq(int32_t samplingFreq);
  ~SCAudioRecorder();
  SCAudioRecorder(const SCAudioRecorder&) = delete;
  SCAudioRecorder& operator=(const SCAudioRecorder&) = delete;

  void startWithDelegate(const std::shared_ptr<SCAudioQueueDelegate>& delegate,
                         const std::shared_ptr<SCThermometerListener>& listener);
  void stop();
  void handleInterruption(const platform::Notification& notification);

  // The render step, the unit's input callback with the recorder as context.
  static platform::audio::OSStatus recording(void* context,
                                             platform::audio::AudioUnitRenderActionFlags* flags,
                                             const platform::audio::AudioTimeStamp* timestamp,
                                             uint32_t busNumber,
                                             uint32_t numberFrames,
                                             platform::audio::AudioBufferList* ioData);

  bool active() const { return active_.load(std::memory_order_acquire); }
  int32_t samplingFreq() const { return samplingFreq_; }
  std::shared_ptr<SCWaveFileWriter> waveFileWriter() const;
  // Buffers dropped because the hand-over was full.
  uint64_t droppedBuffers() const { return dropped_.load(); }

 private:
  explicit SCAudioRecorder(int32_t samplingFreq);
  struct HandOver;

  void reportError(int64_t code, const platform::Value& detail);
  // Schedules the next drain on the given queue (read under audioQueueLock_ by the caller).
  void scheduleDrain(const std::shared_ptr<platform::DispatchQueue>& queue, uint64_t generation);
  void drain(uint64_t generation);

  const int32_t samplingFreq_;
  std::atomic<bool> active_{false};
  std::recursive_mutex lock_;
  // Guards the sample queue and the drain's queue handle against stop.
  std::mutex audioQueueLock_;
  // Guards the delegate and the listener for the threads that read them (not the audio thread).
  mutable std::mutex listenerLock_;
  std::shared_ptr<SCAudioQueueDelegate> audioQueueDelegate_;
  std::shared_ptr<SCThermometerListener> thermometerListener_;
  std::shared_ptr<platform::audio::AudioUnit> audioUnit_;
  SCAudioQueue audioQueue_;
  std::shared_ptr<platform::DispatchQueue> audioQueueHandler_;
  std::shared_ptr<SCWaveFileWriter> waveFileWriter_;
  platform::NotificationCenter::Token interruptionObserver_;
  platform::audio::AudioBufferList audioBufferList_;
  std::unique_ptr<HandOver> handOver_;
  std::atomic<uint64_t> drainGeneration_{0};
  std::atomic<uint64_t> dropped_{0};
  std::atomic<uint32_t> failedRenders_{0};
  std::atomic<int32_t> lastRenderStatus_{0};
};

}  // namespace sonolink
