// One libFuzzer target for one standard-profile value parser, chosen by STP_FUZZ_TARGET at build
// time. Each input is handed to the parser as a characteristic value; besides the sanitizer's
// checks, the harness traps when a result breaks what the parser promises (SFLOAT ranges,
// sequence numbers that agree, requests that fit their field, text that converts back).
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/TimeZone.h"
#include "stp/BatteryLevelAnalyzer.h"
#include "stp/BloodPressureFeatureAnalyzer.h"
#include "stp/BloodPressureKFeatureAnalyzer.h"
#include "stp/BloodPressureKMeasurement1Analyzer.h"
#include "stp/BloodPressureKMeasurement2Analyzer.h"
#include "stp/BloodPressureKMeasurement3Analyzer.h"
#include "stp/BloodPressureMeasurementAnalyzer.h"
#include "stp/CurrentTimeAnalyzer.h"
#include "stp/DateTimeAnalyzer.h"
#include "stp/GlucoseFeatureAnalyzer.h"
#include "stp/GlucoseMeasurementAnalyzer.h"
#include "stp/GlucoseMeasurementContextAnalyzer.h"
#include "stp/PulseOximeterFeaturesAnalyzer.h"
#include "stp/PulseOximeterSpotCheckMeasurementAnalyzer.h"
#include "stp/SystemIdAnalyzer.h"
#include "stp/ZKMSigRacp.h"
#include "stp/ZKMStpUtilities.h"

// The parsers' checks live outside an anonymous namespace: each target calls only one of them.
namespace velmo::stpfuzz {

using platform::Data;

// The trap kills the process, so libFuzzer keeps the input as a crash; unlike assert(), the test
// stays in place when NDEBUG is defined.
void check(bool condition) {
  if (!condition)
    __builtin_trap();
}

// The bounds are those of a 12-bit two's complement mantissa and a 4-bit signed exponent, which
// share the 16 bits of an SFLOAT. isSpecial() is called for the sanitizers alone and its answer is
// dropped.
void checkSfloat(const ZKMStpSFloat& value) {
  check(value.mantissa >= -2048 && value.mantissa <= 2047);
  check(value.exponent >= -8 && value.exponent <= 7);
  (void)value.isSpecial();
}

// Null passes, because the callers check separately whether a time stamp has to be there.
void checkTimeStamp(const std::shared_ptr<DateTimeAnalyzer>& timeStamp) {
  if (!timeStamp)
    return;
  // The fields are bounded only if date() yields a value: a time stamp with month 13 is tolerated
  // as long as it converts to no date.
  if (auto date = timeStamp->date())
    check(timeStamp->month >= 1 && timeStamp->month <= 12 && timeStamp->day >= 1 &&
          timeStamp->hours <= 23 && timeStamp->minutes <= 59 && timeStamp->seconds <= 59);
}

// A template, so that one set of checks serves the two measurement types that are passed in, which
// name their fields alike.
template <typename T>
void checkBloodPressure(const T& m) {
  checkSfloat(m.systolic);
  checkSfloat(m.diastolic);
  checkSfloat(m.meanArterialPressure);
  checkSfloat(m.pulseRate);
  // Equality of two conditions traps both ways: on a time stamp without its flag and on a flag
  // without its time stamp. The next line does the same for the status.
  check((m.timeStamp != nullptr) == (m.flags.timeStampFlag == 1));
  check(m.measurementStatus.has_value() == (m.flags.measurementStatusFlag == 1));
  checkTimeStamp(m.timeStamp);
}

// The unnamed pointer of each fuzz() overload is a tag that selects the parser by its type; it is
// null and must not be dereferenced. The check here works both ways: two bytes must be accepted
// and any other length refused.
void fuzz(BloodPressureFeatureAnalyzer*, const Data& value) {
  check(static_cast<bool>(BloodPressureFeatureAnalyzer::analyze(value)) == (value.size() == 2));
}

void fuzz(BloodPressureKFeatureAnalyzer*, const Data& value) {
  check(static_cast<bool>(BloodPressureKFeatureAnalyzer::analyze(value)) == (value.size() == 2));
}

void fuzz(BloodPressureMeasurementAnalyzer*, const Data& value) {
  if (auto m = BloodPressureMeasurementAnalyzer::analyze(value)) {
    // Seven bytes are the flags and three 2-byte values. A refusal is not checked, since a longer
    // value may still lack fields that its flags announce.
    check(value.size() >= 7);
    checkBloodPressure(*m);
  }
}

void fuzz(BloodPressureKMeasurement1Analyzer*, const Data& value) {
  if (auto m = BloodPressureKMeasurement1Analyzer::analyze(value)) {
    // Byte 19 tells the three K measurement parsers apart: 0 here, 1 and 2 in the next two. The
    // size test has to come first, as it keeps the index inside the value.
    check(value.size() >= 20 && value[19] == 0);
    checkBloodPressure(*m);
  }
}

void fuzz(BloodPressureKMeasurement2Analyzer*, const Data& value) {
  auto m = BloodPressureKMeasurement2Analyzer::analyze(value);
  // Stricter than for the first K measurement: a value of 20 bytes or more with the right byte 19
  // must also be accepted, not merely may be.
  check(static_cast<bool>(m) == (value.size() >= 20 && value[19] == 1));
  if (m && m->patientIdLow)
    check(m->patientIdLow->size() <= 10);
}

void fuzz(BloodPressureKMeasurement3Analyzer*, const Data& value) {
  auto m = BloodPressureKMeasurement3Analyzer::analyze(value);
  check(static_cast<bool>(m) == (value.size() >= 20 && value[19] == 2));
  if (m && m->patientIdHigh)
    check(m->patientIdHigh->size() <= 10);
}

void fuzz(GlucoseFeatureAnalyzer*, const Data& value) {
  check(static_cast<bool>(GlucoseFeatureAnalyzer::analyze(value)) == (value.size() == 2));
}

void fuzz(GlucoseMeasurementAnalyzer*, const Data& value) {
  // The sequence number and the context flag are read from the raw value first, so that these
  // shortcuts can be compared with what the full parse reports.
  int32_t sequenceNumber = GlucoseMeasurementAnalyzer::getSequenceNumber(value);
  // Flags and sequence number take three bytes. Two bytes must therefore give -1, while three must
  // give a number from 0 to 65535, even if analyze() later refuses the value.
  check(value.size() < 3 ? sequenceNumber == -1 : sequenceNumber >= 0 && sequenceNumber <= 0xFFFF);
  bool follows = GlucoseMeasurementAnalyzer::isContextInformationFollows(value);
  if (auto m = GlucoseMeasurementAnalyzer::analyze(value)) {
    check(m->mSequenceNumber == sequenceNumber);
    check(follows == (m->mFlags.mContextInformationFollowsBit == 1));
    check(m->mTimeStamp != nullptr);
    checkTimeStamp(m->mTimeStamp);
    if (m->mFlags.mGlucoseConcentrationTypeAndSampleLocationPresentBit == 1) {
      checkSfloat(m->mGlucoseConcentration);
      // Type and sample location are four-bit halves of one byte, hence 0 to 15.
      check(m->mType >= 0 && m->mType <= 15 && m->mSampleLocation >= 0 && m->mSampleLocation <= 15);
    }
  }
}

void fuzz(GlucoseMeasurementContextAnalyzer*, const Data& value) {
  int32_t sequenceNumber = GlucoseMeasurementContextAnalyzer::getSequenceNumber(value);
  check(value.size() < 3 ? sequenceNumber == -1 : sequenceNumber >= 0 && sequenceNumber <= 0xFFFF);
  if (auto m = GlucoseMeasurementContextAnalyzer::analyze(value))
    check(m->mSequenceNumber == sequenceNumber);
}

void fuzz(PulseOximeterFeaturesAnalyzer*, const Data& value) {
  // The support field is 24 bits wide, so a sign-extended or over-long read would fall outside the
  // range.
  if (auto m = PulseOximeterFeaturesAnalyzer::analyze(value))
    check(m->mDeviceAndSensorStatusSupport >= 0 && m->mDeviceAndSensorStatusSupport <= 0xFFFFFF);
}

void fuzz(PulseOximeterSpotCheckMeasurementAnalyzer*, const Data& value) {
  if (auto m = PulseOximeterSpotCheckMeasurementAnalyzer::analyze(value)) {
    checkSfloat(m->mSpO2);
    checkSfloat(m->mPulseRate);
    checkSfloat(m->mPulseAmplitudeIndex);
    check(m->mDeviceAndSensorStatus >= 0 && m->mDeviceAndSensorStatus <= 0xFFFFFF);
    check((m->mTimeStamp != nullptr) == (m->mFlags.mTimeStampBit == 1));
    checkTimeStamp(m->mTimeStamp);
  }
}

void fuzz(CurrentTimeAnalyzer*, const Data& value) {
  if (auto m = CurrentTimeAnalyzer::analyze(value)) {
    // In GMT every accepted time exists exactly once, so it is written back as it was read.
    Data written = CurrentTimeAnalyzer::getTimeData(m->mDate);
    check(written.size() == 10);
    // The seven bytes compared are year (two), month, day, hours, minutes and seconds; the last
    // three of the ten may differ. The comparison holds because LLVMFuzzerInitialize() has set the
    // default zone to GMT.
    check(std::equal(written.begin(), written.begin() + 7, value.begin()));
  }
}

void fuzz(DateTimeAnalyzer*, const Data& value) {
  auto m = DateTimeAnalyzer::analyze(value);
  check(static_cast<bool>(m) == (value.size() == 7));
  checkTimeStamp(m);
}

void fuzz(SystemIdAnalyzer*, const Data& value) {
  auto m = SystemIdAnalyzer::analyze(value);
  // An empty value must be refused; anything else must survive the trip to hexadecimal text and
  // back.
  check(static_cast<bool>(m) == !value.empty());
  if (m)
    check(ZKMStpUtilities::hexStringToData(*m->mSystemId) == value);
}

void fuzz(BatteryLevelAnalyzer*, const Data& value) {
  check(static_cast<bool>(BatteryLevelAnalyzer::analyze(value)) == (value.size() == 1));
}

void fuzz(ZKMSigRacp*, const Data& value) {
  if (auto response = ZKMSigRacp::parseResponse(value)) {
    check(value.size() >= 4);
    // Besides the 16-bit range, -1 is allowed in both fields.
    check(response->numberOfRecords >= -1 && response->numberOfRecords <= 0xFFFF);
    check(response->sequenceNumber >= -1 && response->sequenceNumber <= 0xFFFF);
    (void)response->toString();
  }
  // The input is used a second time as request arguments: three single bytes, then eight for the
  // operand. With 11 bytes present, the read at offset 3 has all it needs and its result may be
  // dereferenced.
  if (value.size() >= 11) {
    int64_t operand = static_cast<int64_t>(*value.readUInt64LE(3));
    ZKMSigRacp::Request request(value[0], value[1], value[2], operand);
    if (auto packet = request.getPacket()) {
      // Two bytes are a request without an operand. In five, the operand sits little-endian at
      // offset 3, so 0x1234 must appear there as 34 12.
      check(packet->size() == 2 || packet->size() == 5);
      if (packet->size() == 5)
        check(operand >= 0 && operand <= 0xFFFF && packet->readUInt16LE(3) == operand);
    }
    // The cast makes operands with the top bit set negative, so this also tries values below the
    // 16-bit range.
    auto report = ZKMSigRacp::requestDataReportStoredRecordsOfGreaterThanOrEqualTo(operand);
    check(static_cast<bool>(report) == (operand >= 0 && operand <= 0xFFFF));
  }
}

void fuzz(ZKMStpUtilities*, const Data& value) {
  std::string text = value.toString();
  // Text that is no number must end in this one named exception. Another name traps, and an
  // exception of another type escapes and ends the run.
  try {
    auto number = ZKMStpUtilities::convertStringToSfloat16(text);
    check(number.exponent <= 0);
  } catch (const platform::Exception& e) {
    check(e.name() == "StringFormatException");
  }
  if (auto bytes = ZKMStpUtilities::hexStringToData(text)) {
    // A last odd digit is ignored: five digits must give two bytes, and the text compared below is
    // then cut to its first four characters.
    check(bytes->size() == text.size() / 2);
    std::string lower = text.substr(0, bytes->size() * 2);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    check(ZKMStpUtilities::convertionDataToString(*bytes) == lower);
  }
  (void)ZKMStpUtilities::convertStringToDate(text);
  if (auto decoded = ZKMStpUtilities::convertByteToString(value))
    check(decoded->size() <= value.size());
  // Steps of two make the last argument alternate between 0 and 2. With an odd size the last
  // offset has a single byte left: for five bytes the offsets are 0, 2 and 4.
  for (size_t offset = 0; offset < value.size(); offset += 2)
    if (auto number = ZKMStpUtilities::convertByteToSfloat16(value, offset, offset % 4))
      checkSfloat(*number);
  if (value.size() >= 7) {
    auto year = ZKMStpUtilities::convertByteToUint16(value, 0, 0);
    (void)ZKMStpUtilities::convertDateTimeToDate(*year, value[2], value[3], value[4], value[5],
                                                 value[6]);
  }
  if (value.size() >= 17) {
    double number;
    // Copied with memcpy because the input need not be aligned for a double. Any bit pattern can
    // result, NaN and infinities included.
    std::memcpy(&number, value.bytes(), sizeof number);
    auto resolution = static_cast<int64_t>(*value.readUInt64LE(8));
    (void)ZKMStpUtilities::round(number, resolution);
    // Byte 16 feeds two arguments: its lowest bit, and its upper seven bits as a signed number
    // from -64 to 63. 0xFF gives 1 and -1, 0x7F gives 1 and 63.
    auto array = ZKMStpUtilities::convertNumToArray(resolution, value[16] & 1,
                                                    static_cast<int8_t>(value[16]) >> 1);
    if (array)
      check(array->size() >= 1 && array->size() <= 8);
  }
}

}  // namespace velmo::stpfuzz

// libFuzzer calls this once before the first input, so the conversions do not depend on the zone
// of the machine they run on.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::TimeZone::setDefault(platform::TimeZone::gmt());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velmo;
  using namespace velmo::stpfuzz;
  platform::Data value(data, size);
  // The macro has to name one of the classes with a fuzz() overload above; otherwise the target
  // does not compile.
  fuzz(static_cast<STP_FUZZ_TARGET*>(nullptr), value);
  return 0;
}
