// The reminder data manager's answers about the stored reminders: which wait for upload (by the
// cursor, the stamps and the limit, in stored order), how many times the watch delivers, and the
// one-time-each copies of the watch's reminder list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/SaveObject.h"
#include "medication/Reminder.h"
#include "medication/ReminderDataManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/DataTestSupport.h"

namespace apptest {
namespace {

using platform::Value;
using vantaline::Reminder;
using vantaline::ReminderData;
using vantaline::ReminderDataManager;

ReminderData timeAt(int hour, int minute, bool enabled, const std::string& type = "measure") {
  ReminderData data;
  data.setHour(hour);
  data.setMinute(minute);
  data.setEnabled(enabled);
  data.setType(type);
  return data;
}

struct StoredReminder {
  const char* id;
  int64_t updated;
  int64_t synced;
  bool deleted;
  std::vector<ReminderData> times;
  std::string type = "measure";
};

class ReminderDataManagerQuestionsTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    database_ = openDefault();
    ASSERT_TRUE(database_);
  }
  // Stored in the order given, with the stamps given.
  void store(const std::vector<StoredReminder>& reminders) {
    ASSERT_TRUE(database_->write([&] {
      for (const StoredReminder& r : reminders) {
        Reminder reminder;
        reminder.setId(r.id);
        reminder.setType(r.type);
        reminder.setIsDeleted(r.deleted);
        reminder.setReminderList(r.times);
        reminder.setUpdatedTimestamp(r.updated);
        reminder.setSyncTimestamp(r.synced);
        vantaline::saveObject(reminder, false, *database_);
      }
    }));
  }
  static std::string ids(const std::vector<Reminder>& reminders) {
    std::string out;
    for (const Reminder& r : reminders)
      out += r.id();
    return out;
  }

  std::shared_ptr<platform::db::Database> database_;
};

// Pending: changed after the cursor and not uploaded since (stamp below the cursor, or none);
// deletions too. Stored order, not the latest change first: "b" and "f" changed after "a".
TEST_F(ReminderDataManagerQuestionsTest, UnsyncedRemindersFollowTheCursorTheStampsAndTheLimit) {
  store({{"a", 2000, 0, false, {timeAt(8, 0, true), timeAt(20, 30, false)}},
         {"b", 2500, 500, false, {}},
         {"c", 2000, 1500, false, {}},  // uploaded after the cursor
         {"d", 900, 0, false, {}},      // changed before the cursor
         {"e", 1000, 0, false, {}},     // changed at the cursor
         {"f", 3000, 0, true, {}},      // a deletion waiting for upload
         {"g", 2000, 1000, false, {}}});
  struct Case {
    int64_t limit;
    int64_t since;
    const char* pending;
  };
  for (const Case& c :
       {Case{-1, 1000, "abf"}, Case{2, 1000, "ab"}, Case{1, 1000, "a"}, Case{0, 1000, ""},
        Case{10, 1000, "abf"}, Case{-1, 1, "adef"}, Case{-1, 2500, "f"}, Case{-1, 3000, ""}}) {
    SCOPED_TRACE(testing::Message() << "limit " << c.limit << " since " << c.since);
    const auto pending = ReminderDataManager::unsyncedReminders(c.limit, c.since);
    ASSERT_TRUE(pending);
    EXPECT_EQ(ids(*pending), c.pending);
  }

  // The answers keep their times once the database read for them is gone.
  auto pending = ReminderDataManager::unsyncedReminders(1, 1000);
  ASSERT_TRUE(pending);
  database_.reset();
  ASSERT_EQ(pending->size(), 1u);
  const auto times = pending->front().reminderList();
  ASSERT_EQ(times.size(), 2u);
  EXPECT_EQ(times[1].hour(), 20);
  EXPECT_EQ(times[1].minute(), 30);
}

// The upload takes the pending reminders from the saved cursor, 1 when none is saved, and the
// cloud's answer marks them.
TEST_F(ReminderDataManagerQuestionsTest, TheUploadReadsThePendingRemindersFromTheSavedCursor) {
  store({{"a", 2000, 0, false, {timeAt(8, 0, true)}},
         {"b", 2500, 500, false, {}},
         {"c", 800, 0, true, {}}});
  auto uploaded = [](int64_t limit) {
    std::string out;
    for (const Value& entry : ReminderDataManager::remindersForUpload(limit))
      out += entry["id"].stringValue();
    return out;
  };
  EXPECT_EQ(uploaded(-1), "ac") << "no cursor saved: everything never uploaded";
  platform::UserDefaults::standard()->setInteger(1000, "reminderLastSync");
  EXPECT_EQ(uploaded(-1), "ab");
  EXPECT_EQ(uploaded(1), "a");
  const auto body = ReminderDataManager::remindersForUpload(-1);
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(body[0]["reminderList"].asArray()->size(), 1u);
  ReminderDataManager::markUploaded(platform::Array{Value(platform::Dictionary{{"id", "a"}})});
  database_->refresh();
  EXPECT_EQ(database_->object<Reminder>(Value("a"))->syncTimestamp(), 2000);
  EXPECT_EQ(uploaded(-1), "b");
}

TEST_F(ReminderDataManagerQuestionsTest, PendingRemindersOfAnUnopenableDatabaseAreNone) {
  database_.reset();
  ASSERT_NO_FATAL_FAILURE(useDatabaseOfAnotherKey([](platform::db::Database& keyed) {
    Reminder reminder;
    reminder.setId("R");
    reminder.setSyncTimestamp(0);
    ASSERT_TRUE(keyed.write([&] { keyed.add(reminder); }));
  }));
  EXPECT_FALSE(ReminderDataManager::unsyncedReminders(-1, 1));
  EXPECT_TRUE(ReminderDataManager::remindersForUpload(-1).empty());
  EXPECT_EQ(ReminderDataManager::enabledReminderTimeCount(), 0);
}

// The switched-on times of the reminders not deleted (no stored medication carries times yet).
TEST_F(ReminderDataManagerQuestionsTest, TheWatchDeliversTheSwitchedOnTimesOfTheKeptReminders) {
  EXPECT_EQ(ReminderDataManager::enabledReminderTimeCount(), 0) << "nothing stored";
  store({{"a", 1, 1, false, {timeAt(8, 0, true), timeAt(12, 0, false), timeAt(20, 0, true)}},
         {"b", 1, 1, false, {timeAt(9, 0, true)}},
         {"c", 1, 1, false, {timeAt(10, 0, false)}},
         {"d", 1, 1, true, {timeAt(7, 0, true), timeAt(19, 0, true)}}});
  EXPECT_EQ(ReminderDataManager::enabledReminderTimeCount(), 3);
}

// One copy per time, in order, holding only that time; a medical appointment and a time without
// hour and minute are left out, one with only an hour stays. Nothing is written.
TEST_F(ReminderDataManagerQuestionsTest, RemindersPerTimeGiveOneCopyForEachTimeOfDay) {
  store({{"bp",
          1,
          1,
          false,
          {timeAt(8, 0, true), timeAt(7, -1, false), timeAt(-1, -1, true), timeAt(21, 15, true)}},
         {"appointment",
          1,
          1,
          false,
          {timeAt(9, 0, true, "medicalAppointment")},
          "medicalAppointment"},
         {"weight", 1, 1, false, {timeAt(18, 30, false, "weight")}, "weight"}});
  const std::vector<Reminder> stored{*database_->object<Reminder>(Value("bp")),
                                     *database_->object<Reminder>(Value("appointment")),
                                     *database_->object<Reminder>(Value("weight"))};
  auto rows = ReminderDataManager::remindersPerTime(stored);
  struct Row {
    const char* id;
    int64_t hour;
    int64_t minute;
    bool enabled;
  };
  const std::vector<Row> expected{
      {"bp", 8, 0, true}, {"bp", 7, -1, false}, {"bp", 21, 15, true}, {"weight", 18, 30, false}};
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].id(), expected[i].id);
    const auto times = rows[i].reminderList();
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0].hour(), expected[i].hour);
    EXPECT_EQ(times[0].minute(), expected[i].minute);
    EXPECT_EQ(times[0].enabled(), expected[i].enabled);
  }
  EXPECT_TRUE(ReminderDataManager::remindersPerTime({}).empty());

  // A row switched on is its own: the other rows and the stored reminder keep their times.
  auto second = rows[1].reminderList();
  second[0].setEnabled(true);
  EXPECT_FALSE(rows[0].reminderList().empty());
  EXPECT_EQ(rows[2].reminderList()[0].hour(), 21);
  database_->refresh();
  const auto kept = database_->object<Reminder>(Value("bp"))->reminderList();
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_FALSE(kept[1].enabled());
  EXPECT_EQ(database_->objects<Reminder>().count(), 3u);
}

}  // namespace
}  // namespace apptest
