// The temperature record and its data manager on the app's default database: the cloud form both
// ways, thermometer readings (time, offset, range, device texts), the valid-reading queries, the
// walk that stores lists with de-duplication, the upload selection and its marking, downloads,
// the graph's visible window, the unit switch and a database that does not open.
#include <gtest/gtest.h>

#include <cmath>

#include "data/PendingSync.h"
#include "data/Temperature.h"
#include "data/TemperatureVitalDataModel.h"
#include "data/UserProfile.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/AppRecords.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/LastSyncTimestamp.h"
#include "user/UserProfileManager.h"
#include "vitals/temperature/TemperatureDataManager.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using namespace vantaline;

// Nine hours in milliseconds (9 × 3,600 × 1,000). Added to a start instant it gives the Tokyo
// wall-clock time that the tests store as measurementLocalDate.
constexpr int64_t kTokyoOffset = 32'400'000;

TemperatureDataManager& temperatureManager() {
  return TemperatureDataManager::shared();
}

// Start is in whole seconds here, while the record keeps milliseconds, so a start of 100 becomes a
// startDate of 100,000. Leaving out the start or the level exercises the record's fallbacks: start
// 0 and levelKey -1.
TemperatureVitalDataModel thermometerModel(std::optional<int64_t> startSeconds,
                                           std::optional<int64_t> level = std::nullopt) {
  TemperatureVitalDataModel m;
  m.startDate = startSeconds;
  m.temperature = 98.6;
  m.temperatureUnit = 1;
  m.temperatureInCelsius = 37.0;
  m.temperatureLevel = level;
  m.sequence = 12;
  return m;
}

// The local name is in capitals on purpose: the record is expected to hold it in lower case. The
// displayName entry is what ends up as deviceModel.
const Dictionary kThermometerInfo{{"deviceLocalName", Value("MODEL_TQ_415D_K")},
                                  {"deviceSerialID", Value("SN-4")},
                                  {"displayName", Value("Sound Thermometer")}};

class TemperatureRecordTest : public VitalDataTest {
 protected:
  // Start and local time are separate parameters, so a test can store a pair that does not fit the
  // zone. The update policy makes a second call with the same start replace the first reading
  // instead of adding another.
  Temperature stored(int64_t start, int64_t mld, bool deleted = false, double celsius = 36.6) {
    Temperature reading;
    reading.setStartDate(start);
    reading.setTimeZone("32400");
    reading.setMeasurementLocalDate(mld);
    reading.setTemperatureInCelsius(celsius);
    reading.setTemperature(celsius);
    reading.setIsDelete(deleted);
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void and this helper returns the reading.
    EXPECT_TRUE(
        database_->write([&] { database_->add(reading, platform::db::UpdatePolicy::all); }));
    return reading;
  }
  // Looks up by start in milliseconds. The refresh comes first so that commits made elsewhere are
  // visible to the lookup; an empty result means that no reading has this start.
  std::optional<Temperature> find(int64_t start) {
    database_->refresh();
    return Temperature::first(start, *database_);
  }
  // Runs the walk and the clock until it answers.
  std::optional<bool> walk(std::vector<Temperature> readings) {
    // The callback shares ownership of the answer, so it still writes to live memory if it arrives
    // after the wait has given up. A walk that never answers returns an empty optional, which
    // callers can tell from a false answer.
    auto answer = std::make_shared<std::optional<bool>>();
    temperatureManager().saveReadings(std::move(readings), [answer](bool ok) { *answer = ok; });
    clock_->clock().runUntil([answer] { return answer->has_value(); }, 60.0);
    return *answer;
  }
};

TEST_F(TemperatureRecordTest, TheCloudFormBothWays) {
  // 98.6 F typed by hand: Celsius unrounded, and its text reads back to the same double.
  Temperature typed;
  typed.setStartDate(1'699'992'000'123);
  typed.setIsManual(true);
  typed.setTemperature(98.6);
  typed.setTemperatureUnit(1);
  typed.setTemperatureInCelsius(Temperature::celsius(98.6, 1));
  // Exact comparison of doubles is intended: the expected value uses the same order of operations,
  // so any rounding step inside the conversion would show up here.
  EXPECT_EQ(typed.temperatureInCelsius(), (98.6 - 32) * 5 / 9);
  const Dictionary sent = typed.uploadDictionary();
  EXPECT_EQ(std::stod(sent.get("temperatureInCelsius").stringValue()), (98.6 - 32) * 5 / 9);
  // Rebuilds a reading from its own upload, so a key written in one form and read in another would
  // break the round trip.
  const Temperature back(sent);
  EXPECT_EQ(back.temperatureInCelsius(), typed.temperatureInCelsius());
  EXPECT_EQ(back.startDate(), typed.startDate()) << "measurementDate as a number";
  EXPECT_TRUE(back.isManual());

  Temperature reading;
  reading.setStartDate(1'699'992'000'123);
  reading.setTemperatureInCelsius(37);
  reading.setTemperature(37);
  reading.setTransferDate(1'699'992'100'000);
  // Two units for the same offset: this text is in seconds, while timeZoneDevice below is in
  // minutes (-300 × 60 = -18,000).
  reading.setTimeZone("-18000");
  reading.setSequenceNumber(12);
  reading.setTimeZoneDevice(-300);
  // Derives the local time from start and zone, so both must be set before this call:
  // 1,699,992,000,123 - 18,000 × 1,000 = 1,699,974,000,123, the value expected in the JSON below.
  reading.updateMeasurementLocalDate();
  reading.setIsDelete(true);
  reading.setDeviceLocalName("model_tq_415d_k");
  reading.setDeviceModel("Sound Thermometer");
  reading.setDeviceSerialID("SN-4");
  reading.setUserNumberInDevice(1);
  reading.setDataSource("com.example.health");
  reading.setAppData("AH");
  reading.setCreatedDate(1'699'992'200'000);
  reading.setApp("TD");
  // Kept mutable because two entries are taken out before the exact comparison. They are checked
  // separately: appVersion by presence, phoneIdentifier by its form of 32 lower-case hexadecimal
  // digits.
  Dictionary upload = reading.uploadDictionary();
  EXPECT_TRUE(upload.contains("appVersion"));
  const std::string phone = upload.get("phoneIdentifier").stringValue();
  EXPECT_EQ(phone.size(), 32u);
  EXPECT_EQ(phone.find_first_not_of("0123456789abcdef"), std::string::npos);
  upload.erase("appVersion");
  upload.erase("phoneIdentifier");
  // Comparing serialized text pins the key order and the type of each value as well. Dates, unit
  // and levelKey travel as numbers; temperatures, flags, sequence and user number travel as text.
  // The app value "TD" set above is not part of the upload.
  EXPECT_EQ(*platform::Json::serialize(Value(upload)),
            R"({"measurementDate":1699992000123,"temperatureInCelsius":"37.0",)"
            R"("temperature":"37.0","deviceTemperatureUnit":0,"transferDate":1699992100000,)"
            R"("timeZone":"-18000","sequenceNo":"12","timeZoneDevice":"-300",)"
            R"("measurementLocalDate":1699974000123,"isManualEntry":"0","deleteFlag":"1",)"
            R"("deviceLocalName":"model_tq_415d_k","deviceModel":"Sound Thermometer",)"
            R"("deviceSerialID":"SN-4","userNumberInDevice":"1","levelKey":-1,)"
            R"("deviceType":"ios","dataSource":"com.example.health","appData":"AH",)"
            R"("platform":"ios","createdDate":1699992200000})");

  // Each case feeds a small dictionary to the constructor and checks just the fields it is about.
  struct Case {
    const char* name;
    Dictionary in;
    std::function<void(const Temperature&)> check;
  };
  const std::vector<Case> cases{
      {"manual as text",
       {{"isManualEntry", Value("1")}},
       [](const Temperature& t) { EXPECT_TRUE(t.isManual()); }},
      {"manual as number",
       {{"isManualEntry", Value(int64_t{1})}},
       [](const Temperature& t) { EXPECT_TRUE(t.isManual()); }},
      {"leading blank",
       {{"temperature", Value(" 36.5")}, {"temperatureInCelsius", Value("36.5")}},
       [](const Temperature& t) {
         // Temperature text is parsed strictly: one leading blank turns the value into 0.0, while
         // the Celsius field beside it is read normally.
         EXPECT_EQ(t.temperature(), 0.0);
         EXPECT_EQ(t.temperatureInCelsius(), 36.5);
       }},
      {"no levelKey, no user",
       {},
       [](const Temperature& t) {
         // Defaults for an empty dictionary. An absent level is -1, not 0, and the user number is
         // 0, whereas a thermometer reading gets user 1. With syncTimestamp 0 and updatedTimestamp
         // at the current clock time, the reading starts out as changed and not synchronised.
         EXPECT_EQ(t.levelKey(), -1);
         EXPECT_EQ(t.userNumberInDevice(), 0);
         EXPECT_EQ(t.startDate(), 0);
         EXPECT_EQ(t.syncTimestamp(), 0);
         EXPECT_EQ(t.updatedTimestamp(), kNowMs);
       }},
      {"text forms",
       {{"measurementDate", Value("1699992000123")},
        {"timeZoneDevice", Value("-300")},
        {"sequenceNo", Value(" 7x")},
        {"deleteFlag", Value("1")},
        {"userNumberInDevice", Value("2")}},
       [](const Temperature& t) {
         // The start is accepted as text here. Marking an upload is stricter and skips entries
         // whose measurementDate is text.
         EXPECT_EQ(t.startDate(), 1'699'992'000'123);
         EXPECT_EQ(t.timeZoneDevice(), -300);
         // Sequence numbers are parsed leniently, unlike temperatures: in " 7x" the blank and the
         // trailing letter are ignored and 7 remains.
         EXPECT_EQ(t.sequenceNumber(), 7);
         EXPECT_TRUE(t.isDelete());
         EXPECT_EQ(t.userNumberInDevice(), 2);
       }},
      {"other types",
       {{"levelKey", Value("1")}, {"deviceModel", Value(int64_t{3})}},
       [](const Temperature& t) {
         // These two fields are not converted between types: a level sent as text and a model sent
         // as a number both fall back to their defaults.
         EXPECT_EQ(t.levelKey(), -1);
         EXPECT_EQ(t.deviceModel(), "");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(Temperature(c.in));
  }
}

TEST_F(TemperatureRecordTest, ThermometerReadings) {
  // Division to whole seconds comes first because the model holds seconds; the expected startDate
  // is therefore start × 1000 and not kNowMs less an hour.
  const int64_t start = kNowMs / 1000 - 3600;
  const Temperature tokyo(thermometerModel(start), kThermometerInfo);
  EXPECT_EQ(tokyo.startDate(), start * 1000);
  EXPECT_EQ(tokyo.timeZone(), "32400");
  // The local time is the start moved by the zone's offset, so it is nine hours ahead of
  // startDate.
  EXPECT_EQ(tokyo.measurementLocalDate(), start * 1000 + kTokyoOffset);
  EXPECT_EQ(tokyo.temperature(), 98.6);
  EXPECT_EQ(tokyo.temperatureUnit(), 1);
  EXPECT_EQ(tokyo.temperatureInCelsius(), 37.0);
  EXPECT_EQ(tokyo.levelKey(), -1);
  EXPECT_EQ(tokyo.sequenceNumber(), 12);
  EXPECT_EQ(tokyo.userNumberInDevice(), 1);
  EXPECT_EQ(tokyo.transferDate(), kNowMs);
  EXPECT_EQ(tokyo.createdDate(), kNowMs);
  EXPECT_EQ(tokyo.deviceLocalName(), "model_tq_415d_k");
  EXPECT_EQ(tokyo.deviceSerialID(), "SN-4");
  EXPECT_EQ(tokyo.deviceModel(), "Sound Thermometer");
  // A missing start becomes 0 and not the current time. Stored readings rely on this: start 0 is
  // the key under which such a reading is found, marked as deleted.
  EXPECT_EQ(Temperature(thermometerModel(std::nullopt), std::nullopt).startDate(), 0);
  // The seconds fit in 64 bits, but multiplying by 1000 would pass the limit about a hundredfold.
  // The result is 0, the same as for a missing start.
  EXPECT_EQ(Temperature(thermometerModel(INT64_MAX / 10), std::nullopt).startDate(), 0)
      << "overflow";
  EXPECT_EQ(Temperature(thermometerModel(start), std::nullopt).deviceModel(), "");

  // Taken 1 July in New York, stored in December: the summer offset of its own moment.
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  // The clock has to stand in winter for this check to mean anything: New York is then at -18,000
  // seconds, so using the current offset would miss the expected -14,400 by an hour.
  clock_->clock().setWallTime(platform::Date(1702209600.0));  // 2023-12-10
  const Temperature summer(thermometerModel(1'688'214'600), std::nullopt);
  EXPECT_EQ(summer.timeZone(), "-14400");
  EXPECT_EQ(summer.measurementLocalDate(), 1'688'214'600'000 - 14'400'000);
}

TEST_F(TemperatureRecordTest, TransfersStoreAfterTheirCommit) {
  // The optional around the result separates "not answered yet" from "answered with a failure",
  // which is why the checks below test both levels.
  std::optional<platform::Result<void>> answer;
  // The return value and the callback say different things: false means no work was started, yet
  // the callback has already reported success by the time the call returns, with no wait in
  // between.
  EXPECT_FALSE(temperatureManager().saveDownloadedReadings(
      {thermometerModel(1)}, Array(), std::nullopt, false, [&](auto r) { answer = r; }))
      << "no device information: nothing ran";
  ASSERT_TRUE(answer && *answer);
  answer.reset();
  const int64_t start = kNowMs / 1000 - 60;
  // Three models with different fates: a normal one, one without a start that is stored under 0 as
  // deleted, and one a minute earlier carrying level 1.
  ASSERT_TRUE(temperatureManager().saveDownloadedReadings(
      {thermometerModel(start), thermometerModel(std::nullopt), thermometerModel(start - 60, 1)},
      Array(), kThermometerInfo, false, [&](auto r) { answer = r; }));
  waitForWrites();
  ASSERT_TRUE(answer && *answer);
  // Stops the test if the reading is absent, since the next line dereferences the optional.
  ASSERT_TRUE(find(0));
  EXPECT_TRUE(find(0)->isDelete());
  EXPECT_EQ(find((start - 60) * 1000)->levelKey(), 1);
  database_->refresh();
  EXPECT_EQ(Temperature::fetchValidReadings(*database_)->startDate(), start * 1000);
  // Of the three stored readings one is deleted and one has level 1, which the true argument
  // filters out, leaving a single result.
  EXPECT_EQ(Temperature::readings(0, kNowMs, true, *database_)->size(), 1u) << "high marker hidden";
  // A transfer of the same start replaces the stored reading.
  auto again = thermometerModel(start);
  // Only the Celsius value differs, so finding 36.1 afterwards proves that a transfer overwrites.
  // The list walk in saveReadings behaves differently and keeps the stored values.
  again.temperatureInCelsius = 36.1;
  temperatureManager().saveDownloadedReadings({again}, Array(), kThermometerInfo, false);
  waitForWrites();
  EXPECT_EQ(find(start * 1000)->temperatureInCelsius(), 36.1);
}

TEST_F(TemperatureRecordTest, QueriesOfValidReadings) {
  // With nothing stored the queries return no value at all. Once a deleted reading exists, the
  // range query below returns an empty list instead, so callers have to handle both.
  EXPECT_FALSE(Temperature::fetchValidReadings(*database_));
  EXPECT_FALSE(Temperature::fetch(12, false, *database_));
  EXPECT_FALSE(Temperature::readings(0, kNowMs, true, *database_));
  EXPECT_FALSE(Temperature::allReadings(true, *database_));
  stored(kNowMs - 7'200'000, kNowMs - 7'200'000 + kTokyoOffset, true);
  EXPECT_FALSE(Temperature::fetchValidReadings(*database_)) << "only deleted ones";
  EXPECT_TRUE(Temperature::readings(0, kNowMs, true, *database_)->empty());

  // 20:00 tonight in Tokyo is valid at once (the wall-clock bound, not the instant).
  const int64_t evening = 1'700'046'000'000;  // 2023-11-15 20:00 +09:00
  stored(evening, evening + kTokyoOffset);
  // A day ahead of the clock, so it must not be returned as the latest valid reading, although
  // allReadings still lists it, and lists it first.
  const int64_t tomorrow = kNowMs + 86'400'000;
  stored(tomorrow, tomorrow + kTokyoOffset);
  stored(12345, 12345 + kTokyoOffset);
  EXPECT_EQ(Temperature::fetchValidReadings(*database_)->startDate(), evening);
  // Three readings that are not deleted are stored by now, but only two are counted.
  EXPECT_EQ(Temperature::readings(0, tomorrow + 1, false, *database_)->size(), 2u);
  EXPECT_EQ(Temperature::allReadings(false, *database_)->front().startDate(), tomorrow);
  // This form of fetch takes whole seconds: the stored 12,345 ms is found as 12. The two-argument
  // form further down takes the local time in milliseconds instead.
  EXPECT_EQ(Temperature::fetch(12, false, *database_)->startDate(), 12345);
  EXPECT_FALSE(Temperature::fetch(12, true, *database_));
  EXPECT_TRUE(Temperature::fetch(evening + kTokyoOffset, *database_));

  std::optional<std::vector<Temperature>> async;
  Temperature::fetchValidReadingsAsync(true, [&](std::vector<Temperature> r) { async = r; });
  // The callback runs only when the clock is driven, so the test has to pump it before looking at
  // the result.
  clock_->clock().runUntil([&] { return async.has_value(); }, 60.0);
  ASSERT_TRUE(async);
  ASSERT_EQ(async->size(), 2u);
  // Oldest first, the reverse of allReadings, whose front is the newest reading.
  EXPECT_EQ(async->front().startDate(), 12345);
  // The readings handed to the callback are detached from the database, so they do not follow
  // later changes to the stored ones.
  EXPECT_FALSE(async->front().isManaged());

  // The health-store flag; a reading not stored answers false at once.
  std::vector<bool> answers;
  Temperature::setHealthAppSyncedAsync(*find(evening), true,
                                       [&](bool ok) { answers.push_back(ok); });
  Temperature missing;
  missing.setStartDate(5);
  Temperature::setHealthAppSyncedAsync(missing, true, [&](bool ok) { answers.push_back(ok); });
  // The second request is answered first: the unknown start 5 yields false during the call, while
  // the stored reading's answer waits for the clock. The final order is therefore false, then
  // true.
  EXPECT_EQ(answers, std::vector<bool>{false});
  clock_->clock().runUntil([&] { return answers.size() == 2; }, 60.0);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_TRUE(find(evening)->isHealthAppSynced());

  // Deleting marks and re-sends.
  auto reading = *find(evening);
  // Marking has to happen inside a write. It sets the delete flag and also clears the health-store
  // flag and the sync time, so that the deletion itself is sent.
  ASSERT_TRUE(database_->write([&] { Temperature::markDeleted(reading, *database_); }));
  EXPECT_TRUE(find(evening)->isDelete());
  EXPECT_FALSE(find(evening)->isHealthAppSynced());
  EXPECT_EQ(find(evening)->syncTimestamp(), 0);
}

TEST_F(TemperatureRecordTest, ListsAreStoredOnceInOrder) {
  const int64_t base = kNowMs - 86'400'000;
  stored(base, base + kTokyoOffset);
  const int64_t syncedAt = find(base)->updatedTimestamp();
  ASSERT_TRUE(database_->write([&] {
    auto r = *Temperature::first(base, *database_);
    // Makes the reading count as synchronised. Without this its sync time would already be 0, and
    // the reset expected after the walk would prove nothing.
    r.setSyncTimestamp(syncedAt);
  }));
  auto make = [](int64_t start, int64_t mld, double celsius) {
    Temperature t;
    t.setStartDate(start);
    t.setMeasurementLocalDate(mld);
    t.setTemperatureInCelsius(celsius);
    return t;
  };
  // Moves the clock by five seconds so that a refreshed updatedTimestamp can be told from the one
  // set when the reading was first stored.
  clock_->clock().setWallTime(platform::Date((kNowMs + 5000) / 1000.0));
  // An empty list still gets an answer, and it is a success.
  EXPECT_EQ(walk({}), std::optional<bool>(true));
  // The walk compares both start and local time. The first entry is new; the second shares the
  // first one's local time, so the comparison also covers entries of the same list; the third has
  // the start of a stored reading, so its 39.0 is ignored and only the sync and change times are
  // touched.
  EXPECT_EQ(walk({make(base + 1000, base + 1000 + kTokyoOffset, 36.1),
                  make(base + 2000, base + 1000 + kTokyoOffset, 36.2),  // same local time: dropped
                  make(base, base + 5, 39.0)}),                         // same start: re-sent
            std::optional<bool>(true));
  EXPECT_EQ(find(base + 1000)->temperatureInCelsius(), 36.1);
  EXPECT_FALSE(find(base + 2000));
  EXPECT_EQ(find(base)->temperatureInCelsius(), 36.6) << "stored values stay";
  EXPECT_EQ(find(base)->syncTimestamp(), 0);
  EXPECT_EQ(find(base)->updatedTimestamp(), kNowMs + 5000);

  // The older app's readings: told apart by their start alone, answered after the commit.
  int answers = 0;
  std::optional<platform::Result<void>> migrated;
  temperatureManager().saveMigratedReadings(
      {make(base + 3000, base + 1000 + kTokyoOffset, 36.0), make(base, base + 7, 39.5)},
      [&](platform::Result<void> result) {
        ++answers;
        migrated = result;
      });
  waitForWrites();
  EXPECT_EQ(answers, 1);
  ASSERT_TRUE(migrated && *migrated);
  ASSERT_TRUE(find(base + 3000)) << "another moment of a stored local time is another reading";
  EXPECT_EQ(find(base + 3000)->temperatureInCelsius(), 36.0);
  EXPECT_EQ(find(base)->temperatureInCelsius(), 36.6) << "a stored start keeps its values";
}

// The upload's three selections: the readings that are not historic (the health store's among
// them), the historic ones, and every changed one; none measured after tomorrow.
TEST_F(TemperatureRecordTest, TheUploadsThreeSelections) {
  // Puts the last sync 100 seconds back, earlier than the readings stored below, so that they
  // count as changed since then.
  platform::UserDefaults::standard()->setInteger(kNowMs - 100'000,
                                                 *lastSyncKey(VitalDataCategory::temperature));
  stored(kNowMs - 5000, kNowMs - 5000 + kTokyoOffset);  // own
  Temperature historic = stored(kNowMs - 4000, kNowMs - 4000 + kTokyoOffset);
  Temperature imported = stored(kNowMs - 3000, kNowMs - 3000 + kTokyoOffset);
  const int64_t later = kNowMs + 2 * 86'400'000;
  Temperature afterTomorrow = stored(later, later + kTokyoOffset);
  ASSERT_TRUE(database_->write([&] {
    // Objects fetched inside the write are live, so setting a property on them changes the stored
    // reading without a further add.
    Temperature::first(kNowMs - 4000, *database_)->setIsHistoricData(true);
    auto fromStore = *Temperature::first(kNowMs - 3000, *database_);
    fromStore.setAppData("AH");
    fromStore.setIsHealthAppSynced(true);
    // The reading two days ahead is made historic too, so the historic selection would contain it
    // if the date bound were not applied there.
    Temperature::first(later, *database_)->setIsHistoricData(true);
  }));
  // Runs one selection without a limit (-1) and reduces it to start times. They are sorted because
  // the order of the selection is not what is being checked.
  auto starts = [&](bool historic, bool changedOnly) {
    std::vector<int64_t> found;
    for (const Value& entry : temperatureManager().fetchUnsyncedReadings(-1, historic, changedOnly))
      found.push_back(entry.asDictionary()->get("measurementDate").integerValue());
    std::sort(found.begin(), found.end());
    return found;
  };
  struct Case {
    bool historic, changedOnly;
    std::vector<int64_t> starts;
  };
  // With changedOnly set, the historic flag makes no difference: both of the last two rows expect
  // all three readings.
  for (const auto& c : std::vector<Case>{
           {false, false, {kNowMs - 5000, kNowMs - 3000}},
           {true, false, {kNowMs - 4000}},
           {false, true, {kNowMs - 5000, kNowMs - 4000, kNowMs - 3000}},
           {true, true, {kNowMs - 5000, kNowMs - 4000, kNowMs - 3000}},
       })
    EXPECT_EQ(starts(c.historic, c.changedOnly), c.starts)
        << "historic " << c.historic << ", changed " << c.changedOnly;
  EXPECT_EQ(temperatureManager().fetchUnsyncedReadings(1, false, true).size(), 1u);
}

TEST_F(TemperatureRecordTest, UploadSelectionDownloadsAndMarking) {
  platform::UserDefaults::standard()->setInteger(kNowMs - 100'000,
                                                 *lastSyncKey(VitalDataCategory::temperature));
  stored(kNowMs - 5000, kNowMs - 5000 + kTokyoOffset);
  stored(kNowMs - 4000, kNowMs - 4000 + kTokyoOffset);
  // Despite its name this is two days ahead, because a reading from tomorrow itself would still be
  // within the bound.
  const int64_t tomorrow = kNowMs + 2 * 86'400'000;
  stored(tomorrow, tomorrow + kTokyoOffset);  // after tomorrow: not offered
  // Changed locally but uploaded since the last sync: not waiting.
  Temperature uploaded = stored(kNowMs - 3000, kNowMs - 3000 + kTokyoOffset);
  ASSERT_TRUE(database_->write([&] {
    auto r = *Temperature::first(kNowMs - 3000, *database_);
    // This sync time is later than the last sync but earlier than the reading's own change time.
    // That is enough to keep it out of the selection, so two readings remain pending.
    r.setSyncTimestamp(kNowMs - 50'000);
  }));

  // The first argument limits the batch: 0 gives nothing, 1 gives one reading and -1 gives
  // everything that is waiting.
  EXPECT_TRUE(temperatureManager().fetchUnsyncedReadings(0, false, false).empty());
  EXPECT_EQ(temperatureManager().fetchUnsyncedReadings(1, false, false).size(), 1u);
  const Array pending = temperatureManager().fetchUnsyncedReadings(-1, false, false);
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_TRUE(temperatureManager().fetchUnsyncedReadings(-1, true, false).empty())
      << "none historic";
  EXPECT_TRUE(temperatureManager().hasUnsyncedReadings());

  // Edited after its batch was read: still pending. Text "measurementDate": skipped.
  ASSERT_TRUE(database_->write([&] {
    auto r = *Temperature::first(kNowMs - 4000, *database_);
    // One millisecond past the clock time at which the batch was read is enough for the marking to
    // leave this reading pending, so the edit is not lost.
    r.setUpdatedTimestamp(kNowMs + 1);
  }));
  temperatureManager().markUploaded(
      Array{Value(Dictionary{{"measurementDate", Value(kNowMs - 5000)}}),
            Value(Dictionary{{"measurementDate", Value(kNowMs - 4000)}})});
  // Same start as the edited reading, but as text. The entry is ignored, and the sync time checked
  // below stays 0.
  temperatureManager().markUploaded(
      Array{Value(Dictionary{{"measurementDate", Value(std::to_string(kNowMs - 4000))}})});
  EXPECT_NE(find(kNowMs - 5000)->syncTimestamp(), 0);
  EXPECT_EQ(find(kNowMs - 4000)->syncTimestamp(), 0);
  EXPECT_EQ(temperatureManager().fetchUnsyncedReadings(-1, false, false).size(), 1u);

  // A downloaded deletion, marked synced: stored deleted and not sent again.
  EXPECT_TRUE(temperatureManager().saveDownloadedReadings(
      {},
      Array{Value(Dictionary{{"measurementDate", Value(int64_t{777})},
                             {"deleteFlag", Value("1")},
                             {"measurementLocalDate", Value(int64_t{777})}}),
            Value(Dictionary{{"temperature", Value("36.0")}})},
      std::nullopt, true));
  // Read back without waiting for writes, so the download must have been committed by the time the
  // call returned.
  EXPECT_TRUE(find(777)->isDelete());
  // The last argument, true, stamps the readings with the current time as synchronised, which
  // keeps a downloaded deletion from being uploaded again.
  EXPECT_EQ(find(777)->syncTimestamp(), kNowMs);
  EXPECT_TRUE(find(0)->isDelete()) << "no start: deleted";
  // Still the one edited reading; neither of the two downloaded deletions has joined the
  // selection.
  EXPECT_EQ(temperatureManager().fetchUnsyncedReadings(-1, false, false).size(), 1u);
  // A download does not overwrite a newer pending edit.
  temperatureManager().saveDownloadedReadings(
      {},
      Array{Value(Dictionary{{"measurementDate", Value(kNowMs - 4000)},
                             {"temperatureInCelsius", Value("39.9")}})},
      std::nullopt, true);
  // 36.6 is the value the fixture stored; the downloaded 39.9 was refused because the local edit
  // is still waiting to be sent.
  EXPECT_EQ(find(kNowMs - 4000)->temperatureInCelsius(), 36.6);
  (void)uploaded;
}

TEST_F(TemperatureRecordTest, DownloadsTakeTheCloudsTimeOfChange) {
  // A stored, synchronised reading last changed at kNowMs - 10,000.
  auto storedSynced = [&](int64_t start) {
    Temperature r = stored(start, start + kTokyoOffset);
    ASSERT_TRUE(database_->write([&] {
      auto s = *Temperature::first(start, *database_);
      s.setUpdatedTimestamp(kNowMs - 10'000);
      // Equal change and sync times mean there is no pending edit. Otherwise the download would be
      // refused and the cases could not compare timestamps.
      s.setSyncTimestamp(kNowMs - 10'000);
    }));
  };
  struct Case {
    const char* name;
    bool storedBefore;
    // A Value and not an integer, so that one case can send the time as text.
    Value modified;
    int64_t updated;
  };
  // The stored change time is kNowMs - 10,000. A cloud time of kNowMs - 5,000 is newer and is
  // kept; kNowMs - 20,000 is older, so the reading keeps the time it was constructed, kNowMs.
  // Without a stored reading the cloud time is not used at all.
  const Case cases[] = {
      {"cloud newer: its time", true, Value(kNowMs - 5'000), kNowMs - 5'000},
      {"cloud older: construction time", true, Value(kNowMs - 20'000), kNowMs},
      {"cloud time as text: construction time", true, Value(std::to_string(kNowMs - 5'000)),
       kNowMs},
      {"nothing stored: construction time", false, Value(kNowMs - 5'000), kNowMs},
  };
  int64_t start = kNowMs - 1'000'000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a start of its own, a minute apart, so that a reading saved by an earlier
    // case cannot count as already stored in a later one.
    start += 60'000;
    if (c.storedBefore)
      storedSynced(start);
    ASSERT_TRUE(temperatureManager().saveDownloadedReadings(
        {},
        Array{Value(Dictionary{{"measurementDate", Value(start)},
                               {"temperatureInCelsius", Value("37.1")},
                               {"modifiedDate", c.modified}})},
        std::nullopt, true));
    const auto saved = find(start);
    ASSERT_TRUE(saved);
    // The downloaded value is taken in all four cases, even when the cloud's time is older; only
    // the change time depends on the comparison.
    EXPECT_EQ(saved->temperatureInCelsius(), 37.1);
    EXPECT_EQ(saved->updatedTimestamp(), c.updated);
  }
}

TEST_F(TemperatureRecordTest, TheGraphWindow) {
  // Start and local time are equal here because the window is compared in local time.
  auto at = [](int64_t mld) {
    Temperature t;
    t.setStartDate(mld);
    t.setMeasurementLocalDate(mld);
    return t;
  };
  constexpr int64_t hour = 3'600'000;
  const std::vector<Temperature> two{at(9 * hour), at(11 * hour)};
  const std::vector<Temperature> five{at(hour), at(2 * hour), at(3 * hour), at(4 * hour),
                                      at(5 * hour)};
  struct Case {
    const char* name;
    int64_t from, to;
    // Points at the lists declared around this table, which must therefore outlive it.
    const std::vector<Temperature>* list;
    std::vector<int64_t> expected;
  };
  const std::vector<Temperature> none;
  // In the first case nothing lies between 10:00 and 10:30, but widening by 2.4 h gives about 7.6
  // h to 12.9 h, which takes in 9 h and 11 h. The second is a window of zero length on a reading:
  // it returns that reading and one neighbour on each side, not the one at 4 h. A window far from
  // all readings stays empty.
  const std::vector<Case> cases{
      {"widened by 2.4 h", 10 * hour, 10 * hour + hour / 2, &two, {9 * hour, 11 * hour}},
      {"second of five", 2 * hour, 2 * hour, &five, {hour, 2 * hour, 3 * hour}},
      {"all of five", 0, 10 * hour, &five, {hour, 2 * hour, 3 * hour, 4 * hour, 5 * hour}},
      {"empty list", 0, 10 * hour, &none, {}},
      {"far outside", 100 * hour, 101 * hour, &five, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int64_t> got;
    for (const auto& t : TemperatureDataManager::windowReadings(c.from, c.to, *c.list))
      got.push_back(t.measurementLocalDate());
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(TemperatureRecordTest, TheUnitSwitch) {
  temperatureManager().toggleTemperatureUnit();  // no profile: nothing happens
  const std::string profile = "temperature@example.com";
  UserProfileManager::setCurrentUserEmail(profile);
  UserProfile stored;
  // The address must equal the current user's, since that is how the profile to switch is found.
  stored.setEmailAddress(profile);
  ASSERT_TRUE(database_->write([&] { database_->add(stored, platform::db::UpdatePolicy::all); }));
  // Two switches in a row: the fresh profile goes to 1 and then back to 0, so the method toggles
  // instead of setting a fixed unit.
  for (int64_t expected : {1, 0}) {
    temperatureManager().toggleTemperatureUnit();
    database_->refresh();
    EXPECT_EQ(UserProfile::fetch(profile)->temperatureUnit(), expected);
  }
}

}  // namespace
}  // namespace apptest
