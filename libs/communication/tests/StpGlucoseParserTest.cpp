/*
 * Feeds hand-built byte values to the glucose measurement, measurement context and feature parsers
 * and checks the fields that come back. Two helpers lay down a valid fixed header, and a test
 * appends the optional fields its flags announce, so flags and length can be made to agree or
 * disagree. A parser returns either a complete record or an empty result, which is why tests
 * assert the result before they dereference it. Measurement and context carry the same kind of
 * sequence number, so both parsers are held to the same values for it.
 */
#include <gtest/gtest.h>

#include "stp/GlucoseFeatureAnalyzer.h"
#include "stp/GlucoseMeasurementAnalyzer.h"
#include "stp/GlucoseMeasurementContextAnalyzer.h"

namespace velmo {
namespace {

using platform::Data;

// flags, sequence number 0x0102, base time 2024-06-01 08:09:10.
Data measurement(uint8_t flags, std::initializer_list<uint8_t> tail = {}) {
  // Multi-byte fields are little-endian: 0xE8, 0x07 is 0x07E8, or 2024. The header takes ten
  // bytes, so the tail starts at offset 10, directly after the seconds.
  Data d{flags, 0x02, 0x01, 0xE8, 0x07, 0x06, 0x01, 0x08, 0x09, 0x0A};
  for (uint8_t b : tail)
    d.append(b);
  return d;
}

// A context has no base time, so its header is three bytes and the tail starts at offset 3. The
// sequence number is the same 0x0102 as in measurement().
Data context(uint8_t flags, std::initializer_list<uint8_t> tail = {}) {
  Data d{flags, 0x02, 0x01};
  for (uint8_t b : tail)
    d.append(b);
  return d;
}

TEST(StpGlucoseParserTest, MeasurementWithoutOptionalFields) {
  auto m = GlucoseMeasurementAnalyzer::analyze(measurement(0x00));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->mSequenceNumber, 0x0102);
  ASSERT_TRUE(m->mTimeStamp);
  EXPECT_EQ(m->mTimeStamp->year, 2024);
  EXPECT_EQ(m->mTimeStamp->month, 6);
  EXPECT_EQ(m->mTimeStamp->seconds, 10);
  // Fields whose flag is clear come back as -1, not 0, because 0 is a possible offset. The missing
  // concentration has -1 in both mantissa and exponent.
  EXPECT_EQ(m->mTimeOffset, -1);
  EXPECT_EQ(m->mGlucoseConcentration, (ZKMStpSFloat{-1, -1}));
  EXPECT_EQ(m->mType, -1);
  EXPECT_EQ(m->mSampleLocation, -1);
  EXPECT_FALSE(m->mSensorStatusAnnunciation);
  EXPECT_EQ(m->mFlags.mContextInformationFollowsBit, 0);
}

TEST(StpGlucoseParserTest, MeasurementWithEveryField) {
  // Time offset -30, concentration 56e-1, type 1, location 4, annunciation bits 5 and 11.
  Data full = measurement(0x1F, {0xE2, 0xFF, 0x38, 0xF0, 0x41, 0x20, 0x08});
  // Ten header bytes plus offset (2), concentration (2), type and location (1) and annunciation
  // (2) give 17. 0xFFE2 is -30; 0xF038 has exponent nibble 0xF, or -1, and mantissa 0x038, or 56;
  // 0x41 holds the type in its low nibble and the location in its high one; 0x0820 sets bits 5 and
  // 11.
  ASSERT_EQ(full.size(), 17u);
  auto m = GlucoseMeasurementAnalyzer::analyze(full);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->mFlags.mFlags, 0x1F);
  EXPECT_EQ(m->mFlags.mGlucoseConcentrationUnitsBit, 1);
  EXPECT_EQ(m->mFlags.mContextInformationFollowsBit, 1);
  EXPECT_EQ(m->mTimeOffset, -30);
  EXPECT_EQ(m->mGlucoseConcentration, (ZKMStpSFloat{56, -1}));
  EXPECT_EQ(m->mType, 1);
  EXPECT_EQ(m->mSampleLocation, 4);
  ASSERT_TRUE(m->mSensorStatusAnnunciation);
  const auto& s = *m->mSensorStatusAnnunciation;
  EXPECT_EQ(s.mStatus, 0x0820);
  EXPECT_EQ(s.mSensorResultHigherThanTheDeviceCanProcess, 1);
  EXPECT_EQ(s.mTimeFaultHasOccurredInTheSensorAndTimeMayByInaccurate, 1);
  EXPECT_EQ(s.mSensorResultLowerThanTheDeviceCanProcess, 0);
  EXPECT_EQ(s.mDeviceBatteryLowAtTimeOfMeasurement, 0);

  // 0x07FF is a reserved SFLOAT code, not a number. Location nibble 0xF must stay 15: if it were
  // sign-extended it would become -1, the mark of a missing field.
  Data high = measurement(0x02, {0xFF, 0x07, 0xF3});
  auto special = GlucoseMeasurementAnalyzer::analyze(high);
  ASSERT_TRUE(special);
  EXPECT_TRUE(special->mGlucoseConcentration.isSpecial());
  EXPECT_EQ(special->mType, 3);
  EXPECT_EQ(special->mSampleLocation, 15);
}

TEST(StpGlucoseParserTest, ShortMeasurementsAreRejectedWhole) {
  // 0x0B is 0x1F without the unit and context bits. The length is still 17, since those two bits
  // announce no bytes of their own; dropping the last annunciation byte then makes the whole value
  // invalid.
  Data flags0B = measurement(0x0B, {0xE2, 0xFF, 0x38, 0xF0, 0x41, 0x20, 0x08});
  ASSERT_EQ(flags0B.size(), 17u);
  EXPECT_TRUE(GlucoseMeasurementAnalyzer::analyze(flags0B));
  Data cut = flags0B;
  cut.resize(16);
  EXPECT_FALSE(GlucoseMeasurementAnalyzer::analyze(cut));

  // The first three values end inside the header, the last of them at nine of ten bytes. The
  // others have a full header but break off inside the field that their flag announces.
  const Data cases[] = {
      Data{},
      Data{0x00, 0x01},
      Data{0x00, 0x01, 0x00, 0xE8, 0x07, 0x06, 0x01, 0x08, 0x09},
      measurement(0x01, {0xE2}),
      measurement(0x02, {0x38, 0xF0}),  // concentration without type and location
      measurement(0x08, {0x20}),
  };
  for (const auto& value : cases)
    EXPECT_FALSE(GlucoseMeasurementAnalyzer::analyze(value)) << value.hex();
  EXPECT_FALSE(GlucoseMeasurementAnalyzer::analyze(std::nullopt));
}

// Sequence numbers use all 16 bits and are returned as int32_t. Read as signed, 0xFFFF would be
// -1, which getSequenceNumber returns for a value too short to hold a number.
TEST(StpGlucoseParserTest, SequenceNumbersAreUnsigned) {
  struct Case {
    std::vector<uint8_t> seq;
    int32_t expected;
  };
  const Case cases[] = {
      {{0xFF, 0x7F}, 32767}, {{0x00, 0x80}, 32768}, {{0xFF, 0xFF}, 65535}, {{0x00, 0x00}, 0}};
  for (const auto& c : cases) {
    Data m = measurement(0x00);
    m[1] = c.seq[0];
    m[2] = c.seq[1];
    Data ctx{0x00, c.seq[0], c.seq[1]};
    EXPECT_EQ(GlucoseMeasurementAnalyzer::getSequenceNumber(m), c.expected);
    EXPECT_EQ(GlucoseMeasurementContextAnalyzer::getSequenceNumber(ctx), c.expected);
    auto parsed = GlucoseMeasurementAnalyzer::analyze(m);
    auto parsedContext = GlucoseMeasurementContextAnalyzer::analyze(ctx);
    ASSERT_TRUE(parsed);
    ASSERT_TRUE(parsedContext);
    EXPECT_EQ(parsed->mSequenceNumber, c.expected);
    EXPECT_EQ(parsedContext->mSequenceNumber, c.expected);
  }
  EXPECT_EQ(GlucoseMeasurementAnalyzer::getSequenceNumber(Data{0x00, 0x01}), -1);
  EXPECT_EQ(GlucoseMeasurementContextAnalyzer::getSequenceNumber(Data{0x00, 0x01}), -1);
  EXPECT_EQ(GlucoseMeasurementAnalyzer::getSequenceNumber(std::nullopt), -1);
  EXPECT_EQ(GlucoseMeasurementContextAnalyzer::getSequenceNumber(std::nullopt), -1);
}

TEST(StpGlucoseParserTest, ContextFollowsFlagDecidesPairing) {
  EXPECT_TRUE(GlucoseMeasurementAnalyzer::isContextInformationFollows(measurement(0x10)));
  // One byte is enough here, as only bit 4 of the flags is looked at; 0x0F below sets the four
  // bits under it and must not count.
  EXPECT_TRUE(GlucoseMeasurementAnalyzer::isContextInformationFollows(Data{0xFF}));
  EXPECT_FALSE(GlucoseMeasurementAnalyzer::isContextInformationFollows(measurement(0x0F)));
  EXPECT_FALSE(GlucoseMeasurementAnalyzer::isContextInformationFollows(Data{}));
  EXPECT_FALSE(GlucoseMeasurementAnalyzer::isContextInformationFollows(std::nullopt));
}

// The meal byte serves as a probe for offsets: it is right only if the fields in front of it were
// skipped by their exact size. Flags 0x82 put one extended byte before it, and 0x03 put three
// carbohydrate bytes there. 0xDF announces everything but the unit bit, in 14 bytes: 1 extended, 3
// carbohydrate, 1 meal, 1 tester and health, 3 exercise, 3 medication, 2 HbA1c. With 13 the value
// is rejected. The meal of a case that does not parse is not compared.
TEST(StpGlucoseParserTest, Context) {
  struct Case {
    Data value;
    bool parses;
    int8_t meal;
  };
  const Case cases[] = {
      {context(0x00), true, -1},
      {context(0x82, {0xAA, 0x03}), true, 3},  // extended flags, then meal
      {context(0x82, {0xAA}), false, 0},
      {context(0x40, {0x00}), false, 0},  // HbA1c needs two bytes
      {context(0x40, {0x00, 0x00}), true, -1},
      {context(0x02, {0x05}), true, 5},
      {context(0x03, {0x01, 0x00, 0x00, 0x04}), true, 4},  // carbohydrate, then meal
      {context(0x03, {0x01, 0x00, 0x00}), false, 0},
      {context(0x20), true, -1},  // medication unit alone announces nothing
      {context(0xDF, {0xAA, 1, 2, 3, 0x02, 0x11, 5, 6, 7, 8, 9, 10, 11, 12}), true, 2},
      {context(0xDF, {0xAA, 1, 2, 3, 0x02, 0x11, 5, 6, 7, 8, 9, 10, 11}), false, 0},
      {Data{0x00, 0x01}, false, 0},
      {Data{}, false, 0},
  };
  for (const auto& c : cases) {
    auto parsed = GlucoseMeasurementContextAnalyzer::analyze(c.value);
    ASSERT_EQ(static_cast<bool>(parsed), c.parses) << c.value.hex();
    if (parsed) {
      EXPECT_EQ(parsed->mMeal, c.meal) << c.value.hex();
      EXPECT_EQ(parsed->mSequenceNumber, 0x0102);
      // The flags are kept as a signed byte, so 0x82 is stored as -126 and the expected value
      // needs the same cast.
      EXPECT_EQ(parsed->mFlags.mFlags, static_cast<int8_t>(c.value[0]));
    }
  }
  // 0xA1 sets bits 7, 5 and 0; the meal flag is bit 1 and stays clear.
  auto flags = GlucoseMeasurementContextFlags(static_cast<int8_t>(0xA1));
  EXPECT_EQ(flags.mCarbohydrateIdFieldAndCarbohydratePresentBit, 1);
  EXPECT_EQ(flags.mMedicationValueUnitsPresentBit, 1);
  EXPECT_EQ(flags.mExtendedFlagsPresentBit, 1);
  EXPECT_EQ(flags.mMealPresentBit, 0);
  EXPECT_FALSE(GlucoseMeasurementContextAnalyzer::analyze(std::nullopt));
}

TEST(StpGlucoseParserTest, Feature) {
  auto all = GlucoseFeatureAnalyzer::analyze(Data{0xFF, 0xFF});
  ASSERT_TRUE(all);
  for (int8_t bit :
       {all->mLowBatteryDetectionDuringMeasurementSupportedBit,
        all->mSensorMalfunctionDetectionSupportedBit, all->mSensorSampleSizeSupportedBit,
        all->mSensorStripInsertionErrorDetectionSupportedBit,
        all->mSensorStripTypeErrorDetectionSupportedBit,
        all->mSensorResultHighLowDetectionSupportedBit,
        all->mSensorTemperatureHighLowDetectionSupportedBit,
        all->mSensorReadInterruptDetectionSupportedBit, all->mGeneralDeviceFaultSupportedBit,
        all->mTimeFaultSupportedBit, all->mMultipleBondSupportedBit})
    EXPECT_EQ(bit, 1);
  // 0x20 is bit 5. The strip type and temperature flags are its neighbours at bits 4 and 6, so a
  // shift by one place would show.
  auto one = GlucoseFeatureAnalyzer::analyze(Data{0x20, 0x00});
  ASSERT_TRUE(one);
  EXPECT_EQ(one->mSensorResultHighLowDetectionSupportedBit, 1);
  EXPECT_EQ(one->mSensorStripTypeErrorDetectionSupportedBit, 0);
  EXPECT_EQ(one->mSensorTemperatureHighLowDetectionSupportedBit, 0);
  // The second byte is the high one: 0x00, 0x04 is 0x0400, or bit 10.
  auto bond = GlucoseFeatureAnalyzer::analyze(Data{0x00, 0x04});
  ASSERT_TRUE(bond);
  EXPECT_EQ(bond->mMultipleBondSupportedBit, 1);
  EXPECT_EQ(bond->mTimeFaultSupportedBit, 0);
  EXPECT_FALSE(GlucoseFeatureAnalyzer::analyze(Data{0x20}));
  // The feature value must be exactly two bytes long; a third byte is refused, not ignored.
  EXPECT_FALSE(GlucoseFeatureAnalyzer::analyze(Data{0x20, 0x00, 0x00}));
  EXPECT_FALSE(GlucoseFeatureAnalyzer::analyze(std::nullopt));
}

}  // namespace
}  // namespace velmo
