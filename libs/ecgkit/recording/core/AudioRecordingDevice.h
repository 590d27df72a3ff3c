// The phone's audio hardware class and what depends on it: the demodulator's carrier levels and
// the mains-noise levels of a recording. The class of the phone in hand comes from its machine
// identifier.
#pragma once

#include <cstdint>
#include <utility>

namespace ritmova::zq {

// 0 is the default; 1 and 2 are two groups of phone models, 3 a watch, 4 a further class that the
// identifier lookup never gives.
enum class AudioRecordingDevice : int32_t {
  Default = 0,
  PhoneGroup1 = 1,
  PhoneGroup2 = 2,
  Watch = 3,
  Quiet = 4,
};

// Carrier levels in dB of the peak amplitude relative to full scale.
struct DemodulatorLevels {
  double present_db;  // above this the carrier is present (0 % of the audio level)
  double lost_db;     // below this a locked carrier is lost
  double full_db;     // 100 % of the audio level
};

// 1: -70/-75/-50; 2: -60/-65/-40; 3: -90/-95/-50; 4: -60/-63/-40; any other: -53/-58/-33.
DemodulatorLevels demodulatorLevelsForDevice(AudioRecordingDevice device);

// (on level, off level) of the mains-noise check: (1800, 1200) for 4, (2200, 1800) otherwise.
std::pair<float, float> mainsNoiseThresholdsForDevice(AudioRecordingDevice device);

// From platform::Device's machine identifier: "iPhone9,2" and "iPhone9,4" give 1, "iPhone7,1"
// gives 2, an identifier beginning with "Watch" gives 3, anything else 0.
AudioRecordingDevice currentRecordingDevice();

}  // namespace ritmova::zq
