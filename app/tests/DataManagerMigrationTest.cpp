/*
 * Writes database files in the layouts of older schema versions, opens them through the data
 * manager and checks what the migration made of the records. A test builds a registry with the old
 * shapes, often today's registry with the changed kinds swapped, and writeOldFile() stores rows
 * with it, closes the file and resets the app. openAndWait() then runs the migration and
 * openDefault() gives a handle for reading, so this order must hold. A lookup by key also shows
 * that the kind has its primary key, and fields the old layout lacked show their defaults.
 */
#include <map>
#include <set>

#include "data/BloodOxygen.h"
#include "data/CareTeamRecords.h"
#include "data/EKGRecord.h"
#include "data/Symptoms.h"
#include "data/UserAppSettings.h"
#include "data/UserMedicalConditions.h"
#include "data/UserProfile.h"
#include "data/UserQuestionnaire.h"
#include "data/UserReminder.h"
#include "data/UserWatchSettings.h"
#include "data/Weight.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/HistoryEKGViewModel.h"
#include "health/AppleHealthActivity.h"
#include "insights/UserInsight.h"
#include "logging/CrashReporter.h"
#include "medication/MedicationReading.h"
#include "medication/Medicine.h"
#include "medication/Reminder.h"
#include "medication/ReminderData.h"
#include "medication/SmartCapDevice.h"
#include "medication/UserMedication.h"
#include "platform/db/Connection.h"
#include "platform/db/Registry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "reports/MedicalConditionsViewModel.h"
#include "shell/AppRecords.h"
#include "tests/DataTestSupport.h"
#include "vitals/activity/Activity.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"

namespace apptest {
namespace {

namespace db = platform::db;
using db::FieldType;
using platform::Dictionary;
using platform::Value;

// Files written by older app versions: the record kinds as they were stored then.
class DataManagerMigrationTest : public DataTest {
 protected:
  // Holds the kinds of a 526 file, cut down to a few fields whose later fate the test checks.
  // Reminder, ReminderDay and ReminderData have no primary key here, and the last two no id
  // either, so the steps have to supply them. Weight, UserMedication and Symptoms still carry the
  // isSynced flag from which a syncTimestamp is derived.
  static std::shared_ptr<db::Registry> registryAt526() {
    auto r = std::make_shared<db::Registry>();
    auto add = [&](db::RecordSchema s) { r->add(db::makeSchema(std::move(s))); };
    add(db::RecordSchema("Reminder")
            .field("name", FieldType::string)
            .field("isSynced", FieldType::boolean)
            .field("updatedDate", FieldType::integer));
    add(db::RecordSchema("UserProfile")
            .field("emailAddress", FieldType::string)
            .field("locale", FieldType::string)
            .primaryKey("emailAddress"));
    add(db::RecordSchema("ReminderDay").field("dayName", FieldType::string));
    add(db::RecordSchema("ReminderData").field("time", FieldType::integer));
    add(db::RecordSchema("ConnectedDevice").field("uuid", FieldType::string));
    // Blood pressure already kept syncTimestamp, but not yet updatedTimestamp.
    add(db::RecordSchema("BloodPressure")
            .field("startDate", FieldType::integer)
            .field("updatedDate", FieldType::string)
            .field("syncTimestamp", FieldType::integer));
    add(db::RecordSchema("UserAppSettings")
            .field("emailAddress", FieldType::string)
            .primaryKey("emailAddress"));
    add(db::RecordSchema("PPWData").field("legacy", FieldType::string));
    add(db::RecordSchema("Weight")
            .field("startDate", FieldType::integer)
            .field("isSynced", FieldType::boolean));
    add(db::RecordSchema("UserMedication").field("isSynced", FieldType::boolean));
    add(db::RecordSchema("Symptoms")
            .field("createdDate", FieldType::integer)
            .field("isSynced", FieldType::boolean)
            .primaryKey("createdDate"));
    // Has both timestamps already, besides the old flag, so the step that derives them must leave
    // them alone. userId is the old name of userNumberInDevice.
    add(db::RecordSchema("Temperature")
            .field("startDate", FieldType::integer)
            .field("isSynced", FieldType::boolean)
            .field("syncTimestamp", FieldType::integer)
            .field("updatedTimestamp", FieldType::integer)
            .field("userId", FieldType::integer));
    // isSynced is a text here where the other kinds have a flag. It shows that a value of another
    // type counts as not synced: "yes" ends as a syncTimestamp of 0.
    add(db::RecordSchema("EKGRecord")
            .field("uuid", FieldType::string)
            .field("isSynced", FieldType::string));
    return r;
  }

  // Writes the default file at `version` with the given kinds and records.
  static void writeOldFile(uint64_t version,
                           std::shared_ptr<db::Registry> registry,
                           const std::vector<std::pair<std::string, platform::Dictionary>>& rows) {
    // SQLite does not create missing folders, so this one must be there before the file is opened.
    ASSERT_TRUE(platform::files::createDirectories(folder()));
    db::Configuration old;
    old.fileURL = defaultFile();
    old.schemaVersion = version;
    // The registry decides which tables and columns the file gets, and the version is what a later
    // opening compares with its own. The two together make the file an old one.
    old.registry = registry;
    {
      // The braces end the handle's life before the reset, so the data manager later finds a file
      // that nobody here holds open.
      auto database = db::Database::open(old);
      ASSERT_TRUE(database) << database.error().description();
      auto written = (*database)->write([&] {
        for (const auto& [kind, values] : rows) {
          // The object is made from the old schema, so its kind must be in the registry passed in.
          // A row may leave out fields, which then take that schema's defaults.
          auto object = db::Object::fromDictionary(registry->find(kind), values);
          (*database)->add(object);
        }
      });
      ASSERT_TRUE(written) << written.error().description();
    }
    platform::testing::resetAll();  // the next launch
  }

  // The kind as stored before: `schema` without the fields `dropped`, indexed only by its primary
  // key and `indexes`.
  static db::SchemaPtr storedBefore(const db::RecordSchema& schema,
                                    const std::set<std::string>& dropped,
                                    const std::vector<std::string>& indexes) {
    // Copies today's schema field by field, so a test names what differs and the rest follows the
    // current record. Indexes are not taken over: one the old file had must be given in `indexes`,
    // and the others are then left for the migration to build. The primary key is copied, so a
    // kind that was keyed by another field cannot be made this way.
    db::RecordSchema out(schema.name());
    for (const auto& f : schema.fields()) {
      if (dropped.contains(f.name))
        continue;
      // Relations need the name of their target kind, which field() has no place for, and the last
      // argument tells a list from a single one. Optional fields can still be absent in the copy,
      // and plain ones take today's default along.
      if (f.type == FieldType::embedded || f.type == FieldType::embeddedList)
        out.embedded(f.name, f.target, f.type == FieldType::embeddedList);
      else if (f.type == FieldType::link || f.type == FieldType::linkList)
        out.link(f.name, f.target, f.type == FieldType::linkList);
      else if (f.optional)
        out.optionalField(f.name, f.type);
      else
        out.field(f.name, f.type, f.defaultValue);
    }
    if (auto key = schema.primaryKeyIndex())
      out.primaryKey(schema.fieldAt(*key).name);
    for (const auto& name : indexes)
      out.index(name);
    return db::makeSchema(std::move(out));
  }

  // There are no sort descriptors, so the rows come in stored order. The tests rely on this when
  // they address rows by position, in the order they were written.
  static std::vector<db::Object> all(db::Database& database, const std::string& kind) {
    return database.objects(kind).sorted(std::vector<db::SortDescriptor>{}).objects();
  }
};

TEST_F(DataManagerMigrationTest, AFileAt526GetsEveryStepAndTheOldFieldsAreSeen) {
  // The step that gives synced weights a syncTimestamp reads this value. It is set before
  // writeOldFile(), so it has to outlast the reset in there, as the 123456 expected below shows.
  platform::UserDefaults::standard()->setInteger(123456, "weightLastSync");
  // The rows cover both sides of the choices in the steps: a synced and an unsynced weight, a
  // blood pressure with a syncTimestamp of 0 and one with 42, and an updatedDate that is an
  // integer in the reminder but a text in the pressure. A step that treated the rows of a kind
  // alike would miss one of the expected values.
  writeOldFile(
      526, registryAt526(),
      {{"Reminder",
        {{"name", Value("pill")}, {"isSynced", Value(true)}, {"updatedDate", Value(int64_t{555})}}},
       {"UserProfile", {{"emailAddress", Value("a@b.c")}, {"locale", Value("de")}}},
       {"ReminderDay", {{"dayName", Value("Mon")}}},
       {"ReminderData", {{"time", Value(int64_t{8})}}},
       {"ConnectedDevice", {{"uuid", Value("U")}}},
       {"BloodPressure",
        {{"startDate", Value(int64_t{1})},
         {"updatedDate", Value("not a number")},
         {"syncTimestamp", Value(int64_t{0})}}},
       {"BloodPressure", {{"startDate", Value(int64_t{2})}, {"syncTimestamp", Value(int64_t{42})}}},
       {"UserAppSettings", {{"emailAddress", Value("a@b.c")}}},
       {"PPWData", {{"legacy", Value("x")}}},
       {"Weight", {{"startDate", Value(int64_t{1})}, {"isSynced", Value(true)}}},
       {"Weight", {{"startDate", Value(int64_t{2})}, {"isSynced", Value(false)}}},
       {"UserMedication", {{"isSynced", Value(true)}}},
       {"Symptoms", {{"createdDate", Value(int64_t{9})}, {"isSynced", Value(false)}}},
       {"Temperature",
        {{"startDate", Value(int64_t{1})},
         {"isSynced", Value(true)},
         {"syncTimestamp", Value(int64_t{77})},
         {"updatedTimestamp", Value(int64_t{88})},
         {"userId", Value(int64_t{2})}}},
       {"EKGRecord", {{"uuid", Value("e")}, {"isSynced", Value("yes")}}}});
  // The sink is added after the reset in writeOldFile() and before the opening, so it is in place
  // when the migration logs its start.
  auto sink = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(sink);

  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  platform::Log::removeSink(sink);
  EXPECT_TRUE(sink->contains("Migration started from 526 to " +
                             std::to_string(vantaline::DataManager::schemaVersion)));
  // Checked beside the opening's own result, so an error that was reported but did not stop the
  // opening would show as well.
  EXPECT_TRUE(vantaline::CrashReporter::shared().recordedErrors().empty());
  auto database = openDefault();
  ASSERT_TRUE(database);
  const int64_t now = 1700000000000;  // the virtual clock's wall time

  // A synced record needs a syncTimestamp other than 0. With no last sync time stored for its kind
  // it gets 1, as here and for the medication below; the weight has weightLastSync and gets that;
  // unsynced records get 0.
  auto reminder = all(*database, "Reminder");
  ASSERT_EQ(reminder.size(), 1u);
  EXPECT_EQ(reminder[0].value("physician"), Value(""));                   // 527
  EXPECT_EQ(reminder[0].value("updatedTimestamp"), Value(int64_t{555}));  // 531, updatedDate
  EXPECT_EQ(reminder[0].value("syncTimestamp"), Value(int64_t{1}));       // no reminderLastSync

  auto profile = all(*database, "UserProfile");  // 529
  ASSERT_EQ(profile.size(), 1u);
  EXPECT_EQ(profile[0].value("state"), Value(""));
  EXPECT_EQ(profile[0].value("oneTrustUser"), Value(false));
  EXPECT_EQ(profile[0].value("locale"), Value("de"));

  auto day = all(*database, "ReminderDay");  // 530
  ASSERT_EQ(day.size(), 1u);
  EXPECT_EQ(day[0].value("skippable"), Value(int64_t{0}));
  // Parsing the id and printing it again must give the same text. That shows in one comparison
  // that it is a UUID and that its stored spelling is the printed one.
  auto id = day[0].value("id").stringValue();
  ASSERT_TRUE(platform::UUID::fromString(id)) << id;
  EXPECT_EQ(id, platform::UUID::fromString(id)->uuidString());  // upper case
  auto data = all(*database, "ReminderData");
  ASSERT_EQ(data.size(), 1u);
  EXPECT_TRUE(platform::UUID::fromString(data[0].value("id").stringValue()));
  EXPECT_NE(data[0].value("id"), day[0].value("id"));
  EXPECT_EQ(all(*database, "ConnectedDevice")[0].value("deviceSeries"), Value(""));
  EXPECT_EQ(all(*database, "UserAppSettings")[0].value("afibDetectionNotification"), Value(false));
  EXPECT_EQ(all(*database, "UserAppSettings")[0].value("tracking"), Value(platform::Array()));

  auto ppw = all(*database, "PPWData");  // 531
  ASSERT_EQ(ppw.size(), 1u);
  // The seven whole-number fields of the pulse-wave record open at 0, and its series as an empty
  // array rather than as an absent value.
  for (const char* name : {"date", "timeZone", "localTime", "userNo", "measurementInternalError",
                           "deviceInternalError", "numberOfMeasurements"})
    EXPECT_EQ(ppw[0].value(name), Value(int64_t{0})) << name;
  EXPECT_EQ(ppw[0].value("ppw"), Value(platform::Array()));

  auto weight = all(*database, "Weight");
  ASSERT_EQ(weight.size(), 2u);
  EXPECT_EQ(weight[0].value("syncTimestamp"), Value(int64_t{123456}));  // synced: weightLastSync
  EXPECT_EQ(weight[1].value("syncTimestamp"), Value(int64_t{0}));       // not synced
  EXPECT_EQ(weight[0].value("updatedTimestamp"), Value(now));           // no updatedDate: now
  EXPECT_EQ(all(*database, "UserMedication")[0].value("syncTimestamp"), Value(int64_t{1}));
  EXPECT_EQ(all(*database, "Symptoms")[0].value("syncTimestamp"), Value(int64_t{0}));
  auto temperature = all(*database, "Temperature")[0];  // already had both: kept
  EXPECT_EQ(temperature.value("syncTimestamp"), Value(int64_t{77}));
  EXPECT_EQ(temperature.value("updatedTimestamp"), Value(int64_t{88}));
  EXPECT_EQ(temperature.value("levelKey"), Value(int64_t{-1}));  // 542: old rows are in range
  EXPECT_EQ(temperature.value("userNumberInDevice"), Value(int64_t{2}));
  EXPECT_EQ(all(*database, "EKGRecord")[0].value("syncTimestamp"), Value(int64_t{0}));  // not bool

  auto pressure = all(*database, "BloodPressure");  // 531 and 533
  ASSERT_EQ(pressure.size(), 2u);
  // Two steps meet in these rows. 531 takes updatedDate over where it is an integer, so the text
  // "not a number" gives the current time instead. 533 then turns a syncTimestamp of 0 into -1 and
  // leaves 42 alone, a rule for blood pressure: the unsynced weight above stays at 0.
  EXPECT_EQ(pressure[0].value("updatedTimestamp"), Value(now));  // updatedDate not integer
  EXPECT_EQ(pressure[0].value("deviceSeries"), Value(""));
  EXPECT_EQ(pressure[0].value("syncTimestamp"), Value(int64_t{-1}));  // 0 becomes -1
  EXPECT_EQ(pressure[1].value("syncTimestamp"), Value(int64_t{42}));  // others stay
}

// Several entries of a kind that gains its primary key in the step to 530 each get their own
// identifier.
TEST_F(DataManagerMigrationTest, EveryReminderDayGetsItsOwnIdentifier) {
  // Neither row has an id at 526. If both got the same one, the new primary key could hold just
  // one of them, so the count is checked before the ids are compared.
  writeOldFile(
      526, registryAt526(),
      {{"ReminderDay", {{"dayName", Value("Mon")}}}, {"ReminderDay", {{"dayName", Value("Wed")}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  auto days = all(*database, "ReminderDay");
  ASSERT_EQ(days.size(), 2u);
  EXPECT_NE(days[0].value("id"), days[1].value("id"));
}

TEST_F(DataManagerMigrationTest, LaterFilesRunOnlyTheirRemainingSteps) {
  // At 532 only the blood-pressure step runs: the reminder-day step (530) would have given the
  // entry an identifier.
  auto layout = std::make_shared<db::Registry>();
  // Today's registry serves as the 532 layout apart from ReminderDay, which goes back to a single
  // field without an id. A kind skipped in the loop has to be added again in its old shape if rows
  // of it are to be written.
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    if (schema->name() != "ReminderDay")
      layout->add(schema);
  layout->add(db::makeSchema(db::RecordSchema("ReminderDay").field("dayName", FieldType::string)));
  writeOldFile(
      532, layout,
      {{"BloodPressure", {{"startDate", Value(int64_t{1})}, {"syncTimestamp", Value(int64_t{0})}}},
       {"ReminderDay", {{"dayName", Value("Tue")}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  {
    // The 0 has become -1, so the step to 533 ran. The reminder day's id is the empty default and
    // not a UUID, so the step to 530 did not. A single reminder day is written, as two with the
    // same default id would clash on the key.
    auto database = openDefault();
    EXPECT_EQ(all(*database, "BloodPressure")[0].value("syncTimestamp"), Value(int64_t{-1}));
    EXPECT_EQ(all(*database, "ReminderDay")[0].value("id"), Value(""));
  }

  // At the current version nothing runs.
  ASSERT_TRUE(manager().openDatabaseSynchronously());
  {
    // Puts back a 0, which the step to 533 would turn into -1 again. If it is still 0 after the
    // next launch, that step left a current file alone. The braces let go of the handle before the
    // reset.
    auto database = openDefault();
    ASSERT_TRUE(database->write(
        [&] { all(*database, "BloodPressure")[0].set("syncTimestamp", Value(int64_t{0})); }));
  }
  platform::testing::resetAll();
  auto sink = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(sink);
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  platform::Log::removeSink(sink);
  EXPECT_FALSE(sink->contains("Migration started"));
  EXPECT_EQ(all(*openDefault(), "BloodPressure")[0].value("syncTimestamp"), Value(int64_t{0}));
}

// Files of 533 kept sleep periods and activity days without a key, so one period or day could be
// stored twice; keyed by their start, only the most recently changed copy stays.
TEST_F(DataManagerMigrationTest, SleepAndActivityGetTheirKeysKeepingTheLatestCopy) {
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    if (schema->name() != "Sleep" && schema->name() != "Activity")
      layout->add(schema);
  // Both kinds get the same four fields and no primary key, so the file accepts several rows with
  // one start.
  for (const char* kind : {"Sleep", "Activity"})
    layout->add(db::makeSchema(db::RecordSchema(kind)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .field("startDate", FieldType::integer)
                                   .field("timeZone", FieldType::string)));
  // The time zone field holds a label here that tells the copies apart after the migration; the
  // start and the time of change cannot do that for the two rows that tie.
  auto row = [](int64_t start, int64_t updated, const char* note) {
    return platform::Dictionary{{"startDate", Value(start)},
                                {"updatedTimestamp", Value(updated)},
                                {"timeZone", Value(note)}};
  };
  // The newest Sleep copy, with 9, is written neither first nor last: keeping the first row would
  // leave "older" and keeping the last "between". The start 2000 has no double and must come
  // through untouched. The two Activity rows tie at 4, where the one written later wins.
  writeOldFile(533, layout,
               {{"Sleep", row(1000, 5, "older")},
                {"Sleep", row(1000, 9, "newer")},
                {"Sleep", row(2000, 1, "alone")},
                {"Sleep", row(1000, 7, "between")},
                {"Activity", row(3000, 4, "first")},
                {"Activity", row(3000, 4, "second")}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  auto sleep = all(*database, "Sleep");
  ASSERT_EQ(sleep.size(), 2u);
  // Fetching by the start depends on the new primary key, so these lines check the key along with
  // the copy that was kept.
  EXPECT_EQ(database->object("Sleep", Value(int64_t{1000}))->value("timeZone"), Value("newer"));
  EXPECT_EQ(database->object("Sleep", Value(int64_t{2000}))->value("timeZone"), Value("alone"));
  auto activity = all(*database, "Activity");
  ASSERT_EQ(activity.size(), 1u);
  EXPECT_EQ(activity[0].value("timeZone"), Value("second")) << "the later copy on a tie";
}

// Files of 534 named a blood-pressure reading's user slot userId and kept pulse-wave series
// without a key; the user slot moves over, and of two series with one start the later stays.
// New fields get their defaults.
TEST_F(DataManagerMigrationTest, BloodPressureUserSlotAndPulseWaveKeys) {
  // Blood pressure is keyed already and differs in the name of its user slot and in the fields it
  // lacks. PPWData has neither a key nor a time of change, so for two rows with one date the order
  // of writing has to decide.
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    if (schema->name() != "BloodPressure" && schema->name() != "PPWData")
      layout->add(schema);
  layout->add(db::makeSchema(db::RecordSchema("BloodPressure")
                                 .field("startDate", FieldType::integer)
                                 .field("systolic", FieldType::integer)
                                 .field("userId", FieldType::integer)
                                 .field("updatedTimestamp", FieldType::integer)
                                 .field("syncTimestamp", FieldType::integer)
                                 .primaryKey("startDate")));
  layout->add(db::makeSchema(db::RecordSchema("PPWData")
                                 .field("date", FieldType::integer)
                                 .field("userNo", FieldType::integer)));
  // Two series share the date 5000, user 1 first and user 3 second. One row with user 3 must
  // remain, and with the series at 6000 that makes two in all.
  writeOldFile(534, layout,
               {{"BloodPressure",
                 {{"startDate", Value(int64_t{1000})},
                  {"systolic", Value(int64_t{128})},
                  {"userId", Value(int64_t{2})}}},
                {"PPWData", {{"date", Value(int64_t{5000})}, {"userNo", Value(int64_t{1})}}},
                {"PPWData", {{"date", Value(int64_t{5000})}, {"userNo", Value(int64_t{3})}}},
                {"PPWData", {{"date", Value(int64_t{6000})}, {"userNo", Value(int64_t{1})}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  auto pressure = database->object("BloodPressure", Value(int64_t{1000}));
  ASSERT_TRUE(pressure);
  // The 2 stored as userId must arrive under the new name, while the systolic value, whose name
  // did not change, stays where it was.
  EXPECT_EQ(pressure->value("userNumberInDevice"), Value(int64_t{2}));
  EXPECT_EQ(pressure->value("systolic"), Value(int64_t{128}));
  // These two open at 1, so columns that were merely added and filled with 0 would show here.
  // deviceSeries opens as "other", while the pressure of the 526 file above ends with an empty
  // text there.
  EXPECT_EQ(pressure->value("cuffFlag"), Value(int64_t{1}));
  EXPECT_EQ(pressure->value("cuffWrapDetection"), Value(int64_t{1}));
  EXPECT_EQ(pressure->value("deviceSeries"), Value("other"));
  EXPECT_EQ(pressure->value("quorel"), Value(platform::Array()));
  EXPECT_EQ(all(*database, "PPWData").size(), 2u);
  EXPECT_EQ(database->object("PPWData", Value(int64_t{5000}))->value("userNo"), Value(int64_t{3}));
}

// Files of 535 kept a weight reading's user slot as userId and had fourteen fields; the slot moves
// over and the new fields get the record's defaults.
TEST_F(DataManagerMigrationTest, WeightUserSlotAndNewFields) {
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    if (schema->name() != "Weight")
      layout->add(schema);
  // The start is the key in this layout as it is today, so the row is found under 1000 before and
  // after. What changes is the slot's name and the set of fields around it.
  layout->add(db::makeSchema(db::RecordSchema("Weight")
                                 .field("startDate", FieldType::integer)
                                 .field("timeZone", FieldType::string)
                                 .field("measurement", FieldType::real)
                                 .field("measurementLocalDate", FieldType::integer)
                                 .field("userId", FieldType::integer)
                                 .primaryKey("startDate")));
  // The row is consistent in itself: the local date is the start plus the zone's offset in
  // milliseconds, 1000 + 3600 * 1000 = 3601000.
  writeOldFile(535, layout,
               {{"Weight",
                 {{"startDate", Value(int64_t{1000})},
                  {"timeZone", Value("3600")},
                  {"measurement", Value(72.5)},
                  {"measurementLocalDate", Value(int64_t{3'601'000})},
                  {"userId", Value(int64_t{3})}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  // Reads through the typed record, so the accessors' view of the migrated columns is checked too.
  // The slot 3 comes from userId. What an old reading cannot know opens in one of three ways: -1
  // for the pounds and the muscle level, an empty text for app and notes, and no value for the
  // latitude.
  auto weight = database->object<vantaline::Weight>(Value(int64_t{1000}));
  ASSERT_TRUE(weight);
  EXPECT_EQ(weight->userNumberInDevice(), 3);
  EXPECT_EQ(weight->measurement(), 72.5);
  EXPECT_EQ(weight->weightInLbs(), -1);
  EXPECT_EQ(weight->skeletalMuscleLevel(), -1);
  EXPECT_EQ(weight->app(), "");
  EXPECT_EQ(weight->notes(), "");
  EXPECT_FALSE(weight->latitude());
  EXPECT_FALSE(weight->isManual());
}

// Files of 539 kept thirteen fields of a recording, without a key: the newest copy of a uuid
// stays, the new fields get their defaults and the old combined-monitor text is renamed.
TEST_F(DataManagerMigrationTest, EcgRecordingsOf539GetTheirKeyAndNewFields) {
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    if (schema->name() != "EKGRecord" && schema->name() != "EKGDevice")
      layout->add(schema);
  // The recording embeds EKGDevice by name, so that kind must be in the layout too, here with its
  // device type alone.
  layout->add(db::makeSchema(db::RecordSchema("EKGDevice").field("deviceType", FieldType::string)));
  layout->add(db::makeSchema(db::RecordSchema("EKGRecord")
                                 .field("uuid", FieldType::string)
                                 .field("measurementDate", FieldType::integer)
                                 .embedded("device", "EKGDevice")
                                 .field("updatedTimestamp", FieldType::integer)));
  // Both rows have the uuid "r" and differ in updatedTimestamp, 1 and 2. Once uuid is the key one
  // row can stay, and it has to be the one with 2.
  writeOldFile(539, layout,
               {{"EKGRecord",
                 {{"uuid", Value("r")},
                  {"updatedTimestamp", Value(int64_t{1})},
                  {"device", Value(platform::Dictionary{{"deviceType", "TessaroOne"}})}}},
                {"EKGRecord",
                 {{"uuid", Value("r")},
                  {"updatedTimestamp", Value(int64_t{2})},
                  {"device", Value(platform::Dictionary{{"deviceType", "TessaroOne"}})}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  auto recordings = all(*database, "EKGRecord");
  ASSERT_EQ(recordings.size(), 1u);
  vantaline::EKGRecord kept(recordings[0]);
  EXPECT_EQ(kept.updatedTimestamp(), 2);
  ASSERT_TRUE(kept.device());
  // The old text sits inside the embedded device, so the step has to rewrite the nested record and
  // not a field of the recording itself.
  EXPECT_EQ(kept.device()->deviceType(), "KVQDeviceTypeTessaroOne");
  // The new fields are empty in different ways: notes is an empty text, overReads an empty list,
  // and app has no value.
  EXPECT_EQ(kept.notes(), "");
  EXPECT_TRUE(kept.overReads().empty());
  EXPECT_FALSE(kept.app());
  EXPECT_FALSE(kept.isHealthAppSynced());
}

// Recordings of 545 get their device type and determination from their embedded device and
// analysis (the lists compare those), and the readings' new ECG-link index finds the reading of
// a recording.
TEST_F(DataManagerMigrationTest, EcgRecordingsOf545GetTheirQueryColumns) {
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    if (schema->name() != "EKGRecord" && schema->name() != "BloodPressure")
      layout->add(schema);
  // The recordings lose the two columns that the migration has to fill, and also their indexes.
  // The readings keep their fields, but measurementLocalDate is the one index named, so the index
  // on ekgID is left for the migration to build.
  layout->add(storedBefore(*vantaline::EKGRecord::schema(), {"deviceType", "determination"}, {}));
  layout->add(storedBefore(*vantaline::BloodPressure::schema(), {}, {"measurementLocalDate"}));
  // A null device or result leaves that embedded record out altogether, so the step also meets a
  // recording with nothing to copy from.
  auto recording = [](const char* uuid, const char* device, const char* result) {
    platform::Dictionary fields{{"uuid", Value(uuid)}};
    if (device)
      fields.set("device", Value(platform::Dictionary{{"deviceType", Value(device)}}));
    if (result)
      fields.set("evaluationResult", Value(platform::Dictionary{{"paiResult", Value(result)}}));
    return std::pair<std::string, platform::Dictionary>("EKGRecord", fields);
  };
  // The reading carries the uuid "tessaro" as its ekgID, which the lookup at the end of the test
  // follows.
  writeOldFile(545, layout,
               {recording("tessaro", vantaline::KVQDeviceTypeTessaroOne, "AFib"),
                recording("band", vantaline::KVQDeviceTypeBand, "Normal"),
                recording("bare", nullptr, nullptr),
                {"BloodPressure",
                 {{"startDate", Value(int64_t{1000})},
                  {"ekgID", Value("tessaro")},
                  {"deviceModel", Value("RQ-4410T_E3")}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  using Text = std::optional<std::string>;
  // The device type is copied as it stands, the determination in lower case: "AFib" gives "afib".
  // Without an embedded device and analysis both columns stay without a value, which is not the
  // same as an empty text.
  const std::map<std::string, std::pair<Text, Text>> expected{
      {"tessaro", {vantaline::KVQDeviceTypeTessaroOne, "afib"}},
      {"band", {vantaline::KVQDeviceTypeBand, "normal"}},
      {"bare", {Text(), Text()}}};
  for (const auto& [uuid, columns] : expected) {
    auto record = vantaline::EKGRecord::find(uuid, *database);
    ASSERT_TRUE(record) << uuid;
    EXPECT_EQ(record->deviceType(), columns.first) << uuid;
    EXPECT_EQ(record->determination(), columns.second) << uuid;
  }
  // A failed read gives no list at all. It becomes an empty one here, so it shows as a mismatch
  // against the expected uuids.
  auto uuids = [](const std::optional<std::vector<vantaline::EKGRecord>>& records) {
    std::vector<std::string> out;
    for (const auto& r : records.value_or(std::vector<vantaline::EKGRecord>{}))
      out.push_back(r.uuid());
    return out;
  };
  // Of the three recordings, true selects the Tessaro one and false the one from the band. "bare"
  // has no device type and appears in neither list.
  EXPECT_EQ(uuids(vantaline::EKGRecord::records(true, *database)),
            std::vector<std::string>{"tessaro"});
  EXPECT_EQ(uuids(vantaline::EKGRecord::records(false, *database)),
            std::vector<std::string>{"band"});
  // The search text is the lower-case form, so it matches the filled determination column and not
  // the "AFib" that the analysis was stored with.
  EXPECT_EQ(uuids(vantaline::EKGRecord::filteredRecords(false, {}, {}, {}, {}, std::string("afib"),
                                                        {}, true, *database)),
            std::vector<std::string>{"tessaro"});
  // Goes from the recording's uuid to its reading through ekgID; 1000 is the start of the one
  // reading stored.
  auto reading = vantaline::BloodPressure::fetchReading("tessaro", *database);
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->startDate(), 1000);
}

// A file of 546 gets the indexes the ECG lists read from: each list read of every reading or
// recording is answered from an index in stored order (no row read, no sort), and the lists are
// what the stored records make.
TEST_F(DataManagerMigrationTest, TheEcgListsOfA546FileReadFromTheirNewIndexes) {
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    if (schema->name() != "EKGRecord" && schema->name() != "BloodPressure")
      layout->add(schema);
  // No field is dropped from either kind, so the rows are complete and the indexes are what these
  // two lack. The recordings are written with the key's index alone, the readings with the two
  // named ones besides it.
  layout->add(storedBefore(*vantaline::EKGRecord::schema(), {}, {}));
  layout->add(
      storedBefore(*vantaline::BloodPressure::schema(), {}, {"measurementLocalDate", "ekgID"}));
  // Start and local date are the same number, so the order expected below can be read off the
  // rows. A null ekgID leaves the field out and makes a reading without a recording.
  auto reading = [](int64_t start, const char* ekgID, const char* model) {
    platform::Dictionary fields{{"startDate", Value(start)},
                                {"measurementLocalDate", Value(start)},
                                {"deviceModel", Value(model)}};
    if (ekgID)
      fields.set("ekgID", Value(ekgID));
    return std::pair<std::string, platform::Dictionary>("BloodPressure", fields);
  };
  // The device type goes both into the embedded device and into its own column, because the step
  // that fills the column belongs to an older version and does not run on a 546 file.
  auto recording = [](const char* uuid, int64_t measured, const char* device, bool starred) {
    return std::pair<std::string, platform::Dictionary>(
        "EKGRecord", {{"uuid", Value(uuid)},
                      {"measurementDate", Value(measured)},
                      {"measurementLocalDate", Value(measured)},
                      {"device", Value(platform::Dictionary{{"deviceType", Value(device)}})},
                      {"deviceType", Value(device)},
                      {"starredByUser", Value(starred)}});
  };
  const char* tessaro = vantaline::KVQDeviceTypeTessaroOne;
  const char* mobile = vantaline::KVQDeviceTypeMobile;
  writeOldFile(
      546, layout,
      {reading(4000, "duo", "RQ-4410T_E3"), reading(3000, nullptr, "RQ-4410T_E3"),
       reading(2000, "elsewhere", "other"), recording("duo", 4000, tessaro, false),
       recording("starred duo", 1000, tessaro, true), recording("phone", 5000, mobile, false),
       recording("starred phone", 500, mobile, true)});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  auto& connection = database->connection();

  using Option = vantaline::EKGFilterOption;
  struct Case {
    const char* name;
    vantaline::EKGViewType type;
    std::optional<Option> option;
    std::vector<std::string> expected;
  };
  // The lists run from the newest to the oldest. The reading at 4000 and the recording "duo" are
  // linked and make one row. The reading at 3000 has no recording and stands alone as bp3000. The
  // reading of model "other" and the phone recordings stay out of the combined list. "Favorite"
  // leaves the starred recording of the combined monitor, and the ECG view has the two phone
  // recordings, 5000 before 500.
  const std::vector<Case> cases{
      {"load", vantaline::EKGViewType::bpAndEKG, std::nullopt, {"duo", "bp3000", "starred duo"}},
      {"None",
       vantaline::EKGViewType::bpAndEKG,
       Option{"All", "None", 0},
       {"duo", "bp3000", "starred duo"}},
      {"Favorite",
       vantaline::EKGViewType::bpAndEKG,
       Option{"Starred", "Favorite", 1},
       {"starred duo"}},
      {"Mine",
       vantaline::EKGViewType::ekg,
       Option{"Me", "UserType", 4},
       {"phone", "starred phone"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> statements;
    // Collects the SQL text of the statements as SQLite starts to run them. The callback must be a
    // plain C function, so the lambda captures nothing and gets the vector through the context
    // pointer. For this event the last argument is the SQL with its placeholders unexpanded, so it
    // can be explained later without bound values.
    sqlite3_trace_v2(
        connection.db(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void* sql) {
          static_cast<std::vector<std::string>*>(context)->emplace_back(static_cast<char*>(sql));
          return 0;
        },
        &statements);
    vantaline::HistoryEKGViewModel model;
    model.viewType = c.type;
    // Without an option this is the first load, with one it is the filter's own read. Both fill
    // ekgAndBpReadingsList, which is compared at the end of the round.
    if (c.option) {
      model.selectedFilterOption = c.option;
      model.fetchFilteredReadings();
    } else {
      model.loadReadings();
    }
    // The combined monitor's readings are read beside the recordings with a handle of their own:
    // their read is traced here on this connection.
    if (c.type == vantaline::EKGViewType::bpAndEKG && (!c.option || c.option->optionType == "None"))
      (void)vantaline::HistoryEKGAndBPCellViewModel::readCombinedReadings(*database);
    // The trace holds a pointer to `statements`, which dies with this round, so it must be off
    // before then. The EXPLAIN statements below would otherwise also be appended to the vector
    // while the loop walks it, which can invalidate the loop's iterators.
    sqlite3_trace_v2(connection.db(), 0, nullptr, nullptr);

    size_t listReads = 0;
    for (const auto& sql : statements) {
      // The lists' reads of chosen fields in stored order (with or without the row ids).
      const bool list = sql.rfind("SELECT ", 0) == 0 &&
                        sql.find(" ORDER BY \"_id\" ASC") != std::string::npos &&
                        (sql.find("FROM \"BloodPressure\"") != std::string::npos ||
                         sql.find("FROM \"EKGRecord\"") != std::string::npos);
      // A few links are looked up by the link's own index.
      if (!list || sql.find(" IN (") != std::string::npos)
        continue;
      ++listReads;
      // SQLite then describes its plan instead of running the read. Each row of the answer is one
      // step, and its fourth column, index 3, is the readable text.
      auto explain = connection.prepare("EXPLAIN QUERY PLAN " + sql);
      std::string plan;
      while (sqlite3_step(explain.get()) == SQLITE_ROW)
        plan += std::string(reinterpret_cast<const char*>(sqlite3_column_text(explain.get(), 3))) +
                "\n";
      // A covering index holds the columns asked for, so the table itself is not visited. A "TEMP
      // B-TREE" in the plan would mean that SQLite sorts the rows on its own, which costs more the
      // longer the history grows.
      EXPECT_NE(plan.find("USING COVERING INDEX __cx_"), std::string::npos) << sql << "\n" << plan;
      EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << sql << "\n" << plan;
    }
    // If the wording of the reads changed so that the filter above matched none of them, the loop
    // would check nothing and pass; this line turns that into a failure.
    EXPECT_GT(listReads, 0u);
    std::vector<std::string> rows;
    // A recording names its row even where a reading belongs to it, so the linked measurement
    // shows as "duo" and not as bp4000. A reading without a recording shows as "bp" and its start.
    for (const auto& row : model.ekgAndBpReadingsList)
      rows.push_back(row->ekgRecord   ? row->ekgRecord->uuid()
                     : row->bpReading ? "bp" + std::to_string(row->bpReading->startDate())
                                      : "?");
    EXPECT_EQ(rows, c.expected);
  }
}

// Reminder times of 544 held only their identifier; they get a new record's time, kind and
// switch, and keep their identifier.
TEST_F(DataManagerMigrationTest, ReminderTimesOf544GetANewRecordsValues) {
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    if (schema->name() != "ReminderData")
      layout->add(schema);
  // The id is the primary key in this file already, so the two rows cannot clash and both have to
  // come through.
  layout->add(db::makeSchema(
      db::RecordSchema("ReminderData").field("id", FieldType::string).primaryKey("id")));
  writeOldFile(
      544, layout,
      {{"ReminderData", {{"id", Value("first")}}}, {"ReminderData", {{"id", Value("second")}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  auto rows = all(*database, "ReminderData");
  ASSERT_EQ(rows.size(), 2u);
  std::set<std::string> ids;
  for (const auto& row : rows) {
    // Wraps the stored row in the typed record to see the defaults as the app does. Hour and
    // minute open at -1, which is no time of day, whereas 0 and 0 would read as midnight.
    vantaline::ReminderData data(row);
    ids.insert(data.id());
    EXPECT_EQ(data.hour(), -1);
    EXPECT_EQ(data.minute(), -1);
    EXPECT_EQ(data.type(), "measure");
    EXPECT_FALSE(data.enabled());
    EXPECT_TRUE(data.days().empty());
  }
  EXPECT_EQ(ids, (std::set<std::string>{"first", "second"}));
}

TEST_F(DataManagerMigrationTest, AProfileOf535KeepsItsFieldsAndGetsTheNewOnesWithTheirDefaults) {
  // This file holds two kinds and nothing else, so the migration also meets one in which the rest
  // of today's kinds is missing. PolicyVersion has to be there because the profile embeds a list
  // of it.
  auto registry = std::make_shared<db::Registry>();
  registry->add(db::makeSchema(db::RecordSchema("PolicyVersion")
                                   .field("key", FieldType::string)
                                   .field("value", FieldType::integer)));
  registry->add(db::makeSchema(db::RecordSchema("UserProfile")
                                   .field("emailAddress", FieldType::string)
                                   .field("state", FieldType::string)
                                   .field("locale", FieldType::string)
                                   .field("weightUnit", FieldType::string)
                                   .optionalField("country", FieldType::string)
                                   .embedded("policyVersionList", "PolicyVersion", true)
                                   .field("cloudOpt", FieldType::boolean)
                                   .field("dateOfBirth", FieldType::string)
                                   .field("name", FieldType::string)
                                   .primaryKey("emailAddress")));
  writeOldFile(535, registry,
               {{"UserProfile",
                 {{"emailAddress", Value("ada@example.com")},
                  {"weightUnit", Value("lbs")},
                  {"country", Value("GB")},
                  {"policyVersionList", Value(platform::Array{Value(platform::Dictionary{
                                            {"key", Value("v2")}, {"value", Value(int64_t{1})}})})},
                  {"cloudOpt", Value(false)},
                  {"dateOfBirth", Value("19800101")},
                  {"name", Value("Ada")}}}});

  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  // Three shapes of old data must survive: plain fields, the optional country, and the embedded
  // policy list, in which the entry "v2" with the value 1 still counts as accepted.
  auto stored = database->object<vantaline::UserProfile>(Value("ada@example.com"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->name(), "Ada");
  EXPECT_EQ(stored->weightUnit(), "lbs");
  EXPECT_EQ(stored->country(), std::optional<std::string>("GB"));
  EXPECT_FALSE(stored->cloudOpt());
  EXPECT_EQ(stored->dateOfBirth(), "19800101");
  EXPECT_TRUE(stored->isPolicyVersionAccepted("v2"));
  // These fields are not in the old file. The units open as "cms" and the height and age group as
  // empty texts. The time zone is checked for being filled in, not for a certain value.
  EXPECT_EQ(stored->heightUnit(), "cms");
  EXPECT_EQ(stored->strideUnit(), "cms");
  EXPECT_EQ(stored->height(), "");
  EXPECT_EQ(stored->ageGroup(), "");
  EXPECT_FALSE(stored->userTimeZone().empty());
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// Files of 539 called the oxygen level spo2 and the user slot userId. The two values must arrive
// under their new names and the others stay, while fields the file did not have open with their
// defaults.
TEST_F(DataManagerMigrationTest, BloodOxygenNamesAndNewFields) {
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    if (schema->name() != "BloodOxygen")
      layout->add(schema);
  layout->add(db::makeSchema(db::RecordSchema("BloodOxygen")
                                 .field("updatedTimestamp", FieldType::integer)
                                 .field("syncTimestamp", FieldType::integer)
                                 .field("startDate", FieldType::integer)
                                 .field("measurementLocalDate", FieldType::integer)
                                 .field("spo2", FieldType::integer)
                                 .field("pulse", FieldType::integer)
                                 .field("userId", FieldType::integer)
                                 .field("timeZone", FieldType::string)
                                 .field("isDeleted", FieldType::boolean)
                                 .primaryKey("startDate")));
  // The numbers all differ, so a value moved into the wrong field would show. The local date again
  // fits the row: 1000 + 3600 * 1000 = 3601000. isDeleted is true, because false could also come
  // from a default.
  writeOldFile(539, layout,
               {{"BloodOxygen",
                 {{"updatedTimestamp", Value(int64_t{5})},
                  {"syncTimestamp", Value(int64_t{4})},
                  {"startDate", Value(int64_t{1000})},
                  {"measurementLocalDate", Value(int64_t{3'601'000})},
                  {"spo2", Value(int64_t{96})},
                  {"pulse", Value(int64_t{70})},
                  {"userId", Value(int64_t{2})},
                  {"timeZone", Value("3600")},
                  {"isDeleted", Value(true)}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  auto reading = database->object<vantaline::BloodOxygen>(Value(int64_t{1000}));
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->oxygenLevel(), 96);
  EXPECT_EQ(reading->pulse(), 70);
  EXPECT_EQ(reading->userNumberInDevice(), 2);
  EXPECT_EQ(reading->timeZone(), "3600");
  EXPECT_EQ(reading->measurementLocalDate(), 3'601'000);
  EXPECT_TRUE(reading->isDeleted());
  EXPECT_EQ(reading->syncTimestamp(), 4);
  // The file had no device model, position, health-store mark or error code; they open as an empty
  // text, no value, false and 0.
  EXPECT_EQ(reading->deviceModel(), "");
  EXPECT_FALSE(reading->latitude());
  EXPECT_FALSE(reading->isHealthAppSynced());
  EXPECT_EQ(reading->errorCode(), 0);
}

// Files of 548 kept an activity day as twelve plain fields and a health-store day without a key:
// the day opens with its values as measures of its day, its user slot and a new record's other
// values; the health-store days keep one per start.
TEST_F(DataManagerMigrationTest, ActivityDaysOf548OpenWithTheirMeasures) {
  // The kinds held back from today's registry. Three of them, the divided data, the day and the
  // health-store day, are added again below in their old shape. The kinds of the single measures
  // are not, so the migration has to create them and fill them from the day's plain fields.
  const std::set<std::string> added{"Activity",
                                    "ActivityBase",
                                    "ActivitySteps",
                                    "ActivityAerobicSteps",
                                    "ActivityDistance",
                                    "ActivityCalories",
                                    "ActivityNormalSteps",
                                    "ActivityJoggingSteps",
                                    "ActivityFastSteps",
                                    "AppleHealthActivity",
                                    "AppleHealthActivityBase",
                                    "AppleHealthActivitySteps",
                                    "AppleHealthActivityDistance",
                                    "AppleHealthActivityCaloriesBurned",
                                    "ActivityDividedData"};
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    if (!added.contains(schema->name()))
      layout->add(schema);
  layout->add(db::makeSchema(
      db::RecordSchema("ActivityDividedData").embedded("measurementDetails", "ListInt", true)));
  // The schema is built in steps because the seven measures share one type and are added in a
  // loop. It is moved into the layout at the end and not used after that.
  db::RecordSchema day("Activity");
  day.field("updatedTimestamp", FieldType::integer)
      .field("syncTimestamp", FieldType::integer)
      .field("startDate", FieldType::integer)
      .field("userId", FieldType::integer)
      .field("timeZone", FieldType::string);
  for (const char* measure : {"steps", "aerobicSteps", "distance", "calories", "normalSteps",
                              "joggingSteps", "fastSteps"})
    day.field(measure, FieldType::real);
  layout->add(db::makeSchema(std::move(day.primaryKey("startDate"))));
  layout->add(db::makeSchema(db::RecordSchema("AppleHealthActivity")
                                 .field("updatedTimestamp", FieldType::integer)
                                 .field("syncTimestamp", FieldType::integer)));
  // Sets four of the seven measures. The aerobic, normal and jogging steps are left at the old
  // schema's default, which the check on the jogging steps uses below.
  auto oldDay = [](int64_t start, int64_t user, double steps) {
    return platform::Dictionary{{"updatedTimestamp", Value(int64_t{7})},
                                {"syncTimestamp", Value(int64_t{6})},
                                {"startDate", Value(start)},
                                {"userId", Value(user)},
                                {"timeZone", Value("32400")},
                                {"steps", Value(steps)},
                                {"distance", Value(3.25)},
                                {"calories", Value(210.0)},
                                {"fastSteps", Value(40.0)}};
  };
  // The two starts are 86400000 ms apart, one day. The health-store rows have no start in this
  // layout, so both take the same default, and under the new key one can remain: the one changed
  // later, with 2.
  writeOldFile(548, layout,
               {{"Activity", oldDay(1699974000000, 2, 8123.0)},
                {"Activity", oldDay(1700060400000, 1, 5000.0)},
                {"AppleHealthActivity", {{"updatedTimestamp", Value(int64_t{1})}}},
                {"AppleHealthActivity", {{"updatedTimestamp", Value(int64_t{2})}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  EXPECT_EQ(database->objects<vantaline::Activity>().count(), 2u);
  auto first = database->object<vantaline::Activity>(Value(int64_t{1699974000000}));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->userNumberInDevice(), 2);
  EXPECT_EQ(first->timeZone(), "32400");
  EXPECT_EQ(first->updatedTimestamp(), 7);
  EXPECT_EQ(first->syncTimestamp(), 6);
  EXPECT_EQ(first->healthAppSyncTimestamp(), 0);
  EXPECT_FALSE(first->isHealthAppSynced());
  // A measure is now a record of its own and carries the day's start: the 3.25 of distance begins
  // at 1699974000000. One that the old row did not give opens as a record with 0, while the
  // temperature, which the old day had no field for, has no value.
  EXPECT_EQ(first->stepsCount(), 8123.0);
  ASSERT_TRUE(first->distance());
  EXPECT_EQ(first->distance()->measurement(), 3.25);
  EXPECT_EQ(first->distance()->startDate(), 1699974000000);
  EXPECT_EQ(first->calories()->measurement(), 210.0);
  EXPECT_EQ(first->fastSteps()->measurement(), 40.0);
  EXPECT_EQ(first->joggingSteps()->measurement(), 0.0);
  EXPECT_EQ(first->temperature(), std::nullopt);
  auto second = database->object<vantaline::Activity>(Value(int64_t{1700060400000}));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->stepsCount(), 5000.0) << "each day keeps its own measures";
  // There is one step record for each day, so the first day's 8123 and the second day's 5000 sit
  // in different rows.
  EXPECT_EQ(database->objects<vantaline::ActivitySteps>().count(), 2u);
  auto health = database->objects<vantaline::AppleHealthActivity>().toVector();
  ASSERT_EQ(health.size(), 1u);
  EXPECT_EQ(health[0].updatedTimestamp(), 2);
  EXPECT_EQ(health[0].appData(), "AH");
}

TEST_F(DataManagerMigrationTest, SmartCapsOf549KeepTheirUuidsInLowerCase) {
  // The change here is in the spelling of the uuids, so today's registry is passed as it is.
  // writeOldFile() takes a non-const registry, hence the cast; it looks kinds up in it and adds
  // none.
  writeOldFile(
      549, std::const_pointer_cast<db::Registry>(vantaline::appRecordRegistry()),
      {{"SmartCapDevice", {{"deviceLocalName", Value("cap_1")}, {"uuid", Value("AB12-Cd34")}}},
       {"SmartCapDevice", {{"deviceLocalName", Value("cap_2")}, {"uuid", Value("")}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  // Asks in upper case and gets the row that is now in lower case, so the lookup does not depend
  // on the caller's spelling. The stored "AB12-Cd34" was mixed, so neither an upper-case nor a
  // lower-case text would have equalled it.
  auto found = vantaline::SmartCapDevice::capWithUuid("AB12-CD34", *database);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->uuid(), "ab12-cd34");
  EXPECT_EQ(found->deviceLocalName(), "cap_1");
  EXPECT_EQ(database->object<vantaline::SmartCapDevice>(Value("cap_2"))->uuid(), "");
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// Files of 549 kept the health-store day without its user number, time zone, sources and
// creation time, and gave every device day a health-store mark of 0: a day already copied to the
// health store takes its sync time as that mark, so the export does not offer it again.
TEST_F(DataManagerMigrationTest, DaysOf549KeepTheirHealthStoreCopy) {
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    if (schema->name() != "AppleHealthActivity")
      layout->add(schema);
  // Just the health-store day needs an older layout. The device day had its mark already, and the
  // migration changes the value in it, not the shape of the record.
  layout->add(storedBefore(*vantaline::AppleHealthActivity::schema(),
                           {"userNumberInDevice", "timeZone", "dataSource", "createdDate"}, {}));
  // The time of change is 7 and the sync time 6, so the checks can tell which of the two became
  // the mark.
  auto day = [](int64_t start, bool copied) {
    return platform::Dictionary{{"startDate", Value(start)},
                                {"updatedTimestamp", Value(int64_t{7})},
                                {"syncTimestamp", Value(int64_t{6})},
                                {"isHealthAppSynced", Value(copied)},
                                {"healthAppSyncTimestamp", Value(int64_t{0})}};
  };
  writeOldFile(549, layout,
               {{"Activity", day(1699974000000, true)},
                {"Activity", day(1700060400000, false)},
                {"AppleHealthActivity", {{"startDate", Value(int64_t{1699974000000})}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  auto copied = database->object<vantaline::Activity>(Value(int64_t{1699974000000}));
  auto waiting = database->object<vantaline::Activity>(Value(int64_t{1700060400000}));
  ASSERT_TRUE(copied && waiting);
  // The copied day's mark is its sync time 6, and the sync time itself stays. The day not yet
  // copied keeps 0 and so remains open for the export.
  EXPECT_EQ(copied->healthAppSyncTimestamp(), 6);
  EXPECT_EQ(waiting->healthAppSyncTimestamp(), 0);
  EXPECT_EQ(copied->syncTimestamp(), 6);
  auto health = database->object<vantaline::AppleHealthActivity>(Value(int64_t{1699974000000}));
  ASSERT_TRUE(health);
  // The old row held nothing but its start. The user number opens as 1 rather than 0, the source
  // as an empty text and the creation time as 0.
  EXPECT_EQ(health->userNumberInDevice(), 1);
  EXPECT_EQ(health->dataSource(), "");
  EXPECT_EQ(health->createdDate(), 0);
}

// Files of 549 kept a day's symptom record as its three times: the day opens with no zone, no
// entries and this phone as its origin, its times as they were, and takes entries afterwards.
TEST_F(DataManagerMigrationTest, SymptomDaysOf549OpenWithTheirNewFields) {
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    if (schema->name() != "Symptoms")
      layout->add(schema);
  // The creation time is the key here as it is today, so the day is still found under the same
  // number and gains its other fields around it.
  layout->add(db::makeSchema(db::RecordSchema("Symptoms")
                                 .field("createdDate", FieldType::integer)
                                 .field("updatedTimestamp", FieldType::integer)
                                 .field("syncTimestamp", FieldType::integer)
                                 .primaryKey("createdDate")));
  writeOldFile(549, layout,
               {{"Symptoms",
                 {{"createdDate", Value(int64_t{1699999000000})},
                  {"updatedTimestamp", Value(int64_t{7})},
                  {"syncTimestamp", Value(int64_t{6})}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  auto day = database->object<vantaline::Symptoms>(Value(int64_t{1699999000000}));
  ASSERT_TRUE(day);
  EXPECT_EQ(day->timeZone(), "");
  EXPECT_EQ(day->deviceType(), "iOS");
  EXPECT_TRUE(day->normalSymptoms().empty());
  EXPECT_TRUE(day->manualSymptoms().empty());
  EXPECT_EQ(day->updatedTimestamp(), 7);
  EXPECT_EQ(day->syncTimestamp(), 6);
  // Adds an entry to show that the opened day can be written to. The day is then fetched again, so
  // the check reads what was stored and not the object that was changed.
  ASSERT_TRUE(database->write([&] { day->update({"headache", "Headache", std::nullopt, true}); }));
  auto changed = database->object<vantaline::Symptoms>(Value(int64_t{1699999000000}));
  ASSERT_EQ(changed->normalSymptoms().size(), 1u);
  EXPECT_TRUE(changed->normalSymptoms()[0].isSelected());
}

// Files of 549 kept reminders without a key, user reminders named by text and a weekday's skip
// state as a flag; they open with every row, keyed and typed as now.
TEST_F(DataManagerMigrationTest, RemindersOf549OpenWithTheirRowsKeyedAndTyped) {
  // Three kinds go back to an older shape: Reminder without a key, ReminderDay with skippable as a
  // flag, and UserReminder with its id as a text. UserReminder links to ReminderDay, so the
  // migration changes both ends of that link in one run.
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    if (schema->name() != "Reminder" && schema->name() != "UserReminder" &&
        schema->name() != "ReminderDay")
      layout->add(schema);
  layout->add(db::makeSchema(db::RecordSchema("Reminder")
                                 .field("physician", FieldType::string)
                                 .field("updatedTimestamp", FieldType::integer)
                                 .field("syncTimestamp", FieldType::integer)
                                 .field("id", FieldType::string)));
  layout->add(db::makeSchema(db::RecordSchema("ReminderDay")
                                 .field("id", FieldType::string)
                                 .field("skippable", FieldType::boolean)
                                 .field("day", FieldType::string)
                                 .field("enable", FieldType::boolean)
                                 .primaryKey("id")));
  layout->add(db::makeSchema(db::RecordSchema("UserReminder")
                                 .field("enabled", FieldType::boolean)
                                 .field("type", FieldType::string)
                                 .link("days", "ReminderDay", true)
                                 .field("hour", FieldType::integer)
                                 .field("minute", FieldType::integer)
                                 .field("id", FieldType::string)
                                 .field("updatedTimestamp", FieldType::integer)
                                 .field("syncTimestamp", FieldType::integer)
                                 .primaryKey("id")));
  // Makes a Reminder row. As the old layout has no key, the same id can be written more than once.
  auto reminder = [](const char* id, const char* physician, int64_t updated) {
    return std::pair<std::string, platform::Dictionary>{
        "Reminder",
        {{"id", Value(id)}, {"physician", Value(physician)}, {"updatedTimestamp", Value(updated)}}};
  };
  // "R" is stored twice, changed at 5 and at 9, and "S" once, so two reminders must remain. The
  // weekdays have one flag of each kind, and the user reminders' ids are texts that read as whole
  // numbers, "200" and "7".
  writeOldFile(549, layout,
               {reminder("R", "older", 5),
                reminder("R", "newer", 9),
                reminder("S", "", 1),
                {"ReminderDay", {{"id", Value("on")}, {"skippable", Value(true)}}},
                {"ReminderDay", {{"id", Value("off")}, {"skippable", Value(false)}}},
                {"UserReminder",
                 {{"id", Value("200")}, {"hour", Value(int64_t{20})}, {"type", Value("measure")}}},
                {"UserReminder", {{"id", Value("7")}, {"hour", Value(int64_t{6})}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  EXPECT_TRUE(vantaline::CrashReporter::shared().recordedErrors().empty());
  auto database = openDefault();
  ASSERT_TRUE(database);

  auto kept = database->object<vantaline::Reminder>(Value("R"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->physician(), "newer") << "of two copies the later change stays";
  // The old layout had neither a type nor a deletion mark. The type opens as "measure" and the
  // mark as false; a reminder that opened as deleted would vanish from the list read below.
  EXPECT_EQ(kept->type(), "measure");
  EXPECT_FALSE(kept->isDeleted());
  EXPECT_EQ(database->objects<vantaline::Reminder>().count(), 2u);
  std::vector<std::string> listed;
  for (const auto& r : vantaline::Reminder::allReminders(true))
    listed.push_back(r.id());
  EXPECT_EQ(listed.size(), 2u) << "no migrated reminder reads as deleted";

  std::map<std::string, int64_t> skip;
  // The flag becomes a number, true giving 1 and false giving 0. The map is filled from the typed
  // records, so it also shows that both ids were kept.
  for (const auto& day : database->objects<vantaline::ReminderDay>().toVector())
    skip[day.id()] = day.skippable();
  EXPECT_EQ(skip, (std::map<std::string, int64_t>{{"on", 1}, {"off", 0}}));

  // The lookup is made with an integer, so it finds the row once the text "200" has been turned
  // into the number 200 in the key.
  auto ecg = database->object<vantaline::UserReminder>(Value(int64_t{200}));
  ASSERT_TRUE(ecg);
  EXPECT_EQ(ecg->hour(), 20);
  EXPECT_EQ(ecg->metaData(), "");
  auto other = database->object<vantaline::UserReminder>(Value(int64_t{7}));
  ASSERT_TRUE(other);
  EXPECT_EQ(other->hour(), 6);
  // The reminder with the id 200 is left out of this read and 7 is returned alone, so the read
  // recognises the ECG reminder in its migrated form.
  auto rest = vantaline::UserReminder::remindersExceptECG(true);
  ASSERT_TRUE(rest);
  ASSERT_EQ(rest->size(), 1u);
  EXPECT_EQ(rest->front().id(), 7);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// Files of 547 kept the care team's report features but no members yet: the features open as
// they were and the team starts empty, ready for the next fetch.
TEST_F(DataManagerMigrationTest, CareTeamFeaturesOf547OpenAndTheTeamStartsEmpty) {
  // The two member kinds are missing from the 547 file, so the migration has to create them;
  // reading the team then gives an empty list.
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    if (schema->name() != "CareTeamMember" && schema->name() != "CareTeamMemberShareInfo")
      layout->add(schema);
  // One feature is on and the other off, so values that were replaced by a default or swapped
  // between the rows would show.
  writeOldFile(547, layout,
               {{"CareTeamSupportedFeature",
                 {{"active", Value(int64_t{1})},
                  {"enabled", Value(int64_t{1})},
                  {"title", Value("Blood pressure")},
                  {"type", Value("BP")}}},
                {"CareTeamSupportedFeature",
                 {{"active", Value(int64_t{0})},
                  {"enabled", Value(int64_t{0})},
                  {"title", Value("ECG")},
                  {"type", Value("ECG")}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  auto features = vantaline::CareTeamSupportedFeature::fetchAll();
  ASSERT_EQ(features.size(), 2u);
  EXPECT_EQ(features[0].title(), "Blood pressure");
  EXPECT_EQ(features[0].active(), 1);
  EXPECT_EQ(features[1].type(), "ECG");
  EXPECT_TRUE(vantaline::CareTeamMember::fetchAll().empty());
}

// App settings stored before the daily report's switch open with it on, their other choices kept.
TEST_F(DataManagerMigrationTest, AppSettingsOf555GainTheDailyReportSwitchOn) {
  auto layout = std::make_shared<db::Registry>();
  // UserAppSettings goes in without dailyReport, and the other kinds as they are today. The
  // remaining fields of the settings are copied by storedBefore(), so the row below can set them
  // by their current names.
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    layout->add(schema->name() == "UserAppSettings"
                    ? storedBefore(*vantaline::UserAppSettings::schema(), {"dailyReport"}, {})
                    : schema);
  writeOldFile(555, layout,
               {{"UserAppSettings",
                 {{"emailAddress", Value("daily@example.com")},
                  {"nightMode", Value(true)},
                  {"notification", Value(false)}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  auto settings = database->object<vantaline::UserAppSettings>(Value("daily@example.com"));
  ASSERT_TRUE(settings);
  // A flag that was merely added would open as false, so this one has to take the record's own
  // default. The new record at the end of the test ties the expected value to that default.
  EXPECT_TRUE(settings->dailyReport());
  EXPECT_TRUE(settings->nightMode());
  EXPECT_FALSE(settings->notification());
  vantaline::UserAppSettings fresh;
  EXPECT_TRUE(fresh.dailyReport()) << "on for a new record";
}

// App settings stored before their free text open with it empty, their switches kept.
TEST_F(DataManagerMigrationTest, AppSettingsOf564GainAnEmptyFreeText) {
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    layout->add(schema->name() == "UserAppSettings"
                    ? storedBefore(*vantaline::UserAppSettings::schema(), {"metaData"}, {})
                    : schema);
  // The daily report is off here although a new record has it on. Finding it off afterwards shows
  // that the stored choice was kept and not replaced by the default.
  writeOldFile(564, layout,
               {{"UserAppSettings",
                 {{"emailAddress", Value("free@example.com")},
                  {"dailyReport", Value(false)},
                  {"notification", Value(false)}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  auto settings = database->object<vantaline::UserAppSettings>(Value("free@example.com"));
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->metaData(), "");
  EXPECT_FALSE(settings->dailyReport());
  EXPECT_FALSE(settings->notification());
}

// Watch settings stored with the sleep period as texts and the switches as numbers: an hour
// stays, any other text gives the period of a new record; the switches open as flags.
TEST_F(DataManagerMigrationTest, WatchSettingsOf569KeepTheirHoursAndSwitches) {
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas()) {
    // Both watch kinds go back to their older shape, with the sleep times as texts and a
    // notification's value as a number. WatchNotification is embedded in UserWatchSettings, so the
    // two have to be swapped together.
    if (schema->name() == "UserWatchSettings")
      layout->add(db::makeSchema(db::RecordSchema("UserWatchSettings")
                                     .field("emailAddress", FieldType::string)
                                     .field("is24Hour", FieldType::boolean)
                                     .field("distanceUnit", FieldType::integer)
                                     .field("dateFormat", FieldType::integer)
                                     .embedded("notifications", "WatchNotification", true)
                                     .field("sleepStartTime", FieldType::string)
                                     .field("sleepStopTime", FieldType::string)
                                     .field("isAutoSleep", FieldType::boolean)
                                     .field("updatedTimestamp", FieldType::integer)
                                     .field("isSynced", FieldType::boolean)
                                     .optionalField("metaData", FieldType::string)
                                     .primaryKey("emailAddress")));
    else if (schema->name() == "WatchNotification")
      layout->add(db::makeSchema(db::RecordSchema("WatchNotification")
                                     .field("key", FieldType::string)
                                     .field("value", FieldType::integer)));
    else
      layout->add(schema);
  }
  // The rows are alike but for the address and the sleep period, so a difference between the two
  // results comes from the texts alone.
  auto row = [](const char* email, const char* start, const char* stop) {
    return std::pair<std::string, platform::Dictionary>(
        "UserWatchSettings",
        {{"emailAddress", Value(email)},
         {"distanceUnit", Value(int64_t{0})},
         {"sleepStartTime", Value(start)},
         {"sleepStopTime", Value(stop)},
         {"notifications",
          Value(platform::Array{Value(platform::Dictionary{{"key", Value("com.google.Gmail")},
                                                           {"value", Value(int64_t{0})}}),
                                Value(platform::Dictionary{{"key", Value("deviceNotifications")},
                                                           {"value", Value(int64_t{1})}})})}});
  };
  // "22" and "6" are hours of the day and stay 22 and 6. "2300" and "630" are numbers too but not
  // hours, so that period opens as 21 to 7. Reading them as clock times would have given 23 and 6,
  // and taking them as plain numbers would have put 2300 into an hour field.
  writeOldFile(569, layout,
               {row("hours@example.com", "22", "6"), row("texts@example.com", "2300", "630")});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  struct Expected {
    const char* email;
    int64_t start, stop;
  };
  for (const Expected& e :
       {Expected{"hours@example.com", 22, 6}, Expected{"texts@example.com", 21, 7}}) {
    SCOPED_TRACE(e.email);
    auto settings = database->object<vantaline::UserWatchSettings>(Value(e.email));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->sleepStartTime(), e.start);
    EXPECT_EQ(settings->sleepStopTime(), e.stop);
    EXPECT_EQ(settings->distanceUnit(), 0);
    // The embedded list comes back as one dictionary, with an entry's key leading to its value.
    // One switch is off and the other on, so values lost on the way from number to flag would
    // show.
    EXPECT_EQ(settings->notificationValues(),
              (platform::Dictionary{{"com.google.Gmail", Value(int64_t{0})},
                                    {"deviceNotifications", Value(int64_t{1})}}));
    EXPECT_EQ(settings->deviceSettingValue("1027", true), "1");
  }
}

// The medical conditions of the build before (schema 547, the same record) open with their numbers
// and answers, in order, and travel in the profile section.
TEST_F(DataManagerMigrationTest, MedicalConditionsOf547OpenWithTheirAnswers) {
  // The record has the same shape at 547 as today, so the registry is copied whole. What is
  // checked is that the later steps leave these values alone.
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    layout->add(schema);
  // One condition is answered with true and one with false, so a lost answer can be told from a
  // negative one, and a changed order from the right one.
  writeOldFile(
      547, layout,
      {{"UserMedicalConditions",
        {{"emailAddress", Value("med@example.org")},
         {"systolic", Value(int64_t{128})},
         {"diastolic", Value(int64_t{84})},
         {"hdl", Value(int64_t{0})},
         {"totalCholestrol", Value(int64_t{190})},
         {"conditions",
          Value{Value(Dictionary{{"key", Value("bloodpressure")}, {"value", Value(true)}}),
                Value(Dictionary{{"key", Value("heart-murmur")}, {"value", Value(false)}})}},
         {"updatedTimestamp", Value(int64_t{7})},
         {"isSynced", Value(true)}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto stored = vantaline::UserMedicalConditions::find("med@example.org");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->systolic(), 128);
  EXPECT_EQ(stored->totalCholestrol(), 190);
  EXPECT_TRUE(stored->isSynced());
  EXPECT_EQ(vantaline::MedicalConditionsViewModel::conditions(*stored),
            (std::vector<std::pair<std::string, bool>>{{"bloodpressure", true},
                                                       {"heart-murmur", false}}));
  // The profile section writes the same data in its own form: the diastolic 84 goes out as the
  // text "84" under bloodpressuredia, and the answer false as the number 0.
  const auto section = vantaline::UserMedicalConditions::dictionary("med@example.org");
  ASSERT_TRUE(section);
  EXPECT_EQ(section->get("bloodpressuredia"), Value("84"));
  EXPECT_EQ(section->get("heart-murmur"), Value(int64_t{0}));
}

// Files of 547 kept the questionnaire's answer lists as plain texts; they open with the texts as
// elements of the lists' kinds and every other answer as it was.
TEST_F(DataManagerMigrationTest, AQuestionnaireOf547OpensWithItsAnswers) {
  // Names the five fields that are plain lists in the old file and lists of kinds of their own
  // today.
  static const char* kLists[] = {"diseasesList", "otherDiseasesList", "chronicDiseasesList",
                                 "otherChronicDiseasesList", "otherComplaintsDiseasesList"};
  auto layout = std::make_shared<db::Registry>();
  // The element kinds of today's lists have names that end in "DiseasesList". They are left out
  // together with the questionnaire, because the old lists held bare texts and had no such kinds.
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    if (schema->name() != "UserQuestionnaire" && !schema->name().ends_with("DiseasesList"))
      layout->add(schema);
  db::RecordSchema old("UserQuestionnaire");
  old.field("emailAddress", FieldType::string).field("ethnicity", FieldType::string);
  for (const char* list : kLists)
    old.field(list, FieldType::list);
  old.field("recommendedBp", FieldType::string)
      .field("geneticCvd", FieldType::string)
      .field("familyStatus", FieldType::string)
      .field("education", FieldType::string)
      .field("jobDescription", FieldType::string)
      .field("isSynced", FieldType::boolean)
      .field("updatedTimestamp", FieldType::integer)
      .primaryKey("emailAddress");
  layout->add(db::makeSchema(std::move(old)));
  // The lists cover the lengths two, one and none, and the empty list must open empty.
  // "Oncology:left lung" has a colon and a blank in it and must still come back as one text. The
  // education and the job description are left out of the row.
  writeOldFile(547, layout,
               {{"UserQuestionnaire",
                 {{"emailAddress", Value("")},
                  {"ethnicity", Value("2")},
                  {"diseasesList", Value{Value("stroke"), Value("angina")}},
                  {"otherDiseasesList", Value(platform::Array{Value("murmur")})},
                  {"chronicDiseasesList", Value(platform::Array{Value("Oncology:left lung")})},
                  {"otherChronicDiseasesList", Value(platform::Array())},
                  {"otherComplaintsDiseasesList", Value(platform::Array{Value("back pain")})},
                  {"recommendedBp", Value("120/80")},
                  {"geneticCvd", Value("yes")},
                  {"familyStatus", Value("married")},
                  {"isSynced", Value(true)},
                  {"updatedTimestamp", Value(int64_t{7})}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  // Two levels can be empty here, the result and the questionnaire inside it, so both are checked
  // before the reference is taken.
  auto stored = vantaline::UserQuestionnaire::latest();
  ASSERT_TRUE(stored && *stored);
  const vantaline::UserQuestionnaire& answers = **stored;
  EXPECT_EQ(answers.ethnicity(), "2");
  EXPECT_EQ(answers.diseasesList(), (std::vector<std::string>{"stroke", "angina"}));
  EXPECT_EQ(answers.otherDiseasesList(), std::vector<std::string>{"murmur"});
  EXPECT_EQ(answers.chronicDiseasesList(), std::vector<std::string>{"Oncology:left lung"});
  EXPECT_TRUE(answers.otherChronicDiseasesList().empty());
  EXPECT_EQ(answers.otherComplaintsDiseasesList(), std::vector<std::string>{"back pain"});
  EXPECT_EQ(answers.recommendedBp(), "120/80");
  EXPECT_EQ(answers.geneticCvd(), "yes");
  EXPECT_EQ(answers.familyStatus(), "married");
  EXPECT_TRUE(answers.isSynced());
  EXPECT_EQ(answers.updatedTimestamp(), 7);
  // The accessors above give the texts, while the raw value shows the stored form: "murmur" has
  // become an element with the text as its key and 1 as its value.
  EXPECT_EQ(answers.value(vantaline::UserQuestionnaire::kOtherDiseasesList),
            (Value(platform::Array{Value(
                platform::Dictionary{{"key", Value("murmur")}, {"value", Value(int64_t{1})}})})));
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// Schedules and intakes of a 554 file kept only their sync fields and their ids, without keys:
// they open keyed, the later copy of a doubled one kept, the new fields as a new record has them.
TEST_F(DataManagerMigrationTest, MedicationsOf554OpenKeyedWithTheNewRecordsValues) {
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    if (schema->name() != "UserMedication" && schema->name() != "MedicationReading")
      layout->add(schema);
  // The two kinds differ in their name and in the name of their id field, so one loop makes both.
  // There is no primary key, so the file accepts m_1 twice.
  for (auto [kind, key] :
       {std::pair{"UserMedication", "id"}, std::pair{"MedicationReading", "readingId"}})
    layout->add(db::makeSchema(db::RecordSchema(kind)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .field(key, FieldType::string)));
  // The schedule m_1 was changed at 5 and at 9, so the copy with 9 stays. The intake has no double
  // and must open as it was.
  writeOldFile(
      554, layout,
      {{"UserMedication", {{"id", Value("m_1")}, {"updatedTimestamp", Value(5)}}},
       {"UserMedication", {{"id", Value("m_1")}, {"updatedTimestamp", Value(9)}}},
       {"MedicationReading", {{"readingId", Value("m_1_7")}, {"updatedTimestamp", Value(3)}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  EXPECT_TRUE(vantaline::CrashReporter::shared().recordedErrors().empty());
  auto database = openDefault();
  ASSERT_TRUE(database);
  auto medications = database->objects<vantaline::UserMedication>().toVector();
  ASSERT_EQ(medications.size(), 1u);
  EXPECT_EQ(medications[0].updatedTimestamp(), 9);
  // The zone of a migrated schedule is the current offset and not an empty text. It depends on
  // where the test runs, so it is compared with the function's own answer. The intake below
  // follows the same rule.
  EXPECT_EQ(medications[0].timeZone(), vantaline::currentOffsetText());
  EXPECT_EQ(medications[0].endDate(), 0);
  EXPECT_FALSE(medications[0].isDeleted());
  EXPECT_TRUE(medications[0].reminderTime().empty());
  auto reading = database->object<vantaline::MedicationReading>(Value("m_1_7"));
  ASSERT_TRUE(reading);
  // An old intake did not say whether the medicine was taken; it opens as "unconsumed" with a
  // consumed time of 0, so it is not mistaken for one that was.
  EXPECT_EQ(reading->status(), "unconsumed");
  EXPECT_EQ(reading->timeZone(), vantaline::currentOffsetText());
  EXPECT_EQ(reading->consumedTime(), 0);
}

// A file of 570 opens with what it held and gains the medicine catalogue's kind, empty, keyed by
// the catalogue id.
TEST_F(DataManagerMigrationTest, AFileOf570OpensAndGainsTheMedicineKind) {
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    if (schema->name() != "Medicine")
      layout->add(schema);
  // The settings row shows that adding a kind leaves the rest of the file alone.
  writeOldFile(570, layout,
               {{"UserAppSettings",
                 {{"emailAddress", Value("kept@example.com")}, {"notification", Value(false)}}}});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  auto database = openDefault();
  ASSERT_TRUE(database);
  auto settings = database->object<vantaline::UserAppSettings>(Value("kept@example.com"));
  ASSERT_TRUE(settings);
  EXPECT_FALSE(settings->notification());
  // Counting on the new kind also shows that its table is there to be read and written.
  EXPECT_EQ(database->objects<vantaline::Medicine>().count(), 0u);

  vantaline::Medicine fresh;
  EXPECT_EQ(fresh.medicineID(), "");
  EXPECT_EQ(fresh.medicineName(), "");
  EXPECT_EQ(fresh.metaData(), "");
  auto written = database->write([&] {
    // Adds the same id twice under different names. As the id is the key, the second add replaces
    // the first, so one medicine remains, with the name "Aspirin 100 mg".
    for (const char* name : {"Aspirin", "Aspirin 100 mg"}) {
      vantaline::Medicine medicine;
      medicine.setMedicineID("m-1");
      medicine.setMedicineName(name);
      database->add(medicine, db::UpdatePolicy::all);
    }
  });
  ASSERT_TRUE(written) << written.error().description();
  EXPECT_EQ(database->objects<vantaline::Medicine>().count(), 1u);
  auto stored = database->object<vantaline::Medicine>(Value("m-1"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->medicineName(), "Aspirin 100 mg");
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// Insights of a 561 file were keyed by their message, so one type could be stored more than
// once: keyed by their type, the newest insight of a type opens with every field it had.
TEST_F(DataManagerMigrationTest, InsightsOf561OpenKeyedByTypeWithTheNewestOfEach) {
  auto layout = std::make_shared<db::Registry>();
  for (const auto& schema : vantaline::appRecordRegistry()->schemas())
    if (schema->name() != "UserInsight")
      layout->add(schema);
  // The fields are copied here and not with storedBefore(), which would take over today's key as
  // well. The old key has to be messageId, so that several rows can have one type. Optional fields
  // stay optional; today's defaults are not passed along.
  db::RecordSchema insight("UserInsight");
  for (const auto& field : vantaline::UserInsight::schema()->fields())
    if (field.optional)
      insight.optionalField(field.name, field.type);
    else
      insight.field(field.name, field.type);
  layout->add(db::makeSchema(std::move(insight.primaryKey("messageId"))));
  // The message is made from the id, so it shows after the migration that the fields of one row
  // stayed together.
  auto row = [](int64_t type, const char* id, int64_t created) {
    return std::pair<std::string, platform::Dictionary>{
        "UserInsight",
        {{"type", Value(type)},
         {"messageId", Value(id)},
         {"message", Value(std::string("text of ") + id)},
         {"frequency", Value("weekly")},
         {"createdDate", Value(created)}}};
  };
  // Type 132 has its newer row written first, so the creation time decides and not the order: 9
  // beats 5. Type 0 has two rows created at 7, and there the order of writing decides. The four
  // rows become two.
  writeOldFile(561, layout,
               {row(132, "newer", 9), row(132, "older", 5), row(0, "note", 7), row(0, "tie", 7)});
  EXPECT_EQ(openAndWait(), std::vector<bool>{false});
  EXPECT_TRUE(vantaline::CrashReporter::shared().recordedErrors().empty());
  auto database = openDefault();
  ASSERT_TRUE(database);
  auto stored = vantaline::UserInsight::stored(*database);
  ASSERT_TRUE(stored);
  // An ASSERT, because the lines below index into the list and must not run on a shorter one.
  ASSERT_EQ(stored->size(), 2u);
  EXPECT_EQ((*stored)[0].messageId(), "tie") << "of two alike the later stored";
  EXPECT_EQ((*stored)[1].type(), 132);
  EXPECT_EQ((*stored)[1].messageId(), "newer");
  EXPECT_EQ((*stored)[1].message(), "text of newer");
  EXPECT_EQ((*stored)[1].frequency(), "weekly");
  EXPECT_EQ((*stored)[1].createdDate(), 9);
}

}  // namespace
}  // namespace apptest
