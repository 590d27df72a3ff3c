/*
 * Feeds hand-built byte strings to the blood-pressure parsers and compares the decoded fields. The
 * parsers take an optional value and return a record or nothing, so a missing or too short value
 * is an ordinary input here. In the standard measurement the flags byte decides which optional
 * fields follow the three pressures, and so how long the value must be. The packets of the K
 * measurement are 20 bytes long instead, and their last byte says which of the three parsers
 * accepts them. Multi-byte numbers are sent low byte first throughout.
 */
#include <gtest/gtest.h>

#include "stp/BloodPressureFeatureAnalyzer.h"
#include "stp/BloodPressureKFeatureAnalyzer.h"
#include "stp/BloodPressureKMeasurement1Analyzer.h"
#include "stp/BloodPressureKMeasurement2Analyzer.h"
#include "stp/BloodPressureKMeasurement3Analyzer.h"
#include "stp/BloodPressureMeasurementAnalyzer.h"

namespace velmo {
namespace {

using platform::Data;

// Pads with zeros up to the given size and never shortens, so a head longer than the size is kept
// whole. bytes({'A', 'B', 'C'}, 20) is three letters and 17 zeros.
Data bytes(std::initializer_list<uint8_t> head, size_t size = 0) {
  Data d{std::vector<uint8_t>(head)};
  if (d.size() < size)
    d.resize(size);
  return d;
}

// flags, systolic 120, diastolic 80, mean 90 (exponent 0).
const Data kPressures{0x00, 0x78, 0x00, 0x50, 0x00, 0x5A, 0x00};

// Replaces the flags byte of a copy and appends the tail without checking that the two agree. The
// tests for short values rely on this to announce fields that are not there.
Data withFlags(uint8_t flags, std::initializer_list<uint8_t> tail = {}) {
  Data d = kPressures;
  d[0] = flags;
  for (uint8_t b : tail)
    d.append(b);
  return d;
}

// Time stamp 2024-03-05 14:30:15, pulse rate 72, user 3, status 0x0018.
const std::initializer_list<uint8_t> kAllOptional = {0xE8, 0x07, 0x03, 0x05, 0x0E, 0x1E,
                                                     0x0F, 0x48, 0x00, 0x03, 0x18, 0x00};

TEST(StpBloodPressureParserTest, Feature) {
  // 0x3F sets the six lowest bits, one for each field of the record.
  auto all = BloodPressureFeatureAnalyzer::analyze(Data{0x3F, 0x00});
  ASSERT_TRUE(all);
  const auto& f = all->bloodPressureFeature;
  for (int16_t bit : {f.bodyMovementDetectionSupportBit, f.cuffFitDetectionSupportBit,
                      f.irregularPulseDetectionSupportBit, f.pulseRateRangeDetectionSupportBit,
                      f.measurementPositionDetectionSupportBit, f.multipleBondSupportBit})
    EXPECT_EQ(bit, 1);
  // Read low byte first this is 0xFFC4: bit 2 is set, the other five known bits are clear, and
  // bits 6 to 15 must not show up in any field.
  auto high = BloodPressureFeatureAnalyzer::analyze(Data{0xC4, 0xFF});
  ASSERT_TRUE(high);
  EXPECT_EQ(high->bloodPressureFeature.irregularPulseDetectionSupportBit, 1);
  EXPECT_EQ(high->bloodPressureFeature.bodyMovementDetectionSupportBit, 0);
  EXPECT_EQ(high->bloodPressureFeature.multipleBondSupportBit, 0);
  EXPECT_FALSE(BloodPressureFeatureAnalyzer::analyze(Data{0x3F, 0x00, 0x00}));
  EXPECT_FALSE(BloodPressureFeatureAnalyzer::analyze(Data{0x3F}));
  EXPECT_FALSE(BloodPressureFeatureAnalyzer::analyze(std::nullopt));
}

TEST(StpBloodPressureParserTest, MeasurementWithoutOptionalFields) {
  auto m = BloodPressureMeasurementAnalyzer::analyze(kPressures);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->systolic, (ZKMStpSFloat{120, 0}));
  EXPECT_EQ(m->diastolic, (ZKMStpSFloat{80, 0}));
  EXPECT_EQ(m->meanArterialPressure, (ZKMStpSFloat{90, 0}));
  EXPECT_EQ(m->timeStamp, nullptr);
  // An absent pulse rate reads as 0, an absent user as -1, and the time stamp and status are
  // empty. A pulse rate of 0 therefore does not tell by itself whether the device sent one.
  EXPECT_EQ(m->pulseRate, (ZKMStpSFloat{0, 0}));
  EXPECT_EQ(m->userID, -1);
  EXPECT_FALSE(m->measurementStatus);
  EXPECT_EQ(m->flags.bloodPressureUnitsFlag, 0);
}

TEST(StpBloodPressureParserTest, MeasurementWithEveryField) {
  // The flags 0x1F announce the unit and all four optional fields. The length is 7 bytes for flags
  // and pressures, then 7 for the time stamp, 2 for the pulse rate, 1 for the user and 2 for the
  // status, 19 in total.
  Data full = withFlags(0x1F, kAllOptional);
  ASSERT_EQ(full.size(), 19u);
  auto m = BloodPressureMeasurementAnalyzer::analyze(full);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->flags.bloodPressureUnitsFlag, 1);
  ASSERT_TRUE(m->timeStamp);
  EXPECT_EQ(m->timeStamp->year, 2024);
  EXPECT_EQ(m->timeStamp->month, 3);
  EXPECT_EQ(m->timeStamp->day, 5);
  EXPECT_EQ(m->timeStamp->hours, 14);
  EXPECT_EQ(m->timeStamp->minutes, 30);
  EXPECT_EQ(m->timeStamp->seconds, 15);
  EXPECT_EQ(m->pulseRate, (ZKMStpSFloat{72, 0}));
  EXPECT_EQ(m->userID, 3);
  ASSERT_TRUE(m->measurementStatus);
  // The pulse range is a two-bit number taken from bits 3 and 4, not a single flag: 0x0018 shifted
  // right by three is 3.
  EXPECT_EQ(m->measurementStatus->pulseRangeDetectionFlags, 3);
  EXPECT_EQ(m->measurementStatus->bodyMovementDetectionFlag, 0);

  // Bytes after the last field change nothing.
  Data longer = full;
  for (int k = 0; k < 6; ++k)
    longer.append(0xEE);
  auto same = BloodPressureMeasurementAnalyzer::analyze(longer);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->pulseRate, m->pulseRate);
  EXPECT_EQ(same->userID, m->userID);
  EXPECT_EQ(same->measurementStatus->pulseRangeDetectionFlags, 3);
}

// A value shorter than its flags demand yields no record at all, not one with the leading fields
// filled in. With flags 0x02 the parser needs 7 + 7 = 14 bytes, so the cut-off time stamp with 13
// is refused although its pressures are complete.
TEST(StpBloodPressureParserTest, ShortMeasurementsAreRejectedWhole) {
  struct Case {
    Data value;
    const char* why;
  };
  const Case cases[] = {
      {Data{}, "empty"},
      {Data{0x00, 0x78}, "no systolic"},
      {Data{0x00, 0x78, 0x00, 0x50, 0x00, 0x5A}, "no mean pressure"},
      {withFlags(0x02), "time stamp announced, missing"},
      {withFlags(0x02, {0xE8, 0x07, 0x03, 0x05, 0x0E, 0x1E}), "time stamp cut off"},
      {withFlags(0x04, {0x48}), "pulse rate cut off"},
      {withFlags(0x08), "user ID missing"},
      {withFlags(0x10, {0x18}), "status cut off"},
      {withFlags(0x1E, {0xE8, 0x07, 0x03, 0x05, 0x0E, 0x1E, 0x0F, 0x48, 0x00, 0x03, 0x18}),
       "18 bytes for 19"},
  };
  for (const auto& c : cases)
    EXPECT_FALSE(BloodPressureMeasurementAnalyzer::analyze(c.value)) << c.why;
  EXPECT_FALSE(BloodPressureMeasurementAnalyzer::analyze(std::nullopt));
}

TEST(StpBloodPressureParserTest, MeasurementKeepsSfloatSpecialCodes) {
  // The upper four bits of an SFLOAT are the exponent and the lower twelve a signed mantissa.
  // 0x07FF gives 2047 and 0x0800 gives -2048, both with exponent 0. These codes stand for no
  // pressure, so the parser keeps them as sent and callers must ask isSpecial() before using the
  // number.
  Data value{0x00, 0xFF, 0x07, 0x00, 0x08, 0xFE, 0x07};
  auto m = BloodPressureMeasurementAnalyzer::analyze(value);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->systolic, (ZKMStpSFloat{2047, 0}));
  EXPECT_TRUE(m->systolic.isSpecial());
  EXPECT_EQ(m->diastolic, (ZKMStpSFloat{-2048, 0}));
  EXPECT_TRUE(m->diastolic.isSpecial());
  EXPECT_TRUE(m->meanArterialPressure.isSpecial());
}

TEST(StpBloodPressureParserTest, MeasurementStatusBits) {
  struct Case {
    uint16_t value;
    int16_t movement, cuff, irregular, range, position;
  };
  // 0x0027 sets bits 0, 1, 2 and 5, which are the four single flags, and leaves the range in bits
  // 3 and 4 at 0. 0xFFC0 sets nothing but bits without a field.
  const Case cases[] = {
      {0x0018, 0, 0, 0, 3, 0}, {0x0008, 0, 0, 0, 1, 0}, {0x0010, 0, 0, 0, 2, 0},
      {0x0027, 1, 1, 1, 0, 1}, {0xFFC0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // The constructors take a signed number, so 0xFFC0 arrives as -64. The sign must not leak into
    // the fields.
    BloodPressureMeasurementStatus s(static_cast<int16_t>(c.value));
    BloodPressureKMeasurementStatus k(static_cast<int16_t>(c.value));
    EXPECT_EQ(s.bodyMovementDetectionFlag, c.movement) << c.value;
    EXPECT_EQ(s.cuffFitDetectionFlag, c.cuff) << c.value;
    EXPECT_EQ(s.irregularPulseDetectionFlag, c.irregular) << c.value;
    EXPECT_EQ(s.pulseRangeDetectionFlags, c.range) << c.value;
    EXPECT_EQ(s.measurementPositionDetectionFlag, c.position) << c.value;
    EXPECT_EQ(k.pulseRangeDetectionFlags, c.range) << c.value;
    EXPECT_EQ(k.measurementPositionDetectionFlag, c.position) << c.value;
  }
}

TEST(StpBloodPressureParserTest, KFeatureAndFlags) {
  auto all = BloodPressureKFeatureAnalyzer::analyze(Data{0x3F, 0x00});
  ASSERT_TRUE(all);
  EXPECT_EQ(all->bloodPressureFeature.multipleBondSupportBit, 1);
  EXPECT_EQ(all->bloodPressureFeature.bodyMovementDetectionSupportBit, 1);
  auto none = BloodPressureKFeatureAnalyzer::analyze(Data{0xC0, 0xFF});
  ASSERT_TRUE(none);
  EXPECT_EQ(none->bloodPressureFeature.bodyMovementDetectionSupportBit, 0);
  EXPECT_EQ(none->bloodPressureFeature.multipleBondSupportBit, 0);
  EXPECT_FALSE(BloodPressureKFeatureAnalyzer::analyze(Data{0x3F, 0x00, 0x00}));

  // As a signed byte 0x80 is -128. Shifting it right by seven without a mask would give -1, so
  // this case makes sure that the top flag reads as 1.
  BloodPressureKMeasurementFlags patient(static_cast<int8_t>(0x80));
  EXPECT_EQ(patient.patientIdFlag, 1);
  EXPECT_EQ(patient.cuffUseFlag, 0);
  EXPECT_EQ(patient.bloodPressureUnitsFlag, 0);
  BloodPressureKMeasurementFlags standard(static_cast<int8_t>(0x1F));
  EXPECT_EQ(standard.measurementStatusFlag, 1);
  EXPECT_EQ(standard.bloodPressureUnitsFlag, 1);
  EXPECT_EQ(standard.warningStatusFlag, 0);
  EXPECT_EQ(standard.patientIdFlag, 0);
}

TEST(StpBloodPressureParserTest, KPacketsAreToldApartByIndex) {
  // Flags and pressures take 7 bytes and the optional fields 12, so they fill bytes 0 to 18 and
  // leave byte 19 for the index. 0xFE sets every flag except the unit in bit 0.
  Data first = withFlags(0xFE, kAllOptional);
  first.resize(20);
  first[19] = 0;
  auto p1 = BloodPressureKMeasurement1Analyzer::analyze(first);
  ASSERT_TRUE(p1);
  EXPECT_EQ(p1->flags.patientIdFlag, 1);
  EXPECT_EQ(p1->flags.bloodPressureUnitsFlag, 0);
  EXPECT_EQ(p1->systolic, (ZKMStpSFloat{120, 0}));
  ASSERT_TRUE(p1->timeStamp);
  EXPECT_EQ(p1->timeStamp->year, 2024);
  EXPECT_EQ(p1->userID, 3);
  ASSERT_TRUE(p1->measurementStatus);
  EXPECT_EQ(p1->measurementStatus->pulseRangeDetectionFlags, 3);

  Data bare = withFlags(0x00);
  bare.resize(20);
  auto p1Bare = BloodPressureKMeasurement1Analyzer::analyze(bare);
  ASSERT_TRUE(p1Bare);
  // An absent user is 255 in this record, but -1 in the standard measurement. Code that handles
  // both has to test for both.
  EXPECT_EQ(p1Bare->userID, 255);
  EXPECT_EQ(p1Bare->timeStamp, nullptr);
  EXPECT_FALSE(p1Bare->measurementStatus);

  // Byte 0 holds the warnings, the cuff value starts at byte 1 with its low byte first, so 0x01,
  // 0x02 make 0x0201, and the text starts at byte 5.
  Data second = bytes({0x8F, 0x01, 0x02, 0x00, 0x00, '1', '2', '3', '4', '5'}, 20);
  second[19] = 1;
  // The content is a valid second packet, so the index in byte 19 is what makes the other two
  // parsers refuse it.
  EXPECT_FALSE(BloodPressureKMeasurement1Analyzer::analyze(second));
  EXPECT_FALSE(BloodPressureKMeasurement3Analyzer::analyze(second));
  auto p2 = BloodPressureKMeasurement2Analyzer::analyze(second);
  ASSERT_TRUE(p2);
  EXPECT_EQ(p2->warningStatus.initialLeakAirFlag, 1);
  EXPECT_EQ(p2->warningStatus.leakAirFlag, 1);
  EXPECT_EQ(p2->warningStatus.printerErrorFlag, 1);
  EXPECT_EQ(p2->warningStatus.noPaperFlag, 1);
  EXPECT_EQ(p2->cuffUse, 0x0201u);
  EXPECT_EQ(p2->patientIdLow, "12345");

  Data third = bytes({'A', 'B', 'C'}, 20);
  third[19] = 2;
  EXPECT_FALSE(BloodPressureKMeasurement2Analyzer::analyze(third));
  auto p3 = BloodPressureKMeasurement3Analyzer::analyze(third);
  ASSERT_TRUE(p3);
  EXPECT_EQ(p3->patientIdHigh, "ABC");

  // Cutting off the last byte removes the index, so no parser may accept the packet, whichever
  // part it was.
  for (Data* packet : {&first, &second, &third}) {
    Data short19 = *packet;
    short19.resize(19);
    EXPECT_FALSE(BloodPressureKMeasurement1Analyzer::analyze(short19));
    EXPECT_FALSE(BloodPressureKMeasurement2Analyzer::analyze(short19));
    EXPECT_FALSE(BloodPressureKMeasurement3Analyzer::analyze(short19));
  }
  Data index3 = first;
  index3[19] = 3;
  EXPECT_FALSE(BloodPressureKMeasurement1Analyzer::analyze(index3));
  EXPECT_FALSE(BloodPressureKMeasurement1Analyzer::analyze(std::nullopt));
  EXPECT_FALSE(BloodPressureKMeasurement2Analyzer::analyze(std::nullopt));
  EXPECT_FALSE(BloodPressureKMeasurement3Analyzer::analyze(std::nullopt));
}

TEST(StpBloodPressureParserTest, KPatientIdentifierText) {
  // The text ends at the first zero byte, so a leading zero gives an empty string, which is
  // different from none. None stands for bytes that are not UTF-8, including a two-byte character
  // whose second half would fall outside the ten bytes.
  struct Case {
    std::vector<uint8_t> text;  // bytes 5-14 of the second packet, bytes 0-9 of the third
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {{'1', '2', '3', '4', '5', 0, 0, 0, 0, 0}, "12345"},
      {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}, "ABCDEFGHIJ"},
      {{0, 'A', 'B', 0, 0, 0, 0, 0, 0, 0}, ""},
      {{0xC3, 0xA9, 0, 0, 0, 0, 0, 0, 0, 0}, "\xC3\xA9"},
      {{'A', 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
      {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 0xC3}, std::nullopt},  // cut at byte 10
  };
  for (const auto& c : cases) {
    // The filler is the letter z and not zero on purpose: a parser that read past its ten bytes
    // would return a longer text for "ABCDEFGHIJ", whereas zeros would hide the mistake.
    Data second(20, 0x7A);  // bytes 15-18 are not read
    second[19] = 1;
    Data third(20, 0x7A);
    third[19] = 2;
    // The same ten bytes go to offset 5 of the second packet and offset 0 of the third, so both
    // parsers must agree on every case.
    for (size_t k = 0; k < 10; ++k) {
      second[5 + k] = c.text[k];
      third[k] = c.text[k];
    }
    auto p2 = BloodPressureKMeasurement2Analyzer::analyze(second);
    auto p3 = BloodPressureKMeasurement3Analyzer::analyze(third);
    ASSERT_TRUE(p2);
    ASSERT_TRUE(p3);  // text that is not UTF-8 leaves the field empty, not the record
    EXPECT_EQ(p2->patientIdLow, c.expected);
    EXPECT_EQ(p3->patientIdHigh, c.expected);
  }
}

}  // namespace
}  // namespace velmo
