// Medication schedules and intakes: their cloud dictionaries both ways, the local-day window of
// intakes, the day's medications and intake entries, the upload lists and what accepted uploads
// and downloads do to the stored records, the medication reminders and their merge from the older
// reminder list, and the medicine list file.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/Milliseconds.h"
#include "data/UserAppSettings.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/mydevices/ConnectedDevicesViewModel.h"
#include "medication/MedicationManager.h"
#include "medication/MedicationReading.h"
#include "medication/MedicationViewModel.h"
#include "medication/UserMedication.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "tests/AnalyticsTestSupport.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::MedicationManager;
using vantaline::MedicationReading;
using vantaline::ReminderDay;
using vantaline::ReminderSkipState;
using vantaline::ReminderTime;
using vantaline::UserMedication;

// Monday's midnight plus 8 * 3'600'000 = 28'800'000 ms. The fixture's clock stands at this moment,
// so "now" in these tests is 08:00 exactly.
constexpr int64_t kMedMonday8 = 1'699'862'400'000;  // Monday 2023-11-13 08:00 UTC
constexpr int64_t kMedMondayStart = 1'699'833'600'000;
constexpr int64_t kMedHour = 3'600'000;
constexpr int64_t kMedDay = 24 * kMedHour;

// Runs the medication records and their manager without screens. The clock stands at Monday 08:00
// UTC and a user is signed in; the helpers build schedules and intakes and write them straight
// into the database, so a test starts from known records and then looks at what the manager or the
// record class makes of them. Work that the manager hands to queues becomes visible after
// runQueues.
class MedicationDataTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first and torn down last, because the sign-in, the clock and the
    // database used here rest on it.
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("UTC"));
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kMedMonday8 / 1000.0));
    signIn("medication@example.com");
    MedicationManager::shared().resetForTesting();
  }
  void TearDown() override {
    // The shared manager is cleared and the zone released before the base fixture goes, since some
    // tests here choose zones of their own.
    MedicationManager::shared().resetForTesting();
    platform::TimeZone::setDefault(std::nullopt);
    AnalyticsAppTest::TearDown();
  }
  // Opens a handle on each call. A failed opening is reported here and returns null, which the
  // callers do not check again.
  static std::shared_ptr<platform::db::Database> database() {
    auto opened = platform::db::Database::open();
    EXPECT_TRUE(opened) << opened.error().description();
    return opened ? *opened : nullptr;
  }
  // The clock's queues are drained first, so that whatever they post to the main loop still runs
  // in the second line. Turning the two around could leave such results waiting.
  static void runQueues() {
    platform::Clock::virtualClock()->runUntilIdle();
    platform::RunLoop::main().runUntilIdle();
  }
  // A schedule from `start` without end, on the given weekdays, with its times (hh, mm).
  static UserMedication medication(const std::string& medicineID,
                                   int64_t start,
                                   std::vector<std::string> days,
                                   std::vector<std::pair<int, int>> times,
                                   int64_t frequency = -1) {
    // The id is put together as medicine id, underscore and start, the same form a received
    // schedule gets: "m" with start 77 is "m_77". Intakes refer to a schedule by this id, so two
    // schedules of one medicine stay apart by their start.
    UserMedication m;
    m.setMedicineID(medicineID);
    m.setMedicineName(medicineID + " name");
    m.setStartDate(start);
    m.setId(medicineID + "_" + std::to_string(start));
    std::vector<ReminderDay> entries;
    // Only the named weekdays get an entry, each switched on; the other days are absent, not
    // stored as switched off.
    for (const std::string& day : days)
      entries.emplace_back(std::nullopt, day, true, ReminderSkipState::none);
    m.setReminderDays(entries);
    std::vector<ReminderTime> list;
    for (auto [h, mm] : times)
      list.emplace_back(h, mm);
    m.setReminderTime(list);
    // A negative frequency means one dose for each time. A given count is kept even when it
    // differs from the times, as with 3 doses and two times, and 0 is a real count too.
    m.setFrequencyDay(frequency < 0 ? static_cast<int64_t>(times.size()) : frequency);
    return m;
  }
  static void storeMedication(UserMedication m) {
    auto db = database();
    ASSERT_TRUE(db->write([&] { db->add(m, platform::db::UpdatePolicy::all); }));
  }
  // Both times are the same moment, as for an intake that was never edited, and the id is formed
  // from it: "m" at 5 is "m_5". The zone is a text of seconds from UTC. No sync time is set, so
  // the intake counts as not yet sent.
  static MedicationReading intake(const std::string& medicationId,
                                  int64_t at,
                                  const char* status,
                                  const char* zone = "0") {
    MedicationReading r;
    r.setMedicationId(medicationId);
    r.setConsumedTime(at);
    r.setOriginalConsumedTime(at);
    r.setReadingId(medicationId + "_" + std::to_string(at));
    r.setStatus(status);
    r.setTimeZone(zone);
    return r;
  }
  // The default change time is one second before the fixture's clock, so the intake was changed
  // before the call under test began. Tests pass a later value, or set one afterwards, to stand
  // for a change made meanwhile.
  static void storeIntake(MedicationReading r, int64_t updated = kMedMonday8 - 1000) {
    auto db = database();
    r.setUpdatedTimestamp(updated);
    ASSERT_TRUE(db->write([&] { db->add(r, platform::db::UpdatePolicy::all); }));
  }
  // Sorted, so that comparisons do not depend on the order in which the database returns the
  // records. The order is that of text, not of time.
  static std::vector<std::string> storedReadingIds() {
    std::vector<std::string> ids;
    for (const auto& r : database()->objects<MedicationReading>().toVector())
      ids.push_back(r.readingId());
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // The identifiers of the requests now filed with the notification centre, in text order:
  // "..._20_0" comes before "..._8_0", because '2' sorts before '8'.
  static std::vector<std::string> pending() {
    std::vector<std::string> ids;
    for (const auto& request : platform::UserNotificationCenter::current().pendingRequests())
      ids.push_back(request.identifier);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // The setting is stored under the current user's address, so it has to follow the sign-in of
  // SetUp.
  static void switchNotificationsOn() {
    vantaline::UserAppSettings settings;
    settings.setEmailAddress(vantaline::UserProfileManager::currentUserEmail());
    settings.setNotification(true);
    store(settings);
  }
};

// --- Cloud dictionaries ---

TEST_F(MedicationDataTest, AReceivedIntakeIsKeyedByItsMedicationAndFirstTime) {
  // The record's own readingId is ignored: medicine "m1" and first time 123 give "m1_123". Keyed
  // this way, a later edit of consumedTime still meets the same stored intake.
  const auto r = MedicationReading::fromDictionary(Dictionary{{"readingId", Value("other")},
                                                              {"medicineId", Value("m1")},
                                                              {"originalConsumedTime", Value(123)},
                                                              {"consumedTime", Value("456")},
                                                              {"status", Value("taken?")}});
  EXPECT_EQ(r.readingId(), "m1_123");
  EXPECT_EQ(r.medicationId(), "m1");
  EXPECT_EQ(r.consumedTime(), 0) << "a text is not an integer";
  EXPECT_EQ(r.status(), "taken?") << "kept as it came";
  // The status is kept as text, and a text outside the known ones gives no value when it is
  // converted, so code that reads a status has to allow for that.
  EXPECT_FALSE(vantaline::medicationReadingStatusFromRawValue(r.status()));
  EXPECT_EQ(r.timeZone(), "");
}

TEST_F(MedicationDataTest, AReceivedScheduleGetsItsIdentityDeletionAndTimes) {
  struct Case {
    const char* combined;
    std::string id;
    std::string medicine;
  };
  // The combined key becomes the id as it stands. "abc_12_999" yields the medicine "abc_12": the
  // start is cut off at the end, so an underscore inside a medicine id survives.
  for (const Case& c : {Case{"abc_12_999", "abc_12_999", "abc_12"}, Case{"x_1", "x_1", ""}}) {
    const auto m = UserMedication::fromDictionary(
        Dictionary{{"medicineId", Value("")}, {"medicineID_startDate", Value(c.combined)}});
    EXPECT_EQ(m.id(), c.id);
    EXPECT_EQ(m.medicineID(), c.medicine);
  }
  // Without a combined key the id is built from its two parts, so 77 gives "m_77".
  EXPECT_EQ(UserMedication::fromDictionary(
                Dictionary{{"medicineId", Value("m")}, {"startDate", Value(int64_t{77})}})
                .id(),
            "m_77");
  struct Flag {
    Value value;
    bool deleted;
  };
  // The flag counts as set as the number 1 and as the text "1". Both forms are needed, since the
  // upload form below writes it as a text.
  for (const Flag& f : {Flag{Value(1), true}, Flag{Value("1"), true}, Flag{Value(0), false}})
    EXPECT_EQ(UserMedication::fromDictionary(Dictionary{{"deleteFlag", f.value}}).isDeleted(),
              f.deleted);

  // Three times come in. 08:05 is complete and switched on; 09 has no minute and is left out, not
  // read as 09:00; 21:00 has no isEnable and comes out switched off.
  const auto m = UserMedication::fromDictionary(Dictionary{
      {"reminderTime",
       Value(Array{
           Value(Dictionary{{"hour", Value(8)}, {"minute", Value(5)}, {"isEnable", Value(1)}}),
           Value(Dictionary{{"hour", Value(9)}}),
           Value(Dictionary{{"hour", Value(21)}, {"minute", Value(0)}})})}});
  const auto times = m.reminderTime();
  ASSERT_EQ(times.size(), 2u) << "the time without a minute is dropped";
  EXPECT_EQ(std::pair(times[0].hour(), times[0].minute()), std::pair(int64_t{8}, int64_t{5}));
  EXPECT_TRUE(times[0].isEnabled());
  // 21:00 has moved up to index 1, because the incomplete time before it left no gap.
  EXPECT_EQ(times[1].hour(), 21);
  EXPECT_FALSE(times[1].isEnabled());
}

// Compares the whole serialised text, so a renamed key, another order or a number sent as a text
// fails the test. Whoever changes toDictionary on purpose has to change the expected text as well.
TEST_F(MedicationDataTest, TheUploadFormsCarryTheWireKeys) {
  UserMedication m = medication("MED_1", kMedMondayStart, {"monday"}, {{8, 0}});
  m.setDosage("2 mg");
  m.setIsDeleted(true);
  m.setUpdatedTimestamp(kMedMonday8);
  m.setTimeZone("-18000");
  // The cap is set here and yet absent from the expected text: the plain upload form does not
  // carry it. The records made by capAssignmentRecords, tested further down, do.
  m.setSmartCapId("cap");
  Dictionary sent = m.toDictionary();
  // These two values depend on the build and the device the test runs on, so they are taken out of
  // the copy before the texts are compared.
  sent.erase("appVersion");
  sent.erase("phoneIdentifier");
  // The types differ from key to key: deleteFlag is the text "1", isEnable the number 0, and
  // reminderDays an object that holds just the chosen weekday. The untouched end date and creation
  // date go out as 0.
  EXPECT_EQ(platform::Json::serialize(Value(sent)).value_or(""),
            R"({"medicineId":"MED_1","medicineName":"MED_1 name","startDate":1699833600000,)"
            R"("updatedDate":1699862400000,"endDate":0,"timeZone":"-18000","dosage":"2 mg",)"
            R"("frequencyDay":1,"deleteFlag":"1","deleteMedicationPicture":false,)"
            R"("createdDate":0,"reminderTime":[{"hour":8,"minute":0,"isEnable":0}],)"
            R"("reminderDays":{"monday":1},"platform":"ios"})");
  // Read back, the schedule is the same.
  const auto back = UserMedication::fromDictionary(m.toDictionary());
  // The round trip uses the full dictionary. The deletion survives because reading accepts the
  // flag as a text.
  EXPECT_EQ(back.id(), m.id());
  EXPECT_TRUE(back.isDeleted());
  EXPECT_EQ(back.reminderDays().size(), 1u);

  // The medication here is the schedule id "MED_1_1", and it travels under the key medicineId;
  // with the time 5 the reading becomes "MED_1_1_5".
  MedicationReading r = intake("MED_1_1", 5, "skipped", "3600");
  Dictionary reading = r.toDictionary();
  reading.erase("appVersion");
  reading.erase("phoneIdentifier");
  EXPECT_EQ(platform::Json::serialize(Value(reading)).value_or(""),
            R"({"readingId":"MED_1_1_5","medicineId":"MED_1_1","consumedTime":5,)"
            R"("originalConsumedTime":5,"transferTime":0,"createdDate":0,"timeZone":"3600",)"
            R"("status":"skipped","platform":"ios"})");
}

// --- The local-day window ---

TEST_F(MedicationDataTest, AnIntakeBelongsToTheDayOfItsOwnWallClock) {
  // Recorded at 20:00 on Sunday 12th in a zone 5 hours behind: 01:00 UTC on Monday.
  storeIntake(intake("m", kMedMondayStart + kMedHour, "consumed", "-18000"));
  // Asked from a zone 2 hours ahead, where that moment is 03:00 on Monday.
  platform::TimeZone::setDefault(platform::TimeZone::createWithSecondsFromGMT(7200));
  // In the zone two hours ahead, Monday runs from Sunday 22:00 UTC to Monday 22:00 UTC. The
  // intake's moment, 01:00 UTC, lies inside it, so a comparison by moment alone would count it for
  // Monday.
  const auto [mondayStart, mondayNext] =
      MedicationManager::dayBounds(platform::Date(kMedMonday8 / 1000.0));
  const auto sunday =
      MedicationManager::dayBounds(platform::Date((kMedMonday8 - kMedDay) / 1000.0));
  auto db = database();
  // The intake's own offset decides: 01:00 UTC less 18'000 seconds is 20:00 on Sunday, and that
  // wall clock is placed in the asker's Sunday.
  EXPECT_EQ(
      MedicationReading::readings(sunday.first, sunday.second, "", false, false, {}, *db).size(),
      1u);
  EXPECT_TRUE(
      MedicationReading::readings(mondayStart, mondayNext, "", false, false, {}, *db).empty());
}

TEST_F(MedicationDataTest, EveryMomentFallsInExactlyOneDay) {
  // Half a second before midnight, and midnight itself.
  MedicationReading late = intake("m", kMedMondayStart - 500, "consumed");
  // A plain id instead of the one built from the time, so that the expected lists below are easy
  // to read.
  late.setReadingId("late");
  storeIntake(late);
  MedicationReading midnight = intake("m", kMedMondayStart, "consumed");
  storeIntake(midnight);
  auto db = database();
  const auto monday = MedicationManager::dayBounds(platform::Date(kMedMonday8 / 1000.0));
  const auto sunday =
      MedicationManager::dayBounds(platform::Date((kMedMonday8 - kMedDay) / 1000.0));
  // One day ends at the very value at which the next begins. The start belongs to the day and the
  // end does not: 23:59:59.500 falls on Sunday and 00:00:00.000 on Monday, with no gap and no
  // intake counted twice.
  EXPECT_EQ(sunday.second, monday.first);
  auto ids = [&](std::pair<int64_t, int64_t> day) {
    std::vector<std::string> out;
    for (const auto& r :
         MedicationReading::readings(day.first, day.second, "m", false, false, {}, *db))
      out.push_back(r.readingId());
    return out;
  };
  EXPECT_EQ(ids(sunday), std::vector<std::string>{"late"});
  EXPECT_EQ(ids(monday), std::vector<std::string>{"m_" + std::to_string(kMedMondayStart)});
  // The whole text has to be a number. "3600x" is not read as 3600 up to the letter.
  EXPECT_EQ(vantaline::zoneOffsetSeconds("3600x"), 0) << "a text that is no number counts 0";
  EXPECT_EQ(vantaline::zoneOffsetSeconds("-18000"), -18000);
}

// Where the clocks go forward at midnight the day starts at 01:00 and still ends at the next
// midnight: an intake at 00:30 the next day is that day's only.
TEST_F(MedicationDataTest, ADayWithoutMidnightEndsAtTheNextMidnight) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/Havana"));
  // The offset of the intake is the one after the change, -14'400 seconds, which puts 04:30 UTC at
  // 00:30 on the 9th.
  constexpr int64_t kMarch9At0030 = 1'773'030'600'000;  // 04:30 UTC, Havana at -04:00
  storeIntake(intake("m", kMarch9At0030, "consumed", "-14400"));
  const auto march8 = MedicationManager::dayBounds(platform::Date(1'772'989'200.0));  // noon
  const auto march9 = MedicationManager::dayBounds(platform::Date(1'773'072'000.0));  // noon
  EXPECT_EQ(march8.first, 1'772'946'000'000) << "01:00 at -04:00";
  // This day is 23 hours long: 1'773'028'800'000 - 1'772'946'000'000 = 82'800'000 ms. Adding 24
  // hours to its start would end it at 01:00 on the 9th, and the intake at 00:30 would then count
  // for both days.
  EXPECT_EQ(march8.second, march9.first);
  EXPECT_EQ(march9.first, kMarch9At0030 - 1'800'000);
  auto db = database();
  EXPECT_TRUE(
      MedicationReading::readings(march8.first, march8.second, "m", false, false, {}, *db).empty());
  EXPECT_EQ(
      MedicationReading::readings(march9.first, march9.second, "m", false, false, {}, *db).size(),
      1u);
}

// --- The day's medications and entries ---

TEST_F(MedicationDataTest, TheDaysMedicationsFollowTheirWeekdaysAndIntakes) {
  // Four medications for one Monday: "on" is planned, "off" is planned for Tuesday but gets an
  // intake on Monday, "both" is planned and has an intake, and "ended" has the right weekday but
  // an end date before Monday.
  storeMedication(medication("on", kMedMondayStart - kMedDay, {"monday"}, {{8, 0}}));
  storeMedication(medication("off", kMedMondayStart - kMedDay, {"tuesday"}, {{8, 0}}));
  storeMedication(medication("both", kMedMondayStart - kMedDay, {"monday"}, {{9, 0}}));
  UserMedication ended = medication("ended", kMedMondayStart - 3 * kMedDay, {"monday"}, {{8, 0}});
  ended.setEndDate(kMedMondayStart - kMedDay);
  storeMedication(ended);
  // Intakes name the schedule's id, medicine and start, not the medicine alone; with another start
  // this one would belong to no stored schedule.
  storeIntake(intake("off_" + std::to_string(kMedMondayStart - kMedDay), kMedMondayStart + kMedHour,
                     "consumed"));
  storeIntake(intake("both_" + std::to_string(kMedMondayStart - kMedDay),
                     kMedMondayStart + 2 * kMedHour, "consumed"));
  // The manager answers with an optional list. None counts as an empty one here, and the names are
  // sorted because their order is not what is tested.
  auto names = [](const std::optional<std::vector<UserMedication>>& list) {
    std::vector<std::string> out;
    for (const auto& m : list.value_or(std::vector<UserMedication>()))
      out.push_back(m.medicineID());
    std::sort(out.begin(), out.end());
    return out;
  };
  auto& manager = MedicationManager::shared();
  const platform::Date monday(kMedMonday8 / 1000.0);
  // With false the schedule alone decides, so "off" is missing in spite of its intake. With true
  // the medications that have an intake that day are added. "ended" appears in neither.
  EXPECT_EQ(names(manager.scheduledMedications(monday, false)),
            (std::vector<std::string>{"both", "on"}));
  EXPECT_EQ(names(manager.scheduledMedications(monday, true)),
            (std::vector<std::string>{"both", "off", "on"}))
      << "a disabled weekday with an intake is listed, and a medication listed twice once";
}

TEST_F(MedicationDataTest, IntakeEntriesPlanTheDosesAScheduledDayHasNoIntakeFor) {
  // Three doses but two times, so that the last dose has no time of its own.
  const UserMedication m =
      medication("m", kMedMondayStart - kMedDay, {"monday"}, {{8, 0}, {20, 0}}, 3);
  storeMedication(m);
  auto& manager = MedicationManager::shared();
  const auto [start, next] = MedicationManager::dayBounds(platform::Date(kMedMonday8 / 1000.0));
  // With no intake stored, the day consists of placeholders, one for each dose of the count and
  // not one for each time.
  const Array placeholders = manager.dayIntakeEntries(start, next, m);
  ASSERT_EQ(placeholders.size(), 3u);
  for (int64_t i = 0; i < 3; ++i) {
    const Dictionary& entry = *placeholders[static_cast<size_t>(i)].asDictionary();
    // Doses are numbered from 1. The reading id of a placeholder ends in "_0", as no time of
    // intake exists yet.
    EXPECT_EQ(entry.get("freqIndex").longLongValue(), i + 1);
    EXPECT_EQ(entry.get("status").stringOr(""), "unconsumed");
    EXPECT_EQ(entry.get("readingId").stringOr(""), m.id() + "_0");
    auto time = entry.get("reminderTime").objectAs<ReminderTime>();
    // The first two doses carry their ReminderTime object and the third a text in its place, so a
    // reader of "reminderTime" has to check the type.
    EXPECT_EQ(time != nullptr, i < 2);
    if (i == 2) {
      EXPECT_EQ(entry.get("reminderTime").stringOr("?"), "");
    }
  }
  // 20:00 is still ahead at 08:00, 08:00 is not.
  EXPECT_EQ(MedicationManager::upcomingEntries(placeholders).size(), 1u);

  // One intake of three doses: the two later doses stay planned.
  storeIntake(intake(m.id(), kMedMondayStart + 7 * kMedHour, "consumed"));
  const Array taken = manager.dayIntakeEntries(start, next, m);
  ASSERT_EQ(taken.size(), 3u);
  // An entry made from a stored intake has no freqIndex, and that tells it from a placeholder. It
  // takes the place of the first dose, so the open ones keep the numbers 2 and 3.
  EXPECT_FALSE(taken[0].asDictionary()->contains("freqIndex"));
  EXPECT_EQ(taken[0].asDictionary()->get("status").stringOr(""), "consumed");
  for (int64_t i = 1; i < 3; ++i) {
    const Dictionary& open = *taken[static_cast<size_t>(i)].asDictionary();
    EXPECT_EQ(open.get("freqIndex").longLongValue(), i + 1);
    EXPECT_EQ(open.get("status").stringOr(""), "unconsumed");
  }
  // On a day the schedule leaves out, an intake is the only entry.
  const auto [tuesday, after] =
      MedicationManager::dayBounds(platform::Date((kMedMonday8 + kMedDay) / 1000.0));
  storeIntake(intake(m.id(), tuesday + 7 * kMedHour, "consumed"));
  // Tuesday is not among the weekdays, so the two doses missing from the count of 3 are not filled
  // up with placeholders.
  EXPECT_EQ(manager.dayIntakeEntries(tuesday, after, m).size(), 1u);

  // A count of 0 with no times gives an empty day, not a single empty entry.
  UserMedication none = medication("none", kMedMondayStart, {"monday"}, {}, 0);
  EXPECT_TRUE(manager.dayIntakeEntries(start, next, none).empty());

  // A count no schedule holds, as a damaged cloud record may carry it, plans a bounded day.
  UserMedication damaged = UserMedication::fromDictionary(
      Dictionary{{"medicineId", Value("damaged")},
                 {"startDate", Value(kMedMondayStart - kMedDay)},
                 {"frequencyDay", Value(int64_t{100'000})},
                 {"reminderDays", Value(Dictionary{{"monday", Value(1)}})}});
  // Without the bound this record would ask for 100'000 entries. The list stops at kMostDosesADay,
  // and since doses count from 1 the last freqIndex equals that number.
  const Array bounded = manager.dayIntakeEntries(start, next, damaged);
  ASSERT_EQ(bounded.size(), static_cast<size_t>(MedicationManager::kMostDosesADay));
  EXPECT_EQ(bounded.back().asDictionary()->get("freqIndex").longLongValue(),
            MedicationManager::kMostDosesADay);
}

// The identifier is made of the medication's id, the weekday, the hour and the minute, without
// leading zeros: "m_1" on Monday at 08:05 gives "reminder_m_1_2_8_5", where Monday is 2. Names of
// weekdays are matched in lower case, and another spelling gives no identifier.
TEST_F(MedicationDataTest, NotificationIdentifiersAreTheOnesTheSchedulerFiles) {
  EXPECT_EQ(MedicationManager::notificationIdentifier("m_1", "monday", 8, 5), "reminder_m_1_2_8_5");
  EXPECT_EQ(MedicationManager::notificationIdentifier("m_1", "Monday", 8, 5), std::nullopt);

  // A schedule on every day is filed once under the daily form, another per weekday.
  storeMedication(medication(
      "daily", kMedMondayStart,
      {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"}, {{7, 0}}));
  storeMedication(medication("weekly", kMedMondayStart, {"monday"}, {{9, 15}}));
  // The setting and both medications are stored before the rebuild, which works from what the
  // database holds at that time.
  switchNotificationsOn();
  MedicationManager::shared().checkPendingReminders();
  runQueues();
  Array entries;
  auto& manager = MedicationManager::shared();
  const auto [start, next] = MedicationManager::dayBounds(platform::Date(kMedMonday8 / 1000.0));
  const auto scheduled = manager.scheduledMedications(platform::Date(kMedMonday8 / 1000.0));
  ASSERT_TRUE(scheduled);
  // Goes the way from the day's medications through their entries to the identifiers, apart from
  // the rebuild that filed the requests, so the two sides can be compared.
  for (const auto& m : *scheduled)
    for (const Value& e : manager.dayIntakeEntries(start, next, m))
      entries.push_back(e);
  std::vector<std::string> identifiers;
  // An entry without an identifier becomes "none", a text no request is filed under, so that it
  // shows up as a difference and is not lost.
  for (const auto& id : MedicationManager::todayNotificationIdentifiers(entries))
    identifiers.push_back(id.value_or("none"));
  std::sort(identifiers.begin(), identifiers.end());
  EXPECT_EQ(identifiers, pending()) << "each identifier names a filed request";
}

// --- Synchronisation ---

TEST_F(MedicationDataTest, UploadListsFollowTheirLimitsAndAcceptedUploadsMarkWhatWasSent) {
  // Both schedules have the medicine id "old" and differ in their start, as after a schedule was
  // replaced by a newer one. Their ids differ, their medicineId does not.
  UserMedication ended = medication("old", kMedMondayStart - 5 * kMedDay, {"monday"}, {{8, 0}});
  ended.setEndDate(kMedMondayStart - kMedDay);
  ended.setUpdatedTimestamp(kMedMonday8 - 1000);
  storeMedication(ended);
  UserMedication current = medication("old", kMedMondayStart, {"monday"}, {{8, 0}});
  current.setUpdatedTimestamp(kMedMonday8 - 1000);
  storeMedication(current);
  auto& manager = MedicationManager::shared();
  // A limit of 0 gives no records and -1 gives all that wait.
  EXPECT_TRUE(manager.userMedicationsForUpload(0).empty());
  const Array sent = manager.userMedicationsForUpload(-1);
  ASSERT_EQ(sent.size(), 2u);
  // Only the ended schedule's upload is accepted: that one is marked, the newer one waits.
  Array accepted;
  // The start date has to tell the two apart, because the medicine id they are sent with is the
  // same. Marking by medicine id alone would also mark the newer schedule, which was not accepted.
  for (const Value& d : sent)
    if (d.asDictionary()->get("startDate").longLongValue() == ended.startDate())
      accepted.push_back(d);
  manager.markMedicationsSynced(accepted);
  auto db = database();
  EXPECT_GT(UserMedication::medication(ended.id(), *db)->syncTimestamp(), 0);
  EXPECT_EQ(UserMedication::medication(current.id(), *db)->syncTimestamp(), 0);
  const Array left = manager.userMedicationsForUpload(-1);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].asDictionary()->get("startDate").longLongValue(), current.startDate());

  // Changed while its upload was on the way: not marked.
  ASSERT_TRUE(db->write([&] {
    // The copy in `left` still has the change time of 07:59:59, while the stored record now says
    // five milliseconds past 08:00.
    UserMedication::medication(current.id(), *db)->setUpdatedTimestamp(kMedMonday8 + 5);
  }));
  manager.markMedicationsSynced(left);
  // The record stays unmarked, so the next upload list holds it again and the later change is not
  // lost.
  EXPECT_EQ(UserMedication::medication(current.id(), *db)->syncTimestamp(), 0);

  // Intakes: the accepted ones are cleared, an edited one stays.
  storeIntake(intake("a", kMedMondayStart + kMedHour, "consumed"));
  storeIntake(intake("b", kMedMondayStart + kMedHour, "consumed"));
  EXPECT_TRUE(manager.medicationReadingsForUpload(0).empty());
  const Array readings = manager.medicationReadingsForUpload(-1);
  ASSERT_EQ(readings.size(), 2u);
  // The same race for intakes: "b" changes after its upload form was made.
  ASSERT_TRUE(db->write([&] {
    MedicationReading::reading("b_" + std::to_string(kMedMondayStart + kMedHour), *db)
        ->setUpdatedTimestamp(kMedMonday8 + 5);
  }));
  // Unlike medications, accepted intakes are removed from the phone and not marked. "a" is
  // unchanged and goes; "b" has a newer change time and stays for the next upload.
  manager.deleteUploadedReadings(readings);
  EXPECT_EQ(storedReadingIds(),
            std::vector<std::string>{"b_" + std::to_string(kMedMondayStart + kMedHour)});
}

TEST_F(MedicationDataTest, ADownloadClearsTheReplacedIntakesOfItsMedicationsOnce) {
  const std::string t = std::to_string(kMedMondayStart + kMedHour);
  // Intakes the cloud has (sent when they were last changed)...
  auto sent = [](MedicationReading r) {
    r.setSyncTimestamp(kMedMonday8 - 1000);
    return r;
  };
  storeIntake(sent(intake("a", kMedMondayStart + kMedHour, "consumed")));
  storeIntake(sent(intake("b", kMedMondayStart + kMedHour, "consumed")));
  storeIntake(sent(intake("c", kMedMondayStart + kMedHour, "consumed")),
              kMedMonday8 + 10);  // changed later
  // 23:00 on Sunday, outside the window asked for below: it stays although its medication is named
  // and it was sent.
  MedicationReading yesterday = sent(intake("a", kMedMondayStart - kMedHour, "consumed"));
  storeIntake(yesterday);
  // ...and one taken here and not sent yet, which no download replaces.
  storeIntake(intake("a", kMedMondayStart + 2 * kMedHour, "consumed"));
  const std::string unsent = "a_" + std::to_string(kMedMondayStart + 2 * kMedHour);
  const auto [start, next] = MedicationManager::dayBounds(platform::Date(kMedMonday8 / 1000.0));
  MedicationReading::deleteReplacedReadings(Array{}, start, next, false);
  EXPECT_EQ(storedReadingIds().size(), 5u) << "nothing named, nothing cleared";
  // Of the three stored intakes of "a", one is inside Monday and already sent, and that one goes.
  // Naming the medication twice changes nothing, and "b" and "c" stay because they are not named.
  MedicationReading::deleteReplacedReadings(Array{Value(Dictionary{{"medicineId", Value("a")}}),
                                                  Value(Dictionary{{"medicineId", Value("a")}}),
                                                  Value(Dictionary{{"medicineId", Value("")}})},
                                            start, next, false);
  EXPECT_EQ(storedReadingIds(),
            (std::vector<std::string>{"a_" + std::to_string(kMedMondayStart - kMedHour), unsent,
                                      "b_" + t, "c_" + t}));
  // With true as the last argument no names are needed, and the whole window is cleared of sent
  // intakes. "b" goes now; "c" was changed ten milliseconds after the clock's present moment and
  // stays.
  MedicationReading::deleteReplacedReadings(Array{}, start, next, true);
  EXPECT_EQ(storedReadingIds(),
            (std::vector<std::string>{"a_" + std::to_string(kMedMondayStart - kMedHour), unsent,
                                      "c_" + t}))
      << "the intake changed after the call began survives, and the one not yet sent";
}

// --- Reminders ---

TEST_F(MedicationDataTest, TheRebuildFilesEachTimeOfTheActiveMedications) {
  switchNotificationsOn();
  // Both medications have the same days and times, so the only difference between them is the
  // switch set on the second one's 08:00.
  UserMedication first =
      medication("first", kMedMondayStart, {"monday", "friday"}, {{8, 0}, {20, 0}});
  UserMedication second =
      medication("second", kMedMondayStart, {"monday", "friday"}, {{8, 0}, {20, 0}});
  std::vector<ReminderTime> times = second.reminderTime();
  times[0].setIsEnabled(true);  // delivered by the watch, once one is paired
  second.setReminderTime(times);
  UserMedication ended = medication("ended", kMedMondayStart - 3 * kMedDay, {"monday"}, {{9, 0}});
  ended.setEndDate(kMedMondayStart - kMedDay);
  UserMedication none = medication("none", kMedMondayStart - kMedDay, {"monday"}, {});
  storeMedication(none);  // started earlier: walked before the others
  storeMedication(first);
  storeMedication(second);
  storeMedication(ended);
  // A request left over from a medication that is not stored. The rebuild has to remove it, or it
  // would show up in the first comparison.
  platform::UserNotificationCenter::current().add(
      platform::NotificationRequest{.identifier = "reminder_stale_2_1_1"}, nullptr);
  MedicationManager::shared().checkPendingReminders();
  runQueues();
  std::vector<std::string> expected;
  // Two medications, two weekdays and two times make eight requests; 2 is Monday and 6 is Friday.
  // No watch is paired yet, so the phone files the switched-on 08:00 as well. The ended medication
  // adds nothing.
  for (const std::string& id : {first.id(), second.id()})
    for (const char* slot : {"_2_20_0", "_2_8_0", "_6_20_0", "_6_8_0"})
      expected.push_back("reminder_" + id + slot);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(pending(), expected) << "a medication without times does not stop the walk";

  vantaline::ConnectedDevice watch;
  watch.setDeviceLocalName("watch_00000050_c");
  watch.setUuid("uuid-watch");
  watch.setIsActive(1);
  watch.setApp("TDM");
  store(watch);
  // Makes sure that the stored record really counts as a paired watch; otherwise the second
  // rebuild would take the same way as the first and prove nothing.
  ASSERT_TRUE(vantaline::UserProfileManager::hasPairedKorvaneWatch(true));
  MedicationManager::shared().checkPendingReminders();
  runQueues();
  // Takes the second medication's 08:00 on Monday and on Friday out of the list, so six remain.
  // "_20_0" does not end in "_8_0", so the evening times are untouched.
  std::erase_if(expected, [&](const std::string& id) {
    return id.starts_with("reminder_" + second.id()) && id.ends_with("_8_0");
  });
  EXPECT_EQ(pending(), expected) << "the watch delivers the switched-on times";
}

// Unpairing the last watch hands the switched-on medication times back to the phone.
TEST_F(MedicationDataTest, UnpairingTheLastWatchFilesTheTimesItDelivered) {
  switchNotificationsOn();
  // The switch is set on 08:00 alone, so one medication shows both cases: a time left to the watch
  // and one the phone keeps.
  UserMedication taken = medication("taken", kMedMondayStart, {"monday"}, {{8, 0}, {20, 0}});
  std::vector<ReminderTime> times = taken.reminderTime();
  times[0].setIsEnabled(true);
  taken.setReminderTime(times);
  storeMedication(taken);
  vantaline::ConnectedDevice watch;
  watch.setDeviceLocalName("watch_00000050_c");
  watch.setUuid("uuid-watch");
  watch.setIsActive(1);
  watch.setApp("TDM");
  store(watch);
  // The starting point is filed with the watch already stored. From here on the test does not ask
  // for another rebuild itself.
  MedicationManager::shared().checkPendingReminders();
  runQueues();
  const std::string morning = "reminder_" + taken.id() + "_2_8_0";
  const std::string evening = "reminder_" + taken.id() + "_2_20_0";
  ASSERT_EQ(pending(), std::vector<std::string>{evening}) << "the watch delivers 08:00";

  vantaline::ConnectedDevicesViewModel model(watch);
  // Deleting the device has to start the rebuild on its own; runQueues merely lets it finish.
  ASSERT_TRUE(model.deleteDeviceLocally(watch));
  runQueues();
  ASSERT_FALSE(vantaline::UserProfileManager::hasPairedKorvaneWatch(true));
  // Evening stands first because the identifiers are in text order, where "20" comes before "8".
  EXPECT_EQ(pending(), (std::vector<std::string>{evening, morning}))
      << "without a watch the phone reminds at 08:00 again";
}

TEST_F(MedicationDataTest, MedicationRemindersOfTheOlderListMergeIntoOneMedication) {
  // Makes one entry of the older list: a single time on a single weekday. The day's name is the
  // key inside "days", so two such entries can differ in day, in time or in both.
  auto reminder = [](const char* id, int64_t hour, int64_t minute, const char* day) {
    return Value(Dictionary{
        {"id", Value(id)},
        {"type", Value("medication")},
        {"reminderDate", Value(kMedMondayStart)},
        {"reminderList",
         Value(Array{Value(Dictionary{{"hour", Value(hour)},
                                      {"minute", Value(minute)},
                                      {"enabled", Value(1)},
                                      {"days", Value(Dictionary{{day, Value(1)}})}})})}});
  };
  struct Case {
    std::vector<std::pair<int64_t, int64_t>> times;
  };
  auto& manager = MedicationManager::shared();
  // The first case gives both reminders the same time and the second gives them different ones.
  // Both store under the same id, so the second round meets the record left by the first.
  for (const Case& c : {Case{{{9, 30}, {9, 30}}}, Case{{{9, 30}, {21, 0}}}}) {
    manager.mergeDownloadedMedicationReminders(
        Array{reminder("rem", c.times[0].first, c.times[0].second, "sunday"),
              reminder("rem2", c.times[1].first, c.times[1].second, "wednesday")});
    runQueues();
    auto db = database();
    // The merged medication takes its id from the first reminder, "rem", and the start date;
    // "rem2" adds its time and its day to it.
    auto stored = UserMedication::medication("rem_" + std::to_string(kMedMondayStart), *db);
    ASSERT_TRUE(stored);
    const auto times = stored->reminderTime();
    // 09:30 given twice becomes one time and one dose a day; 09:30 and 21:00 stay two. The count
    // follows the distinct times, not the number of reminders.
    const size_t distinct = c.times[0] == c.times[1] ? 1 : 2;
    ASSERT_EQ(times.size(), distinct);
    EXPECT_EQ(stored->frequencyDay(), static_cast<int64_t>(distinct));
    EXPECT_EQ(times.back().hour(), c.times[distinct - 1].first);
    std::vector<std::string> on;
    // The merged record holds all seven weekdays, with the unused ones switched off, so the days
    // must be picked by their switch and not by their presence.
    for (const auto& day : stored->reminderDays())
      if (day.enable())
        on.push_back(day.day());
    EXPECT_EQ(on, (std::vector<std::string>{"sunday", "wednesday"}));
    EXPECT_EQ(stored->reminderDays().size(), 7u);
  }
  const size_t before = database()->objects<UserMedication>().count();
  // An empty download must not create a medication without times.
  manager.mergeDownloadedMedicationReminders(Array{});
  EXPECT_EQ(database()->objects<UserMedication>().count(), before);
}

// --- The medication tab ---

TEST_F(MedicationDataTest, AssigningACapReleasesItFromEveryOtherMedication) {
  UserMedication target = medication("target", kMedMondayStart, {"monday"}, {{8, 0}});
  storeMedication(target);
  // No other medication is stored yet, so there is nothing to release and the target's own record
  // is the only one.
  EXPECT_EQ(vantaline::MedicationViewModel::capAssignmentRecords(target, "Cap-1").size(), 1u);
  // Three more medications hold caps: the same one in lower case, the same one in upper case, and
  // a different one that must keep its own.
  UserMedication lower = medication("lower", kMedMondayStart, {"monday"}, {{8, 0}});
  lower.setSmartCapId("cap-1");
  UserMedication upper = medication("upper", kMedMondayStart, {"monday"}, {{8, 0}});
  upper.setSmartCapId("CAP-1");
  UserMedication other = medication("other", kMedMondayStart, {"monday"}, {{8, 0}});
  other.setSmartCapId("cap-2");
  for (auto& m : {lower, upper, other})
    storeMedication(m);
  const Array records = vantaline::MedicationViewModel::capAssignmentRecords(target, "Cap-1");
  ASSERT_EQ(records.size(), 3u) << "the cap stored in upper case is released too";
  // The target comes first with the cap spelled as it was given; the records that release it
  // follow.
  EXPECT_EQ(records[0].asDictionary()->get("medicineId").stringOr(""), "target");
  EXPECT_EQ(records[0].asDictionary()->get("smartCapId").stringOr(""), "Cap-1");
  std::vector<std::string> released;
  for (size_t i = 1; i < records.size(); ++i) {
    // The default "?" makes a missing key fail. A release has to send the key with its cleared
    // value, since a record without it would say nothing about the cap.
    EXPECT_EQ(records[i].asDictionary()->get("smartCapId").stringOr("?"), "");
    released.push_back(records[i].asDictionary()->get("medicineId").stringOr(""));
  }
  std::sort(released.begin(), released.end());
  EXPECT_EQ(released, (std::vector<std::string>{"lower", "upper"}));
  // A new view model starts on segment 2, the value the medication screen shows for my
  // medications.
  EXPECT_EQ(vantaline::MedicationViewModel().segmentIndex, 2);
}

// --- Medicine list ---

TEST_F(MedicationDataTest, TheMedicineListFileKeepsOneVersionAndFallsBackToTheBundledOne) {
  auto& manager = MedicationManager::shared();
  const auto documents = platform::Sandbox::documents();
  // The version becomes part of the file name, so version "1" is kept as MedicinesList-v1.0-1.json
  // in the documents folder.
  manager.storeMedicineFile(platform::Data::fromString(R"([{"medicineID":"1"}])"), "1");
  runQueues();
  manager.storeMedicineFile(
      platform::Data::fromString(R"([{"medicineID":"1"},{"medicineID":"2"}])"), "2");
  runQueues();
  // Storing version 2 removes the file of version 1. With two files side by side, the stored
  // version could not be told from the names.
  EXPECT_FALSE(platform::files::exists(documents / "MedicinesList-v1.0-1.json"));
  EXPECT_TRUE(platform::files::exists(documents / "MedicinesList-v1.0-2.json"));
  EXPECT_EQ(manager.storedMedicineFileVersion(), std::optional<std::string>("2"));
  // The list in memory has followed the new file without a separate call to load it.
  EXPECT_EQ(manager.medicineList().size(), 2u);

  // A file that is not a list of objects: the bundled list, and the version is forgotten so
  // that the next offer downloads again; the file stays.
  ASSERT_TRUE(platform::files::writeFileAtomically(documents / "MedicinesList-v1.0-2.json",
                                                   platform::Data::fromString(R"({"a":1})")));
  // The file now holds valid JSON, but an object where a list is expected, so it is the shape that
  // makes the loading fall back and not a failure to parse.
  manager.loadMedicineList();
  runQueues();
  EXPECT_EQ(manager.storedMedicineFileVersion(), std::nullopt);
  EXPECT_TRUE(platform::files::exists(documents / "MedicinesList-v1.0-2.json"));
  // The stored file had two entries, so a longer list cannot be a leftover of it.
  EXPECT_GT(manager.medicineList().size(), 2u) << "the bundled list";

  // A version that is no file name is refused before anything is asked.
  for (const char* version : {"../x", "a/b", ""}) {
    // The version would become part of a file name and an address, so one with a path separator
    // gets neither. The check follows without runQueues, because the refusal is immediate and no
    // download is noted as running.
    manager.downloadMedicineListIfNeeded(version);
    EXPECT_EQ(manager.downloadingMedicineFileVersion(), std::nullopt) << version;
    EXPECT_EQ(manager.medicineFileURL(version), std::nullopt) << version;
  }
  // An address that is no web address is not fetched.
  manager.downloadMedicineFile(std::string("file:///etc/passwd"), "3");
  runQueues();
  // Checked after the queues have run, so a file written late would be noticed too.
  EXPECT_FALSE(platform::files::exists(documents / "MedicinesList-v1.0-3.json"));
}

// The first two names lead out of the pictures' folder, one by climbing and one by an absolute
// path. The third is a plain name without a file behind it, and that too gives an empty result and
// no error to handle.
TEST_F(MedicationDataTest, APictureIsOpenedOnlyByAPlainFileName) {
  EXPECT_FALSE(UserMedication::medicationImage("../../etc/passwd"));
  EXPECT_FALSE(UserMedication::medicationImage("/etc/passwd"));
  EXPECT_FALSE(UserMedication::medicationImage("missing.png"));
}

}  // namespace
}  // namespace apptest
