// The recording file format: the writer's bytes against files assembled from the layout tables,
// the core reader's statuses, choices between repeated blocks, the text fields, checksums, and
// files that end early or carry short records; the reader and writer of the object interface.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RitmovaKitLite.h"
#include "recording/core/JKWFormat.h"
#include "recording/core/JKWReader.h"
#include "recording/core/JKWWriter.h"
#include "tests/JKWTestFiles.h"

namespace ritmova::testing::jkwfile {
namespace {

using namespace ritmova::testing::jkwfiles;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using zq::BeatType;
using zq::ECGLead;
using zq::MainsFrequency;
using zq::SampleRate;
using Samples = std::vector<zq::units::jkw<int16_t>>;

// The order is that of WriteHeader's text arguments and of the info block: date, recording, phone,
// phone model, software, hardware, device data. The tests index into it by position.
const std::vector<std::string> kTexts = {"2024-03-01T10:20:30+0100",
                                         "REC-1",
                                         "PHONE-1",
                                         "iPhone XR : iOS12.1",
                                         "2.4.0",
                                         "",
                                         "device data"};
// Both ends of the 16-bit range are included. 32767 is also the null marker, and it has to pass
// through the file like any other sample.
const std::vector<int16_t> kLeadI = {1, -2, 300, 32767, -32768};
const std::vector<int16_t> kLeadII = {5, 6, 7, 8, 9};
const std::vector<int16_t> kAverage = {-9, 10};

Samples samplesOf(const std::vector<int16_t>& raw) {
  return Samples(raw.begin(), raw.end());
}

// Asks for the count first and sizes the buffer by it, as GetECGSamples takes no length of its
// own. A lead the file does not hold gives an empty vector.
std::vector<int16_t> leadOf(const zq::JKWReader& reader, ECGLead lead) {
  Samples out(static_cast<size_t>(reader.GetECGSampleCount(lead)));
  EXPECT_EQ(reader.GetECGSamples(out.data(), lead), static_cast<int64_t>(out.size()));
  return std::vector<int16_t>(out.begin(), out.end());
}

// The kit's usual file: header, lead I and II, lead I's average beat, three beats.
void writeUsualFile(const std::string& path, MainsFrequency mains = MainsFrequency::Hz60) {
  zq::JKWWriter writer(path);
  ASSERT_TRUE(writer.is_open());
  // The flags go in as 0x10. With 60 Hz mains the writer adds the bit 0x02, so the file holds
  // 0x12; with 50 Hz it stays 0x10.
  EXPECT_TRUE(writer.WriteHeader(kTexts[0], kTexts[1], kTexts[2], kTexts[3], kTexts[4], kTexts[5],
                                 kTexts[6], 0x10, SampleRate::Hz300, mains));
  Samples leadI = samplesOf(kLeadI), leadII = samplesOf(kLeadII), average = samplesOf(kAverage);
  // The answer is the size of the block: 4 bytes each for name, length and checksum, plus 2 per
  // sample, so 12 + 5 * 2 = 22. The average beat below gives 12 + 2 * 2 = 16.
  EXPECT_EQ(writer.WriteSamples(leadI.data(), 5, ECGLead::LeadI), 22);
  EXPECT_EQ(writer.WriteSamples(leadII.data(), 5, ECGLead::LeadII), 22);
  EXPECT_EQ(writer.WriteAverageBeat(average.data(), 2, ECGLead::LeadI), 16);
  zq::BeatSeries beats;
  // The beats go in out of order on purpose; the file must hold them sorted by offset.
  beats.Insert(600, BeatType::x);
  beats.Insert(120, BeatType::n);
  beats.Insert(360, BeatType::v);
  // 12 bytes around the data, 4 for the rate and 6 per beat: 12 + 4 + 3 * 6 = 34.
  EXPECT_EQ(writer.WriteAnnotations(beats), 34);
  writer.Close();
}

// The same file put together by the test helpers instead of the writer, so that a mistake in the
// writer cannot hide by also shaping the expectation. The beat codes in the file are not the
// enumeration's values: n is stored as 1, v as 2, and x as 0, the code that reads back as u.
Bytes usualFileBytes() {
  return concat({fileHeader(4), block("info", infoData(kTexts)),
                 block("fmt ", formatData(300, 0x12)), block("ecg ", sampleData(kLeadI)),
                 block("ecg2", sampleData(kLeadII)), block("avg ", sampleData(kAverage)),
                 block("ann ", annotationData(300, {{120, 1}, {360, 2}, {600, 0}}))});
}

TEST(JKWWriterFormat, WritesExactlyTheLayout) {
  TempFolder folder;
  writeUsualFile(folder.path("usual.jkw"));
  EXPECT_EQ(readAll(folder.path("usual.jkw")), usualFileBytes());
  // "fmt " at block offset 8: code 1, 300 Hz, resolution 500, flags, reserved.
  Bytes bytes = readAll(folder.path("usual.jkw"));
  // The "fmt " block starts after the 12-byte file header and the info block, which is 264 bytes
  // of data and 12 around them, hence at 288.
  const size_t fmt = 12 + 264 + 12;
  // Numbers are little-endian: 0x2C, 0x01 is 300 and 0xF4, 0x01 is 500. The block's checksum
  // follows these 16 bytes and is covered by the whole-file comparison above.
  EXPECT_THAT(std::vector<uint8_t>(bytes.begin() + fmt, bytes.begin() + fmt + 16),
              ElementsAre('f', 'm', 't', ' ', 8, 0, 0, 0, 1, 0x2C, 0x01, 0xF4, 0x01, 0x12, 0, 0));
}

TEST(JKWReaderCore, ReadsBackWhatTheWriterWrote) {
  TempFolder folder;
  const std::string path = folder.path("usual.jkw");
  writeUsualFile(path);
  zq::JKWReader reader(path);
  ASSERT_EQ(reader.status(), 0);
  EXPECT_EQ(reader.jkw_version(), 4u);
  EXPECT_EQ(reader.num_leads(), 2);
  EXPECT_EQ(reader.sample_rate(), SampleRate::Hz300);
  EXPECT_EQ(reader.mains_frequency(), MainsFrequency::Hz60);
  EXPECT_EQ(reader.flags(), 0x12);
  EXPECT_EQ(reader.resolution(), 500);
  EXPECT_TRUE(reader.baseline_filtered());
  EXPECT_FALSE(reader.mains_filtered());
  EXPECT_FALSE(reader.notch_mains_filtered());
  EXPECT_FALSE(reader.enhanced_filtered());
  EXPECT_EQ(reader.date_recorded(), kTexts[0]);
  EXPECT_EQ(reader.recording_uuid(), "REC-1");
  EXPECT_EQ(reader.phone_uuid(), "PHONE-1");
  EXPECT_EQ(reader.phone_model(), "iPhone XR : iOS12.1");
  EXPECT_EQ(reader.recorder_software(), "2.4.0");
  EXPECT_EQ(reader.recorder_hardware(), "");
  EXPECT_EQ(reader.device_data(), "device data");
  EXPECT_EQ(leadOf(reader, ECGLead::LeadI), kLeadI);
  EXPECT_EQ(leadOf(reader, ECGLead::LeadII), kLeadII);
  EXPECT_EQ(reader.GetECGSampleCount(ECGLead::LeadIII), 0);
  EXPECT_EQ(reader.GetECGSampleCount(ECGLead::LeadUnspecified), 0);
  EXPECT_EQ(reader.GetAverageBeatSampleCount(ECGLead::LeadI), 2);
  Samples average(2);
  EXPECT_EQ(reader.GetAverageBeat(average.data(), ECGLead::LeadI), 2);
  EXPECT_EQ(average[0].value, -9);
  // A lead without an average beat answers 0 samples, not an error.
  EXPECT_EQ(reader.GetAverageBeat(average.data(), ECGLead::LeadII), 0);

  EXPECT_EQ(reader.GetAnnotationCount(), 3);
  zq::BeatSeries beats;
  EXPECT_EQ(reader.GetAnnotations(beats), 3);
  EXPECT_THAT(beats.BeatOffsets(), ElementsAre(120u, 360u, 600u));
  // The beat written as x comes back as u, so types do not all survive a round trip.
  EXPECT_THAT(beats.BeatTypes(), ElementsAre(BeatType::n, BeatType::v, BeatType::u));

  // The rate in the template argument has to match the file's. A mismatch gives an empty signal,
  // as an absent lead does; nothing is resampled.
  auto at300 = reader.GetECGSamples<SampleRate::Hz300>(ECGLead::LeadI);
  EXPECT_THAT(at300.ToVector<int>(), ElementsAreArray(kLeadI.begin(), kLeadI.end()));
  EXPECT_TRUE(reader.GetECGSamples<SampleRate::Hz600>(ECGLead::LeadI).empty());
  EXPECT_TRUE(reader.GetECGSamples<SampleRate::Hz300>(ECGLead::LeadAVF).empty());

  EXPECT_NE(reader.GetDataBlock("ecg2"), nullptr);
  EXPECT_EQ(reader.GetDataBlock("ecg3"), nullptr);
  EXPECT_EQ(reader.GetDataBlock(nullptr), nullptr);
  // The file does hold a "fmt " block, yet it is not handed out here, so a null answer does not
  // prove that a block is missing.
  EXPECT_EQ(reader.GetDataBlock("fmt "), nullptr);
}

TEST(JKWReaderCore, MainsOf50HzLeavesTheFlagsAsGiven) {
  TempFolder folder;
  const std::string path = folder.path("fifty.jkw");
  writeUsualFile(path, MainsFrequency::Hz50);
  zq::JKWReader reader(path);
  ASSERT_EQ(reader.status(), 0);
  EXPECT_EQ(reader.flags(), 0x10);
  EXPECT_EQ(reader.mains_frequency(), MainsFrequency::Hz50);
}

TEST(JKWWriterFormat, AnnotationsWithoutAHeaderCarry300Hz) {
  TempFolder folder;
  const std::string path = folder.path("ann.jkw");
  {
    // The writer is never closed by hand: the end of this scope does it, and only then is the file
    // read.
    zq::JKWWriter writer(path);
    // No beats still make a block: 12 bytes around the 4-byte rate, 16 in all.
    EXPECT_EQ(writer.WriteAnnotations(zq::BeatSeries()), 16);
  }
  EXPECT_EQ(readAll(path), block("ann ", annotationData(300, {})));
  // Nothing but the annotation block was written, so the file does not start with the magic and
  // the reader answers 2.
  EXPECT_EQ(zq::JKWReader(path).status(), 2);
}

TEST(JKWWriterFormat, LeadsWithoutABlockWriteNothing) {
  TempFolder folder;
  const std::string path = folder.path("leads.jkw");
  Samples samples = samplesOf({1, 2, 3});
  {
    zq::JKWWriter writer(path);
    EXPECT_EQ(writer.WriteSamples(samples.data(), 3, ECGLead::LeadV1), 0);
    EXPECT_EQ(writer.WriteSamples(samples.data(), 3, ECGLead::LeadUnspecified), 0);
    EXPECT_EQ(writer.WriteAverageBeat(samples.data(), 3, ECGLead::LeadIII), 0);
    EXPECT_EQ(writer.WriteSamples(samples.data(), -1, ECGLead::LeadI), 0);
    EXPECT_EQ(writer.WriteSamples(samples.data(), 0, ECGLead::LeadAVF), 12);
  }
  EXPECT_EQ(readAll(path), block("ecg6", {}));
  EXPECT_EQ(zq::ecg_lead_identifier(ECGLead::LeadV1), nullptr);
  EXPECT_STREQ(zq::ecg_lead_identifier(ECGLead::LeadAVR), "ecg4");
  EXPECT_STREQ(zq::average_beat_identifier(ECGLead::LeadII), "avg2");
  // 100 samples take 200 bytes and the surrounding 12, and three beats take 12 + 4 + 18 = 34, the
  // same sums the write calls answer with.
  EXPECT_EQ(zq::data_block_size(100), 212);
  EXPECT_EQ(zq::annotation_block_size(3), 34);
}

TEST(JKWWriterFormat, InfoTextsAreCutAtTheirFieldWidth) {
  TempFolder folder;
  const std::string path = folder.path("texts.jkw");
  // 32 characters fill the date field completely and leave no room for a terminating zero, so the
  // reader has to stop at the field's width or it would run on into the next text.
  const std::string exact32(32, 'd');
  // 48 characters for a field of 40: the tail "overflow" must be gone when read back. The device
  // data is likewise cut from 60 to 52.
  const std::string long40 = std::string(40, 'u') + "overflow";
  const std::string long60(60, 'z');
  {
    zq::JKWWriter writer(path);
    writer.WriteHeader(exact32, long40, "", "", "", "", long60, 0x50, SampleRate::Hz600,
                       MainsFrequency::Hz50);
    // One sample is needed for the status to be 0, since a file with a header but no lead answers
    // 3.
    Samples one = samplesOf({7});
    writer.WriteSamples(one.data(), 1, ECGLead::LeadI);
  }
  zq::JKWReader reader(path);
  ASSERT_EQ(reader.status(), 0);
  EXPECT_EQ(reader.date_recorded(), exact32);
  EXPECT_EQ(reader.recording_uuid(), std::string(40, 'u'));
  EXPECT_EQ(reader.phone_uuid(), "");
  EXPECT_EQ(reader.device_data(), std::string(52, 'z'));
  EXPECT_EQ(reader.sample_rate(), SampleRate::Hz600);
  EXPECT_TRUE(reader.enhanced_filtered());
  EXPECT_EQ(reader.flags(), 0x50);
}

TEST(JKWReaderCore, ChecksumsAreVerifiedUnlessZero) {
  TempFolder folder;
  const Bytes good = usualFileBytes();
  // The data of each block, and where its checksum word lies.
  struct BlockAt {
    size_t data;
    size_t checksum;
  };
  std::vector<BlockAt> blocks;
  // Walks the blocks as a reader does, starting after the 12-byte file header and moving on by the
  // data length plus 12. Empty blocks are skipped, having no byte to flip.
  for (size_t p = 12; p < good.size();) {
    uint32_t n = good[p + 4] | (good[p + 5] << 8) | (good[p + 6] << 16) | (good[p + 7] << 24);
    if (n > 0)
      blocks.push_back({p + 8, p + 8 + n});
    p += n + 12;
  }
  // Info, format, two leads, the average beat and the annotations. Should the usual file gain a
  // block, this number changes with it.
  ASSERT_EQ(blocks.size(), 6u);
  for (const BlockAt& at : blocks) {
    SCOPED_TRACE(at.data);
    Bytes flipped = good;
    // One flipped bit must be noticed in any kind of block. With the checksum then set to zero,
    // the same altered data is accepted, so a zero checksum means "not checked", not "wrong".
    flipped[at.data] ^= 0x01;
    EXPECT_EQ(zq::JKWReader(folder.write("flipped.jkw", flipped)).status(), 4);
    for (int i = 0; i < 4; ++i)
      flipped[at.checksum + i] = 0;
    EXPECT_EQ(zq::JKWReader(folder.write("unchecked.jkw", flipped)).status(), 0);
  }
  // Blocks indexed before the mismatch stay indexed.
  Bytes late = good;
  // The damage is in the annotations, the last block, so the leads were already indexed when the
  // reader met it. A status of 4 therefore does not mean that there are no samples.
  late[blocks.back().data] ^= 0x01;
  zq::JKWReader reader(folder.write("late.jkw", late));
  EXPECT_EQ(reader.status(), 4);
  EXPECT_EQ(reader.GetECGSampleCount(ECGLead::LeadI), 5);
}

TEST(JKWReaderCore, TheFirstLeadBlockAndTheLastRecordWin) {
  TempFolder folder;
  const std::string path = folder.write(
      "twice.jkw",
      concat({fileHeader(), block("fmt ", formatData(300, 0x10)), block("ecg ", sampleData({1, 2})),
              block("ann ", annotationData(300, {{5, 1}})), block("ecg ", sampleData({3, 4, 5})),
              block("fmt ", formatData(600, 0x12)), block("ann ", annotationData(600, {{9, 2}})),
              block("zzzz", {1, 2, 3})}));
  zq::JKWReader reader(path);
  ASSERT_EQ(reader.status(), 0);
  EXPECT_EQ(leadOf(reader, ECGLead::LeadI), (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(reader.sample_rate(), SampleRate::Hz600);
  EXPECT_EQ(reader.mains_frequency(), MainsFrequency::Hz60);
  zq::BeatSeries beats;
  reader.GetAnnotations(beats);
  EXPECT_THAT(beats.BeatOffsets(), ElementsAre(9u));
}

TEST(JKWReaderCore, StatusesOfIncompleteFiles) {
  TempFolder folder;
  struct Case {
    const char* name;
    Bytes bytes;
    int status;
  };
  const Bytes fmt = block("fmt ", formatData(300, 0));
  Bytes magicOnly = fileHeader();
  // Keeps the 8 bytes of the magic and drops the version, the point where the status turns from 2
  // to 3.
  magicOnly.resize(8);
  const std::vector<Case> cases = {
      {"empty", {}, 2},
      {"short magic", Bytes{'Q', 'O', 'R', 'D', 'A'}, 2},
      {"other magic", concat({Bytes{'Q', 'O', 'R', 'D', 'B', 0, 0, 0}, Bytes(4, 0)}), 2},
      {"magic only", magicOnly, 3},
      {"13 bytes", concat({fileHeader(), Bytes{'f'}}), 3},
      {"header and info", concat({fileHeader(), block("info", infoData(kTexts))}), 3},
      {"only lead III", concat({fileHeader(), fmt, block("ecg3", sampleData({1}))}), 3},
      {"empty lead I", concat({fileHeader(), fmt, block("ecg ", {})}), 3},
      {"lead I without fmt", concat({fileHeader(), block("ecg ", sampleData({1}))}), 3},
      {"only lead II average", concat({fileHeader(), fmt, block("avg2", sampleData({1}))}), 0},
      {"only lead II", concat({fileHeader(), fmt, block("ecg2", sampleData({1}))}), 0},
      {"version 0", concat({fileHeader(0), fmt, block("ecg ", sampleData({1}))}), 0},
      {"version 99", concat({fileHeader(99), fmt, block("ecg ", sampleData({1}))}), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zq::JKWReader(folder.write("case.jkw", c.bytes)).status(), c.status) << c.name;
  EXPECT_EQ(zq::JKWReader(folder.path("missing.jkw")).status(), 1);
  EXPECT_EQ(zq::JKWReader(folder.path("")).status(), 1);  // the folder itself
  // Index 11 is the "version 0" row, so a row added above it would shift this to another file.
  EXPECT_EQ(zq::JKWReader(folder.write("v0.jkw", cases[11].bytes)).jkw_version(), 0u);
}

TEST(JKWReaderCore, UnknownRatesReadAs300Hz) {
  TempFolder folder;
  zq::JKWReader reader(folder.write(
      "rate.jkw",
      concat({fileHeader(), block("fmt ", formatData(1000, 0)), block("ecg ", sampleData({1}))})));
  ASSERT_EQ(reader.status(), 0);
  // A rate the enumeration does not know is no error: the status stays 0 and the samples are
  // treated as 300 Hz.
  EXPECT_EQ(reader.sample_rate(), SampleRate::Hz300);
  EXPECT_EQ(reader.mains_frequency(), MainsFrequency::Hz50);
}

TEST(JKWReaderCore, NothingIsReadOutsideTheFile) {
  TempFolder folder;
  const Bytes fmt = block("fmt ", formatData(300, 0x02));
  const Bytes ecg = block("ecg ", sampleData({1, 2, 3}));

  // A block whose length runs past the end ends the walk: it and what follows are absent.
  Bytes longBlock = block("ecg ", sampleData({1, 2, 3}));
  // The length byte goes from 6 to 200, far more than what is left. The intact lead block behind
  // it stays unread too, because its start can only be found through this length.
  longBlock[4] = 200;
  zq::JKWReader cut(folder.write("long.jkw", concat({fileHeader(), fmt, longBlock, ecg})));
  EXPECT_EQ(cut.status(), 3);
  EXPECT_EQ(cut.GetECGSampleCount(ECGLead::LeadI), 0);
  EXPECT_EQ(cut.sample_rate(), SampleRate::Hz300);

  Bytes huge = ecg;
  huge[7] = 0xFF;  // a length near 4 GiB
  EXPECT_EQ(zq::JKWReader(folder.write("huge.jkw", concat({fileHeader(), fmt, huge}))).status(), 3);

  // A block without room for its checksum is absent.
  Bytes noChecksum = concat({fileHeader(), fmt, ecg});
  // Only the last byte of the checksum is missing. The block then counts as absent, unlike one
  // whose checksum is present and zero, which is read.
  noChecksum.resize(noChecksum.size() - 1);
  EXPECT_EQ(zq::JKWReader(folder.write("nochecksum.jkw", noChecksum)).status(), 3);

  // Short format and info records count as absent; a longer format record is read from its start.
  Bytes shortFormat = formatData(300, 0x02);
  // A format record needs 8 bytes and an info record 264; these have 7 and 100.
  shortFormat.resize(7);
  Bytes shortInfo = infoData(kTexts);
  shortInfo.resize(100);
  // The short records come after the whole ones. The last record normally wins, but a short one
  // must not replace a good one, so the date stays "first" and the mains bit of the whole format
  // record still holds.
  zq::JKWReader shortRecords(folder.write(
      "short.jkw", concat({fileHeader(), block("info", infoData({"first"})),
                           block("info", shortInfo), fmt, block("fmt ", shortFormat), ecg})));
  EXPECT_EQ(shortRecords.status(), 0);
  EXPECT_EQ(shortRecords.date_recorded(), "first");
  EXPECT_EQ(shortRecords.mains_frequency(), MainsFrequency::Hz60);
  Bytes longFormat = formatData(600, 0x40);
  // A ninth byte, beyond the known record, is ignored.
  longFormat.push_back(0xEE);
  zq::JKWReader longRecord(
      folder.write("longfmt.jkw", concat({fileHeader(), block("fmt ", longFormat), ecg})));
  EXPECT_EQ(longRecord.status(), 0);
  EXPECT_EQ(longRecord.sample_rate(), SampleRate::Hz600);
  EXPECT_EQ(zq::JKWReader(folder.write("onlyshortfmt.jkw",
                                       concat({fileHeader(), block("fmt ", shortFormat), ecg})))
                .status(),
            3);

  // An "ann " block shorter than its rate word or than one entry holds no annotation.
  for (size_t length : {0u, 2u, 4u, 9u}) {
    Bytes data = annotationData(300, {{1, 1}});
    data.resize(length);
    zq::JKWReader reader(
        folder.write("ann.jkw", concat({fileHeader(), fmt, ecg, block("ann ", data)})));
    EXPECT_EQ(reader.status(), 0);
    zq::BeatSeries beats;
    EXPECT_EQ(reader.GetAnnotationCount(), 0) << length;
    EXPECT_EQ(reader.GetAnnotations(beats), 0) << length;
    EXPECT_TRUE(beats.empty());
  }
  Bytes oddAnn = annotationData(300, {{7, 3}});
  // Three stray bytes follow one whole entry: 9 bytes after the rate, divided by 6, make one beat,
  // and the remainder is dropped.
  oddAnn.insert(oddAnn.end(), {1, 2, 3});
  zq::JKWReader odd(
      folder.write("odd.jkw", concat({fileHeader(), fmt, ecg, block("ann ", oddAnn)})));
  EXPECT_EQ(odd.GetAnnotationCount(), 1);
}

TEST(JKWReaderCore, ASixLeadFileCutAtEveryOffsetGivesAStatus) {
  TempFolder folder;
  const Bytes full =
      concat({fileHeader(), block("info", infoData(kTexts)), block("fmt ", formatData(600, 0x12)),
              block("ecg ", sampleData({1, 2, 3})), block("ecg2", sampleData({4, 5, 6})),
              block("ecg3", sampleData({7, 8, 9})), block("ecg4", sampleData({1, 1, 1})),
              block("ecg5", sampleData({2, 2, 2})), block("ecg6", sampleData({3, 3, 3})),
              block("ann ", annotationData(600, {{1, 1}, {2, 2}}))});
  const size_t leadsStart = 12 + 276 + 20;  // header, info, fmt
  const size_t leadIEnd = leadsStart + 18;
  // Both ends are included, the empty file and the whole one. Every lead, the beats and a text are
  // read at each size, so that a read past the cut has a chance to show.
  for (size_t size = 0; size <= full.size(); ++size) {
    zq::JKWReader reader(folder.write("cut.jkw", Bytes(full.begin(), full.begin() + size)));
    const int expected = size < 8 ? 2 : size < leadIEnd ? 3 : 0;
    ASSERT_EQ(reader.status(), expected) << size;
    int64_t total = 0;
    for (int lead = 1; lead <= 6; ++lead) {
      Samples out(static_cast<size_t>(reader.GetECGSampleCount(static_cast<ECGLead>(lead))));
      total += reader.GetECGSamples(out.data(), static_cast<ECGLead>(lead));
    }
    zq::BeatSeries beats;
    reader.GetAnnotations(beats);
    reader.date_recorded();
    // Counts the lead blocks that fit whole: a file cut at 350 has (350 - 308) / 18 = 2, so 6
    // samples. The check before the subtraction keeps the unsigned value from wrapping, and the
    // limit of 6 is needed because the annotation bytes at the end would otherwise count as a
    // seventh lead.
    const size_t wholeLeads = size < leadsStart ? 0 : std::min<size_t>(6, (size - leadsStart) / 18);
    EXPECT_EQ(total, static_cast<int64_t>(3 * wholeLeads)) << size;
    EXPECT_EQ(beats.size(), size == full.size() ? 2u : 0u) << size;
  }
}

TEST(JKWObjects, WriteAndReadSignalsBeatsAndStatus) {
  TempFolder folder;
  const std::string path = folder.path("objects.jkw");
  {
    JKWWriter writer(path);
    ASSERT_TRUE(writer.isOpen());
    // This interface takes the enumerations as plain numbers: rate 4 is 600 Hz and mains 1 is 50
    // Hz, which is why the flags read back as 0x10 with no bit added.
    EXPECT_TRUE(
        writer.writeHeader("date", "uuid", "phone", "model", "sw", "hw", "data", 0x10, 4, 1));
    auto lead = ECGSignal::createWithJKWSamples(kLeadI.data(), kLeadI.size(), 4);
    EXPECT_EQ(writer.writeSamples(*lead, 1), 22u);
    EXPECT_EQ(writer.writeSamples(*lead, 7), 0u);
    EXPECT_EQ(writer.writeAverageBeat(*lead, 2), 22u);
    const double mv[] = {1.0};
    auto millivolts = ECGSignal::createWithMillivoltSamples(mv, 1, 4);
    // Only signals in file units can be written. Millivolts throw instead of being converted, and
    // nothing reaches the file: the reader below finds a single lead.
    EXPECT_THROW(writer.writeSamples(*millivolts, 2), platform::Exception);
    ECGBeatSeries beats(
        {ECGBeatAnnotation(10, 2), ECGBeatAnnotation(20, 1), ECGBeatAnnotation(30, 4)});
    EXPECT_EQ(writer.writeAnnotations(beats), 34u);
    writer.close();
    EXPECT_FALSE(writer.isOpen());
  }
  JKWReader reader(path);
  EXPECT_TRUE(reader.readSucceeded());
  // A successful read also carries an error object, with code 0, so callers have to look at the
  // code or at readSucceeded.
  EXPECT_EQ(reader.readStatus(), platform::Error("JKWErrorDomain", 0));
  EXPECT_EQ(reader.jkwVersion(), 4u);
  EXPECT_EQ(reader.numLeads(), 1u);
  EXPECT_EQ(reader.sampleRate(), 4u);
  EXPECT_EQ(reader.mainsFrequency(), 1u);
  EXPECT_EQ(reader.flags(), 0x10);
  EXPECT_EQ(reader.resolution(), 500u);
  EXPECT_TRUE(reader.baselineFiltered());
  EXPECT_FALSE(reader.mainsFiltered());
  EXPECT_FALSE(reader.notchMainsFiltered());
  EXPECT_FALSE(reader.enhancedFiltered());
  EXPECT_EQ(reader.dateRecorded(), "date");
  EXPECT_EQ(reader.recordingUUID(), "uuid");
  EXPECT_EQ(reader.phoneUUID(), "phone");
  EXPECT_EQ(reader.phoneModel(), "model");
  EXPECT_EQ(reader.recorderSoftware(), "sw");
  EXPECT_EQ(reader.recorderHardware(), "hw");
  EXPECT_EQ(reader.deviceData(), "data");
  EXPECT_EQ(reader.getECGSampleCount(1), 5u);
  EXPECT_EQ(reader.getAverageBeatSampleCount(2), 5u);

  auto lead = reader.getECGSamples(1);
  ASSERT_TRUE(std::dynamic_pointer_cast<ECGSignalJKW>(lead));
  EXPECT_EQ(lead->sampleRate(), 4u);
  // The buffer is sized from the signal's length beforehand, since getJKWSamples is given only a
  // pointer.
  std::vector<int16_t> samples(lead->length());
  lead->getJKWSamples(samples.data());
  EXPECT_EQ(samples, kLeadI);
  EXPECT_EQ(reader.getAverageBeat(2)->length(), 5u);
  // An absent lead gives a signal of length 0 and not a null pointer, so it can be used without a
  // check. The missing file at the end of the test behaves the same way.
  EXPECT_EQ(reader.getECGSamples(3)->length(), 0u);

  EXPECT_EQ(reader.annotationCount(), 3u);
  // The middle beat went in as type 1 and returns as 0, the same loss of x as in the core writer.
  // Types 2 and 4 come back unchanged.
  EXPECT_THAT(
      reader.annotations().beatAnnotations(),
      ElementsAre(ECGBeatAnnotation(10, 2), ECGBeatAnnotation(20, 0), ECGBeatAnnotation(30, 4)));

  JKWReader missing(folder.path("missing.jkw"));
  EXPECT_FALSE(missing.readSucceeded());
  EXPECT_EQ(missing.readStatus(), JKWError::errorWithCode(1));
  EXPECT_EQ(missing.readStatus().domain(), JKWErrorDomain);
  EXPECT_EQ(missing.getECGSamples(1)->length(), 0u);
}

TEST(JKWObjects, AWriterThatCannotOpenWritesNothing) {
  TempFolder folder;
  JKWWriter writer(folder.path("no/such/folder/file.jkw"));
  EXPECT_FALSE(writer.isOpen());
  // The header call answers true although no file is open, so its result says nothing about
  // success; isOpen is what tells. The later calls must simply do nothing, without creating the
  // missing folders.
  EXPECT_TRUE(writer.writeHeader("", "", "", "", "", "", "", 0, 2, 0));
  auto lead = ECGSignal::createWithJKWSamples(kLeadI.data(), kLeadI.size(), 2);
  writer.writeSamples(*lead, 1);
  writer.close();
  EXPECT_FALSE(std::filesystem::exists(folder.path("no")));
}

}  // namespace
}  // namespace ritmova::testing::jkwfile
