// Two phones signed into one account at the web-service stand-in, the app started on each as
// `vantaline` starts it (one phone after the other: the second starts on an empty sandbox). For
// each record kind of the table (blood pressure, weight, temperature, blood oxygen, reminders,
// medication schedules, sleep, activity, symptoms), the first phone adds records, notes or edits
// one and deletes one through the app's own writes, and uploads; the stand-in then holds them, the
// deletion as a deletion. The second phone signs in and holds exactly the first phone's records,
// field by field, and the deleted one stays away after it signs out and in again. A change pending
// on the second phone survives a download that brings the other phone's change and deletion, which
// are stored as well. Beside the table: a reading deleted from the blood-pressure history screen,
// and today's medication intakes coming down over one not yet sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "account/SignInTableViewCell.h"
#include "account/SignInViewController.h"
#include "analytics/SessionState.h"
#include "base/Milliseconds.h"
#include "data/BloodOxygen.h"
#include "data/EKGRecord.h"
#include "data/OxygenVitalDataModel.h"
#include "data/Record.h"
#include "data/SymptomInfo.h"
#include "data/Symptoms.h"
#include "data/Temperature.h"
#include "data/TransferredModels.h"
#include "data/UserGoals.h"
#include "data/UserReminder.h"
#include "data/Weight.h"
#include "history/ReadingList.h"
#include "medication/MedicationManager.h"
#include "medication/MedicationReading.h"
#include "medication/Reminder.h"
#include "medication/ReminderData.h"
#include "medication/RemindersViewModel.h"
#include "medication/UserMedication.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Json.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"
#include "sync/VitalDataManager.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "ui/CustomAlertView.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/Activity.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureSyncTimeModifierCase.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/weight/HistoryWeightExtendedViewController.h"

namespace apptest::twophonerecords {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::VitalDataCategory;

// A reading the user typed in now: changed now, waiting for upload.
template <class Reading>
void stampTyped(Reading& reading, int64_t start) {
  reading.setStartDate(start);
  reading.setTimeZone("3600");
  reading.setMeasurementLocalDate(start + 3'600'000);
  reading.setIsManual(true);
  reading.setUpdatedTimestamp(vantaline::currentTimeMilliseconds());
}

// What one record kind offers the table: its path at the cloud and how the phone synchronises
// it, the app's writes a user's actions make, and what the phone keeps of a record (its upload
// dictionary; none when it holds none). Records are told apart by their start.
struct TwoPhoneKind {
  const char* name;
  std::function<void(vantaline::HTTPMethod)> sync;
  const char* path;
  std::function<void(int64_t start, int value)> add;
  // Null when the kind's records carry no notes.
  std::function<bool(int64_t start, const std::string& notes)> note;
  // Null when the user cannot delete the kind's records.
  std::function<bool(int64_t start)> remove;
  std::function<std::optional<Dictionary>(int64_t start)> kept;
  // The field a user's change (a note, else the value) shows in.
  const char* changedField;
  // The field of the cloud's record that holds its start.
  const char* startField = "measurementDate";
  // The start a cloud's record names, where no field holds it as a number.
  std::function<std::optional<int64_t>(const Dictionary&)> startOf = nullptr;

  friend void PrintTo(const TwoPhoneKind& kind, std::ostream* out) { *out << kind.name; }
};

std::function<void(vantaline::HTTPMethod)> twoPhoneVitalSync(VitalDataCategory category) {
  return [category](vantaline::HTTPMethod method) {
    vantaline::SynchronizationManager::shared().syncVitalData({category}, method);
  };
}

// The reminder the table makes for a start: its own id, and a kind of its own for each value
// (the phone keeps one reminder a kind).
std::string twoPhoneReminderId(int64_t start) {
  return "two-phone-" + std::to_string(start);
}

std::optional<vantaline::Reminder> storedTwoPhoneReminder(int64_t start) {
  auto database = refreshedDatabase();
  if (!database)
    return std::nullopt;
  auto found = database->objects<vantaline::Reminder>()
                   .filter(platform::db::field("id") == Value(twoPhoneReminderId(start)))
                   .first();
  return found ? std::optional<vantaline::Reminder>(found->detachedWithTimes()) : std::nullopt;
}

// The medicine the table's schedule of a start takes.
std::string twoPhoneMedicineId(int64_t start) {
  return "two-phone-" + std::to_string(start);
}

std::optional<vantaline::UserMedication> storedTwoPhoneMedication(int64_t start) {
  auto database = refreshedDatabase();
  if (!database)
    return std::nullopt;
  auto found = database->objects<vantaline::UserMedication>()
                   .filter(platform::db::field("medicineID") == Value(twoPhoneMedicineId(start)))
                   .first();
  return found ? std::optional<vantaline::UserMedication>(found->detachedWithLists())
               : std::nullopt;
}

template <class Reading>
std::optional<Reading> storedTwoPhoneReading(int64_t start) {
  auto database = refreshedDatabase();
  if (!database)
    return std::nullopt;
  auto found = database->object<Reading>(Value(start));
  return found ? std::optional<Reading>(Reading(found->detachedCopy())) : std::nullopt;
}

// A stored reading as it goes up, or none when it is not stored.
template <class Reading>
std::optional<Dictionary> uploadedTwoPhoneReading(int64_t start) {
  auto reading = storedTwoPhoneReading<Reading>(start);
  return reading ? std::optional<Dictionary>(reading->uploadDictionary()) : std::nullopt;
}

// Marks a stored reading deleted the way its list does; false when it is not stored.
template <class Reading>
bool deleteTwoPhoneReading(int64_t start) {
  auto reading = storedTwoPhoneReading<Reading>(start);
  return reading && vantaline::markReadingDeleted(*reading);
}

// A note as a user may type it: quotes, a backslash, a slash, a line break and a tab, a member
// name of the record itself, Arabic and an emoji, each of which the JSON of the upload escapes or
// carries as it is.
constexpr const char* kTwoPhoneNote =
    "after the \"walk\" \\ 1/2 km\n\tthen \"notes\":\"x\",} \u0645\u0634\u064a \xF0\x9F\x98\x80";

// The symptoms of a start are kept a day a record: the start h hours before now names the day
// h days before now, at the same hour.
// The fixture's now (BPDashboardAppTest::kNow), in milliseconds.
constexpr int64_t kTwoPhoneNowMs = 1'700'470'800'000;
int64_t twoPhoneSymptomDay(int64_t start) {
  const int64_t hoursBefore = (kTwoPhoneNowMs - start) / 3'600'000;
  return start - hoursBefore * 86'400'000;
}

std::optional<vantaline::Symptoms> storedTwoPhoneSymptoms(int64_t start) {
  auto database = refreshedDatabase();
  if (!database)
    return std::nullopt;
  auto found = database->object<vantaline::Symptoms>(Value(twoPhoneSymptomDay(start)));
  return found ? std::optional<vantaline::Symptoms>(found->detachedCopy()) : std::nullopt;
}

std::vector<TwoPhoneKind> twoPhoneKinds() {
  using vantaline::BloodOxygen;
  using vantaline::BloodPressure;
  using vantaline::Temperature;
  using vantaline::Weight;
  return {
      {"blood pressure", twoPhoneVitalSync(VitalDataCategory::bloodPressure), "/v2/sync/bp",
       [](int64_t start, int value) {
         BloodPressure reading;
         reading.setStartDate(start);
         reading.setTransferDate(start);
         reading.setTimeZone("3600");
         reading.updateMeasurementLocalDate();
         reading.setSystolic(value);
         reading.setDiastolic(80);
         reading.setPulse(64);
         reading.setIsManual(true);
         reading.setUpdatedTimestamp(vantaline::currentTimeMilliseconds());
         auto database = refreshedDatabase();
         ASSERT_TRUE(database);
         vantaline::BloodPressureSyncTimeModifierCase::make(database).modifySyncTime(reading);
         storeRecord(reading);
       },
       [](int64_t start, const std::string& notes) {
         auto reading = storedTwoPhoneReading<BloodPressure>(start);
         auto database = refreshedDatabase();
         return reading && database &&
                BloodPressure::updateNotes(
                    notes, *reading, vantaline::BloodPressureSyncTimeModifierCase::make(database),
                    *database);
       },
       [](int64_t start) {
         auto reading = storedTwoPhoneReading<BloodPressure>(start);
         auto database = refreshedDatabase();
         return reading && database &&
                BloodPressure::markDeleted(
                    *reading, vantaline::BloodPressureSyncTimeModifierCase::make(database),
                    *database);
       },
       [](int64_t start) -> std::optional<Dictionary> {
         auto reading = storedTwoPhoneReading<BloodPressure>(start);
         return reading ? std::optional<Dictionary>(reading->toDictionary()) : std::nullopt;
       },
       "notes"},
      {"weight", twoPhoneVitalSync(VitalDataCategory::weight), "/v2/sync/weight",
       [](int64_t start, int value) {
         Weight reading;
         stampTyped(reading, start);
         reading.setMeasurement(value);
         storeRecord(reading);
       },
       [](int64_t start, const std::string& notes) {
         auto reading = storedTwoPhoneReading<Weight>(start);
         auto database = refreshedDatabase();
         if (!reading || !database)
           return false;
         return database->write([&] { reading->updateNotes(notes, *database); }).has_value();
       },
       [](int64_t start) {
         auto reading = storedTwoPhoneReading<Weight>(start);
         auto database = refreshedDatabase();
         if (!reading || !database)
           return false;
         return database
             ->write([&] {
               reading->markDeleted();
               database->add(*reading, platform::db::UpdatePolicy::all);
             })
             .has_value();
       },
       uploadedTwoPhoneReading<Weight>, "notes"},
      {"temperature", twoPhoneVitalSync(VitalDataCategory::temperature), "/v2/sync/temp",
       [](int64_t start, int value) {
         Temperature reading;
         stampTyped(reading, start);
         reading.setTemperatureInCelsius(value / 10.0);
         reading.setTemperature(value / 10.0);
         storeRecord(reading);
       },
       nullptr, deleteTwoPhoneReading<Temperature>, uploadedTwoPhoneReading<Temperature>,
       "temperature"},
      {"blood oxygen", twoPhoneVitalSync(VitalDataCategory::bloodOxygen), "/v2/sync/oximeter",
       [](int64_t start, int value) {
         BloodOxygen reading;
         stampTyped(reading, start);
         reading.setOxygenLevel(value % 10 + 90);
         reading.setPulse(70);
         storeRecord(reading);
       },
       nullptr, deleteTwoPhoneReading<BloodOxygen>, uploadedTwoPhoneReading<BloodOxygen>,
       "oxygenLevel"},
      {"reminders",
       [](vantaline::HTTPMethod method) {
         vantaline::SynchronizationManager::shared().syncReminders(method);
       },
       "/v2/sync/reminder",
       [](int64_t start, int value) {
         static const char* const kinds[] = {"measure", "weight", "temperature", "oxygen"};
         vantaline::Reminder reminder;
         reminder.setId(twoPhoneReminderId(start));
         reminder.setType(kinds[value % 4]);
         reminder.setStartDate(start);
         reminder.setCreatedDate(start);
         vantaline::ReminderData time;
         time.setType(kinds[value % 4]);
         time.setHour(8 + value % 4);
         time.setMinute(30);
         time.setEnabled(true);
         auto database = refreshedDatabase();
         ASSERT_TRUE(database);
         ASSERT_TRUE(database->write([&] { reminder.update({time}, "", *database); }));
       },
       [](int64_t start, const std::string& physician) {
         auto reminder = storedTwoPhoneReminder(start);
         auto database = refreshedDatabase();
         if (!reminder || !database)
           return false;
         return database
             ->write([&] { reminder->update(reminder->reminderList(), physician, *database); })
             .has_value();
       },
       [](int64_t start) {
         auto reminder = storedTwoPhoneReminder(start);
         auto database = refreshedDatabase();
         if (!reminder || !database)
           return false;
         return database
             ->write([&] {
               reminder->markDeleted();
               database->add(*reminder, platform::db::UpdatePolicy::all);
             })
             .has_value();
       },
       [](int64_t start) -> std::optional<Dictionary> {
         auto reminder = storedTwoPhoneReminder(start);
         return reminder ? std::optional<Dictionary>(reminder->toDictionary()) : std::nullopt;
       },
       "physician", "reminderDate"},
      {"medications",
       [](vantaline::HTTPMethod) {
         vantaline::SynchronizationManager::shared().syncMedicationDetails();
       },
       "/sync/usermedication",
       [](int64_t start, int value) {
         // Every schedule begins today, as one the user adds does.
         auto medication =
             everyDayMedication(twoPhoneMedicineId(start), "Medicine " + std::to_string(value),
                                "1 tablet", {{8, 0}, {20, 0}}, 0);
         medication.setSyncTimestamp(0);
         medication.setUpdatedTimestamp(vantaline::currentTimeMilliseconds());
         storeRecord(medication);
       },
       [](int64_t start, const std::string& dosage) {
         auto medication = storedTwoPhoneMedication(start);
         auto database = refreshedDatabase();
         if (!medication || !database)
           return false;
         return database
             ->write([&] {
               medication->setDosage(dosage);
               medication->setUpdatedTimestamp(vantaline::currentTimeMilliseconds());
               medication->setSyncTimestamp(0);
               database->add(*medication, platform::db::UpdatePolicy::all);
             })
             .has_value();
       },
       [](int64_t start) {
         auto medication = storedTwoPhoneMedication(start);
         auto database = refreshedDatabase();
         if (!medication || !database)
           return false;
         return database
             ->write([&] {
               medication->markDeleted();
               medication->setSyncTimestamp(0);
               database->add(*medication, platform::db::UpdatePolicy::all);
             })
             .has_value();
       },
       [](int64_t start) -> std::optional<Dictionary> {
         auto medication = storedTwoPhoneMedication(start);
         return medication ? std::optional<Dictionary>(medication->toDictionary()) : std::nullopt;
       },
       "dosage", "startDate",
       [](const Dictionary& record) -> std::optional<int64_t> {
         const std::string* id = record.get("medicineId").asString();
         const std::string prefix = twoPhoneMedicineId(0).substr(0, 10);
         if (!id || id->rfind(prefix, 0) != 0)
           return std::nullopt;
         return std::stoll(id->substr(prefix.size()));
       }},
      {"sleep", twoPhoneVitalSync(VitalDataCategory::sleep), "/v2/sync/sleep",
       // A night as a sleep monitor's transfer leaves it: the user neither notes nor deletes one.
       [](int64_t start, int value) {
         vantaline::Sleep night;
         night.setStartDate(start);
         night.setEndDate(start + 1'800'000);
         night.setTimeInBed(start);
         night.setOnSetTime(start + 300'000);
         night.setWakeTime(start + 1'800'000);
         night.setTotalSleepTime(value * 3);
         night.setEfficiency(85);
         night.setArousalDuringSleepTime(value % 7);
         night.setBodyMotionSlots({{0, 5, 0}, {5, 5, value % 3}});
         night.setWakeupMode(1);
         night.setAchievementRate(92.5);
         night.setTargetSleepTime(420);
         night.setDeviceModel("Sleep monitor");
         night.setDeviceSerialID("serial-" + std::to_string(value));
         night.setTimeZone("3600");
         night.updateMeasurementLocalDates();
         night.setTransferDate(start);
         night.setCreatedDate(start);
         night.setUpdatedTimestamp(vantaline::currentTimeMilliseconds());
         storeRecord(night);
       },
       nullptr, nullptr,
       [](int64_t start) -> std::optional<Dictionary> {
         auto database = refreshedDatabase();
         if (!database)
           return std::nullopt;
         auto night = vantaline::Sleep::fetch(start, *database);
         return night ? std::optional<Dictionary>(night->toCloudRecord()) : std::nullopt;
       },
       "sleepDuration", "measurementDateFrom"},
      {"activity", twoPhoneVitalSync(VitalDataCategory::activity), "/v2/sync/activity",
       // A day of a watch with its measures and hourly steps: the user neither notes nor
       // deletes one.
       [](int64_t start, int value) {
         auto measure = [&](double total) {
           return Value(Dictionary{{"startTime", Value(start)},
                                   {"sequenceNumber", Value(std::to_string(value))},
                                   {"total", Value(total)},
                                   {"hourly", Value(platform::Array{Value(Dictionary{
                                                  {"startTime", Value(start)},
                                                  {"value", Value(total / 2)},
                                                  {"periodLength", Value(int64_t{60})},
                                                  {"dividedData", Value(platform::Array{})}})})}});
         };
         vantaline::Activity day(Dictionary{
             {"measurementDateFrom", Value(start)},
             {"deviceModel", Value("Watch")},
             {"deviceSerialID", Value("serial-" + std::to_string(value))},
             {"timeZone", Value("3600")},
             {"transferDate", Value(start)},
             {"createdDate", Value(start)},
             {"targetSteps", Value("8000")},
             {"targetStepsAchievement", Value("85")},
             {"sequenceNumber", Value(std::to_string(value))},
             {"steps", measure(value * 40.0)},
             {"distance", measure(value * 0.03)},
             {"caloriesBurned", measure(value * 2.0)},
         });
         day.setSyncTimestamp(0);
         auto database = refreshedDatabase();
         ASSERT_TRUE(database);
         ASSERT_TRUE(database->write([&] { day.storeTouched(*database); }));
       },
       nullptr, nullptr,
       [](int64_t start) -> std::optional<Dictionary> {
         auto database = refreshedDatabase();
         if (!database)
           return std::nullopt;
         auto day = vantaline::Activity::existing(start, *database);
         return day ? std::optional<Dictionary>(day->uploadDictionary()) : std::nullopt;
       },
       "targetSteps", "measurementDateFrom"},
      {"symptoms",
       [](vantaline::HTTPMethod method) {
         vantaline::SynchronizationManager::shared().syncSymptoms(method);
       },
       "/v2/symptom-sync",
       // A day's symptoms as the user ticks and types them.
       [](int64_t start, int value) {
         vantaline::Symptoms day;
         day.setCreatedDate(twoPhoneSymptomDay(start));
         day.setTimeZone("3600");
         // The page keeps every standard symptom, ticked or not.
         int index = 0;
         for (const char* key : vantaline::Symptoms::standardKeys())
           day.update({.id = key,
                       .title = "",
                       .image = std::nullopt,
                       .selected = (value + index++) % 3 == 0});
         day.update({.id = "MANUAL",
                     .title = "Cramp " + std::to_string(value),
                     .image = std::nullopt,
                     .selected = true});
         storeRecord(day);
       },
       nullptr, nullptr,
       [](int64_t start) -> std::optional<Dictionary> {
         auto day = storedTwoPhoneSymptoms(start);
         return day ? std::optional<Dictionary>(day->uploadDictionary()) : std::nullopt;
       },
       "timeZone", "symptomDate",
       [](const Dictionary& record) -> std::optional<int64_t> {
         if (!record.get("symptomDate").isNumber())
           return std::nullopt;
         const int64_t hoursBefore =
             (kTwoPhoneNowMs - record.get("symptomDate").longLongValue()) / 90'000'000;
         return kTwoPhoneNowMs - hoursBefore * 3'600'000;
       }},
  };
}

// A number as the cloud's texts spell it: "13.1", "92".
std::string twoPhoneNumberText(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

bool twoPhoneDeleted(const std::optional<Dictionary>& record) {
  return record && record->get("deleteFlag") == Value("1");
}

class TwoPhoneRecordsRoadTest : public BPDashboardAppTest,
                                public ::testing::WithParamInterface<TwoPhoneKind> {
 protected:
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    BPDashboardAppTest::TearDown();
  }
  // Three readings this morning, an hour apart.
  static int64_t start(int index) {
    return static_cast<int64_t>(kNow - 3 * 3600 + index * 3600) * 1000;
  }
  void upload() {
    GetParam().sync(vantaline::HTTPMethod::post);
    settleRunLoop(app(), 10);
  }
  // The stand-in's records of the kind by their start.
  std::map<int64_t, Dictionary> cloud() const {
    std::map<int64_t, Dictionary> found;
    for (const auto& record : standIn_->records(kEmail, GetParam().path)) {
      if (GetParam().startOf) {
        if (auto start = GetParam().startOf(record))
          found[*start] = record;
      } else if (record.get(GetParam().startField).isNumber()) {
        found[record.get(GetParam().startField).longLongValue()] = record;
      }
    }
    return found;
  }
  // The phone holds the reading as `want` holds it, field by field (the phone that sends it
  // names itself, and a schedule carries the moment this phone stored it).
  static void expectSameReading(const std::optional<Dictionary>& got, const Dictionary& want) {
    ASSERT_TRUE(got) << "the reading is held";
    for (const auto& key : want.keys()) {
      if (key != "phoneIdentifier" && key != "updatedDate") {
        EXPECT_EQ(got->get(key), want.get(key)) << key;
      }
    }
    EXPECT_EQ(got->keys().size(), want.keys().size());
  }
};

TEST_P(TwoPhoneRecordsRoadTest, WhatOnePhoneKeepsTheOtherHoldsAndADeletionStaysDeleted) {
  const auto& kind = GetParam();
  launch("US", true);
  for (int i = 0; i < 3; ++i)
    kind.add(start(i), 120 + i);
  if (kind.note) {
    ASSERT_TRUE(kind.note(start(1), kTwoPhoneNote));
  }
  if (kind.remove) {
    ASSERT_TRUE(kind.remove(start(2)));
  }
  upload();

  std::map<int64_t, Dictionary> first;
  for (int i = 0; i < 3; ++i) {
    auto kept = kind.kept(start(i));
    ASSERT_TRUE(kept) << i;
    first[start(i)] = *kept;
  }
  if (kind.remove) {
    ASSERT_TRUE(twoPhoneDeleted(first[start(2)]));
  }
  // The cloud holds what the first phone holds, the deletion as a deletion.
  auto held = cloud();
  ASSERT_EQ(held.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    for (const auto& key : first[start(i)].keys())
      EXPECT_EQ(held[start(i)].get(key), first[start(i)].get(key)) << key;
  }
  if (kind.note) {
    EXPECT_EQ(held[start(1)].get(kind.changedField), Value(kTwoPhoneNote));
  }

  // The second phone signs in and holds the same readings; the deleted one is not shown.
  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 10);
  for (int i = 0; i < (kind.remove ? 2 : 3); ++i) {
    SCOPED_TRACE(i);
    expectSameReading(kind.kept(start(i)), first[start(i)]);
  }
  if (kind.remove) {
    const auto deleted = kind.kept(start(2));
    EXPECT_TRUE(!deleted || twoPhoneDeleted(deleted)) << "the deletion came back as a reading";
  }

  // Signed out and in again, the deletion stays.
  vantaline::clearLoginState();
  settleRunLoop(app());
  ASSERT_TRUE(signInOnTheSignInScreen(app(), kEmail, kPassword));
  settleRunLoop(app(), 10);
  if (kind.remove) {
    const auto again = kind.kept(start(2));
    EXPECT_TRUE(!again || twoPhoneDeleted(again)) << "the deletion came back after a sign-in";
  } else {
    expectSameReading(kind.kept(start(2)), first[start(2)]);
  }
  expectSameReading(kind.kept(start(0)), first[start(0)]);
}

TEST_P(TwoPhoneRecordsRoadTest, AChangePendingOnOnePhoneSurvivesTheOtherPhonesChangeComingDown) {
  const auto& kind = GetParam();
  launch("US", true);
  for (int i = 0; i < 3; ++i)
    kind.add(start(i), 120 + i);
  upload();
  ASSERT_EQ(cloud().size(), 3u);

  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 10);
  ASSERT_TRUE(kind.kept(start(0)));
  // A change on this phone, not sent yet: the upload is refused for now.
  standIn_->addFault(kind.path, sim::WebServiceStandIn::Fault::withStatus(503));
  // Where the user neither notes nor deletes, the change is a record of this phone's own.
  const int64_t changedHere = kind.note || kind.remove ? start(0) : start(3);
  if (kind.note || kind.remove) {
    ASSERT_TRUE(kind.note ? kind.note(start(0), "mine") : kind.remove(start(0)));
  } else {
    kind.add(changedHere, 150);
  }
  const auto mine = kind.kept(changedHere);
  ASSERT_TRUE(mine);
  settleRunLoop(app(), 10);
  standIn_->clearFaults();

  // Meanwhile the other phone changed the second record and deleted the third, which is now due
  // to come down.
  setWallTime(kNow + 7200);
  ASSERT_TRUE(kind.kept(start(2)));
  auto theirs = cloud()[start(1)];
  std::vector<Dictionary> changedThere;
  if (kind.remove) {
    auto deletedThere = cloud()[start(2)];
    deletedThere.set("deleteFlag", Value("1"));
    deletedThere.set("modifiedDate", Value(static_cast<int64_t>((kNow + 7200) * 1000)));
    changedThere.push_back(deletedThere);
  }
  // A note, else the value one up (a value the cloud keeps as text stays text).
  const Value before = theirs.get(kind.changedField);
  Value changed = Value("theirs");
  if (!kind.note)
    changed = before.isNumber() ? Value(before.doubleValue() + 1)
                                : Value(twoPhoneNumberText(std::stod(*before.asString()) + 1));
  ASSERT_NE(changed, before);
  theirs.set(kind.changedField, changed);
  theirs.set("modifiedDate", Value(static_cast<int64_t>((kNow + 7200) * 1000)));
  changedThere.push_back(theirs);
  standIn_->storeRecords(kEmail, kind.path, changedThere);
  kind.sync(vantaline::HTTPMethod::get);
  settleRunLoop(app(), 10);

  auto kept = kind.kept(changedHere);
  ASSERT_TRUE(kept);
  if (kind.note) {
    EXPECT_EQ(kept->get(kind.changedField), Value("mine")) << "the change not yet sent is kept";
  } else if (kind.remove) {
    EXPECT_TRUE(twoPhoneDeleted(kept)) << "the deletion not yet sent is kept";
  } else {
    expectSameReading(kept, *mine);
  }
  auto came = kind.kept(start(1));
  ASSERT_TRUE(came);
  EXPECT_EQ(came->get(kind.changedField), theirs.get(kind.changedField))
      << "the other phone's change is stored";
  if (kind.remove) {
    const auto gone = kind.kept(start(2));
    EXPECT_TRUE(!gone || twoPhoneDeleted(gone)) << "the other phone's deletion is kept";
  }
  // What waited here still goes up, as it was made, and the cloud holds each record once.
  upload();
  auto held = cloud();
  EXPECT_EQ(standIn_->records(kEmail, kind.path).size(), held.size());
  ASSERT_TRUE(held.count(changedHere));
  for (const auto& key : mine->keys()) {
    if (key != "updatedDate") {
      EXPECT_EQ(held[changedHere].get(key), mine->get(key)) << key;
    }
  }
}

// The blood-pressure history screen of the first phone deletes a reading: the deletion goes up,
// and the second phone's history lists only the reading kept, also after it signs out and in.
class TwoPhoneHistoryDeletionRoadTest : public BPDashboardAppTest {
 protected:
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    screen_.reset();
    BPDashboardAppTest::TearDown();
  }
  // The extended history on the window, loaded for every reading.
  void openHistory() {
    screen_ = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedViewController>(
        platform::ui::Storyboard::named("History")->instantiateViewController(
            "HistoryBPExtendedViewController"));
    ASSERT_TRUE(screen_);
    auto navigation = std::make_shared<vantaline::BaseNavigationController>();
    navigation->setViewControllers({screen_}, false);
    delegate_->window()->setRootViewController(navigation);
    app().settle();
    screen_->viewModel->selectFetchType(vantaline::ReadingFetchType::all);
    settleRunLoop(app());
  }
  std::vector<int64_t> listed() const {
    std::vector<int64_t> starts;
    for (const auto& reading : screen_->viewModel->readings)
      starts.push_back(reading.startDate());
    return starts;
  }
  static std::optional<vantaline::BloodPressure> storedAt(int64_t start) {
    auto database = refreshedDatabase();
    if (!database)
      return std::nullopt;
    auto found = database->object<vantaline::BloodPressure>(Value(start));
    return found ? std::optional<vantaline::BloodPressure>(*found) : std::nullopt;
  }

  std::shared_ptr<vantaline::HistoryBPExtendedViewController> screen_;
};

TEST_F(TwoPhoneHistoryDeletionRoadTest, AReadingDeletedFromTheHistoryStaysDeletedOnTheOtherPhone) {
  launch("US", true);
  const auto kept = storeReading(kNow - 2 * 3600, 131, 85);
  const auto gone = storeReading(kNow - 3600, 142, 91);
  vantaline::SynchronizationManager::shared().syncVitalData({VitalDataCategory::bloodPressure},
                                                            vantaline::HTTPMethod::post);
  settleRunLoop(app(), 10);
  ASSERT_EQ(standIn_->records(kEmail, "/v2/sync/bp").size(), 2u) << "both readings are up";

  openHistory();
  ASSERT_EQ(listed(), (std::vector<int64_t>{kept.startDate(), gone.startDate()}));
  ASSERT_TRUE(screen_->deleteButtonTapped({0, 1}, screen_->viewModel->readings[1]));
  auto confirmation = shownAlert();
  ASSERT_TRUE(confirmation && confirmation->delegate);
  confirmation->delegate->positiveButtonActionInView(*confirmation);
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app(), 10);
  EXPECT_EQ(listed(), std::vector<int64_t>{kept.startDate()});
  // The cloud keeps the reading as deleted, and the kept one as it was.
  for (const auto& record : standIn_->records(kEmail, "/v2/sync/bp")) {
    const bool isGone = record.get("measurementDate") == Value(gone.startDate());
    EXPECT_EQ(record.get("deleteFlag"), Value(isGone ? "1" : "0")) << isGone;
  }
  screen_.reset();

  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 10);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "after the sign-in" : "after signing out and in again");
    ASSERT_TRUE(storedAt(kept.startDate()));
    EXPECT_EQ(storedAt(kept.startDate())->systolic(), 131);
    const auto deleted = storedAt(gone.startDate());
    EXPECT_TRUE(!deleted || deleted->isDeleted()) << "the deleted reading came back";
    openHistory();
    EXPECT_EQ(listed(), std::vector<int64_t>{kept.startDate()});
    screen_.reset();
    if (pass == 0) {
      vantaline::clearLoginState();
      settleRunLoop(app());
      ASSERT_TRUE(signInOnTheSignInScreen(app(), kEmail, kPassword));
      settleRunLoop(app(), 10);
    }
  }
}

// The sync prompt of a reading whose upload failed, in the extended blood-pressure and weight
// histories, sends that one reading. The other phone's reading that reached the cloud after this
// phone's last download still comes down with the next download.
struct TwoPhonePromptKind {
  const char* name;
  VitalDataCategory category;
  const char* path;
  // 0 for blood pressure, 1 for weight in twoPhoneKinds().
  size_t kind;
  // Opens the history, taps the reading's sync prompt and answers it with yes; false when the
  // reading is not listed or no prompt shows.
  std::function<bool(platform::ui::AppHarness&, int64_t start)> syncFromPrompt;
  friend void PrintTo(const TwoPhonePromptKind& kind, std::ostream* out) { *out << kind.name; }
};

bool twoPhoneConfirmPrompt(platform::ui::AppHarness& app, int tag) {
  auto prompt = shownAlert();
  if (!prompt || prompt->tag() != tag || !prompt->delegate)
    return false;
  platform::ui::MessagePresenter::shared().hideAll();
  prompt->delegate->positiveButtonActionInView(*prompt);
  settleRunLoop(app, 10);
  return true;
}

std::vector<TwoPhonePromptKind> twoPhonePromptKinds() {
  return {
      {"blood pressure", VitalDataCategory::bloodPressure, "/v2/sync/bp", 0,
       [](platform::ui::AppHarness& app, int64_t start) {
         auto screen = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedViewController>(
             platform::ui::Storyboard::named("History")->instantiateViewController(
                 "HistoryBPExtendedViewController"));
         if (!screen)
           return false;
         auto navigation = std::make_shared<vantaline::BaseNavigationController>();
         navigation->setViewControllers({screen}, false);
         app.show(navigation);
         app.settle();
         screen->viewModel->selectFetchType(vantaline::ReadingFetchType::all);
         settleRunLoop(app);
         const auto& days = screen->viewModel->historyReadings;
         for (size_t day = 0; day < days.size(); ++day)
           for (size_t row = 0; row < days[day].size(); ++row) {
             const auto* reading = std::get_if<vantaline::BloodPressure>(&days[day][row]);
             if (!reading || reading->startDate() != start)
               continue;
             screen->syncButtonTapped({static_cast<int>(day), static_cast<int>(row)});
             app.settle();
             return twoPhoneConfirmPrompt(
                 app, vantaline::HistoryBPExtendedViewController::syncPromptTag);
           }
         return false;
       }},
      {"weight", VitalDataCategory::weight, "/v2/sync/weight", 1,
       [](platform::ui::AppHarness& app, int64_t start) {
         auto screen = platform::ui::Storyboard::named("HistoryWeight")
                           ->instantiate<vantaline::HistoryWeightExtendedViewController>(
                               "HistoryWeightExtendedViewController");
         if (!screen)
           return false;
         auto navigation = std::make_shared<vantaline::BaseNavigationController>();
         navigation->setViewControllers({std::make_shared<platform::ui::ViewController>()}, false);
         app.show(navigation);
         app.settle();
         navigation->pushViewController(screen, true);
         app.advance(1);
         settleRunLoop(app);
         const auto& rows = screen->viewModel->historyWeightReadings;
         for (size_t row = 0; row < rows.size(); ++row) {
           if (rows[row].startDate() != start)
             continue;
           screen->selectedIndexPath = platform::ui::IndexPath{0, static_cast<int>(row)};
           screen->showSyncFailedAlert();
           app.settle();
           return twoPhoneConfirmPrompt(
               app, vantaline::HistoryWeightExtendedViewController::syncAlertTag);
         }
         return false;
       }},
  };
}

class TwoPhonePromptRoadTest : public BPDashboardAppTest,
                               public ::testing::WithParamInterface<TwoPhonePromptKind> {
 protected:
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    BPDashboardAppTest::TearDown();
  }
};

TEST_P(TwoPhonePromptRoadTest, AReadingSentFromTheSyncPromptLeavesTheOtherPhonesReadingToCome) {
  const auto& prompt = GetParam();
  const TwoPhoneKind kind = twoPhoneKinds()[prompt.kind];
  const int64_t mineAt = static_cast<int64_t>(kNow - 2 * 3600) * 1000;
  const int64_t theirsAt = static_cast<int64_t>(kNow - 3600) * 1000;
  // The other phone's reading as it uploads it.
  launch("US", true);
  kind.add(theirsAt, 141);
  const auto theirs = kind.kept(theirsAt);
  ASSERT_TRUE(theirs);

  // This phone signs in and downloads; then its own reading's upload fails.
  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 10);
  ASSERT_FALSE(kind.kept(theirsAt)) << "the other phone's reading is not in the cloud yet";
  standIn_->addFault(prompt.path, sim::WebServiceStandIn::Fault::withStatus(503));
  kind.add(mineAt, 127);
  vantaline::SynchronizationManager::shared().syncVitalData({prompt.category},
                                                            vantaline::HTTPMethod::post);
  settleRunLoop(app(), 10);
  standIn_->clearFaults();
  ASSERT_TRUE(standIn_->records(kEmail, prompt.path).empty());

  // Meanwhile the other phone uploads its reading; later the user sends his own from the prompt.
  setWallTime(kNow + 5400);
  standIn_->storeRecords(kEmail, prompt.path, {*theirs});
  setWallTime(kNow + 7200);
  ASSERT_TRUE(prompt.syncFromPrompt(app(), mineAt)) << "the prompt of the reading is answered";
  std::map<int64_t, Dictionary> held;
  for (const auto& record : standIn_->records(kEmail, prompt.path))
    held[record.get("measurementDate").longLongValue()] = record;
  ASSERT_TRUE(held.count(mineAt)) << "the reading went up from the prompt";
  const auto mine = kind.kept(mineAt);
  ASSERT_TRUE(mine);
  for (const auto& key : mine->keys())
    EXPECT_EQ(held[mineAt].get(key), mine->get(key)) << key;

  // The next download brings the other phone's reading, field by field.
  setWallTime(kNow + 9000);
  kind.sync(vantaline::HTTPMethod::get);
  settleRunLoop(app(), 10);
  const auto came = kind.kept(theirsAt);
  ASSERT_TRUE(came) << "the other phone's reading came down";
  for (const auto& key : theirs->keys()) {
    if (key != "phoneIdentifier" && key != "updatedDate") {
      EXPECT_EQ(came->get(key), theirs->get(key)) << key;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds,
                         TwoPhonePromptRoadTest,
                         ::testing::ValuesIn(twoPhonePromptKinds()),
                         [](const ::testing::TestParamInfo<TwoPhonePromptKind>& info) {
                           std::string name;
                           for (char c : std::string(info.param.name))
                             if (c != ' ')
                               name += c;
                           return name;
                         });

// Today's intakes come down while this phone holds one not yet sent: it keeps its own (not the
// cloud's older copy) and stores the other phone's.
class TwoPhoneIntakesRoadTest : public BPDashboardAppTest {};

TEST_F(TwoPhoneIntakesRoadTest, AnIntakeNotYetSentSurvivesTodaysIntakesComingDown) {
  launch("US", true);
  auto medication =
      everyDayMedication("two-phone-intake", "Medicine", "1 tablet", {{8, 0}, {20, 0}}, 3);
  storeRecord(medication);
  const auto [todayStart, tomorrowStart] =
      vantaline::MedicationManager::dayBounds(platform::Clock::now());
  const int64_t morning = todayStart + 8 * 3'600'000;
  const int64_t evening = todayStart + 20 * 3'600'000;
  auto intake = [&](int64_t at, const char* status) {
    vantaline::MedicationReading reading;
    reading.setMedicationId(medication.id());
    reading.setOriginalConsumedTime(at);
    reading.setConsumedTime(at);
    reading.setTimeZone("3600");
    reading.setStatus(status);
    reading.setReadingId(medication.id() + "_" + std::to_string(at));
    return reading;
  };
  // Taken this morning, here: not sent yet.
  auto mine = intake(morning, "consumed");
  mine.setUpdatedTimestamp(vantaline::currentTimeMilliseconds());
  mine.setSyncTimestamp(0);
  storeRecord(mine);
  // The cloud holds an older copy of it, and the evening dose the other phone recorded.
  standIn_->storeRecords(
      kEmail, "/v2/sync/new-medication-track",
      {intake(morning, "unconsumed").toDictionary(), intake(evening, "skipped").toDictionary()});

  int answers = 0;
  vantaline::CloudDataManager::downloadProcessedMedicationReadings(
      todayStart, tomorrowStart, [&](const Dictionary&) { ++answers; });
  settleRunLoop(app(), 10);
  ASSERT_EQ(answers, 1);
  auto database = refreshedDatabase();
  ASSERT_TRUE(database);
  auto kept = vantaline::MedicationReading::reading(mine.readingId(), *database);
  ASSERT_TRUE(kept) << "the intake not yet sent is kept";
  EXPECT_EQ(kept->status(), "consumed");
  EXPECT_TRUE(kept->isChangedSinceSynced()) << "and still goes up";
  auto theirs = vantaline::MedicationReading::reading(
      medication.id() + "_" + std::to_string(evening), *database);
  ASSERT_TRUE(theirs) << "the other phone's intake is stored";
  EXPECT_EQ(theirs->status(), "skipped");
}

// The goals travel inside the profile: the first phone's goals go up with it and the second phone
// holds them field by field; goals changed on the second phone while its upload is refused stay
// and go up with its next profile upload, over the other phone's newer copy in the cloud.
class TwoPhoneGoalsRoadTest : public BPDashboardAppTest {
 protected:
  static std::optional<vantaline::UserGoals> storedGoals() {
    auto database = refreshedDatabase();
    if (!database)
      return std::nullopt;
    auto found = vantaline::UserGoals::fetch(kEmail, *database);
    return found ? std::optional<vantaline::UserGoals>(found->detachedCopy()) : std::nullopt;
  }
  // The goals the last profile upload carried.
  Value sentGoals() const {
    Value goals;
    for (const auto& entry : standIn_->journal()) {
      if (entry.method == "POST" && entry.path == "/user" && entry.status == 200) {
        auto body = platform::Json::parse(entry.body);
        if (body)
          goals = (*body)["goals"];
      }
    }
    return goals;
  }
  void syncProfile() {
    vantaline::SynchronizationManager::shared().syncProfile();
    settleRunLoop(app(), 10);
  }
};

TEST_F(TwoPhoneGoalsRoadTest, TheGoalsOfOnePhoneReachTheOtherAndAChangeWaitingThereStays) {
  launch("US", true);
  vantaline::UserGoals goals;
  goals.setSteps(9000);
  goals.setSleepGoal(450);
  goals.setWeight(72.5);
  goals.setSystolic(125);
  goals.setDiastolic(82);
  ASSERT_TRUE(vantaline::UserProfileManager::saveUserGoals(goals));
  syncProfile();
  const Dictionary first{{"steps", Value("9000")},
                         {"sleep", Value("450")},
                         {"weight", Value("72.5")},
                         {"sys", Value("125")},
                         {"dia", Value("82")}};
  EXPECT_EQ(sentGoals(), Value(first)) << "the goals went up with the profile";
  ASSERT_TRUE(storedGoals());
  EXPECT_TRUE(storedGoals()->isSynced());

  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp(true);
  settleRunLoop(app(), 10);
  auto held = storedGoals();
  ASSERT_TRUE(held) << "the second phone holds the goals";
  EXPECT_EQ(held->steps(), 9000);
  EXPECT_EQ(held->sleepGoal(), 450);
  EXPECT_EQ(held->weight(), 72.5);
  EXPECT_EQ(held->systolic(), 125);
  EXPECT_EQ(held->diastolic(), 82);
  EXPECT_EQ(vantaline::UserGoals::uploadDictionary(kEmail), first);

  // Changed here while the upload is refused; meanwhile the other phone's newer goals reach the
  // cloud.
  standIn_->addFault("/user", sim::WebServiceStandIn::Fault::withStatus(503));
  auto mine = *held;
  mine.setSteps(12000);
  ASSERT_TRUE(vantaline::UserProfileManager::saveUserGoals(mine));
  syncProfile();
  standIn_->clearFaults();
  ASSERT_TRUE(storedGoals());
  EXPECT_EQ(storedGoals()->steps(), 12000);
  EXPECT_FALSE(storedGoals()->isSynced());
  Dictionary theirs = first;
  theirs.set("steps", Value("9500"));
  standIn_->updateProfile(kEmail, {{"goals", Value(theirs)}});
  setWallTime(kNow + 7200);
  syncProfile();
  ASSERT_TRUE(storedGoals());
  EXPECT_EQ(storedGoals()->steps(), 12000) << "the change waiting here is kept";
  EXPECT_TRUE(storedGoals()->isSynced());
  Dictionary sent = first;
  sent.set("steps", Value("12000"));
  EXPECT_EQ(sentGoals(), Value(sent)) << "and went up";
}

// Reminders of one kind come down together while this phone holds a change to one of them not
// yet sent: the change is kept, and every time of day the kind rang at before still rings once,
// here, in what this phone then uploads and on a phone signed in afterwards.
class TwoPhoneReminderGroupRoadTest : public BPDashboardAppTest {
 protected:
  static vantaline::Reminder reminderAt(const std::string& id, const std::string& type, int hour) {
    vantaline::Reminder reminder;
    reminder.setId(id);
    reminder.setType(type);
    reminder.setStartDate(static_cast<int64_t>(kNow) * 1000);
    reminder.setCreatedDate(static_cast<int64_t>(kNow) * 1000);
    vantaline::ReminderData time;
    time.setType(type);
    time.setHour(hour);
    time.setMinute(0);
    time.setEnabled(true);
    reminder.setReminderList({time});
    return reminder;
  }
  static std::vector<Dictionary> storedReminders() {
    std::vector<Dictionary> out;
    auto database = refreshedDatabase();
    if (!database)
      return out;
    for (const auto& reminder : database->objects<vantaline::Reminder>().toVector())
      out.push_back(reminder.detachedWithTimes().toDictionary());
    return out;
  }
  // Every time of day the live reminders of the kind ring at, "08:00", in order.
  static std::vector<std::string> liveTimes(const std::vector<Dictionary>& reminders,
                                            const std::string& type) {
    std::vector<std::string> times;
    for (const auto& reminder : reminders) {
      if (reminder.get("type") != Value(type) || reminder.get("deleteFlag") != Value("0"))
        continue;
      const platform::Array* list = reminder.get("reminderList").asArray();
      for (const Value& time : list ? *list : platform::Array{}) {
        char text[8];
        std::snprintf(text, sizeof text, "%02d:%02d",
                      static_cast<int>(time["hour"].longLongValue()),
                      static_cast<int>(time["minute"].longLongValue()));
        times.push_back(text);
      }
    }
    std::sort(times.begin(), times.end());
    return times;
  }
  static std::optional<Dictionary> withId(const std::vector<Dictionary>& reminders,
                                          const std::string& id) {
    for (const auto& reminder : reminders)
      if (reminder.get("id") == Value(id))
        return reminder;
    return std::nullopt;
  }
  void syncReminders(vantaline::HTTPMethod method) {
    vantaline::SynchronizationManager::shared().syncReminders(method);
    settleRunLoop(app(), 10);
  }
};

TEST_F(TwoPhoneReminderGroupRoadTest, AChangeNotYetSentNeitherDeletesNorRepeatsTheOtherTimes) {
  // The reminder changed on the second phone is the first of its kind to come down, or the last.
  struct Case {
    const char* type;
    const char* mine;
    int mineHour;
    const char* theirs;
    int theirHour;
    bool mineFirst;
  };
  const Case cases[] = {{"measure", "group-a", 8, "group-b", 20, true},
                        {"weight", "group-d", 20, "group-c", 8, false}};
  const std::vector<std::string> both{"08:00", "20:00"};
  launch("US", true);
  for (const Case& c : cases) {
    auto reminder = reminderAt(c.mine, c.type, c.mineHour);
    auto database = refreshedDatabase();
    ASSERT_TRUE(database);
    ASSERT_TRUE(database->write([&] { reminder.update(reminder.reminderList(), "", *database); }));
  }
  syncReminders(vantaline::HTTPMethod::post);
  ASSERT_EQ(standIn_->records(kEmail, "/v2/sync/reminder").size(), 2u);

  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 10);
  // A note to each reminder, not sent yet: the upload is refused for now.
  standIn_->addFault("/v2/sync/reminder", sim::WebServiceStandIn::Fault::withStatus(503));
  for (const Case& c : cases) {
    auto database = refreshedDatabase();
    ASSERT_TRUE(database);
    auto held = database->object<vantaline::Reminder>(Value(c.mine));
    ASSERT_TRUE(held) << c.mine;
    auto reminder = held->detachedWithTimes();
    ASSERT_TRUE(database->write(
        [&] { reminder.update(reminder.reminderList(), std::string("mine"), *database); }));
  }
  syncReminders(vantaline::HTTPMethod::post);
  standIn_->clearFaults();

  // Meanwhile the other phone noted the same reminders and added one of each kind at the other
  // time of day; they come down together.
  setWallTime(kNow + 7200);
  std::vector<Dictionary> changedThere;
  for (const Case& c : cases) {
    Dictionary theirs = reminderAt(c.mine, c.type, c.mineHour).toDictionary();
    theirs.set("physician", Value("theirs"));
    Dictionary added = reminderAt(c.theirs, c.type, c.theirHour).toDictionary();
    if (c.mineFirst) {
      changedThere.push_back(theirs);
      changedThere.push_back(added);
    } else {
      changedThere.push_back(added);
      changedThere.push_back(theirs);
    }
  }
  standIn_->storeRecords(kEmail, "/v2/sync/reminder", changedThere);
  syncReminders(vantaline::HTTPMethod::get);

  const auto here = storedReminders();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto mine = withId(here, c.mine);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->get("physician"), Value("mine")) << "the change not yet sent is kept";
    EXPECT_EQ(mine->get("deleteFlag"), Value("0"));
    EXPECT_EQ(liveTimes(here, c.type), both) << "each time rings once here";
  }

  // What this phone then sends keeps both times, and so does the cloud.
  standIn_->clearJournal();
  syncReminders(vantaline::HTTPMethod::post);
  std::vector<Dictionary> sent;
  for (const auto& entry : standIn_->journal()) {
    if (entry.method != "POST" || entry.path != "/v2/sync/reminder")
      continue;
    auto body = platform::Json::parse(entry.body);
    ASSERT_TRUE(body);
    const platform::Array* list = (*body)["reminders"].asArray();
    ASSERT_TRUE(list) << entry.body;
    for (const Value& reminder : *list)
      sent.push_back(*reminder.asDictionary());
  }
  const auto cloud = standIn_->records(kEmail, "/v2/sync/reminder");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto mine = withId(sent, c.mine);
    ASSERT_TRUE(mine) << "the change goes up";
    EXPECT_EQ(mine->get("physician"), Value("mine"));
    for (const auto& reminder : sent) {
      if (reminder.get("type") == Value(c.type) && reminder.get("deleteFlag") == Value("1")) {
        EXPECT_EQ(liveTimes(sent, c.type), both)
            << "a deletion goes up only with the times it held";
      }
    }
    EXPECT_EQ(liveTimes(cloud, c.type), both) << "each time rings once on every phone";
  }

  // A phone signed in afterwards rings at both times, once each.
  startOnANewPhone(kNow + 3 * 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 10);
  for (const Case& c : cases)
    EXPECT_EQ(liveTimes(storedReminders(), c.type), both) << c.type;
}

// The user's own reminders (the list of the side menu) saved on one phone: the cloud keeps them
// under the key its answers carry, and a phone signed in afterwards holds them as saved, time,
// kind, switch and every weekday.
class TwoPhoneUserRemindersRoadTest : public BPDashboardAppTest {
 protected:
  struct Saved {
    int64_t id;
    int64_t hour;
    int64_t minute;
    const char* type;
    bool enabled;
    std::map<std::string, bool> days;
  };
  static std::vector<Saved> saved() {
    return {{1, 7, 45, "measure", true, {{"monday", true}, {"tuesday", false}, {"friday", true}}},
            {2, 21, 5, "weight", false, {{"sunday", true}, {"saturday", false}}}};
  }
  static vantaline::UserReminder made(const Saved& s) {
    vantaline::UserReminder reminder;
    reminder.setId(s.id);
    reminder.setHour(s.hour);
    reminder.setMinute(s.minute);
    reminder.setType(s.type);
    reminder.setEnabled(s.enabled);
    std::vector<vantaline::ReminderDay> days;
    for (const auto& [day, on] : s.days)
      days.emplace_back(std::nullopt, day, on, vantaline::ReminderSkipState::none);
    reminder.setDays(days);
    return reminder;
  }
  static std::optional<vantaline::UserReminder> storedUserReminder(int64_t id) {
    auto database = refreshedDatabase();
    if (!database)
      return std::nullopt;
    auto found = database->object<vantaline::UserReminder>(Value(id));
    return found ? std::optional<vantaline::UserReminder>(
                       vantaline::RemindersViewModel::unsavedCopy(*found))
                 : std::nullopt;
  }
  static std::map<std::string, bool> daysOf(const vantaline::UserReminder& reminder) {
    std::map<std::string, bool> days;
    for (const auto& day : reminder.days())
      days[day.day()] = day.enable();
    return days;
  }
  static void expectAsSaved(const std::optional<vantaline::UserReminder>& held, const Saved& s) {
    SCOPED_TRACE(s.id);
    ASSERT_TRUE(held) << "the reminder is held";
    EXPECT_EQ(held->hour(), s.hour);
    EXPECT_EQ(held->minute(), s.minute);
    EXPECT_EQ(held->type(), s.type);
    EXPECT_EQ(held->enabled(), s.enabled);
    EXPECT_EQ(daysOf(*held), s.days);
  }
};

TEST_F(TwoPhoneUserRemindersRoadTest, TheRemindersSavedOnOnePhoneReachAPhoneSignedInAfterwards) {
  launch("US", true);
  std::vector<vantaline::UserReminder> list;
  for (const Saved& s : saved())
    list.push_back(made(s));
  vantaline::RemindersViewModel().saveReminders(list);
  settleRunLoop(app(), 10);
  for (const Saved& s : saved()) {
    auto held = storedUserReminder(s.id);
    ASSERT_TRUE(held) << s.id;
    EXPECT_GE(held->syncTimestamp(), held->updatedTimestamp()) << "sent: " << s.id;
  }

  // The cloud's newest reminder document lists them under "reminder", the upload's key.
  const auto documents = standIn_->records(kEmail, "/settings?type=reminder");
  ASSERT_FALSE(documents.empty());
  const platform::Array* listed = documents.back().get("reminder").asArray();
  ASSERT_TRUE(listed) << platform::Json::serialize(Value(documents.back())).value_or("");
  std::vector<Value> ids;
  for (const Value& reminder : *listed)
    ids.push_back(reminder["id"]);
  EXPECT_EQ(ids, (std::vector<Value>{Value(int64_t{1}), Value(int64_t{2})}));

  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 10);
  for (const Saved& s : saved())
    expectAsSaved(storedUserReminder(s.id), s);
}

INSTANTIATE_TEST_SUITE_P(Kinds,
                         TwoPhoneRecordsRoadTest,
                         ::testing::ValuesIn(twoPhoneKinds()),
                         [](const ::testing::TestParamInfo<TwoPhoneKind>& info) {
                           std::string name;
                           for (char c : std::string(info.param.name))
                             if (c != ' ')
                               name += c;
                           return name;
                         });

// An oximeter whose clock runs two days ahead: its reading waits on the phone while an on-time
// one goes up, and goes up itself once its day has come, although the upload run in between
// moved the last upload time past the moment it was stored.
class DatedAheadUploadTest : public BPDashboardAppTest {};

TEST_F(DatedAheadUploadTest, AReadingDatedAheadGoesUpOnceItsDayHasCome) {
  launch("US", true);
  auto transfer = [](const std::vector<std::string>& starts) {
    std::vector<vantaline::OxygenVitalDataModel> models;
    for (const auto& start : starts) {
      vantaline::OxygenVitalDataModel m;
      m.startDate = start;
      m.spo2 = vantaline::DataMeasurement{int64_t{90} + static_cast<int64_t>(models.size()),
                                          std::nullopt, std::nullopt, std::nullopt};
      m.spo2PulseRate = vantaline::DataMeasurement{int64_t{61}, std::nullopt, std::nullopt, {}};
      models.push_back(m);
    }
    std::optional<platform::Result<bool>> done;
    vantaline::VitalDataManager::shared().saveTransferredData(
        Dictionary{{vantaline::VELMOVitalDataPulseOximeterKey, vantaline::transferredList(models)}},
        Dictionary{{"VELMODeviceInformationLocalNameKey", Value("Nodarvix_00060002X1")}}, false,
        [&](platform::Result<bool> result) { done = result; });
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return done.has_value(); },
                                                   std::chrono::seconds(30)));
    ASSERT_TRUE(*done && **done);
  };
  auto upload = [this] {
    vantaline::SynchronizationManager::shared().syncVitalData({VitalDataCategory::bloodOxygen},
                                                              vantaline::HTTPMethod::post);
    settleRunLoop(app(), 10);
  };
  auto cloud = [this] {
    std::map<int64_t, Dictionary> held;
    for (const auto& record : standIn_->records(kEmail, "/v2/sync/oximeter"))
      held[record.get("measurementDate").longLongValue()] = record;
    return held;
  };
  // Berlin, 20 November 2023 10:00: one reading of this morning, one dated 22 November.
  constexpr int64_t kMorning = 1'700'467'200'000;  // 20 November 09:00 in Berlin
  constexpr int64_t kAhead = 1'700'640'000'000;    // 22 November 09:00 in Berlin
  transfer({"20231120090000", "20231122090000"});
  upload();
  auto held = cloud();
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held.begin()->first, kMorning);
  EXPECT_EQ(held.begin()->second.get("oxygenLevel"), Value("90"));

  // Three days later.
  setWallTime(kNow + 3 * 86400);
  upload();
  held = cloud();
  ASSERT_EQ(held.size(), 2u) << "the reading of 22 November went up";
  ASSERT_TRUE(held.count(kAhead));
  EXPECT_EQ(held[kAhead].get("oxygenLevel"), Value("91"));
  EXPECT_EQ(held[kAhead].get("pulse"), Value("61"));
  EXPECT_EQ(held[kAhead].get("measurementLocalDate"), Value(kAhead + 3'600'000));
  EXPECT_EQ(held[kAhead].get("deviceLocalName"), Value("nodarvix_00060002x1"));
  EXPECT_TRUE(vantaline::VitalDataManager::shared()
                  .pendingRecords(VitalDataCategory::bloodOxygen, false, false, -1)
                  .empty())
      << "marked after the answer";
}

// The kinds whose upload holds back a reading measured after the start of tomorrow: the table's
// kinds that have that bound, and the ECG recordings and device events, stored as the app
// stores them.
std::vector<TwoPhoneKind> datedAheadKinds() {
  std::vector<TwoPhoneKind> kinds;
  for (auto& kind : twoPhoneKinds())
    for (const char* name : {"weight", "temperature", "sleep", "activity"})
      if (std::string(kind.name) == name)
        kinds.push_back(kind);
  auto ecgUuid = [](int64_t start) { return "dated-ahead-ecg-" + std::to_string(start); };
  kinds.push_back(
      {"ECG", twoPhoneVitalSync(VitalDataCategory::ekg), "/v2/sync/ekg-readings",
       // A finished recording of a monitor as the app stores it, without files; it goes up in
       // its sync form.
       [ecgUuid](int64_t start, int value) {
         const Dictionary finished{
             {"uuid", Value(ecgUuid(start))},
             {"measurementDate", Value(start)},
             {"timeZone", Value("3600")},
             {"timeZoneOffset", Value("3600")},
             {"duration", Value(int64_t{30})},
             {"notes", Value("recording " + std::to_string(value))},
             {"evaluationResult", Value(Dictionary{{"paiResult", Value("normal")},
                                                   {"averageHeartRate", Value(60.0 + value)}})}};
         ASSERT_TRUE(
             vantaline::EKGRecord::save(vantaline::EKGRecord::fromDictionary(finished, true)));
       },
       nullptr, nullptr,
       [ecgUuid](int64_t start) -> std::optional<Dictionary> {
         auto database = refreshedDatabase();
         if (!database)
           return std::nullopt;
         auto record = vantaline::EKGRecord::find(ecgUuid(start), *database);
         return record ? std::optional<Dictionary>(record->syncDictionary()) : std::nullopt;
       },
       "notes"});
  kinds.push_back({"device events", twoPhoneVitalSync(VitalDataCategory::record), "/v2/sync/record",
                   [](int64_t start, int value) {
                     vantaline::Record event;
                     event.setStartDate(start);
                     event.setTimeZone("3600");
                     event.setMeasurementLocalDate(start + 3'600'000);
                     event.setTransferDate(start);
                     event.setCreatedDate(start);
                     event.setDeviceLocalName("bpm-watch_0001");
                     event.setDeviceModel("KV-592");
                     event.setNotes("event " + std::to_string(value));
                     event.setUpdatedTimestamp(vantaline::currentTimeMilliseconds());
                     storeRecord(event);
                   },
                   nullptr, nullptr,
                   [](int64_t start) -> std::optional<Dictionary> {
                     auto database = refreshedDatabase();
                     if (!database)
                       return std::nullopt;
                     auto event = vantaline::Record::find(start, *database);
                     return event ? std::optional<Dictionary>(event->uploadDictionary())
                                  : std::nullopt;
                   },
                   "notes", "measurementDateFrom"});
  return kinds;
}

// A device whose clock runs two days ahead: its reading waits on the phone while an on-time one
// goes up, goes up itself once its day has come although the run in between moved the last
// upload time past the moment it was stored, and is not sent a second time.
class DatedAheadKindsUploadTest : public BPDashboardAppTest,
                                  public ::testing::WithParamInterface<TwoPhoneKind> {
 protected:
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    BPDashboardAppTest::TearDown();
  }
  void upload() {
    GetParam().sync(vantaline::HTTPMethod::post);
    settleRunLoop(app(), 10);
  }
  std::map<int64_t, Dictionary> cloud() const {
    std::map<int64_t, Dictionary> found;
    for (const auto& record : standIn_->records(kEmail, GetParam().path))
      if (record.get(GetParam().startField).isNumber())
        found[record.get(GetParam().startField).longLongValue()] = record;
    return found;
  }
  void expectHeld(const Dictionary& held, const Dictionary& sent) {
    for (const auto& key : sent.keys())
      EXPECT_EQ(held.get(key), sent.get(key)) << key;
  }
};

TEST_P(DatedAheadKindsUploadTest, AReadingDatedAheadGoesUpOnceItsDayHasComeAndOnlyOnce) {
  const auto& kind = GetParam();
  launch("US", true);
  // Berlin, 20 November 2023 10:00: a reading of this morning, one dated 22 November.
  constexpr int64_t kMorning = 1'700'467'200'000;  // 20 November 09:00 in Berlin
  constexpr int64_t kAhead = 1'700'640'000'000;    // 22 November 09:00 in Berlin
  kind.add(kMorning, 121);
  kind.add(kAhead, 122);
  const auto morning = kind.kept(kMorning);
  ASSERT_TRUE(morning);
  upload();
  auto held = cloud();
  ASSERT_EQ(held.size(), 1u) << "only this morning's reading went up";
  ASSERT_TRUE(held.count(kMorning));
  expectHeld(held[kMorning], *morning);

  // Three days later.
  setWallTime(kNow + 3 * 86400);
  const auto ahead = kind.kept(kAhead);
  ASSERT_TRUE(ahead);
  upload();
  held = cloud();
  ASSERT_EQ(held.size(), 2u) << "the reading of 22 November went up";
  ASSERT_TRUE(held.count(kAhead));
  expectHeld(held[kAhead], *ahead);

  // Nothing waits any more: the next run sends nothing.
  standIn_->clearJournal();
  upload();
  for (const auto& entry : standIn_->journal())
    EXPECT_FALSE(entry.method == "POST" && entry.path == kind.path) << entry.body;
  EXPECT_EQ(cloud().size(), 2u);
}

// The reading dated ahead, once in the cloud, reaches a second phone before its day; when its
// day comes there, that phone has nothing to send: what it took from the cloud is in step.
TEST_P(DatedAheadKindsUploadTest, AReadingDatedAheadTakenFromTheCloudIsNotSentBack) {
  const auto& kind = GetParam();
  launch("US", true);
  constexpr int64_t kAhead = 1'700'640'000'000;  // 22 November 09:00 in Berlin
  kind.add(kAhead, 122);
  setWallTime(kNow + 3 * 86400);
  upload();
  ASSERT_EQ(cloud().size(), 1u) << "the first phone sent it once its day had come";
  const Dictionary sent = cloud()[kAhead];

  // The second phone on 20 November: the reading comes down.
  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 10);
  ASSERT_TRUE(kind.kept(kAhead)) << "the second phone holds the reading";
  setWallTime(kNow + 3 * 86400 + 7200);
  standIn_->clearJournal();
  upload();
  for (const auto& entry : standIn_->journal())
    EXPECT_FALSE(entry.method == "POST" && entry.path == kind.path) << entry.body;
  ASSERT_EQ(cloud().size(), 1u);
  expectHeld(cloud()[kAhead], sent);
}

INSTANTIATE_TEST_SUITE_P(Kinds,
                         DatedAheadKindsUploadTest,
                         ::testing::ValuesIn(datedAheadKinds()),
                         [](const ::testing::TestParamInfo<TwoPhoneKind>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

}  // namespace
}  // namespace apptest::twophonerecords
