// FMDemod: turns the microphone's audio (mono samples in -1...1) into ECG samples for one
// frequency-modulated carrier, and tracks whether the carrier is present, settling or locked.
// The audio is band-passed around the carrier, its frequency measured from zero crossings once
// per output period, and while locked each period's offset from the carrier becomes a 16-bit
// sample: output_scale units for deviation_hz of offset, 32767 (no sample) when the offset does
// not fit 16 bits.
//
// Lock: output_rate consecutive output periods with the smoothed level above the present level,
// then the frequency inside the lock band at the next output instant. init and reset give a head
// start of output_rate - 20 periods that lasts through the level's first climb from -150 dB;
// fullReset gives none. The lock is lost below the lost level or after more than 80 ms over
// range.
//
// The owner writes the configuration fields and calls init (which throws std::runtime_error for a
// configuration it cannot serve), then feeds every audio sample; after processSample answered true
// it reads locked, output_sample and carrier_settling. One thread at a time; nothing allocates
// after init.
#pragma once

#include <cstdint>
#include <memory>

#include "recording/core/AudioBandPassFilter.h"
#include "recording/core/FrequencyDetector.h"

namespace ritmova::zq {

class FMDemod {
 public:
  // 300 Hz out, scale 2000, mode 0, 44100 Hz in, carrier 19000 Hz, deviation 200 Hz, the default
  // device's levels; no filters until init.
  FMDemod();
  virtual ~FMDemod();
  FMDemod(const FMDemod&) = delete;
  FMDemod& operator=(const FMDemod&) = delete;

  // Checks the configuration (carrier 19000 or 21000 Hz, input 44100 or 48000 Hz and a whole
  // multiple of the output rate: else "FMDemod configuration is not supported"), derives the
  // limits, creates the filters and resets the running state; the first lock then needs only 20
  // loud output periods.
  void init();
  // The running state as after init; the filters keep theirs.
  void reset();
  // As reset, but the first lock needs output_rate loud periods.
  void fullReset();

  // One audio sample; true when it ended an output period.
  bool processSample(double sample);
  bool processSample(short sample);
  void processSampleBuffer(const short* samples, int count);

  // The smoothed level between the present (0) and full (100) levels, truncated; at or below 0
  // it answers 1 while locked and 0 otherwise.
  int getAudioLevelPercent() const;

  // Configuration, written by the owner before init.
  int output_rate = 300;
  int output_scale = 2000;
  int carrier_mode = 0;  // 0 single carrier, 1 narrow band, 2 narrow band with upsampling
  int input_rate = 44100;
  int carrier_hz = 19000;
  int deviation_hz = 200;
  double lost_level_db;
  double present_level_db;
  double full_level_db;
  bool use_band_pass = true;

  // Derived by init.
  int over_range_limit = 0;
  int over_range_frames = 0;
  int decimation = 1;
  int band_low_hz = 0;
  int band_high_hz = 0;

  // Running state.
  double level_db = -150.0;
  double frequency_hz = 0.0;
  int16_t output_sample = 0;
  int64_t input_count = 0;
  double energy = 0.0;
  int over_range_count = 0;
  int clean_count = 0;
  int locked = 0;
  bool carrier_settling = false;
  int loud_count = 0;

 private:
  void cleanup();
  void resetRunningState(int cleanCount);

  bool climbing_after_reset_ = true;
  std::unique_ptr<AudioBandPassFilter> band_pass_;
  std::unique_ptr<FrequencyDetector> frequency_detector_;
};

}  // namespace ritmova::zq
