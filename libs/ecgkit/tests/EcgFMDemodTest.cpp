// The audio FM demodulator: its configuration checks, derived limits, locking and losing the
// carrier, the missing-sample rule, the level, and demodulation of synthesised recorder tones.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "recording/core/AudioBandPassFilter.h"
#include "recording/core/Device.h"
#include "recording/core/FMDemod.h"
#include "tests/EcgToneSupport.h"

namespace ritmova::testing::fmdemod {
namespace {

using namespace ritmova::testing::ecgtone;
using zq::FMDemod;

// A pure tone of frequency hz at amplitude (peak), phase-continuous across calls.
class ToneSource {
 public:
  // The rate is in samples a second and must be the rate the demodulator under test expects, since
  // it alone sets how far the phase moves for a given frequency.
  explicit ToneSource(double rate) : rate_(rate) {}
  double next(double hz, double amplitude) {
    const double value = amplitude * std::sin(phase_);
    // The phase advances after the value is taken, so the first sample is 0 and a new frequency
    // bends the wave without a jump. At 19000 Hz and 44100 samples a second the step is about
    // 2.707 radians.
    phase_ += 2 * std::numbers::pi * hz / rate_;
    return value;
  }

 private:
  double rate_;
  double phase_ = 0.0;
};

// Feeds the tone until the demodulator locks; answers the output periods it took, or -1.
int periodsToLock(FMDemod& demod, ToneSource& tone, double hz, int limit) {
  int periods = 0;
  while (periods < limit) {
    // processSample answers true only when an output period is complete, so the limit counts
    // output periods and not audio samples. The lock is looked at only at those moments. The peak
    // of 0.1 is a level of -20 dB.
    if (demod.processSample(tone.next(hz, 0.1))) {
      ++periods;
      if (demod.locked)
        return periods;
    }
  }
  return -1;
}

TEST(EcgFMDemod, InitAcceptsOnlyTheServedConfigurations) {
  // An empty error means that init must succeed; otherwise the text is the exact message it must
  // throw.
  struct Case {
    int input, output, carrier, mode;
    std::optional<std::string> error;
  };
  // A whole ratio of rates is needed but does not suffice: 44100/600 is 73.5 and is refused,
  // 44100/300 is 147 and 48000/600 is 80, yet 32000/320 is 100 and is refused too. The last two
  // rows pass the configuration check and fail later, when the band-pass filter finds no set for
  // that mix of rate, carrier and mode.
  const std::vector<Case> cases = {
      {44100, 600, 19000, 0, "FMDemod configuration is not supported"},
      {44100, 300, 19000, 0, std::nullopt},
      {48000, 600, 19000, 0, std::nullopt},
      {48000, 600, 19000, 1, std::nullopt},
      {48000, 600, 21000, 1, std::nullopt},
      {48000, 600, 20000, 1, "FMDemod configuration is not supported"},
      {32000, 320, 19000, 0, "FMDemod configuration is not supported"},
      {48000, 600, 21000, 0, "Invalid AudioBandPassFilter parameters"},
      {44100, 300, 19000, 1, "Invalid AudioBandPassFilter parameters"},
  };
  for (const Case& c : cases) {
    // Each row gets a fresh demodulator, so a refused init leaves nothing behind for the next row.
    FMDemod demod;
    demod.input_rate = c.input;
    demod.output_rate = c.output;
    demod.carrier_hz = c.carrier;
    demod.carrier_mode = c.mode;
    std::optional<std::string> error;
    try {
      demod.init();
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    // Comparing the optionals catches both kinds of mismatch: an exception where none is due, and
    // a refusal that did not come or came with other words.
    EXPECT_EQ(error, c.error) << c.input << "/" << c.output << " " << c.carrier << " mode "
                              << c.mode;
  }
  try {
    // The coefficients are taken in groups of three, so four leave an incomplete group.
    zq::LowPassDemodFilter filter({1.0, 2.0, 3.0, 4.0});
    FAIL() << "four coefficients were taken";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "Invalid LowPassDemodFilter parameters. Number of coefficients must be "
                 "multiple of 3");
  }
  // An unserved frequency gives a null pointer here, not an exception, so a caller of Create has
  // to check the result.
  EXPECT_EQ(zq::LowPassDemodFilter::Create(20000, false), nullptr);
  // A filter without coefficients gives silence; it does not pass its input through.
  zq::AudioBandPassFilter empty(std::vector<double>{});
  EXPECT_EQ(empty.filterSample(0.7), 0.0);
}

TEST(EcgFMDemod, DevicesConfigureTheWorkedFigures) {
  zq::PulsorMobileDevice single(zq::AudioRecordingDevice::Default, 44100);
  const FMDemod& s = single.demodulator();
  // 44100 / 147 gives 300 outputs a second, so the 24 over-range frames below last 80 ms. The dual
  // device has 48 frames at 600 a second, which is the same 80 ms.
  EXPECT_EQ(s.decimation, 147);
  EXPECT_EQ(s.over_range_limit, 10000);
  EXPECT_EQ(s.over_range_frames, 24);
  // The band is the 19000 Hz carrier with 1600 Hz on either side.
  EXPECT_EQ(s.band_low_hz, 17400);
  EXPECT_EQ(s.band_high_hz, 20600);

  zq::DorvanDevice dual(zq::AudioRecordingDevice::PhoneGroup1, 44100);
  const FMDemod& one = dual.leadIDemodulator();
  const FMDemod& two = dual.leadIIDemodulator();
  for (const FMDemod* d : {&one, &two}) {
    EXPECT_EQ(d->input_rate, 48000);  // whatever the audio rate given
    // 48000 / 80 gives 600 outputs a second for each lead.
    EXPECT_EQ(d->decimation, 80);
    EXPECT_EQ(d->over_range_limit, 14000);
    EXPECT_EQ(d->over_range_frames, 48);
  }
  EXPECT_EQ(one.band_low_hz, 20300);
  EXPECT_EQ(one.band_high_hz, 21700);
  EXPECT_EQ(two.band_low_hz, 18300);
  EXPECT_EQ(two.band_high_hz, 19700);
  // Lead I's levels are 20 dB below the device's.
  EXPECT_EQ(one.present_level_db, -90.0);
  EXPECT_EQ(two.present_level_db, -70.0);
  EXPECT_EQ(one.lost_level_db, -95.0);
  EXPECT_EQ(two.full_level_db, -50.0);
}

TEST(EcgFMDemod, FirstLockAfterInitNeedsTwentyPeriodsAfterFullResetAWholeSecond) {
  FMDemod demod;
  demod.init();
  // One tone runs through all three locks, so its phase differs at each start; the counts must
  // still agree exactly.
  ToneSource tone(44100);
  const int afterInit = periodsToLock(demod, tone, 19000, 2000);
  ASSERT_GT(afterInit, 20);
  EXPECT_LT(afterInit, 60);  // the climb of the smoothed level from -150 dB, then 20 periods

  demod.fullReset();
  const int afterFullReset = periodsToLock(demod, tone, 19000, 2000);
  // The climb of the level takes equally long both times and cancels out. What remains is the
  // required run of good periods: 300, a second at 300 outputs, against 20.
  EXPECT_EQ(afterFullReset - afterInit, 300 - 20);

  // The plain reset brings back the short run of 20, unlike fullReset.
  demod.reset();
  EXPECT_EQ(periodsToLock(demod, tone, 19000, 2000), afterInit);
}

TEST(EcgFMDemod, FarBelowTheCarrierGivesNoSampleAndSettlingThenLosesLock) {
  FMDemod demod;
  demod.init();
  ToneSource tone(44100);
  ASSERT_GT(periodsToLock(demod, tone, 19000, 2000), 0);
  // Thirty periods on the exact carrier let the output settle near zero before the frequency
  // jumps.
  for (int periods = 0; periods < 30;)
    if (demod.processSample(tone.next(19000, 0.1)))
      ++periods;
  EXPECT_NEAR(demod.output_sample, 0, 5);

  // 3400 Hz below: an offset of -34000 units does not fit 16 bits.
  int missing = 0;
  int periods = 0;
  bool lost = false;
  while (periods < 60 && !lost) {
    if (!demod.processSample(tone.next(15600, 0.5)))
      continue;
    ++periods;
    // The lock is part of the condition so that only gaps within a held lock count; the period in
    // which the lock goes adds to periods but not to missing.
    if (demod.locked && demod.output_sample == zq::JKW_INT_NULL) {
      ++missing;
      EXPECT_TRUE(demod.carrier_settling);
    }
    lost = !demod.locked;
  }
  EXPECT_GT(missing, 10);
  EXPECT_TRUE(lost);  // over range for more than 24 outputs
  // The bound leaves six periods beyond the 24 allowed ones for the filters to follow the jump.
  EXPECT_LE(periods, 30);
}

TEST(EcgFMDemod, LevelPercentOfSilenceAndOfAFadingLockedCarrier) {
  FMDemod demod;
  demod.init();
  for (int i = 0; i < 44100; ++i)
    demod.processSample(0.0);
  // One second of zeros has a finite level, the floor of -150 dB, so the logarithm of zero never
  // shows.
  EXPECT_EQ(demod.level_db, -150.0);
  EXPECT_EQ(demod.getAudioLevelPercent(), 0);
  EXPECT_EQ(demod.locked, 0);

  ToneSource tone(44100);
  ASSERT_GT(periodsToLock(demod, tone, 19000, 2000), 0);
  // The lock comes while the smoothed level is still climbing, so another second passes before the
  // percentage is read.
  for (int periods = 0; periods < 300;)
    if (demod.processSample(tone.next(19000, 0.1)))
      ++periods;
  EXPECT_EQ(demod.getAudioLevelPercent(), 100);  // -20 dB is above full (-33 dB)

  // A carrier at -56 dB: the smoothed level settles between the present (-53) and lost (-58)
  // levels, and the lock holds.
  const double quiet = std::pow(10.0, -56.0 / 20.0);
  bool sawQuietLock = false;
  for (int periods = 0; periods < 300;) {
    if (!demod.processSample(tone.next(19000, quiet)))
      continue;
    ++periods;
    // Until the smoothed level has sunk below the present level there is nothing to check. The
    // flag proves that this branch ran, as the loop would otherwise pass without testing anything.
    if (demod.level_db < demod.present_level_db) {
      ASSERT_EQ(demod.locked, 1);
      sawQuietLock = true;
      // A locked carrier this weak still shows 1, which keeps it apart from the 0 of no lock.
      EXPECT_EQ(demod.getAudioLevelPercent(), 1);
    }
  }
  EXPECT_TRUE(sawQuietLock);
  for (int i = 0; i < 44100 && demod.locked; ++i)
    demod.processSample(0.0);
  EXPECT_EQ(demod.locked, 0);
  EXPECT_EQ(demod.getAudioLevelPercent(), 0);
}

TEST(EcgFMDemod, ADetectorWithoutCrossingsRaisesTheEstimateByHalfTheOther) {
  FMDemod demod;
  // The band-pass filter mixes neighbouring samples and would carry the tone into the samples that
  // must hold still.
  demod.use_band_pass = false;
  demod.init();
  // Every second sample (those of the first detector) holds still; the others carry 19000 Hz.
  for (int n = 0; n < 44100; ++n) {
    const double tone = std::sin(2 * std::numbers::pi * 19000.0 * n / 44100.0);
    demod.processSample(n % 2 == 1 ? 0.5 : tone);
  }
  // Every second sample is a rate of 22050 Hz, at which 19000 Hz appears as 22050 - 19000 = 3050
  // Hz. With one detector counting nothing the mean is 1525, and 22050 - 1525 = 20525.
  EXPECT_NEAR(demod.frequency_hz, 20525.0, 2.0);
}

TEST(EcgFMDemod, UpsampledNarrowModeLocksOnBothCarriers) {
  for (int carrier : {19000, 21000}) {
    FMDemod demod;
    demod.input_rate = 48000;
    demod.output_rate = 600;
    demod.carrier_hz = carrier;
    demod.deviation_hz = 100;
    demod.carrier_mode = 2;
    demod.init();
    ToneSource tone(48000);
    // The tone sits 50 Hz above the carrier, so the output has a known value other than zero: 50 /
    // 0.05 = 1000 units.
    EXPECT_GT(periodsToLock(demod, tone, carrier + 50, 3000), 0) << carrier;
    for (int periods = 0; periods < 600;)
      if (demod.processSample(tone.next(carrier + 50, 0.1)))
        ++periods;
    EXPECT_EQ(demod.locked, 1) << carrier;
    EXPECT_NEAR(demod.output_sample, 1000, 100) << carrier;  // 50 Hz at 0.05 Hz a unit
  }
}

TEST(EcgFMDemod, SynthesisedSingleLeadToneDemodulatesToItsSource) {
  const sim::ecg::SyntheticEcg ecg = cleanEcg(300, 12.0);
  sim::EcgToneSynthesiser::Settings settings;
  settings.sampleRate = 44100;
  settings.levelDb = -30;
  sim::EcgToneSynthesiser synth(settings, ecg.ecgMillivolts, 300);
  zq::PulsorMobileDevice device(zq::AudioRecordingDevice::Default, 44100);
  CapturingReceiver receiver;
  device.receiver = &receiver;
  // Blocks of 1000 samples are no multiple of the 147 in an output period, so periods run across
  // calls and the device must keep its state between them.
  while (synth.position() < synth.waveformSamples())
    device.ReceiveAudioSamples(synth.next(1000));

  std::vector<double> out;
  size_t firstOn = 0;
  for (size_t j = 0; j < receiver.frames.size(); ++j) {
    const auto& f = receiver.frames[j];
    // Zero doubles as "not found yet", which is why firstOn must be above 0 afterwards.
    if (f.lead_i_state == zq::LeadState::On && firstOn == 0)
      firstOn = j;
    // A unit is 0.0005 mV. A null value becomes 0 and is not skipped, so that index j stays the
    // same moment in the output and in the source.
    out.push_back(f.lead_i == zq::JKW_INT_NULL ? 0.0 : f.lead_i * 0.0005);
  }
  ASSERT_GT(firstOn, 0u);
  EXPECT_LT(firstOn, 150u);  // locked within half a second
  for (size_t j = firstOn; j < receiver.frames.size(); ++j)
    ASSERT_EQ(receiver.frames[j].lead_i_state, zq::LeadState::On) << j;
  EXPECT_EQ(receiver.audioSamples, synth.position());
  // The integer division drops a last incomplete period, which gives no frame.
  EXPECT_EQ(receiver.frames.size(), synth.position() / 147);

  // The comparison leaves out the first half second after the lock and the last 10 frames, where
  // filters settle or the tone ends.
  const LeadMatch match = matchLead(out, ecg.ecgMillivolts, firstOn + 150, out.size() - 10);
  EXPECT_GE(match.correlation, 0.99);
  EXPECT_LE(match.rmsMv, 0.05);
  EXPECT_LT(std::fabs(match.lag), 3.0);
}

TEST(EcgFMDemod, ACarrierFadingBelowTheLostLevelLosesLock) {
  const sim::ecg::SyntheticEcg ecg = cleanEcg(300, 10.0);
  sim::EcgToneSynthesiser::Settings settings;
  settings.levelDb = -30;
  // From -30 dB at 3 s the level passes -58 dB after 2.8 s of fading, at 5.8 s, and -66 dB at 6.6
  // s. The lock must go between those two moments.
  settings.fades = {{3.0, 6.0, -90.0}};  // 10 dB a second
  sim::EcgToneSynthesiser synth(settings, ecg.ecgMillivolts, 300);
  zq::PulsorMobileDevice device(zq::AudioRecordingDevice::Default, 44100);
  CapturingReceiver receiver;
  device.receiver = &receiver;
  while (synth.position() < synth.waveformSamples())
    device.ReceiveAudioSamples(synth.next(441));

  std::optional<size_t> lockedFrom, lostAt;
  for (size_t j = 0; j < receiver.frames.size(); ++j) {
    const bool on = receiver.frames[j].lead_i_state == zq::LeadState::On;
    if (on && !lockedFrom)
      lockedFrom = j;
    // Frames before the first lock are off as well, so a loss counts only once a lock was seen.
    if (lockedFrom && !on && !lostAt)
      lostAt = j;
  }
  ASSERT_TRUE(lockedFrom && lostAt);
  // Frame j is complete only at the end of its period, hence the one added: frame 299 ends at 1.0
  // s.
  const double lostSeconds = static_cast<double>(*lostAt + 1) / 300.0;
  // The smoothed level lags the carrier's: the lock goes only once the carrier is below -58 dB,
  // and soon after.
  EXPECT_LT(synth.levelDbAt(lostSeconds), -58.0);
  EXPECT_GT(synth.levelDbAt(lostSeconds), -66.0);
  // The carrier does not come back, so from the loss onwards no frame may carry a value.
  for (size_t j = *lostAt; j < receiver.frames.size(); ++j)
    ASSERT_EQ(receiver.frames[j].lead_i, zq::JKW_INT_NULL);
}

TEST(EcgFMDemod, DualCarrierToneGivesBothLeadsAt600Hz) {
  const sim::ecg::SyntheticEcg one = cleanEcg(600, 8.0, 11);
  std::vector<double> leadII = one.ecgMillivolts;
  // With equal leads a mix-up of the two carriers would go unnoticed.
  for (size_t i = 0; i < leadII.size(); ++i)  // a different lead: larger, with a slow wave
    leadII[i] = 1.5 * leadII[i] + 0.3 * std::sin(2 * std::numbers::pi * 0.7 * i / 600.0);
  sim::EcgToneSynthesiser::Settings settings;
  settings.sampleRate = 48000;
  settings.dualLead = true;
  settings.levelDb = -30;
  sim::EcgToneSynthesiser synth(settings, one.ecgMillivolts, 600, leadII);
  zq::DorvanDevice device(zq::AudioRecordingDevice::Default, 48000);
  CapturingReceiver receiver;
  device.receiver = &receiver;
  while (synth.position() < synth.waveformSamples())
    device.ReceiveAudioSamples(synth.next(960));

  EXPECT_EQ(receiver.frames.size(), synth.position() / 80);
  std::vector<double> outI, outII;
  size_t firstOn = 0;
  for (size_t j = 0; j < receiver.frames.size(); ++j) {
    const auto& f = receiver.frames[j];
    // Both leads must be on in the same frame, as one firstOn serves for both comparisons.
    if (firstOn == 0 && f.lead_i_state == zq::LeadState::On && f.lead_ii_state == zq::LeadState::On)
      firstOn = j;
    outI.push_back(f.lead_i == zq::JKW_INT_NULL ? 0.0 : f.lead_i * 0.0005);
    outII.push_back(f.lead_ii == zq::JKW_INT_NULL ? 0.0 : f.lead_ii * 0.0005);
  }
  ASSERT_GT(firstOn, 0u);
  // A whole second is left out here, 600 frames at 600 a second.
  const size_t from = firstOn + 600;
  const LeadMatch a = matchLead(outI, one.ecgMillivolts, from, outI.size() - 20);
  const LeadMatch b = matchLead(outII, leadII, from, outII.size() - 20);
  EXPECT_GE(a.correlation, 0.99);
  EXPECT_GE(b.correlation, 0.99);
  EXPECT_LE(a.rmsMv, 0.05);
  // Lead II is 1.5 times as large, and so is its allowed error: 1.5 * 0.05 = 0.075.
  EXPECT_LE(b.rmsMv, 0.075);
}

}  // namespace
}  // namespace ritmova::testing::fmdemod
