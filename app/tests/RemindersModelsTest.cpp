// The reminders list's and the watch reminders list's models over a stored user: the kinds'
// titles, the comparison of a working list with the store, a weekday changed on a copy, saving
// with and without a paired watch, the reminder list handed to a watch, and the watch list's
// rows, count, switches and what a save writes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Milliseconds.h"
#include "data/ReminderDay.h"
#include "data/ReminderTime.h"
#include "data/UserReminder.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "medication/ReminderSyncServices.h"
#include "medication/RemindersViewModel.h"
#include "medication/UserMedication.h"
#include "medication/WatchRemindersViewModel.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "shell/AppConnectivityServices.h"
#include "shell/CompositionRoot.h"
#include "tests/DataTestSupport.h"
#include "tests/ReminderTestSupport.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace apptest::remindersmodelstest {
namespace {

using vantaline::ReminderDay;
using vantaline::ReminderSkipState;
using vantaline::ReminderTime;
using vantaline::UserMedication;
using vantaline::UserReminder;

constexpr int64_t kNow = 1700000000000;  // the virtual clock's wall time
constexpr int64_t kDay = 86400000;

class RecordingReminderSync : public vantaline::ReminderSyncServices {
 public:
  void syncUserReminders() override { ++userReminderSyncs; }
  void postRemindersAndMedicationDetails() override { ++posts; }
  void postReminders() override { ++posts; }
  void startWatchTransferIfPaired() override { ++transfers; }
  int userReminderSyncs = 0, posts = 0, transfers = 0;
};

UserReminder userReminder(int64_t id,
                          int hour,
                          int minute,
                          const std::string& type,
                          bool enabled,
                          const std::vector<std::string>& onDays) {
  return makeUserReminder(id, hour, minute, type, enabled, onDays);
}

UserMedication medication(const std::string& name,
                          int64_t start,
                          const std::vector<std::pair<std::pair<int, int>, bool>>& times) {
  UserMedication m;
  m.setMedicineID(name);
  m.setMedicineName(name);
  m.setStartDate(start);
  m.setId(name + "_" + std::to_string(start));
  std::vector<ReminderDay> days;
  for (const char* day :
       {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"})
    days.emplace_back(std::nullopt, day, true, ReminderSkipState::none);
  m.setReminderDays(days);
  std::vector<ReminderTime> list;
  for (const auto& [at, on] : times) {
    ReminderTime time(at.first, at.second);
    time.setIsEnabled(on);
    list.push_back(time);
  }
  m.setReminderTime(list);
  m.setSyncTimestamp(7);
  m.setUpdatedTimestamp(7);
  return m;
}

class RemindersModelsTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    overrides_.reminderSync = sync_;
    installServices();
  }
  static std::shared_ptr<platform::db::Database> db() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    return database ? *database : nullptr;
  }
  static void store(platform::db::Object record) {
    auto database = db();
    ASSERT_TRUE(database->write([&] { database->add(record, platform::db::UpdatePolicy::all); }));
  }
  static void runQueues() {
    platform::Clock::virtualClock()->runUntilIdle();
    platform::RunLoop::main().runUntilIdle();
  }
  static std::vector<std::string> pending() {
    std::vector<std::string> ids;
    for (const auto& request : platform::UserNotificationCenter::current().pendingRequests())
      ids.push_back(request.identifier);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  static void pairWatch() {
    vantaline::ConnectedDevice watch;
    watch.setDeviceLocalName("nodarvix_00000250w2");
    watch.setUuid("uuid-watch");
    watch.setIsActive(1);
    watch.setApp("TDM");
    store(watch);
  }
  static std::vector<UserReminder> stored() {
    return UserReminder::remindersExceptECG(true).value_or(std::vector<UserReminder>{});
  }
  static vantaline::Reminder storedReminder(const std::string& id) {
    auto database = db();
    database->refresh();
    auto found = database->object<vantaline::Reminder>(platform::Value(id));
    EXPECT_TRUE(found) << id;
    return found ? found->detachedWithTimes() : vantaline::Reminder();
  }

  std::shared_ptr<RecordingReminderSync> sync_ = std::make_shared<RecordingReminderSync>();
};

TEST_F(RemindersModelsTest, KindTitles) {
  vantaline::RemindersViewModel model;
  const std::pair<const char*, std::string> cases[] = {
      {"normal", vantaline::localized("General")},
      {"measure", vantaline::localized("Blood Pressure Measurement")},
      {"medication", vantaline::localized("Medication")},
      {"weight", vantaline::localized("Weight")},
      {"restingHeartRate", vantaline::localized("Resting Heart Rate")},
      {"cardio", "General"},
      {"temperature", "General"},
      {"Weight", "General"},
  };
  for (const auto& [type, title] : cases) {
    UserReminder reminder;
    reminder.setType(type);
    EXPECT_EQ(model.reminderTypeTitle(reminder), title) << type;
  }
}

// Which working lists differ from the store: a time, kind or switch, a weekday both have; not an
// element whose id is not stored, nor a weekday on one side only.
TEST_F(RemindersModelsTest, AWorkingListDiffersFromTheStoreByItsStoredReminders) {
  store(userReminder(1, 8, 0, "measure", false, {"monday"}));
  store(userReminder(2, 20, 0, "measure", true, {"friday"}));
  vantaline::RemindersViewModel model;
  struct Case {
    const char* name;
    std::function<void(std::vector<UserReminder>&)> change;
    bool differs;
  };
  auto copyOf = [](const UserReminder& r) { return vantaline::RemindersViewModel::unsavedCopy(r); };
  const Case cases[] = {
      {"unchanged", [](auto&) {}, false},
      {"switch",
       [&](auto& l) {
         l[0] = copyOf(l[0]);
         l[0].setEnabled(true);
       },
       true},
      {"minute",
       [&](auto& l) {
         l[1] = copyOf(l[1]);
         l[1].setMinute(5);
       },
       true},
      {"kind",
       [&](auto& l) {
         l[1] = copyOf(l[1]);
         l[1].setType("weight");
       },
       true},
      {"weekday", [&](auto& l) { l[1] = model.updateDay("friday", false, l[1]); }, true},
      {"weekday and back",
       [&](auto& l) {
         l[1] = model.updateDay("friday", false, l[1]);
         l[1] = model.updateDay("friday", true, l[1]);
       },
       false},
      {"unstored id",
       [&](auto& l) {
         l[0] = copyOf(l[0]);
         l[0].setId(9);
         l[0].setEnabled(true);
       },
       false},
      {"weekday on one side only",
       [&](auto& l) {
         l[0] = copyOf(l[0]);
         l[0].setDays({ReminderDay(std::nullopt, "Monday", false, ReminderSkipState::none)});
       },
       false},
  };
  for (const Case& c : cases) {
    std::vector<UserReminder> list = stored();
    ASSERT_EQ(list.size(), 2u);
    c.change(list);
    EXPECT_EQ(model.hasChanges(list), c.differs) << c.name;
  }
  EXPECT_FALSE(model.hasChanges(std::nullopt));
}

TEST_F(RemindersModelsTest, AWeekdayChangesOnACopyOnly) {
  store(userReminder(1, 8, 0, "measure", true, {"monday"}));
  vantaline::RemindersViewModel model;
  const UserReminder shown = stored().front();
  const ReminderDay monday = shown.days()[1];
  const UserReminder copy = model.updateDay("monday", false, shown);
  EXPECT_FALSE(copy.days()[1].enable());
  EXPECT_EQ(copy.days()[1].id(), monday.id());
  EXPECT_EQ(copy.days()[1].skippable(), 2);
  EXPECT_TRUE(shown.days()[1].enable()) << "the shown record";
  EXPECT_TRUE(stored().front().days()[1].enable()) << "the stored record";
  // A day the reminder does not have leaves an equal copy.
  EXPECT_FALSE(model.hasChanges(std::vector{model.updateDay("someday", true, shown)}));
}

// Saving writes every listed reminder as waiting for upload; a paired watch gets the older-style
// notifications withdrawn and one transfer; the cloud step follows in both cases.
TEST_F(RemindersModelsTest, SavingStampsEveryReminderAndServesAPairedWatch) {
  for (bool paired : {false, true}) {
    SCOPED_TRACE(paired ? "watch paired" : "no watch");
    sync_->transfers = sync_->userReminderSyncs = 0;
    if (paired)
      pairWatch();
    store(userReminder(1, 8, 0, "measure", true, {"monday"}));
    store(userReminder(2, 20, 0, "measure", false, {"friday"}));
    platform::UserNotificationCenter::current().add(
        platform::NotificationRequest{.identifier = "bp_2_8_0"}, nullptr);
    runQueues();
    (*clock_)->runFor(2.0);
    vantaline::RemindersViewModel model;
    auto list = stored();
    list[1] = model.updateDay("friday", false, list[1]);
    auto saved = model.saveReminders(list);
    runQueues();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), 2u);
    for (const UserReminder& reminder : *saved) {
      EXPECT_EQ(reminder.syncTimestamp(), 0) << reminder.id() << " waits for upload";
      EXPECT_GT(reminder.updatedTimestamp(), kNow) << reminder.id();
    }
    EXPECT_FALSE((*saved)[1].days()[5].enable());
    EXPECT_EQ(sync_->transfers, paired ? 1 : 0);
    EXPECT_EQ(pending(),
              paired ? std::vector<std::string>{} : std::vector<std::string>{"bp_2_8_0"});
    EXPECT_EQ(sync_->userReminderSyncs, 1);
  }
}

// A watch is given the switched-on times of the active medications, then the timed measurement
// entries; with nothing stored it keeps its own, with everything off its slots are cleared.
TEST_F(RemindersModelsTest, TheWatchIsGivenMedicationsFirstThenMeasurements) {
  EXPECT_FALSE(vantaline::UserProfileManager::watchReminders(true)) << "nothing stored";
  store(medication("Aspirin", kNow - kDay, {{{9, 0}, true}, {{21, 0}, false}}));
  UserMedication ended = medication("Ended", kNow - 3 * kDay, {{{7, 0}, true}});
  ended.setEndDate(kNow - kDay);
  store(ended);
  storeReminder(makeReminder("R", "measure", kNow - kDay,
                             {{8, 5, {"monday", "wednesday", "friday"}, true},
                              {20, 0, {"monday"}, false},
                              {-1, -1, {"monday"}, true}}));
  storeReminder(makeReminder("A", "medicalAppointment", kNow - kDay, {{10, 0, {"monday"}, true}}));
  auto list = vantaline::UserProfileManager::watchReminders(true);
  ASSERT_TRUE(list);
  std::vector<std::string> shown;
  for (const UserReminder& r : *list)
    shown.push_back(r.type() + " " + std::to_string(r.hour()) + ":" + std::to_string(r.minute()) +
                    (r.enabled() ? " on" : " off"));
  EXPECT_EQ(shown, (std::vector<std::string>{"medication 9:0 on", "measure 8:5 on"}));
  EXPECT_EQ(vantaline::ConnectedDeviceManager::shared().reminderSettingValue("10004003", *list),
            "127");
  EXPECT_EQ(vantaline::ConnectedDeviceManager::shared().reminderSettingValue("10004006", *list),
            "42");

  // The device connection layer is answered with the same list.
  auto answered = vantaline::AppConnectivityServices().watchReminders();
  ASSERT_TRUE(answered) << "the watch is given the stored reminders";
  EXPECT_EQ(answered->size(), 2u);

  // All off: an empty list, which clears the watch's slots.
  store(medication("Aspirin", kNow - kDay, {{{9, 0}, false}}));
  storeReminder(makeReminder("R", "measure", kNow - kDay, {{8, 5, {"monday"}, false}}));
  list = vantaline::UserProfileManager::watchReminders(true);
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->empty());
}

TEST_F(RemindersModelsTest, TheWatchListHasOneRowPerTimedEntry) {
  store(medication("Aspirin", kNow - kDay, {{{8, 0}, true}, {{13, 0}, false}, {{20, 0}, true}}));
  UserMedication ended = medication("Ended", kNow - 3 * kDay, {{{7, 0}, true}});
  ended.setEndDate(kNow - kDay);
  store(ended);
  store(medication("Future", kNow + kDay, {{{7, 0}, true}}));
  storeReminder(makeReminder("R", "measure", kNow - kDay,
                             {{8, 5, {"monday"}, false}, {-1, -1, {"monday"}, true}}));
  storeReminder(makeReminder("A", "medicalAppointment", kNow - kDay, {{10, 0, {"monday"}, true}}));
  vantaline::WatchRemindersViewModel model;
  model.loadReminders();
  ASSERT_EQ(model.medicationReminders.size(), 3u) << "three times, one of them off";
  ASSERT_EQ(model.measurementReminders.size(), 1u) << "no row for untimed or appointment";
  for (const UserMedication& row : model.medicationReminders)
    EXPECT_EQ(row.reminderTime().size(), 1u);
  EXPECT_EQ(model.enabledReminderCount(), 2);
  EXPECT_FALSE(model.hasChanges());
  model.setReminder({false, 1}, true);
  EXPECT_TRUE(model.hasChanges());
  EXPECT_EQ(model.enabledReminderCount(), 3);
  model.setReminder({false, 1}, false);
  EXPECT_FALSE(model.hasChanges()) << "switched back";
  model.setReminder({true, 0}, true);
  EXPECT_TRUE(model.hasChanges());
  model.setReminder({true, 7}, true);  // no such row
  EXPECT_EQ(model.enabledReminderCount(), 3);
  EXPECT_EQ(vantaline::WatchRemindersViewModel::sectionTitle(true),
            vantaline::localized("weight_understand_readings_measurements_label"));
  EXPECT_EQ(vantaline::WatchRemindersViewModel::sectionTitle(false),
            vantaline::localized("menu_medication_title"));
}

// A save writes each switch into its own stored entry: a reminder whose switch changed waits for
// upload, its appointment and untimed entries are kept; two medications that started together
// stay two records with their own times.
TEST_F(RemindersModelsTest, SavingTheWatchListWritesEachSwitchIntoItsOwnRecord) {
  store(medication("Aspirin", kNow - kDay, {{{8, 0}, true}, {{20, 0}, false}}));
  store(medication("Statin", kNow - kDay, {{{21, 0}, true}}));
  storeReminder(makeReminder(
      "R", "measure", kNow - kDay,
      {{8, 5, {"monday"}, false}, {-1, -1, {"monday"}, true}, {20, 0, {"friday"}, true}}));
  auto list = storedReminder("R").reminderList();
  list[1].setType("medicalAppointment");
  {
    auto database = db();
    vantaline::Reminder record = storedReminder("R");
    ASSERT_TRUE(database->write([&] {
      record.setReminderList(list);
      database->add(record, platform::db::UpdatePolicy::all);
    }));
  }
  storeReminder(makeReminder("S", "weight", kNow - kDay, {{7, 0, {"monday"}, true}}));
  const int64_t sSync = storedReminder("S").syncTimestamp();
  (*clock_)->runFor(2.0);

  vantaline::WatchRemindersViewModel model;
  model.loadReminders();
  ASSERT_EQ(model.medicationReminders.size(), 3u);
  ASSERT_EQ(model.measurementReminders.size(), 3u);
  model.setReminder({true, 0}, true);    // R 08:05 on
  model.setReminder({false, 0}, false);  // Aspirin 08:00 off
  model.saveReminders();

  const vantaline::Reminder r = storedReminder("R");
  ASSERT_EQ(r.reminderList().size(), 3u) << "the appointment entry is kept";
  EXPECT_TRUE(r.reminderList()[0].enabled());
  EXPECT_EQ(r.reminderList()[1].type(), "medicalAppointment");
  EXPECT_TRUE(r.reminderList()[2].enabled());
  EXPECT_EQ(r.syncTimestamp(), 0) << "a changed switch waits for upload";
  EXPECT_GT(r.updatedTimestamp(), kNow);
  EXPECT_EQ(storedReminder("S").syncTimestamp(), sSync) << "unchanged, as it was";

  const auto medications = UserMedication::activeMedications(true);
  ASSERT_EQ(medications.size(), 2u) << "one start date, two medications";
  for (const UserMedication& m : medications) {
    std::vector<bool> switches;
    for (const ReminderTime& t : m.reminderTime())
      switches.push_back(t.isEnabled());
    if (m.medicineName() == "Aspirin")
      EXPECT_EQ(switches, (std::vector<bool>{false, false}));
    else
      EXPECT_EQ(switches, (std::vector<bool>{true}));
    EXPECT_GT(m.updatedTimestamp(), kNow);
    EXPECT_FALSE(m.isImageSynced());
  }
  vantaline::WatchRemindersViewModel again;
  again.loadReminders();
  EXPECT_FALSE(again.hasChanges());
  EXPECT_EQ(again.enabledReminderCount(), 4);
}

}  // namespace
}  // namespace apptest::remindersmodelstest
