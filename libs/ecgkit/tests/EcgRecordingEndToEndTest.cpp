// A whole recording from sound: a synthesised single-lead recorder tone through the device and
// the monitor with the device's settings, into the files a person's recording leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Device.h"
#include "platform/testing/Reset.h"
#include "recording/core/DefaultRecordingLogic.h"
#include "recording/core/Device.h"
#include "recording/core/ECGMonitor.h"
#include "recording/core/JKWPersistence.h"
#include "recording/core/JKWReader.h"
#include "tests/EcgRecordingTestSupport.h"
#include "tests/EcgToneSupport.h"
#include "tests/JKWTestFiles.h"

namespace ritmova::testing::endtoend {
namespace {

using namespace ritmova::testing::recording;

// Forwards to the monitor and numbers the frames, so the journal knows which one is processed.
class NumberingReceiver : public zq::ECGDataReceiver {
 public:
  NumberingReceiver(zq::ECGMonitor& monitor, Journal& journal) : m_(monitor), j_(journal) {}
  void ReceiveAudioSample(float sample) override { m_.ReceiveAudioSample(sample); }
  void ReceiveFrame(const zq::ECGFrame& frame, unsigned int strength) override {
    m_.ReceiveFrame(frame, strength);
    ++j_.frame;
  }

 private:
  zq::ECGMonitor& m_;
  Journal& j_;
};

class EcgRecordingEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }
};

TEST_F(EcgRecordingEndToEnd, FortySecondsOfToneMakeOneThirtySecondRecording) {
  platform::Device::setMachineIdentifier(std::string("iPhone9,2"));
  const sim::ecg::SyntheticEcg ecg = ecgtone::cleanEcg(300, 40.0, 21);
  sim::EcgToneSynthesiser::Settings toneSettings;
  toneSettings.sampleRate = 44100;
  toneSettings.levelDb = -40;
  sim::EcgToneSynthesiser tone(toneSettings, ecg.ecgMillivolts, 300);

  jkwfiles::TempFolder folder;
  zq::PulsorMobileDevice device(zq::currentRecordingDevice(), 44100);
  EXPECT_EQ(device.demodulator().present_level_db, -70.0);
  auto journal = std::make_shared<Journal>();
  auto events = std::make_unique<JournalEvents>(journal);
  JournalEvents* ev = events.get();
  zq::ECGMonitor monitor(
      std::make_unique<zq::DefaultRecordingLogic>(device.settings),
      std::make_unique<zq::JKWPersistence>(device.settings, folder.path(""), "PHONE", "iPhone",
                                           "1.0", "recorder", ""),
      std::move(events));
  NumberingReceiver receiver(monitor, *journal);
  device.receiver = &receiver;
  while (tone.position() < tone.waveformSamples())
    device.ReceiveAudioSamples(tone.next(1024));

  const auto started = journal->only({"RecordingStarted"});
  const auto completed = journal->only({"RecordingComplete", "RecordingFailed"});
  ASSERT_EQ(started.size(), 1u);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0].what, "RecordingComplete 1 Recording ended: max duration.");
  EXPECT_EQ(completed[0].frame - started[0].frame, 9000);
  EXPECT_LT(started[0].frame, 300 + 601);  // locked well within a second, then settled

  const zq::JKWReader plain(ev->locations[0]);
  const zq::JKWReader enhanced(ev->locations[1]);
  ASSERT_EQ(plain.status(), 0);
  ASSERT_EQ(enhanced.status(), 0);
  EXPECT_EQ(plain.GetECGSampleCount(zq::ECGLead::LeadI), 9000);
  EXPECT_EQ(enhanced.GetECGSampleCount(zq::ECGLead::LeadI), 9000);
  EXPECT_EQ(plain.num_leads(), 1);
  EXPECT_EQ(static_cast<uint8_t>(plain.flags()), 0x12);
  EXPECT_EQ(static_cast<uint8_t>(enhanced.flags()), 0x52);
  EXPECT_EQ(plain.mains_frequency(), zq::MainsFrequency::Hz60);
  EXPECT_EQ(plain.recorder_hardware(), "recorder");

  // Frame k of the device stands for the synthesised sample k; the recording began at the frame
  // of RecordingStarted.
  const int start = started[0].frame;
  zq::BeatSeries series;
  plain.GetAnnotations(series);
  const std::vector<uint32_t> offsets = series.BeatOffsets();
  int beatsInside = 0;
  for (const auto& label : ecg.beats) {
    const int at = label.sample - start;
    if (at < 0 || at >= 9000)
      continue;
    ++beatsInside;
    if (at < 7 || at >= 9000 - 6)
      continue;
    const auto nearest =
        std::min_element(offsets.begin(), offsets.end(), [&](uint32_t a, uint32_t b) {
          return std::abs(static_cast<int>(a) - at) < std::abs(static_cast<int>(b) - at);
        });
    ASSERT_NE(nearest, offsets.end());
    EXPECT_LE(std::abs(static_cast<int>(*nearest) - at), 15) << "beat at " << at;  // 50 ms
  }
  EXPECT_NEAR(static_cast<int>(offsets.size()), beatsInside, 1);
  zq::BeatSeries enhancedSeries;
  enhanced.GetAnnotations(enhancedSeries);
  EXPECT_EQ(enhancedSeries.BeatOffsets(), offsets);

  // The monitor saw the beats live too.
  EXPECT_GE(ev->beats.size(), static_cast<size_t>(beatsInside));
  const int rate = ev->beats.back().first;
  EXPECT_NEAR(rate, 72, 2);
}

// The recorder taken off midway: the tone stops some frames into the recording. A span short of
// the ten-second minimum is discarded; a longer one is saved without its last second.
TEST_F(EcgRecordingEndToEnd, ToneStoppingMidwayEndsTheRecordingByTheMinimumRule) {
  struct Case {
    int framesRecorded;  // frames after RecordingStarted when the tone stops
    std::string outcome;
  };
  const std::vector<Case> cases = {
      {1500, "RecordingFailed 2 Recording ended early: leads off."},
      {2990, "RecordingFailed 2 Recording ended early: leads off."},
      {3100, "RecordingComplete 2 Recording ended: leads off."},
      {6000, "RecordingComplete 2 Recording ended: leads off."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framesRecorded);
    platform::testing::resetAll();
    platform::Device::setMachineIdentifier(std::string("iPhone9,2"));
    const sim::ecg::SyntheticEcg ecg = ecgtone::cleanEcg(300, 40.0, 21);
    sim::EcgToneSynthesiser::Settings toneSettings;
    toneSettings.sampleRate = 44100;
    toneSettings.levelDb = -40;
    sim::EcgToneSynthesiser tone(toneSettings, ecg.ecgMillivolts, 300);

    jkwfiles::TempFolder folder;
    zq::PulsorMobileDevice device(zq::currentRecordingDevice(), 44100);
    auto journal = std::make_shared<Journal>();
    auto events = std::make_unique<JournalEvents>(journal);
    JournalEvents* ev = events.get();
    zq::ECGMonitor monitor(
        std::make_unique<zq::DefaultRecordingLogic>(device.settings),
        std::make_unique<zq::JKWPersistence>(device.settings, folder.path(""), "PHONE", "iPhone",
                                             "1.0", "recorder", ""),
        std::move(events));
    NumberingReceiver receiver(monitor, *journal);
    device.receiver = &receiver;

    int stopAt = -1;
    while (tone.position() < tone.waveformSamples()) {
      const auto started = journal->only({"RecordingStarted"});
      if (!started.empty() && stopAt < 0)
        stopAt = started[0].frame + c.framesRecorded;
      if (stopAt >= 0 && journal->frame >= stopAt)
        break;
      device.ReceiveAudioSamples(tone.next(147));
    }
    ASSERT_GE(stopAt, 0) << "no recording started";
    for (int second = 0; second < 3; ++second)
      device.ReceiveAudioSamples(std::vector<float>(44100, 0.0f));

    const auto completed = journal->only({"RecordingComplete", "RecordingFailed"});
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].what, c.outcome);
    EXPECT_LE(completed[0].frame - stopAt, 30);  // acted on within 100 ms of the silence
    std::vector<std::string> jkwFiles;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path(""))) {
      if (entry.path().extension() == ".jkw")
        jkwFiles.push_back(entry.path().filename().string());
    }
    std::sort(jkwFiles.begin(), jkwFiles.end());
    if (c.outcome.rfind("RecordingFailed", 0) == 0) {
      EXPECT_TRUE(jkwFiles.empty());
    }
    if (c.outcome.rfind("RecordingComplete", 0) == 0) {
      ASSERT_EQ(jkwFiles.size(), 2u);
      const zq::JKWReader plain(ev->locations[0]);
      ASSERT_EQ(plain.status(), 0);
      // The span runs to the frame of the contact loss; the file holds it less the last second,
      // and less the few frames the fading carrier gave no sample for.
      const int span = completed[0].frame - (stopAt - c.framesRecorded);
      const int stored = static_cast<int>(plain.GetECGSampleCount(zq::ECGLead::LeadI));
      EXPECT_LE(stored, span - 300);
      EXPECT_GE(stored, span - 300 - 30);
      EXPECT_GE(stored, c.framesRecorded - 300);
    }
  }
}

}  // namespace
}  // namespace ritmova::testing::endtoend
