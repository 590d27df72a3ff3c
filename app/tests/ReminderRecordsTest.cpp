// The reminder records as stored: the enumerations read from their raw values, the readings that
// hide deletions and the ECG reminder, the stamping of changes and synchronisations, the resets,
// schedule times of a day, and the cloud's dictionary forms of reminders and user reminders.
#include <gtest/gtest.h>

#include <map>

#include "data/ReminderDay.h"
#include "data/ReminderTime.h"
#include "data/SaveObject.h"
#include "data/UserReminder.h"
#include "medication/Reminder.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderViewModel.h"
#include "platform/db/Database.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/TimeZone.h"
#include "sync/VitalDataManager.h"
#include "tests/DataTestSupport.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::Reminder;
using vantaline::ReminderData;
using vantaline::ReminderDay;
using vantaline::ReminderSkipState;
using vantaline::ReminderTime;
using vantaline::UserReminder;

// In milliseconds, the unit of the record stamps. Expected stamps are this value plus 1000 for
// each second a test has advanced the clock.
constexpr int64_t kRecordsNow = 1700000000000;  // the virtual clock's wall time

// Names must match in case and length: "Measure" and "measure " with a trailing blank give no
// type, and neither "Monday" nor "mon" is a weekday.
TEST(ReminderRecordKinds, RawValuesAreReadExactly) {
  EXPECT_EQ(vantaline::reminderTypeFromName("medicalAppointment"),
            vantaline::ReminderType::medicalAppointment);
  for (const char* text : {"Measure", "", "bp", "measure "})
    EXPECT_FALSE(vantaline::reminderTypeFromName(text)) << text;

  EXPECT_EQ(vantaline::reminderWeekdayFromRawValue("saturday"),
            vantaline::ReminderWeekday::saturday);
  EXPECT_EQ(vantaline::rawValue(vantaline::ReminderWeekday::sunday), "sunday");
  for (const char* text : {"Monday", "mon", ""})
    EXPECT_FALSE(vantaline::reminderWeekdayFromRawValue(text)) << text;

  EXPECT_EQ(vantaline::reminderSkipStateFromRawValue(2), ReminderSkipState::ignoreToSkip);
  EXPECT_EQ(vantaline::reminderSkipStateFromRawValue(1), ReminderSkipState::skipByUser);
  // 3 and -1 lie just outside the known raw values and must give nothing instead of being clamped
  // to a neighbour.
  EXPECT_FALSE(vantaline::reminderSkipStateFromRawValue(3));
  EXPECT_FALSE(vantaline::reminderSkipStateFromRawValue(-1));

  const ReminderDay given("d", "monday", true, ReminderSkipState::ignoreToSkip);
  EXPECT_EQ(given.id(), "d");
  EXPECT_EQ(given.skippable(), 2);
  const ReminderDay fresh(std::nullopt, "friday", false, ReminderSkipState::none);
  // Without a given id the entry makes its own, 36 characters long, the length of a UUID with its
  // hyphens.
  EXPECT_EQ(fresh.id().size(), 36u);
  EXPECT_EQ(fresh.skipState(), ReminderSkipState::none);
}

TEST(ReminderRecordKinds, NewRecordsHoldTheirDefaults) {
  // The scope holds the clock still, so that a stamp taken in a constructor can be compared
  // exactly with kRecordsNow.
  platform::testing::VirtualClockScope clock;
  const Reminder reminder;
  EXPECT_EQ(reminder.type(), "measure");
  EXPECT_FALSE(reminder.isDeleted());
  EXPECT_EQ(reminder.updatedTimestamp(), kRecordsNow);
  // A synchronisation stamp of 0 marks a record that has not been uploaded, so a new record starts
  // out waiting.
  EXPECT_EQ(reminder.syncTimestamp(), 0);
  const UserReminder user;
  // The record's own defaults, id 100 and 12:00, differ from what an empty cloud dictionary gives
  // (id 0, hour 0) and from the 10:00 of a reset.
  EXPECT_EQ(user.id(), 100);
  EXPECT_EQ(user.hour(), 12);
  EXPECT_EQ(user.type(), "measure");
  EXPECT_EQ(user.updatedTimestamp(), kRecordsNow);
  EXPECT_EQ(user.syncTimestamp(), 0);
  const ReminderData data;
  EXPECT_EQ(data.hour(), -1);
  EXPECT_EQ(data.minute(), -1);
}

// Builds a time on the full hour with no weekdays and the default type; tests that need more set
// it on the result.
ReminderData timeOfDay(int hour, bool enabled) {
  ReminderData data;
  data.setHour(hour);
  data.setMinute(0);
  data.setEnabled(enabled);
  return data;
}

ReminderDay weekdayEntry(const char* name, bool enable) {
  return ReminderDay(std::nullopt, name, enable, ReminderSkipState::none);
}

// Opens the database once per test and keeps a handle in database_, through which the tests write
// and read back. The upload and download fixtures below build on it.
class ReminderStoreTest : public DataTest {
 protected:
  // The base set-up has to run first, as the manager and the clock come from it. A fatal failure
  // in here keeps GoogleTest from running the test body.
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    database_ = openDefault();
    ASSERT_TRUE(database_);
  }
  // Runs the block in one write transaction. A failed ASSERT is recorded as a fatal failure but
  // returns only from this helper, not from the calling test.
  void write(const std::function<void()>& block) { ASSERT_TRUE(database_->write(block)); }
  // Takes seconds, while the stamps count milliseconds: advance(2) moves an expected stamp by
  // 2000.
  void advance(double seconds) { (*clock_)->runFor(seconds); }

  std::shared_ptr<platform::db::Database> database_;
};

TEST_F(ReminderStoreTest, AllRemindersHidesDeletionsAndFollowsTheStartDate) {
  // Saved in the order b, a, c with start dates 20, 10, 30, so that neither the order of saving
  // nor its reverse could pass for the order by start date.
  for (auto [id, start] : {std::pair{"b", 20}, std::pair{"a", 10}, std::pair{"c", 30}}) {
    Reminder reminder;
    reminder.setId(id);
    reminder.setStartDate(start);
    reminder.setReminderList({timeOfDay(8, true), timeOfDay(9, false), timeOfDay(20, true)});
    write([&] { vantaline::saveObject(reminder, true, *database_); });
  }
  // Joins the ids in the order returned, so that one short text checks both which reminders are
  // listed and their order.
  auto ids = [](bool ascending) {
    std::string out;
    for (const Reminder& r : Reminder::allReminders(ascending))
      out += r.id();
    return out;
  };
  EXPECT_EQ(ids(true), "abc");
  EXPECT_EQ(ids(false), "cba");
  // The times at 8 and 20 are switched on and the one at 9 is off, which leaves two.
  EXPECT_EQ(Reminder::allReminders(true)[0].enabledReminderDataCount(), 2u);

  // Moves the clock so that the stamp of the deletion differs from the stamp of the save.
  advance(2);
  auto b = database_->object<Reminder>(Value("b"));
  ASSERT_TRUE(b);
  // The row stays in the table with its deletion mark. Its synchronisation stamp falls back to 0,
  // which makes it due for upload, and only the listing leaves it out.
  write([&] { b->markDeleted(); });
  EXPECT_EQ(ids(true), "ac");
  auto kept = database_->object<Reminder>(Value("b"));
  ASSERT_TRUE(kept) << "the deletion waits for the upload";
  EXPECT_TRUE(kept->isDeleted());
  EXPECT_EQ(kept->syncTimestamp(), 0);
  EXPECT_EQ(kept->updatedTimestamp(), kRecordsNow + 2000);
}

TEST_F(ReminderStoreTest, StampingOnSaveUpdateAndUpload) {
  // saveObject keeps the caller's stamps, or makes both now.
  Reminder reminder;
  reminder.setId("r");
  reminder.setPhysician("Dr A");
  // Small values that differ from each other and from the clock show whether a save kept the
  // stamps or replaced them.
  reminder.setUpdatedTimestamp(5);
  reminder.setSyncTimestamp(3);
  write([&] { vantaline::saveObject(reminder, false, *database_); });
  auto stored = database_->object<Reminder>(Value("r"));
  EXPECT_EQ(std::pair(stored->updatedTimestamp(), stored->syncTimestamp()), std::pair(5L, 3L));
  advance(1);
  // The same record is saved again, now with true, so 5 and 3 both give way to the present time.
  write([&] { vantaline::saveObject(*stored, true, *database_); });
  EXPECT_EQ(std::pair(stored->updatedTimestamp(), stored->syncTimestamp()),
            std::pair(kRecordsNow + 1000, kRecordsNow + 1000));

  // update replaces the times in the given order and the physician only when one is given.
  advance(1);
  write([&] {
    stored->update({timeOfDay(20, false), timeOfDay(7, true)}, std::nullopt, *database_);
  });
  // Reads the record again by its key, so that the checks see what the database holds.
  stored = database_->object<Reminder>(Value("r"));
  ASSERT_EQ(stored->reminderList().size(), 2u);
  // 20 stays ahead of 7: the list is stored as given and not sorted by hour.
  EXPECT_EQ(stored->reminderList()[0].hour(), 20);
  EXPECT_EQ(stored->reminderList()[1].hour(), 7);
  EXPECT_EQ(stored->physician(), "Dr A");
  // An update counts as a local change, so the change stamp moves to now and the synchronisation
  // stamp returns to 0.
  EXPECT_EQ(std::pair(stored->updatedTimestamp(), stored->syncTimestamp()),
            std::pair(kRecordsNow + 2000, 0L));
  // An empty list is a real value here and clears the times, unlike a missing physician, which
  // leaves the old name standing.
  write([&] { stored->update({}, std::string("Dr B"), *database_); });
  EXPECT_EQ(database_->object<Reminder>(Value("r"))->physician(), "Dr B");
  EXPECT_TRUE(database_->object<Reminder>(Value("r"))->reminderList().empty());

  // A user reminder saved untouched waits for upload; touched, or marked uploaded, it does not.
  UserReminder user;
  user.setId(3);
  // The 77 must not survive. UserReminder::save with false sets the stamp to 0, whereas saveObject
  // with false keeps what the caller has set.
  user.setSyncTimestamp(77);
  advance(1);
  write([&] { UserReminder::save(user, false, *database_); });
  EXPECT_EQ(std::pair(user.updatedTimestamp(), user.syncTimestamp()),
            std::pair(kRecordsNow + 3000, 0L));
  advance(1);
  write([&] { UserReminder::save(user, true, *database_); });
  EXPECT_EQ(user.syncTimestamp(), kRecordsNow + 4000);
  // Saved with false, this one waits for upload beside the reminder already marked, so that the
  // call below meets both states.
  UserReminder other;
  other.setId(4);
  write([&] { UserReminder::save(other, false, *database_); });
  advance(1);
  // Called outside a write block. It sets both stamps of each stored reminder to the same present
  // time, five seconds after the start of the test.
  UserReminder::markAllUploaded(*database_);
  for (const UserReminder& r : database_->objects<UserReminder>().toVector())
    EXPECT_EQ(std::pair(r.updatedTimestamp(), r.syncTimestamp()),
              std::pair(kRecordsNow + 5000, kRecordsNow + 5000))
        << r.id();
}

// The readings tell two kinds of nothing apart: no value for an empty table, and an empty list
// when the ECG reminder is the only row.
TEST_F(ReminderStoreTest, UserReminderReadingsLeaveTheEcgReminderOut) {
  EXPECT_FALSE(UserReminder::allReminders(true)) << "an empty table gives none";
  EXPECT_FALSE(UserReminder::remindersExceptECG(true));
  UserReminder ecg;
  ecg.setId(UserReminder::ecgReminderId);
  write([&] { UserReminder::save(ecg, true, *database_); });
  ASSERT_TRUE(UserReminder::remindersExceptECG(true));
  EXPECT_TRUE(UserReminder::remindersExceptECG(true)->empty()) << "only the ECG one: empty";

  // pendingReminders(v): changed after v and synchronised before it; equal to v is neither.
  struct Row {
    int64_t id, updated, sync;
  };
  // With the limit 10, reminder 1 (changed 11, synchronised 9) and reminder 300 (12 and 0) are
  // pending. Reminder 2 fails on both stamps, 3 because its synchronisation equals the limit, and
  // 4 because its change does.
  for (Row row : {Row{1, 11, 9}, Row{2, 10, 10}, Row{3, 11, 10}, Row{4, 10, 9}, Row{300, 12, 0}}) {
    UserReminder r;
    r.setId(row.id);
    r.setUpdatedTimestamp(row.updated);
    r.setSyncTimestamp(row.sync);
    // Saved with false, because true would replace the chosen stamps with the present time.
    write([&] { vantaline::saveObject(r, false, *database_); });
  }
  std::vector<int64_t> pending;
  for (const UserReminder& r : UserReminder::pendingReminders(10))
    pending.push_back(r.id());
  // Sorted here so that the check does not depend on the order in which pendingReminders returns
  // its rows.
  std::sort(pending.begin(), pending.end());
  // The ECG reminder stored above is absent as well: it was saved as synchronised at the present
  // time, far later than 10.
  EXPECT_EQ(pending, (std::vector<int64_t>{1, 300}));

  std::vector<int64_t> descending;
  const auto all = UserReminder::remindersExceptECG(false);
  ASSERT_TRUE(all);
  for (const UserReminder& r : *all)
    descending.push_back(r.id());
  // With false the ids run downwards, and the ECG reminder stays out in this direction too.
  EXPECT_EQ(descending, (std::vector<int64_t>{300, 4, 3, 2, 1}));
}

TEST(UserReminderChanges, DisableAndResetToDefault) {
  platform::testing::VirtualClockScope clock;
  UserReminder bare;
  bare.setEnabled(true);
  bare.setType("weight");
  bare.setHour(18);
  bare.setMinute(45);
  bare.setMetaData("kept");
  // A reset switches the reminder off, restores the default type and sets 10:00. It leaves the
  // metadata alone and adds no weekdays to a reminder that has none.
  bare.resetToDefault();
  EXPECT_FALSE(bare.enabled());
  EXPECT_EQ(bare.type(), "measure");
  EXPECT_EQ(std::pair(bare.hour(), bare.minute()), std::pair(10L, 0L));
  EXPECT_TRUE(bare.days().empty());
  EXPECT_EQ(bare.metaData(), "kept");

  // The switches are set the other way round from the reset's result, so each of the three days
  // has to change.
  UserReminder week;
  week.setDays(
      {weekdayEntry("sunday", true), weekdayEntry("monday", false), weekdayEntry("friday", true)});
  week.resetToDefault();
  std::map<std::string, bool> on;
  for (const ReminderDay& d : week.days())
    on[d.day()] = d.enable();
  // A reset keeps the weekdays the reminder already has and switches on Monday alone; the four
  // missing days are not added.
  EXPECT_EQ(on,
            (std::map<std::string, bool>{{"sunday", false}, {"monday", true}, {"friday", false}}));

  UserReminder medication;
  medication.setType("medication");
  medication.setEnabled(true);
  medication.setHour(7);
  // Disabling also returns the type to "measure" but keeps the hour, unlike a reset, which would
  // make it 10.
  medication.disable();
  EXPECT_FALSE(medication.enabled());
  EXPECT_EQ(medication.type(), "measure");
  EXPECT_EQ(medication.hour(), 7);
}

// A schedule time is dated today at its time of day, also when that time has passed; in a
// daylight-saving gap it takes the next time that exists.
TEST(ReminderTimeDates, TodayAtTheGivenTime) {
  struct Case {
    const char* zone;
    double wall;  // seconds since 1970
    int hour, minute;
    int64_t expected;  // milliseconds since 1970
  };
  // In the first row the clock stands at 22:13:20 and 08:05 is 50900 seconds earlier. The result
  // is 1699949100 seconds, still the same day and not moved on to tomorrow.
  const std::vector<Case> cases{
      // 2023-11-14 22:13:20 UTC; 08:05 has passed.
      {"UTC", 1700000000.0, 8, 5, 1699949100000},
      {"UTC", 1700000000.0, 23, 59, 1700006340000},
      // 2024-03-10 in New York: 02:30 does not exist; 03:30 EDT is 07:30 UTC.
      {"America/New_York", 1710086400.0, 2, 30, 1710055800000},
      // 2024-11-03 in New York: 01:30 comes twice; the first is EDT, 05:30 UTC.
      {"America/New_York", 1730649600.0, 1, 30, 1730611800000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.hour));
    platform::testing::VirtualClockScope clock(platform::Date(c.wall));
    // The zone must be in place before the time is built, because the date is worked out from the
    // local day and time of day.
    platform::TimeZone::setDefault(platform::TimeZone::create(c.zone));
    const ReminderTime at(c.hour, c.minute);
    EXPECT_EQ(at.date(), c.expected);
    // In the daylight-saving gap only the date moves to 03:30; the hour and minute still read 2
    // and 30 as they were given.
    EXPECT_EQ(at.hour(), c.hour);
    EXPECT_EQ(at.minute(), c.minute);
    EXPECT_FALSE(at.isEnabled());
    // The default zone is shared by the whole process, so it is put back before the next row and
    // the next test.
    platform::TimeZone::setDefault(std::nullopt);
  }
}

// --- The cloud's forms

TEST(ReminderCloudForms, AReceivedReminderReadsEachKeyInItsOwnKind) {
  platform::testing::VirtualClockScope clock;
  struct Case {
    const char* name;
    Value flag;
    bool deleted;
  };
  // The flag may come as text or as an integer. A boolean true does not count as a deletion, while
  // the text "12" does, so the text is not compared with "1" alone.
  const std::vector<Case> flags{{"text 1", Value("1"), true},  {"integer 1", Value(1), true},
                                {"text 0", Value("0"), false}, {"integer 0", Value(0), false},
                                {"missing", Value(), false},   {"boolean", Value(true), false},
                                {"text 12", Value("12"), true}};
  for (const Case& c : flags) {
    SCOPED_TRACE(c.name);
    Dictionary d{{"id", "R"}};
    // For the "missing" row the key is left out altogether; it is not sent with a null value.
    if (!c.flag.isNull())
      d.set("deleteFlag", c.flag);
    EXPECT_EQ(Reminder::fromDictionary(d).isDeleted(), c.deleted);
  }

  // No "type": "measure" for the reminder and every time, whatever the times' names say.
  const Reminder untyped = Reminder::fromDictionary(
      Dictionary{{"id", 5},
                 {"reminderDate", "1234"},
                 {"physician", 3},
                 {"reminderList", Array{Value(Dictionary{{"name", "weight"}, {"minute", 5}}),
                                        Value("not a time"), Value(Dictionary{{"hour", 9}})}}});
  // The integer id, the textual date and the numeric physician are each of the wrong kind, so each
  // field stays empty or 0 and nothing is converted.
  EXPECT_EQ(untyped.id(), "");
  EXPECT_EQ(untyped.type(), "measure");
  EXPECT_EQ(untyped.startDate(), 0);
  EXPECT_EQ(untyped.physician(), "");
  const auto list = untyped.reminderList();
  // Three items came in. The plain text between the two dictionaries is skipped without spoiling
  // its neighbours.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].type(), "measure");
  EXPECT_EQ(std::pair(list[0].hour(), list[0].minute()), std::pair(-1L, 5L))
      << "no hour: no time set";
  EXPECT_EQ(list[1].hour(), 9);
  // Both stamps take the same present time, so a record just received is not due for upload again.
  EXPECT_EQ(std::pair(untyped.updatedTimestamp(), untyped.syncTimestamp()),
            std::pair(kRecordsNow, kRecordsNow))
      << "a received reminder counts as synchronised";

  const Reminder typed = Reminder::fromDictionary(
      Dictionary{{"id", "R"},
                 {"type", "oxygen"},
                 {"reminderDate", 1234},
                 {"createdDate", 99},
                 {"physician", "Dr C"},
                 {"reminderList", Array{Value(Dictionary{{"name", "weight"}})}}});
  // The reminder's "type" also governs its times: the "weight" named inside the list is overruled
  // by "oxygen".
  EXPECT_EQ(typed.type(), "oxygen");
  EXPECT_EQ(typed.reminderList()[0].type(), "oxygen");
  EXPECT_EQ(typed.startDate(), 1234);
  EXPECT_EQ(typed.createdDate(), 99);
  EXPECT_EQ(typed.physician(), "Dr C");
}

class ReminderUploadFormTest : public DataTest {};

TEST_F(ReminderUploadFormTest, TheUploadedReminder) {
  Reminder reminder;
  reminder.setId("R-1");
  reminder.setType("weight");
  reminder.setStartDate(1234);
  reminder.setCreatedDate(1000);
  reminder.setPhysician("Dr A");
  // Starts out deleted so that the flag "1" appears in the full text below; the flag "0" is
  // checked afterwards.
  reminder.setIsDeleted(true);
  ReminderData morning = timeOfDay(8, true);
  morning.setMinute(5);
  morning.setDays({weekdayEntry("monday", true), weekdayEntry("tuesday", false)});
  reminder.setReminderList({morning, timeOfDay(20, false)});

  Dictionary upload = reminder.toDictionary();
  const std::string phone = upload.get("phoneIdentifier").stringValue();
  // A UUID has 36 characters, and without its four hyphens 32 remain.
  EXPECT_EQ(phone.size(), 32u) << "the sandbox's phone gives one, without hyphens";
  EXPECT_EQ(phone.find('-'), std::string::npos);
  // The phone identifier and the app version depend on the surroundings of the run, so they are
  // taken out before the rest is compared as one exact text.
  upload.erase("phoneIdentifier");
  upload.erase("appVersion");
  platform::JsonWritingOptions sorted;
  // Sorted keys give the text one fixed order, without which it could not be compared literally.
  sorted.sortedKeys = true;
  // The deletion flag is written as text, but the switches of times and weekdays as integers. A
  // time without weekdays still carries an empty "days" dictionary, and the times carry no type of
  // their own.
  EXPECT_EQ(*platform::Json::serialize(Value(upload), sorted),
            R"({"app":"TDM","createdDate":1000,"deleteFlag":"1","deviceType":"iOS","id":"R-1",)"
            R"("physician":"Dr A","platform":"ios","reminderDate":1234,"reminderList":[)"
            R"({"days":{"monday":1,"tuesday":0},"enabled":1,"hour":8,"minute":5},)"
            R"({"days":{},"enabled":0,"hour":20,"minute":0}],"type":"weight"})");
  reminder.setIsDeleted(false);
  // A reminder that is not deleted still sends its flag, as the text "0".
  EXPECT_EQ(reminder.toDictionary().get("deleteFlag"), Value("0"));

  // Back from the cloud it is the same reminder, synchronised.
  const Reminder back = Reminder::fromDictionary(reminder.toDictionary());
  EXPECT_EQ(back.id(), "R-1");
  EXPECT_EQ(back.reminderList().size(), 2u);
  EXPECT_EQ(back.reminderList()[0].days().size(), 2u);
  // The times were written without a type, so "weight" can only have come from the reminder's own
  // "type".
  EXPECT_EQ(back.reminderList()[1].type(), "weight");
}

TEST(ReminderCloudForms, UserReminderForms) {
  platform::testing::VirtualClockScope clock;
  const UserReminder bare = UserReminder::fromCloudDictionary(Dictionary{});
  // A missing "reminderID" gives 0 and not the 100 of a new record.
  EXPECT_EQ(bare.id(), 0);
  EXPECT_EQ(bare.hour(), 0) << "not the record's 12";
  EXPECT_EQ(bare.type(), "measure");
  EXPECT_FALSE(bare.enabled());
  EXPECT_EQ(std::pair(bare.updatedTimestamp(), bare.syncTimestamp()),
            std::pair(kRecordsNow, kRecordsNow));

  // "minute" arrives as text and is therefore read as 0, and "enabled" arrives as 2, which counts
  // as on.
  const UserReminder read = UserReminder::fromCloudDictionary(
      Dictionary{{"reminderID", 7},
                 {"hour", 21},
                 {"minute", "5"},
                 {"name", "weight"},
                 {"enabled", 2},
                 {"days", Dictionary{{"monday", 1}, {"friday", 0}}}});
  EXPECT_EQ(read.id(), 7);
  EXPECT_EQ(read.minute(), 0);
  EXPECT_TRUE(read.enabled());
  platform::JsonWritingOptions sorted;
  sorted.sortedKeys = true;
  // The 2 received for "enabled" goes out as 1. The type travels under "name" here, whereas a
  // Reminder sends it under "type".
  EXPECT_EQ(*platform::Json::serialize(Value(read.toCloudDictionary()), sorted),
            R"({"days":{"friday":0,"monday":1},"enabled":1,"hour":21,"minute":0,)"
            R"("name":"weight","reminderID":7})");
}

class UserReminderUploadTest : public ReminderStoreTest {};

TEST_F(UserReminderUploadTest, TheEnvelopeHoldsAllButTheEcgReminderByAscendingId) {
  // An empty table still gives the envelope with an empty list, although allReminders answers with
  // no value in that case.
  EXPECT_EQ(UserReminder::uploadDictionary(), (Dictionary{{"reminderList", Array{}}}));
  // Saved as 9, ECG, 2, so that the order of saving differs from the ascending order expected.
  for (int64_t id : {int64_t{9}, UserReminder::ecgReminderId, int64_t{2}}) {
    UserReminder r;
    r.setId(id);
    write([&] { UserReminder::save(r, false, *database_); });
  }
  std::vector<Value> ids;
  const Dictionary upload = UserReminder::uploadDictionary();
  // The list is dereferenced in the loop below, so the test has to stop here if the key holds no
  // array.
  ASSERT_TRUE(upload["reminderList"].asArray());
  for (const Value& entry : *upload["reminderList"].asArray())
    ids.push_back(entry["reminderID"]);
  EXPECT_EQ(ids, (std::vector<Value>{Value(int64_t{2}), Value(int64_t{9})}));
}

// A database that does not open with the key in force: the readings answer empty and nothing
// stops.
class ReminderUnopenableTest : public DataTest {};

TEST_F(ReminderUnopenableTest, ReadingsAnswerEmpty) {
  // Both kinds of record are written under the other key, so the empty answers below come from the
  // failed opening and not from a lack of data. The wrapper ends the test if one of the inner
  // ASSERTs fails.
  ASSERT_NO_FATAL_FAILURE(useDatabaseOfAnotherKey([](platform::db::Database& keyed) {
    Reminder reminder;
    reminder.setId("R");
    UserReminder user;
    user.setId(7);
    ASSERT_TRUE(keyed.write([&] {
      keyed.add(reminder);
      keyed.add(user);
    }));
  }));
  // Each reading keeps its own form of empty: an empty list here, no value for the two optional
  // readings, and an envelope with an empty list for the upload.
  EXPECT_TRUE(Reminder::allReminders(true).empty());
  EXPECT_FALSE(UserReminder::allReminders(true));
  EXPECT_FALSE(UserReminder::remindersExceptECG(true));
  EXPECT_TRUE(UserReminder::pendingReminders(0).empty());
  EXPECT_EQ(UserReminder::uploadDictionary(), (Dictionary{{"reminderList", Array{}}}));
}

// --- Downloads

Dictionary cloudReminder(const char* id,
                         const char* type,
                         int hour,
                         std::vector<std::pair<const char*, int>> days,
                         Value deleteFlag = Value("0")) {
  Dictionary week;
  for (const auto& [name, on] : days)
    week.set(name, Value(int64_t{on}));
  // One reminder as the cloud sends it, always with a single time on the full hour that is
  // switched on. The shared date keeps start dates from playing a part in the tests.
  return Dictionary{{"id", id},
                    {"type", type},
                    {"deleteFlag", deleteFlag},
                    {"reminderDate", 1234},
                    {"reminderList",
                     Array{Value(Dictionary{
                         {"hour", hour}, {"minute", 0}, {"enabled", 1}, {"days", Value(week)}})}}};
}

class ReminderDownloadTest : public ReminderStoreTest {
 protected:
  // Feeds the dictionaries through the app's own download path in one call, because reminders are
  // merged within what arrives together.
  void save(const std::vector<Dictionary>& objects) {
    Array records;
    for (const Dictionary& d : objects)
      records.push_back(Value(d));
    vantaline::VitalDataManager::shared().saveDownloadedRecords(
        records, vantaline::VitalDataCategory::reminder, false);
    // Brings database_ up to date with what the download wrote, so that stored() and the checks
    // read the new rows.
    database_->refresh();
  }
  // Looks a row up by its key and so also finds deleted reminders, which allReminders leaves out.
  std::optional<Reminder> stored(const char* id) { return database_->object<Reminder>(Value(id)); }
};

// Two reminders of a kind become the first one with both times, stored as changed so that the
// times reach the cloud; the second is stored deleted for upload; another kind stays as received.
TEST_F(ReminderDownloadTest, RemindersOfOneKindAreMergedIntoTheFirst) {
  // A, B and C share the type "measure" and W stands between them, so the merge has to go by type
  // and not by neighbouring position. A and C also share 08:00, with Friday off in one and on in
  // the other.
  save({cloudReminder("A", "measure", 8, {{"monday", 1}, {"friday", 0}}),
        cloudReminder("W", "weight", 18, {{"sunday", 1}}),
        cloudReminder("B", "measure", 20, {{"tuesday", 1}}),
        cloudReminder("C", "measure", 8, {{"friday", 1}})});
  auto a = stored("A");
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->isDeleted());
  const auto times = a->reminderList();
  ASSERT_EQ(times.size(), 2u) << "08:00 once, 20:00";
  EXPECT_EQ(std::pair(times[0].hour(), times[1].hour()), std::pair(8L, 20L));
  // Writes each weekday with + or - in stored order, which checks order and switches together, and
  // also checks that no day carries a skip.
  auto week = [](const ReminderData& t) {
    std::vector<std::string> out;
    for (const ReminderDay& d : t.days()) {
      EXPECT_EQ(d.skipState(), ReminderSkipState::none);
      out.push_back(std::string(d.day()) + (d.enable() ? "+" : "-"));
    }
    return out;
  };
  // A merged time lists all seven weekdays from Sunday on, although A sent only two. Friday is off
  // in A and on in C, and on wins.
  EXPECT_EQ(week(times[0]),
            (std::vector<std::string>{"sunday-", "monday+", "tuesday-", "wednesday-", "thursday-",
                                      "friday+", "saturday-"}))
      << "the weekdays of both reminders at 08:00";
  EXPECT_EQ(week(times[1]),
            (std::vector<std::string>{"sunday-", "monday-", "tuesday+", "wednesday-", "thursday-",
                                      "friday-", "saturday-"}));
  EXPECT_EQ(a->syncTimestamp(), 0) << "the gathered times wait for upload";
  // The reminders merged away keep their rows, marked as deleted, so that the next upload can pass
  // the deletion on.
  for (const char* gone : {"B", "C"}) {
    auto deleted = stored(gone);
    ASSERT_TRUE(deleted) << gone;
    EXPECT_TRUE(deleted->isDeleted());
    EXPECT_EQ(deleted->syncTimestamp(), 0);
  }
  auto w = stored("W");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->syncTimestamp(), w->updatedTimestamp()) << "a lone reminder is stored synchronised";
  EXPECT_EQ(w->reminderList().size(), 1u);
  std::string listed;
  for (const Reminder& r : Reminder::allReminders(true))
    listed += r.id();
  EXPECT_EQ(listed, "AW");

  // The next upload carries the merged reminder with both times and the deletions.
  std::map<std::string, Value> uploaded;
  // Keyed by id, so the order of the upload does not matter to the checks.
  for (const Value& entry : vantaline::ReminderDataManager::remindersForUpload(-1))
    uploaded[entry["id"].stringValue()] = entry;
  // A, B and C are due. W was stored as synchronised and has nothing to send.
  ASSERT_EQ(uploaded.size(), 3u);
  EXPECT_EQ(uploaded["A"]["reminderList"].asArray()->size(), 2u);
  EXPECT_EQ(uploaded["A"]["deleteFlag"], Value("0"));
  EXPECT_EQ(uploaded["B"]["deleteFlag"], Value("1"));
}

// A reminder that already gathered several times (on a phone that merged before) keeps them all
// when it comes down with another reminder of its kind.
TEST_F(ReminderDownloadTest, AMergedReminderKeepsEveryTimeItHeld) {
  Dictionary merged = cloudReminder("A", "measure", 8, {{"monday", 1}});
  Array times = *merged.get("reminderList").asArray();
  // Takes only the 20:00 time out of a helper dictionary and appends it to A's list. No reminder B
  // is sent, so both times belong to A from the start.
  times.push_back(
      (*cloudReminder("B", "measure", 20, {{"tuesday", 1}}).get("reminderList").asArray())[0]);
  // The array above is a copy, so the longer list has to be put back under its key.
  merged.set("reminderList", Value(times));
  save({merged, cloudReminder("C", "measure", 12, {{"friday", 1}})});
  auto a = stored("A");
  ASSERT_TRUE(a);
  // Pairs each hour with its switched-on weekdays only, since merged times may also list days that
  // are off.
  std::vector<std::pair<int64_t, std::string>> held;
  for (const ReminderData& time : a->reminderList())
    for (const ReminderDay& day : time.days())
      if (day.enable())
        held.emplace_back(time.hour(), day.day());
  // C's 12:00 follows the two times A already held: the merge appends and does not sort by hour.
  EXPECT_EQ(held, (std::vector<std::pair<int64_t, std::string>>{
                      {8, "monday"}, {20, "tuesday"}, {12, "friday"}}));
  EXPECT_TRUE(stored("C")->isDeleted());
}

TEST_F(ReminderDownloadTest, DeletionsMedicationAndPendingLocalChanges) {
  // Deleted in the cloud, or medication: nothing stored here.
  save({cloudReminder("D", "measure", 8, {}, Value(1)),
        cloudReminder("E", "measure", 9, {}, Value("1")),
        cloudReminder("M", "medication", 7, {{"monday", 1}})});
  // Counts every row, deleted ones included, so neither form of the deletion flag nor the lone
  // medication reminder leaves a trace.
  EXPECT_EQ(database_->objects<Reminder>().count(), 0u);

  // Beside another reminder, a medication reminder is handed over and kept as a deletion for the
  // next upload, so that the cloud holds the schedule only as a medication.
  save({cloudReminder("W", "weight", 8, {{"sunday", 1}}),
        cloudReminder("M", "medication", 7, {{"monday", 1}})});
  auto medication = stored("M");
  ASSERT_TRUE(medication) << "the medication reminder is stored deleted";
  EXPECT_TRUE(medication->isDeleted());
  EXPECT_EQ(medication->syncTimestamp(), 0);
  EXPECT_GT(medication->updatedTimestamp(), 1);
  ASSERT_EQ(Reminder::allReminders(true).size(), 1u) << "only the weight reminder is listed";
  std::map<std::string, Value> uploaded;
  for (const Value& entry : vantaline::ReminderDataManager::remindersForUpload(-1))
    uploaded[entry["id"].stringValue()] = entry;
  // Checked before the lookup, because operator[] on the map would itself insert a missing "M".
  ASSERT_TRUE(uploaded.count("M"));
  EXPECT_EQ(uploaded["M"]["deleteFlag"], Value("1"));
  // Clears the table so that W, a weight reminder like S, has no part in the last case.
  write([&] { database_->removeAll("Reminder"); });

  // A local change waiting for upload is kept; a synchronised one is replaced.
  for (auto [id, pending] : {std::pair{"L", true}, std::pair{"S", false}}) {
    Reminder local;
    local.setId(id);
    local.setPhysician("local");
    local.setUpdatedTimestamp(kRecordsNow - 10);
    // L has a synchronisation stamp of 0 and so waits for upload. S has equal stamps and counts as
    // synchronised.
    local.setSyncTimestamp(pending ? 0 : kRecordsNow - 10);
    write([&] { vantaline::saveObject(local, false, *database_); });
  }
  // The two downloads have different types and so are not merged; the physician's name alone shows
  // which version was kept.
  Dictionary l = cloudReminder("L", "oxygen", 8, {});
  l.set("physician", "cloud");
  Dictionary c = cloudReminder("S", "weight", 8, {});
  c.set("physician", "cloud");
  save({l, c});
  EXPECT_EQ(stored("L")->physician(), "local");
  EXPECT_EQ(stored("S")->physician(), "cloud");
}

}  // namespace
}  // namespace apptest
