// The device SDK's measurement decoders and control points: field layouts, units and resolutions,
// time stamps, the temperature text, values shorter than their flags announce (dropped, never read
// beyond), and the control-point requests and answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "devices/sdk/ZKMControlPoints.h"
#include "devices/sdk/ZKMMeasurementDecoder.h"
#include "devices/sdk/ZKMTypes.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Reset.h"

namespace vantaline::sdk {
namespace sdkdecodertest {

using platform::Data;
using platform::Value;
namespace Key = ZKMMeasurementRecordKey;
using Decoder = ZKMMeasurementDecoder;

// Feeds characteristic values written as hex text to the measurement decoders and compares the
// returned records key by key, then does the same for the control-point request builders and
// answer parsers. A decoder answers either a record with a multiple-packet flag or nothing when
// the bytes run out. The flags at the start of a value decide which fields follow, and numbers of
// several bytes come low byte first. Time stamps carry no zone, so the fixture sets Berlin as the
// default zone and takes it back afterwards.
class MeasurementDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin").value());
  }
  void TearDown() override {
    platform::TimeZone::setDefault(std::nullopt);
    platform::testing::resetAll();
  }

  // A missing measurement is noted as a failure and replaced by an empty record, so the test goes
  // on without reading an empty optional.
  static platform::Dictionary decoded(const std::optional<ZKMDecodedMeasurement>& measurement) {
    EXPECT_TRUE(measurement);
    return measurement ? measurement->record : platform::Dictionary();
  }
  static Data hex(const char* text) { return Data::fromHex(text).value(); }
  // 2026-12-17 08:30:05 as seven date-time bytes.
  static constexpr const char* kStamp = "EA070C11081E05";
  // The same moment as kStamp: EA 07 is 0x07EA = 2026, then 0C = 12, 11 = 17, 08, 1E = 30 and 05.
  static platform::Date stampDate() { return *Decoder::localDate(2026, 12, 17, 8, 30, 5); }
};

// The top four bits of a short float are a signed power of ten and the lower twelve a signed
// mantissa; the long form has eight and twenty-four bits.
TEST_F(MeasurementDecoderTest, ShortAndLongFloats) {
  EXPECT_EQ(Decoder::sfloatValue(0x007B), 123.0f);
  // The exponent F is -1 and 0x4D2 is 1234, giving 123.4.
  EXPECT_EQ(Decoder::sfloatValue(0xF4D2), 123.4f);
  // The mantissa 0xFFF is -1 with exponent 0; without sign extension it would read as 4095.
  EXPECT_EQ(Decoder::sfloatValue(0x0FFF), -1.0f);
  // Exponent 2 and mantissa 1 give 1 x 100.
  EXPECT_EQ(Decoder::sfloatValue(0x2001), 100.0f);
  // The exponent 0xFF is -1 and 0x16E is 366, giving 36.6.
  EXPECT_FLOAT_EQ(static_cast<float>(Decoder::floatValue(0xFF00016E)), 36.6f);
  EXPECT_EQ(Decoder::floatValue(0x00FFFFFF), -1.0);
}

TEST_F(MeasurementDecoderTest, BloodPressureWithEveryField) {
  // kPa, time stamp, pulse, user 3, status 0x0102.
  auto record = decoded(Decoder::bloodPressureMeasurement(hex(
      (std::string("1F") + "D204" + "7B00" + "5D00" + kStamp + "4800" + "03" + "0201").c_str())));
  EXPECT_EQ(record[Key::BloodPressureUnit], Value("kPa"));
  // D2 04 is 0x04D2 = 1234 with exponent 0. The kPa flag changes the unit's name and not the
  // number.
  EXPECT_EQ(record[Key::Systolic].floatValue(), 1234.0f);
  EXPECT_EQ(record[Key::Diastolic].floatValue(), 123.0f);
  EXPECT_EQ(record[Key::MeanArterialPressure].floatValue(), 93.0f);
  EXPECT_EQ(record[Key::TimeStamp].asDate(), stampDate());
  EXPECT_EQ(record[Key::PulseRate].floatValue(), 72.0f);
  EXPECT_EQ(record[Key::UserIndex], Value(3u));
  // The bytes 02 01 are read low byte first, hence 0x0102.
  EXPECT_EQ(record[Key::BloodPressureMeasurementStatus], Value(0x0102u));

  // With no flag set the record holds just the unit and the three pressures, so absent fields
  // leave no key behind.
  auto plain = decoded(Decoder::bloodPressureMeasurement(hex("00D2F47B005D00")));
  EXPECT_EQ(plain.size(), 4u);
  EXPECT_EQ(plain[Key::BloodPressureUnit], Value("mmHg"));
  EXPECT_EQ(plain[Key::Systolic].floatValue(), 123.4f);
}

TEST_F(MeasurementDecoderTest, WeightInBothUnitSystems) {
  // B0 36 is 0x36B0 = 14000, in steps of 0.005 kg: 70 kg.
  auto si = decoded(Decoder::weightMeasurement(hex("00B036")));
  EXPECT_EQ(si[Key::Weight].floatValue(), 70.0f);
  EXPECT_EQ(si[Key::WeightUnit], Value("kg"));
  EXPECT_EQ(si.size(), 2u);
  auto imperial = decoded(Decoder::weightMeasurement(
      hex((std::string("0F") + "B036" + kStamp + "02" + "E700" + "C606").c_str())));
  // The same 14000 counts in steps of 0.01 lb once flag bit 0 is set, giving 140 lb.
  EXPECT_EQ(imperial[Key::Weight].floatValue(), 140.0f);
  EXPECT_EQ(imperial[Key::WeightUnit], Value("lb"));
  EXPECT_EQ(imperial[Key::TimeStamp].asDate(), stampDate());
  EXPECT_EQ(imperial[Key::UserIndex], Value(2u));
  // One flag bit, 0x08, announces both BMI and height: E7 00 is 231, or 23.1, and C6 06 is 1734,
  // or 173.4.
  EXPECT_EQ(imperial[Key::BMI].floatValue(), 23.1f);
  EXPECT_EQ(imperial[Key::Height].floatValue(), 173.4f);
  EXPECT_EQ(imperial[Key::HeightUnit], Value("in"));
}

TEST_F(MeasurementDecoderTest, BodyCompositionUnitsFollowThePresentFields) {
  // Only the height (bit 11), SI: a height unit and no weight unit.
  auto height = decoded(Decoder::bodyCompositionMeasurement(hex("0008FD00C606")));
  EXPECT_EQ(height[Key::HeightUnit], Value("cm"));
  EXPECT_FALSE(height.contains(Key::WeightUnit));
  EXPECT_EQ(height[Key::Height].floatValue(), 173.4f);
  // Percentages are stored as fractions: FD 00 is 253 tenths of a percent, 25.3 % or 0.253.
  EXPECT_EQ(height[Key::BodyFatPercentage].floatValue(), 0.253f);

  // Every field, imperial, and the multiple-packet flag.
  auto all = Decoder::bodyCompositionMeasurement(
      hex((std::string("FF1F") + "FD00" + kStamp + "01" + "DC05" + "5E01" + "2823" + "1027" +
           "B80B" + "A00F" + "8813" + "B036" + "C606")
              .c_str()));
  ASSERT_TRUE(all);
  // The flags FF 1F are 0x1FFF. Bit 12 marks a measurement split over several packets and brings
  // no field of its own.
  EXPECT_TRUE(all->multiplePackets);
  const auto& r = all->record;
  EXPECT_EQ(r[Key::WeightUnit], Value("lb"));
  EXPECT_EQ(r[Key::HeightUnit], Value("in"));
  EXPECT_EQ(r[Key::TimeStamp].asDate(), stampDate());
  EXPECT_EQ(r[Key::UserIndex], Value(1u));
  EXPECT_EQ(r[Key::BasalMetabolism], Value(1500u));
  EXPECT_EQ(r[Key::MusclePercentage].floatValue(), 0.35f);
  // 28 23 is 0x2328 = 9000, at 0.01 lb a step 90 lb. The other masses use the same step.
  EXPECT_EQ(r[Key::MuscleMass].floatValue(), 90.0f);
  EXPECT_EQ(r[Key::FatFreeMass].floatValue(), 100.0f);
  EXPECT_EQ(r[Key::SoftLeanMass].floatValue(), 30.0f);
  EXPECT_EQ(r[Key::BodyWaterMass].floatValue(), 40.0f);
  // 88 13 is 0x1388 = 5000 in tenths, so 500.
  EXPECT_EQ(r[Key::Impedance].floatValue(), 500.0f);
  // Weight and height close this layout, whereas the extended one has them near the front; the two
  // field orders cannot be shared.
  EXPECT_EQ(r[Key::Weight].floatValue(), 140.0f);
  EXPECT_EQ(r[Key::Height].floatValue(), 173.4f);
}

TEST_F(MeasurementDecoderTest, ExtendedBodyCompositionFieldsInOrder) {
  // Bits 1-20 all set: sequence number, weight, time stamp, user, BMI and height, then the rest.
  auto all = Decoder::extendedBodyCompositionMeasurement(
      hex((std::string("FEFF1F") + "7800" + "B036" + kStamp + "02" + "E700" + "C606" + "FD00" +
           "DC05" + "5E01" + "2823" + "1027" + "B80B" + "A00F" + "8813" + "6801" + "15" + "2A" +
           "01" + "02" + "03")
              .c_str()));
  // The flags take three bytes here, FE FF 1F = 0x1FFFFE. Bit 0 is clear, which selects kg and cm.
  ASSERT_TRUE(all);
  EXPECT_TRUE(all->multiplePackets);
  const auto& r = all->record;
  EXPECT_EQ(r[Key::SequenceNumber], Value(120u));
  EXPECT_EQ(r[Key::Weight].floatValue(), 70.0f);
  EXPECT_EQ(r[Key::WeightUnit], Value("kg"));
  EXPECT_EQ(r[Key::HeightUnit], Value("cm"));
  EXPECT_EQ(r[Key::TimeStamp].asDate(), stampDate());
  EXPECT_EQ(r[Key::UserIndex], Value(2u));
  EXPECT_EQ(r[Key::BMI].floatValue(), 23.1f);
  EXPECT_EQ(r[Key::Height].floatValue(), 173.4f);
  EXPECT_EQ(r[Key::BodyFatPercentage].floatValue(), 0.253f);
  EXPECT_EQ(r[Key::BasalMetabolism], Value(1500u));
  EXPECT_EQ(r[Key::MusclePercentage].floatValue(), 0.35f);
  // The same 9000 as in the imperial case above, but in steps of 0.005 kg: 45 kg.
  EXPECT_EQ(r[Key::MuscleMass].floatValue(), 45.0f);
  EXPECT_EQ(r[Key::FatFreeMass].floatValue(), 50.0f);
  EXPECT_EQ(r[Key::SoftLeanMass].floatValue(), 15.0f);
  EXPECT_EQ(r[Key::BodyWaterMass].floatValue(), 20.0f);
  EXPECT_EQ(r[Key::Impedance].floatValue(), 500.0f);
  // 68 01 is 0x0168 = 360 tenths of a percent, stored as 0.36.
  EXPECT_EQ(r[Key::SkeletalMusclePercentage].floatValue(), 0.36f);
  // One byte in half steps: 0x15 = 21 gives 10.5.
  EXPECT_EQ(r[Key::VisceralFatLevel].floatValue(), 10.5f);
  EXPECT_EQ(r[Key::BodyAge], Value(42u));
  EXPECT_EQ(r[Key::BodyFatPercentageStageEvaluation], Value(1u));
  EXPECT_EQ(r[Key::SkeletalMusclePercentageStageEvaluation], Value(2u));
  EXPECT_EQ(r[Key::VisceralFatLevelStageEvaluation], Value(3u));
}

TEST_F(MeasurementDecoderTest, SpotCheckTimeStampNeedsTheFeatureAndASetClock) {
  // The first byte is just a placeholder, because each case below writes its own flags over it.
  const std::string value = std::string("61") + "6200" + "4600" + kStamp;
  struct Case {
    uint8_t flags;
    uint16_t features;
    bool stamped;
  } cases[] = {
      {0x01, 0x0008, true}, {0x11, 0x0008, false}, {0x01, 0x0004, false}, {0x00, 0x0008, false}};
  for (const auto& c : cases) {
    Data bytes = hex(value.c_str());
    bytes[0] = c.flags;
    auto r = decoded(Decoder::pulseOximeterSpotCheckMeasurement(bytes, c.features));
    EXPECT_EQ(r[Key::PulseOximeterSpo2].floatValue(), 98.0f);
    EXPECT_EQ(r[Key::PulseRate].floatValue(), 70.0f);
    EXPECT_EQ(r.contains(Key::TimeStamp), c.stamped) << int(c.flags) << " " << c.features;
  }
  // Without the time stamp's bytes only when it would be read.
  EXPECT_FALSE(Decoder::pulseOximeterSpotCheckMeasurement(hex("0162004600EA07"), 0x0008));
  // Flag 0x10 keeps the stamp from being read, so its missing bytes do not matter.
  EXPECT_TRUE(Decoder::pulseOximeterSpotCheckMeasurement(hex("1162004600"), 0x0008));
}

TEST_F(MeasurementDecoderTest, TemperatureIsTextWithOneDecimal) {
  // The low flag bits are 0x01 for Fahrenheit, 0x02 for a time stamp and 0x04 for a type. The
  // mantissa 0x7FFFFF means "not a number" and becomes "Err". 36.65 lies halfway and must go up to
  // 36.7, and 37.0 keeps its zero.
  struct Case {
    const char* value;
    const char* temperature;
    const char* unit;
    const char* type;  // nullptr: no type key
    bool stamped;
  } cases[] = {
      {"006E0100FF", "36.6", "℃", nullptr, false},
      {"01FFFF7F00", "Err", "℉", nullptr, false},
      {"04490E00FE01", "36.6", "℃", "Underarm", false},  // 3657e-2 rounds to 36.6
      {"044B0E00FE02", "36.6", "℃", "Body (general)", false},
      {"04510E00FE06", "36.7", "℃", "Oral", false},                    // 3665e-2 rounds to 36.7
      {"04720100FF03", "37.0", "℃", nullptr, false},                   // type 3 (ear): no key
      {"066E0100FF0000000000000001", "36.6", "℃", "Underarm", false},  // zero date
      {"026E0100FFEA070C11081E05", "36.6", "℃", nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    auto r = decoded(Decoder::temperatureMeasurement(hex(c.value)));
    EXPECT_EQ(r[Key::BodyTemperature], Value(c.temperature));
    EXPECT_EQ(r[Key::BodyTemperatureUnit], Value(c.unit));
    EXPECT_EQ(r.contains(Key::BodyTemperatureType), c.type != nullptr);
    if (c.type) {
      EXPECT_EQ(r[Key::BodyTemperatureType], Value(c.type));
    }
    // A zero date gives no stamp, yet its seven bytes are still stepped over; otherwise the type
    // behind it would be read as 0 instead of 1.
    EXPECT_EQ(r.contains(Key::TimeStamp), c.stamped);
  }
}

TEST_F(MeasurementDecoderTest, DateTimeOfSevenZeroBytesIsNoTimeStamp) {
  EXPECT_EQ(Decoder::dateTime(hex("00000000000000"), 0), std::nullopt);
  EXPECT_EQ(Decoder::dateTime(hex(kStamp), 0), stampDate());
  EXPECT_EQ(Decoder::dateTime(hex("EA070C11081E"), 0), std::nullopt);  // six bytes
  // Flag 0x02 announces a stamp whose bytes are zero: the pressures are kept and just the stamp's
  // key is left out.
  auto r = decoded(Decoder::bloodPressureMeasurement(hex("027800500050000000000000000000")));
  EXPECT_FALSE(r.contains(Key::TimeStamp));
  // The phone's time zone: 08:30:05 in Berlin is 07:30:05 UTC.
  EXPECT_EQ(stampDate().timeIntervalSince1970, 1797492605.0);
}

// Every decoder, given a whole value with all its announced fields, drops each shorter cut of it.
TEST_F(MeasurementDecoderTest, ValuesShorterThanTheirFlagsAnnounceAreDropped) {
  using Decode = std::function<std::optional<ZKMDecodedMeasurement>(const Data&)>;
  struct Case {
    const char* name;
    // A common signature for all decoders. The spot-check one also takes the features, which its
    // wrapper fixes at 0x0008; without that bit the stamp would not be read and values cut inside
    // it would be accepted.
    Decode decode;
    // The last announced field must also be the last bytes of the value. A spare byte at the end
    // would let the longest cut decode and fail the test.
    std::string value;
  } cases[] = {
      {"blood pressure", Decoder::bloodPressureMeasurement,
       std::string("1F") + "D204" + "7B00" + "5D00" + kStamp + "4800" + "03" + "0201"},
      {"weight", Decoder::weightMeasurement,
       std::string("0F") + "B036" + kStamp + "02" + "E700" + "C606"},
      {"body composition", Decoder::bodyCompositionMeasurement,
       std::string("FF0F") + "FD00" + kStamp + "01" + "DC05" + "5E01" + "2823" + "1027" + "B80B" +
           "A00F" + "8813" + "B036" + "C606"},
      {"extended", Decoder::extendedBodyCompositionMeasurement,
       std::string("FEFF0F") + "7800" + "B036" + kStamp + "02" + "E700" + "C606" + "FD00" + "DC05" +
           "5E01" + "2823" + "1027" + "B80B" + "A00F" + "8813" + "6801" + "15" + "2A" + "01" +
           "02" + "03"},
      {"spot-check",
       [](const Data& d) { return Decoder::pulseOximeterSpotCheckMeasurement(d, 0x0008); },
       std::string("01") + "6200" + "4600" + kStamp},
      {"temperature", Decoder::temperatureMeasurement, std::string("066E0100FF") + kStamp + "01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Data whole = hex(c.value.c_str());
    // The whole value has to decode first, or the refusals below would prove nothing.
    EXPECT_TRUE(c.decode(whole));
    // Starts with no bytes at all, so a value without even its flags is covered too.
    for (size_t length = 0; length < whole.size(); ++length) {
      // The cut is a copy of its own, so the removed bytes are not lying behind it for a decoder
      // to pick up.
      Data cut(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(length)));
      EXPECT_FALSE(c.decode(cut)) << "length " << length;
    }
  }
}

TEST(SdkControlPoints, RequestsAndAnswers) {
  using UCP = ZKMUserControlPoint;
  using RACP = ZKMRecordAccessControlPoint;
  // The consent code goes out low byte first: 0x1234 becomes 34 12.
  EXPECT_EQ(UCP::registerNewUser(0x1234), (Data{0x01, 0x34, 0x12}));
  // With a user index the request gets another op code, 0x40, and the index stands before the
  // code.
  EXPECT_EQ(UCP::registerNewUser(3, 0x1234), (Data{0x40, 0x03, 0x34, 0x12}));
  EXPECT_EQ(UCP::consent(5, 0xBEEF), (Data{0x02, 0x05, 0xEF, 0xBE}));
  EXPECT_EQ(UCP::deleteUserData(), Data{0x03});
  // A number adds a filter: operator 0x03, filter type 0x01 and 120 as 78 00. Without a number, as
  // in the next check, the operator is 0x01 and nothing follows.
  EXPECT_EQ(RACP::request(RACP::ReportNumberOfStoredRecords, 120),
            (Data{0x04, 0x03, 0x01, 0x78, 0x00}));
  EXPECT_EQ(RACP::request(RACP::ReportStoredRecords, std::nullopt), (Data{0x01, 0x01}));
  EXPECT_EQ(RACP::reportSequenceNumberOfLatestRecord(), (Data{0x10, 0x00}));

  // The extra fifth byte does not disturb the four fields that are read.
  auto registered = UCP::parse(Data{0x20, 0x01, 0x01, 0x05, 0xFF});
  EXPECT_EQ(registered.opCode, 0x20);
  EXPECT_EQ(registered.requestOpCode, 0x01);
  EXPECT_EQ(registered.responseValue, 0x01);
  EXPECT_EQ(registered.userIndex, 0x05);
  auto shortAnswer = UCP::parse(Data{0x20, 0x02});
  // Bytes missing from an answer read as 0, which differs from the 0x01 in the complete answer
  // above.
  EXPECT_EQ(shortAnswer.responseValue, 0x00);
  EXPECT_EQ(shortAnswer.userIndex, 0x00);

  auto count = RACP::parse(Data{0x05, 0x00, 0x03, 0x01});
  // The number starts at the third byte, low byte first: 03 01 is 0x0103. The 0x11 answer below
  // keeps it in the same place.
  EXPECT_EQ(count.number, 0x0103);
  auto response = RACP::parse(Data{0x06, 0x00, 0x01, 0x01});
  // The second byte is skipped: the request's op code is the third byte and the result the fourth.
  EXPECT_EQ(response.requestOpCode, 0x01);
  EXPECT_EQ(response.responseValue, 0x01);
  EXPECT_EQ(RACP::parse(Data{0x11, 0x00, 0x7A}).number, 0x007A);
  // An empty answer parses to op code 0 instead of raising.
  EXPECT_EQ(RACP::parse(Data{}).opCode, 0x00);
}

}  // namespace sdkdecodertest
}  // namespace vantaline::sdk
