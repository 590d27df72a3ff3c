#include "platform/audio/SCAudioWrapper.h"

#include "platform/audio/AudioUnit.h"

namespace sonolink {

namespace audiowrapper {
constexpr platform::audio::OSStatus noUnit = platform::audio::AudioStatus::paramError;
}  // namespace audiowrapper

SCAudioWrapper::OSStatus SCAudioWrapper::createAudioUnitInstance(Unit& unit) {
  platform::audio::AudioComponentDescription description;
  description.componentType = platform::audio::AudioComponents::typeOutput;
  description.componentSubType = platform::audio::AudioComponents::subTypeRemoteIO;
  description.componentManufacturer = platform::audio::AudioComponents::manufacturerPlatform;
  return platform::audio::AudioUnit::newInstance(description, unit);
}

SCAudioWrapper::OSStatus SCAudioWrapper::enableAudioUnitIO(const Unit& unit,
                                                           uint32_t bus,
                                                           uint32_t value) {
  return unit ? unit->setEnableIO(platform::audio::AudioUnitScopes::input, bus, value)
              : audiowrapper::noUnit;
}

SCAudioWrapper::OSStatus SCAudioWrapper::initializeAudioUnit(const Unit& unit) {
  return unit ? unit->initialize() : audiowrapper::noUnit;
}

SCAudioWrapper::OSStatus SCAudioWrapper::setStreamFormat(
    const Unit& unit,
    uint32_t scope,
    uint32_t bus,
    const platform::audio::AudioStreamBasicDescription& inFormat) {
  return unit ? unit->setStreamFormat(scope, bus, inFormat) : audiowrapper::noUnit;
}

SCAudioWrapper::OSStatus SCAudioWrapper::setRenderCallback(
    const Unit& unit,
    uint32_t bus,
    platform::audio::AURenderCallback callback,
    void* context) {
  return unit ? unit->setInputCallback(bus, {callback, context}) : audiowrapper::noUnit;
}

SCAudioWrapper::OSStatus SCAudioWrapper::startAudioOutputUnit(const Unit& unit) {
  return unit ? unit->start() : audiowrapper::noUnit;
}

SCAudioWrapper::OSStatus SCAudioWrapper::stopAudioOutputUnit(const Unit& unit) {
  return unit ? unit->stop() : audiowrapper::noUnit;
}

SCAudioWrapper::OSStatus SCAudioWrapper::uninitializeAudioUnit(const Unit& unit) {
  return unit ? unit->uninitialize() : audiowrapper::noUnit;
}

SCAudioWrapper::OSStatus SCAudioWrapper::disposeAudioUnit(const Unit& unit) {
  return unit ? unit->dispose() : audiowrapper::noUnit;
}

SCAudioWrapper::OSStatus SCAudioWrapper::maximumFramesPerSlice(const Unit& unit, uint32_t& frames) {
  return unit ? unit->maximumFramesPerSlice(frames) : audiowrapper::noUnit;
}

SCAudioWrapper::OSStatus SCAudioWrapper::renderingAudioUnit(
    const Unit& unit,
    platform::audio::AudioUnitRenderActionFlags* actionFlags,
    const platform::audio::AudioTimeStamp* timestamp,
    uint32_t inBusNumber,
    uint32_t numberFrames,
    platform::audio::AudioBufferList* ioData) {
  return unit ? unit->render(actionFlags, timestamp, inBusNumber, numberFrames, ioData)
              : audiowrapper::noUnit;
}

}  // namespace sonolink
