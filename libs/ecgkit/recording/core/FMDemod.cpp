/*
 * Demodulates audio in two rhythms. Each input sample passes the band-pass, feeds the frequency
 * detector and adds to the energy; each decimation-th sample closes an output period, where
 * frequency and level decide the output value and the lock. init has to run first, because it
 * creates the filters and derives the limits that processSample reads. The lock is a small state
 * machine driven by clean_count, over_range_count and the smoothed level.
 */
#include "recording/core/FMDemod.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "recording/core/AudioRecordingDevice.h"
#include "recording/core/Units.h"

namespace ritmova::zq {

FMDemod::FMDemod() {
  const DemodulatorLevels levels = demodulatorLevelsForDevice(AudioRecordingDevice::Default);
  present_level_db = levels.present_db;
  lost_level_db = levels.lost_db;
  full_level_db = levels.full_db;
  resetRunningState(0);
}

FMDemod::~FMDemod() = default;

void FMDemod::cleanup() {
  band_pass_.reset();
  frequency_detector_.reset();
}

void FMDemod::init() {
  // The checks come before cleanup, so a refused configuration leaves the existing filters and
  // derived limits in place. Testing output_rate first also keeps the remainder from dividing by
  // zero.
  const bool carrierOk = carrier_hz == 19000 || carrier_hz == 21000;
  const bool inputOk = input_rate == 44100 || input_rate == 48000;
  if (!carrierOk || !inputOk || output_rate <= 0 || input_rate % output_rate != 0)
    throw std::runtime_error("FMDemod configuration is not supported");
  cleanup();
  // With the defaults the limit is 10000 units (1000 Hz off the carrier), the frame count 24, the
  // decimation 147 and the lock band 17400 to 20600 Hz.
  over_range_limit = output_scale * (deviation_hz == 200 ? 5 : 7);
  over_range_frames = output_rate * 80 / 1000;
  decimation = input_rate / output_rate;
  const int halfBand = deviation_hz * (carrier_mode == 0 ? 8 : 7);
  band_low_hz = carrier_hz - halfBand;
  band_high_hz = carrier_hz + halfBand;
  if (use_band_pass) {
    band_pass_ =
        AudioBandPassFilter::CreateAudioBandPassFilter(input_rate, carrier_hz, carrier_mode != 0);
    if (!band_pass_)
      throw std::runtime_error("FMDemod configuration not supported");
  }
  frequency_detector_ =
      std::make_unique<FrequencyDetector>(input_rate, carrier_hz, deviation_hz, carrier_mode == 2);
  resetRunningState(output_rate - 20);
}

void FMDemod::reset() {
  resetRunningState(output_rate - 20);
}

void FMDemod::fullReset() {
  resetRunningState(0);
}

void FMDemod::resetRunningState(int cleanCount) {
  input_count = 0;
  energy = 0.0;
  output_sample = 0;
  level_db = -150.0;
  over_range_count = 0;
  clean_count = cleanCount;
  locked = 0;
  loud_count = 0;
  carrier_settling = false;
  climbing_after_reset_ = true;
}

bool FMDemod::processSample(double sample) {
  double x = sample;
  if (band_pass_)
    x = band_pass_->filterSample(x);
  if (frequency_detector_)
    frequency_detector_->process(x);
  energy += x * x;
  ++input_count;
  if (input_count % decimation != 0)
    return false;

  frequency_hz = frequency_detector_ ? frequency_detector_->updateFrequency() : 0.0;
  // clean_count is raised further down, so the lock comes at the earliest one period after the
  // count is full. While the frequency is out of band the full count simply waits.
  if (frequency_hz < band_high_hz && frequency_hz > band_low_hz && !locked &&
      clean_count >= output_rate)
    locked = 1;

  // Remembered because the lock may be dropped below; that period must not already count towards
  // the next lock.
  const bool lockedAtOutput = locked != 0;
  if (lockedAtOutput) {
    // An offset that does not fit 16 bits (or no number at all) is no sample.
    const double value = (frequency_hz - carrier_hz) * output_scale / deviation_hz;
    // The cast truncates toward zero, so -32768.5 still fits, hence limits one unit wider on the
    // negative side. At the defaults 19100 Hz gives 100 * 2000 / 200 = 1000.
    if (std::isnan(value) || value <= -32769.0 || value >= 32768.0)
      output_sample = JKW_INT_NULL;
    else
      output_sample = static_cast<int16_t>(static_cast<int>(value));
  }

  const double rms = std::sqrt(energy / decimation);
  // The factor sqrt(2) puts a sine of amplitude 1 at 0 dB; silence gets the floor value, as its
  // logarithm is not finite.
  const double level = rms > 0.0 ? 20.0 * std::log10(rms * std::sqrt(2.0)) : -150.0;

  const int oldLoud = loud_count;
  // Uses this period's raw level, so one quiet period restarts the count, whereas the lock follows
  // the smoothed level.
  if (level > present_level_db)
    ++loud_count;
  else
    loud_count = 0;
  if (locked && output_sample == JKW_INT_NULL)
    carrier_settling = true;
  else if (!locked && level > present_level_db && oldLoud >= output_rate / 10)
    carrier_settling = true;
  else
    carrier_settling = false;

  // Moves 5% of the way per period: from -150 dB towards -30 dB the first step reaches -144 dB.
  level_db += (level - level_db) * 0.05;

  if (locked) {
    if (level_db < lost_level_db) {
      locked = 0;
      clean_count = 0;
    } else if (std::abs(static_cast<int>(output_sample)) > over_range_limit) {
      // The old count is compared, so at 24 frames the 25th over-range period in a row drops the
      // lock.
      const int before = over_range_count++;
      if (before >= over_range_frames) {
        over_range_count = 0;
        clean_count = 0;
        locked = 0;
      }
    } else {
      over_range_count = 0;
    }
  }

  // Loud periods are counted while unlocked; a quiet one starts the count again, except while the
  // smoothed level is still climbing from its reset value for the first time, so the head start
  // that init and reset give survives that climb.
  if (level_db > present_level_db)
    climbing_after_reset_ = false;
  if (!lockedAtOutput) {
    if (level_db > present_level_db && clean_count < output_rate)
      ++clean_count;
    else if (!climbing_after_reset_)
      clean_count = 0;
  }

  energy = 0.0;
  return true;
}

bool FMDemod::processSample(short sample) {
  return processSample(sample / 32767.0);
}

// Drops the per-sample answers, so after a buffer spanning several output periods only the last
// period's results can be read.
void FMDemod::processSampleBuffer(const short* samples, int count) {
  for (int i = 0; i < count; ++i)
    processSample(samples[i]);
}

int FMDemod::getAudioLevelPercent() const {
  // With present -60 and full -20, a level of -40 gives 50, and -10 gives 125, which is capped at
  // 100.
  const double p = (level_db - present_level_db) * 100.0 / (full_level_db - present_level_db);
  const int percent = units::sampleFromDouble<int>(p);
  if (std::isnan(p) || percent <= 0)
    return locked ? 1 : 0;
  return percent > 100 ? 100 : percent;
}

}  // namespace ritmova::zq
