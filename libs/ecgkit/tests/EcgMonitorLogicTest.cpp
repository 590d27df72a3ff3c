// The recording logic and the monitor on scripted frames: when a recording starts, how it ends,
// noise episodes, the order of events, progress, storing, and the derived limb leads.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "recording/core/DefaultRecordingLogic.h"
#include "recording/core/DerivedLeads.h"
#include "recording/core/ECGMonitor.h"
#include "tests/EcgRecordingTestSupport.h"

namespace ritmova::testing::monitorlogic {
namespace {

using namespace ritmova::testing::recording;
using zq::ECGFrame;
using zq::LeadState;
using zq::Noise;
using A = zq::RecordingAction;

ECGFrame leadFrame(LeadState i, LeadState ii = LeadState::Off, Noise noise = Noise::None) {
  ECGFrame f;
  f.lead_i = i == LeadState::On ? 0 : zq::JKW_INT_NULL;
  f.lead_i_state = i;
  f.lead_i_noise = noise;
  f.lead_ii = ii == LeadState::On ? 0 : zq::JKW_INT_NULL;
  f.lead_ii_state = ii;
  return f;
}

const ECGFrame kOn = leadFrame(LeadState::On);
const ECGFrame kOff = leadFrame(LeadState::Off);
const ECGFrame kInit = leadFrame(LeadState::Initializing);
// Contact is as good as in kOn and just the noise flag differs, so a script that switches between
// the two changes nothing but the noise.
const ECGFrame kNoisy = leadFrame(LeadState::On, LeadState::Off, Noise::Mains);

struct Segment {
  int count;
  ECGFrame frame;
};

// adjust changes the default settings before the logic is built from them. The segments of script
// run back to back, so frame numbers in expected count across their borders: after {3601, kOn} the
// first kOff is frame 3602.
struct LogicCase {
  const char* name;
  std::function<void(zq::RecordingSettings&)> adjust;
  std::vector<Segment> script;
  std::vector<std::pair<int, A>> expected;  // (frame counted from 1, action)
};

// Compares whole lists, so an extra action or a changed order within one frame breaks a case too.
// Noise lasts at least 334 frames from its onset: 101 + 334 = 435, and a new wait of 601 frames
// starts the recording at 1036. Longer noise ends on its first clean frame, as at 14102, and the
// recording is then saved because 3500 frames (602 to 4101) came before the onset; 399 frames
// fail.
TEST(EcgRecordingLogic, FrameScripts) {
  const ECGFrame onInit = leadFrame(LeadState::On, LeadState::Initializing);
  const ECGFrame bothOn = leadFrame(LeadState::On, LeadState::On);
  // With lead II recorded, contact needs both leads On. One On and one Initializing does not even
  // open the preview, while lead I Initializing on its own does when lead II is not recorded.
  const auto dual = [](zq::RecordingSettings& s) { s.record_lead_ii = true; };
  const auto none = [](zq::RecordingSettings&) {};
  // One second of grace is 300 frames. Contact lost at 1001 and back at 1300 was off for 299, so
  // the recording goes on, and the gap counts towards the span: the maximum still comes at 9602.
  // Contact still off at 1301 ends it, short of the minimum.
  const auto grace = [](zq::RecordingSettings& s) { s.leads_off_grace_s = 1; };
  // The start waits 601 frames from contact: 1 + 601 = 602. The minimum span is 3000 frames, so a
  // loss at 3602 saves and one at 3601 fails. The maximum is 9000 frames, hence 602 + 9000 = 9602.
  // A maximum of 3 ms gives 3 x 300 = 900, which is under 1000 and sets no limit.
  const std::vector<LogicCase> cases = {
      {"starts on the 601st frame after clean contact",
       none,
       {{700, kOn}},
       {{1, A::StartPreview}, {602, A::StartRecording}}},
      {"Initializing previews but never starts", none, {{5000, kInit}}, {{1, A::StartPreview}}},
      {"one lead On and one Initializing is no contact", dual, {{5000, onInit}}, {}},
      {"both leads On record",
       dual,
       {{700, bothOn}},
       {{1, A::StartPreview}, {602, A::StartRecording}}},
      {"contact lost at exactly the minimum span saves",
       none,
       {{3601, kOn}, {10, kOff}},
       {{1, A::StartPreview},
        {602, A::StartRecording},
        {3602, A::StopPreview},
        {3602, A::FinishLeadsOff}}},
      {"contact lost one frame earlier fails",
       none,
       {{3600, kOn}, {10, kOff}},
       {{1, A::StartPreview},
        {602, A::StartRecording},
        {3601, A::StopPreview},
        {3601, A::FailLeadsOff}}},
      {"the maximum span saves, and nothing starts after a save",
       none,
       {{30000, kOn}},
       {{1, A::StartPreview},
        {602, A::StartRecording},
        {9602, A::StopPreview},
        {9602, A::FinishMaxDuration}}},
      {"no maximum when max x rate < 1000",
       [](zq::RecordingSettings& s) { s.max_duration_ms = 3; },
       {{20000, kOn}},
       {{1, A::StartPreview}, {602, A::StartRecording}}},
      {"clean again 334 frames after the noise onset",
       none,
       {{100, kOn}, {1, kNoisy}, {1200, kOn}},
       {{1, A::StartPreview},
        {101, A::NotifyMainsNoiseStarted},
        {101, A::StopPreview},
        {435, A::NotifyMainsNoiseStopped},
        {435, A::StartPreview},
        {1036, A::StartRecording}}},
      {"the span holds at the noise onset, so noise never reaches the maximum",
       none,
       {{4101, kOn}, {10000, kNoisy}, {100, kOn}},
       {{1, A::StartPreview},
        {602, A::StartRecording},
        {4102, A::NotifyMainsNoiseStarted},
        {4102, A::StopPreview},
        {14102, A::NotifyMainsNoiseStopped},
        {14102, A::FinishMainsNoise}}},
      {"a failed noise episode, then a new recording to the maximum",
       none,
       {{1000, kOn}, {10, kNoisy}, {389, kOn}, {1, kOff}, {12000, kOn}},
       {{1, A::StartPreview},
        {602, A::StartRecording},
        {1001, A::NotifyMainsNoiseStarted},
        {1001, A::StopPreview},
        {1335, A::NotifyMainsNoiseStopped},
        {1335, A::FailMainsNoise},
        {1400, A::StopPreview},
        {1401, A::StartPreview},
        {2002, A::StartRecording},
        {11002, A::StopPreview},
        {11002, A::FinishMaxDuration}}},
      {"contact back within the grace keeps the recording going",
       grace,
       {{1000, kOn}, {299, kOff}, {9000, kOn}},
       {{1, A::StartPreview},
        {602, A::StartRecording},
        {9602, A::StopPreview},
        {9602, A::FinishMaxDuration}}},
      {"contact lost for the whole grace ends the recording",
       grace,
       {{1000, kOn}, {400, kOff}},
       {{1, A::StartPreview},
        {602, A::StartRecording},
        {1301, A::StopPreview},
        {1301, A::FailLeadsOff}}},
  };
  for (const LogicCase& c : cases) {
    zq::RecordingSettings settings;
    c.adjust(settings);
    // Each case needs its own logic, because state outlives a recording: after a save, for
    // example, nothing starts again.
    zq::DefaultRecordingLogic logic(settings);
    std::vector<std::pair<int, A>> seen;
    int frame = 0;
    for (const Segment& segment : c.script)
      for (int i = 0; i < segment.count; ++i) {
        ++frame;
        std::vector<A> actions;
        logic.ReceivedFrame(segment.frame, &actions);
        for (A a : actions)
          seen.emplace_back(frame, a);
      }
    EXPECT_EQ(seen, c.expected) << c.name;
  }
}

// A monitor with a journalling store and event handler, fed frame by frame.
struct MonitorRig {
  // The raw pointers are taken before the move, since afterwards the monitor owns both objects.
  // They stay usable only as long as the monitor lives. The journal is shared by both, so store
  // calls and events land in one list in the order they happen.
  explicit MonitorRig(zq::RecordingSettings settings = {}) : journal(std::make_shared<Journal>()) {
    auto e = std::make_unique<JournalEvents>(journal);
    auto p = std::make_unique<JournalPersistence>(journal);
    events = e.get();
    store = p.get();
    monitor = std::make_unique<zq::ECGMonitor>(
        std::make_unique<zq::DefaultRecordingLogic>(settings), std::move(p), std::move(e));
  }
  void feed(int count, const std::function<ECGFrame(int)>& frameAt) {
    for (int i = 0; i < count; ++i) {
      // The counter moves first, so entries made during ReceiveFrame carry the number of the frame
      // that caused them, counted from 1. It runs on across calls of feed, and frameAt gets the
      // same number.
      journal->frame += 1;
      monitor->ReceiveFrame(frameAt(journal->frame), 50);
    }
  }
  std::shared_ptr<Journal> journal;
  JournalEvents* events;
  JournalPersistence* store;
  std::unique_ptr<zq::ECGMonitor> monitor;
};

// Contact is lost at frame 604 with just frames 602 and 603 recorded, so the recording fails. The
// store discards it before the failure event goes out, and the lead state follows last.
TEST(EcgMonitor, ActionsEventsComeBeforeTheLeadStateUpdate) {
  MonitorRig rig;
  rig.feed(1, [](int) { return kOn; });
  rig.feed(602, [](int) { return kOn; });
  rig.feed(1, [](int) { return kOff; });
  const std::vector<JournalEntry> expected = {
      {1, "StartPreview"},
      {1, "LeadsStateUpdated On Off"},
      {602, "RecordingStarted"},
      {602, "store StartRecording"},
      {604, "StopPreview"},
      {604, "store DiscardRecording"},
      {604, "RecordingFailed 2 Recording ended early: leads off."},
      {604, "LeadsStateUpdated Off Off"}};
  EXPECT_EQ(rig.journal->only({"StartPreview", "LeadsState", "Recording", "store", "StopPreview"}),
            expected);
}

// Of 1301 frames the last 700 are stored. The 300th stored frame is 602 + 299 = 901 and reports
// 1000 ms, the 600th reports 2000, and the 900th is not reached. The strength is 50 on all frames
// yet is reported once.
TEST(EcgMonitor, ProgressOnTheFirstStoredFrameAndEachStoredSecond) {
  MonitorRig rig;
  rig.feed(601 + 700, [](int) { return kOn; });
  const std::vector<JournalEntry> expected = {
      {602, "Progress 0"}, {602 + 299, "Progress 1000"}, {602 + 599, "Progress 2000"}};
  EXPECT_EQ(rig.journal->only({"Progress"}), expected);
  EXPECT_EQ(rig.store->frames.size(), 700u);
  EXPECT_EQ(rig.journal->only({"Strength"}), (std::vector<JournalEntry>{{1, "Strength 50"}}));
}

// Frames 602 to 3601 are exactly the 3000 of the minimum. Dropping the last 300 comes after that
// decision, so the saved recording may be shorter than the minimum.
TEST(EcgMonitor, LeadsOffAfterTheMinimumDropsTheLastSecondAndReportsTheLocations) {
  MonitorRig rig;
  rig.feed(601 + 3000, [](int) { return kOn; });
  rig.feed(1, [](int) { return kOff; });
  const std::vector<JournalEntry> expected = {
      {3602, "store DiscardFrames 300"},
      {3602, "store FinishRecording"},
      {3602, "RecordingComplete 2 Recording ended: leads off."}};
  EXPECT_EQ(rig.journal->only({"store Discard", "store Finish", "RecordingComplete"}), expected);
  EXPECT_EQ(rig.events->locations, (std::vector<std::string>{"ecg", "enhanced", ""}));
}

TEST(EcgMonitor, MissingSamplesAreNeitherStoredNorPreviewed) {
  MonitorRig rig;
  rig.feed(601 + 100, [](int) { return kOn; });
  const int previews = rig.events->previewFrames;
  ECGFrame gap = kOn;
  // The state stays On and only the sample is missing, so this is a gap in the data and not a loss
  // of contact: the recording goes on.
  gap.lead_i = zq::JKW_INT_NULL;
  rig.feed(50, [&](int) { return gap; });
  EXPECT_EQ(rig.store->frames.size(), 100u);
  EXPECT_EQ(rig.events->previewFrames, previews);
  EXPECT_TRUE(rig.monitor->logic().recording());
}

// Mains hum on the samples themselves: the monitor flags it from its mains filter's noise level.
TEST(EcgMonitor, HumOnTheLeadStartsANoiseEpisodeThatPausesStoring) {
  MonitorRig rig;
  rig.feed(601 + 400, [](int) { return kOn; });
  const size_t stored = rig.store->frames.size();
  rig.feed(600, [](int n) {
    ECGFrame f = kOn;
    // At 300 samples a second a 60 Hz wave has five samples a cycle. The frame's own noise flag
    // stays None, so the episode can come only from the monitor's measurement.
    f.lead_i = static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * 60.0 * n / 300.0 + 0.3));
    return f;
  });
  const auto noise = rig.journal->only({"MainsNoiseStarted"});
  ASSERT_EQ(noise.size(), 1u);
  EXPECT_LT(noise[0].frame, 1001 + 150);  // the noise level is smoothed
  EXPECT_TRUE(rig.monitor->logic().recording_suspended());
  // Hum begins at frame 1002 and is stored until it is flagged; the flagged frame is not. Flagged
  // at 1100, for example, it would add 98 frames, 1002 to 1099.
  EXPECT_EQ(rig.store->frames.size(), stored + (noise[0].frame - 1002));
}

TEST(EcgMonitor, AudioIsStoredWhileTheLeadsAreOn) {
  MonitorRig rig;
  // This sample comes before the first frame with contact and is dropped. The two after it count
  // although no recording has started yet.
  rig.monitor->ReceiveAudioSample(0.5f);
  rig.feed(1, [](int) { return kOn; });
  rig.monitor->ReceiveAudioSample(0.5f);
  rig.monitor->ReceiveAudioSample(0.5f);
  EXPECT_EQ(rig.store->audio, 2);
}

TEST(EcgDerivedLeads, LimbLeadsInSixteenBits) {
  struct Case {
    int16_t i, ii, iii, avr, avl, avf;
  };
  // III is II - I, aVR is -(I + II) / 2, aVL is I - II / 2 and aVF is II - I / 2, with halves cut
  // towards zero: for I = -7 and II = 3, aVL is -7 - 1 = -8. In the last row III wraps from 32769
  // to -32767, and aVL shows that it is not worked out from III.
  const std::vector<Case> cases = {
      {100, 50, -50, -75, 75, 0},
      {-7, 3, 10, 2, -8, 6},
      {32000, 32000, 0, 768, 16000, 16000},  // I + II wraps to -1536 before the halving
      {-32768, 1, -32767, 16383, -32768, 16385},
  };
  for (const Case& c : cases) {
    ECGFrame f;
    f.lead_i = c.i;
    f.lead_ii = c.ii;
    const zq::DerivedLeads d(f);
    EXPECT_TRUE(d.leads_valid());
    EXPECT_EQ(d.leadIII(), c.iii) << c.i << "," << c.ii;
    EXPECT_EQ(d.aVR(), c.avr) << c.i << "," << c.ii;
    EXPECT_EQ(d.aVL(), c.avl) << c.i << "," << c.ii;
    EXPECT_EQ(d.aVF(), c.avf) << c.i << "," << c.ii;
    EXPECT_EQ(d.GetLead(zq::ECGLead::LeadAVF), c.avf);
    EXPECT_EQ(d.GetLead(zq::ECGLead::LeadV1), zq::JKW_INT_NULL);
    const std::vector<int16_t> one = {c.i}, two = {c.ii};
    EXPECT_EQ(zq::DerivedLeads::computeFromLeads(one, two, zq::ECGLead::LeadAVR),
              (std::vector<int16_t>{c.avr}));
  }
  // A 32767 in either limb lead makes the frame invalid and all four derived leads null, whichever
  // lead holds it. The lowest value, -32768, is an ordinary sample in the cases above.
  for (const auto& [i, ii] : {std::pair<int16_t, int16_t>{32767, 5}, {5, 32767}}) {
    ECGFrame f;
    f.lead_i = i;
    f.lead_ii = ii;
    const zq::DerivedLeads d(f);
    EXPECT_FALSE(d.leads_valid());
    for (auto lead :
         {zq::ECGLead::LeadIII, zq::ECGLead::LeadAVR, zq::ECGLead::LeadAVL, zq::ECGLead::LeadAVF})
      EXPECT_EQ(d.GetLead(lead), zq::JKW_INT_NULL);
  }
  EXPECT_TRUE(zq::DerivedLeads::computeFromLeads(std::vector<int16_t>{1}, std::vector<int16_t>{2},
                                                 zq::ECGLead::LeadV1)
                  .empty());
}

}  // namespace
}  // namespace ritmova::testing::monitorlogic
