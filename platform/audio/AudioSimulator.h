// AudioSimulator: the simulated audio hardware behind AudioSession and the capture units, and its
// fault injector. Tests (and demos) say what the microphone hears, how many frames each input
// callback brings, which rates the hardware takes, which ports exist, and make any call fail:
// a status for any capture-unit call, an error for any session call, failing renders, a refused
// or undecided record permission. They also play the platform's events: an interruption (began,
// or ended with or without "should resume") and a route change with its reason. Everything
// returns to the defaults with platform::testing::resetAll().
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioSession.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/foundation/Error.h"

namespace platform::audio {

// The capture-unit calls a fault can be set for.
enum class AudioUnitCall {
  newInstance,
  setEnableIO,
  setStreamFormat,
  getStreamFormat,
  maximumFramesPerSlice,
  setMaximumFramesPerSlice,
  setInputCallback,
  initialize,
  uninitialize,
  start,
  stop,
  dispose,
  render,
};

// The session calls an error can be set for.
enum class AudioSessionCall {
  setCategory,
  setPreferredSampleRate,
  activate,
  deactivate,
  setPreferredInput,
  setInputDataSource,
};

class AudioSimulator {
 public:
  static constexpr uint32_t defaultFramesPerCallback = 1024;
  static constexpr double defaultHardwareRate = 48000;

  // What the microphone hears; silence when none.
  static void setInputSource(std::shared_ptr<AudioSource> source);
  static std::shared_ptr<AudioSource> inputSource();
  // Frames per input callback (at most the unit's maximum frames per slice).
  static void setFramesPerCallback(uint32_t frames);
  static uint32_t framesPerCallback();
  // The rates the hardware takes when preferred (44100 and 48000 unless set) and the rate it
  // runs at otherwise; a forced rate overrides both.
  static void setSupportedRates(std::vector<double> rates);
  static void forceSampleRate(std::optional<double> rate);

  // The ports: the inputs the session can route (the first is the route's input unless one is
  // preferred) and the outputs of the route.
  static void setInputs(std::vector<AudioSessionPortDescription> inputs);
  static void setOutputs(std::vector<AudioSessionPortDescription> outputs);
  static AudioSessionPortDescription builtInMicrophone();

  // Faults. A status of 0 (or nullopt) clears the fault.
  static void setStatus(AudioUnitCall call, OSStatus status);
  static OSStatus statusFor(AudioUnitCall call);
  static void setSessionError(AudioSessionCall call, std::optional<Error> error);
  static std::optional<Error> sessionErrorFor(AudioSessionCall call);
  // The next `count` renders fail with the status (every one when count is negative).
  static void failRenders(OSStatus status, int64_t count = -1);
  // The status of the next render, counting it; 0 when it succeeds.
  static OSStatus takeRenderStatus();
  static void setRecordPermission(RecordPermission permission);
  // What a request for the permission decides when it is still undetermined.
  static void setPermissionRequestAnswer(bool granted);

  // Events, posted on the calling thread.
  static void interrupt(bool began, bool shouldResume = false);
  static void changeRoute(int64_t reason);

  // What happened: activations and deactivations of the session, and whether the last
  // deactivation told the other audio users.
  static int64_t activationCount();
  static int64_t deactivationCount();
  static bool lastDeactivationNotifiedOthers();
  // Capture units created and not yet disposed.
  static int64_t liveUnitCount();

  static void reset();

 private:
  friend class AudioSession;
  friend class AudioUnit;
  static void noteUnit(int64_t delta);
};

}  // namespace platform::audio
