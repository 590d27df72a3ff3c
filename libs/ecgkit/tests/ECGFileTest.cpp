// The older recording-file reader: six-lead and single-lead files, sample and frame reads at the
// ends of the data, the header checks it differs from the core reader in, beat detections with
// the average heart rate and the appended "ann " blocks, files that end early, and the road from
// frames through time series back to frames. Also where the kit keeps its recordings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "RitmovaKitLite.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Files.h"
#include "recording/core/JKWFormat.h"
#include "recording/core/JKWReader.h"
#include "recording/core/JKWWriter.h"
#include "tests/JKWTestFiles.h"

namespace ritmova::testing::ecgfile {
namespace {

using namespace ritmova::testing::jkwfiles;
using ::testing::ElementsAre;
using zq::ECGLead;

constexpr int16_t kNull = zq::JKW_INT_NULL;

int16_t sampleOf(int lead, size_t i) {
  return static_cast<int16_t>(1000 * (lead + 1) + static_cast<int>(i % 500) - 250);
}

// A file written by the kit's writer with the given number of leads of n samples each.
void writeLeads(const std::string& path, int leads, size_t n, zq::MainsFrequency mains) {
  zq::JKWWriter writer(path);
  writer.WriteHeader("2024-03-01T10:20:30+0100", "REC-6", "", "model", "sw", "hw", "", 0x10,
                     zq::SampleRate::Hz600, mains);
  for (int lead = 0; lead < leads; ++lead) {
    std::vector<zq::units::jkw<int16_t>> samples(n);
    for (size_t i = 0; i < n; ++i)
      samples[i] = sampleOf(lead, i);
    writer.WriteSamples(samples.data(), static_cast<int64_t>(n), static_cast<ECGLead>(lead + 1));
  }
}

TEST(ECGFileReading, ASixLeadFileGivesFramesInBlockOrder) {
  TempFolder folder;
  const std::string path = folder.path("six.jkw");
  writeLeads(path, 6, 1000, zq::MainsFrequency::Hz60);
  ECGFile file;
  EXPECT_EQ(file.mainsFrequency(), 60);
  ASSERT_TRUE(file.open(path));
  EXPECT_NE(file.hFile(), nullptr);
  EXPECT_EQ(file.filePath(), path);
  EXPECT_TRUE(file.multilead());
  EXPECT_EQ(file.fileVersion(), 4u);
  EXPECT_EQ(file.mainsFrequency(), 60);
  for (int lead = 0; lead < 6; ++lead)
    EXPECT_EQ(file.totalSamplesForLead(lead), 1000u) << lead;
  EXPECT_EQ(file.totalSamples6(), 1000u);
  EXPECT_EQ(file.offsetECG(), 12u + 276u + 20u + 8u);
  EXPECT_EQ(file.offsetECG2(), file.offsetECG() + 2000u + 12u);
  EXPECT_EQ(file.offsetForLead(5), file.offsetECG6());
  EXPECT_EQ(file.totalSamplesForLead(6), 0u);
  EXPECT_EQ(file.offsetForLead(-1), 0u);
  ASSERT_NE(file.qordaFileFormat(), nullptr);
  EXPECT_EQ(file.qordaFileFormat()->formatCode, 1);
  EXPECT_EQ(file.qordaFileFormat()->sampleRate, 600);
  EXPECT_EQ(file.qordaFileFormat()->resolution, 500);
  EXPECT_EQ(file.qordaFileFormat()->flags, 0x12);
  EXPECT_EQ(file.recordingUUID(), "REC-6");
  EXPECT_EQ(file.iso8601DateRecordedString(), "2024-03-01T10:20:30+0100");
  EXPECT_STREQ(file.qordaFileInfo()->phoneModel, "model");

  std::vector<ECGFrame> frames(10);
  ASSERT_EQ(file.readFrames(frames.data(), 995, 10), 5);
  for (int lead = 0; lead < 6; ++lead) {
    EXPECT_EQ(frames[0].leads[lead], sampleOf(lead, 995)) << lead;
    EXPECT_EQ(frames[4].leads[lead], sampleOf(lead, 999)) << lead;
  }
  EXPECT_EQ(file.readFrames(frames.data(), 1000, 10), 0);
  EXPECT_TRUE(ECGFile::jkwFileIsDualLead(path));
}

TEST(ECGFileReading, ASingleLeadFileFillsTheOtherSlotsWithNoSample) {
  TempFolder folder;
  const std::string path = folder.path("one.jkw");
  writeLeads(path, 1, 50, zq::MainsFrequency::Hz50);
  auto file = ECGFile::openedEcgFileWithJkwPath(path);
  ASSERT_NE(file->hFile(), nullptr);
  EXPECT_FALSE(file->multilead());
  EXPECT_EQ(file->mainsFrequency(), 50);
  EXPECT_EQ(file->totalSamples(), 50u);
  EXPECT_EQ(file->totalSamples2(), 0u);
  std::vector<ECGFrame> frames(3);
  ASSERT_EQ(file->readFrames(frames.data(), 0, 3), 3);
  EXPECT_THAT(frames[2].leads, ElementsAre(sampleOf(0, 2), kNull, kNull, kNull, kNull, kNull));
  EXPECT_FALSE(ECGFile::jkwFileIsDualLead(path));
}

TEST(ECGFileReading, SamplesStopAtTheEndOfTheLead) {
  TempFolder folder;
  const std::string path = folder.path("ends.jkw");
  writeLeads(path, 2, 1000, zq::MainsFrequency::Hz60);
  ECGFile file;
  ASSERT_TRUE(file.open(path));
  std::vector<int16_t> samples(100);
  EXPECT_EQ(file.readSamples(samples.data(), 990, 100, 1), 10);
  EXPECT_EQ(samples[9], sampleOf(1, 999));
  EXPECT_EQ(file.readSamples(samples.data(), 1000, 100, 1), 0);
  EXPECT_EQ(file.readSamples(samples.data(), 0, 100, 2), 0);
  EXPECT_EQ(file.readSamples(samples.data(), 0, 100, 6), 0);
  EXPECT_EQ(file.readSamples(samples.data(), 3, 2), 2);
  EXPECT_EQ(samples[1], sampleOf(0, 4));
  // The file position was left at lead I's data.
  file.close();
  ASSERT_TRUE(file.open(path));
  int16_t first[2];
  EXPECT_EQ(file.read(reinterpret_cast<uint8_t*>(first), 4), 4);
  EXPECT_EQ(first[0], sampleOf(0, 0));
}

TEST(ECGFileReading, FramesFromLeadsOfDifferentLengths) {
  TempFolder folder;
  const std::string path = folder.write(
      "uneven.jkw",
      concat({fileHeader(), block("fmt ", formatData(300, 0)), block("ecg ", sampleData({1, 2})),
              block("ecg2", sampleData({10, 20, 30, 40})), block("ecg3", sampleData({7, 8, 9}))}));
  ECGFile file;
  ASSERT_TRUE(file.open(path));
  std::vector<ECGFrame> frames(4);
  ASSERT_EQ(file.readFrames(frames.data(), 0, 4), 2);
  EXPECT_THAT(frames[1].leads, ElementsAre(2, 20, 8, kNull, kNull, kNull));
  // Past lead I's end: lead I gives no sample, the others the smallest count they could read.
  ASSERT_EQ(file.readFrames(frames.data(), 2, 4), 1);
  EXPECT_THAT(frames[0].leads, ElementsAre(kNull, 30, 9, kNull, kNull, kNull));
}

TEST(ECGFileOpening, RefusesWhatItCannotReadAndAcceptsUnverifiedChecksums) {
  TempFolder folder;
  const Bytes blocks =
      concat({block("fmt ", formatData(300, 0)), block("ecg ", sampleData({1, 2, 3}))});
  ECGFile file;
  EXPECT_FALSE(file.open(folder.path("missing.jkw")));
  EXPECT_FALSE(file.open(folder.path("")));
  EXPECT_EQ(file.hFile(), nullptr);

  const std::string zero = folder.write("zero.jkw", concat({fileHeader(0), blocks}));
  EXPECT_FALSE(file.open(zero));
  EXPECT_EQ(file.hFile(), nullptr);
  EXPECT_EQ(zq::JKWReader(zero).status(), 0);

  Bytes otherMagic = concat({fileHeader(), blocks});
  otherMagic[4] = 'B';
  EXPECT_FALSE(file.open(folder.write("magic.jkw", otherMagic)));
  EXPECT_FALSE(file.open(folder.write("short.jkw", Bytes{'Q', 'O', 'R', 'D', 'A', 0, 0, 0, 4})));

  Bytes corrupted = concat({fileHeader(), blocks});
  corrupted.back() ^= 0x55;
  const std::string bad = folder.write("bad.jkw", corrupted);
  EXPECT_EQ(zq::JKWReader(bad).status(), 4);
  ASSERT_TRUE(file.open(bad));
  EXPECT_EQ(file.totalSamples(), 3u);

  // Open once: a second open fails and changes nothing.
  EXPECT_FALSE(file.open(zero));
  EXPECT_EQ(file.filePath(), bad);
  EXPECT_EQ(file.totalSamples(), 3u);

  // A valid header without blocks opens with nothing in it.
  file.close();
  ASSERT_TRUE(file.open(folder.write("empty.jkw", fileHeader(7))));
  EXPECT_EQ(file.totalSamples(), 0u);
  EXPECT_EQ(file.recordingUUID(), "");
  file.close();
  EXPECT_EQ(file.recordingUUID(), std::nullopt);

  auto failed = ECGFile::openedEcgFileWithJkwPath(zero);
  EXPECT_EQ(failed->hFile(), nullptr);
  EXPECT_EQ(failed->totalSamples(), 0u);
}

TEST(ECGFileOpening, NothingIsReadOutsideTheFile) {
  TempFolder folder;
  const Bytes fmt = block("fmt ", formatData(300, 0x00));

  // A block running past the end ends the walk; what follows is absent.
  Bytes longLead = block("ecg2", sampleData({1, 2, 3}));
  longLead[5] = 0x10;
  ECGFile file;
  ASSERT_TRUE(file.open(
      folder.write("long.jkw", concat({fileHeader(), fmt, block("ecg ", sampleData({5})), longLead,
                                       block("ann ", annotationData(300, {{1, 1}}))}))));
  EXPECT_EQ(file.totalSamples(), 1u);
  EXPECT_EQ(file.totalSamples2(), 0u);
  EXPECT_EQ(file.getNumberOfBeats(), 0u);
  EXPECT_EQ(file.mainsFrequency(), 50);
  file.close();

  // Short format and info blocks count as absent; an odd "ann " length keeps later blocks in step.
  Bytes shortFormat = formatData(600, 0x02);
  shortFormat.resize(5);
  Bytes shortInfo = infoData({"date", "uuid"});
  shortInfo.resize(200);
  Bytes oddAnn = annotationData(300, {{30, 1}, {60, 2}});
  oddAnn.push_back(0xAB);
  ASSERT_TRUE(file.open(folder.write(
      "short.jkw", concat({fileHeader(), block("fmt ", shortFormat), block("info", shortInfo),
                           block("ann ", oddAnn), block("ecg ", sampleData({4, 5}))}))));
  EXPECT_EQ(file.qordaFileFormat()->sampleRate, 0);
  EXPECT_EQ(file.mainsFrequency(), 50);  // as the previous file left it
  EXPECT_EQ(file.recordingUUID(), "");
  EXPECT_EQ(file.getNumberOfBeats(), 2u);
  EXPECT_EQ(file.getBeatSample(1), 60u);
  EXPECT_EQ(file.totalSamples(), 2u);
  EXPECT_EQ(file.calcAverageHR(), 0.0f);  // no sample rate
}

TEST(ECGFileOpening, ASixLeadFileCutAtEveryOffsetOpensOrNot) {
  TempFolder folder;
  const std::string whole = folder.path("whole.jkw");
  writeLeads(whole, 6, 4, zq::MainsFrequency::Hz60);
  {
    ECGFile beats;
    ASSERT_TRUE(beats.open(whole));
    beats.saveBeatDetection(1, 1);
    beats.writeBeatDetections();
  }
  const Bytes full = readAll(whole);
  const size_t leadsStart = 12 + 276 + 20;
  for (size_t size = 0; size <= full.size(); ++size) {
    ECGFile file;
    const bool opened =
        file.open(folder.write("cut.jkw", Bytes(full.begin(), full.begin() + size)));
    ASSERT_EQ(opened, size >= 12) << size;
    if (!opened)
      continue;
    const size_t wholeLeads = size < leadsStart ? 0 : std::min<size_t>(6, (size - leadsStart) / 20);
    uint32_t total = 0;
    for (int lead = 0; lead < 6; ++lead)
      total += file.totalSamplesForLead(lead);
    EXPECT_EQ(total, 4 * wholeLeads) << size;
    std::vector<ECGFrame> frames(8);
    const int64_t got = file.readFrames(frames.data(), 0, 8);
    EXPECT_EQ(got, wholeLeads > 0 ? 4 : 0) << size;
    EXPECT_EQ(file.getNumberOfBeats(), size == full.size() ? 1u : 0u) << size;
  }
}

std::vector<uint32_t> beatOffsetsOf(const ECGFile& file) {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < file.getNumberOfBeats(); ++i)
    out.push_back(file.getBeatSample(i));
  return out;
}

TEST(ECGFileBeats, AverageHeartRateUsesIntervalsOfAFifthToTwoSeconds) {
  TempFolder folder;
  const std::string path = folder.path("hr.jkw");
  {
    zq::JKWWriter writer(path);
    writer.WriteHeader("", "", "", "", "", "", "", 0x10, zq::SampleRate::Hz300,
                       zq::MainsFrequency::Hz60);
  }
  struct Case {
    std::vector<uint32_t> beats;
    float bpm;
  };
  const std::vector<Case> cases = {
      {{0, 300, 600, 900}, 60.0f},         // three intervals of 300: trimmed mean
      {{0, 10, 310, 610}, 60.0f},          // the pair 10 apart is ignored: two intervals
      {{0, 150, 450}, 80.0f},              // (150 + 300) / 2 = 225 samples
      {{100, 400}, 60.0f},                 // one interval
      {{0, 59}, 0.0f},                     // below a fifth of a second
      {{0, 601}, 0.0f},                    // above two seconds
      {{0, 600}, 30.0f},                   // two seconds exactly
      {{500}, 0.0f},                       // one beat
      {{0, 200, 400, 1000, 1200}, 90.0f},  // 200, 200, 600, 200: middle of the sorted four
  };
  for (const Case& c : cases) {
    ECGFile file;
    ASSERT_TRUE(file.open(path));
    for (uint32_t beat : c.beats)
      file.saveBeatDetection(beat, 1);
    EXPECT_FLOAT_EQ(file.calcAverageHR(), c.bpm) << ::testing::PrintToString(c.beats);
  }
  ECGFile never;
  EXPECT_EQ(never.calcAverageHR(), 0.0f);
  never.saveBeatDetection(1, 1);  // no beat array before the first open
  EXPECT_EQ(never.getNumberOfBeats(), 0u);
}

TEST(ECGFileBeats, TrimMeanSortsAndAveragesTheMiddle) {
  uint32_t three[] = {5, 1, 3};
  EXPECT_EQ(trimMean(three, 3, 40), 3.0f);
  EXPECT_THAT(three, ElementsAre(5u, 3u, 1u));
  uint32_t four[] = {1, 4, 2, 3};
  EXPECT_EQ(trimMean(four, 4, 40), 3.0f);
  uint32_t ten[] = {10, 1, 9, 2, 8, 3, 7, 4, 6, 5};
  EXPECT_EQ(trimMean(ten, 10, 40), 5.5f);  // 7, 6, 5, 4
  uint32_t two[] = {1, 2};
  EXPECT_TRUE(std::isnan(trimMean(two, 2, 40)));
  EXPECT_TRUE(std::isnan(trimMean(nullptr, 0, 40)));
  EXPECT_EQ(trimMean(ten, 10, 100), 5.5f);
}

TEST(ECGFileBeats, AppendedAnnotationBlocksAreReadBackEveryTime) {
  TempFolder folder;
  const std::string path = folder.path("beats.jkw");
  writeLeads(path, 1, 10, zq::MainsFrequency::Hz60);
  const size_t before = readAll(path).size();
  {
    ECGFile file;
    ASSERT_TRUE(file.open(path));
    EXPECT_EQ(file.getNumberOfBeats(), 0u);
    file.saveBeatDetection(120, 1);
    file.saveBeatDetection(360, 7);  // raw codes are kept
    file.writeBeatDetections();
  }
  const Bytes bytes = readAll(path);
  ASSERT_EQ(bytes.size(), before + 28);
  const Bytes appended(bytes.begin() + static_cast<std::ptrdiff_t>(before), bytes.end());
  EXPECT_EQ(appended, block("ann ", annotationData(600, {{120, 1}, {360, 7}})));
  EXPECT_EQ(zq::getJKWChecksum(appended.data()), zq::computeJKWChecksum(appended.data()));
  zq::JKWReader core(path);
  EXPECT_EQ(core.status(), 0);
  EXPECT_EQ(core.GetAnnotationCount(), 2);

  {
    ECGFile file;
    ASSERT_TRUE(file.open(path));
    EXPECT_THAT(beatOffsetsOf(file), ElementsAre(120u, 360u));
    EXPECT_EQ(file.getBeatType(1), 7);
    file.writeBeatDetections();
  }
  ECGFile file;
  ASSERT_TRUE(file.open(path));
  EXPECT_THAT(beatOffsetsOf(file), ElementsAre(120u, 360u, 120u, 360u));
  try {
    file.getBeatSample(4);
    FAIL() << "no exception";
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.name(), "NSRangeException");
  }
  file.resetBeatArray();
  EXPECT_EQ(file.getNumberOfBeats(), 0u);
  file.writeBeatDetections();  // nothing to write
  file.close();
  EXPECT_EQ(readAll(path).size(), before + 56);
}

TEST(ECGFileBeats, BeatsAreNotAppendedAfterARecordingCutShort) {
  TempFolder folder;
  const std::string whole = folder.path("whole.jkw");
  writeLeads(whole, 2, 4, zq::MainsFrequency::Hz60);
  const Bytes full = readAll(whole);
  Bytes cutInChecksum(full.begin(), full.end() - 3);
  Bytes strayTail = full;
  strayTail.insert(strayTail.end(), {1, 2, 3, 4, 5});
  struct Case {
    const char* name;
    Bytes bytes;
    bool appended;
  };
  const Case cases[] = {
      {"whole", full, true},
      {"cut in the last checksum", cutInChecksum, false},
      {"stray bytes after the last block", strayTail, false},
  };
  for (const Case& c : cases) {
    const std::string path = folder.write("beats.jkw", c.bytes);
    const int statusBefore = zq::JKWReader(path).status();
    {
      ECGFile file;
      ASSERT_TRUE(file.open(path)) << c.name;
      file.saveBeatDetection(30, 1);
      file.saveBeatDetection(330, 2);
      file.writeBeatDetections();
    }
    const Bytes after = readAll(path);
    zq::JKWReader core(path);
    EXPECT_EQ(core.status(), statusBefore) << c.name;
    ECGFile reopened;
    ASSERT_TRUE(reopened.open(path)) << c.name;
    if (c.appended) {
      EXPECT_EQ(Bytes(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(c.bytes.size())),
                c.bytes);
      EXPECT_EQ(Bytes(after.begin() + static_cast<std::ptrdiff_t>(c.bytes.size()), after.end()),
                block("ann ", annotationData(600, {{30, 1}, {330, 2}})));
      EXPECT_EQ(core.GetAnnotationCount(), 2) << c.name;
      EXPECT_THAT(beatOffsetsOf(reopened), ElementsAre(30u, 330u)) << c.name;
    } else {
      EXPECT_EQ(after, c.bytes) << c.name;
      EXPECT_EQ(reopened.getNumberOfBeats(), 0u) << c.name;
    }
    EXPECT_EQ(reopened.totalSamples(), 4u) << c.name;
  }
}

TEST(ECGFileBeats, WrittenBytesAddToTheRunningChecksum) {
  TempFolder folder;
  const std::string path = folder.path("raw.jkw");
  writeLeads(path, 1, 2, zq::MainsFrequency::Hz60);
  ECGFile file;
  ASSERT_TRUE(file.open(path));
  ASSERT_EQ(std::fseek(file.hFile(), 0, SEEK_END), 0);
  file.resetChecksum();
  const uint8_t bytes[] = {'z', 'z', 'z', 'z', 0, 0, 0, 0};
  file.writeData(bytes, sizeof bytes);
  file.close();
  EXPECT_EQ(readAll(path).back(), 0);
  EXPECT_EQ(ECGFile::minNonZeroUnsignedIntegerNumber({0, 7, 3, 0}), 3u);
  EXPECT_EQ(ECGFile::minNonZeroUnsignedIntegerNumber({0, 0}), 9223372036854775807u);
  EXPECT_EQ(ECGFile::minNonZeroUnsignedIntegerNumber({}), 9223372036854775807u);
}

TEST(ECGFileTimeSeries, FramesSurviveTheRoadThroughTimeSeries) {
  TempFolder folder;
  const std::string path = folder.path("road.jkw");
  writeLeads(path, 6, 120, zq::MainsFrequency::Hz60);
  ECGFile file;
  ASSERT_TRUE(file.open(path));
  std::vector<ECGFrame> frames(120);
  ASSERT_EQ(file.readFrames(frames.data(), 0, 120), 120);
  auto collection = ECGSignal::timeSeriesCollectionFromFrameBuffer(frames.data(), 120, 6);
  std::vector<ECGFrame> back(120);
  ASSERT_EQ(ECGSignal::readTimeSeriesCollection(collection, 0, 120, back.data()), 120);
  for (size_t i = 0; i < 120; ++i)
    for (int lead = 0; lead < 6; ++lead)
      ASSERT_EQ(back[i].leads[lead], frames[i].leads[lead]) << i << " " << lead;
}

TEST(EcgKitFolders, RecordingsLieInTheDocumentsFolder) {
  // The sandbox is chosen before it is first read: reading the default would make its folders
  // under the home folder.
  const std::filesystem::path root = platform::files::makeTemporaryDirectory("ecgkit-sandbox");
  platform::Sandbox::setRoot(root);
  EXPECT_EQ(FileManagerZQEcgMonitor::documentsDirectory(), (root / "Documents").string());
  EXPECT_EQ(FileManagerZQEcgMonitor::ecgFileDirectory(),
            (root / "Documents" / "ecgfiles").string());
  EXPECT_FALSE(std::filesystem::exists(FileManagerZQEcgMonitor::ecgFileDirectory()));
  ZQAssert::assertForFalseCondition(false, __func__, __LINE__, "carries on");
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace ritmova::testing::ecgfile
