/*
 * Captures mono float audio through an audio unit and carries it from the audio thread to a
 * delegate on a dispatch queue. The render callback copies each slice into a fixed ring without
 * taking a lock. A drain that reschedules itself empties the ring into the sample queue and the
 * wave file, then calls the delegate. Render failures cross over as atomic counters, which the
 * drain turns into onError calls. lock_ serialises start and stop, audioQueueLock_ covers the
 * drain's hand-over, and listenerLock_ guards the delegate and listener pointers.
 */
#include "platform/audio/SCAudioRecorder.h"

#include <array>
#include <cstring>

#include "core/util/log/Log.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/AudioUnit.h"
#include "platform/audio/SCAudioWrapper.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/ErrorObject.h"
#include "platform/foundation/NotificationObject.h"
#include "platform/util/SCQueueLabels.h"
#include "platform/util/log/SCLog.h"
#include "platform/util/log/SCWaveFileWriter.h"
#include "sonolink/SCThermometerReceiver.h"

namespace sonolink {

namespace audiorecorder {

constexpr const char* TAG = "SCAudioRecorder";
constexpr uint32_t FALLBACK_MAXIMUM_FRAMES = 4096;

}  // namespace audiorecorder

// The hand-over between the audio thread (the only producer) and the drain (the only consumer):
// a ring of segments made once, each as large as the unit's largest slice.
struct SCAudioRecorder::HandOver {
  struct Slot {
    std::unique_ptr<float[]> data;
    // Samples filled by the last push, not bytes; at most capacity.
    uint32_t size = 0;
  };

  // Allocates every slot up front, so push needs no allocation on the audio thread.
  explicit HandOver(uint32_t capacity) : capacity(capacity) {
    for (auto& slot : slots)
      slot.data = std::make_unique<float[]>(capacity);
  }

  // Producer: false when every slot is taken or the buffer does not fit.
  bool push(const float* samples, uint32_t n) {
    const uint64_t w = written.load(std::memory_order_relaxed);
    // Pairs with the release in pop: once the new count is seen here, the consumer has finished
    // with that slot and it may be overwritten.
    const uint64_t r = read.load(std::memory_order_acquire);
    // The counters only grow, so their difference is the number of filled slots: written 10 and
    // read 7 leave three. An oversized buffer is refused whole, not cut.
    if (w - r >= slots.size() || n > capacity)
      return false;
    Slot& slot = slots[w % slots.size()];
    std::memcpy(slot.data.get(), samples, n * sizeof(float));
    slot.size = n;
    // Must follow the copy: the release makes data and size visible to a consumer that sees the
    // new count.
    written.store(w + 1, std::memory_order_release);
    return true;
  }
  // Consumer: the oldest filled slot, or null.
  const Slot* front() const {
    const uint64_t r = read.load(std::memory_order_relaxed);
    // Equal counters mean an empty ring. A returned slot stays untouched until pop, because push
    // will not reuse it before read moves on.
    if (r == written.load(std::memory_order_acquire))
      return nullptr;
    return &slots[r % slots.size()];
  }
  // Call only after front gave a slot. Popping an empty ring would move read past written, and the
  // unsigned difference in push would then look like a full ring.
  void pop() { read.store(read.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

  const uint32_t capacity;
  std::array<Slot, HAND_OVER_SLOTS> slots;
  std::atomic<uint64_t> written{0};
  std::atomic<uint64_t> read{0};
};

SCAudioRecorder::SCAudioRecorder(int32_t samplingFreq)
    : samplingFreq_(samplingFreq), waveFileWriter_(SCWaveFileWriter::create()) {}

// Ownership by a shared_ptr is required: the interruption observer and the drain use
// weak_from_this, which gives an empty pointer without it, and neither would then do anything.
std::shared_ptr<SCAudioRecorder> SCAudioRecorder::initWithSamplingFreq(int32_t samplingFreq) {
  return std::shared_ptr<SCAudioRecorder>(new SCAudioRecorder(samplingFreq));
}

SCAudioRecorder::~SCAudioRecorder() {
  // A unit still there (its stop failed) must not call back into a recorder that is gone.
  if (audioUnit_) {
    SCAudioWrapper::stopAudioOutputUnit(audioUnit_);
    SCAudioWrapper::disposeAudioUnit(audioUnit_);
  }
  // A capture left open (its stop failed) is closed, so it gets its sizes and the writer and its
  // stream let go of each other.
  if (waveFileWriter_)
    waveFileWriter_->close();
  // stop returns before removing the observer when the unit refuses to stop, so it can still be
  // registered here.
  if (interruptionObserver_)
    ::platform::NotificationCenter::defaultCenter().removeObserver(interruptionObserver_);
}

std::shared_ptr<SCWaveFileWriter> SCAudioRecorder::waveFileWriter() const {
  return waveFileWriter_;
}

// Copies the listener under the lock and calls it after releasing the lock, so it stays alive
// during the call even if stop resets the member. Without a listener the error is dropped.
void SCAudioRecorder::reportError(int64_t code, const ::platform::Value& detail) {
  std::shared_ptr<SCThermometerListener> listener;
  {
    std::lock_guard guard(listenerLock_);
    listener = thermometerListener_;
  }
  if (listener)
    listener->onError(code, detail);
}

// Returns no result: each failure goes to the listener and ends the start at that step, with the
// earlier steps left in place.
void SCAudioRecorder::startWithDelegate(const std::shared_ptr<SCAudioQueueDelegate>& delegate,
                                        const std::shared_ptr<SCThermometerListener>& listener) {
  using namespace ::platform::audio;
  SCLog::log(Log::DEBUG, audiorecorder::TAG, "start");
  std::lock_guard guard(lock_);
  {
    // Set before any check, so that a missing permission already reaches the new listener.
    std::lock_guard listeners(listenerLock_);
    audioQueueDelegate_ = delegate;
    thermometerListener_ = listener;
  }
  AudioSession& session = AudioSession::sharedInstance();
  if (session.recordPermission() != RecordPermission::granted) {
    SCLog::log(Log::ERROR, audiorecorder::TAG, "No microphones are allowed.");
    reportError(SC_ERROR_NO_PERMISSION, ::platform::Value());
    return;
  }
  if (active())
    return;
  // Stays true whatever fails from here on; stop undoes what was set up.
  active_.store(true, std::memory_order_release);

  auto sessionFailed = [&](const ::platform::Error& error, int64_t code) {
    SCLog::log(Log::ERROR, audiorecorder::TAG, "%s", error.localizedDescription().c_str());
    reportError(code, ::platform::Value(std::make_shared<::platform::ErrorObject>(error)));
  };
  if (auto done = session.setPreferredSampleRate(samplingFreq_); !done)
    return sessionFailed(done.error(), SC_ERROR_AUDIO_SAMPLE_RATE);
  if (auto done = session.setCategory(AudioSessionCategory::record); !done)
    return sessionFailed(done.error(), SC_ERROR_AUDIO_CATEGORY);
  if (auto done = session.setActive(true); !done)
    return sessionFailed(done.error(), SC_ERROR_AUDIO_ACTIVATE);

  auto unitFailed = [&](const char* format, OSStatus status, int64_t code) {
    SCLog::log(Log::ERROR, audiorecorder::TAG, format, static_cast<int>(status));
    reportError(code, ::platform::Value(static_cast<int64_t>(status)));
  };
  if (OSStatus s = SCAudioWrapper::createAudioUnitInstance(audioUnit_))
    return unitFailed("failed to create AudioComponent instance.(osstatus=%d)", s,
                      SC_ERROR_AUDIO_UNIT_CREATE);
  if (OSStatus s = SCAudioWrapper::enableAudioUnitIO(audioUnit_, 1, 1))
    return unitFailed("failed to enable AudioInput.(osstatus=%d)", s, SC_ERROR_AUDIO_ENABLE_INPUT);
  const auto format = AudioStreamBasicDescription::monoFloat(samplingFreq_, true);
  if (OSStatus s = SCAudioWrapper::setStreamFormat(audioUnit_, AudioUnitScopes::output, 1, format))
    return unitFailed("failed to format AudioOutput.(osstatus=%d)", s,
                      SC_ERROR_AUDIO_STREAM_FORMAT);
  // The unit keeps a raw pointer to this recorder, which is why the destructor stops a unit that
  // is still there.
  if (OSStatus s =
          SCAudioWrapper::setRenderCallback(audioUnit_, 1, &SCAudioRecorder::recording, this))
    return unitFailed("failed to register AURenderCallback.(osstatus=%d)", s,
                      SC_ERROR_AUDIO_INPUT_CALLBACK);

  // Filled before the unit starts; recording copies it for each slice, so rendering never alters
  // this one.
  audioBufferList_ = AudioBufferList{};
  audioBufferList_.numberBuffers = 1;
  audioBufferList_.buffers[0].numberChannels = 1;
  audioBufferList_.buffers[0].dataByteSize = 4;
  audioBufferList_.buffers[0].data = nullptr;
  // Held weakly so that the registration does not keep the recorder alive; a late notification
  // finds nothing and is ignored.
  std::weak_ptr<SCAudioRecorder> weak = weak_from_this();
  interruptionObserver_ = ::platform::NotificationCenter::defaultCenter().addObserver(
      this, AudioSessionInterruptionNotification, ::platform::Value(), nullptr,
      [weak](const ::platform::Notification& notification) {
        if (auto self = weak.lock())
          self->handleInterruption(notification);
      });
  auto drainQueue = ::platform::DispatchQueue::create(scQueueLabel(".sclib.AudioQueueThread"));
  {
    std::lock_guard queueGuard(audioQueueLock_);
    audioQueueHandler_ = drainQueue;
  }
  uint32_t maximumFrames = audiorecorder::FALLBACK_MAXIMUM_FRAMES;
  // Sizes the ring slots, since push drops any larger slice. A failed query or an answer of zero
  // falls back to the constant.
  if (SCAudioWrapper::maximumFramesPerSlice(audioUnit_, maximumFrames) != 0 || maximumFrames == 0)
    maximumFrames = audiorecorder::FALLBACK_MAXIMUM_FRAMES;
  // Needed before the unit starts: recording and drain use the ring without a null check.
  handOver_ = std::make_unique<HandOver>(maximumFrames);
  // The new drain carries the raised number. If the generation was 2, this one carries 3 and a
  // leftover drain with 2 ends itself.
  scheduleDrain(drainQueue, ++drainGeneration_);
  waveFileWriter_->open();

  if (OSStatus s = SCAudioWrapper::initializeAudioUnit(audioUnit_))
    return unitFailed("failed to initialize AudioUnit.(osstatus=%d)", s,
                      SC_ERROR_AUDIO_UNIT_INITIALIZE);
  if (OSStatus s = SCAudioWrapper::startAudioOutputUnit(audioUnit_))
    return unitFailed("failed to start AudioOutput.(osstatus=%d)", s, SC_ERROR_AUDIO_UNIT_START);
}

::platform::audio::OSStatus SCAudioRecorder::recording(
    void* context,
    ::platform::audio::AudioUnitRenderActionFlags* flags,
    const ::platform::audio::AudioTimeStamp* timestamp,
    uint32_t busNumber,
    uint32_t numberFrames,
    ::platform::audio::AudioBufferList*) {
  // Runs on the audio thread, so it neither locks nor logs; it leaves counts and samples for the
  // drain.
  auto* self = static_cast<SCAudioRecorder*>(context);
  if (!self || !self->active())
    return 0;
  // A copy on the stack: the unit points it at memory of its own.
  ::platform::audio::AudioBufferList list = self->audioBufferList_;
  const ::platform::audio::OSStatus status = SCAudioWrapper::renderingAudioUnit(
      self->audioUnit_, flags, timestamp, busNumber, numberFrames, &list);
  if (status != 0) {
    // Stored before the release increment, so a drain that sees the count also sees this status or
    // a newer one.
    self->lastRenderStatus_.store(status, std::memory_order_relaxed);
    self->failedRenders_.fetch_add(1, std::memory_order_release);
    return status;
  }
  const auto* samples = static_cast<const float*>(list.buffers[0].data);
  // A full ring or missing data costs this slice: it is counted and discarded rather than making
  // the audio thread wait.
  if (!samples || !self->handOver_->push(samples, numberFrames))
    self->dropped_.fetch_add(1, std::memory_order_relaxed);
  return 0;
}

void SCAudioRecorder::scheduleDrain(const std::shared_ptr<::platform::DispatchQueue>& queue,
                                    uint64_t generation) {
  std::weak_ptr<SCAudioRecorder> weak = weak_from_this();
  // Fires once. Each drain schedules its successor as its last step, so drains of one generation
  // never overlap.
  queue->asyncAfter(DRAIN_INTERVAL, [weak, generation] {
    if (auto self = weak.lock())
      self->drain(generation);
  });
}

void SCAudioRecorder::drain(uint64_t generation) {
  // Returning without rescheduling is what ends the chain, for a stale generation as well as after
  // stop.
  if (generation != drainGeneration_.load() || !active())
    return;
  // The exchange takes the whole count at once, so failures during the loop wait for the next
  // drain. Three failures give three onError calls, but only the latest status is kept, so they
  // may all carry the same one.
  for (uint32_t n = failedRenders_.exchange(0, std::memory_order_acquire); n > 0; --n) {
    const int status = lastRenderStatus_.load(std::memory_order_relaxed);
    SCLog::log(Log::ERROR, audiorecorder::TAG, "failed to render AudioUnit.(osstatus=%d)", status);
    reportError(SC_ERROR_AUDIO_RENDER, ::platform::Value(static_cast<int64_t>(status)));
  }
  std::shared_ptr<::platform::DispatchQueue> queue;
  {
    std::lock_guard guard(audioQueueLock_);
    // Checked again because stop may have run since the first check, for instance from within
    // onError.
    if (!active())
      return;
    while (const HandOver::Slot* slot = handOver_->front()) {
      audioQueue_.addBuf(slot->data.get(), static_cast<int32_t>(slot->size));
      waveFileWriter_->writeBuf(slot->data.get(), static_cast<int32_t>(slot->size));
      // Comes last, as it gives the slot back to the audio thread, which may overwrite it at once.
      handOver_->pop();
    }
    std::shared_ptr<SCAudioQueueDelegate> delegate;
    {
      // listenerLock_ is taken inside audioQueueLock_ here. Keep that order: start and stop
      // release listenerLock_ before they take audioQueueLock_, so the two cannot deadlock.
      std::lock_guard listeners(listenerLock_);
      delegate = audioQueueDelegate_;
    }
    if (delegate)
      delegate->audioQueueDidQueue(audioQueue_);
    // Taken under the lock: a stop on another thread (a listener's, say) lets go of the queue
    // under the same lock, and the next drain goes on the queue this one saw.
    queue = audioQueueHandler_;
  }
  if (queue)
    scheduleDrain(queue, generation);
}

// Does not distinguish the start of an interruption from its end, and leaves the capture as it is.
void SCAudioRecorder::handleInterruption(const ::platform::Notification& notification) {
  SCLog::log(Log::ERROR, audiorecorder::TAG, "AudioRecorder handleInterruption: %s",
             notification.name.c_str());
  reportError(SC_ERROR_AUDIO_INTERRUPTED,
              ::platform::Value(std::make_shared<::platform::NotificationObject>(notification)));
}

void SCAudioRecorder::stop() {
  std::lock_guard guard(lock_);
  {
    // From here on no listener is told anything.
    std::lock_guard listeners(listenerLock_);
    audioQueueDelegate_.reset();
    thermometerListener_.reset();
  }
  // Nothing was set up, or an earlier stop has already run; only the two pointers needed clearing.
  if (!active())
    return;
  SCLog::log(Log::DEBUG, audiorecorder::TAG, "stop");
  // Cleared before the unit stops, so callbacks and drains that begin from now on return early.
  active_.store(false, std::memory_order_release);
  if (::platform::audio::OSStatus s = SCAudioWrapper::stopAudioOutputUnit(audioUnit_)) {
    SCLog::log(Log::ERROR, audiorecorder::TAG, "failed to stop AudioOutput.(osstatus=%d)",
               static_cast<int>(s));
    // The unit may still call back, but nothing reaches the delegate any more: a drain handing
    // samples on right now finishes first.
    std::lock_guard barrier(audioQueueLock_);
    return;
  }
  {
    // Gaining the lock waits for a running drain to finish; samples still queued are then
    // discarded.
    std::lock_guard queueGuard(audioQueueLock_);
    audioQueue_.clear();
  }
  // Makes a drain still waiting stale, even if active_ were true again when it runs.
  ++drainGeneration_;
  {
    std::lock_guard queueGuard(audioQueueLock_);
    audioQueueHandler_.reset();
  }
  if (interruptionObserver_) {
    ::platform::NotificationCenter::defaultCenter().removeObserver(interruptionObserver_);
    interruptionObserver_.reset();
  }
  if (waveFileWriter_) {
    // No drain writes any more: a running one has finished with the lock above, and later ones
    // find active_ false.
    waveFileWriter_->close();
    waveFileWriter_.reset();
  }
  SCAudioWrapper::uninitializeAudioUnit(audioUnit_);
  SCAudioWrapper::disposeAudioUnit(audioUnit_);
  // Keeps the destructor from stopping and disposing of the unit a second time.
  audioUnit_.reset();
  // Comes after the unit is gone. A failure is only logged, as the listener has already been
  // released.
  if (auto done = ::platform::audio::AudioSession::sharedInstance().setActive(false); !done)
    SCLog::log(Log::ERROR, audiorecorder::TAG, "%s", done.error().localizedDescription().c_str());
}

}  // namespace sonolink
