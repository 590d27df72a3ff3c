// The conversions of a blood-pressure reading: from a monitor's reading (standard and telehealth
// monitors, the offset in force when it was taken, the phone's location and the device's
// identity), from the cloud's reading object (with its Quorel sub-readings), and back to the
// cloud's reading object (a golden file).
#include "account/LocationManager.h"
#include "data/CurrentAppVersion.h"
#include "platform/app/Device.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Fixtures.h"
#include "tests/BloodPressureTestSupport.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using namespace vantaline;

// A measured item as a monitor delivers it, with just its value set; the other two numbers are
// zero and the last member is empty.
DataMeasurement bpItem(int64_t value) {
  return DataMeasurement{value, int64_t{0}, int64_t{0}, {}};
}

// A record is built either from a monitor's model with optional device information, or from a
// cloud dictionary, and goes back to the cloud through toDictionary. The two constructors treat
// missing and malformed values differently, so a rule seen in one table of cases need not hold in
// the other.
class BloodPressureConversionTest : public BloodPressureTest {};

TEST_F(BloodPressureConversionTest, ANewRecordHasItsDefaults) {
  // The zone is set before the record is made, because a new record takes its offset text from the
  // default zone at that moment: five hours are 18000 seconds, written "-18000".
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  const BloodPressure record;
  EXPECT_EQ(record.cuffFlag(), 1);
  EXPECT_EQ(record.cuffWrapDetection(), 1);
  EXPECT_EQ(record.deviceSeries(), "other");
  EXPECT_EQ(record.deviceLocalName(), "");
  EXPECT_EQ(record.deviceModel(), "");
  EXPECT_EQ(record.deviceSerialID(), "");
  EXPECT_FALSE(record.latitude() || record.longitude() || record.zipCode() || record.app() ||
               record.ekgID());
  EXPECT_EQ(record.timeZone(), "-18000");  // five hours behind in November
  EXPECT_EQ(record.updatedTimestamp(), kNowMs);
  // The count covers the whole schema, so adding or removing a field means changing it here and
  // for the Quorel schema below.
  EXPECT_EQ(BloodPressure::schema()->fieldCount(), 63u);
  // The spelling belongs to the stored field name, and the tables of cases below look the value up
  // by it. Correcting it in one place would break the lookup.
  EXPECT_EQ(BloodPressure::schema()->fieldAt(BloodPressure::kCountArtificatDetection).name,
            "countArtificatDetection");
  EXPECT_EQ(BloodPressureWithQuorel::schema()->fieldCount(), 63u);
  EXPECT_FALSE(BloodPressureWithQuorel::schema()->primaryKeyIndex());
}

TEST_F(BloodPressureConversionTest, LocalDateFromTheOffsetText) {
  struct Case {
    const char* timeZone;
    int64_t start;
    int64_t local;
  };
  // The local date is the start in milliseconds plus the offset in seconds times 1000. Leading
  // blanks are skipped and reading stops at the first character that is no digit, so "36x" counts
  // 36 and gives 1000 + 36000 = 37000. In the last row the offset alone still fits as
  // 9000000000000000000 ms, but added to the start it passes the 64-bit limit, and the start is
  // kept unchanged.
  const Case cases[] = {
      {"3600", 1000, 1000 + 3600000},
      {"", 1000, 1000},
      {"36x", 1000, 37000},
      {"  -7200", 1000, 1000 - 7200000},
      {"99999999999999999999", 1000, 1000},  // offset beyond the range counts 0
      {"9000000000000000", 9000000000000000000, 9000000000000000000},  // so does a sum beyond it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeZone);
    BloodPressure record;
    record.setStartDate(c.start);
    record.setTimeZone(c.timeZone);
    // The call works from the start and the zone text, so both are set first.
    record.updateMeasurementLocalDate();
    EXPECT_EQ(record.measurementLocalDate(), c.local);
  }
}

// One row per monitor reading: what the record takes from it.
TEST_F(BloodPressureConversionTest, MonitorReadings) {
  auto plain = bloodPressureReading("20231115050000");
  plain.pulse = bpItem(64);
  struct Case {
    const char* name;
    BloodPressureVitalDataModel model;
    std::optional<Dictionary> info;
    std::vector<std::pair<const char*, Value>> expected;
  };
  std::vector<Case> cases;
  {
    // The telehealth fields hold plain numbers, and the start is a text of Unix seconds:
    // "1700000000" becomes 1700000000000 ms.
    BloodPressureVitalDataModel th;
    th.startDate = "1700000000";
    th.systolicBloodPressureForTH = 131;
    th.diastolicBloodPressureForTH = 85;
    th.pulseForTH = 59;
    th.meanArterialPressureForTH = 100;
    th.irregularPulseDetectionFlagForTH = 1;
    th.systolicBloodPressure = bpItem(999);  // not read by the telehealth branch
    cases.push_back({"telehealth",
                     th,
                     Dictionary{{"VELMODeviceTypeIsTelehealth", Value(true)}},
                     {{"systolic", Value(131)},
                      {"diastolic", Value(85)},
                      {"pulse", Value(59)},
                      {"meanArterialPressure", Value(100)},
                      {"cuffFlag", Value(1)},
                      {"cuffWrapDetection", Value(1)},
                      {"irregularFlag", Value(1)},
                      {"countIrregularHB", Value(1)},
                      {"startDate", Value(int64_t{1700000000000})}}});
    // The same model read by the standard branch: systolic comes from the item with 999, the
    // diastolic item was not set and gives 0, and the text of seconds is no date in the standard
    // form, so the start is 0.
    cases.push_back({"telehealth flag false: the standard branch",
                     th,
                     Dictionary{{"VELMODeviceTypeIsTelehealth", Value(false)}},
                     {{"systolic", Value(999)}, {"diastolic", Value(0)}, {"startDate", Value(0)}}});
    // The flag has to be a boolean; the number 1 does not select the telehealth branch.
    cases.push_back({"telehealth flag not a boolean",
                     th,
                     Dictionary{{"VELMODeviceTypeIsTelehealth", Value(1)}},
                     {{"systolic", Value(999)}}});
    auto tooLate = th;
    // The text is a valid number of seconds, but times 1000 it is about 1e20, beyond a 64-bit
    // integer, and the start falls back to 0.
    tooLate.startDate = "99999999999999999";
    cases.push_back({"telehealth time beyond the range",
                     tooLate,
                     Dictionary{{"VELMODeviceTypeIsTelehealth", Value(true)}},
                     {{"startDate", Value(0)}}});
    auto notANumber = th;
    // The whole text must be a number here, unlike the zone's offset text, where the leading
    // digits are enough.
    notANumber.startDate = "1700000000x";
    cases.push_back({"telehealth time not a number",
                     notANumber,
                     Dictionary{{"VELMODeviceTypeIsTelehealth", Value(true)}},
                     {{"startDate", Value(0)}}});
  }
  // Without device information the names stay empty and the series is "other". The wall time is
  // read in the default zone, Tokyo, whose offset is 32400 seconds; the transfer and creation
  // times come from the test clock.
  cases.push_back({"plain reading",
                   plain,
                   std::nullopt,
                   {{"systolic", Value(120)},
                    {"pulse", Value(64)},
                    {"startDate", Value(tokyoNov15(5))},
                    {"measurementLocalDate", Value(tokyoNov15(5) + kTokyoOffsetMs)},
                    {"timeZone", Value("32400")},
                    {"userNumberInDevice", Value(1)},
                    {"deviceLocalName", Value("")},
                    {"deviceSeries", Value("other")},
                    {"transferDate", Value(kNowMs)},
                    {"createdDate", Value(kNowMs)},
                    {"cuffFlag", Value(1)},
                    {"isDeleted", Value(false)}}});
  {
    // The symbols count as flags only when they equal 1: irregular 1 is stored as 1, movement 2 as
    // 0. AFib keeps its 2 here, though the cloud's 2 is stored as 0. The local name is put in
    // lower case, while the serial and the model keep theirs.
    auto m = plain;
    m.userId = 3;
    m.atrialFibrillationDetectionFlag = bpItem(2);
    m.measurementModeRawValue = bpItem(514);
    m.irregularHeartbeatSymbol = bpItem(1);
    m.movementErrorSymbol = bpItem(2);
    m.measurementMETs = bpItem(3);
    m.continuousMeasurementTimes = bpItem(2);
    m.artifactDetectionTimes = bpItem(4);
    m.cuffWrapGuide = bpItem(0);
    cases.push_back(
        {"flags and codes",
         m,
         Dictionary{{"VELMODeviceInformationLocalNameKey", Value("BLEsmart_00000151AB")},
                    {"VELMODeviceInformationSerialIdKey", Value("SN-1")},
                    {"VELMODeviceInformationDisplayNameKey", Value("RQ-4410T_E3")},
                    {"VELMODeviceSeries", Value("ppw")}},
         {{"userNumberInDevice", Value(3)},
          {"atrialFibrillationDetection", Value(2)},
          {"measurementMode", Value(2)},
          {"irregularFlag", Value(1)},
          {"movementFlag", Value(0)},
          {"mets", Value(3.0)},
          {"consecutiveMeasurement", Value(2)},
          {"countArtificatDetection", Value(4)},
          {"cuffFlag", Value(0)},
          {"deviceLocalName", Value("blesmart_00000151ab")},
          {"deviceSerialID", Value("SN-1")},
          {"deviceModel", Value("RQ-4410T_E3")},
          {"deviceSeries", Value("ppw")}}});
  }
  {
    // A mode of 513 is stored as 0, where 514 above gives 2. The device information is present but
    // names no series, which still gives "other".
    auto m = plain;
    m.atrialFibrillationDetectionFlag = bpItem(-1);
    m.measurementModeRawValue = bpItem(513);
    cases.push_back({"negative AFib and an unknown mode",
                     m,
                     Dictionary{{"VELMODeviceInformationLocalNameKey", Value("X")}},
                     {{"atrialFibrillationDetection", Value(0)},
                      {"measurementMode", Value(0)},
                      {"deviceSeries", Value("other")}}});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BloodPressure record(c.model, c.info);
    // Fields are looked up by their stored names, and a row checks just the fields it lists; the
    // rest of the record goes unchecked.
    for (const auto& [field, value] : c.expected)
      EXPECT_EQ(record.value(field), value) << field;
  }
}

TEST_F(BloodPressureConversionTest, TheOffsetInForceWhenTheReadingWasTaken) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  // The clock stands in winter, so the offset of now differs from that of a summer reading. A
  // conversion that used the current offset would pass the December row and fail the other two.
  clock_->clock().setWallTime(platform::Date(1702209600.0));  // 2023-12-10, standard time
  struct Case {
    const char* taken;  // New York wall time
    const char* timeZone;
    int64_t start;
  };
  // Taken on 1 July at 08:00, four hours behind, the reading started at 12:00 UTC, which is
  // 1688212800000 ms. With the winter offset of five hours it would come out as 13:00.
  const Case cases[] = {
      {"20230701080000", "-14400", 1688212800000},  // summer: taken 1 July 08:00 EDT
      {"20231201080000", "-18000", 1701435600000},  // winter, as now
      // An hour after clocks went forward: daylight saving already, though 02:30 at the
      // standard offset would not be.
      {"20230312033000", "-14400", 1678606200000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taken);
    const BloodPressure record(bloodPressureReading(c.taken), std::nullopt);
    EXPECT_EQ(record.startDate(), c.start);
    EXPECT_EQ(record.timeZone(), c.timeZone);
    // The local date adds the same offset that the record stores, so the start, the zone text and
    // the local date agree with one another.
    EXPECT_EQ(record.measurementLocalDate(), c.start + std::stoll(c.timeZone) * 1000);
    // The upload carries the reading's own offset as well, not that of the day it is sent.
    EXPECT_EQ(record.toDictionary()["timeZone"], Value(c.timeZone));
  }
}

TEST_F(BloodPressureConversionTest, ThePhonesLocationIsCopiedWhenKnown) {
  // This check comes first, because the location set next stays in the shared LocationManager and
  // is copied into records made after it.
  EXPECT_FALSE(BloodPressure(bloodPressureReading("20231115050000"), std::nullopt).zipCode());
  LocationManager::shared().setUserLocation(UserLocation{"100-0001", "35.68", "139.76"});
  const BloodPressure record(bloodPressureReading("20231115050000"), std::nullopt);
  EXPECT_EQ(record.zipCode(), "100-0001");
  EXPECT_EQ(record.latitude(), "35.68");
  EXPECT_EQ(record.longitude(), "139.76");
}

// One row per cloud object: what the record takes from it.
TEST_F(BloodPressureConversionTest, CloudReadings) {
  struct Case {
    const char* name;
    Dictionary cloud;
    std::vector<std::pair<const char*, Value>> expected;
  };
  // Whole numbers may come as numbers or as texts, whose leading digits count: " 61 bpm" gives 61.
  // Some members are stricter: measurementNumber counts only as a number, sequenceNo given as the
  // number 7 is stored as 0, and mets must be a number from end to end, so "1.5x" gives 0.0.
  // Missing members do not fall back to a new record's defaults: cuffFlag becomes 0 instead of 1,
  // and the series is empty instead of "other".
  const Case cases[] = {
      {"numbers given as texts",
       {{"measurementDate", Value(int64_t{1700000000000})},
        {"systolic", Value("128")},
        {"diastolic", Value(84.0)},
        {"pulse", Value(" 61 bpm")},
        {"timeZone", Value("3600")}},
       {{"systolic", Value(128)},
        {"diastolic", Value(84)},
        {"pulse", Value(61)},
        {"measurementLocalDate", Value(int64_t{1700003600000})}}},
      {"flags equal to one",
       {{"irregularHB", Value("1")}, {"movementError", Value("2")}},
       {{"irregularFlag", Value(1)}, {"movementFlag", Value(0)}}},
      {"cuff values missing",
       {{"measurementDate", Value(int64_t{1})}},
       {{"cuffFlag", Value(0)},
        {"cuffWrapDetection", Value(1)},
        {"deviceSeries", Value("")},
        {"timeZone", Value("")},
        {"measurementLocalDate", Value(1)}}},
      {"cuff wrap given as text",
       {{"cuffWrapDetect", Value("0")}, {"cuffFlag", Value(0)}},
       {{"cuffWrapDetection", Value(1)}}},
      {"AFib 2 is stored as 0",
       {{"atrialFibrillationDetection", Value(2)}},
       {{"atrialFibrillationDetection", Value(0)}}},
      {"AFib 1",
       {{"atrialFibrillationDetection", Value("1")}},
       {{"atrialFibrillationDetection", Value(1)}}},
      {"measurement number replaces the consecutive measurement",
       {{"consecutiveMeasurement", Value(2)}, {"measurementNumber", Value(3)}},
       {{"consecutiveMeasurement", Value(3)}}},
      {"measurement number as text is not read",
       {{"consecutiveMeasurement", Value(2)}, {"measurementNumber", Value("3")}},
       {{"consecutiveMeasurement", Value(2)}}},
      {"text to number",
       {{"errNumber", Value("12x")},
        {"sequenceNo", Value(7)},
        {"roomTemperature", Value("-3")},
        {"countArtificatDetection", Value("5")}},
       {{"errorCode", Value(12)},
        {"sequenceNumber", Value(0)},
        {"roomTemperature", Value(-3)},
        {"countArtificatDetection", Value(5)}}},
      {"mets",
       {{"mets", Value("1.5")}, {"deleteFlag", Value("1")}, {"isManualEntry", Value(1)}},
       {{"mets", Value(1.5)}, {"isDeleted", Value(true)}, {"isManual", Value(true)}}},
      {"mets not a whole number text", {{"mets", Value("1.5x")}}, {{"mets", Value(0.0)}}},
      {"a time beyond the range",
       {{"measurementDate", Value(1e30)}, {"timeZone", Value("99999999999999999999")}},
       {{"startDate", Value(0)}, {"measurementLocalDate", Value(0)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BloodPressure record(c.cloud, false);
    for (const auto& [field, value] : c.expected)
      EXPECT_EQ(record.value(field), value) << field;
  }
}

TEST_F(BloodPressureConversionTest, CloudDiaryKeys) {
  // A key containing "_MANUAL_" goes to the manual list with its full text, the others to the
  // normal list in their order. A member that is not an object leaves both of its lists empty, and
  // the rest of the record is still read.
  const BloodPressure record(
      Dictionary{{"consumed", Value(Dictionary{{"coffee", Value(1)},
                                               {"tea_MANUAL_1700000000000", Value(1)},
                                               {"salt", Value(1)}})},
                 {"symptoms", Value("not an object")}},
      false);
  ASSERT_EQ(record.normalConsumed().size(), 2u);
  EXPECT_EQ(record.normalConsumed()[0].key(), "coffee");
  EXPECT_EQ(record.normalConsumed()[1].key(), "salt");
  ASSERT_EQ(record.manualConsumed().size(), 1u);
  EXPECT_EQ(record.manualConsumed()[0].key(), "tea_MANUAL_1700000000000");
  EXPECT_TRUE(record.manualConsumed()[0].isSelected());
  EXPECT_TRUE(record.normalSymptoms().empty());
  EXPECT_TRUE(record.manualSymptoms().empty());
}

TEST_F(BloodPressureConversionTest, QuorelSubReadingsInOrderWithTheParentsValues) {
  // An empty number leaves the measurementNumber key out altogether, which is the case of a
  // sub-reading without a place in the series.
  auto sub = [](Value number, Value date, int64_t systolic) {
    Dictionary d{{"measurementDate", date}, {"systolic", Value(systolic)}};
    if (number)
      d.set("measurementNumber", number);
    return Value(d);
  };
  // The sub-readings arrive as 3, none, 1, 2 and lack the zone, the model, the app and the user
  // number, which only the parent gives. One date is a text with its own offset: 07:15:20 at +0900
  // is 22:15:20 UTC the day before, or 1700000120000 ms.
  const Dictionary cloud{
      {"measurementDate", Value(int64_t{1700000120000})},
      {"app", Value("TDM")},
      {"timeZone", Value("32400")},
      {"deviceModel", Value("M7")},
      {"deviceLocalName", Value("blesmart_1")},
      {"deviceSerialID", Value("S")},
      {"userNumberInDevice", Value("2")},
      {"quorel", Value(Array{sub(Value(3), Value("2023-11-15 07:15:20 +0900"), 123),
                             sub(Value(), Value(int64_t{1700000200000}), 130),  // no number: last
                             sub(Value(1), Value(int64_t{1700000000000}), 121),
                             sub(Value(2), Value("not a date"), 122), Value("not an object")})},
  };
  const BloodPressure head(cloud, false);
  const auto members = head.quorel();
  // Five items went in; the one that is no object is dropped. The size is asserted first because
  // the loop indexes two arrays of four.
  ASSERT_EQ(members.size(), 4u);
  // Sorted by measurement number, 1, 2 and 3 give 121, 122 and 123, and the item without a number
  // follows with 130. The unreadable date does not cost its reading the place: it keeps position 2
  // with a start of 0.
  const int64_t expectedSystolic[] = {121, 122, 123, 130};
  const int64_t expectedStart[] = {1700000000000, 0, 1700000120000, 1700000200000};
  for (size_t i = 0; i < members.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(members[i].systolic(), expectedSystolic[i]);
    EXPECT_EQ(members[i].startDate(), expectedStart[i]);
    EXPECT_EQ(members[i].timeZone(), "32400");
    EXPECT_EQ(members[i].deviceModel(), "M7");
    EXPECT_EQ(members[i].app(), "TDM");
    EXPECT_EQ(members[i].userNumberInDevice(), 2);
    // The local date uses the offset inherited from the parent, so the member with start 0 has
    // exactly the nine hours of Tokyo.
    EXPECT_EQ(members[i].measurementLocalDate(), expectedStart[i] + kTokyoOffsetMs);
  }
  // The number that orders the series is also kept, as the consecutive measurement.
  EXPECT_EQ(members[0].consecutiveMeasurement(), 1);
  EXPECT_EQ(members[2].consecutiveMeasurement(), 3);
}

// A reading downloaded whole (a Quorel head with its series, diary entries, location and an ECG
// link) uploads as the golden file; the phone's identifier is the vendor identifier without
// dashes in lower case.
TEST_F(BloodPressureConversionTest, AReadingUploadsAsTheGoldenFile) {
  const auto folder = platform::testing::fixturesFolder();
  auto download = platform::files::readFile(folder / "BloodPressureDownload.json");
  ASSERT_TRUE(download);
  auto parsed = platform::Json::parse(download->toString());
  ASSERT_TRUE(parsed && parsed->isDictionary());
  // The record is built from the parsed download alone, so whatever the upload holds has passed
  // through the record's fields.
  const BloodPressure record(*parsed->asDictionary(), false);

  Dictionary upload = record.toDictionary();
  const auto vendor = platform::Device::identifierForVendor();
  ASSERT_TRUE(vendor);
  std::string expectedPhone;
  for (char c : *vendor)
    if (c != '-')
      expectedPhone += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The phone's and the app's own values are compared apart from the file.
  auto withoutPhoneAndVersion = [&](Dictionary d) {
    // The dictionary is a copy, so both values are checked on it and then erased without touching
    // the caller's. They depend on the device and the app's version, and left in they would make
    // the golden file fail elsewhere.
    EXPECT_EQ(d["phoneIdentifier"], Value(expectedPhone));
    // An app without a known version must leave the key out, not send an empty one.
    if (auto version = currentAppVersion())
      EXPECT_EQ(d["appVersion"], Value(*version));
    else
      EXPECT_FALSE(d.contains("appVersion"));
    d.erase("phoneIdentifier");
    d.erase("appVersion");
    return d;
  };
  upload = withoutPhoneAndVersion(upload);
  Array subReadings;
  // Each sub-reading carries the phone's identifier and the version itself, so the same check and
  // removal run on every one before the array is put back.
  for (const auto& item : *upload["quorel"].asArray())
    subReadings.push_back(Value(withoutPhoneAndVersion(*item.asDictionary())));
  upload.set("quorel", Value(subReadings));

  // The comparison is made on the text, so the order of the members and the form of the numbers
  // count as well as the values.
  auto text = platform::Json::serialize(Value(upload), {.prettyPrinted = true});
  ASSERT_TRUE(text);
  auto golden = platform::files::readFile(folder / "BloodPressureUpload.json");
  ASSERT_TRUE(golden);
  // The golden file ends with a line feed that the serializer does not write.
  EXPECT_EQ(*text + "\n", golden->toString());
}

TEST_F(BloodPressureConversionTest, AnUploadLeavesOutWhatTheReadingLacks) {
  BloodPressure record = reading(tokyoNov15(6));
  record.setIsManual(true);
  const Dictionary upload = record.toDictionary();
  // Optional members that the reading lacks are left out altogether, not sent as null or as empty
  // texts.
  for (const char* key : {"ekgID", "latitude", "longitude", "zipCode", "quorel", "app"})
    EXPECT_FALSE(upload.contains(key)) << key;
  // The diary objects are the exception: they are sent even when empty.
  EXPECT_EQ(upload["consumed"], Value(Dictionary()));
  EXPECT_EQ(upload["symptoms"], Value(Dictionary()));
  // Values such as mets, systolic and the flags go out as texts, while measurementDate further
  // down stays a number. The cloud constructor reads both forms, which the way back at the end
  // relies on.
  EXPECT_EQ(upload["mets"], Value("0.0"));
  EXPECT_EQ(upload["isManualEntry"], Value("1"));
  EXPECT_EQ(upload["deleteFlag"], Value("0"));
  EXPECT_EQ(upload["deviceType"], Value("ios"));
  EXPECT_EQ(upload["platform"], Value("ios"));
  EXPECT_EQ(upload["systolic"], Value("120"));
  EXPECT_EQ(upload["measurementDate"], Value(tokyoNov15(6)));
  // Uploaded and read back, the reading keeps its values.
  const BloodPressure back(upload, false);
  EXPECT_EQ(back.systolic(), 120);
  // The local date matches because the upload carries the start and the offset text from which it
  // is worked out again.
  EXPECT_EQ(back.measurementLocalDate(), record.measurementLocalDate());
  EXPECT_TRUE(back.isManual());
}

// Readings with and without the optional members upload in turn: each upload holds its own
// members in the upload order, and a change to one upload leaves the others as they were.
TEST_F(BloodPressureConversionTest, UploadsOfDifferentReadingsKeepTheirOwnMembers) {
  BloodPressure plain = reading(tokyoNov15(6));
  BloodPressure located = reading(tokyoNov15(7));
  // Just two optional members are set, which is where the difference of 2 in the key counts comes
  // from.
  located.setEkgID(std::string("ecg-1"));
  located.setLatitude(std::string("35.6"));
  auto keysOf = [](const Dictionary& d) { return d.keys(); };
  // The two readings take turns on purpose: a member left over from the upload before would show
  // in the third, and one lost would show in the fourth.
  const Dictionary first = plain.toDictionary();
  const Dictionary second = located.toDictionary();
  Dictionary third = plain.toDictionary();
  const Dictionary fourth = located.toDictionary();
  EXPECT_EQ(keysOf(first), keysOf(third));
  EXPECT_EQ(keysOf(second), keysOf(fourth));
  EXPECT_EQ(keysOf(second).size(), keysOf(first).size() + 2);
  EXPECT_FALSE(first.contains("ekgID"));
  EXPECT_EQ(second["ekgID"], Value("ecg-1"));
  EXPECT_EQ(second["latitude"], Value("35.6"));
  // The optional members stand before the night-mode members, as the upload order has them.
  const auto order = keysOf(second);
  // Positions are compared as iterators into one list of keys; the list is held in a variable
  // because iterators from two separate calls could not be compared.
  const auto at = [&](const char* key) { return std::find(order.begin(), order.end(), key); };
  EXPECT_LT(at("deviceSeries"), at("ekgID"));
  EXPECT_LT(at("latitude"), at("errorCodeNightMode"));
  // One member is replaced and one is added, since either change could reach another upload if
  // they shared storage. The first upload and a new one made from the same record must both still
  // say 120.
  third.set("systolic", Value("99"));
  third.set("extra", Value(true));
  EXPECT_EQ(first["systolic"], Value("120"));
  EXPECT_FALSE(first.contains("extra"));
  EXPECT_EQ(plain.toDictionary()["systolic"], Value("120"));
}

}  // namespace
}  // namespace apptest
