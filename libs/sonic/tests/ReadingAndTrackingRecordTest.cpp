/*
 * Checks how a thermometer reading is decoded from its list of values, how it prints, and how a
 * tracking record turns into the JSON that is sent. Readings are built by writing raw codes into
 * the entries of a fresh record, and the getters then have to find unit, kind and temperature in
 * them. Tracking cases fill a fresh record, convert it through the request formatter and look at
 * the nested dictionaries, mainly at which keys are present. The folding of 64-bit error codes is
 * tested by itself, since the tracking record carries the folded form.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SonicTestSupport.h"
#include "platform/foundation/DecimalNumber.h"
#include "platform/foundation/ErrorObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/TimeZone.h"
#include "platform/tracking/SCBigQueryREST.h"
#include "platform/tracking/SCTrackingData.h"
#include "platform/util/SCZKMDeviceNotifier.h"
#include "sonolink.h"

namespace sonolink {
namespace {

// The position in the list decides what an entry means: the first holds the unit as its value, the
// second the kind as its index, the third the temperature as mantissa and decimal exponent. The
// fourth keeps its initial state.
std::shared_ptr<SCThermometerData> readingWith(int64_t unit,
                                               int64_t kind,
                                               int64_t shown,
                                               int64_t exponent) {
  auto data = std::make_shared<SCThermometerData>();
  // This list is a copy, yet its entries are shared with the record, so the setters below change
  // the record itself and nothing has to be set back.
  auto values = data->bodyTemp();
  values[0]->setIndex(0x1303);
  values[0]->setValue(unit);
  values[1]->setIndex(kind);
  values[2]->setIndex(0x1301);
  values[2]->setValue(shown);
  values[2]->setExponent(exponent);
  // The unit is stated twice, in the first entry's value and here as a unit code; both must agree
  // for a consistent reading.
  values[2]->setUnit(unit ? 0x3010 : 0x3000);
  return data;
}

class ReadingRecordTest : public testing::SonicTest {};

TEST_F(ReadingRecordTest, TheGettersReadUnitKindTemperatureAndRangeMarkers) {
  // Kind 0x1306 reads as actual, 0x1305 as prediction and 0x1304 as convergence, which is also
  // what a record without a kind gives. The temperature is value * 10^exponent, so 368 and -1 make
  // 36.8. A reading of 0 counts as low, which is why a fresh record is low too, and 65535 counts
  // as high.
  struct Case {
    const char* name;
    std::shared_ptr<SCThermometerData> data;
    int64_t unit;
    int64_t type;
    std::string temp;
    bool low;
    bool high;
  } cases[] = {
      {"36.8 Celsius, actual", readingWith(0, 0x1306, 368, -1), BODYTEMP_UNIT_CELSIUS,
       BODYTEMP_TYPE_ACTUAL, "36.8", false, false},
      {"97.7 Fahrenheit, prediction", readingWith(1, 0x1305, 977, -1), BODYTEMP_UNIT_FAHRENHEIT,
       BODYTEMP_TYPE_PREDICTION, "97.7", false, false},
      {"above the range, first model", readingWith(0, 0x1304, 65535, 0), BODYTEMP_UNIT_CELSIUS,
       BODYTEMP_TYPE_CONVERGENCE, "65535", false, true},
      {"below the range", readingWith(0, 0x1306, 0, 0), BODYTEMP_UNIT_CELSIUS, BODYTEMP_TYPE_ACTUAL,
       "0", true, false},
      {"fresh", std::make_shared<SCThermometerData>(), 0, BODYTEMP_TYPE_CONVERGENCE, "0", true,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.data->getTempUnit(), c.unit);
    EXPECT_EQ(c.data->getTempType(), c.type);
    EXPECT_EQ(c.data->getTemp()->stringValue(), c.temp);
    EXPECT_EQ(c.data->isTempLow(), c.low);
    EXPECT_EQ(c.data->isTempHigh(), c.high);
  }
  // The comparison is exact on purpose: the decimal has to become the double nearest to 36.8,
  // without an extra rounding step from a multiplication.
  EXPECT_EQ(readingWith(0, 0x1306, 368, -1)->getTemp()->doubleValue(), 36.8);
}

TEST_F(ReadingRecordTest, AShortListReadsAsAFreshRecordInsteadOfOverrunning) {
  auto data = readingWith(1, 0x1306, 977, -1);
  auto values = data->bodyTemp();
  // With the unit entry alone, the unit is still read as 1, while the missing kind and temperature
  // fall back to convergence and to 0, hence low. With an empty list the unit falls back to 0 as
  // well.
  data->setBodyTemp({values[0]});
  EXPECT_EQ(data->getTempUnit(), 1);
  EXPECT_EQ(data->getTempType(), BODYTEMP_TYPE_CONVERGENCE);
  EXPECT_TRUE(data->isTempLow());
  data->setBodyTemp({});
  EXPECT_EQ(data->getTempUnit(), 0);
  // The list is copied on set, its values are shared.
  EXPECT_EQ(values.size(), 4u);
}

TEST_F(ReadingRecordTest, TextsShowEveryFieldAndTheCreationTime) {
  ::platform::TimeZone::setDefault(::platform::TimeZone::gmt());
  // A record takes its creation time from the test's clock, which stands at 1700000000 seconds,
  // and prints it in the default time zone. That zone is global, so it is fixed for this test and
  // cleared again at the end.
  auto data = std::make_shared<SCThermometerData>();
  EXPECT_EQ(data->dateTime().timeIntervalSince1970, 1700000000.0);
  EXPECT_EQ(data->toString(),
            "model=0x0, sequence=0, dateTime=2023/11/14 22:13:20 +0000, "
            "bodyTemp[0]=index=0 value=0 exponent=0 unit=0 "
            "bodyTemp[1]=index=0 value=0 exponent=0 unit=0 "
            "bodyTemp[2]=index=0 value=0 exponent=0 unit=0 "
            "bodyTemp[3]=index=0 value=0 exponent=0 unit=0 ");
  // The model prints in hexadecimal, 341 = 0x155, and the sequence in decimal. The 28 characters
  // compared end just inside the word dateTime.
  data->setModel(341);
  data->setSequence(7);
  EXPECT_EQ(data->toString().substr(0, 28), "model=0x155, sequence=7, dat");
  ::platform::TimeZone::setDefault(std::nullopt);
}

// The JSON the telemetry client would send for a tracking record (without the common keys).
::platform::Dictionary jsonOf(const SCTrackingData& record) {
  // The record goes through the formatter, so the checks see the converted form and not the
  // fields. Serializing must succeed as well, which catches a value that JSON cannot hold. The
  // result is returned by copy because json ends with this function.
  auto json = SCBQRequestFormatter::requestJsonWithRecord(record.toBQRecord());
  EXPECT_TRUE(::platform::Json::serialize(json));
  return *json.asDictionary();
}

::platform::Dictionary part(const ::platform::Dictionary& d, const char* key) {
  // A key that is missing or holds no dictionary gives an empty one, so checks can chain lookups
  // without testing for null.
  const ::platform::Dictionary* inner = d.get(key).asDictionary();
  return inner ? *inner : ::platform::Dictionary();
}

TEST_F(ReadingRecordTest, TrackingRecordsConvertByDeclaredTypeAndLeaveMissingValuesOut) {
  // Each case pairs a change to a fresh record with a check of its "sonic" part. The fills can
  // write straight through the nested pointers because a fresh record already owns its nested
  // records.
  struct Case {
    const char* name;
    std::function<void(SCTrackingData&)> fill;
    std::function<void(const ::platform::Dictionary& sonic)> check;
  } cases[] = {
      {"fresh: every number present, no text, date or list", [](SCTrackingData&) {},
       [](const ::platform::Dictionary& sonic) {
         EXPECT_EQ(sonic.get("version").stringValue(), "");
         EXPECT_EQ(part(sonic, "device").get("model").longLongValue(), 0);
         EXPECT_FALSE(part(sonic, "time").contains("timeStamp"));
         EXPECT_EQ(part(sonic, "time").get("commMs").longLongValue(), 0);
         EXPECT_FALSE(part(sonic, "result").contains("status"));
         EXPECT_FALSE(part(sonic, "result").contains("errorDetail"));
         EXPECT_EQ(part(sonic, "thermometerSignal").get("freq").doubleValue(), 0);
         EXPECT_EQ(part(sonic, "thermometerSignal").get("level").doubleValue(), 0);
         EXPECT_FALSE(part(sonic, "thermometerSignal").contains("signal"));
       }},
      {"a start time is cut to whole milliseconds, not rounded",
       [](SCTrackingData& r) { r.sonic->time->timeStamp = ::platform::Date(1700000000.1239); },
       [](const ::platform::Dictionary& sonic) {
         // Rounding to milliseconds would give .124 for the input .1239; cutting gives .123.
         EXPECT_EQ(part(sonic, "time").get("timeStamp").doubleValue(), 1700000000.123);
       }},
      {"a time-out: error, folded code, the number as detail",
       [](SCTrackingData& r) {
         r.sonic->result->status = "error";
         r.sonic->result->errorCode = SCZKMDeviceNotifier::foldErrorCode(SC_ERROR_TIMEOUT);
         r.sonic->result->errorDetail = ::platform::Value(int32_t{60000});
       },
       [](const ::platform::Dictionary& sonic) {
         EXPECT_EQ(part(sonic, "result").get("status").stringValue(), "error");
         // The folded time-out code 0x00202001 in decimal.
         EXPECT_EQ(part(sonic, "result").get("errorCode").longLongValue(), 2105345);
         EXPECT_EQ(part(sonic, "result").get("errorDetail").longLongValue(), 60000);
       }},
      {"an error object as detail is not carried",
       [](SCTrackingData& r) {
         r.sonic->result->status = "error";
         r.sonic->result->errorDetail = ::platform::Value(
             std::make_shared<::platform::ErrorObject>(::platform::Error("AudioSession", 1)));
       },
       [](const ::platform::Dictionary& sonic) {
         // Numbers and texts pass as a detail, but an error object has no JSON form here, so the
         // key is dropped and the rest of the result is kept.
         EXPECT_FALSE(part(sonic, "result").contains("errorDetail"));
       }},
      {"a text detail is carried as text",
       [](SCTrackingData& r) { r.sonic->result->errorDetail = ::platform::Value("busy"); },
       [](const ::platform::Dictionary& sonic) {
         EXPECT_EQ(part(sonic, "result").get("errorDetail").stringValue(), "busy");
       }},
      {"a snapshot: frequency, level and every tone number",
       [](SCTrackingData& r) {
         r.sonic->thermometerSignal->freq = 4650;
         r.sonic->thermometerSignal->level = 21.5;
         r.sonic->thermometerSignal->signal = std::vector<double>(24000, 0.25);
       },
       [](const ::platform::Dictionary& sonic) {
         auto signal = part(sonic, "thermometerSignal");
         EXPECT_EQ(signal.get("freq").doubleValue(), 4650);
         EXPECT_EQ(signal.get("level").doubleValue(), 21.5);
         ASSERT_TRUE(signal.get("signal").asArray());
         // The number of entries shows that a long list is neither shortened nor sampled.
         EXPECT_EQ(signal.get("signal").asArray()->size(), 24000u);
       }},
      {"an empty list leaves its key out",
       [](SCTrackingData& r) { r.sonic->thermometerSignal->signal = std::vector<double>(); },
       [](const ::platform::Dictionary& sonic) {
         EXPECT_FALSE(part(sonic, "thermometerSignal").contains("signal"));
       }},
      {"a missing nested record leaves its key out",
       [](SCTrackingData& r) { r.sonic->device.reset(); },
       [](const ::platform::Dictionary& sonic) { EXPECT_FALSE(sonic.contains("device")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SCTrackingData record;
    c.fill(record);
    auto top = jsonOf(record);
    // This has to stop the test, as part would turn a missing key into an empty dictionary and the
    // checks for absent keys would then pass.
    ASSERT_TRUE(top.contains("sonic"));
    c.check(part(top, "sonic"));
  }
}

TEST_F(ReadingRecordTest, ErrorCodesFoldIntoThirtyTwoBits) {
  // Bits 32 to 47 of the code move down to bits 16 to 31 and the lowest 16 bits stay:
  // 0x7FFF0000FFFF becomes 0x7FFFFFFF. When the top bit is set the result is negative: 0xFFFF0001
  // read as int32_t is -65535.
  struct Case {
    int64_t code;
    int32_t folded;
  } cases[] = {
      {SC_ERROR_TIMEOUT, 0x00202001},
      {SC_ERROR_NO_PERMISSION, 0x0020110E},
      {SC_ERROR_AUDIO_SAMPLE_RATE, 0x00201102},
      {0x7FFF0000FFFF, 0x7FFFFFFF},
      {0x0000FFFF00000001, -65535},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SCZKMDeviceNotifier::foldErrorCode(c.code), c.folded) << std::hex << c.code;
  EXPECT_EQ(SCZKMDeviceNotifier::foldErrorCode(SC_ERROR_TIMEOUT), 2105345);
}

}  // namespace
}  // namespace sonolink
