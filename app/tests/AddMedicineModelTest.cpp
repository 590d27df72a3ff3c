// The add-medicine model: the record and upload list it builds from the screen's entries (ids,
// watch reminders, the smart cap), the unsaved-changes test, the cap's state after a save, and a
// database that does not open.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "devices/connectivity/ConnectedDevice.h"
#include "logging/CrashReporter.h"
#include "medication/MedicationManager.h"
#include "medication/SmartCapDevice.h"
#include "medication/UserMedication.h"
#include "medication/add/AddMedicineViewModel.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/DatabaseTestSupport.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace addmedicinemodel {

using platform::Dictionary;
using platform::Value;
using vantaline::AddMedicineViewModel;
using vantaline::ReminderTime;
using vantaline::UserMedication;

constexpr int64_t kNow = 1'700'000'000'000;

class AddMedicineModelTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kNow / 1000.0));
    signIn("add.medicine@example.com");
    auto& manager = vantaline::MedicationManager::shared();
    manager.resetForTesting();
    manager.readMedicineFile(manager.appBundleMedicineFileURL());
    platform::RunLoop::main().runUntilIdle();
  }
  void TearDown() override {
    vantaline::MedicationManager::shared().resetForTesting();
    AnalyticsAppTest::TearDown();
  }
  // Active since a day ago, on every weekday, at the given times (switched on as asked).
  static UserMedication store(const std::string& id,
                              std::vector<ReminderTime> times,
                              const std::string& cap = "") {
    UserMedication medication;
    medication.setId(id);
    medication.setMedicineID(id);
    medication.setMedicineName("Stored " + id);
    medication.setDosage("5 mg");
    medication.setFrequencyDay(static_cast<int64_t>(times.size()));
    medication.setStartDate(kNow - 86'400'000);
    std::vector<vantaline::ReminderDay> days;
    for (const std::string& day : AddMedicineViewModel::weekDayNames())
      days.emplace_back(std::nullopt, day, day == "monday", vantaline::ReminderSkipState::none);
    medication.setReminderDays(days);
    medication.setReminderTime(times);
    medication.setSmartCapId(cap);
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    EXPECT_TRUE((*database)->write([&] { (*database)->add(medication); }));
    return medication;
  }
  static ReminderTime on(int hour, int minute) {
    ReminderTime time(hour, minute);
    time.setIsEnabled(true);
    return time;
  }
  // A model filled from the stored medication as the edit screen fills it.
  static AddMedicineViewModel editing(const UserMedication& stored) {
    AddMedicineViewModel model;
    model.medicationId = stored.id();
    model.setMedicine(stored.medicineID(), stored.medicineName());
    for (const auto& day : stored.reminderDays())
      model.day(day.day()) = {day.enable(), day.skipState()};
    model.dosage = stored.dosage();
    model.frequencyValue = stored.frequencyDay();
    model.startDate = stored.startDate();
    model.refreshSmartCapID();
    return model;
  }
};

// A new model: Monday alone selected, unsavable until a name; the medicine list's entry, else a
// typed name, else nothing; the new id is medicine id, "_", start; an edit keeps its id.
TEST_F(AddMedicineModelTest, ANewScheduleStartsOnMondayAndTakesItsIdFromMedicineAndStart) {
  AddMedicineViewModel model;
  for (const std::string& day : AddMedicineViewModel::weekDayNames())
    EXPECT_EQ(model.day(day).enable, day == "monday") << day;
  EXPECT_FALSE(model.canSave());

  struct Case {
    std::string id, name;
    std::optional<std::string> expectedID, expectedName;
  };
  for (const Case& c : {Case{"NOT_LISTED", "", std::nullopt, std::nullopt},
                        Case{"NOT_LISTED", "Home remedy", "NOT_LISTED", "Home remedy"},
                        Case{"MED_0007", "", "MED_0007", "Lisinopril 10 mg"},
                        Case{"MED_0007", "Typed over", "MED_0007", "Lisinopril 10 mg"}}) {
    SCOPED_TRACE(c.id + "/" + c.name);
    AddMedicineViewModel fresh;
    fresh.setMedicine(c.id, c.name);
    EXPECT_EQ(fresh.medicineID, c.expectedID);
    EXPECT_EQ(fresh.medicineName, c.expectedName);
    EXPECT_EQ(fresh.canSave(), c.expectedName.has_value());
  }

  model.medicineID = "M1";
  model.medicineName = "Typed";
  model.startDate = kNow;
  model.weekDaysDict = {{"sunday", 0}, {"monday", 1}};
  EXPECT_TRUE(model.canSave());
  EXPECT_EQ(model.makeUserMedication(std::nullopt).id(), "M1_1700000000000");
  EXPECT_EQ(model.medicationIDValue, "M1_1700000000000");
  EXPECT_EQ(model.makeUserMedication(std::string("M1_1600000000000")).id(), "M1_1600000000000");
  model.monday.enable = false;
  EXPECT_FALSE(model.canSave()) << "no day left";
}

// The watch delivers five times over everything: four elsewhere leave room for one of three;
// an edited medication's own watch times are counted afresh.
TEST_F(AddMedicineModelTest, OnlyTheFifthWatchReminderOfAllIsSwitchedOn) {
  store("elsewhere", {on(7, 0), on(8, 0), on(9, 0), on(10, 0)});
  AddMedicineViewModel model;
  ASSERT_EQ(model.currentKVEnabledNotificationCount, 4);
  model.medicineID = "NEW";
  model.reminderTime =
      std::vector<ReminderTime>{ReminderTime(11, 0), ReminderTime(12, 0), ReminderTime(13, 0)};
  const auto times = model.makeUserMedication(std::nullopt).reminderTime();
  ASSERT_EQ(times.size(), 3u);
  EXPECT_TRUE(times[0].isEnabled());
  EXPECT_FALSE(times[1].isEnabled());
  EXPECT_FALSE(times[2].isEnabled());
  EXPECT_EQ(model.currentKVEnabledNotificationCount, 5);

  auto edited = editing(store("own", {on(6, 0), on(6, 30)}));
  ASSERT_EQ(edited.currentKVEnabledNotificationCount, 6);
  edited.reminderTime = std::vector<ReminderTime>{ReminderTime(6, 0), ReminderTime(6, 30)};
  const auto kept = edited.makeUserMedication(std::string("own")).reminderTime();
  EXPECT_TRUE(kept[0].isEnabled()) << "four elsewhere once the own two are taken off";
  EXPECT_FALSE(kept[1].isEnabled());
  EXPECT_EQ(edited.currentKVEnabledNotificationCount, 5);
}

// With a paired watch delivering five times (four elsewhere and this one's first), the phone
// plans only this medication's second and third times.
TEST_F(AddMedicineModelTest, TimesBeyondTheWatchsFiveArePlannedOnThePhone) {
  store("elsewhere", {on(7, 0), on(8, 0), on(9, 0), on(10, 0)});
  vantaline::ConnectedDevice watch;
  watch.setDeviceLocalName("watch_00000050_c");
  watch.setUuid("uuid-watch");
  watch.setIsActive(1);
  watch.setApp("TDM");
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  ASSERT_TRUE((*database)->write([&] { (*database)->add(watch); }));
  ASSERT_TRUE(vantaline::UserProfileManager::hasPairedKorvaneWatch(true));
  AddMedicineViewModel model;
  model.medicineID = "W";
  model.startDate = kNow;
  for (const std::string& day : AddMedicineViewModel::weekDayNames())
    model.day(day).enable = true;
  model.reminderTime =
      std::vector<ReminderTime>{ReminderTime(11, 0), ReminderTime(12, 0), ReminderTime(13, 0)};
  model.makeUserMedication(std::nullopt);
  platform::UserNotificationCenter::current().removeAllPendingNotificationRequests();
  model.scheduleReminders(*model.reminderTime, model.startDate, 0, model.makeReminderDays(),
                          model.medicationIDValue);
  platform::RunLoop::main().runUntilIdle();
  std::vector<std::string> planned;
  for (const auto& request : platform::UserNotificationCenter::current().pendingRequests())
    planned.push_back(request.identifier);
  std::sort(planned.begin(), planned.end());
  const std::string base = "reminder_W_" + std::to_string(kNow);
  EXPECT_EQ(planned, (std::vector<std::string>{base + "_12_0", base + "_13_0"}));
}

// Linking a cap another medication uses sends both: this one with the cap, the other with its
// cap cleared; uuids are lower-cased.
TEST_F(AddMedicineModelTest, ACapHeldElsewhereIsClearedOnTheOtherMedicationInTheSameUpload) {
  store("other", {on(8, 0)}, "ab12-cd34");
  AddMedicineViewModel model;
  model.setMedicine("MED_0007", "");
  model.connectedSmartMedicationCap =
      Dictionary{{"uuid", Value("AB12-CD34")}, {"deviceLocalName", Value("capwell-1")}};
  model.refreshSmartCapID();
  EXPECT_EQ(model.smartCapID, "ab12-cd34");
  model.medicinePicData = "aGVsbG8=";
  const platform::Array list = model.uploadDictionaries(std::nullopt);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["smartCapId"], Value("ab12-cd34"));
  EXPECT_EQ(list[0]["image"], Value("aGVsbG8="));
  EXPECT_EQ(list[1]["medicineId"], Value("other"));
  EXPECT_EQ(list[1]["smartCapId"], Value(""));

  model.connectedSmartMedicationCap.reset();
  model.refreshSmartCapID();
  EXPECT_EQ(model.smartCapID, "");
  EXPECT_EQ(model.uploadDictionaries(std::nullopt).size(), 1u) << "no cap, nobody released";
}

// The unsaved-changes test: the same times reordered or only a day's skip state changed is no
// change; every entry the screen edits is.
TEST_F(AddMedicineModelTest, TheUnsavedChangesTestSeesWhatTheUserChanged) {
  const auto stored = store("edit", {ReminderTime(8, 0), ReminderTime(8, 0)});
  const std::vector<ReminderTime> same{ReminderTime(8, 0), ReminderTime(8, 0)};
  struct Case {
    const char* what;
    std::function<void(AddMedicineViewModel&, std::vector<ReminderTime>&, bool&)> change;
    bool changed;
  };
  const Case cases[] = {
      {"nothing", [](auto&, auto&, bool&) {}, false},
      {"times reordered", [](auto&, auto& times, bool&) { std::swap(times[0], times[1]); }, false},
      {"skip state only",
       [](auto& m, auto&, bool&) { m.monday.skippable = vantaline::ReminderSkipState::skipByUser; },
       false},
      {"dosage", [](auto& m, auto&, bool&) { m.dosage = "6 mg"; }, true},
      {"name", [](auto& m, auto&, bool&) { m.medicineName = "Other"; }, true},
      {"a day", [](auto& m, auto&, bool&) { m.tuesday.enable = true; }, true},
      {"frequency", [](auto& m, auto&, bool&) { m.frequencyValue = 3; }, true},
      {"a time", [](auto&, auto& times, bool&) { times[1] = ReminderTime(9, 0); }, true},
      {"one time fewer", [](auto&, auto& times, bool&) { times.pop_back(); }, true},
      {"end date", [](auto&, auto&, bool& endDate) { endDate = true; }, true},
      {"picture", [](auto& m, auto&, bool&) { m.medicinePicEdited = true; }, true},
      {"a cap linked", [](auto& m, auto&, bool&) { m.smartCapID = "ab"; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto model = editing(stored);
    auto times = same;
    bool endDate = false;
    c.change(model, times, endDate);
    EXPECT_EQ(model.hasChanges(stored.id(), times, endDate), c.changed);
  }
  auto model = editing(stored);
  EXPECT_FALSE(model.hasChanges(std::string("missing"), same, true)) << "nothing stored";
}

// After a save the linked cap is stored unsynced, an unlinked one inactive; a write that cannot
// be made (a cap without local name) is logged.
TEST_F(AddMedicineModelTest, TheCapsStateIsStoredAfterTheSaveAndAFailedWriteIsLogged) {
  AddMedicineViewModel model;
  model.connectedSmartMedicationCap =
      Dictionary{{"uuid", Value("EF56")}, {"deviceLocalName", Value("Capwell-2")}};
  model.storeCapState();
  auto stored = vantaline::SmartCapDevice::capWithUuid("ef56");
  ASSERT_TRUE(stored);
  EXPECT_FALSE(stored->isSynced());
  EXPECT_EQ(stored->isActive(), 1);

  AddMedicineViewModel unlinking;
  unlinking.loadLinkedCap("EF56");
  ASSERT_TRUE(unlinking.existingSmartCap);
  unlinking.connectedSmartMedicationCap.reset();
  unlinking.storeCapState();
  stored = vantaline::SmartCapDevice::capWithUuid("ef56");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->isActive(), 0);

  const size_t before = vantaline::CrashReporter::shared().recordedErrors().size();
  AddMedicineViewModel nameless;
  nameless.connectedSmartMedicationCap = Dictionary{{"uuid", Value("0000")}};
  nameless.storeCapState();
  EXPECT_EQ(vantaline::CrashReporter::shared().recordedErrors().size(), before + 1);
}

// A database that does not open: no stored record, no change, no cap elsewhere, each logged.
TEST_F(AddMedicineModelTest, AnUnopenableDatabaseFindsNothingAndIsLogged) {
  const auto stored = store("edit", {ReminderTime(8, 0)}, "ab12");
  auto model = editing(stored);
  model.dosage = "changed";
  ASSERT_TRUE(model.hasChanges(stored.id(), {ReminderTime(8, 0)}, false));
  withUnopenableDatabase(app().sandbox(), [&] {
    const size_t before = vantaline::CrashReporter::shared().recordedErrors().size();
    EXPECT_FALSE(model.hasChanges(stored.id(), {ReminderTime(8, 0)}, false));
    EXPECT_FALSE(AddMedicineViewModel::storedMedication(stored.id()));
    model.connectedSmartMedicationCap = Dictionary{{"uuid", Value("ab12")}};
    const auto others = model.otherMedicationsOnLinkedCap();
    ASSERT_TRUE(others);
    EXPECT_TRUE(others->empty());
    EXPECT_GE(vantaline::CrashReporter::shared().recordedErrors().size(), before + 3);
  });
}

}  // namespace addmedicinemodel
}  // namespace apptest
