// Records downloaded from the cloud and the keys of sleep and activity records: a download
// replaces the stored record with its key unless that one holds a local change not uploaded yet,
// and what it stores counts as synchronised.
#include "data/ActivityVitalDataModel.h"
#include "data/BloodOxygen.h"
#include "data/Record.h"
#include "data/SleepVitalDataModel.h"
#include "data/Symptoms.h"
#include "data/Temperature.h"
#include "data/TransferredModels.h"
#include "data/Weight.h"
#include "medication/MedicationReading.h"
#include "medication/Reminder.h"
#include "medication/UserMedication.h"
#include "platform/foundation/Log.h"
#include "tests/VitalDataTestSupport.h"
#include "vitals/activity/Activity.h"
#include "vitals/sleep/Sleep.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using namespace vantaline;
using C = VitalDataCategory;

// The start date is the key of these records, so the three times must differ: two hours, one hour
// and half an hour before the test's present.
constexpr int64_t kLocal = kNowMs - 7200000;   // changed here, not uploaded yet
constexpr int64_t kSynced = kNowMs - 3600000;  // uploaded as it is
constexpr int64_t kNew = kNowMs - 1800000;     // only in the cloud

// What the shared download test needs to know of one kind: the category the manager takes, the
// name and schema the database uses, and a builder for a dictionary shaped like the cloud's.
struct KindCase {
  C category;
  const char* kind;
  platform::db::SchemaPtr schema;
  // A downloaded record of the kind starting at `start`.
  std::function<Dictionary(int64_t start)> cloud;
};

// A stored record of the kind starting at `start`, changed at `updated`, uploaded at `synced`.
platform::db::Object storedRecord(const KindCase& kind,
                                  int64_t start,
                                  int64_t updated,
                                  int64_t synced) {
  // Writing fields by name lets one function serve all the kinds, which works as long as each
  // schema has these four fields. The time zone is only a marker: "local" here and "cloud" in
  // downloads tells afterwards which copy survived. A record whose update time is later than its
  // upload time counts as waiting.
  platform::db::Object record(kind.schema);
  record.set("startDate", Value(start));
  record.set("timeZone", Value("local"));
  record.set("updatedTimestamp", Value(updated));
  record.set("syncTimestamp", Value(synced));
  return record;
}

// Other tests pick entries by position, 0 for sleep and 1 for activity, so new kinds belong at the
// end. Several numbers are sent as text on purpose, to check that they are converted to the type
// of the stored field.
std::vector<KindCase> kinds() {
  return {
      {C::sleep, "Sleep", Sleep::schema(),
       [](int64_t start) {
         // The period ends 25200000 ms, or seven hours, after its start. The body motion is a list
         // holding one triple, which must become one stored level.
         return Dictionary{
             {"measurementDateFrom", Value(start)},
             {"measurementDateTo", Value(start + 25200000)},
             {"timeZone", Value("cloud")},
             {"userNumberInDevice", Value("3")},
             {"bodyMotion", Value(Array{Value(Array{Value(0), Value(5), Value(2)})})}};
       }},
      {C::activity, "Activity", Activity::schema(),
       [](int64_t start) {
         // One total is an integer and the other a floating-point number; both must be read back
         // as doubles. No fast steps are sent, so that measure has to stay absent instead of
         // turning up as zero.
         return Dictionary{{"measurementDateFrom", Value(start)},
                           {"timeZone", Value("cloud")},
                           {"steps", Value(Dictionary{{"total", Value(8000)}})},
                           {"jogSteps", Value(Dictionary{{"total", Value(900.0)}})}};
       }},
      {C::weight, "Weight", Weight::schema(),
       [](int64_t start) {
         return Dictionary{{"measurementDate", Value(start)},
                           {"timeZone", Value("cloud")},
                           {"weight", Value("72.5")}};
       }},
      {C::temperature, "Temperature", Temperature::schema(),
       [](int64_t start) {
         // Here even the date is text. It must become the integer key, or the lookup by start date
         // would not find the record.
         return Dictionary{{"measurementDate", Value(std::to_string(start))},
                           {"timeZone", Value("cloud")},
                           {"temperatureInCelsius", Value("36.6")}};
       }},
      {C::bloodOxygen, "BloodOxygen", BloodOxygen::schema(),
       [](int64_t start) {
         return Dictionary{{"measurementDate", Value(start)},
                           {"timeZone", Value("cloud")},
                           {"oxygenLevel", Value("97")},
                           {"pulse", Value("61")},
                           {"measurementLocalDate", Value(start)}};
       }},
      {C::record, "Record", Record::schema(),
       [](int64_t start) {
         // The least a download can hold: a start date and the marker.
         return Dictionary{{"measurementDateFrom", Value(start)}, {"timeZone", Value("cloud")}};
       }},
  };
}

class VitalDataDownloadTest : public VitalDataTest {
 protected:
  void store(platform::db::Object record) {
    // The record is put in directly, without the manager, so its timestamps stay exactly as the
    // test chose them.
    ASSERT_TRUE(database_->write([&] { database_->add(record); }));
  }
  std::optional<platform::db::Object> find(const std::string& kind, int64_t start) {
    // The refresh comes first so that the lookup sees what the manager has written meanwhile. The
    // start date is passed as the primary key; without a match the result is empty.
    database_->refresh();
    return database_->object(kind, Value(start));
  }
  VitalDataManager& vital() { return VitalDataManager::shared(); }
};

TEST_F(VitalDataDownloadTest, ADownloadKeepsLocalChangesAndStoresTheRestAsSynchronised) {
  for (const auto& c : kinds()) {
    SCOPED_TRACE(c.kind);
    // Changed a minute ago and never uploaded (upload time 0), so the download must not overwrite
    // it. The next record has equal update and upload times, which makes it an uploaded one that
    // may be replaced.
    store(storedRecord(c, kLocal, kNowMs - 60000, 0));
    store(storedRecord(c, kSynced, kNowMs - 120000, kNowMs - 120000));
    // The last entry is no dictionary. It has to be skipped without stopping the others, which is
    // why three records are expected: the kept one, the replaced one and the new one.
    vital().saveDownloadedRecords(Array{Value(c.cloud(kLocal)), Value(c.cloud(kSynced)),
                                        Value(c.cloud(kNew)), Value("not a record")},
                                  c.category, false);

    EXPECT_EQ(database_->objects(c.kind).count(), 3u);
    EXPECT_EQ(find(c.kind, kLocal)->value("timeZone"), Value("local"));
    for (int64_t start : {kSynced, kNew}) {
      auto record = find(c.kind, start);
      ASSERT_TRUE(record);
      EXPECT_EQ(record->value("timeZone"), Value("cloud"));
      // Both times are set to the moment of the download. Being equal, they keep the record from
      // looking like a local change that would be sent straight back to the cloud.
      EXPECT_EQ(record->value("updatedTimestamp"), Value(kNowMs));
      EXPECT_EQ(record->value("syncTimestamp"), Value(kNowMs));
    }
  }
  // The text "3" has become an integer and, below, "72.5" a floating-point number. Weight also
  // changes the field's name, from "weight" in the cloud to "measurement" in the database.
  EXPECT_EQ(find("Sleep", kNew)->value("userNumberInDevice"), Value(int64_t{3}));
  EXPECT_EQ(Sleep(*find("Sleep", kNew)).bodyMotionLevel().size(), 1u);
  const Activity downloadedDay(*find("Activity", kNew));
  EXPECT_EQ(downloadedDay.stepsCount(), 8000.0);
  ASSERT_TRUE(downloadedDay.joggingSteps());
  EXPECT_EQ(downloadedDay.joggingSteps()->measurement(), 900.0);
  EXPECT_FALSE(downloadedDay.fastSteps()) << "a measure the cloud did not send stays absent";
  EXPECT_EQ(find("Weight", kNew)->value("measurement"), Value(72.5));
  EXPECT_EQ(find("Temperature", kNew)->value("temperatureInCelsius"), Value(36.6));
  EXPECT_EQ(find("BloodOxygen", kNew)->value("oxygenLevel"), Value(int64_t{97}));
  EXPECT_EQ(find("BloodOxygen", kNew)->value("pulse"), Value(int64_t{61}));
}

// A local change not uploaded yet gives way to a cloud copy changed after it.
TEST_F(VitalDataDownloadTest, ACloudCopyChangedLaterReplacesALocalChange) {
  store(storedRecord(kinds()[0], kLocal, kNowMs - 60000, 0));
  store(storedRecord(kinds()[0], kSynced, kNowMs - 60000, 0));
  // The local changes were made 60 seconds ago. The first cloud copy was modified 30 seconds ago
  // and wins; the second was modified 90 seconds ago and loses. In the test above there is no
  // modifiedDate, and the local change stays.
  Dictionary newer = kinds()[0].cloud(kLocal);
  newer.set("modifiedDate", Value(kNowMs - 30000));
  Dictionary older = kinds()[0].cloud(kSynced);
  older.set("modifiedDate", Value(kNowMs - 90000));
  vital().saveDownloadedRecords(Array{Value(newer), Value(older)}, C::sleep, false);
  EXPECT_EQ(find("Sleep", kLocal)->value("timeZone"), Value("cloud"));
  EXPECT_EQ(find("Sleep", kSynced)->value("timeZone"), Value("local"));
}

TEST_F(VitalDataDownloadTest, HealthStoreActivitiesAndPulseWaveDataAreNotStored) {
  const Array days{Value(kinds()[1].cloud(kNew))};
  // The day itself is one the other test stores without trouble; here the category activityAH, or
  // the flag alone with the plain category, keeps it out.
  vital().saveDownloadedRecords(days, C::activityAH, true);
  vital().saveDownloadedRecords(days, C::activity, true);
  EXPECT_EQ(stored<Activity>(), 0u);

  // The unhandled category is reported only in the log, so a recording sink is put in for this one
  // call. It is removed again before the check so that it does not collect the output of later
  // tests.
  auto sink = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(sink);
  vital().saveDownloadedRecords(days, C::ppwData, false);
  platform::Log::removeSink(sink);
  EXPECT_TRUE(sink->contains("Unhandled VitalDataCategory: ppwData"));
}

// A sleep period or an activity day transferred again replaces the stored one.
TEST_F(VitalDataDownloadTest, TransferredAgainReplacesTheStoredRecord) {
  // Both rounds use the same start dates, and therefore the same keys, but a different end of the
  // night and another step count. Only the values of the second round may remain.
  for (int64_t steps : {4000, 6000}) {
    SleepVitalDataModel night;
    night.startDate = "20231114230000";
    night.endDate = steps == 4000 ? "20231115050000" : "20231115063000";
    ActivityVitalDataModel day;
    day.startDate = "20231115000000";
    day.stepsPerDay = DataMeasurement{int64_t{steps}, int64_t{0}, int64_t{0}, {}};
    Dictionary data;
    data.set(VELMOVitalDataSleepKey, transferredList(std::vector<SleepVitalDataModel>{night}));
    data.set(VELMOVitalDataActivityKey, transferredList(std::vector<ActivityVitalDataModel>{day}));
    ASSERT_TRUE(saveTransfer(data, Dictionary{}));
  }
  database_->refresh();
  auto nights = database_->objects<Sleep>().toVector();
  ASSERT_EQ(nights.size(), 1u);
  // 06:30 on 15 November in Tokyo is 21:30 UTC on the 14th, nine hours earlier, which gives this
  // number of milliseconds.
  EXPECT_EQ(nights[0].endDate(), 1699997400000);  // 06:30 in Tokyo
  auto days = database_->objects<Activity>().toVector();
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days[0].stepsCount(), 6000.0);
  // The steps live in a row of their own that the day refers to. Replacing the day must not leave
  // the first round's row behind, or two would be found.
  EXPECT_EQ(database_->objects<ActivitySteps>().toVector().size(), 1u) << "one row per measure";
}

// The kinds the switchboard reaches only for the upload: each answers its waiting records and
// marks the one the server names (by its own key) as synchronised.
TEST_F(VitalDataDownloadTest, SymptomsMedicationAndRemindersAreUploadedThroughTheSwitchboard) {
  // A builder for a record that was changed but never uploaded, with the answer by which the
  // server names that same record. The fields in the answer must match what the builder sets.
  struct Case {
    C category;
    std::function<platform::db::Object()> make;
    Dictionary answer;
  };
  const int64_t changed = kNowMs - 60000;
  // The builders capture `changed` by reference, so the list must not outlive this test's scope.
  const std::vector<Case> cases{
      {C::symptom,
       [&] {
         Symptoms entry;
         entry.setCreatedDate(changed);
         entry.setUpdatedTimestamp(changed);
         return platform::db::Object(entry);
       },
       Dictionary{{"createdDate", Value(changed)}}},
      {C::medicationReading,
       [&] {
         MedicationReading reading;
         reading.setReadingId("r-1");
         reading.setUpdatedTimestamp(changed);
         return platform::db::Object(reading);
       },
       Dictionary{{"readingId", Value("r-1")}}},
      {C::userMedication,
       [&] {
         UserMedication medication;
         medication.setMedicineID("m");
         // The stored id "m_5" joins the medicine's id and the start date. The server's answer
         // carries only those two parts, so the record has to be found from them together.
         medication.setStartDate(5);
         medication.setId("m_5");
         medication.setUpdatedTimestamp(changed);
         return platform::db::Object(medication);
       },
       Dictionary{{"medicineId", Value("m")}, {"startDate", Value(int64_t{5})}}},
      {C::reminder,
       [&] {
         Reminder reminder;
         reminder.setId("n-1");
         reminder.setUpdatedTimestamp(changed);
         return platform::db::Object(reminder);
       },
       Dictionary{{"id", Value("n-1")}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(rawValue(c.category));
    store(c.make());
    // One record waits before the answer is applied and none after it. With the second argument
    // true these kinds answer nothing, even while a record is waiting.
    EXPECT_EQ(vital().pendingRecords(c.category, false, false, 100).size(), 1u);
    EXPECT_TRUE(vital().pendingRecords(c.category, true, false, 100).empty());
    vital().applySyncResult(c.category, false, false, Array{Value(c.answer)});
    EXPECT_TRUE(vital().pendingRecords(c.category, false, false, 100).empty());
  }
  // The created date differs from that of the symptom stored in the loop, so this download adds a
  // second record instead of replacing the first.
  vital().saveDownloadedRecords(Array{Value(Dictionary{{"createdDate", Value(kNew)}})}, C::symptom,
                                false);
  EXPECT_EQ(stored<Symptoms>(), 2u);
}

}  // namespace
}  // namespace apptest
