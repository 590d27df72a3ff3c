// The night record and its data manager on the app's default database: the cloud form both ways
// with its malformed values, nights of a watch transfer (offset of the night's own season,
// device texts), the period and latest queries, the upload selection and its marking, downloads
// over stored nights, a file of the previous layout, and a database that does not open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "data/ListInt.h"
#include "data/PendingSync.h"
#include "data/RealmProvider.h"
#include "data/SleepVitalDataModel.h"
#include "logging/CrashReporter.h"
#include "platform/db/DbError.h"
#include "platform/db/Registry.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/AppRecords.h"
#include "sync/UnsyncedDataError.h"
#include "tests/VitalDataTestSupport.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/SleepDBRepository.h"
#include "vitals/sleep/SleepDataManager.h"
#include "vitals/sleep/SleepGetUnsyncedDataUse.h"
#include "vitals/temperature/TemperatureDBRepository.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using namespace vantaline;

constexpr int64_t kTokyoMs = 32'400'000;
constexpr int64_t kHourMs = 3'600'000;
// Midnight at the start of the fixture's day (2023-11-15 in Tokyo), milliseconds since 1970.
constexpr int64_t kTodayMs = 1'699'974'000'000;

SleepDataManager& sleepManager() {
  return SleepDataManager::shared();
}

Dictionary parsed(const std::string& json) {
  auto value = platform::Json::parse(json);
  EXPECT_TRUE(value) << json;
  return value && value->asDictionary() ? *value->asDictionary() : Dictionary();
}

class SleepRecordTest : public VitalDataTest {
 protected:
  // A night in Tokyo time, stored as given.
  Sleep store(int64_t start,
              int64_t end,
              int64_t total,
              int64_t updated = kNowMs,
              int64_t synced = 0) {
    Sleep night;
    night.setStartDate(start);
    night.setEndDate(end);
    night.setTotalSleepTime(total);
    night.setTimeZone("32400");
    night.updateMeasurementLocalDates();
    night.setUpdatedTimestamp(updated);
    night.setSyncTimestamp(synced);
    EXPECT_TRUE(database_->write([&] { database_->add(night, platform::db::UpdatePolicy::all); }));
    return night;
  }
  static void useBerlin() {
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
  }
  std::optional<Sleep> find(int64_t start) {
    database_->refresh();
    return Sleep::fetch(start, *database_);
  }
  static std::vector<int64_t> starts(const std::vector<Sleep>& nights) {
    std::vector<int64_t> out;
    for (const auto& night : nights)
      out.push_back(night.startDate());
    return out;
  }
};

TEST_F(SleepRecordTest, TheUploadDictionaryHasEveryKeyInOrder) {
  Sleep night;
  night.setStartDate(1'699'966'800'000);
  night.setEndDate(1'699'995'600'000);
  night.setUserNumberInDevice(2);
  night.setTimeInBed(1'699'966'000'000);
  night.setOnSetTime(1'699'967'000'000);
  night.setWakeTime(1'699'995'000'000);
  night.setTotalSleepTime(455);
  night.setEfficiency(85);
  night.setArousalDuringSleepTime(12);
  night.setBodyMotionSlots({{0, 5, 0}, {5, 5, 2}});
  night.setWakeupMode(1);
  night.setAchievementRate(94.8);
  night.setTargetSleepTime(480);
  night.setTimeZoneDevice(-36);
  night.setSequenceNumber(7);
  night.setDeviceLocalName("dusklet_01");
  night.setDeviceModel("Dusklet");
  night.setDeviceSerialID("SN-4");
  night.setTransferDate(1'700'000'000'000);
  night.setTimeZone("32400");
  night.updateMeasurementLocalDates();
  night.setCreatedDate(1'700'000'000'001);

  Dictionary upload = night.toCloudRecord();
  const Value identifier = upload.get("phoneIdentifier");
  ASSERT_TRUE(identifier.isString()) << "the sandbox's phone gives one";
  const std::string phone = identifier.stringValue();
  EXPECT_EQ(phone.size(), 32u);
  EXPECT_TRUE(std::none_of(phone.begin(), phone.end(), [](char c) {
    return c == '-' || std::isupper(static_cast<unsigned char>(c));
  }));
  upload.erase("appVersion");
  upload.erase("phoneIdentifier");
  EXPECT_EQ(*platform::Json::serialize(Value(upload)),
            R"({"measurementDateFrom":1699966800000,"measurementDateTo":1699995600000,)"
            R"("measurementLocalDateFrom":1699999200000,"measurementLocalDateTo":1700028000000,)"
            R"("sleepDuration":"455","sleepEfficiency":"85.0","sleepDurInterrupted":12,)"
            R"("deviceLocalName":"dusklet_01","userNumberInDevice":"2","deviceSerialID":"SN-4",)"
            R"("deviceModel":"Dusklet","timeZone":"32400","timeZoneDevice":"-36",)"
            R"("transferDate":1700000000000,"sleepInTime":1699966000000,)"
            R"("sleepOnsetTime":1699967000000,"sleepType":1,"sleepGoal":"480",)"
            R"("sleepGoalAchievement":"94.8","wakeUpTime":1699995000000,)"
            R"("createdDate":1700000000001,"bodyMotion":[[0,5,0],[5,5,2]],"platform":"ios"})");

  // Read back, the efficiency keeps its whole number only.
  const Sleep back(night.toCloudRecord());
  EXPECT_EQ(back.startDate(), night.startDate());
  EXPECT_EQ(back.measurementLocalDateTo(), night.measurementLocalDateTo());
  EXPECT_EQ(back.bodyMotionSlots(), night.bodyMotionSlots());
  EXPECT_EQ(back.efficiency(), 85.0);
  EXPECT_EQ(back.achievementRate(), 94.8);
  EXPECT_EQ(back.userNumberInDevice(), 2);
  EXPECT_EQ(back.timeZoneDevice(), -36);
  EXPECT_EQ(back.syncTimestamp(), 0);
}

TEST_F(SleepRecordTest, CloudValuesOfEveryKind) {
  struct Case {
    const char* name;
    const char* json;
    int64_t start, end, total, user;
    double efficiency, achievement;
    const char* timeZone;
    int64_t localFrom, localTo;
  };
  const Case cases[] = {
      {"fraction texts",
       R"({"measurementDateFrom":1000,"measurementDateTo":2000,)"
       R"("sleepEfficiency":"87.5","sleepGoalAchievement":"87.5",)"
       R"("timeZone":"3600","sleepDuration":"455 min","userNumberInDevice":"2"})",
       1000, 2000, 455, 2, 87, 87.5, "3600", 3'601'000, 3'602'000},
      {"no time zone: local is UTC", R"({"measurementDateFrom":1000,"measurementDateTo":2000})",
       1000, 2000, 0, 0, 0, 0, "", 1000, 2000},
      {"values of other types",
       R"({"measurementDateFrom":"1000","measurementDateTo":2000.5,)"
       R"("sleepDuration":455,"sleepGoalAchievement":"8x",)"
       R"("sleepEfficiency":87,"userNumberInDevice":2})",
       0, 0, 0, 0, 0, 0, "", 0, 0},
      {"beyond 64 bits",
       R"({"measurementDateFrom":100000000000000000000,)"
       R"("measurementDateTo":2000,"sleepDuration":"99999999999999999999",)"
       R"("userNumberInDevice":"-99999999999999999999"})",
       0, 2000, 0, 0, 0, 0, "", 0, 2000},
      {"an offset beyond the clock",
       R"({"measurementDateFrom":1000,"measurementDateTo":2000,)"
       R"("timeZone":"9223372036854775"})",
       1000, 2000, 0, 0, 0, 0, "9223372036854775", 0, 0},
      {"a negative offset",
       R"({"measurementDateFrom":100000000,"measurementDateTo":200000000,)"
       R"("timeZone":"-18000"})",
       100'000'000, 200'000'000, 0, 0, 0, 0, "-18000", 82'000'000, 182'000'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Sleep night(parsed(c.json));
    EXPECT_EQ(night.startDate(), c.start);
    EXPECT_EQ(night.endDate(), c.end);
    EXPECT_EQ(night.totalSleepTime(), c.total);
    EXPECT_EQ(night.userNumberInDevice(), c.user);
    EXPECT_EQ(night.efficiency(), c.efficiency);
    EXPECT_EQ(night.achievementRate(), c.achievement);
    EXPECT_EQ(night.timeZone(), c.timeZone);
    EXPECT_EQ(night.measurementLocalDateFrom(), c.localFrom);
    EXPECT_EQ(night.measurementLocalDateTo(), c.localTo);
    EXPECT_EQ(night.syncTimestamp(), 0);
    EXPECT_EQ(night.updatedTimestamp(), kNowMs);
  }
  // Slots are kept as sent, the short one too; items that are no list are left out.
  const Sleep motion(parsed(R"({"bodyMotion":[[0,5,1],[5,5],"x",[10,5,"2",2]]})"));
  EXPECT_EQ(motion.bodyMotionSlots(),
            (std::vector<std::vector<int64_t>>{{0, 5, 1}, {5, 5}, {10, 5, 2}}));
  EXPECT_EQ(motion.motionLevels(), (std::vector<int64_t>{1, 2}));
}

TEST_F(SleepRecordTest, AWatchNightTakesItsSeasonsOffsetAndTheDeviceTexts) {
  // Now is mid-November, winter in Berlin; the night was measured in July.
  useBerlin();
  SleepVitalDataModel model;
  model.userId = 2;
  model.startDate = "20230710230000";
  model.endDate = "20230711070000";
  model.sequenceNo = 9;
  model.timeInBed = DataMeasurement{20230710225500, 0, 0, std::nullopt};
  model.onsetTime = DataMeasurement{5, 0, 0, std::nullopt};          // a plain number is no date
  model.totalSleepTime = DataMeasurement{455, -1, 0, std::nullopt};  // raw, no exponent
  model.efficiency = DataMeasurement{875, -1, 0, std::nullopt};
  model.targetSleepAchievementRate = DataMeasurement{948, std::nullopt, 0, std::nullopt};
  model.targetSleepTime = DataMeasurement{480, 0, 0, std::nullopt};
  const Dictionary info{{"VELMODeviceInformationLocalNameKey", Value("Dusklet_01AB")},
                        {"VELMODeviceInformationSerialIdKey", Value("SN-4")},
                        {"VELMODeviceInformationDisplayNameKey", Value(int64_t{5})}};
  const Sleep night(model, info);
  EXPECT_EQ(night.startDate(), 1'689'022'800'000);  // 21:00 UTC
  EXPECT_EQ(night.endDate(), 1'689'051'600'000);
  EXPECT_EQ(night.timeZone(), "7200");
  EXPECT_EQ(night.measurementLocalDateFrom(), 1'689'022'800'000 + 2 * kHourMs);
  EXPECT_EQ(night.measurementLocalDateTo(), 1'689'051'600'000 + 2 * kHourMs);
  EXPECT_EQ(night.timeInBed(), 1'689'022'500'000);
  EXPECT_EQ(night.onSetTime(), 0);
  EXPECT_EQ(night.totalSleepTime(), 455);
  EXPECT_EQ(night.efficiency(), 87.5);
  EXPECT_EQ(night.achievementRate(), 0) << "no exponent";
  EXPECT_EQ(night.targetSleepTime(), 480);
  EXPECT_EQ(night.userNumberInDevice(), 2);
  EXPECT_EQ(night.sequenceNumber(), 9);
  EXPECT_EQ(night.deviceLocalName(), "dusklet_01ab");
  EXPECT_EQ(night.deviceSerialID(), "SN-4");
  EXPECT_EQ(night.deviceModel(), "") << "no text";
  EXPECT_EQ(night.createdDate(), kNowMs);
  EXPECT_EQ(night.transferDate(), kNowMs);
  EXPECT_TRUE(night.bodyMotionLevel().empty());

  // A watch with an unset clock: the night starts at 0.
  const Sleep unset(SleepVitalDataModel{}, std::nullopt);
  EXPECT_EQ(unset.startDate(), 0);
  EXPECT_EQ(unset.deviceLocalName(), "");
}

// The offset of a watch night is the one in force at the night's own start, also on the nights
// when the clocks change: now is mid-November in New York (winter, -5 h).
TEST_F(SleepRecordTest, AWatchNightOnTheNightTheClocksChangeKeepsItsOwnOffset) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  struct Case {
    const char* start;  // watch clock, New York
    const char* end;
    int64_t startUtc;
    const char* offset;
  } const cases[] = {
      // Summer: corrected to daylight saving.
      {"20230710230000", "20230711070000", 1'689'044'400'000, "-14400"},
      // 5 November, clocks went back at 02:00 EDT (06:00 UTC): a night from 02:30 EST is winter.
      {"20231105023000", "20231105093000", 1'699'169'400'000, "-18000"},
      // The same night from 23:30 EDT the evening before is summer.
      {"20231104233000", "20231105070000", 1'699'155'000'000, "-14400"},
  };
  for (const auto& c : cases) {
    SleepVitalDataModel model;
    model.startDate = c.start;
    model.endDate = c.end;
    model.totalSleepTime = DataMeasurement{300, 0, 0, std::nullopt};
    const Sleep night(model, std::nullopt);
    SCOPED_TRACE(c.start);
    EXPECT_EQ(night.startDate(), c.startUtc);
    EXPECT_EQ(night.timeZone(), c.offset);
    const int64_t offsetMs = std::stoll(c.offset) * 1000;
    EXPECT_EQ(night.measurementLocalDateFrom(), c.startUtc + offsetMs);
    EXPECT_EQ(night.measurementLocalDateTo(), night.endDate() + offsetMs);
  }
}

TEST_F(SleepRecordTest, PeriodAndLatestQueries) {
  const int64_t nightStart = kTodayMs - kHourMs;  // 23:00 yesterday
  store(nightStart, kTodayMs + 7 * kHourMs, 455);
  store(kTodayMs - 25 * kHourMs, kTodayMs + kHourMs, 300);      // began 25 h before the day
  store(kTodayMs + 2 * kHourMs, kTodayMs + 3 * kHourMs, 0);     // empty
  store(kTodayMs - 30 * kHourMs, kTodayMs - 23 * kHourMs, 60);  // yesterday's
  store(kTodayMs + 30 * kHourMs, kTodayMs + 31 * kHourMs, 60);  // after tomorrow's start

  const auto today = Sleep::fetch(kTodayMs, kTodayMs + 24 * kHourMs - 1, true, *database_);
  ASSERT_TRUE(today);
  EXPECT_EQ(starts(*today), std::vector<int64_t>{nightStart});
  const auto manager = sleepManager().fetchSleepRecords(
      platform::Date(kTodayMs / 1000.0), platform::Date((kTodayMs + 24 * kHourMs - 1) / 1000.0),
      true);
  EXPECT_EQ(starts(manager), std::vector<int64_t>{nightStart});

  const auto upToToday = Sleep::fetchUpToToday(false, *database_);
  ASSERT_TRUE(upToToday);
  EXPECT_EQ(upToToday->size(), 4u);
  EXPECT_EQ(upToToday->front().startDate(), kTodayMs + 2 * kHourMs);
  ASSERT_TRUE(Sleep::fetchLatest(*database_));
  EXPECT_EQ(Sleep::fetchLatest(*database_)->startDate(), nightStart) << "not the empty one";
  EXPECT_EQ(Sleep::fetchHealthAppUnsynced().size(), 4u);
}

TEST_F(SleepRecordTest, EmptyAnswersAreAbsentWhereTheyShouldBe) {
  EXPECT_FALSE(Sleep::fetch(0, kNowMs, true, *database_)) << "no night stored at all";
  EXPECT_FALSE(Sleep::fetchLatest(*database_));
  EXPECT_TRUE(
      sleepManager().fetchSleepRecords(platform::Date(0), platform::Date::now(), true).empty());
  store(kTodayMs + 30 * kHourMs, kTodayMs + 31 * kHourMs, 60);
  EXPECT_FALSE(Sleep::fetchUpToToday(true, *database_)) << "absent, not an empty list";
  const auto none = Sleep::fetch(0, kNowMs, true, *database_);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

TEST_F(SleepRecordTest, UploadSelectionAndMarking) {
  // Before the first synchronisation S is 1: only nights never uploaded wait.
  store(kTodayMs - 10 * kHourMs, kTodayMs - 3 * kHourMs, 400);              // never uploaded
  store(kTodayMs - 40 * kHourMs, kTodayMs - 33 * kHourMs, 400, kNowMs, 5);  // uploaded once
  store(kTodayMs + 30 * kHourMs, kTodayMs + 31 * kHourMs, 60);              // after tomorrow
  EXPECT_TRUE(sleepManager().unsyncedSleepRecordDictionaries(0).empty());
  const Array batch = sleepManager().unsyncedSleepRecordDictionaries(-1);
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(batch[0].asDictionary()->get("measurementDateFrom"), Value(kTodayMs - 10 * kHourMs));
  EXPECT_TRUE(sleepManager().hasUnsyncedSleepRecords());

  // With S set: an older stamp waits again after a change since S; a stamp at S never waits.
  const int64_t s = kNowMs - 1000;
  platform::UserDefaults::standard()->setInteger(s, "sleepLastSync");
  struct Case {
    int64_t updated, synced;
    bool waits;
  };
  const Case cases[] = {{s + 1, s - 1, true}, {s + 1, 0, true},  {s + 1, s, false},
                        {s, 0, false},        {s - 1, 0, false}, {s + 5, s + 9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.updated - s) + "/" + std::to_string(c.synced - s));
    database_->write([&] { database_->removeAll("Sleep"); });
    store(kTodayMs - 10 * kHourMs, kTodayMs - 3 * kHourMs, 400, c.updated, c.synced);
    EXPECT_EQ(sleepManager().hasUnsyncedSleepRecords(), c.waits);
  }

  // Marking: a night edited while its batch was out stays pending; unknown answers change
  // nothing.
  database_->write([&] { database_->removeAll("Sleep"); });
  store(kTodayMs - 10 * kHourMs, kTodayMs - 3 * kHourMs, 400, kNowMs);
  store(kTodayMs - 40 * kHourMs, kTodayMs - 33 * kHourMs, 400, kNowMs);
  const Array two = sleepManager().unsyncedSleepRecordDictionaries(-1);
  ASSERT_EQ(two.size(), 2u);
  clock_->clock().runFor(5.0);
  auto edited = find(kTodayMs - 40 * kHourMs);
  ASSERT_TRUE(database_->write([&] { edited->setUpdatedTimestamp(kNowMs + 5000); }));
  sleepManager().markSleepRecordsSynced(
      Array{two[0], two[1], Value(Dictionary{{"measurementDateFrom", Value(int64_t{123})}}),
            Value("not an answer")});
  EXPECT_EQ(find(kTodayMs - 10 * kHourMs)->syncTimestamp(), kNowMs + 5000);
  EXPECT_EQ(find(kTodayMs - 40 * kHourMs)->syncTimestamp(), 0);
  const Array again = sleepManager().unsyncedSleepRecordDictionaries(-1);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].asDictionary()->get("measurementDateFrom"), Value(kTodayMs - 40 * kHourMs));

  SleepDBRepository repository(std::make_shared<RealmProvider>(database_));
  repository.tomorrowTime = 0;
  EXPECT_TRUE(SleepDataManager::fetchUnsyncedSleepRecords(-1, 1, repository)->empty());
}

class FailingNightsRepository : public DBRepository {
 public:
  using DBRepository::DBRepository;
  platform::Result<std::any> fetchUnsyncedData(int64_t) const override {
    return platform::fail(
        platform::db::makeError(platform::db::ErrorCode::failed, "the read failed"));
  }
};

// The nights' read behind a cursor: the repository's nights, none for another kind of record, and
// a failed read logged and reported; the app's unsynced-data check of sleep reads through it.
TEST_F(SleepRecordTest, TheUnsyncedNightsAreReadThroughTheSleepUseCase) {
  // Stored (and changed) after they were measured, as in use.
  store(kTodayMs - 10 * kHourMs, kTodayMs - 3 * kHourMs, 400, kNowMs + 5000, 0);
  store(kTodayMs - 40 * kHourMs, kTodayMs - 33 * kHourMs, 400, kNowMs + 5000, kNowMs + 4000);
  // Unchanged since the cursor.
  store(kTodayMs - 60 * kHourMs, kTodayMs - 53 * kHourMs, 400, kNowMs + 3000, 0);
  auto provider = std::make_shared<RealmProvider>(database_);
  SleepGetUnsyncedDataUse use{std::make_shared<SleepDBRepository>(provider)};
  auto found = use.unsyncedData(kNowMs + 4500);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->count(), 2u);

  use.repository = std::make_shared<TemperatureDBRepository>(provider);
  EXPECT_FALSE(use.unsyncedData(kNowMs + 4500)) << "another kind of record";

  auto log = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(log);
  CrashReporter::shared().reset();
  use.repository = std::make_shared<FailingNightsRepository>(provider);
  EXPECT_FALSE(use.unsyncedData(kNowMs + 4500));
  platform::Log::removeSink(log);
  EXPECT_TRUE(log->contains("The database fetch failed: ")) << "the console line";
  EXPECT_EQ(CrashReporter::shared().recordedErrors().size(), 1u);
  const auto crumbs = CrashReporter::shared().breadcrumbs();
  EXPECT_NE(std::find(crumbs.begin(), crumbs.end(), "the read failed"), crumbs.end());

  platform::UserDefaults::standard()->setInteger(kNowMs + 4500, "sleepLastSync");
  auto check = makeUnsyncedDataErrorUseCase(VitalDataCategory::sleep, database_);
  ASSERT_TRUE(check);
  EXPECT_TRUE(std::dynamic_pointer_cast<const SleepUnsyncedDataReader>(check->unsyncedData))
      << "the sleep check reads through the sleep use case";
  auto error = check->check();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->info.numberOfError, 2);
}

TEST_F(SleepRecordTest, DownloadsReplaceStoredNightsButNotNewerLocalOnes) {
  const int64_t start = kTodayMs - kHourMs;
  Sleep stored = store(start, kTodayMs + 7 * kHourMs, 455, kNowMs - 10, kNowMs - 10);
  ASSERT_TRUE(database_->write([&] {
    stored.setBodyMotionSlots({{0, 5, 0}, {5, 5, 1}, {10, 5, 2}});
    stored.setIsHealthAppSynced(true);
    stored.setAppleHealthSleepSyncTimestamp(77);
  }));
  store(kTodayMs - 30 * kHourMs, kTodayMs - 23 * kHourMs, 60, kNowMs, 0);  // local change

  const Array downloaded{
      Value(parsed(R"({"measurementDateFrom":)" + std::to_string(start) +
                   R"(,"sleepDuration":"300","bodyMotion":[[0,5,2]]})")),
      Value(parsed(R"({"measurementDateFrom":)" + std::to_string(kTodayMs - 30 * kHourMs) +
                   R"(,"sleepDuration":"1"})")),
      Value(parsed(R"({"measurementDateFrom":"5","sleepDuration":"9"})")),  // no integer start
      Value(parsed(R"({"measurementDateFrom":5000,"sleepDuration":"9"})")), Value("not a night")};
  const SleepDownloadSave save = sleepManager().saveDownloadedSleepRecords(downloaded, true);
  EXPECT_EQ(save.written, 2u);
  EXPECT_EQ(save.expected, 2u);
  EXPECT_TRUE(save.committed());

  auto replaced = find(start);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->totalSleepTime(), 300);
  EXPECT_EQ(replaced->bodyMotionSlots(), (std::vector<std::vector<int64_t>>{{0, 5, 2}}));
  EXPECT_TRUE(replaced->isHealthAppSynced()) << "the health store is not written twice";
  EXPECT_EQ(replaced->appleHealthSleepSyncTimestamp(), 77);
  EXPECT_EQ(replaced->syncTimestamp(), replaced->updatedTimestamp()) << "stored as synchronised";
  EXPECT_EQ(find(kTodayMs - 30 * kHourMs)->totalSleepTime(), 60) << "the local change stays";
  EXPECT_FALSE(find(0)) << "a night without a start is not stored at 0";
  EXPECT_TRUE(find(5000));
}

TEST_F(SleepRecordTest, ANightOfThePreviousLayoutOpensWithItsValues) {
  database_.reset();
  auto layout = std::make_shared<platform::db::Registry>();
  for (const auto& schema : appRecordRegistry()->schemas())
    if (schema->name() != "Sleep")
      layout->add(schema);
  using platform::db::FieldType;
  layout->add(platform::db::makeSchema(platform::db::RecordSchema("Sleep")
                                           .embedded("bodyMotionLevel", "ListInt", true)
                                           .field("updatedTimestamp", FieldType::integer)
                                           .field("syncTimestamp", FieldType::integer)
                                           .field("startDate", FieldType::integer)
                                           .field("endDate", FieldType::integer)
                                           .field("userId", FieldType::integer)
                                           .field("timeZone", FieldType::string)
                                           .primaryKey("startDate")));
  platform::testing::resetAll();
  fs::remove_all(folder());
  ASSERT_TRUE(platform::files::createDirectories(folder()));
  platform::db::Configuration old;
  old.fileURL = defaultFile();
  old.schemaVersion = 547;
  old.registry = layout;
  {
    auto database = platform::db::Database::open(old);
    ASSERT_TRUE(database) << database.error().description();
    auto row = platform::db::Object::fromDictionary(
        layout->find("Sleep"), Dictionary{{"startDate", Value(int64_t{1'000'000})},
                                          {"endDate", Value(int64_t{2'000'000})},
                                          {"updatedTimestamp", Value(int64_t{9})},
                                          {"syncTimestamp", Value(int64_t{8})},
                                          {"userId", Value(int64_t{3})},
                                          {"timeZone", Value("-3600")}});
    ASSERT_TRUE((*database)->write([&] { (*database)->add(row); }));
  }
  platform::testing::resetAll();
  ASSERT_TRUE(manager().openDatabaseSynchronously());
  auto database = openDefault();
  ASSERT_TRUE(database);
  auto night = Sleep::fetch(1'000'000, *database);
  ASSERT_TRUE(night);
  EXPECT_EQ(night->endDate(), 2'000'000);
  EXPECT_EQ(night->userNumberInDevice(), 3);
  EXPECT_EQ(night->measurementLocalDateFrom(), 1'000'000 - kHourMs);
  EXPECT_EQ(night->measurementLocalDateTo(), 2'000'000 - kHourMs);
  EXPECT_EQ(night->updatedTimestamp(), 9);
  EXPECT_EQ(night->syncTimestamp(), 8);
  EXPECT_EQ(night->totalSleepTime(), 0);
  EXPECT_EQ(night->deviceModel(), "");
  EXPECT_FALSE(night->isHealthAppSynced());
}

TEST_F(SleepRecordTest, AWrongDatabaseKeyStopsNothing) {
  database_.reset();
  ASSERT_NO_FATAL_FAILURE(useDatabaseOfAnotherKey([&](platform::db::Database& keyed) {
    Sleep night;
    night.setTotalSleepTime(1);
    ASSERT_TRUE(keyed.write([&] { keyed.add(night); }));
  }));

  EXPECT_TRUE(sleepManager().unsyncedSleepRecordDictionaries(-1).empty());
  EXPECT_FALSE(sleepManager().hasUnsyncedSleepRecords());
  sleepManager().markSleepRecordsSynced(Array{Value(Dictionary{{"measurementDateFrom", 0}})});
  const SleepDownloadSave save = sleepManager().saveDownloadedSleepRecords(
      Array{Value(Dictionary{{"measurementDateFrom", Value(int64_t{1})}})}, true);
  EXPECT_EQ(save.written, 0u);
  EXPECT_FALSE(save.committed()) << "the download's cursor waits";
  std::optional<bool> committed;
  VitalDataManager::shared().saveDownloadedRecords(
      Array{Value(Dictionary{{"measurementDateFrom", Value(int64_t{1})}})},
      VitalDataCategory::sleep, false, [&](bool answer) { committed = answer; });
  EXPECT_EQ(committed, false) << "the synchronisation hears that nothing was stored";
  EXPECT_TRUE(
      sleepManager().fetchSleepRecords(platform::Date(0), platform::Date::now(), true).empty());
  EXPECT_TRUE(Sleep::fetchHealthAppUnsynced().empty());
}

}  // namespace
}  // namespace apptest
