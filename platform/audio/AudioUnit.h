// AudioUnit: the capture unit of the audio stand-in, shaped like the phone's input-output audio
// unit as the callers use it: create an instance of the one component (output type, I/O
// subtype), enable input on element 1, set and read the stream format per scope and element, set
// the maximum frames per slice, register the input callback, initialise, start, stop, uninitialise
// and dispose, and render the frames of the current callback into a given buffer or into memory
// of the unit's own. Every call answers a 32-bit status (0 success).
//
// A started unit with input enabled and a callback calls it from its own serial queue (its audio
// thread), one slice of AudioSimulator::framesPerCallback() frames at a time, paced on
// platform::Clock at the capture format's rate (the session's rate when that is 0): callback k
// comes k slices after the start. Each callback brings a slice that the simulator's input source
// wrote; render copies it, converted to the capture format (mono 32-bit float), from its first
// frame. The capture format lives on the output scope of element 1; the input scope of element 1
// is the hardware's side (mono float at the session's rate, read-only). stop() returns after a
// callback that is running has finished, unless it is called from the callback itself. Calls on a
// disposed unit answer AudioStatus::instanceInvalidated. AudioSimulator can make any call fail.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioTypes.h"

namespace platform::audio {

class AudioUnit : public std::enable_shared_from_this<AudioUnit> {
 public:
  // The first (and only) matching component is the I/O unit; any other description finds none
  // and answers paramError. On success out holds the new unit.
  static OSStatus newInstance(const AudioComponentDescription& description,
                              std::shared_ptr<AudioUnit>& out);

  ~AudioUnit();
  AudioUnit(const AudioUnit&) = delete;
  AudioUnit& operator=(const AudioUnit&) = delete;

  // Input on element 1 (input scope) or output on element 0 (output scope); 0 or 1. Not after
  // initialise.
  OSStatus setEnableIO(AudioUnitScope scope, AudioUnitElement element, uint32_t value);
  OSStatus setStreamFormat(AudioUnitScope scope,
                           AudioUnitElement element,
                           const AudioStreamBasicDescription& format);
  OSStatus getStreamFormat(AudioUnitScope scope,
                           AudioUnitElement element,
                           AudioStreamBasicDescription& format);
  // Global scope; 4096 unless set. Not after initialise.
  OSStatus maximumFramesPerSlice(uint32_t& frames);
  OSStatus setMaximumFramesPerSlice(uint32_t frames);
  // Global scope of element 1; a null procedure removes the callback.
  OSStatus setInputCallback(AudioUnitElement element, const AURenderCallbackStruct& callback);

  // Allocates the unit's own render memory (maximum frames per slice of the capture format).
  OSStatus initialize();
  OSStatus uninitialize();
  OSStatus start();
  OSStatus stop();
  // Stops, uninitialises and invalidates the unit.
  OSStatus dispose();

  // Renders frames frames of element 1 into ioData's first buffer; a buffer without data gets the
  // unit's own memory. Only inside an input callback, for at most the frames it brought.
  OSStatus render(AudioUnitRenderActionFlags* ioActionFlags,
                  const AudioTimeStamp* inTimeStamp,
                  uint32_t inBusNumber,
                  uint32_t inNumberFrames,
                  AudioBufferList* ioData);

  bool isRunning() const;
  bool isInitialized() const;

 private:
  struct State;
  struct Token {};

 public:
  explicit AudioUnit(Token);

 private:
  void scheduleSlice(uint64_t generation, uint64_t index);
  void runSlice(uint64_t generation, uint64_t index);

  std::unique_ptr<State> state_;
};

}  // namespace platform::audio
