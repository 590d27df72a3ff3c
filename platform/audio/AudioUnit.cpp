/*
 * Delivers microphone slices to an input callback through a chain of delayed blocks on a serial
 * queue. Starting schedules the first slice; running one fills a buffer from the simulator's
 * source, calls the callback, which may render from that buffer, and schedules the next. One mutex
 * guards the settings and run flags but is released around the callback, and a generation number
 * makes blocks of an earlier run quit. Input and the frame limit are set before initialising, and
 * initialising comes before starting.
 */
#include "platform/audio/AudioUnit.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/audio/AudioSession.h"
#include "platform/audio/AudioSimulator.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchTime.h"

namespace platform::audio {

AudioStreamBasicDescription AudioStreamBasicDescription::monoFloat(double sampleRate,
                                                                   bool nonInterleaved) {
  AudioStreamBasicDescription format;
  format.sampleRate = sampleRate;
  format.formatID = AudioFormats::linearPCM;
  format.formatFlags = AudioFormats::isFloat | AudioFormats::isPacked |
                       (nonInterleaved ? AudioFormats::isNonInterleaved : 0);
  format.bytesPerPacket = 4;
  format.framesPerPacket = 1;
  format.bytesPerFrame = 4;
  format.channelsPerFrame = 1;
  format.bitsPerChannel = 32;
  return format;
}

namespace captureunit {

constexpr uint32_t defaultMaximumFrames = 4096;

// The unit whose input callback runs on this thread, if any.
thread_local const AudioUnit* tUnitInCallback = nullptr;

// The non-interleaved flag is ignored because one channel lies the same way in memory either way:
// flags 41 and 9 both pass. The fixed 4-byte frame is what lets render copy samples with a plain
// memcpy.
bool isSupportedCaptureFormat(const AudioStreamBasicDescription& f) {
  return f.sampleRate > 0 && f.formatID == AudioFormats::linearPCM &&
         (f.formatFlags & AudioFormats::isFloat) != 0 &&
         (f.formatFlags & AudioFormats::isBigEndian) == 0 && f.bitsPerChannel == 32 &&
         f.channelsPerFrame == 1 && f.bytesPerFrame == 4 && f.framesPerPacket == 1 &&
         f.bytesPerPacket == 4;
}

}  // namespace captureunit

struct AudioUnit::State {
  std::mutex mutex;
  bool disposed = false;
  bool initialized = false;
  bool running = false;
  uint32_t inputEnabled = 0;
  uint32_t outputEnabled = 1;
  // Formats of the input and output scopes of elements 0 and 1; [input][1] is the hardware's.
  AudioStreamBasicDescription formats[2][2];
  // First index is the scope (0 input, 1 output), second the element. Where an entry is false,
  // getStreamFormat and start fall back to the session's rate.
  bool formatSet[2][2] = {{false, false}, {false, false}};
  uint32_t maximumFrames = captureunit::defaultMaximumFrames;
  AURenderCallbackStruct callback{};
  std::shared_ptr<DispatchQueue> audioQueue;
  // Raised by start, stop, dispose and the destructor. A scheduled slice carries the number it was
  // made under and quits on a mismatch; running alone would not do, since a quick stop and start
  // sets it true again while an old slice is pending.
  uint64_t generation = 0;
  MonotonicTime startTime{};
  double rate = 0;
  uint32_t sliceFrames = 0;
  // The current callback's slice as the hardware captured it, and the unit's render memory; both
  // of maximumFrames samples, made by initialize.
  std::vector<float> slice;
  std::vector<float> ownMemory;
  uint32_t sliceAvailable = 0;
};

AudioUnit::AudioUnit(Token) : state_(std::make_unique<State>()) {
  state_->audioQueue = DispatchQueue::create("platform.audio.AudioUnit.io");
}

// No wait for the queue is needed: a slice in progress holds a shared_ptr to the unit, so none can
// be running here. A disposed unit has already been taken off the live count.
AudioUnit::~AudioUnit() {
  std::lock_guard guard(state_->mutex);
  state_->running = false;
  ++state_->generation;
  if (!state_->disposed)
    AudioSimulator::noteUnit(-1);
}

OSStatus AudioUnit::newInstance(const AudioComponentDescription& description,
                                std::shared_ptr<AudioUnit>& out) {
  if (OSStatus status = AudioSimulator::statusFor(AudioUnitCall::newInstance))
    return status;
  if (description.componentType != AudioComponents::typeOutput ||
      description.componentSubType != AudioComponents::subTypeRemoteIO ||
      description.componentManufacturer != AudioComponents::manufacturerPlatform)
    return AudioStatus::paramError;
  out = std::make_shared<AudioUnit>(Token{});
  AudioSimulator::noteUnit(1);
  return AudioStatus::noErr;
}

OSStatus AudioUnit::setEnableIO(AudioUnitScope scope, AudioUnitElement element, uint32_t value) {
  if (OSStatus status = AudioSimulator::statusFor(AudioUnitCall::setEnableIO))
    return status;
  std::lock_guard guard(state_->mutex);
  if (state_->disposed)
    return AudioStatus::instanceInvalidated;
  if (element > 1)
    return AudioStatus::invalidElement;
  if (value > 1)
    return AudioStatus::invalidPropertyValue;
  if (state_->initialized)
    return AudioStatus::initialized;
  if (scope == AudioUnitScopes::input && element == 1)
    state_->inputEnabled = value;
  else if (scope == AudioUnitScopes::output && element == 0)
    state_->outputEnabled = value;
  else
    return AudioStatus::invalidScope;
  return AudioStatus::noErr;
}

OSStatus AudioUnit::setStreamFormat(AudioUnitScope scope,
                                    AudioUnitElement element,
                                    const AudioStreamBasicDescription& format) {
  if (OSStatus status = AudioSimulator::statusFor(AudioUnitCall::setStreamFormat))
    return status;
  std::lock_guard guard(state_->mutex);
  if (state_->disposed)
    return AudioStatus::instanceInvalidated;
  if (element > 1)
    return AudioStatus::invalidElement;
  if (scope != AudioUnitScopes::input && scope != AudioUnitScopes::output)
    return AudioStatus::invalidScope;
  if (scope == AudioUnitScopes::input && element == 1)
    return AudioStatus::propertyNotWritable;
  if (!captureunit::isSupportedCaptureFormat(format))
    return AudioStatus::formatNotSupported;
  const int s = scope == AudioUnitScopes::input ? 0 : 1;
  // Allowed while running too, but start has already copied the rate, so a new one paces slices
  // only from the next start.
  state_->formats[s][element] = format;
  state_->formatSet[s][element] = true;
  return AudioStatus::noErr;
}

OSStatus AudioUnit::getStreamFormat(AudioUnitScope scope,
                                    AudioUnitElement element,
                                    AudioStreamBasicDescription& format) {
  if (OSStatus status = AudioSimulator::statusFor(AudioUnitCall::getStreamFormat))
    return status;
  const double hardwareRate = AudioSession::sharedInstance().sampleRate();
  std::lock_guard guard(state_->mutex);
  if (state_->disposed)
    return AudioStatus::instanceInvalidated;
  if (element > 1)
    return AudioStatus::invalidElement;
  if (scope != AudioUnitScopes::input && scope != AudioUnitScopes::output)
    return AudioStatus::invalidScope;
  const int s = scope == AudioUnitScopes::input ? 0 : 1;
  if (state_->formatSet[s][element])
    format = state_->formats[s][element];
  else
    format = AudioStreamBasicDescription::monoFloat(hardwareRate, true);
  return AudioStatus::noErr;
}

OSStatus AudioUnit::maximumFramesPerSlice(uint32_t& frames) {
  if (OSStatus status = AudioSimulator::statusFor(AudioUnitCall::maximumFramesPerSlice))
    return status;
  std::lock_guard guard(state_->mutex);
  if (state_->disposed)
    return AudioStatus::instanceInvalidated;
  frames = state_->maximumFrames;
  return AudioStatus::noErr;
}

OSStatus AudioUnit::setMaximumFramesPerSlice(uint32_t frames) {
  if (OSStatus status = AudioSimulator::statusFor(AudioUnitCall::setMaximumFramesPerSlice))
    return status;
  std::lock_guard guard(state_->mutex);
  if (state_->disposed)
    return AudioStatus::instanceInvalidated;
  // initialize sizes the sample buffers from this limit, so it must stay fixed while they are in
  // use.
  if (state_->initialized)
    return AudioStatus::initialized;
  if (frames == 0)
    return AudioStatus::invalidPropertyValue;
  state_->maximumFrames = frames;
  return AudioStatus::noErr;
}

OSStatus AudioUnit::setInputCallback(AudioUnitElement element,
                                     const AURenderCallbackStruct& callback) {
  if (OSStatus status = AudioSimulator::statusFor(AudioUnitCall::setInputCallback))
    return status;
  std::lock_guard guard(state_->mutex);
  if (state_->disposed)
    return AudioStatus::instanceInvalidated;
  if (element != 1)
    return AudioStatus::invalidElement;
  // A running unit picks this up at its next slice. The call does not wait for a callback in
  // progress, so the old context must outlive that one.
  state_->callback = callback;
  return AudioStatus::noErr;
}

OSStatus AudioUnit::initialize() {
  if (OSStatus status = AudioSimulator::statusFor(AudioUnitCall::initialize))
    return status;
  std::lock_guard guard(state_->mutex);
  if (state_->disposed)
    return AudioStatus::instanceInvalidated;
  if (!state_->initialized) {
    state_->slice.assign(state_->maximumFrames, 0.0f);
    state_->ownMemory.assign(state_->maximumFrames, 0.0f);
    state_->initialized = true;
  }
  return AudioStatus::noErr;
}

OSStatus AudioUnit::uninitialize() {
  if (OSStatus status = AudioSimulator::statusFor(AudioUnitCall::uninitialize))
    return status;
  {
    std::lock_guard guard(state_->mutex);
    if (state_->disposed)
      return AudioStatus::instanceInvalidated;
    if (!state_->running) {
      state_->initialized = false;
      return AudioStatus::noErr;
    }
  }
  // stop takes the same non-recursive mutex, so it is called after the block above has released
  // it.
  OSStatus stopped = stop();
  std::lock_guard guard(state_->mutex);
  state_->initialized = false;
  return stopped;
}

OSStatus AudioUnit::start() {
  if (OSStatus status = AudioSimulator::statusFor(AudioUnitCall::start))
    return status;
  const double sessionRate = AudioSession::sharedInstance().sampleRate();
  const uint32_t framesPerCallback = AudioSimulator::framesPerCallback();
  std::lock_guard guard(state_->mutex);
  if (state_->disposed)
    return AudioStatus::instanceInvalidated;
  if (!state_->initialized)
    return AudioStatus::uninitialized;
  if (state_->running)
    return AudioStatus::noErr;
  state_->running = true;
  const uint64_t generation = ++state_->generation;
  state_->startTime = Clock::monotonicNow();
  const double captureRate = state_->formatSet[1][1] ? state_->formats[1][1].sampleRate : 0;
  state_->rate = captureRate > 0 ? captureRate : sessionRate;
  // The smaller value wins so that a slice fits the buffers: 1024 against a limit of 4096 gives
  // 1024, against 512 gives 512.
  state_->sliceFrames = std::min(framesPerCallback, state_->maximumFrames);
  scheduleSlice(generation, 0);
  return AudioStatus::noErr;
}

// Must be called with the mutex held, as both callers do. Due times count from the start time, not
// from now, so a late callback does not push later ones back: 1024 frames at 48000 put slice 0 at
// about 21.3 ms and slice 1 at about 42.7 ms.
void AudioUnit::scheduleSlice(uint64_t generation, uint64_t index) {
  // Slice `index` is complete (index + 1) slices after the start.
  const double seconds =
      static_cast<double>(index + 1) * state_->sliceFrames / (state_->rate > 0 ? state_->rate : 1);
  DispatchTime due(state_->startTime + secondsToDuration(seconds));
  // A pending slice must not keep the unit alive; once it runs, the locked pointer holds the unit
  // until the callback is over.
  std::weak_ptr<AudioUnit> weak = weak_from_this();
  state_->audioQueue->asyncAfter(due, [weak, generation, index] {
    if (auto unit = weak.lock())
      unit->runSlice(generation, index);
  });
}

void AudioUnit::runSlice(uint64_t generation, uint64_t index) {
  AURenderCallbackStruct callback;
  uint32_t frames;
  bool inputEnabled;
  double rate;
  MonotonicTime startTime;
  {
    // Settings are copied so the mutex can be released before the callback, which may itself call
    // stop or isRunning and would deadlock if the lock were held.
    std::lock_guard guard(state_->mutex);
    if (generation != state_->generation || !state_->running)
      return;
    callback = state_->callback;
    frames = state_->sliceFrames;
    inputEnabled = state_->inputEnabled != 0;
    rate = state_->rate;
    startTime = state_->startTime;
  }
  // The slice is written here only, on this queue; the callback reads it through render.
  if (auto source = AudioSimulator::inputSource())
    source->read(state_->slice.data(), frames);
  else
    std::fill_n(state_->slice.begin(), frames, 0.0f);
  state_->sliceAvailable = frames;
  // The source has been read by now, so it advances even when input is disabled or no callback is
  // set.
  if (inputEnabled && callback.inputProc) {
    AudioTimeStamp stamp;
    // The stamp names the slice's first frame, one slice before its due time: slice 1 of 1024
    // frames has sampleTime 1024 and, at 48000, a hostTime about 21.3 ms after the start.
    stamp.sampleTime = static_cast<double>(index) * frames;
    stamp.hostTime = static_cast<uint64_t>(
        (startTime + secondsToDuration(stamp.sampleTime / (rate > 0 ? rate : 1))).count());
    stamp.flags = 3;
    AudioUnitRenderActionFlags flags = 0;
    captureunit::tUnitInCallback = this;
    callback.inputProc(callback.inputProcRefCon, &flags, &stamp, 1, frames, nullptr);
    captureunit::tUnitInCallback = nullptr;
  }
  state_->sliceAvailable = 0;
  std::lock_guard guard(state_->mutex);
  // Checked again because the callback may have stopped the unit, or stopped and restarted it;
  // after a restart a new chain is already scheduled, and continuing this one would double the
  // callbacks.
  if (generation == state_->generation && state_->running)
    scheduleSlice(generation, index + 1);
}

OSStatus AudioUnit::render(AudioUnitRenderActionFlags*,
                           const AudioTimeStamp*,
                           uint32_t inBusNumber,
                           uint32_t inNumberFrames,
                           AudioBufferList* ioData) {
  // The marker is thread-local, so this also turns away other threads during a callback. Past this
  // check runSlice is further up the same stack, which is why the slice can be read without the
  // mutex.
  if (captureunit::tUnitInCallback != this)
    return AudioStatus::cannotDoInCurrentContext;
  if (inBusNumber != 1)
    return AudioStatus::invalidElement;
  if (!ioData || ioData->numberBuffers < 1 || ioData->numberBuffers > AudioBufferList::maxBuffers)
    return AudioStatus::paramError;
  // With buffers of 4096 and a slice of 1024, asking for 5000 answers tooManyFramesToProcess,
  // while 2000 passes here and gets paramError below.
  if (inNumberFrames > state_->slice.size())
    return AudioStatus::tooManyFramesToProcess;
  if (inNumberFrames > state_->sliceAvailable)
    return AudioStatus::paramError;
  // Taken after the checks above, so a call they refuse does not use up one of a counted run of
  // failures.
  if (OSStatus status = AudioSimulator::takeRenderStatus())
    return status;
  if (OSStatus status = AudioSimulator::statusFor(AudioUnitCall::render))
    return status;
  AudioBuffer& buffer = ioData->buffers[0];
  const uint32_t bytes = inNumberFrames * 4;
  // The unit's memory is overwritten by the next render without data, so callers must copy what
  // they want to keep.
  if (!buffer.data)
    buffer.data = state_->ownMemory.data();
  else if (buffer.dataByteSize < bytes)
    return AudioStatus::paramError;
  std::memcpy(buffer.data, state_->slice.data(), bytes);
  // Shrinks to what was written; a caller reusing its buffer must restore the size, or after 512
  // frames (2048 bytes) a render of 1024 is refused.
  buffer.dataByteSize = bytes;
  buffer.numberChannels = 1;
  return AudioStatus::noErr;
}

OSStatus AudioUnit::stop() {
  if (OSStatus status = AudioSimulator::statusFor(AudioUnitCall::stop))
    return status;
  {
    std::lock_guard guard(state_->mutex);
    if (state_->disposed)
      return AudioStatus::instanceInvalidated;
    if (!state_->running)
      return AudioStatus::noErr;
    // From here no further slice of this run begins. The mutex is released before the wait below
    // because a running slice needs it to finish. On the queue itself the wait is skipped, since a
    // block waiting for its own serial queue would never return.
    state_->running = false;
    ++state_->generation;
  }
  // A callback that is running finishes before stop returns.
  if (!state_->audioQueue->isCurrent())
    state_->audioQueue->sync([] {});
  return AudioStatus::noErr;
}

OSStatus AudioUnit::dispose() {
  if (OSStatus status = AudioSimulator::statusFor(AudioUnitCall::dispose))
    return status;
  {
    std::lock_guard guard(state_->mutex);
    if (state_->disposed)
      return AudioStatus::instanceInvalidated;
  }
  bool wasRunning;
  {
    // Repeats the work of stop instead of calling it, so a fault set for stop does not affect
    // disposal.
    std::lock_guard guard(state_->mutex);
    wasRunning = state_->running;
    state_->running = false;
    ++state_->generation;
  }
  if (wasRunning && !state_->audioQueue->isCurrent())
    state_->audioQueue->sync([] {});
  std::lock_guard guard(state_->mutex);
  state_->initialized = false;
  state_->disposed = true;
  AudioSimulator::noteUnit(-1);
  return AudioStatus::noErr;
}

bool AudioUnit::isRunning() const {
  std::lock_guard guard(state_->mutex);
  // Turns false as soon as stop clears the flag, which can be before the last callback has
  // returned.
  return state_->running;
}

bool AudioUnit::isInitialized() const {
  std::lock_guard guard(state_->mutex);
  return state_->initialized;
}

}  // namespace platform::audio
