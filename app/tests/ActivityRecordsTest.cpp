// Activity days and their measures: what a transfer and a download store, what an upload sends,
// and the queries of the records.
#include <gtest/gtest.h>

#include <functional>

#include "ActivityTestSupport.h"
#include "data/ActivityVitalDataModel.h"
#include "data/CurrentAppVersion.h"
#include "platform/app/Device.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Fixtures.h"
#include "tests/VitalDataTestSupport.h"
#include "vitals/activity/Activity.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using namespace vantaline;

// 2023-11-15 00:00 in Tokyo.
constexpr int64_t kDayMs = 1699974000000;

// The fields are value, exponent, unit and hourly slots. Exponent 0 is set rather than absent,
// which matters because a rate without an exponent reads as 0.
DataMeasurement plain(int64_t value) {
  return DataMeasurement{value, int64_t{0}, int64_t{0}, {}};
}

// A measure with two hourly slots of the given raw values.
DataMeasurement hourly(int64_t dayValue, int64_t first, int64_t second) {
  DividedDataMeasurement slots;
  slots.dividedInterval = 60;
  slots.offsetStartDate = "20231115000000";
  std::vector<DividedData> entries;
  // The value goes in twice, as the slot's total and as the first number of its details, so a test
  // can tell which of them was stored where.
  for (int64_t value : {first, second})
    entries.push_back(DividedData{std::vector<DividedDetails>{{value, 60, 0}}, value});
  slots.dividedData = entries;
  return DataMeasurement{dayValue, int64_t{0}, int64_t{0},
                         std::vector<DividedDataMeasurement>{slots}};
}

// The smallest useful transfer: steps are the one measure sent, and the start text is midnight in
// Tokyo, which is stored as kDayMs. Tests add what they need to a copy.
ActivityVitalDataModel deviceDay() {
  ActivityVitalDataModel day;
  day.startDate = "20231115000000";
  day.sequenceNo = 12;
  day.userId = 2;
  day.stepsPerDay = plain(8000);
  return day;
}

class ActivityRecordsTest : public VitalDataTest {
 protected:
  // Saves the model and reads the row back by its key, the start date, so that checks look at what
  // the database holds and not at the object save() returned.
  Activity stored(const ActivityVitalDataModel& model,
                  const std::optional<Dictionary>& info = std::nullopt) {
    auto saved = Activity::save(model, info);
    // EXPECT is used because gtest's ASSERT macros return without a value and so can't stand in a
    // function that returns one.
    EXPECT_TRUE(saved);
    // Refreshing before the lookup lets it see the row that was just written.
    database_->refresh();
    return *database_->object<Activity>(Value(saved ? saved->startDate() : 0));
  }
};

// A transferred day's fields, each case a change to one plain device day.
TEST_F(ActivityRecordsTest, ATransferredDayStoresTheDevicesValues) {
  // The change is applied to a fresh deviceDay(), the info goes along with the save, and the check
  // receives the day as read back.
  struct Case {
    const char* name;
    std::function<void(ActivityVitalDataModel&)> change;
    std::optional<Dictionary> info;
    std::function<void(const Activity&)> check;
  };
  const Dictionary capitals{{"VELMODeviceInformationLocalNameKey", Value("BLEsmart_00AB")},
                            {"VELMODeviceInformationSerialIdKey", Value("S-1")},
                            {"VELMODeviceInformationDisplayNameKey", Value("Watch 1")}};
  const Case cases[] = {
      {"a rate of 855 at exponent -1 is 85.5",
       [](auto& m) {
         m.targetStepsAchievementRate = DataMeasurement{855, -1, 1, {}};
       },
       std::nullopt, [](const Activity& a) { EXPECT_EQ(a.targetStepAchievementRate(), 85.5); }},
      {"a rate without exponent is 0",
       [](auto& m) {
         // The exponent is unset here, not 0. The rate then becomes 0 instead of the bare 855.
         m.targetStepsAchievementRate = DataMeasurement{855, {}, 1, {}};
       },
       std::nullopt, [](const Activity& a) { EXPECT_EQ(a.targetStepAchievementRate(), 0.0); }},
      {"the step target ignores its exponent",
       [](auto& m) {
         // Applying the exponent of 1 would give 80000; the target stays at 8000.
         m.targetNumberSteps = DataMeasurement{8000, 1, 1, {}};
       },
       std::nullopt, [](const Activity& a) { EXPECT_EQ(a.targetSteps(), 8000); }},
      {"no user is slot 1, no device information leaves the texts empty",
       [](auto& m) { m.userId.reset(); }, std::nullopt,
       [](const Activity& a) {
         // deviceDay() sets user 2, so the 1 can't be left over from the model.
         EXPECT_EQ(a.userNumberInDevice(), 1);
         EXPECT_EQ(a.deviceLocalName(), "");
         EXPECT_EQ(a.deviceSerialID(), "");
         EXPECT_EQ(a.deviceModel(), "");
       }},
      {"the local name is lower-cased on the day and on every measure", [](auto&) {}, capitals,
       [](const Activity& a) {
         EXPECT_EQ(a.deviceLocalName(), "blesmart_00ab");
         EXPECT_EQ(a.deviceSerialID(), "S-1");
         EXPECT_EQ(a.deviceModel(), "Watch 1");
         EXPECT_EQ(a.steps()->deviceLocalName(), "blesmart_00ab");
         // Fast steps were not sent, yet their object exists and carries the name as well.
         EXPECT_EQ(a.fastSteps()->deviceLocalName(), "blesmart_00ab");
       }},
      {"kinds of steps are their hours' sum, total steps the device's value",
       [](auto& m) {
         // The two measures are treated differently. For normal steps the day value 999 is ignored
         // and the slots give 300 + 400 = 700; for total steps the slots' 10 + 20 is ignored and
         // 8000 stays.
         m.normalStepsPerDay = hourly(999, 300, 400);
         m.stepsPerDay = hourly(8000, 10, 20);
       },
       std::nullopt,
       [](const Activity& a) {
         EXPECT_EQ(a.normalSteps()->measurement(), 700.0);
         ASSERT_EQ(a.normalSteps()->dividedData().size(), 2u);
         EXPECT_EQ(a.normalSteps()->dividedData()[1].measurement(), 400.0);
         // The slot's details were sent as 400, 60, 0 and are stored in the opposite order.
         EXPECT_EQ(a.normalSteps()->dividedData()[1].measurementDetails(),
                   (std::vector<std::vector<int64_t>>{{0, 60, 400}}));
         EXPECT_EQ(a.stepsCount(), 8000.0);
       }},
      {"a measure not sent is an object at start 0", [](auto&) {}, std::nullopt,
       [](const Activity& a) {
         // Since the object is there even when nothing was sent, its 0.0 can't be told from a real
         // zero; distanceMeasured() makes that difference by returning no value.
         ASSERT_TRUE(a.distance());
         EXPECT_EQ(a.distance()->startDate(), 0);
         EXPECT_EQ(a.distance()->measurement(), 0.0);
         EXPECT_EQ(a.distanceMeasured(), std::nullopt) << "no distance was measured";
         EXPECT_EQ(a.steps()->startDate(), kDayMs);
       }},
      {"a distance is scaled when its unit is set",
       [](auto& m) {
         // With a unit other than 0 the exponent applies: 1234 at exponent -3 is 1.234.
         m.distancePerDay = DataMeasurement{1234, -3, 0x1003, {}};
       },
       std::nullopt,
       [](const Activity& a) {
         EXPECT_EQ(a.distance()->measurement(), 1.234);
         EXPECT_EQ(a.distanceMeasured(), 1.234);
       }},
      {"a distance without unit is the bare measurement",
       [](auto& m) {
         // Value and exponent are those of the case before; with unit 0 the exponent is not
         // applied and 1234 remains.
         m.distancePerDay = DataMeasurement{1234, -3, 0, {}};
       },
       std::nullopt, [](const Activity& a) { EXPECT_EQ(a.distance()->measurement(), 1234.0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new model for each case keeps one change from reaching the next. All cases use the same
    // start date, so each save replaces the row of the one before.
    auto model = deviceDay();
    c.change(model);
    const Activity day = stored(model, c.info);
    EXPECT_EQ(day.startDate(), kDayMs);
    // A day from the device has no sync time yet and counts as updated now, whereas a downloaded
    // day, tested further down, gets the current time for both.
    EXPECT_EQ(day.syncTimestamp(), 0);
    EXPECT_EQ(day.updatedTimestamp(), kNowMs);
    c.check(day);
  }
}

// The start date is the key of days and measures alike. Three saves over two dates leave two days
// and two step rows, and the second save of 15 November turns its 8000 steps into 9000.
TEST_F(ActivityRecordsTest, ADayStoredAgainKeepsOneRowPerMeasure) {
  auto other = deviceDay();
  other.startDate = "20231116000000";
  stored(deviceDay());
  auto again = deviceDay();
  again.stepsPerDay = plain(9000);
  stored(again);
  stored(other);
  EXPECT_EQ(database_->objects<Activity>().count(), 2u);
  EXPECT_EQ(database_->objects<ActivitySteps>().count(), 2u);
  EXPECT_EQ(database_->object<Activity>(Value(kDayMs))->stepsCount(), 9000.0);
  // Both days lack a distance: they share the one row at start 0.
  EXPECT_EQ(database_->objects<ActivityDistance>().count(), 1u);
}

// A downloaded day, read and sent back: each case one object of the cloud.
TEST_F(ActivityRecordsTest, ADownloadedDayReadsAndUploadsItsValues) {
  // The cloud's form of a measure: the sequence number is text but is read as the number 4, and
  // the hourly list holds one slot with its own details.
  const Dictionary measure{
      {"startTime", Value(kDayMs)},
      {"total", Value(8000.0)},
      {"sequenceNumber", Value("4")},
      {"hourly",
       Value(platform::Array{Value(Dictionary{
           {"startTime", Value(kDayMs)},
           {"value", Value(500.0)},
           {"periodLength", Value(int64_t{60})},
           {"dividedData", Value(platform::Array{Value(platform::Array{Value(int64_t{1})})})}})})}};
  // Temperature, app, user slot and distance are left out on purpose, as several cases check what
  // their absence gives.
  const Dictionary base{{"measurementDateFrom", Value(kDayMs)},
                        {"deviceLocalName", Value("BLEsmart_00AB")},
                        {"steps", Value(measure)}};
  // The check gets the day built from the changed dictionary and also what that day would upload,
  // so reading and sending are tested together.
  struct Case {
    const char* name;
    std::function<void(Dictionary&)> change;
    std::function<void(const Activity&, const Dictionary& upload)> check;
  };
  const Case cases[] = {
      {"no temperature is empty text, and sent as such", [](Dictionary&) {},
       [](const Activity& a, const Dictionary& up) {
         // An absent temperature becomes an empty text that is present in the upload, while an
         // absent app stays without a value.
         EXPECT_EQ(a.temperature(), std::optional<std::string>(""));
         EXPECT_EQ(up["temperature"], Value(""));
         EXPECT_EQ(a.app(), std::nullopt);
       }},
      {"a fraction of the achievement is dropped",
       [](Dictionary& d) { d.set("targetStepsAchievement", Value("85.7")); },
       [](const Activity& a, const Dictionary& up) {
         // The round trip is not exact: "85.7" is read as 85 and goes back as "85.0".
         EXPECT_EQ(a.targetStepAchievementRate(), 85.0);
         EXPECT_EQ(up["targetStepsAchievement"], Value("85.0"));
       }},
      {"a numeric user slot stays 1",
       [](Dictionary& d) { d.set("userNumberInDevice", Value(int64_t{3})); },
       [](const Activity& a, const Dictionary& up) {
         // The slot is read from text alone. The number 3 is passed over, the default 1 stays, and
         // it is sent as text.
         EXPECT_EQ(a.userNumberInDevice(), 1);
         EXPECT_EQ(up["userNumberInDevice"], Value("1"));
       }},
      {"a text user slot is read", [](Dictionary& d) { d.set("userNumberInDevice", Value("2")); },
       [](const Activity& a, const Dictionary&) { EXPECT_EQ(a.userNumberInDevice(), 2); }},
      {"a measure not sent is not uploaded", [](Dictionary&) {},
       [](const Activity& a, const Dictionary& up) {
         // Unlike a transferred day, which holds an object at start 0 for a measure that was not
         // sent, a downloaded day has no object, and the upload leaves out the key.
         EXPECT_FALSE(a.distance());
         EXPECT_FALSE(up.contains("distance"));
         EXPECT_TRUE(up.contains("steps"));
       }},
      {"the local name is kept as received", [](Dictionary&) {},
       [](const Activity& a, const Dictionary& up) {
         // Lower-casing belongs to the transfer from the device; a downloaded name keeps its
         // capitals in both directions.
         EXPECT_EQ(a.deviceLocalName(), "BLEsmart_00AB");
         EXPECT_EQ(up["deviceLocalName"], Value("BLEsmart_00AB"));
       }},
      {"a measure takes the day's start",
       [](Dictionary& d) {
         // The copied steps measure gets a start of 5, which differs from the day's, so the result
         // shows which one wins: the day's start replaces it on reading and is what goes back.
         Dictionary moved = *d["steps"].asDictionary();
         moved.set("startTime", Value(int64_t{5}));
         d.set("jogSteps", Value(moved));
       },
       [](const Activity& a, const Dictionary& up) {
         EXPECT_EQ(a.joggingSteps()->startDate(), kDayMs);
         EXPECT_EQ((*up["jogSteps"].asDictionary())["startTime"], Value(kDayMs));
       }},
      {"the series and its details travel both ways", [](Dictionary&) {},
       [&](const Activity& a, const Dictionary& up) {
         EXPECT_EQ(a.steps()->sequenceNumber(), 4);
         // The whole list is compared with the one received, so a lost slot, period length or
         // detail would show.
         EXPECT_EQ((*up["steps"].asDictionary())["hourly"], measure.get("hourly"));
         // Neither key is in the received dictionary; the upload adds them itself.
         EXPECT_EQ(up["deviceType"], Value("ios"));
         EXPECT_EQ(up["platform"], Value("ios"));
         // These fields are kept with the local record and must stay out of what is sent.
         for (const char* key : {"updatedTimestamp", "syncTimestamp", "isHealthAppSynced",
                                 "metaData", "app", "healthAppSyncTimestamp"})
           EXPECT_FALSE(up.contains(key)) << key;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dictionary cloud = base;
    c.change(cloud);
    // The day is built directly from the dictionary and not stored, so these checks don't depend
    // on the database.
    const Activity day(cloud);
    EXPECT_EQ(day.syncTimestamp(), kNowMs);
    EXPECT_EQ(day.updatedTimestamp(), kNowMs);
    c.check(day, day.uploadDictionary());
  }
}

// A day with every field uploads as the golden file (the phone's and app's own fields apart).
TEST_F(ActivityRecordsTest, ADayUploadsAsTheGoldenFile) {
  auto model = deviceDay();
  // 850 at exponent -1 is a rate of 85.
  model.targetStepsAchievementRate = DataMeasurement{850, -1, 1, {}};
  model.targetNumberSteps = plain(10000);
  model.pedometerTimeDifference = plain(540);
  // The day value of 0 has no effect, since normal steps are the sum of the slots, 700.
  model.normalStepsPerDay = hourly(0, 300, 400);
  model.distancePerDay = DataMeasurement{5123, -3, 0x1003, {}};
  model.walkingCaloriesPerDay = plain(310);
  const Dictionary info{{"VELMODeviceInformationLocalNameKey", Value("BLEsmart_00AB")},
                        {"VELMODeviceInformationSerialIdKey", Value("S-1")},
                        {"VELMODeviceInformationDisplayNameKey", Value("Watch 1")}};
  // The day goes through the database first, so the upload is made from a stored row as it is read
  // back.
  Activity day = stored(model, info);
  Dictionary upload = day.uploadDictionary();
  const auto vendor = platform::Device::identifierForVendor();
  ASSERT_TRUE(vendor);
  EXPECT_TRUE(upload.contains("phoneIdentifier"));
  // The version is sent when the app has one, so the key's presence has to match and can't simply
  // be expected.
  EXPECT_EQ(upload.contains("appVersion"), currentAppVersion().has_value());
  // Both values depend on the device and the build, so they are taken out after the checks on
  // their presence and before the comparison with the fixed file.
  upload.erase("phoneIdentifier");
  upload.erase("appVersion");
  // The comparison is of text, so indentation and key order count as much as the values; a change
  // to either in the serializer means a new golden file.
  auto text = platform::Json::serialize(Value(upload), {.prettyPrinted = true});
  ASSERT_TRUE(text);
  auto golden =
      platform::files::readFile(platform::testing::fixturesFolder() / "ActivityUpload.json");
  ASSERT_TRUE(golden);
  // The serialized text has no line break at its end, but the file does.
  EXPECT_EQ(*text + "\n", golden->toString());
}

TEST_F(ActivityRecordsTest, QueriesSelectByStartStepsAndTomorrow) {
  auto store = [&](int64_t start, std::optional<double> steps) {
    Activity day;
    day.setStartDate(start);
    if (steps)
      day.setSteps(vantaline::testing::activityMeasure<ActivitySteps>(start, *steps));
    // A failed ASSERT in a lambda leaves the lambda and not the test, so the queries below would
    // still run.
    ASSERT_TRUE(database_->write([&] { database_->add(day, platform::db::UpdatePolicy::all); }));
  };
  constexpr int64_t day = 86400000;
  store(kDayMs - 2 * day, 4000);
  store(kDayMs - day, std::nullopt);
  store(kDayMs, 0);               // today, no steps
  store(kDayMs + 2 * day, 7000);  // after tomorrow's start
  // The day two days ahead has 7000 steps and still isn't chosen, so this query also stops at
  // tomorrow. Today has 0 steps and yesterday no measure, which leaves the day before yesterday.
  EXPECT_EQ(Activity::latestWithSteps(*database_)->startDate(), kDayMs - 2 * day)
      << "newer days without steps are skipped";
  EXPECT_EQ(Activity::latest(*database_)->startDate(), kDayMs)
      << "the latest day up to tomorrow's start, whatever its steps";
  // Days without steps are counted here; of the four stored, just the one after tomorrow's start
  // is missing.
  EXPECT_EQ(Activity::activitiesUpToTomorrow(true, *database_)->size(), 3u);
  // The start is included and the end is not: yesterday's record lies exactly on the start and is
  // returned, today's lies on the end and is left out. Neighbouring periods therefore never share
  // a day.
  auto range = Activity::activities(kDayMs - day, kDayMs, false, *database_);
  ASSERT_TRUE(range);
  ASSERT_EQ(range->size(), 1u) << "the range's end belongs to the next period";
  EXPECT_EQ(range->front().startDate(), kDayMs - day);
  EXPECT_TRUE(Activity::existing(kDayMs, *database_));
  // The start must match to the millisecond; a time within the same day is not enough.
  EXPECT_FALSE(Activity::existing(kDayMs + 1, *database_));
}

}  // namespace
}  // namespace apptest
