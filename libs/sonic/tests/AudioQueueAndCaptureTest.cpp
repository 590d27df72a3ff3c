/*
 * Checks the sample queue, the receiver's use of it and the debug capture file. The queue tests
 * fill the queue with samples whose value is their position, so a sample that is lost, doubled or
 * out of order shows up as a wrong number. The capture tests open, feed and close a writer, let
 * settle finish the queued file work on the test clock, and only then look at the debug folder and
 * the bytes of its files.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "SonicTestSupport.h"
#include "platform/app/Device.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/util/SCAudioQueue.h"
#include "platform/util/SCDebug.h"
#include "platform/util/log/SCAsyncDebugFileStream.h"
#include "platform/util/log/SCWaveFileWriter.h"
#include "sonolink/SCThermometerReceiver.h"

namespace sonolink {
namespace {

// A float holds whole numbers exactly up to 2^24, so these values can be compared with their
// positions without a tolerance.
std::vector<float> numbered(int from, int count) {
  std::vector<float> samples(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    samples[static_cast<size_t>(i)] = static_cast<float>(from + i);
  return samples;
}

void add(SCAudioQueue& queue, const std::vector<float>& samples) {
  queue.addBuf(samples.data(), static_cast<int32_t>(samples.size()));
}

// Every sample of the queue, in order, without consuming.
int32_t queuedCount(SCAudioQueue& queue) {
  int32_t n = 0;
  // currentIndex counts the samples of a segment that are already consumed, so only the rest of
  // the segment is added.
  for (auto s = queue.head(); s; s = s->next)
    n += s->size() - s->currentIndex;
  return n;
}

class AudioQueueTest : public testing::SonicTest {};

TEST_F(AudioQueueTest, PeekCopiesAcrossSegmentsAndRemoveConsumesExactly) {
  SCAudioQueue queue;
  add(queue, numbered(0, 1024));
  add(queue, numbered(1024, 1024));
  add(queue, numbered(2048, 4096));
  std::vector<double> block(4410, -1);
  // The block spans three segments: 1024 + 1024 + 2362 samples.
  ASSERT_TRUE(queue.peekBuf(block.data(), 4410));
  for (int i = 0; i < 4410; ++i)
    ASSERT_EQ(block[static_cast<size_t>(i)], i);
  EXPECT_EQ(queuedCount(queue), 6144);  // nothing consumed
  queue.removeBufBySize(4410);
  ASSERT_TRUE(queue.head());
  // The two used-up segments are gone. The one left is both head and tail, with 4096 - 2362 = 1734
  // samples unread.
  EXPECT_EQ(queue.head(), queue.tail());
  EXPECT_EQ(queue.head()->currentIndex, 2362);
  ASSERT_TRUE(queue.peekBuf(block.data(), 1734));
  // Peeking starts at currentIndex, not at the start of the segment.
  EXPECT_EQ(block[0], 4410);
  queue.removeBufBySize(1734);
  EXPECT_FALSE(queue.head());
  EXPECT_FALSE(queue.tail());
}

TEST_F(AudioQueueTest, TooFewSamplesArePeekedButNotConsumed) {
  SCAudioQueue queue;
  add(queue, numbered(0, 4000));
  add(queue, numbered(4000, 409));
  // No numbered sample is -1, so a slot that was never written can be told from a copied one.
  std::vector<double> block(4410, -1);
  // The 4409 samples present are copied even though the answer is false, so a caller must not take
  // the buffer for untouched after a failed peek.
  EXPECT_FALSE(queue.peekBuf(block.data(), 4410));
  EXPECT_EQ(block[4408], 4408);
  EXPECT_EQ(block[4409], -1);
  EXPECT_EQ(queuedCount(queue), 4409);
  queue.clear();
  EXPECT_FALSE(queue.head());
  queue.removeBufBySize(10);  // empty: nothing happens
}

TEST_F(AudioQueueTest, TheReceiverTakesWholeBlocksAndLeavesTheRest) {
  SCAudioQueue queue;
  add(queue, numbered(0, 9000));
  // No reception runs: the blocks are taken and dropped.
  SCThermometerReceiver::sharedManager().audioQueueDidQueue(queue);
  // Two whole blocks of 4410 are taken: 9000 - 8820 = 180 samples wait for the next call.
  EXPECT_EQ(queuedCount(queue), 180);
  EXPECT_EQ(queue.head()->currentIndex, 8820);
}

class DebugCaptureTest : public testing::SonicTest {
 protected:
  // The capture's file name holds the time and the model name, so both are pinned: in GMT the test
  // clock's 1700000000 reads 20231114221320, and iPhone12,1 is named iPhone11.
  void SetUp() override {
    SonicTest::SetUp();
    ::platform::TimeZone::setDefault(::platform::TimeZone::gmt());
    ::platform::Device::setMachineIdentifier("iPhone12,1");
  }
  // The default zone is shared by the whole process and would otherwise carry over into later
  // tests.
  void TearDown() override {
    ::platform::TimeZone::setDefault(std::nullopt);
    SonicTest::TearDown();
  }

  // Lets the streams' queues finish their work.
  void settle() { clock->runUntilIdle(); }

  // Gives an empty list when the folder was never made. The paths are sorted because
  // directory_iterator promises no order.
  std::vector<std::filesystem::path> captures() {
    std::vector<std::filesystem::path> found;
    auto folder = SCAsyncDebugFileStream::LOG_DIR();
    if (!std::filesystem::exists(folder))
      return found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
  }

  // The top byte is made unsigned before its shift, since shifting it by 24 as an int could reach
  // the sign bit.
  static uint32_t littleEndianAt(const ::platform::Data& bytes, size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
  }
};

TEST_F(DebugCaptureTest, TenBlocksBecomeAWaveFileThatAnotherReaderReadsBack) {
  auto writer = SCWaveFileWriter::create();
  writer->writeBuf(numbered(0, 10).data(), 10);  // before open: nothing
  EXPECT_EQ(writer->length(), 0);
  writer->open();
  writer->open();  // a second open keeps the file
  std::vector<float> block(4410);
  for (size_t i = 0; i < block.size(); ++i)
    block[i] = static_cast<float>(std::sin(0.05 * static_cast<double>(i)) * 0.5);
  block[0] = 1.0f;
  block[1] = -1.0f;
  block[2] = 0.0f;
  for (int b = 0; b < 10; ++b)
    writer->writeBuf(block.data(), 4410);
  // Ten blocks of 4410 samples at 2 bytes each. The ten samples offered before open are not
  // counted.
  EXPECT_EQ(writer->length(), 88200);
  writer->close();
  settle();
  EXPECT_FALSE(writer->stream());  // the capture has ended

  auto files = captures();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename(), "Apple_iPhone11_20231114221320.wav");
  auto bytes = ::platform::files::readFile(files[0]);
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), 44u + 88200u);
  // The size at offset 4 leaves out the file's first 8 bytes: 44 + 88200 - 8 = 88236. The one at
  // offset 40 counts the samples alone.
  EXPECT_EQ(littleEndianAt(*bytes, 4), 88236u);
  EXPECT_EQ(littleEndianAt(*bytes, 40), 88200u);

  SF_INFO info{};
  SNDFILE* file = sf_open(files[0].c_str(), SFM_READ, &info);
  ASSERT_TRUE(file) << sf_strerror(nullptr);
  EXPECT_EQ(info.samplerate, 44100);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // 88200 bytes of mono 16-bit samples are 44100 frames, so the reader found the patched size and
  // not the 0 written at the start.
  EXPECT_EQ(info.frames, 44100);
  std::vector<short> samples(44100);
  EXPECT_EQ(sf_read_short(file, samples.data(), 44100), 44100);
  sf_close(file);
  EXPECT_EQ(samples[0], 32767);
  EXPECT_EQ(samples[1], -32766);
  EXPECT_EQ(samples[2], 0);
  // Sample 100 of the tenth block: the last block is in its place too, not just the first.
  EXPECT_EQ(samples[4410 * 9 + 100], SCWaveFileWriter::toPcm16(block[100]));

  // The next capture in the same second is a file of its own.
  writer->open();
  writer->close();
  settle();
  EXPECT_EQ(captures().size(), 2u);
}

TEST_F(DebugCaptureTest, SamplesBecomeSixteenBitsByTheFixedRuleAndNonNumbersBecomeZero) {
  const float inf = std::numeric_limits<float>::infinity();
  // For example, -2.0 gives -65534 + 0.5 = -65533.5, cut to -65533, whose low 16 bits are 3; 0.5
  // gives 16383.5 + 0.5 = 16384.
  struct Case {
    float sample;
    int16_t pcm;
  } cases[] = {
      {1.0f, 32767},  {-1.0f, -32766},
      {0.0f, 0},      {0.5f, 16384},
      {1.5f, -16385},  // wraps, no clipping
      {-2.0f, 3},     {std::numeric_limits<float>::quiet_NaN(), 0},
      {inf, 0},       {-inf, 0},
      {3.0e38f, 0},  // far beyond: the low 16 bits of a huge whole number
  };
  for (const auto& c : cases)
    EXPECT_EQ(SCWaveFileWriter::toPcm16(c.sample), c.pcm) << c.sample;
}

TEST_F(DebugCaptureTest, WithoutAFolderThereIsNoCaptureAndNothingBreaks) {
  // A file where the folder should be.
  ::platform::files::writeFileAtomically(SCAsyncDebugFileStream::LOG_DIR(),
                                         ::platform::Data::fromString("x"));
  auto writer = SCWaveFileWriter::create();
  writer->open();
  // A failed open leaves no stream, so the calls that follow must do nothing and the length stays
  // 0.
  EXPECT_FALSE(writer->stream());
  writer->writeBuf(numbered(0, 10).data(), 10);
  writer->close();
  EXPECT_EQ(writer->length(), 0);
  EXPECT_FALSE(sink->linesWith("SCAsyncDebugFileStream failed to open file.").empty());
}

TEST_F(DebugCaptureTest, ACaptureWhoseFileWentAwayStillEndsAndLetsGoOfItsWriter) {
  auto writer = SCWaveFileWriter::create();
  writer->open();
  // The file has to exist before it can be removed, so the opening is finished first.
  settle();
  auto files = captures();
  ASSERT_EQ(files.size(), 1u);
  std::filesystem::remove(files[0]);  // the sizes cannot be patched now
  writer->close();
  settle();
  EXPECT_FALSE(writer->stream());
  EXPECT_FALSE(sink->linesWith("failed to open file.").empty());
  // The writer and its stream no longer hold each other.
  std::weak_ptr<SCWaveFileWriter> weak = writer;
  // This is the last reference outside the writer and its stream, so the weak pointer expires only
  // if the two have let go of each other.
  writer.reset();
  EXPECT_TRUE(weak.expired());
  // A new capture can start.
  auto next = SCWaveFileWriter::create();
  next->open();
  EXPECT_TRUE(next->stream());
  next->close();
  settle();
}

TEST_F(DebugCaptureTest, AnyModelIdentifierNamesAFileInsideTheDebugFolder) {
  const std::string longName(300, 'M');
  // A ".." becomes one underscore and so does a "/", so "../../escape" adds four to the one after
  // "Apple". The shortened name has 6 + 226 + 15 + 4 = 251 characters, within the 255 the case
  // reckons with.
  struct Case {
    std::string identifier;
    std::string fileName;
  } cases[] = {
      {"../../escape", "Apple_____escape_20231114221320.wav"},
      {"a/b", "Apple_a_b_20231114221320.wav"},
      {"..", "Apple___20231114221320.wav"},
      {"", "Apple__20231114221320.wav"},
      // A name too long for the file system is shortened so that the capture is still made.
      {longName, "Apple_" + std::string(255 - 4 - 6 - 19, 'M') + "_20231114221320.wav"},
  };
  for (const auto& c : cases) {
    // Each case starts with no documents folder, so the counts below cover its own files only.
    std::filesystem::remove_all(::platform::Sandbox::documents());
    ::platform::Device::setMachineIdentifier(c.identifier);
    auto writer = SCWaveFileWriter::create();
    writer->open();
    ASSERT_TRUE(writer->stream()) << c.identifier;
    writer->writeBuf(numbered(0, 3).data(), 3);
    writer->close();
    settle();
    auto files = captures();
    ASSERT_EQ(files.size(), 1u) << c.identifier;
    EXPECT_EQ(files[0].filename().string(), c.fileName);
    auto bytes = ::platform::files::readFile(files[0]);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 44u + 6u);
    EXPECT_EQ(littleEndianAt(*bytes, 40), 6u);
    // Nothing landed anywhere else in the documents folder.
    size_t entries = 0;
    // The walk is recursive, so a file that escaped into another subfolder would be counted as
    // well.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(::platform::Sandbox::documents())) {
      (void)entry;
      ++entries;
    }
    EXPECT_EQ(entries, 2u) << c.identifier;  // the folder and the capture
  }
}

TEST_F(DebugCaptureTest, TheResidentMemoryIsReported) {
  EXPECT_GT(SCDebug::getAppMemory(), 0u);
}

}  // namespace
}  // namespace sonolink
