/*
 * Checks the frame decoder bit by bit, and beneath it the bit array, the chained bit fields and
 * the byte stream that a reading is written to. The decoder tests build a 56-bit frame with the
 * simulated thermometer, whiten it, and feed it until the decoder gives an answer other than 0;
 * they then compare that answer, the log lines and the readings collected behind the decoder. An
 * answer also ends the frame, so one decoder can take frame after frame. The bit positions
 * expected here follow from the field widths: 3, 2, 10, 8, 1, 16 and 16 bits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "SonicTestSupport.h"
#include "core/bit/BitArray.h"
#include "core/bit/BitField.h"
#include "core/protocol/thermometer/ThermometerData.h"
#include "core/protocol/thermometer/ThermometerProtocol.h"
#include "core/util/Endian.h"
#include "core/util/bytestream.h"
#include "sim/audio/SonicThermometerTransmitter.h"

namespace sonolink {
namespace {

using sim::SonicThermometerFrame;
using Transmitter = sim::SonicThermometerTransmitter;

// Keeps every reading the decoder hands on.
class Readings : public SyncStream<std::shared_ptr<ThermometerData>, void*> {
 public:
  // Stores a copy of the reading rather than the shared pointer, so what the tests compare is the
  // reading as it was when handed on.
  int process(std::shared_ptr<ThermometerData>& data) override {
    std::lock_guard guard(mutex_);
    received.push_back(*data);
    return 0;
  }
  const char* TAG() const override { return "Readings"; }

  std::vector<ThermometerData> received;

 private:
  std::mutex mutex_;
};

// The decoder's first answer other than 0 and the bit (counted from 1) that got it; {0, 0} when
// every bit was answered 0.
struct Answer {
  // In these tests 1 stands for a delivered reading and -1 for a frame that was rejected or
  // aborted.
  int code = 0;
  int bit = 0;
  bool operator==(const Answer&) const = default;
};

// GoogleTest uses this to print both numbers when a comparison of answers fails.
std::ostream& operator<<(std::ostream& out, const Answer& answer) {
  return out << "{code " << answer.code << " at bit " << answer.bit << "}";
}

// Bits after the first answer other than 0 are not fed. The bit number counts from the start of
// this call, not from the start of the frame, which matters when a frame is fed in two parts.
Answer feed(ThermometerProtocol& decoder, const std::vector<uint8_t>& bits) {
  for (size_t i = 0; i < bits.size(); ++i) {
    uint8_t bit = bits[i];
    int code = decoder.put(bit);
    if (code != 0)
      return Answer{code, static_cast<int>(i + 1)};
  }
  return Answer{};
}

// The default is the pattern the decoder expects; a test passes another one to make a frame that
// must fail.
std::vector<uint8_t> bitsOf(const SonicThermometerFrame& frame,
                            uint8_t whitening = Transmitter::WHITENING_PATTERN) {
  return Transmitter::frameBits(frame, whitening);
}

// The sequence number is fixed at 17, since the cases built this way vary only the fields that are
// checked for validity.
SonicThermometerFrame frameOf(unsigned version,
                              unsigned command,
                              unsigned model,
                              unsigned unit,
                              unsigned bodyTemp) {
  return SonicThermometerFrame{version, command, model, 17, unit, bodyTemp, {}};
}

class FrameDecoderTest : public testing::SonicTest {
 protected:
  void SetUp() override {
    SonicTest::SetUp();
    decoder->chain(readings);
  }
  // The decoder goes first, as it is chained to the readings, and both are gone before the base
  // fixture is taken down.
  void TearDown() override {
    decoder.reset();
    readings.reset();
    SonicTest::TearDown();
  }

  std::shared_ptr<ThermometerProtocol> decoder = makeStream<ThermometerProtocol>();
  std::shared_ptr<Readings> readings = std::make_shared<Readings>();
};

// With a pattern that reads the same in both directions, a mix-up of the bit order would go
// unnoticed, and the test with the reversed pattern below would prove nothing. A pattern of 0x00
// would not change the frame at all.
TEST_F(FrameDecoderTest, TheWhiteningPatternIsSharedWithTheThermometerAndIsNotSymmetric) {
  EXPECT_EQ(ThermometerProtocol::WHITENING_PATTERN, Transmitter::WHITENING_PATTERN);
  uint8_t pattern = ThermometerProtocol::WHITENING_PATTERN;
  uint8_t reversed = 0;
  // Bit k moves to bit 7 - k, so bit 0 ends up as bit 7.
  for (int k = 0; k < 8; ++k)
    reversed = static_cast<uint8_t>(reversed | (((pattern >> k) & 1) << (7 - k)));
  EXPECT_NE(pattern, reversed);
  EXPECT_NE(pattern, 0x00);
  EXPECT_NE(pattern, 0xFF);
}

// The bit in each answer is where the deciding field ends: version 3, command 5, model 15, unit
// 24, temperature 40, CRC 56. A command that is wrong only for a certain model is therefore
// refused at bit 15, not 5.
TEST_F(FrameDecoderTest, EachFieldIsCheckedAsSoonAsItHasArrived) {
  // The limits are those of the value rounded to a tenth: 31950 rounds to 32.0 and 42049 to 42.0
  // in Celsius. In Fahrenheit 31973 is 89.551 and rounds to 89.6, while 31972 is 89.5496 and
  // rounds to 89.5; 42027 gives 107.6 and 42049 gives 107.7. The markers 0 and 65535 lie outside
  // the range and are still accepted.
  struct Case {
    const char* name;
    SonicThermometerFrame frame;
    Answer answer;
    const char* warning;  // the decoder's last line, or nullptr for a good frame
  } cases[] = {
      {"version 1",
       frameOf(1, 1, 2, 0, 36500),
       {-1, 3},
       "W/ThermometerProtocol: Invalid PROTOCOL_VERSION=1"},
      {"command 2",
       frameOf(0, 2, 2, 0, 36500),
       {-1, 5},
       "W/ThermometerProtocol: Invalid V0_COMMAND=2"},
      {"command 3",
       frameOf(0, 3, 2, 0, 36500),
       {-1, 5},
       "W/ThermometerProtocol: Invalid V0_COMMAND=3"},
      {"model 1 with command 0",
       frameOf(0, 0, 1, 0, 36500),
       {-1, 15},
       "W/ThermometerProtocol: TQ-415D-K: Invalid V0_COMMAND=0"},
      {"model 1 with command 1", frameOf(0, 1, 1, 0, 36500), {1, 56}, nullptr},
      {"model 7", frameOf(0, 1, 7, 0, 36500), {-1, 15}, "W/ThermometerProtocol: Invalid MODEL=7"},
      {"model 341, unit 1, command 0", frameOf(0, 0, 341, 1, 36500), {1, 56}, nullptr},
      {"model 2 with unit 1",
       frameOf(0, 1, 2, 1, 36500),
       {-1, 24},
       "W/ThermometerProtocol: TQ-7300D-P: Invalid TEMP_UNIT=1"},
      {"31949 in Celsius",
       frameOf(0, 1, 2, 0, 31949),
       {-1, 40},
       "W/ThermometerProtocol: Invalid BODY_TEMP=31949 (TEMP_UNIT=0)"},
      {"31950 in Celsius", frameOf(0, 1, 2, 0, 31950), {1, 56}, nullptr},
      {"42049 in Celsius", frameOf(0, 1, 2, 0, 42049), {1, 56}, nullptr},
      {"42050 in Celsius",
       frameOf(0, 1, 2, 0, 42050),
       {-1, 40},
       "W/ThermometerProtocol: Invalid BODY_TEMP=42050 (TEMP_UNIT=0)"},
      {"31972 in Fahrenheit",
       frameOf(0, 1, 341, 1, 31972),
       {-1, 40},
       "W/ThermometerProtocol: Invalid BODY_TEMP=31972 (TEMP_UNIT=1)"},
      {"31973 in Fahrenheit", frameOf(0, 1, 341, 1, 31973), {1, 56}, nullptr},
      {"42027 in Fahrenheit", frameOf(0, 1, 341, 1, 42027), {1, 56}, nullptr},
      {"42049 in Fahrenheit",
       frameOf(0, 1, 341, 1, 42049),
       {-1, 40},
       "W/ThermometerProtocol: Invalid BODY_TEMP=42049 (TEMP_UNIT=1)"},
      {"low marker in Celsius", frameOf(0, 1, 2, 0, 0), {1, 56}, nullptr},
      {"high marker in Celsius", frameOf(0, 1, 2, 0, 65535), {1, 56}, nullptr},
      {"low marker in Fahrenheit", frameOf(0, 1, 341, 1, 0), {1, 56}, nullptr},
      {"high marker in Fahrenheit", frameOf(0, 1, 341, 1, 65535), {1, 56}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sink->clear();
    readings->received.clear();
    // All cases share one decoder, so bits left over from a rejected frame would shift the answer
    // of the next case.
    EXPECT_EQ(feed(*decoder, bitsOf(c.frame)), c.answer);
    auto lines = sink->linesWith("ThermometerProtocol");
    ASSERT_FALSE(lines.empty());
    if (c.warning) {
      // The warning has to be the last line: nothing more is decoded or logged once a field is
      // refused.
      EXPECT_EQ(lines.back(), c.warning);
      EXPECT_TRUE(readings->received.empty());
    } else {
      EXPECT_EQ(lines.back(), "I/ThermometerProtocol: CRC is valid.");
      ASSERT_EQ(readings->received.size(), 1u);
      EXPECT_EQ(readings->received[0].model, static_cast<int32_t>(c.frame.model));
      // The entry at index 3 carries the temperature as it was sent, without rounding or
      // conversion.
      EXPECT_EQ(readings->received[0].bodyTemp[3].value, static_cast<int32_t>(c.frame.bodyTemp));
    }
  }
}

TEST_F(FrameDecoderTest, TheExampleFrameGivesExactlyItsFourEntries) {
  // The frame is delivered with its last bit. 43983 in the log is 0xABCF, the value the CRC test
  // further down computes from the same data bytes.
  EXPECT_EQ(feed(*decoder, bitsOf(SonicThermometerFrame{0, 1, 2, 5, 0, 36500, {}})),
            (Answer{1, 56}));
  EXPECT_EQ(
      sink->linesWith("CRC:"),
      (std::vector<std::string>{"I/ThermometerProtocol: CRC: transported=43983 calculated=43983"}));
  ASSERT_EQ(readings->received.size(), 1u);
  const ThermometerData& data = readings->received[0];
  // The string shows the indexes and units in decimal: 4867 is 0x1303 and 12288 is 0x3000. The
  // third entry is the rounded one, 365 with exponent -1, which is 36.5.
  EXPECT_EQ(data.toString(),
            "model=2, sequence=5, dateTime=1700000000, bodyTemp = [ "
            "{ index=4867, value=0, exponent=0, unit=0}, "
            "{ index=4870, value=36500, exponent=-3, unit=12288}, "
            "{ index=4865, value=365, exponent=-1, unit=12288}, "
            "{ index=4866, value=36500, exponent=-3, unit=12288}, ]");
}

// The second entry's index is 0x1305 for command 0; for command 1 it is 0x1304 with model 1 and
// 0x1306 with models 2 and 341. The third entry is rounded to a tenth in the unit of the frame:
// 36550 becomes 366, and 36500 in Fahrenheit is 36500 * 9 / 5 + 32000 = 97700, so 977. The last
// entry stays in unit 0x3000 even for a Fahrenheit frame. A marker is passed on unconverted with
// exponent 0.
TEST_F(FrameDecoderTest, EntriesFollowModelCommandAndUnit) {
  struct Case {
    const char* name;
    SonicThermometerFrame frame;
    BodyTempValue entries[4];
  } cases[] = {
      {"model 341 in Fahrenheit, prediction",
       SonicThermometerFrame{0, 0, 341, 9, 1, 36500, {}},
       {{0x1303, 1, 0, 0},
        {0x1305, 36500, -3, 0x3000},
        {0x1301, 977, -1, 0x3010},
        {0x1302, 36500, -3, 0x3000}}},
      {"model 1, rounding up",
       SonicThermometerFrame{0, 1, 1, 0, 0, 36550, {}},
       {{0x1303, 0, 0, 0},
        {0x1304, 36550, -3, 0x3000},
        {0x1301, 366, -1, 0x3000},
        {0x1302, 36550, -3, 0x3000}}},
      {"Fahrenheit by integer division",
       SonicThermometerFrame{0, 1, 341, 0, 1, 31973, {}},
       {{0x1303, 1, 0, 0},
        {0x1306, 31973, -3, 0x3000},
        {0x1301, 896, -1, 0x3010},
        {0x1302, 31973, -3, 0x3000}}},
      {"low marker in Celsius",
       SonicThermometerFrame{0, 1, 2, 0, 0, 0, {}},
       {{0x1303, 0, 0, 0}, {0x1306, 0, 0, 0x3000}, {0x1301, 0, 0, 0x3000}, {0x1302, 0, 0, 0x3000}}},
      {"high marker in Fahrenheit",
       SonicThermometerFrame{0, 0, 341, 0, 1, 65535, {}},
       {{0x1303, 1, 0, 0},
        {0x1305, 65535, 0, 0x3000},
        {0x1301, 65535, 0, 0x3010},
        {0x1302, 65535, 0, 0x3000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    readings->received.clear();
    EXPECT_EQ(feed(*decoder, bitsOf(c.frame)), (Answer{1, 56}));
    ASSERT_EQ(readings->received.size(), 1u);
    const ThermometerData& data = readings->received[0];
    EXPECT_EQ(data.sequence, static_cast<int32_t>(c.frame.sequence));
    // The order of the entries is part of what is checked, as they are compared by position.
    for (int i = 0; i < ThermometerData::COUNT_BODYTEMP; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(data.bodyTemp[i].index, c.entries[i].index);
      EXPECT_EQ(data.bodyTemp[i].value, c.entries[i].value);
      EXPECT_EQ(data.bodyTemp[i].exponent, c.entries[i].exponent);
      EXPECT_EQ(data.bodyTemp[i].unit, c.entries[i].unit);
    }
  }
}

TEST_F(FrameDecoderTest, AFrameWithOneCrcBitOffIsRejectedAtItsLastBit) {
  auto bits = bitsOf(SonicThermometerFrame{0, 1, 2, 5, 0, 36500, {}});
  // Whitening is an exclusive or, so flipping a sent bit flips just the same bit of the decoded
  // value.
  bits[50] ^= 1;
  EXPECT_EQ(feed(*decoder, bits), (Answer{-1, 56}));
  EXPECT_TRUE(readings->received.empty());
  // The CRC fills bits 40 to 55 with its highest bit first, so bit 50 has weight 2^5 = 32: 43983
  // becomes 44015.
  const unsigned transported = 0xABCF ^ (1u << (55 - 50));
  EXPECT_EQ(sink->linesWith("ThermometerProtocol"),
            (std::vector<std::string>{"I/ThermometerProtocol: CRC: transported=" +
                                          std::to_string(transported) + " calculated=43983",
                                      "W/ThermometerProtocol: CRC is invalid."}));
}

TEST_F(FrameDecoderTest, AFrameWhitenedWithTheReversedPatternIsRejected) {
  uint8_t reversed = 0;
  for (int k = 0; k < 8; ++k)
    reversed = static_cast<uint8_t>(
        reversed | (((ThermometerProtocol::WHITENING_PATTERN >> k) & 1) << (7 - k)));
  const auto answer =
      feed(*decoder, bitsOf(SonicThermometerFrame{0, 1, 2, 5, 0, 36500, {}}, reversed));
  // Only the code is compared, since the bit at which such a frame fails depends on the pattern.
  EXPECT_EQ(answer.code, -1);
  EXPECT_TRUE(readings->received.empty());
}

TEST_F(FrameDecoderTest, TheAbortValueEmptiesTheDecoderAtAnyPoint) {
  const auto good = bitsOf(SonicThermometerFrame{0, 1, 2, 5, 0, 36500, {}});
  // The cuts lie before the first bit, in the middle of a frame and one bit short of its end.
  for (size_t cut : {size_t{0}, size_t{20}, size_t{55}}) {
    SCOPED_TRACE(cut);
    sink->clear();
    std::vector<uint8_t> bits(good.begin(), good.begin() + static_cast<long>(cut));
    // The value 2 is no bit but the signal to abort. It is answered itself, hence the position cut
    // + 1.
    bits.push_back(2);
    EXPECT_EQ(feed(*decoder, bits), (Answer{-1, static_cast<int>(cut + 1)}));
    EXPECT_EQ(sink->linesWith("ThermometerProtocol").back(),
              "D/ThermometerProtocol: Input aborted.");
  }
  EXPECT_TRUE(readings->received.empty());
  // Emptied: the next bit is the first of a new frame.
  EXPECT_EQ(feed(*decoder, good), (Answer{1, 56}));
}

TEST_F(FrameDecoderTest, EveryGoodFrameIsDeliveredRepeatsIncludedEachWithItsOwnStartTime) {
  auto bits = bitsOf(SonicThermometerFrame{0, 1, 2, 5, 0, 36500, {}});
  EXPECT_EQ(feed(*decoder, bits), (Answer{1, 56}));
  // Moves the clock between the frames so that their start times differ.
  clock->runFor(5.0);
  // Any value other than 2 counts as its lowest bit.
  for (auto& bit : bits)
    bit = bit ? 3 : 4;
  // 3 has lowest bit 1 and 4 has lowest bit 0, so this is the same frame again. The repeat must
  // not be held back, although its sequence number is unchanged.
  EXPECT_EQ(feed(*decoder, bits), (Answer{1, 56}));
  ASSERT_EQ(readings->received.size(), 2u);
  EXPECT_EQ(readings->received[0].dateTime, 1700000000);
  EXPECT_EQ(readings->received[1].dateTime, 1700000005);
  EXPECT_EQ(readings->received[1].sequence, 5);
}

TEST_F(FrameDecoderTest, AFrameCutShortWaitsForItsRemainingBits) {
  const auto bits = bitsOf(SonicThermometerFrame{0, 1, 2, 5, 0, 36500, {}});
  EXPECT_EQ(feed(*decoder, std::vector<uint8_t>(bits.begin(), bits.begin() + 30)), Answer{});
  clock->runFor(3600.0);
  // No time limit drops the partial frame, even after an hour. The remaining 56 - 30 = 26 bits
  // complete it, and the answer counts within this second call.
  EXPECT_EQ(feed(*decoder, std::vector<uint8_t>(bits.begin() + 30, bits.end())), (Answer{1, 26}));
  ASSERT_EQ(readings->received.size(), 1u);
  // The reading keeps the time at which its frame began, not the time an hour later when it was
  // completed.
  EXPECT_EQ(readings->received[0].dateTime, 1700000000);
}

TEST_F(FrameDecoderTest, StagesBehindTheDecoderEachGetTheReading) {
  auto second = std::make_shared<Readings>();
  decoder->chain(second);
  feed(*decoder, bitsOf(SonicThermometerFrame{0, 1, 2, 5, 0, 36500, {}}));
  EXPECT_EQ(readings->received.size(), 1u);
  EXPECT_EQ(second->received.size(), 1u);
}

class BitArrayTest : public testing::SonicTest {};

// Adds each byte from its highest bit down. The shifted byte still has higher bits set, so this
// relies on add taking only the lowest bit.
BitArray bitArrayOf(const std::vector<uint8_t>& bytes, int32_t extraBits = 0) {
  BitArray bits;
  for (uint8_t byte : bytes) {
    for (int k = 7; k >= 0; --k)
      bits.add(static_cast<uint8_t>(byte >> k));
  }
  for (int32_t k = 0; k < extraBits; ++k)
    bits.add(1);
  return bits;
}

TEST_F(BitArrayTest, BitsArriveFirstBitMostSignificant) {
  BitArray bits;
  EXPECT_EQ(bits.size(), 0);
  for (uint8_t b : {1, 0, 1, 1, 0, 0, 0, 1, 1, 1})
    bits.add(b);
  EXPECT_EQ(bits.size(), 10);
  // The ten bits 1011000111 fill 0xB1, and the last two sit at the top of the second byte: 11
  // followed by zeros is 0xC0.
  EXPECT_EQ(bits.bytes, (std::vector<uint8_t>{0xB1, 0xC0}));
  EXPECT_EQ(bits.bitsInLastByte, 2);
  EXPECT_EQ(bits.getRawValue(0, 10), 0x2C7u);
  // An empty range reads as 0 and does not throw.
  EXPECT_EQ(bits.getRawValue(3, 3), 0u);
  EXPECT_EQ(bits.toRawBitString(), "10110001 11");

  bits.setMask(0xF0, 2, 8);
  EXPECT_EQ(bits.getMask(0, 10), 0x0F0u);  // nothing before the offset, then 1111 0000
  // 10 1100 0111 with its eight masked bits changed by 1111 0000 gives 10 0011 0111. The raw bits
  // themselves are not altered.
  EXPECT_EQ(bits.getValue(0, 10), 0x2C7u ^ 0x0F0u);
  EXPECT_EQ(bits.toBitString(), "10001101 11");

  bits.clear();
  EXPECT_EQ(bits.size(), 0);
  // clear drops the bits but keeps the mask, so a decoder need not set it again for each frame.
  // Taking the mask away needs a setMask with 0.
  EXPECT_EQ(bits.maskPattern, 0xF0u);
  bits.setMask(0, 0, 8);
  EXPECT_EQ(bits.getMask(0, 8), 0u);
}

TEST_F(BitArrayTest, ReadsOutsideTheRulesThrowWithTheirRange) {
  // Nine bytes make 72 bits. The range 0 to 65 therefore lies within the stored bits and fails
  // only because it is wider than 64, while 70 to 73 ends one bit past them.
  BitArray bits = bitArrayOf(std::vector<uint8_t>(9, 0xAA));
  struct Case {
    int32_t start;
    int32_t end;
    const char* message;
    bool invalid;
  } cases[] = {
      {10, 5, "start=10, end=5", true},
      {0, 65, "start=0, end=65", true},
      {70, 73, "start=70, end=73", false},
      {-1, 3, "start=-1, end=3", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      (void)bits.getRawValue(c.start, c.end);
      ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& error) {
      EXPECT_TRUE(c.invalid);
      EXPECT_STREQ(error.what(), c.message);
    } catch (const std::out_of_range& error) {
      EXPECT_FALSE(c.invalid);
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // 64 bits is the widest range allowed, and it fills the result completely.
  EXPECT_EQ(bits.getRawValue(0, 64), 0xAAAAAAAAAAAAAAAAu);
}

TEST_F(BitArrayTest, TheCrcMatchesTheKnownVectors) {
  const std::string check = "123456789";
  BitArray ascii = bitArrayOf(std::vector<uint8_t>(check.begin(), check.end()));
  EXPECT_EQ(ascii.crc16(0, 72), 0xE395);

  // The example frame's data, whitened as sent: the check runs over the de-whitened bytes.
  std::vector<uint8_t> sent;
  // The first three bytes hold version 000, command 01, model 0000000010, sequence 00000101 and
  // unit 0; 0x8E94 is the temperature 36500.
  for (uint8_t byte : {0x08, 0x04, 0x0A, 0x8E, 0x94})
    sent.push_back(byte ^ ThermometerProtocol::WHITENING_PATTERN);
  BitArray frame = bitArrayOf(sent);
  // The mask repeats every 8 bits from bit 0, which undoes the whitening of each byte.
  frame.setMask(ThermometerProtocol::WHITENING_PATTERN, 0, 8);
  EXPECT_EQ(frame.crc16(0, 40), 0xABCF);

  // A last group shorter than 8 bits counts as if padded with zeros.
  EXPECT_EQ(ascii.crc16(0, 12), Transmitter::crcField({'1', '2' & 0xF0}));
}

TEST_F(BitArrayTest, FieldsFollowEachOtherAndExistOnceComplete) {
  BitField first(3);
  BitField second(first, 5);
  // The width is worked out from the bits already received: the first field reads 101, which is 5,
  // so this field covers bits 8 to 12.
  BitField computed(second, [](const BitField&, const BitArray& bits) {
    return static_cast<int32_t>(bits.getRawValue(0, 3));  // width given by the first field
  });
  BitArray bits;
  EXPECT_EQ(first.toString(bits), "null");
  for (uint8_t b : {1, 0, 1, 1, 1, 0, 0, 1})
    bits.add(b);
  EXPECT_EQ(second.start(bits), 3);
  EXPECT_EQ(second.end(bits), 8);
  EXPECT_TRUE(second.exists(bits));
  EXPECT_EQ(second.getValue<uint8_t>(bits), 0b11001);
  EXPECT_EQ(second.toString(bits), "25");
  EXPECT_EQ(computed.end(bits), 13);
  // Only 8 of the 13 bits it needs have arrived. Its end is known already, but it has no value
  // yet.
  EXPECT_FALSE(computed.exists(bits));
  for (int k = 0; k < 5; ++k)
    bits.add(1);
  EXPECT_TRUE(computed.exists(bits));
  EXPECT_EQ(computed.getRawValue(bits), 0x1Fu);
  // The first field of a chain has the shared null field before it, not a null pointer. The list
  // of fields includes the field itself.
  EXPECT_EQ(&first.previous, &BitField::null);
  EXPECT_EQ(computed.fields.size(), 3u);
  EXPECT_EQ(ThermometerProtocol::CRC.start(bits), 40);
  EXPECT_EQ(ThermometerProtocol::CRC.end(bits), 56);
}

TEST_F(BitArrayTest, AReadingIsWrittenAs81BytesInHostOrder) {
  ThermometerData data;
  data.model = 341;
  data.sequence = 7;
  data.dateTime = 1700000000;
  data.bodyTemp[2] = {0x1301, 977, -1, 0x3010};
  bytestream out;
  out << data;
  // One byte for the byte order, 4 for the model, 4 for the sequence, 8 for the time and four
  // entries of 16 bytes: 17 + 64 = 81.
  ASSERT_EQ(out.size(), 81u);
  Array<int8_t> bytes(81);
  out >> bytes;
  EXPECT_EQ(bytes[0], Endian::get());
  int32_t model = 0;
  int64_t dateTime = 0;
  int32_t displayed = 0;
  // The numbers start at odd offsets, so they are copied out with memcpy rather than read through
  // a cast pointer.
  std::memcpy(&model, bytes.get() + 1, 4);
  std::memcpy(&dateTime, bytes.get() + 9, 8);
  // Skips the 17 bytes in front and two entries of 16, then the 4-byte index, to reach the value
  // of the third entry.
  std::memcpy(&displayed, bytes.get() + 17 + 2 * 16 + 4, 4);
  EXPECT_EQ(model, 341);
  EXPECT_EQ(dateTime, 1700000000);
  EXPECT_EQ(displayed, 977);

  bytestream copy = out;
  copy << std::string("ab");
  // Writing to the copy leaves the original as it was, and reading from the original earlier did
  // not consume its bytes. The string takes 4 more bytes than its two characters.
  EXPECT_EQ(out.size(), 81u);
  EXPECT_EQ(copy.size(), 81u + 4 + 2);
  bytestream small;
  small << int8_t{-1} << int32_t{2};
  EXPECT_EQ(small.toString(), Endian::get() == 1 ? "ff 02 00 00 00 " : "ff 00 00 00 02 ");
  // Only 5 bytes are in the stream, so the last three of the 8 must come out as 0.
  Array<int8_t> longer(8);
  small >> longer;
  EXPECT_EQ(longer[5], 0);
  EXPECT_EQ(longer[7], 0);
}

}  // namespace
}  // namespace sonolink
