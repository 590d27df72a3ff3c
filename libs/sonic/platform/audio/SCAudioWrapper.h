// SCAudioWrapper: the audio-unit calls the recorder makes, each answering the platform's 32-bit
// status (0 success). A missing unit answers paramError (-50).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioTypes.h"

namespace platform::audio {
class AudioUnit;
}

namespace sonolink {

class SCAudioWrapper {
 public:
  using OSStatus = platform::audio::OSStatus;
  using Unit = std::shared_ptr<platform::audio::AudioUnit>;

  // The output unit of subtype I/O from the platform's maker, into `unit`.
  static OSStatus createAudioUnitInstance(Unit& unit);
  // Enable-IO on the input scope of the element.
  static OSStatus enableAudioUnitIO(const Unit& unit, uint32_t bus, uint32_t value);
  static OSStatus initializeAudioUnit(const Unit& unit);
  static OSStatus setStreamFormat(const Unit& unit,
                                  uint32_t scope,
                                  uint32_t bus,
                                  const platform::audio::AudioStreamBasicDescription& inFormat);
  static OSStatus setRenderCallback(const Unit& unit,
                                    uint32_t bus,
                                    platform::audio::AURenderCallback callback,
                                    void* context);
  static OSStatus startAudioOutputUnit(const Unit& unit);
  static OSStatus stopAudioOutputUnit(const Unit& unit);
  static OSStatus uninitializeAudioUnit(const Unit& unit);
  static OSStatus disposeAudioUnit(const Unit& unit);
  static OSStatus maximumFramesPerSlice(const Unit& unit, uint32_t& frames);
  static OSStatus renderingAudioUnit(const Unit& unit,
                                     platform::audio::AudioUnitRenderActionFlags* actionFlags,
                                     const platform::audio::AudioTimeStamp* timestamp,
                                     uint32_t inBusNumber,
                                     uint32_t numberFrames,
                                     platform::audio::AudioBufferList* ioData);
};

}  // namespace sonolink
