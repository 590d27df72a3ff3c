// The blood-oxygen record and its data manager on the app's default database: the cloud form both
// ways, readings of a pulse-oximeter transfer (time, offset, place, device texts), the queries
// of valid readings, the upload selection and its marking, downloads over local edits, readings
// of the older app, the reminder's last reading, the health-store flag, the unsynced check and a
// database that does not open.
#include <gtest/gtest.h>

#include "account/LocationManager.h"
#include "base/UserLocation.h"
#include "data/BloodOxygen.h"
#include "data/OxygenVitalDataModel.h"
#include "data/PendingSync.h"
#include "data/RealmProvider.h"
#include "medication/OxygenReminderUseCase.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/AppRecords.h"
#include "sync/UnsyncedDataError.h"
#include "tests/VitalDataTestSupport.h"
#include "vitals/oxygen/BloodOxygenDBRepository.h"
#include "vitals/oxygen/BloodOxygenDataManager.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using namespace vantaline;

// Exercises BloodOxygen and BloodOxygenDataManager on a real test database with a controlled
// clock. Readings enter as cloud dictionaries, device models or directly stored records, and are
// then looked up again to check what was kept. Two fields carry most of the rules: syncTimestamp,
// where 0 means the reading still waits for upload, and updatedTimestamp, which decides between a
// local edit and another copy. Writes through the manager are asynchronous, so a test waits for
// the writer, and in places runs the main loop too, before it reads answers. Local dates are the
// start plus the zone offset, here nine hours in milliseconds.
constexpr int64_t kTokyoOffsetMs = 32'400'000;

BloodOxygenDataManager& oxygenManager() {
  return BloodOxygenDataManager::shared();
}

// Builds a device reading with fixed side values, so a test varies the start text and the level. A
// null start stands for a device that gave no time.
OxygenVitalDataModel model(std::optional<std::string> start, int64_t spo2 = 97) {
  OxygenVitalDataModel m;
  m.startDate = std::move(start);
  m.spo2 = DataMeasurement{spo2, int64_t{-1}, {}, {}};  // the exponent is not applied
  m.spo2PulseRate = DataMeasurement{int64_t{64}, {}, {}, {}};
  m.amplitude = DataMeasurement{int64_t{12}, {}, {}, {}};
  m.measurementSupportField = DataMeasurement{int64_t{3}, {}, {}, {}};
  m.sensorStatus = DataMeasurement{int64_t{5}, {}, {}, {}};
  m.sequenceNo = 41;
  return m;
}

// The mixed-case local name matters: the record is expected to hold it in lower case, as
// oxiva_00ab.
const Dictionary kDeviceInfo{{"VELMODeviceInformationLocalNameKey", Value("Oxiva_00AB")},
                             {"VELMODeviceInformationSerialIdKey", Value("SN-9")},
                             {"VELMODeviceInformationDisplayNameKey", Value("Oximeter 7")}};

class BloodOxygenRecordTest : public VitalDataTest {
 protected:
  // Writes a reading directly, past the data manager. The local date is taken as given, so callers
  // add the Tokyo offset themselves to match the zone of 32400 seconds. syncTimestamp is left
  // alone, which makes the reading count as pending in the upload test.
  BloodOxygen stored(int64_t start, int64_t mld, bool deleted = false) {
    BloodOxygen reading;
    reading.setStartDate(start);
    reading.setTimeZone("32400");
    reading.setMeasurementLocalDate(mld);
    reading.setOxygenLevel(96);
    reading.setPulse(70);
    reading.setIsDeleted(deleted);
    EXPECT_TRUE(
        database_->write([&] { database_->add(reading, platform::db::UpdatePolicy::all); }));
    // This is the object that was added, so a test that changes it later does so inside a write.
    return reading;
  }
  std::optional<BloodOxygen> find(int64_t start) {
    // Moves this database to the latest commit; without it a lookup could miss what the manager's
    // writer has just stored.
    database_->refresh();
    return BloodOxygen::readingWithStartDate(start, *database_);
  }
  // Saves through the data manager and waits for the writer's answer.
  bool saveTransferred(const std::vector<OxygenVitalDataModel>& models,
                       const std::optional<Dictionary>& info) {
    // Stays empty until the completion runs, so the check below tells a missing answer from a
    // failed one. The completion holds it by reference and must run before this method returns.
    std::optional<platform::Result<void>> answer;
    const bool brought = oxygenManager().saveDownloadedReadings(
        models, Array(), info, false, [&](platform::Result<void> r) { answer = r; });
    waitForWrites();
    // Holds for an empty transfer as well: the manager then returns false but still answers with
    // success.
    EXPECT_TRUE(answer && *answer);
    return brought;
  }
};

// Every sent field comes back; the upload has its fixed form.
TEST_F(BloodOxygenRecordTest, TheCloudFormRoundTripsEverySentField) {
  BloodOxygen reading;
  reading.setStartDate(1'699'992'000'123);
  reading.setOxygenLevel(95);
  reading.setPulse(61);
  reading.setTransferDate(1'699'992'100'000);
  reading.setTimeZone("-18000");
  reading.setDeviceModel("Oximeter 7");
  reading.setDeviceLocalName("oxiva_00ab");
  reading.setDeviceSerialID("SN-9");
  reading.setIsManual(true);
  reading.setIsDeleted(true);
  reading.setUserNumberInDevice(2);
  reading.setTimeZoneDevice(-300);
  reading.setSequenceNumber(41);
  // Needs the start and the zone set first: 1'699'992'000'123 less 18'000 seconds gives
  // 1'699'974'000'123, milliseconds kept.
  reading.updateMeasurementLocalDate();
  reading.setAmplitudeIndex(12);
  reading.setMeasurementSupportField(3);
  reading.setSensorStatus(5);
  reading.setDataSource("com.example.health");
  reading.setAppData("AH");
  reading.setCreatedDate(1'699'992'200'000);
  // This and the latitude are set so that the exact text below proves they stay out of the upload.
  reading.setApp("TD");
  reading.setLatitude("35.68");

  Dictionary upload = reading.uploadDictionary();
  // These two are taken out because the rest is compared with a literal text.
  upload.erase("appVersion");
  upload.erase("phoneIdentifier");
  // The comparison also fixes the order of the keys and their kinds: level, pulse and flags go out
  // as texts, while dates, amplitude, support field and sensor status go out as numbers.
  EXPECT_EQ(*platform::Json::serialize(Value(upload)),
            R"({"measurementDate":1699992000123,"oxygenLevel":"95","pulse":"61",)"
            R"("transferDate":1699992100000,"timeZone":"-18000","deviceModel":"Oximeter 7",)"
            R"("deviceLocalName":"oxiva_00ab","deviceSerialID":"SN-9","isManualEntry":"1",)"
            R"("deleteFlag":"1","userNumberInDevice":"2","timeZoneDevice":"-300",)"
            R"("sequenceNumber":"41","measurementLocalDate":1699974000123,"amplitudeIndex":12,)"
            R"("measurementSupportField":3,"sensorStatus":5,"deviceType":"ios",)"
            R"("dataSource":"com.example.health","appData":"AH","createdDate":1699992200000,)"
            R"("platform":"ios"})");

  // Built from a new, complete upload, so the two keys erased above are present again here.
  const BloodOxygen back(reading.uploadDictionary());
  for (size_t field : {BloodOxygen::kStartDate,
                       BloodOxygen::kOxygenLevel,
                       BloodOxygen::kPulse,
                       BloodOxygen::kTransferDate,
                       BloodOxygen::kTimeZone,
                       BloodOxygen::kDeviceModel,
                       BloodOxygen::kDeviceLocalName,
                       BloodOxygen::kDeviceSerialID,
                       BloodOxygen::kIsManual,
                       BloodOxygen::kIsDeleted,
                       BloodOxygen::kUserNumberInDevice,
                       BloodOxygen::kTimeZoneDevice,
                       BloodOxygen::kSequenceNumber,
                       BloodOxygen::kMeasurementLocalDate,
                       BloodOxygen::kAmplitudeIndex,
                       BloodOxygen::kMeasurementSupportField,
                       BloodOxygen::kSensorStatus,
                       BloodOxygen::kDataSource,
                       BloodOxygen::kAppData,
                       BloodOxygen::kCreatedDate}) {
    SCOPED_TRACE(BloodOxygen::schema()->fields()[field].name);
    EXPECT_EQ(back.value(field), reading.value(field));
  }
  // A cloud record that brings a local date counts as already uploaded and gets the current time
  // as its syncTimestamp.
  EXPECT_EQ(back.syncTimestamp(), kNowMs) << "it carried its local date: uploaded";
  EXPECT_FALSE(back.app()) << "not sent";

  // A record never changed after creation.
  Dictionary fresh = BloodOxygen().uploadDictionary();
  // Unset values are sent as defaults instead of being left out: flags as the text 0, the local
  // date as the number 0, the model as an empty text.
  EXPECT_EQ(fresh.get("deleteFlag"), Value("0"));
  EXPECT_EQ(fresh.get("isManualEntry"), Value("0"));
  EXPECT_EQ(fresh.get("measurementLocalDate"), Value(int64_t{0}));
  EXPECT_EQ(fresh.get("deviceModel"), Value(""));
}

TEST_F(BloodOxygenRecordTest, CloudValuesOfEveryKind) {
  struct Case {
    const char* name;
    Dictionary cloud;
    int64_t oxygenLevel, pulse, user, localDate, sync;
    std::string timeZone;
  };
  const Value start(int64_t{1'699'992'000'000});
  // The rows show that the cloud's local date matters by its presence, not its value. Both 1 and
  // the text x are replaced by start plus zone, 1'700'024'400'000, and both mark the reading as
  // synced. In the last row a start sent as text is not read and stays 0, true is read as level 1,
  // and a numeric zone leaves the zone empty.
  const Case cases[] = {
      {"texts",
       {{"measurementDate", start},
        {"oxygenLevel", Value("97")},
        {"pulse", Value("61")},
        {"timeZone", Value("32400")},
        {"userNumberInDevice", Value("2")},
        {"measurementLocalDate", Value(int64_t{1})}},
       97,
       61,
       2,
       1'699'992'000'000 + kTokyoOffsetMs,
       kNowMs,
       "32400"},
      {"numbers",
       {{"measurementDate", start},
        {"oxygenLevel", Value(int64_t{97})},
        {"pulse", Value(int64_t{61})},
        {"timeZone", Value("32400")},
        {"userNumberInDevice", Value(int64_t{3})},
        {"measurementLocalDate", Value("x")}},
       97,
       61,
       3,
       1'699'992'000'000 + kTokyoOffsetMs,
       kNowMs,
       "32400"},
      {"no time zone, no local date, no user",
       {{"measurementDate", start}, {"oxygenLevel", Value("95")}},
       95,
       0,
       0,
       1'699'992'000'000,
       0,
       ""},
      {"wrong kinds",
       {{"measurementDate", Value("1699992000000")},
        {"oxygenLevel", Value(true)},
        {"timeZone", Value(int64_t{32400})}},
       1,
       0,
       0,
       0,
       0,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BloodOxygen reading(c.cloud);
    EXPECT_EQ(reading.oxygenLevel(), c.oxygenLevel);
    EXPECT_EQ(reading.pulse(), c.pulse);
    EXPECT_EQ(reading.userNumberInDevice(), c.user);
    EXPECT_EQ(reading.measurementLocalDate(), c.localDate);
    // The last two rows bring no local date, so they stay at 0 and would be uploaded.
    EXPECT_EQ(reading.syncTimestamp(), c.sync);
    EXPECT_EQ(reading.timeZone(), c.timeZone);
    EXPECT_EQ(reading.updatedTimestamp(), kNowMs);
  }
}

// A device's start text is read in the phone's zone, the offset is the one in force then, the
// device texts come from the transfer's information, the location from the location source.
TEST_F(BloodOxygenRecordTest, ATransferredReadingTakesItsTimePlaceAndDevice) {
  // The place is read while the record is built, so it is set just for this one. Clearing it
  // afterwards leaves the New York reading below without a zip code.
  LocationManager::shared().setUserLocation(UserLocation{"100-0001", "35.68", "139.76"});
  const BloodOxygen tokyo(model("20240101083000"), kDeviceInfo);
  LocationManager::shared().setUserLocation(std::nullopt);
  EXPECT_EQ(tokyo.startDate(), 1'704'065'400'000);  // 2024-01-01 08:30 in Tokyo
  EXPECT_EQ(tokyo.timeZone(), "32400");
  // The sum, 1'704'097'800'000, is 08:30 on the same day when read as UTC; that is how a local
  // date keeps the wall-clock time.
  EXPECT_EQ(tokyo.measurementLocalDate(), 1'704'065'400'000 + kTokyoOffsetMs);
  // The model has exponent -1, which would turn 97 into 9.7 if it were applied.
  EXPECT_EQ(tokyo.oxygenLevel(), 97);
  EXPECT_EQ(tokyo.pulse(), 64);
  EXPECT_EQ(tokyo.amplitudeIndex(), 12);
  EXPECT_EQ(tokyo.measurementSupportField(), 3);
  EXPECT_EQ(tokyo.sensorStatus(), 5);
  EXPECT_EQ(tokyo.sequenceNumber(), 41);
  EXPECT_EQ(tokyo.userNumberInDevice(), 1) << "no user from the device";
  EXPECT_EQ(tokyo.transferDate(), kNowMs);
  EXPECT_EQ(tokyo.createdDate(), kNowMs);
  EXPECT_EQ(tokyo.deviceLocalName(), "oxiva_00ab");
  EXPECT_EQ(tokyo.deviceSerialID(), "SN-9");
  EXPECT_EQ(tokyo.deviceModel(), "Oximeter 7");
  EXPECT_EQ(tokyo.zipCode(), "100-0001");
  EXPECT_EQ(tokyo.latitude(), "35.68");
  EXPECT_EQ(tokyo.longitude(), "139.76");
  EXPECT_EQ(tokyo.syncTimestamp(), 0);

  // A July reading in New York transferred in December keeps the summer offset.
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  // New York is at -18000 seconds on this date, so a record that took the offset of the transfer
  // would differ from the -14400 expected below.
  clock_->clock().setWallTime(platform::Date(1702209600.0));  // 2023-12-10
  const BloodOxygen summer(model("20230701083000"), std::nullopt);
  EXPECT_EQ(summer.timeZone(), "-14400");
  // 08:30 at four hours behind UTC is 12:30 UTC; the local date below takes the same four hours
  // off again.
  EXPECT_EQ(summer.startDate(), 1'688'214'600'000);  // 08:30 EDT
  EXPECT_EQ(summer.measurementLocalDate(), 1'688'214'600'000 - 14'400'000);
  EXPECT_EQ(summer.deviceModel(), "") << "no device information";
  EXPECT_FALSE(summer.zipCode());
}

TEST_F(BloodOxygenRecordTest, TransfersAreStoredAfterTheirCommitAndUnreadableStartsAreDeleted) {
  EXPECT_FALSE(saveTransferred({}, kDeviceInfo)) << "nothing transferred";
  ASSERT_TRUE(saveTransferred(
      {model("20231114083000"), model(std::nullopt, 90), model("not a date", 91)}, kDeviceInfo));
  database_->refresh();
  // Three models leave two records: the missing start and the unreadable one both become start 0,
  // and the second of them does not replace the first.
  EXPECT_EQ(database_->objects<BloodOxygen>().count(), 2u);
  auto undated = find(0);
  ASSERT_TRUE(undated);
  EXPECT_TRUE(undated->isDeleted());
  EXPECT_EQ(undated->oxygenLevel(), 90) << "the first of the batch stays";
  EXPECT_EQ(undated->syncTimestamp(), 0) << "waits for upload";

  // The undated reading is sent with its deletion mark.
  const Array pending = oxygenManager().readingsForUpload(-1);
  // Deleted readings drop out of the valid queries but not out of the upload, since the cloud has
  // to learn of the deletion.
  ASSERT_EQ(pending.size(), 2u);
  // Searched by start date, so the test does not depend on the order of the batch.
  bool sentDeleted = false;
  for (const auto& item : pending)
    if (item.asDictionary()->get("measurementDate") == Value(int64_t{0}))
      sentDeleted = item.asDictionary()->get("deleteFlag") == Value("1");
  EXPECT_TRUE(sentDeleted);

  // Without device information the readings are stored all the same.
  ASSERT_TRUE(saveTransferred({model("20231113083000")}, std::nullopt));
  // 08:30 in Tokyo on 13 November, which is 23:30 UTC the day before.
  EXPECT_TRUE(find(1'699'831'800'000));
}

TEST_F(BloodOxygenRecordTest, QueriesOfValidReadings) {
  // Empty database.
  EXPECT_FALSE(BloodOxygen::latestReading(*database_));
  EXPECT_FALSE(BloodOxygen::reading(1, false, *database_));
  EXPECT_FALSE(BloodOxygen::readingMeasurementLocalDate(1, *database_));
  // An empty database gives no list at all. Once a deleted reading is stored, the same query gives
  // an empty list, so callers have to handle both.
  EXPECT_FALSE(BloodOxygen::readings(0, kNowMs, true, *database_));
  EXPECT_FALSE(BloodOxygen::allReadings(true, *database_));

  // Only deleted readings.
  stored(kNowMs - 7'200'000, kNowMs - 7'200'000 + kTokyoOffsetMs, true);
  EXPECT_FALSE(BloodOxygen::latestReading(*database_));
  // allReadings keeps deleted readings, unlike the period query on the next line.
  EXPECT_EQ(BloodOxygen::allReadings(true, *database_)->size(), 1u);
  EXPECT_TRUE(BloodOxygen::readings(0, kNowMs, true, *database_)->empty());

  const int64_t earlier = kNowMs - 3'600'123;
  stored(earlier, earlier + kTokyoOffsetMs);
  stored(kNowMs, kNowMs + kTokyoOffsetMs);
  // Tomorrow morning (the clock was set back): out of every valid list until then.
  const int64_t tomorrow = kNowMs + 86'400'000;
  stored(tomorrow, tomorrow + kTokyoOffsetMs);

  EXPECT_EQ(BloodOxygen::latestReading(*database_)->startDate(), kNowMs);
  // The upper bound lies past tomorrow's reading, so its absence comes from the validity rule and
  // not from the period. False sorts newest first.
  auto list = BloodOxygen::readings(0, tomorrow + 1, false, *database_);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].startDate(), kNowMs);
  // allReadings does not apply the tomorrow bound, so the future reading leads the list.
  EXPECT_EQ(BloodOxygen::allReadings(false, *database_)->front().startDate(), tomorrow);
  for (const auto& pending : BloodOxygen::fetchReadingsPendingHealthApp())
    EXPECT_NE(pending.startDate(), tomorrow);
  // Four readings are stored and tomorrow's is held back; the deleted one stays so that its
  // removal can be passed on.
  EXPECT_EQ(BloodOxygen::fetchReadingsPendingHealthApp().size(), 3u) << "deleted ones too";

  // A time in seconds finds the reading of that second; an exact match needs the milliseconds.
  EXPECT_EQ(BloodOxygen::reading(earlier / 1000, false, *database_)->startDate(), earlier);
  EXPECT_FALSE(BloodOxygen::reading(earlier / 1000, true, *database_));
  EXPECT_TRUE(BloodOxygen::reading(earlier, true, *database_));
  EXPECT_TRUE(BloodOxygen::readingMeasurementLocalDate(earlier + kTokyoOffsetMs, *database_));

  std::optional<std::vector<BloodOxygen>> async;
  BloodOxygen::fetchValidReadingsAsync(false, [&](std::vector<BloodOxygen> r) { async = r; });
  waitForWrites();
  // The list is expected once the background work is done and the main loop has run, so both waits
  // come before the check.
  platform::RunLoop::main().runUntilIdle();
  ASSERT_TRUE(async);
  ASSERT_EQ(async->size(), 2u);
  EXPECT_EQ(async->front().startDate(), kNowMs);
  // The readings are detached copies, not tied to the database they were read from.
  EXPECT_FALSE(async->front().isManaged());
}

TEST_F(BloodOxygenRecordTest, WritesAnswerAfterTheirCommit) {
  std::vector<bool> answers;
  BloodOxygen reading;
  reading.setStartDate(kNowMs - 1000);
  // The answer waits for the commit, so it arrives after the false of the later call for an
  // unknown reading.
  BloodOxygen::save(reading, [&](bool ok) { answers.push_back(ok); });
  // Not stored: answered false at once.
  BloodOxygen missing;
  missing.setStartDate(5);
  BloodOxygen::setHealthAppSyncedAsync(missing, true, [&](bool ok) { answers.push_back(ok); });
  // Checked before any waiting: the one answer so far came from within the call itself.
  EXPECT_EQ(answers, std::vector<bool>{false});
  waitForWrites();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));

  BloodOxygen::setHealthAppSyncedAsync(reading, true, [&](bool ok) { answers.push_back(ok); });
  waitForWrites();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(answers.back(), true);
  EXPECT_TRUE(find(kNowMs - 1000)->isHealthAppSynced());

  auto stored = find(kNowMs - 1000);
  // Moves the clock so that the deletion's updatedTimestamp differs from the time of the save.
  clock_->clock().runFor(10.0);
  // markDeleted keeps the record and only marks it, and it runs inside the caller's write. It also
  // clears the health flag and the syncTimestamp, so the deletion is pending again for both the
  // health store and the cloud.
  ASSERT_TRUE(database_->write([&] { BloodOxygen::markDeleted(*stored, *database_); }));
  auto deleted = find(kNowMs - 1000);
  EXPECT_TRUE(deleted->isDeleted());
  EXPECT_FALSE(deleted->isHealthAppSynced());
  EXPECT_EQ(deleted->syncTimestamp(), 0);
  EXPECT_EQ(deleted->updatedTimestamp(), kNowMs + 10'000);
}

TEST_F(BloodOxygenRecordTest, UploadSelectionAndMarking) {
  platform::UserDefaults::standard()->setInteger(1, "oxygenLastSync");
  stored(kNowMs - 2000, kNowMs - 2000 + kTokyoOffsetMs);
  stored(kNowMs - 1000, kNowMs - 1000 + kTokyoOffsetMs);
  const int64_t tomorrow = kNowMs + 86'400'000;
  stored(tomorrow, tomorrow + kTokyoOffsetMs);

  // The argument limits the batch: 0 gives none, 1 gives one, and -1 gives all that are pending.
  EXPECT_TRUE(oxygenManager().readingsForUpload(0).empty());
  EXPECT_EQ(oxygenManager().readingsForUpload(1).size(), 1u);
  const Array batch = oxygenManager().readingsForUpload(-1);
  ASSERT_EQ(batch.size(), 2u) << "not the reading of tomorrow";
  EXPECT_TRUE(oxygenManager().hasUnsyncedReadings());

  // Edited after its batch was read: it stays pending.
  clock_->clock().runFor(5.0);
  auto edited = find(kNowMs - 1000);
  // The edit is dated after the batch was read. Marking that batch must therefore skip this
  // reading, or the edit would not be sent.
  ASSERT_TRUE(database_->write([&] { edited->setUpdatedTimestamp(kNowMs + 5000); }));
  // The list also holds a start that is not stored and an entry that is not a dictionary; neither
  // may stop the two real readings from being handled.
  oxygenManager().markSynced(Array{batch[0], batch[1],
                                   Value(Dictionary{{"measurementDate", Value(int64_t{123})}}),
                                   Value("not an answer")});
  // The mark is the time of marking, five seconds after the batch was read.
  EXPECT_EQ(find(kNowMs - 2000)->syncTimestamp(), kNowMs + 5000);
  EXPECT_EQ(find(kNowMs - 1000)->syncTimestamp(), 0);
  const Array again = oxygenManager().readingsForUpload(-1);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].asDictionary()->get("measurementDate"), Value(kNowMs - 1000));

  // The sync engine's check reports the count and the first one's syncTimestamp.
  platform::UserDefaults::standard()->setInteger(kNowMs, "oxygenLastSync");
  auto check = makeUnsyncedDataErrorUseCase(VitalDataCategory::bloodOxygen, database_);
  ASSERT_TRUE(check);
  auto error = check->check();
  ASSERT_TRUE(error);
  // Two readings are unsynced, but tomorrow's is not counted, which leaves the edited one.
  EXPECT_EQ(error->info.numberOfError, 1);
  EXPECT_EQ(error->info.vitalSyncTimestamp, 0);

  // The repository selects by its predicate and its tomorrow bound.
  BloodOxygenDBRepository repository(std::make_shared<RealmProvider>(database_));
  // With the bound at 0 no stored start lies below it, so the pending reading is not selected
  // either. This shows that the manager takes the bound from the repository it is given.
  repository.tomorrowTime = 0;
  EXPECT_TRUE(oxygenManager().fetchUnsyncedReadings(-1, 1, repository)->empty());
}

TEST_F(BloodOxygenRecordTest, DownloadsKeepNewerLocalEdits) {
  EXPECT_FALSE(oxygenManager().saveDownloadedReadings({}, Array(), std::nullopt, true));
  EXPECT_EQ(database_->objects<BloodOxygen>().count(), 0u);

  // A local edit waiting for upload.
  auto local = stored(kNowMs - 60'000, kNowMs - 60'000 + kTokyoOffsetMs);
  ASSERT_TRUE(database_->write([&] {
    // The local edit is one second old and unsynced; the cloud copies below are dated before and
    // after it.
    local.setUpdatedTimestamp(kNowMs - 1000);
    local.setOxygenLevel(99);
  }));
  // Builds a cloud record. Without a modified time the key is left out altogether, not sent as
  // null.
  auto cloud = [](int64_t start, const char* level, std::optional<int64_t> modified) {
    Dictionary d{{"measurementDate", Value(start)},
                 {"oxygenLevel", Value(level)},
                 {"timeZone", Value("32400")},
                 {"measurementLocalDate", Value(start)}};
    if (modified)
      d.set("modifiedDate", Value(*modified));
    return Value(d);
  };
  // False although a cloud reading gets stored: the result does not report downloads. The copy
  // dated kNowMs - 2000 loses to the edit at kNowMs - 1000, the second entry is new, and the
  // number 7 is skipped.
  EXPECT_FALSE(
      oxygenManager().saveDownloadedReadings({model("20240101083000")},
                                             Array{cloud(kNowMs - 60'000, "90", kNowMs - 2000),
                                                   cloud(kNowMs - 30'000, "91", {}), Value(7)},
                                             std::nullopt, true))
      << "models are not looked at with downloads";
  EXPECT_EQ(find(kNowMs - 60'000)->oxygenLevel(), 99) << "the newer local edit stays";
  EXPECT_EQ(find(kNowMs - 30'000)->syncTimestamp(), kNowMs);
  // The local reading and the new download; the model passed along was not stored.
  EXPECT_EQ(database_->objects<BloodOxygen>().count(), 2u);

  // The cloud's copy changed after the local edit: it replaces it.
  oxygenManager().saveReading(*cloud(kNowMs - 60'000, "92", kNowMs).asDictionary(), true);
  EXPECT_EQ(find(kNowMs - 60'000)->oxygenLevel(), 92);

  // Without its local date the reading is sent again.
  oxygenManager().saveReading(
      Dictionary{{"measurementDate", Value(kNowMs - 10'000)}, {"oxygenLevel", Value("93")}}, true);
  // A syncTimestamp of 0 puts a downloaded reading back among those waiting for upload.
  EXPECT_EQ(find(kNowMs - 10'000)->syncTimestamp(), 0);
}

TEST_F(BloodOxygenRecordTest, ReadingsOfTheOlderAppAndTheReminder) {
  auto reminder = OxygenReminderUseCase::make();
  EXPECT_EQ(reminder->reminderType(), ReminderType::oxygen);
  EXPECT_EQ(hours(reminder->reminderCancelHour()), 12);
  EXPECT_FALSE(reminder->latestReadingTimestamp());

  // Newer than the readings stored later in this test, so it would show up as the latest if
  // deleted ones counted.
  stored(kNowMs - 5000, kNowMs - 5000 + kTokyoOffsetMs, true);
  EXPECT_FALSE(reminder->latestReadingTimestamp()) << "only deleted readings";

  auto existing = stored(kNowMs - 9000, kNowMs - 9000 + kTokyoOffsetMs);
  auto migrated = [](int64_t start, int64_t local, int64_t level) {
    BloodOxygen reading;
    reading.setStartDate(start);
    reading.setMeasurementLocalDate(local);
    reading.setOxygenLevel(level);
    return reading;
  };
  std::optional<platform::Result<void>> answer;
  // Migrated readings are matched by start, not by local time. The first shares its local date
  // with the stored reading but starts a second later, so it is added. The second has the same
  // start, so the stored level 96 stays and 81 is dropped.
  oxygenManager().saveMigratedReadings(
      {migrated(kNowMs - 8000, kNowMs - 9000 + kTokyoOffsetMs, 80),  // same local time: kept
       migrated(kNowMs - 9000, 1, 81),                               // same start: kept as is
       migrated(kNowMs - 7000, kNowMs - 7000 + kTokyoOffsetMs, 82)},
      [&](platform::Result<void> r) { answer = r; });
  waitForWrites();
  ASSERT_TRUE(answer && *answer);
  const auto sameLocalTime = find(kNowMs - 8000);
  ASSERT_TRUE(sameLocalTime) << "another moment is another reading";
  EXPECT_EQ(sameLocalTime->oxygenLevel(), 80);
  EXPECT_EQ(find(kNowMs - 9000)->oxygenLevel(), 96);
  EXPECT_EQ(find(kNowMs - 7000)->oxygenLevel(), 82);
  // The deleted reading at kNowMs - 5000 is newer but is passed over.
  EXPECT_EQ(reminder->latestReadingTimestamp(), kNowMs - 7000);

  // Date takes seconds, hence the division. The ten seconds cover the starts 9, 8 and 7 seconds
  // back, and the deleted one is left out.
  const auto period = oxygenManager().readings(platform::Date((kNowMs - 10'000) / 1000.0),
                                               platform::Date(kNowMs / 1000.0), false);
  ASSERT_EQ(period.size(), 3u);
  EXPECT_EQ(period[0].startDate(), kNowMs - 7000);
}

// A database that does not open (a wrong key) is logged and answered as nothing.
TEST_F(BloodOxygenRecordTest, AWrongDatabaseKeyStopsNothing) {
  // Lets go of the fixture's own database before one with another key takes its place.
  database_.reset();
  // A fatal check inside the helper leaves just the helper; this wrapper makes it end the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(useDatabaseOfAnotherKey([&](platform::db::Database& keyed) {
    BloodOxygen reading;
    // Stores a reading, so the empty answers below cannot come from an empty database.
    ASSERT_TRUE(keyed.write([&] { keyed.add(reading); }));
  }));

  EXPECT_FALSE(oxygenManager().latestReading().has_value());
  EXPECT_TRUE(oxygenManager().readingsForUpload(-1).empty());
  EXPECT_FALSE(oxygenManager().hasUnsyncedReadings());
  EXPECT_TRUE(oxygenManager().readings(platform::Date(0), platform::Date::now(), true).empty());
  EXPECT_TRUE(BloodOxygen::fetchReadingsPendingHealthApp().empty());
  // Completions have to run even when nothing can be opened, otherwise a caller would wait
  // forever: both writes answer false and the list arrives empty.
  std::vector<bool> answers;
  BloodOxygen reading;
  BloodOxygen::save(reading, [&](bool ok) { answers.push_back(ok); });
  BloodOxygen::setHealthAppSyncedAsync(reading, true, [&](bool ok) { answers.push_back(ok); });
  std::optional<std::vector<BloodOxygen>> list;
  BloodOxygen::fetchValidReadingsAsync(true, [&](std::vector<BloodOxygen> r) { list = r; });
  waitForWrites();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->empty());
  EXPECT_FALSE(OxygenReminderUseCase::make()->latestReadingTimestamp());
}

}  // namespace
}  // namespace apptest
