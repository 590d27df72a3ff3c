// The recording devices: each kind's settings, the hardware lookups, the six-lead sample words
// and their saturation rule, the signal strength, disconnection, and input without a receiver.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/app/Device.h"
#include "platform/testing/Reset.h"
#include "recording/core/DefaultRecordingLogic.h"
#include "recording/core/Device.h"
#include "recording/core/ECGMonitor.h"
#include "tests/EcgRecordingTestSupport.h"
#include "tests/EcgToneSupport.h"

namespace ritmova::testing::recordingdevices {
namespace {

using namespace ritmova::testing::recording;
using ecgtone::CapturingReceiver;
using zq::AudioRecordingDevice;
using zq::LeadState;
using zq::QuillonDevice;
using Mode = zq::QuillonDevice::ECGMode;

// Feeds hand-made sample words and audio batches into the recording devices and checks the
// settings, frames and signal strength that come out. Input enters through ReceiveData or
// ReceiveAudioSamples and leaves through the device's receiver pointer, here a CapturingReceiver
// or, in the last test, an ECGMonitor. Input that arrives before the pointer is set is lost, so
// the order of those two steps matters. The machine identifier is shared platform state, so
// everything is reset before and after each test.
class EcgRecordingDevices : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }
};

// Packs a signed 14-bit sample (-8192 to 8191) above a two-bit status. The statuses used here come
// out as 0 On, 1 Off, 2 saturated and 3 Initializing. word(100, 0) gives 400, which the device
// reports as 200.
uint16_t word(int sample14, int status) {
  return static_cast<uint16_t>((sample14 << 2) | status);
}

TEST_F(EcgRecordingDevices, MachineIdentifierPicksTheAudioClass) {
  // iPhone9,1 differs from the first entry only in its last digit and still gets Default, so the
  // lookup cannot go by the family prefix alone.
  const std::vector<std::pair<const char*, AudioRecordingDevice>> cases = {
      {"iPhone9,2", AudioRecordingDevice::PhoneGroup1},
      {"iPhone9,4", AudioRecordingDevice::PhoneGroup1},
      {"iPhone7,1", AudioRecordingDevice::PhoneGroup2},
      {"Watch3,4", AudioRecordingDevice::Watch},
      {"iPhone9,1", AudioRecordingDevice::Default},
      {"x86_64", AudioRecordingDevice::Default},
  };
  for (const auto& [machine, expected] : cases) {
    // The identifier changes on every pass, so a lookup that remembered its first answer would
    // fail from the third case on.
    platform::Device::setMachineIdentifier(std::string(machine));
    EXPECT_EQ(zq::currentRecordingDevice(), expected) << machine;
  }
  // The pair is the on level followed by the off level, as the two settings of the quiet device
  // below confirm.
  EXPECT_EQ(zq::mainsNoiseThresholdsForDevice(AudioRecordingDevice::Quiet),
            std::make_pair(1800.0f, 1200.0f));
  EXPECT_EQ(zq::mainsNoiseThresholdsForDevice(AudioRecordingDevice::PhoneGroup1),
            std::make_pair(2200.0f, 1800.0f));
  zq::PulsorMobileDevice quiet(AudioRecordingDevice::Quiet, 44100);
  EXPECT_EQ(quiet.settings.mains_noise_on_level, 1800.0f);
  EXPECT_EQ(quiet.settings.mains_noise_off_level, 1200.0f);
  // A carrier counts as present from a level 3 dB above the one at which it counts as lost.
  EXPECT_EQ(quiet.demodulator().present_level_db, -60.0);
  EXPECT_EQ(quiet.demodulator().lost_level_db, -63.0);
}

TEST_F(EcgRecordingDevices, EachKindCarriesItsRecordingSettings) {
  zq::TessaroOneDevice monitor(AudioRecordingDevice::Default, 44100);
  zq::DorvanDevice dual(AudioRecordingDevice::Default, 48000);
  QuillonDevice six600(Mode::SixLead600, 44100);
  QuillonDevice single300(Mode::SingleLead300, 44100);
  // Mode 9 is expected to end up with the same settings as single lead at 300 Hz, and with
  // dual_lead() false.
  QuillonDevice unknown(static_cast<Mode>(9), 44100);
  struct Row {
    const zq::Device* device;
    bool leadII;
    zq::SampleRate rate;
    float mainsOn;
  };
  // Only lead II and the sample rate differ between the rows. The rows point at the devices above,
  // which outlive the loop.
  for (const Row& r : {Row{&monitor, false, zq::SampleRate::Hz300, 2200.0f},
                       Row{&dual, true, zq::SampleRate::Hz600, 2200.0f},
                       Row{&six600, true, zq::SampleRate::Hz600, 2200.0f},
                       Row{&single300, false, zq::SampleRate::Hz300, 2200.0f},
                       Row{&unknown, false, zq::SampleRate::Hz300, 2200.0f}}) {
    const zq::RecordingSettings& s = r.device->settings;
    EXPECT_TRUE(s.record_lead_i);
    EXPECT_EQ(s.record_lead_ii, r.leadII);
    EXPECT_EQ(s.sample_rate, r.rate);
    EXPECT_EQ(s.mains_noise_on_level, r.mainsOn);
    EXPECT_TRUE(s.record_audio);
    EXPECT_EQ(s.preview_filter, 4);
    EXPECT_EQ(s.filter_settle_ms, 2000);
    // At 300 Hz these limits are 3000 and 9000 frames.
    EXPECT_EQ(s.min_duration_ms, 10000);
    EXPECT_EQ(s.max_duration_ms, 30000);
    EXPECT_EQ(s.leads_off_grace_s, 0);
    EXPECT_EQ(s.mains_min_time_ms, 1000);
  }
  EXPECT_EQ(dual.settings.audio_sample_rate, 48000);
  EXPECT_FALSE(unknown.dual_lead());
  EXPECT_TRUE(six600.dual_lead());
}

TEST_F(EcgRecordingDevices, SixLeadWordsDecodeSampleAndStatus) {
  QuillonDevice device(Mode::SingleLead300, 44100);
  CapturingReceiver receiver;
  device.ReceiveData({0x7FFC});  // no receiver yet: dropped
  device.receiver = &receiver;
  // 0xFFFD is -3 as a signed word: the upper 14 bits give -1, doubled to -2, and the low bits give
  // status 1, Off. 0x7FFC holds 8191 with status 0, so 16382 and On.
  device.ReceiveData({0xFFFD, 0x7FFC, word(-8192, 3), word(100, 0)});
  // Four frames, not five: the word sent before the receiver was set was not kept for later.
  ASSERT_EQ(receiver.frames.size(), 4u);
  EXPECT_EQ(receiver.frames[0].lead_i, -2);
  EXPECT_EQ(receiver.frames[0].lead_i_state, LeadState::Off);
  EXPECT_EQ(receiver.frames[1].lead_i, 16382);
  EXPECT_EQ(receiver.frames[1].lead_i_state, LeadState::On);
  EXPECT_EQ(receiver.frames[2].lead_i, -16384);
  EXPECT_EQ(receiver.frames[2].lead_i_state, LeadState::Initializing);
  EXPECT_EQ(receiver.frames[3].lead_i, 200);
  // A single-lead mode fills lead II with the null value and Off in each frame, so a consumer can
  // tell "not measured" from a zero sample.
  for (const auto& f : receiver.frames) {
    EXPECT_EQ(f.lead_ii, zq::JKW_INT_NULL);
    EXPECT_EQ(f.lead_ii_state, LeadState::Off);
  }
}

TEST_F(EcgRecordingDevices, SaturatedWordsStayOnFor80Milliseconds) {
  struct Case {
    Mode mode;
    int limit;
  };
  // 80 ms is 0.08 x 300 = 24 words at 300 Hz and 48 at 600 Hz, so the limit has to follow the
  // mode's rate.
  for (const Case c : {Case{Mode::SingleLead300, 24}, Case{Mode::SingleLead600, 48}}) {
    QuillonDevice device(c.mode, 44100);
    CapturingReceiver receiver;
    device.receiver = &receiver;
    // One word more than the limit: words 0 to limit - 1 stay On and the word at index limit is
    // the first to turn Off.
    std::vector<uint16_t> words(c.limit + 1, word(5, 2));
    words.push_back(word(5, 0));  // any other status resets the count
    words.push_back(word(5, 2));
    device.ReceiveData(words);
    for (int i = 0; i < c.limit; ++i)
      EXPECT_EQ(receiver.frames[i].lead_i_state, LeadState::On) << i;
    EXPECT_EQ(receiver.frames[c.limit].lead_i_state, LeadState::Off);
    // Index limit + 2 is the saturated word after the reset. It counts as the first of a new run
    // and is On again.
    EXPECT_EQ(receiver.frames[c.limit + 2].lead_i_state, LeadState::On);
    // The flag describes the current run, which is one word long here, not the worst run seen.
    EXPECT_FALSE(device.saturation_threshold_exceeded());
  }

  // In pairs, a saturated lead II counts for lead I too.
  QuillonDevice six(Mode::SixLead300, 44100);
  CapturingReceiver receiver;
  six.receiver = &receiver;
  std::vector<uint16_t> pairs;
  // One pair makes one frame, so 25 pairs pass the 24-frame limit on the last of them, just as
  // single words do.
  for (int i = 0; i < 25; ++i) {
    pairs.push_back(word(1, 0));
    pairs.push_back(word(2, 2));
  }
  pairs.push_back(word(3, 0));  // an odd last word is left out
  six.ReceiveData(pairs);
  ASSERT_EQ(receiver.frames.size(), 25u);
  EXPECT_EQ(receiver.frames[23].lead_ii_state, LeadState::On);
  EXPECT_EQ(receiver.frames[24].lead_i_state, LeadState::On);  // status 0 stays On
  EXPECT_EQ(receiver.frames[24].lead_ii_state, LeadState::Off);
  EXPECT_EQ(receiver.frames[24].lead_i, 2);
  EXPECT_EQ(receiver.frames[24].lead_ii, 4);
  // The last whole pair was still saturated. The odd word after it has status 0 but does not reset
  // the count.
  EXPECT_TRUE(six.saturation_threshold_exceeded());
}

TEST_F(EcgRecordingDevices, RssiMapsOntoTheStrengthScale) {
  QuillonDevice device(Mode::SingleLead300, 44100);
  // The scale is linear from -100 (0) to -40 (100) and clamped at both ends: -64 lies 36 of 60
  // steps up, which is 60. NaN has to be caught before the conversion, since turning it into an
  // unsigned integer is undefined.
  const std::vector<std::pair<float, unsigned>> cases = {
      {-100.0f, 0},
      {-40.0f, 100},
      {-70.0f, 50},
      {-130.0f, 0},
      {0.0f, 100},
      {-64.0f, 60},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {-std::numeric_limits<float>::infinity(), 0}};
  for (const auto& [rssi, strength] : cases) {
    device.UpdateRSSI(rssi);
    EXPECT_EQ(device.signal_strength(), strength) << rssi;
  }
  CapturingReceiver receiver;
  device.receiver = &receiver;
  // An RSSI update alone sends nothing to the receiver; the value travels with the next frame.
  device.UpdateRSSI(-70.0f);
  device.ReceiveData({word(1, 0)});
  device.DeviceDisconnected();
  // The data frame carries 50. The disconnection adds a frame of its own with strength 0, a null
  // sample and Off.
  EXPECT_EQ(receiver.strengths, (std::vector<unsigned>{50, 0}));
  EXPECT_EQ(receiver.frames[1].lead_i, zq::JKW_INT_NULL);
  EXPECT_EQ(receiver.frames[1].lead_i_state, LeadState::Off);
  // Audio samples still reach the receiver after the disconnection.
  device.ReceiveAudioSamples({0.1f, 0.2f});
  EXPECT_EQ(receiver.audioSamples, 2u);
}

TEST_F(EcgRecordingDevices, AudioKindsDropInputUntilAReceiverIsSet) {
  zq::PulsorMobileDevice single(AudioRecordingDevice::Default, 44100);
  zq::DorvanDevice dual(AudioRecordingDevice::Default, 48000);
  // A tenth of a second at 44100. One 300 Hz frame takes 147 audio samples, so the batch makes
  // 4410 / 147 = 30 frames. A constant level carries no tone, so each of those frames has a null
  // sample.
  const std::vector<float> batch(4410, 0.25f);
  single.ReceiveAudioSamples(batch);
  dual.ReceiveAudioSamples(batch);
  // The count stays at zero because the batch was dropped before it reached the demodulator.
  EXPECT_EQ(single.demodulator().input_count, 0);
  EXPECT_EQ(dual.leadIDemodulator().input_count, 0);
  CapturingReceiver receiver;
  single.receiver = &receiver;
  single.ReceiveAudioSamples(batch);
  EXPECT_EQ(receiver.audioSamples, 4410u);
  EXPECT_EQ(receiver.frames.size(), 30u);
  for (const auto& f : receiver.frames)
    EXPECT_EQ(f.lead_i, zq::JKW_INT_NULL);
}

// Disconnection during a recording ends it as contact loss, saved only past the minimum span.
TEST_F(EcgRecordingDevices, DisconnectionEndsARecordingByTheMinimumRule) {
  // The minimum of 10000 ms is 3000 frames at 300 Hz, so these are the last length that fails and
  // the first that is saved.
  for (const int storedFrames : {2999, 3000}) {
    QuillonDevice device(Mode::SingleLead300, 44100);
    auto journal = std::make_shared<Journal>();
    auto events = std::make_unique<JournalEvents>(journal);
    auto store = std::make_unique<JournalPersistence>(journal);
    // Taken before the move below; the monitor owns the store from then on, and the pointer is
    // good only while the monitor lives.
    JournalPersistence* storePtr = store.get();
    zq::ECGMonitor monitor(std::make_unique<zq::DefaultRecordingLogic>(device.settings),
                           std::move(store), std::move(events));
    device.receiver = &monitor;
    // The first 601 frames cover the 2000 ms settling time (600 frames at 300 Hz) and the start
    // itself. Only what follows is stored.
    device.ReceiveData(std::vector<uint16_t>(601 + storedFrames, word(0, 0)));
    device.DeviceDisconnected();
    EXPECT_EQ(storePtr->frames.size(), static_cast<size_t>(storedFrames));
    const auto ends = journal->only({"RecordingComplete", "RecordingFailed"});
    // Exactly one end is allowed: a disconnection must not report both a failure and a completion.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].what, storedFrames == 3000
                                ? "RecordingComplete 2 Recording ended: leads off."
                                : "RecordingFailed 2 Recording ended early: leads off.");
  }
}

}  // namespace
}  // namespace ritmova::testing::recordingdevices
