/*
 * Checks the pulse oximeter's features and spot-check parsers, and the decoding of measurement
 * status bits, against hand-built byte values. Both formats start with flags that decide which
 * optional fields follow, packed without gaps, so the tests vary flags and length together. A
 * value too short for what its flags announce gives an empty result. Missing numeric fields come
 * back as 0, so only the flags can tell them from a real zero.
 */
#include <gtest/gtest.h>

#include "stp/PulseOximeterFeaturesAnalyzer.h"
#include "stp/PulseOximeterSpotCheckMeasurementAnalyzer.h"

namespace velmo {
namespace {

using platform::Data;

TEST(StpPulseOximeterParserTest, Features) {
  auto none = PulseOximeterFeaturesAnalyzer::analyze(Data{0x00, 0x00});
  ASSERT_TRUE(none);
  EXPECT_EQ(none->mSupportedFlags.mMeasurementStatusSupportBit, 0);
  EXPECT_EQ(none->mSupportedFlags.mMultipleBondsFeatureBit, 0);
  EXPECT_EQ(none->mMeasurementStatusSupport, 0);
  EXPECT_EQ(none->mDeviceAndSensorStatusSupport, 0);

  // Two flag bytes, two of measurement status support and three of device status support make
  // seven, so six are refused below. 0x8000 is held in a signed 16-bit field and reads as -32768;
  // the device status is a 24-bit little-endian number.
  Data both{0x03, 0x00, 0x00, 0x80, 0x01, 0x02, 0x03};
  auto full = PulseOximeterFeaturesAnalyzer::analyze(both);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->mMeasurementStatusSupport, -32768);
  EXPECT_EQ(full->mDeviceAndSensorStatusSupport, 0x030201);
  both.resize(6);
  EXPECT_FALSE(PulseOximeterFeaturesAnalyzer::analyze(both));

  // Without the measurement status field, the device status moves up to offset 2. Its top byte
  // 0xCC has the high bit set, yet the result must stay positive: 24 bits are not sign-extended.
  auto deviceOnly = PulseOximeterFeaturesAnalyzer::analyze(Data{0x02, 0x00, 0xAA, 0xBB, 0xCC});
  ASSERT_TRUE(deviceOnly);
  EXPECT_EQ(deviceOnly->mDeviceAndSensorStatusSupport, 0x00CCBBAA);
  EXPECT_EQ(deviceOnly->mMeasurementStatusSupport, 0);

  // Bits 0 and 1 are clear in 0xFFFC, so no optional field is expected, and the extra byte 0x99 is
  // ignored instead of causing a rejection.
  auto storage = PulseOximeterFeaturesAnalyzer::analyze(Data{0xFC, 0xFF, 0x99});
  ASSERT_TRUE(storage);
  const auto& f = storage->mSupportedFlags;
  EXPECT_EQ(f.mMeasurementStorageForSpotCheckMeasurementsBit, 1);
  EXPECT_EQ(f.mTimestampForSpotCheckMeasurementsBit, 1);
  EXPECT_EQ(f.mSpO2PrFastMetricBit, 1);
  EXPECT_EQ(f.mSpO2PrSlowMetricBit, 1);
  EXPECT_EQ(f.mPulseAmplitudeIndexFieldBit, 1);
  EXPECT_EQ(f.mMultipleBondsFeatureBit, 1);

  EXPECT_FALSE(PulseOximeterFeaturesAnalyzer::analyze(Data{0x00}));
  EXPECT_FALSE(PulseOximeterFeaturesAnalyzer::analyze(Data{0x01, 0x00, 0x00}));
  EXPECT_FALSE(PulseOximeterFeaturesAnalyzer::analyze(std::nullopt));
}

TEST(StpPulseOximeterParserTest, MeasurementStatusBits) {
  PulseOximeterSpotCheckMeasurementStatus invalid(static_cast<int16_t>(0x8000));
  EXPECT_EQ(invalid.mInvalidMeasurementDetectedBit, 1);
  EXPECT_EQ(invalid.mMeasurementStatusData, -32768);
  EXPECT_EQ(invalid.mQuestionableMeasurementDetectedBit, 0);

  // 0x001F sets only bits 0 to 4, which no listed field may react to; 0xFFE0 sets bits 5 to 15,
  // one for each of the eleven fields.
  PulseOximeterSpotCheckMeasurementStatus low(0x001F);
  PulseOximeterSpotCheckMeasurementStatus all(static_cast<int16_t>(0xFFE0));
  // The order matters: the loop gives the first entry bit 5 and moves up one bit per entry, so
  // "storage", the fifth, is tested with bit 9. An entry added or moved out of order would be
  // tested with the wrong bit.
  const std::pair<int8_t PulseOximeterSpotCheckMeasurementStatus::*, const char*> bits[] = {
      {&PulseOximeterSpotCheckMeasurementStatus::mMeasurementOngoingBit, "ongoing"},
      {&PulseOximeterSpotCheckMeasurementStatus::mEarlyEstimatedDataBit, "early"},
      {&PulseOximeterSpotCheckMeasurementStatus::mValidatedDataBit, "validated"},
      {&PulseOximeterSpotCheckMeasurementStatus::mFullyQualifiedDataBit, "qualified"},
      {&PulseOximeterSpotCheckMeasurementStatus::mDatafromMeasurementStorageBit, "storage"},
      {&PulseOximeterSpotCheckMeasurementStatus::mDataforDemonstrationBit, "demonstration"},
      {&PulseOximeterSpotCheckMeasurementStatus::mDataforTestingBit, "testing"},
      {&PulseOximeterSpotCheckMeasurementStatus::mCalibrationOngoingBit, "calibration"},
      {&PulseOximeterSpotCheckMeasurementStatus::mMeasurementUnavailableBit, "unavailable"},
      {&PulseOximeterSpotCheckMeasurementStatus::mQuestionableMeasurementDetectedBit,
       "questionable"},
      {&PulseOximeterSpotCheckMeasurementStatus::mInvalidMeasurementDetectedBit, "invalid"},
  };
  int16_t bit = 5;
  for (const auto& [field, name] : bits) {
    EXPECT_EQ(low.*field, 0) << name;
    EXPECT_EQ(all.*field, 1) << name;
    PulseOximeterSpotCheckMeasurementStatus single(static_cast<int16_t>(1u << bit++));
    EXPECT_EQ(single.*field, 1) << name;
  }
}

// flags, SpO2 98, pulse rate 72.
Data spotCheck(uint8_t flags, std::initializer_list<uint8_t> tail = {}) {
  // 0x0062 and 0x0048 are SFLOATs with exponent 0, so the mantissas are the values. The tail
  // starts at offset 5.
  Data d{flags, 0x62, 0x00, 0x48, 0x00};
  for (uint8_t b : tail)
    d.append(b);
  return d;
}

TEST(StpPulseOximeterParserTest, SpotCheckWithoutOptionalFields) {
  auto m = PulseOximeterSpotCheckMeasurementAnalyzer::analyze(spotCheck(0x00));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->mSpO2, (ZKMStpSFloat{98, 0}));
  EXPECT_EQ(m->mPulseRate, (ZKMStpSFloat{72, 0}));
  EXPECT_EQ(m->mTimeStamp, nullptr);
  EXPECT_FALSE(m->mMeasurementStatus);
  EXPECT_EQ(m->mDeviceAndSensorStatus, 0);
  EXPECT_EQ(m->mPulseAmplitudeIndex, (ZKMStpSFloat{0, 0}));
  EXPECT_FALSE(PulseOximeterSpotCheckMeasurementAnalyzer::analyze(Data{0x00, 0x62, 0x00, 0x48}));
  EXPECT_FALSE(PulseOximeterSpotCheckMeasurementAnalyzer::analyze(Data{}));
  EXPECT_FALSE(PulseOximeterSpotCheckMeasurementAnalyzer::analyze(std::nullopt));
}

TEST(StpPulseOximeterParserTest, SpotCheckWithEveryField) {
  // Time stamp 2025-01-02 03:04:05, status from storage, device status 0x040302, index 2.5.
  Data full = spotCheck(
      0x1F, {0xE9, 0x07, 0x01, 0x02, 0x03, 0x04, 0x05, 0x00, 0x02, 0x02, 0x03, 0x04, 0x19, 0xF0});
  // Five fixed bytes plus time stamp (7), status (2), device status (3) and index (2) give 19; the
  // clock flag, bit 4, adds none. The index 0xF019 is mantissa 25 with exponent -1.
  ASSERT_EQ(full.size(), 19u);
  auto m = PulseOximeterSpotCheckMeasurementAnalyzer::analyze(full);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->mFlags.mDeviceClockIsNotSetBit, 1);
  ASSERT_TRUE(m->mTimeStamp);
  EXPECT_EQ(m->mTimeStamp->year, 2025);
  EXPECT_EQ(m->mTimeStamp->seconds, 5);
  ASSERT_TRUE(m->mMeasurementStatus);
  EXPECT_EQ(m->mMeasurementStatus->mDatafromMeasurementStorageBit, 1);
  EXPECT_EQ(m->mDeviceAndSensorStatus, 0x040302);
  EXPECT_EQ(m->mPulseAmplitudeIndex, (ZKMStpSFloat{25, -1}));

  // Every shorter length down to the fixed part is refused, also where the cut falls between two
  // fields: 12 bytes hold a complete time stamp but lack the status that the flags promise.
  for (size_t size = 5; size < 19; ++size) {
    Data cut = full;
    cut.resize(size);
    EXPECT_FALSE(PulseOximeterSpotCheckMeasurementAnalyzer::analyze(cut)) << size;
  }
  // Only six of the seven time stamp bytes are present; the seconds are missing.
  Data tenBytesOfTime = spotCheck(0x01, {0xE9, 0x07, 0x01, 0x02, 0x03, 0x04});
  EXPECT_FALSE(PulseOximeterSpotCheckMeasurementAnalyzer::analyze(tenBytesOfTime));

  // Fields follow each other without gaps: status and index without a time stamp.
  auto gapless =
      PulseOximeterSpotCheckMeasurementAnalyzer::analyze(spotCheck(0x0A, {0x00, 0x80, 0x05, 0x00}));
  ASSERT_TRUE(gapless);
  // Flags 0x0A set bits 1 and 3, so the status 0x8000 is read at offset 5 and the index 0x0005 at
  // offset 7.
  EXPECT_EQ(gapless->mMeasurementStatus->mInvalidMeasurementDetectedBit, 1);
  EXPECT_EQ(gapless->mPulseAmplitudeIndex, (ZKMStpSFloat{5, 0}));
}

TEST(StpPulseOximeterParserTest, SpotCheckKeepsSfloatSpecialCodes) {
  // 0x07FF and 0x0800 are reserved SFLOAT codes. The parser keeps them as plain mantissas, the
  // second sign-extended from 12 bits to -2048, and does not reject the reading, so a caller has
  // to ask isSpecial() before using the number.
  Data value{0x00, 0xFF, 0x07, 0x00, 0x08};
  auto m = PulseOximeterSpotCheckMeasurementAnalyzer::analyze(value);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->mSpO2, (ZKMStpSFloat{2047, 0}));
  EXPECT_TRUE(m->mSpO2.isSpecial());
  EXPECT_EQ(m->mPulseRate, (ZKMStpSFloat{-2048, 0}));
  EXPECT_TRUE(m->mPulseRate.isSpecial());
}

}  // namespace
}  // namespace velmo
