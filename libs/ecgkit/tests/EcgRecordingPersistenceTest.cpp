// The recording store: the files a recording leaves (unfiltered and enhanced recordings, the
// float WAV file), what leads off and failures do to them, inversion, file names and start time,
// and a folder that cannot be written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/TimeZone.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "pulsor-ai/utils/Log.h"
#include "recording/core/DefaultRecordingLogic.h"
#include "recording/core/DerivedLeads.h"
#include "recording/core/ECGMonitor.h"
#include "recording/core/JKWPersistence.h"
#include "recording/core/JKWReader.h"
#include "tests/EcgRecordingTestSupport.h"
#include "tests/EcgToneSupport.h"
#include "tests/JKWTestFiles.h"

namespace ritmova::testing::recordingstore {
namespace {

using namespace ritmova::testing::recording;
using jkwfiles::TempFolder;
using zq::ECGFrame;
using zq::ECGLead;
using zq::JKWPersistence;
using zq::LeadState;
using Samples = std::vector<zq::units::jkw<int16_t>>;

namespace fs = std::filesystem;

// Drives the recording store, directly or through an ECGMonitor, and reads the resulting files
// back with JKWReader, libsndfile or byte by byte. Frames and audio go in through RecordFrame and
// RecordAudio; FinishRecording then writes the unfiltered and enhanced files, while
// DiscardRecording drops the recording. All names come from the current UUID, so it links the
// files of one recording. Each test has its own temporary folder, which lets tests count the files
// in it.
class EcgRecordingStore : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }

  // Everything but the settings is fixed, so differences between tests come from the settings and
  // the input. "PHONE" is the value read back later as the phone UUID.
  std::unique_ptr<JKWPersistence> store(const zq::RecordingSettings& s) const {
    return std::make_unique<JKWPersistence>(s, folder.path(""), "PHONE", "model", "1.0", "hw",
                                            "data");
  }
  TempFolder folder;
};

// GetECGSamples gets only a pointer and no length, so the buffer must be sized from the sample
// count first.
Samples leadOf(const zq::JKWReader& reader, ECGLead lead) {
  Samples out(static_cast<size_t>(reader.GetECGSampleCount(lead)));
  reader.GetECGSamples(out.data(), lead);
  return out;
}

// Takes the numbers out of their unit type so that whole leads can be compared as plain integer
// vectors.
std::vector<int16_t> values(const Samples& s) {
  std::vector<int16_t> out;
  for (const auto& v : s)
    out.push_back(v.value);
  return out;
}

// Builds a frame with good contact. Leaving out the second value marks lead II as null and Off, so
// a single-lead frame needs one argument; the null value itself cannot be sent as an On sample.
ECGFrame onFrame(int16_t i, int16_t ii = zq::JKW_INT_NULL) {
  ECGFrame f;
  f.lead_i = i;
  f.lead_i_state = LeadState::On;
  f.lead_ii = ii;
  f.lead_ii_state = ii == zq::JKW_INT_NULL ? LeadState::Off : LeadState::On;
  return f;
}

// Reads a little-endian 32-bit number; the caller must make sure that four bytes exist at that
// position. The top byte is widened to unsigned before its shift, because as an int a value of 128
// or more would run into the sign bit.
uint32_t u32At(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<uint32_t>(bytes[at + 3]) << 24;
}

TEST_F(EcgRecordingStore, LeadsOffSavesAllButTheLastSecondWithTheAudio) {
  const std::vector<int16_t> ecg = ecgtone::cleanEcg(300, 30.0).fileUnits();
  zq::RecordingSettings settings;  // single lead, 300 Hz, 60 Hz mains, audio at 44100
  auto journal = std::make_shared<Journal>();
  auto events = std::make_unique<JournalEvents>(journal);
  // Keeps access to the events after the monitor takes ownership below; usable only as long as the
  // monitor lives.
  JournalEvents* ev = events.get();
  zq::ECGMonitor monitor(std::make_unique<zq::DefaultRecordingLogic>(settings), store(settings),
                         std::move(events));
  int audio = 0;
  // 601 frames of settling and start, then 6000 recorded frames, which is 20 seconds at 300 Hz and
  // well past the ten-second minimum.
  for (int n = 0; n < 601 + 6000; ++n) {
    monitor.ReceiveFrame(onFrame(ecg[n]), 80);
    for (int k = 0; k < 3; ++k, ++audio)
      monitor.ReceiveAudioSample(static_cast<float>(k) * 0.25f - 0.5f);
  }
  // A default frame has no contact, so this one ends the recording.
  monitor.ReceiveFrame(ECGFrame{}, 0);
  monitor.ReceiveAudioSample(0.9f);  // leads off: not stored

  ASSERT_EQ(journal->only({"RecordingComplete"}).size(), 1u);
  // The order is unfiltered recording, enhanced recording, then audio.
  ASSERT_EQ(ev->locations.size(), 3u);
  const zq::JKWReader plain(ev->locations[0]);
  const zq::JKWReader enhanced(ev->locations[1]);
  EXPECT_THAT(ev->locations[0], ::testing::EndsWith(".jkw"));
  EXPECT_EQ(fs::path(ev->locations[1]).filename().string().rfind("ecg-enhanced-", 0), 0u);
  for (const zq::JKWReader* r : {&plain, &enhanced}) {
    EXPECT_EQ(r->status(), 0);
    // 6000 recorded frames less the last second of 300.
    EXPECT_EQ(r->GetECGSampleCount(ECGLead::LeadI), 5700);
    EXPECT_EQ(r->num_leads(), 1);
    EXPECT_EQ(r->sample_rate(), zq::SampleRate::Hz300);
    // Both files carry the same UUID, which marks them as one recording.
    EXPECT_EQ(r->recording_uuid(), plain.recording_uuid());
    EXPECT_EQ(r->phone_uuid(), "PHONE");
  }
  // The two flag bytes differ in a single bit, 0x40, which is set only in the enhanced file.
  EXPECT_EQ(static_cast<uint8_t>(plain.flags()), 0x12);
  EXPECT_EQ(static_cast<uint8_t>(enhanced.flags()), 0x52);
  zq::BeatSeries beats;
  // 19 s at 72 a minute is about 22.8 beats; the lower bound leaves room for those lost near the
  // ends.
  EXPECT_GE(plain.GetAnnotations(beats), 20);  // 19 s at 72 beats a minute

  // The WAV file, read back independently.
  const std::string wav = ev->locations[2];
  EXPECT_EQ(fs::path(wav).stem().string(), "ecg-" + plain.recording_uuid());
  SF_INFO info{};
  SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  // All the audio sent before the contact loss is there, 6601 x 3 = 19803 samples. It includes the
  // settling time and, unlike the ECG, is not cut by a second.
  EXPECT_EQ(info.frames, audio);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.samplerate, 44100);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  std::vector<float> samples(4);
  EXPECT_EQ(sf_readf_float(file, samples.data(), 4), 4);
  // The sender repeats -0.5, -0.25, 0, so the fourth value starts the pattern again. This also
  // shows that the file begins with the very first sample sent.
  EXPECT_EQ(samples, (std::vector<float>{-0.5f, -0.25f, 0.0f, -0.5f}));
  sf_close(file);
  const std::vector<uint8_t> bytes = jkwfiles::readAll(wav);
  // A 58-byte header and 4 bytes a sample. The size at byte 4 leaves out the first 8 bytes, hence
  // 50. The "fact" chunk starts at 38 with its sample count at 46, and the data size at 54 comes
  // right before the samples.
  ASSERT_EQ(bytes.size(), 58u + 4u * audio);
  EXPECT_EQ(u32At(bytes, 4), 50u + 4u * audio);
  EXPECT_EQ(std::string(bytes.begin() + 38, bytes.begin() + 42), "fact");
  EXPECT_EQ(u32At(bytes, 46), static_cast<uint32_t>(audio));
  EXPECT_EQ(u32At(bytes, 54), 4u * audio);
}

TEST_F(EcgRecordingStore, DualLeadFilesHoldTheSixLimbLeads) {
  const std::vector<int16_t> ecg = ecgtone::cleanEcg(600, 20.0).fileUnits();
  zq::RecordingSettings settings;
  settings.record_lead_ii = true;
  settings.record_audio = false;
  settings.sample_rate = zq::SampleRate::Hz600;
  auto p = store(settings);
  p->StartRecording();
  // Lead II is a scaled and shifted copy of lead I, so a mix-up of the two, or of the leads
  // derived from them, would show.
  for (size_t n = 0; n < ecg.size(); ++n)
    p->RecordFrame(onFrame(ecg[n], static_cast<int16_t>(ecg[n] * 3 / 2 + 100)));
  // With record_audio off this sample must leave no trace: the audio location stays empty and the
  // folder holds only the two ECG files.
  p->RecordAudio(0.5f);
  p->FinishRecording();
  EXPECT_STREQ(p->audio_recording_location(), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path("")), fs::directory_iterator()), 2);

  const zq::JKWReader plain(p->ecg_recording_location());
  const zq::JKWReader enhanced(p->filtered_ecg_recording_location());
  ASSERT_EQ(plain.status(), 0);
  ASSERT_EQ(enhanced.status(), 0);
  EXPECT_EQ(plain.num_leads(), 6);
  EXPECT_EQ(enhanced.num_leads(), 6);
  const Samples i = leadOf(plain, ECGLead::LeadI), ii = leadOf(plain, ECGLead::LeadII);
  EXPECT_EQ(values(i), ecg);
  EXPECT_EQ(values(ii), values(p->lead_ii()));
  const Samples ei = leadOf(enhanced, ECGLead::LeadI), eii = leadOf(enhanced, ECGLead::LeadII);
  EXPECT_NE(values(ei), values(i));
  for (ECGLead lead : {ECGLead::LeadIII, ECGLead::LeadAVR, ECGLead::LeadAVL, ECGLead::LeadAVF}) {
    EXPECT_EQ(values(leadOf(plain, lead)), values(zq::DerivedLeads::computeFromLeads(i, ii, lead)));
    EXPECT_EQ(values(leadOf(enhanced, lead)),
              values(zq::DerivedLeads::computeFromLeads(ei, eii, lead)));
  }
  const Samples iii = leadOf(plain, ECGLead::LeadIII);
  // Checks lead III by plain arithmetic, II - I, without relying on DerivedLeads.
  for (size_t n = 0; n < i.size(); ++n)
    ASSERT_EQ(iii[n].value, static_cast<int16_t>(ii[n].value - i[n].value));
  // Block order in the file: I, II, III, aVR, aVL, aVF.
  const uint8_t* previous = nullptr;
  // The block pointers lie in one file buffer, so rising addresses mean rising file positions.
  for (const char* id : {"ecg ", "ecg2", "ecg3", "ecg4", "ecg5", "ecg6"}) {
    const uint8_t* block = plain.GetDataBlock(id);
    ASSERT_NE(block, nullptr) << id;
    EXPECT_GT(block, previous) << id;
    previous = block;
  }
}

TEST_F(EcgRecordingStore, BeatsAreAnnotatedOnlyAwayFromTheEnds) {
  const sim::ecg::SyntheticEcg ecg = ecgtone::cleanEcg(300, 40.0);
  const std::vector<int16_t> units = ecg.fileUnits();
  // A stretch that opens 3 samples before an R peak and closes 3 samples after one.
  const int from = ecg.beats[2].sample - 3;
  // The end is exclusive, so + 4 keeps 3 samples after the peak. The two outer peaks fall at
  // offsets 3 and n - 4, both outside the range 7 to n - 7 in which beats may be annotated.
  const int to = ecg.beats[ecg.beats.size() - 3].sample + 4;
  const int n = to - from;
  zq::RecordingSettings settings;
  settings.record_audio = false;
  auto p = store(settings);
  for (int k = from; k < to; ++k)
    p->RecordFrame(onFrame(units[k]));
  p->FinishRecording();
  const zq::JKWReader reader(p->ecg_recording_location());
  zq::BeatSeries beats;
  reader.GetAnnotations(beats);
  for (uint32_t offset : beats.BeatOffsets()) {
    EXPECT_GE(offset, 7u);
    EXPECT_LT(static_cast<int>(offset), n - 6);
  }
  const std::vector<uint32_t> offsets = beats.BeatOffsets();
  int inside = 0;
  for (const auto& label : ecg.beats) {
    const int at = label.sample - from;
    // Beats within 20 samples of an end are not demanded, because a detection may lie up to 15
    // samples from its label and so slip into the margin.
    if (at < 20 || at >= n - 20)
      continue;
    ++inside;
    const bool found = std::any_of(offsets.begin(), offsets.end(), [&](uint32_t o) {
      // 15 samples are 50 ms at 300 Hz.
      return std::abs(static_cast<int>(o) - at) <= 15;
    });
    EXPECT_TRUE(found) << "beat at " << at;
  }
  // A beat just outside the margins may still be found inside them.
  EXPECT_GE(static_cast<int>(offsets.size()), inside);
  // At most one extra beat for each end.
  EXPECT_LE(static_cast<int>(offsets.size()), inside + 2);
}

TEST_F(EcgRecordingStore, AFailedRecordingLosesItsAudioAndTheNextGetsANewName) {
  zq::RecordingSettings settings;
  auto p = store(settings);
  // The UUID and the audio name exist from construction on, before anything is recorded.
  const std::string firstUUID = p->recording_uuid();
  const std::string firstWav = p->audio_recording_location();
  for (int k = 0; k < 1000; ++k)
    p->RecordAudio(0.1f);
  // Audio goes to disk while the recording runs, so a discarded recording has a file to remove.
  EXPECT_TRUE(fs::exists(firstWav));
  p->RecordFrame(onFrame(5));
  // Discarding deletes the audio file, empties the stored leads and picks a new UUID, which leaves
  // the same store ready for another recording.
  p->DiscardRecording();
  EXPECT_FALSE(fs::exists(firstWav));
  EXPECT_NE(p->recording_uuid(), firstUUID);
  EXPECT_TRUE(p->lead_i().empty());

  for (int k = 0; k < 10; ++k)
    p->RecordAudio(0.2f);
  for (int k = 0; k < 600; ++k)
    p->RecordFrame(onFrame(static_cast<int16_t>(k)));
  p->FinishRecording();
  // Read after the finish: finishing keeps the UUID, so the three names below can be built from
  // it.
  const std::string second = p->recording_uuid();
  EXPECT_EQ(fs::path(p->audio_recording_location()).filename(), "ecg-" + second + ".wav");
  EXPECT_EQ(fs::path(p->ecg_recording_location()).filename(), "ecg-" + second + ".jkw");
  EXPECT_EQ(fs::path(p->filtered_ecg_recording_location()).filename(),
            "ecg-enhanced-" + second + ".jkw");
  for (const char* path : {p->ecg_recording_location(), p->filtered_ecg_recording_location(),
                           p->audio_recording_location()})
    EXPECT_TRUE(fs::exists(path)) << path;
  // Three files in all, so the discarded recording left nothing behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path("")), fs::directory_iterator()), 3);
  // Audio after the end goes nowhere.
  const auto size = fs::file_size(p->audio_recording_location());
  p->RecordAudio(0.3f);
  EXPECT_EQ(fs::file_size(p->audio_recording_location()), size);
}

TEST_F(EcgRecordingStore, InvertingTwiceGivesTwoAlikeCopiesUnderNewNames) {
  const std::vector<int16_t> ecg = ecgtone::cleanEcg(600, 10.0).fileUnits();
  zq::RecordingSettings settings;
  settings.record_lead_ii = true;
  settings.sample_rate = zq::SampleRate::Hz600;
  settings.audio_sample_rate = 48000;
  settings.min_duration_ms = 1000;
  // 2000 ms at 600 Hz is 1200 frames. The loop below offers 1300 after the 1201 of settling and
  // start, so the recording ends by its maximum.
  settings.max_duration_ms = 2000;
  auto journal = std::make_shared<Journal>();
  auto events = std::make_unique<JournalEvents>(journal);
  JournalEvents* ev = events.get();
  zq::ECGMonitor monitor(std::make_unique<zq::DefaultRecordingLogic>(settings), store(settings),
                         std::move(events));
  for (int n = 0; n < 1201 + 1300; ++n) {
    monitor.ReceiveFrame(onFrame(ecg[n], static_cast<int16_t>(ecg[n] / 2 - 50)), 80);
    monitor.ReceiveAudioSample(0.25f);
  }
  ASSERT_EQ(journal->only({"RecordingComplete 1"}).size(), 1u);
  // A copy, because each later completion replaces the locations held by the events object.
  const std::vector<std::string> original = ev->locations;
  const auto* saved = dynamic_cast<JKWPersistence*>(&monitor.persistence());
  // The full 1200 frames are kept: an end by maximum duration does not cut the last second.
  ASSERT_EQ(saved->lead_i().size(), 1200u);

  monitor.InvertRecording();
  const std::vector<std::string> first = ev->locations;
  // The second inversion starts again from the stored samples, not from the first copy. It
  // therefore gives the same signal once more instead of restoring the original.
  monitor.InvertRecording();
  const std::vector<std::string> second = ev->locations;
  const auto completions = journal->only({"RecordingComplete 0"});
  ASSERT_EQ(completions.size(), 2u);
  EXPECT_EQ(completions[0].what, "RecordingComplete 0 Recording inverted successfully. inverted");

  EXPECT_FALSE(fs::exists(original[0]));
  EXPECT_FALSE(fs::exists(original[1]));
  EXPECT_FALSE(fs::exists(original[2]));
  EXPECT_TRUE(fs::exists(first[2]));  // the audio keeps the first copy's name
  // No new audio file goes with the second copy, so its location is empty.
  EXPECT_EQ(second[2], "");
  const zq::JKWReader one(first[0]), two(second[0]);
  ASSERT_EQ(one.status(), 0);
  ASSERT_EQ(two.status(), 0);
  EXPECT_NE(one.recording_uuid(), two.recording_uuid());
  EXPECT_EQ(fs::path(first[0]).filename(), "ecg-" + one.recording_uuid() + ".jkw");
  EXPECT_EQ(fs::path(first[2]).filename(), "ecg-" + one.recording_uuid() + ".wav");
  for (ECGLead lead : {ECGLead::LeadI, ECGLead::LeadII, ECGLead::LeadIII, ECGLead::LeadAVF})
    EXPECT_EQ(values(leadOf(one, lead)), values(leadOf(two, lead)));
  EXPECT_EQ(fs::file_size(first[1]), fs::file_size(second[1]));
  // Lead I changes sign; leads II and III trade places.
  const Samples i = leadOf(one, ECGLead::LeadI), ii = leadOf(one, ECGLead::LeadII),
                iii = leadOf(one, ECGLead::LeadIII);
  // The stored leads stay uninverted and serve as the reference. With I = 100 and II = 0 the copy
  // holds I = -100, II = 0 - 100 = -100 and III = -100 + 100 = 0, the old lead II.
  for (size_t n = 0; n < saved->lead_i().size(); ++n) {
    const int16_t storedI = saved->lead_i()[n].value, storedII = saved->lead_ii()[n].value;
    ASSERT_EQ(i[n].value, static_cast<int16_t>(-storedI));
    ASSERT_EQ(ii[n].value, static_cast<int16_t>(storedII - storedI));
    ASSERT_EQ(iii[n].value, storedII);
  }
}

TEST_F(EcgRecordingStore, AFolderThatCannotBeWrittenLeavesNoLocationsAndLogs) {
  std::vector<std::string> lines;
  // The sink refers to the local vector, so it has to be taken out again before the vector goes
  // away.
  zq::Log::setSink([&lines](std::string_view line) { lines.emplace_back(line); });
  zq::RecordingSettings settings;
  auto p = std::make_unique<JKWPersistence>(settings, folder.path("missing/deeper"), "P", "M", "1",
                                            "hw", "d");
  // Copied as strings up front, because the locations are empty once writing has failed and the
  // log lines must still be matched against the names.
  const std::string paths[3] = {p->ecg_recording_location(), p->filtered_ecg_recording_location(),
                                p->audio_recording_location()};
  for (int k = 0; k < 10; ++k)
    p->RecordAudio(0.1f);
  for (int k = 0; k < 600; ++k)
    p->RecordFrame(onFrame(static_cast<int16_t>(k % 50)));
  p->FinishRecording();
  zq::Log::setSink({});
  EXPECT_STREQ(p->ecg_recording_location(), "");
  EXPECT_STREQ(p->filtered_ecg_recording_location(), "");
  EXPECT_STREQ(p->audio_recording_location(), "");
  // One line for each file: ten audio samples cause a single message, not ten.
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& path : paths)
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(path) != std::string::npos &&
             line.find("No such file or directory") != std::string::npos;
    })) << path;
  // The store must not create the missing folders by itself.
  EXPECT_FALSE(fs::exists(folder.path("missing")));
}

TEST_F(EcgRecordingStore, NamesAreRandomVersion4UUIDsAndTheStartTimeIsLocal) {
  // The fixed 4 is the version digit, and 8, 9, a or b opens the fourth group as the variant.
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int k = 0; k < 50; ++k) {
    const std::string uuid = JKWPersistence::NewUUIDString();
    EXPECT_TRUE(std::regex_match(uuid, form)) << uuid;
    seen.insert(uuid);
  }
  // A set drops duplicates, so 50 entries mean that no name came twice.
  EXPECT_EQ(seen.size(), 50u);

  // The clock and the zone are set before StartRecording, which takes the start time from them:
  // 13:07:09 UTC plus 3600 seconds is 14:07:09+0100.
  platform::testing::VirtualClockScope clock(platform::Date(1709644029.0));  // 13:07:09 UTC
  platform::TimeZone::setDefault(platform::TimeZone::createWithSecondsFromGMT(3600));
  zq::RecordingSettings settings;
  settings.record_audio = false;
  auto p = store(settings);
  p->StartRecording();
  EXPECT_EQ(p->start_time(), "2024-03-05T14:07:09+0100");
  p->RecordFrame(onFrame(1));
  p->FinishRecording();
  // The file carries the same text as the store, zone offset included.
  EXPECT_EQ(zq::JKWReader(p->ecg_recording_location()).date_recorded(), "2024-03-05T14:07:09+0100");
}

}  // namespace
}  // namespace ritmova::testing::recordingstore
