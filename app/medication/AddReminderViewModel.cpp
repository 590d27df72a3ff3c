/*
 * Holds the reminder form's answers and turns them into stored records and planned notifications.
 * The form's structure is an ordered list of one-key dictionaries whose flag gives each section
 * its rows, while days, times and end date live in fields beside it. Loading a stored record fills
 * those fields; saving builds a Reminder or a UserMedication and writes it without change
 * notifications. Notification requests are found again by an identifier prefix made from the
 * record. The record builders share a running count of enabled times, so a replaced record's share
 * is given back before the new one is counted. For medications, makeUserMedication has to run
 * before updateMedicationNotifications, which reads the id it leaves in medicationIDValue.
 */
#include "medication/AddReminderViewModel.h"

#include <algorithm>
#include <utility>

#include "analytics/WQNotifications.h"
#include "base/AppLanguage.h"
#include "base/Milliseconds.h"
#include "data/SaveObject.h"
#include "history/ManualEntryForm.h"
#include "logging/LogManager.h"
#include "medication/MedicationCloudServices.h"
#include "medication/MedicationManager.h"
#include "medication/MyMedicationsView.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderSyncServices.h"
#include "medication/ReminderViewModel.h"
#include "medication/add/AddMedicineViewModel.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UUID.h"
#include "screen/BaseViewController.h"
#include "ui/DateHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace addreminder {

// The purpose ends the log line, so callers word it as the consequence: "AddReminder: the
// medication was not read". The result is null after a failure and has to be checked before use.
std::shared_ptr<platform::db::Database> openLogged(const char* purpose) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), std::string("AddReminder: ") + purpose);
    return nullptr;
  }
  return *database;
}

// Runs the write without change notifications; false, logged, when the database does not open
// or the write fails.
bool writeSilently(const char* purpose, const std::function<void(platform::db::Database&)>& block) {
  auto database = openLogged(purpose);
  // openLogged has already logged this failure, so nothing more is added here.
  if (!database)
    return false;
  auto written = database->writeSilently([&] { block(*database); });
  if (!written) {
    LogManager::addError(written.error(), std::string("AddReminder: ") + purpose);
    return false;
  }
  return true;
}

// The user's text of a refused cloud answer, when a base screen is on top to word it.
std::optional<std::string> refusalMessage(const platform::Dictionary& answer) {
  if (!std::dynamic_pointer_cast<BaseViewController>(
          topViewController(keyWindowRootViewController())))
    return std::nullopt;
  return MedicationCloudServices::shared()->localizedErrorMessage(answer);
}

bool succeeded(const platform::Dictionary& answer) {
  // An answer counts as a success only with a real boolean true; a missing value or the text
  // "true" is treated as a refusal.
  const platform::Value success = answer.get("success");
  return success.isBool() && success.boolValue();
}

}  // namespace addreminder

const std::vector<std::string>& AddReminderViewModel::sectionKeys() {
  // The position in this list is the table's section index, and buildDataSource pairs its flags
  // with it by position.
  static const std::vector<std::string> keys = {"SelectRemiderTypeTitle",
                                                "SelectRemiderType",
                                                "PhysicianName",
                                                "MedicationNameTitle",
                                                "MedicationName",
                                                "SelectRemiderDays",
                                                "ReminderTimesTitle",
                                                "ReminderTimes",
                                                "DoesMedicationHaveEndDateTitle",
                                                "DoesMedicationHaveEndDate",
                                                "AddOrUpdateReminderButton"};
  return keys;
}

// Both dates come from one clock reading, so a new record starts and is created at the same
// millisecond. Members are initialised in declaration order, so startDate has to stay declared
// before createdDate.
AddReminderViewModel::AddReminderViewModel()
    : startDate(currentTimeMilliseconds()),
      createdDate(startDate),
      currentKVEnabledNotificationCount(ReminderDataManager::enabledReminderTimeCount()) {}

// --- Form structure

void AddReminderViewModel::buildDataSource() {
  // One flag for each key of sectionKeys(), in the same order: the type, days, times and button
  // sections start shown, the physician, medication and end date sections hidden. A new key needs
  // a flag at the same index, or the loop below reads past the end of this list.
  static const std::vector<int64_t> shown = {1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1};
  addReminderDataSource.clear();
  const auto& keys = sectionKeys();
  for (size_t i = 0; i < keys.size(); ++i) {
    platform::Dictionary entry;
    entry.set(keys[i], platform::Value(shown[i]));
    addReminderDataSource.push_back(std::move(entry));
  }
}

size_t AddReminderViewModel::section(const std::string& key) const {
  for (size_t i = 0; i < addReminderDataSource.size(); ++i)
    if (addReminderDataSource[i].contains(key))
      return i;
  // An unknown key, or a call before buildDataSource has run, gives 0, which is also the index of
  // the first section.
  return 0;
}

bool AddReminderViewModel::isShown(const std::string& key) const {
  for (const platform::Dictionary& entry : addReminderDataSource)
    if (entry.contains(key)) {
      const platform::Value value = entry.get(key);
      return value.isInteger() && value.integerValue() == 1;
    }
  return false;
}

// Unknown keys are ignored, so this has no effect until buildDataSource has filled the list.
void AddReminderViewModel::setShown(const std::string& key, bool shown) {
  for (platform::Dictionary& entry : addReminderDataSource)
    if (entry.contains(key)) {
      entry.set(key, platform::Value(int64_t(shown ? 1 : 0)));
      return;
    }
}

// Titles and answers are separate sections, so all four flags have to change together or a title
// would stand without its question.
void AddReminderViewModel::showMedicationRows(bool show) {
  for (const char* key : {"MedicationName", "MedicationNameTitle", "DoesMedicationHaveEndDate",
                          "DoesMedicationHaveEndDateTitle"})
    setShown(key, show);
}

int64_t AddReminderViewModel::numberOfRows(int64_t section) const {
  if (section < 0 || static_cast<size_t>(section) >= addReminderDataSource.size())
    return 0;
  const platform::Dictionary& entry = addReminderDataSource[static_cast<size_t>(section)];
  if (entry.empty())
    return 0;
  // Each entry holds a single key, so its first value is the section's flag.
  const platform::Value value = entry.begin()->second;
  const int64_t visibility = value.isInteger() ? value.integerValue() : 0;
  // The times section, when shown, has one row more than there are times: no times give 1 row,
  // three times give 4. When hidden it has none, however many times are held.
  if (entry.contains("ReminderTimes") && visibility == 1)
    return remindersPerDay.empty() ? 1 : static_cast<int64_t>(remindersPerDay.size()) + 1;
  return visibility;
}

// --- Form editing

MedicineWeekDay& AddReminderViewModel::day(const std::string& name) {
  // Casting the const away is allowed because this overload runs on a non-const object; it keeps
  // the name lookup in one place.
  return const_cast<MedicineWeekDay&>(std::as_const(*this).day(name));
}

const MedicineWeekDay& AddReminderViewModel::day(const std::string& name) const {
  // The fields have to stand in the order of weekDayNames(), since the index found there picks the
  // field here.
  const MedicineWeekDay* fields[] = {&sunday,   &monday, &tuesday, &wednesday,
                                     &thursday, &friday, &saturday};
  const auto& names = AddMedicineViewModel::weekDayNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name)
      return *fields[i];
  // A name outside the list yields Sunday's field.
  return sunday;
}

void AddReminderViewModel::toggleDay(int tag) {
  // Tags 101 to 107 stand for indexes 0 to 6 of weekDayNames(), so 103 toggles the third name.
  // Other tags are ignored, which also keeps the index in range.
  if (tag < 101 || tag > 107)
    return;
  MedicineWeekDay& chosen = day(AddMedicineViewModel::weekDayNames()[size_t(tag - 101)]);
  chosen.enable = !chosen.enable;
}

bool AddReminderViewModel::isAnyDaySelected() const {
  for (const std::string& name : AddMedicineViewModel::weekDayNames())
    if (day(name).enable)
      return true;
  return false;
}

bool AddReminderViewModel::isOnlyMondaySelected() const {
  // Compares every day with the state resetReminderDetails leaves: Monday on, the others off.
  for (const std::string& name : AddMedicineViewModel::weekDayNames())
    if (day(name).enable != (name == "monday"))
      return false;
  return true;
}

void AddReminderViewModel::resetReminderDetails() {
  // The name becomes an empty string, not an absent value; hasChanges compares the optionals,
  // where the two differ.
  medicationName = std::string();
  for (const std::string& name : AddMedicineViewModel::weekDayNames())
    day(name) = MedicineWeekDay{name == "monday", ReminderSkipState::none};
  frequencyValue = 1;
  remindersPerDay.clear();
  endDate = 0;
  noEndDate = true;
}

std::string AddReminderViewModel::displayedTime(platform::Date date) {
  return timeOfDayText(date);
}

// Returns true when the list gained or replaced an entry and was sorted again. It returns false
// when the time was already listed, or when there was no place for it.
bool AddReminderViewModel::addReminderTime(platform::Date date, bool isNew) {
  const std::string text = displayedTime(date);
  // reminderIndex may point at no entry; the edited time is then a blank one.
  const bool indexListed =
      reminderIndex >= 0 && static_cast<size_t>(reminderIndex) < remindersPerDay.size();
  const ReminderTime edited =
      indexListed ? remindersPerDay[static_cast<size_t>(reminderIndex)] : ReminderTime();
  for (ReminderTime& listed : remindersPerDay) {
    // Rebuilt from hour and minute so that the date kept in the listed entry plays no part. Two
    // times are the same when their displayed texts match: with 08:00 and 20:00 listed, picking
    // 08:00 again leaves two entries.
    const ReminderTime today(static_cast<int>(listed.hour()), static_cast<int>(listed.minute()));
    if (displayedTime(platform::Date::fromMilliseconds(today.date())) == text) {
      listed = makeReminderTime(date, edited);
      return false;
    }
  }
  // A new time is appended only while the list is shorter than maximumFrequency. Otherwise the
  // entry at reminderIndex is replaced, and if there is none the list stays as it is.
  if (isNew && remindersPerDay.size() < size_t(maximumFrequency)) {
    remindersPerDay.push_back(makeReminderTime(date, ReminderTime()));
  } else if (indexListed) {
    remindersPerDay[static_cast<size_t>(reminderIndex)] = makeReminderTime(date, edited);
  } else {
    return false;
  }
  // Sorting can move the entry, so reminderIndex may point at another time afterwards. hasChanges
  // compares times by position and relies on a steady order.
  sortReminderTimesByDate(remindersPerDay);
  return true;
}

std::vector<ReminderDay> AddReminderViewModel::makeReminderDays() const {
  std::vector<ReminderDay> days;
  // Days that are off are included too, with enable false, and the entries carry no id.
  for (const std::string& name : AddMedicineViewModel::weekDayNames())
    days.emplace_back(std::nullopt, name, day(name).enable, day(name).skippable);
  return days;
}

// Carries over the type, medication, days, times and end date; the section flags and the record
// under edit stay as they are in the other model.
void AddReminderViewModel::copyFormState(AddReminderViewModel& other) const {
  other.selectedReminderTypeValue = selectedReminderTypeValue;
  other.medicineID = medicineID;
  other.medicationName = medicationName;
  other.frequencyValue = frequencyValue;
  for (const std::string& name : AddMedicineViewModel::weekDayNames())
    other.day(name) = day(name);
  other.weekDays = weekDays;
  other.remindersPerDay = remindersPerDay;
  other.endDate = endDate;
  other.noEndDate = noEndDate;
}

// --- Validation and change detection

bool AddReminderViewModel::isFormValid() const {
  // At least one time and a type are needed for any reminder. A medication also needs a name that
  // is not empty once trimmed. The chosen weekdays are not checked here.
  if (remindersPerDay.empty() || !selectedReminderTypeValue)
    return false;
  if (selectedReminderTypeValue->reminderType() != ReminderType::medication)
    return true;
  return !manualentry::trimmed(medicationName.value_or("")).empty();
}

bool AddReminderViewModel::hasChanges(const std::optional<ReminderTypeOption>& type,
                                      const std::optional<std::string>& name,
                                      int64_t frequency,
                                      const std::vector<ReminderTime>& times,
                                      bool endDateChanged) const {
  // A form without times is reported as unchanged whatever else differs; isFormValid refuses such
  // a form as well.
  if (remindersPerDay.empty())
    return false;
  // Options are compared by id alone, and two absent options count as equal.
  const auto idOf = [](const std::optional<ReminderTypeOption>& option) {
    return option ? std::optional<int64_t>(option->id) : std::nullopt;
  };
  if (idOf(selectedReminderTypeValue) != idOf(type))
    return true;
  if (medicationName != name || isPhysicianNameChange)
    return true;
  // weekDays holds the days as they were loaded, while the day fields hold the current choice, so
  // a difference means the user toggled something.
  for (const ReminderDay& listed : weekDays)
    if (day(listed.day()).enable != listed.enable())
      return true;
  if (frequencyValue != frequency)
    return true;
  if (remindersPerDay.size() != times.size() || endDateChanged)
    return true;
  // The sizes were found equal above, so one index serves both lists. Only hour and minute count;
  // a different enabled flag is no change.
  for (size_t i = 0; i < times.size(); ++i)
    if (remindersPerDay[i].hour() != times[i].hour() ||
        remindersPerDay[i].minute() != times[i].minute())
      return true;
  return false;
}

bool AddReminderViewModel::endDateChanged() const {
  // Without an id, a readable database or a stored record the end date is taken as 0, the value
  // that stands for no end date.
  std::optional<UserMedication> stored;
  if (medicationId)
    if (auto database = addreminder::openLogged("the medication was not read"))
      stored = UserMedication::medication(*medicationId, *database);
  return AddMedicineViewModel::endDateChanged(checkEndDate, checkEndDateEditStatus,
                                              stored ? stored->endDate() : 0);
}

platform::Date AddReminderViewModel::date(const std::string& displayString) {
  // Tries the month-first text and then the day-first one, in the current locale and time zone.
  for (const char* pattern : {"MMM dd, yyyy", "dd MMM, yyyy"}) {
    platform::DateFormatter formatter;
    formatter.setLocale(platform::Locale::current());
    formatter.setTimeZone(platform::TimeZone::current());
    formatter.setDateFormat(pattern);
    if (auto read = formatter.date(displayString))
      return *read;
  }
  // Text that fits neither pattern gives the present moment, so callers cannot tell a failed
  // reading from today.
  return platform::Date::now();
}

std::string AddReminderViewModel::displayedEndDate(platform::Date date) {
  const std::string language = appLocalizedLanguage();
  const std::string formatted = formatDate(
      date, platform::TimeZone::current().secondsFromGMT(platform::Date::now()), language, false);
  return reformatDateString(formatted, language, false, false, false, false);
}

void AddReminderViewModel::showEndDay(platform::Date day) {
  // The day and its text are set together, so that endOfShownDay works from the day the user sees.
  endDay = day;
  endDateToDisplay = displayedEndDate(day);
}

int64_t AddReminderViewModel::endOfShownDay() const {
  // With no day chosen, the end of today is used.
  return endOfDay(endDay.value_or(platform::Date::now())).milliseconds();
}

// --- Editing a stored record

bool AddReminderViewModel::loadExistingReminder(const ReminderTypeOption& option) {
  const std::string wanted = typeName(option);
  // The first stored reminder of the type is taken and the model switches to editing. The form's
  // fields are not filled here; loadUserReminderForEditing does that from userReminder.
  for (Reminder& stored : Reminder::allReminders(true))
    if (stored.type() == wanted) {
      userReminder = std::move(stored);
      viewType = AddReminderViewType::editReminder;
      return true;
    }
  return false;
}

void AddReminderViewModel::loadUserReminderForEditing() {
  if (const auto* medication = std::get_if<UserMedication>(&userReminder)) {
    // Cleared first, so a medication without an end date does not show one left from an earlier
    // load.
    endDay.reset();
    endDateToDisplay.clear();
    // Whole-number division drops the milliseconds: 1500999 becomes 1500000.
    if (medication->endDate() != 0)
      showEndDay(platform::Date::fromMilliseconds(medication->endDate() / 1000 * 1000));
    // The id is that of the active medication with this name, looked up afresh. If none is found
    // medicationId keeps its value, and if it is unset updateMedicationNotifications does nothing
    // while editing.
    if (auto database = addreminder::openLogged("the medication was not read"))
      if (auto active =
              UserMedication::activeMedicationNamed(medication->medicineName(), *database))
        medicationId = active->id();
    selectedReminderTypeValue = ReminderTypeOptions::shared().option(ReminderType::medication);
    // When the options offer no medication entry, one is made here, because isFormValid refuses a
    // form without a type.
    if (!selectedReminderTypeValue)
      selectedReminderTypeValue = ReminderTypeOption("menu_medication_title", 102);
    medicineID = medication->medicineID();
    medicationName = medication->medicineName();
    showMedicationRows(true);
    weekDays.clear();
    for (const ReminderDay& listed : medication->reminderDays()) {
      // Each day goes to two places: the editable field and weekDays, a new object with the stored
      // id that hasChanges later compares against.
      day(listed.day()) = MedicineWeekDay{listed.enable(), listed.skipState()};
      weekDays.emplace_back(listed.id(), listed.day(), listed.enable(), listed.skipState());
    }
    frequencyValue = medication->frequencyDay();
    remindersPerDay.clear();
    // Only hour and minute are taken over; makeUserMedication hands out the enabled flags again
    // when saving.
    for (const ReminderTime& time : medication->reminderTime())
      remindersPerDay.emplace_back(static_cast<int>(time.hour()), static_cast<int>(time.minute()));
    // Both flags start from the same value, true when the medication has no end date.
    checkEndDate = checkEndDateEditStatus = medication->endDate() == 0;
    return;
  }
  const auto* reminder = std::get_if<Reminder>(&userReminder);
  if (!reminder)
    return;
  // A type name that is not recognised is treated as a measurement.
  const ReminderType type = reminderTypeFromName(reminder->type()).value_or(ReminderType::measure);
  selectedReminderTypeValue = ReminderTypeOptions::shared().option(type);
  const std::vector<ReminderData> list = reminder->reminderList();
  // An empty list still gives a frequency of 1.
  frequencyValue = list.empty() ? 1 : static_cast<int64_t>(list.size());
  for (const ReminderData& entry : list) {
    for (const ReminderDay& listed : entry.days()) {
      day(listed.day()) = MedicineWeekDay{listed.enable(), listed.skipState()};
      weekDays.emplace_back(listed.id(), listed.day(), listed.enable(), listed.skipState());
    }
    // An entry with -1 as hour or minute carries days but no time, so it adds no time to the form.
    if (entry.hour() != -1 && entry.minute() != -1)
      remindersPerDay.emplace_back(static_cast<int>(entry.hour()),
                                   static_cast<int>(entry.minute()));
  }
  // setShown ignores unknown keys, so buildDataSource has to run before this load for the
  // physician row to appear.
  if (type == ReminderType::medicalAppointment)
    setShown("PhysicianName", true);
  physicianName = reminder->physician();
}

ReminderTime AddReminderViewModel::makeReminderTime(std::optional<platform::Date> date,
                                                    const ReminderTime& basedOn) {
  // Working on a detached copy leaves the time it is based on untouched, while fields other than
  // hour, minute and date carry over. Without a date the copy is returned as it is.
  ReminderTime time(basedOn.detachedCopy());
  if (!date)
    return time;
  const auto calendar = platform::Calendar::current();
  const int hour = calendar.component(platform::Calendar::Component::hour, *date);
  const int minute = calendar.component(platform::Calendar::Component::minute, *date);
  time.setHour(hour);
  time.setMinute(minute);
  // The date is the one ReminderTime derives from hour and minute, so the day that came with the
  // picked date is dropped.
  time.setDate(ReminderTime(hour, minute).date());
  return time;
}

// --- Records

std::string AddReminderViewModel::typeName(const ReminderTypeOption& option) {
  return reminderTypeName(option.reminderType());
}

bool AddReminderViewModel::takeEnabledSlot() {
  // Times beyond maximumEnabledTimes are still saved, but not enabled by this count. With one slot
  // left, the first of two new times takes it and the second gets none.
  if (currentKVEnabledNotificationCount >= maximumEnabledTimes)
    return false;
  ++currentKVEnabledNotificationCount;
  return true;
}

ReminderData AddReminderViewModel::makeReminderData(const std::string& type,
                                                    std::optional<std::pair<int64_t, int64_t>> at) {
  ReminderData data;
  data.setType(type);
  data.setDays(makeReminderDays());
  // An entry without a time takes no slot and is not given an hour, minute or enabled flag.
  if (at) {
    data.setEnabled(takeEnabledSlot());
    data.setHour(at->first);
    data.setMinute(at->second);
  }
  return data;
}

Reminder AddReminderViewModel::makeReminder(const std::optional<std::string>& id) {
  Reminder reminder;
  // A given id keeps the record's identity; without one the reminder gets a fresh UUID.
  reminder.setId(id.value_or(platform::UUID().uuidString()));
  const std::string type =
      selectedReminderTypeValue ? typeName(*selectedReminderTypeValue) : "measure";
  reminder.setType(type);
  reminder.setStartDate(startDate);
  reminder.setCreatedDate(createdDate);
  std::vector<ReminderData> list;
  // The times come from reminderTime, not from remindersPerDay, so the caller has to set it first.
  for (const ReminderTime& time : reminderTime.value_or(std::vector<ReminderTime>()))
    list.push_back(makeReminderData(type, std::pair(time.hour(), time.minute())));
  // The chosen days are stored inside the entries, so a reminder without times still needs one
  // entry to hold them.
  if (list.empty())
    list.push_back(makeReminderData(type, std::nullopt));
  reminder.setReminderList(list);
  reminder.setPhysician(physicianName.value_or(""));
  return reminder;
}

std::optional<Reminder> AddReminderViewModel::updateReminder(const Reminder& stored) {
  // The stored reminder's enabled times are given back before its new ones are counted. With a
  // count of 10 and 3 of them here, it falls to 7 and three new times bring it back to 10;
  // otherwise they would be counted twice.
  currentKVEnabledNotificationCount -= static_cast<int64_t>(stored.enabledReminderDataCount());
  std::vector<ReminderData> list;
  for (const ReminderTime& time : remindersPerDay)
    list.push_back(makeReminderData(stored.type(), std::pair(time.hour(), time.minute())));
  if (list.empty())
    list.push_back(makeReminderData(stored.type(), std::nullopt));
  // The update is applied to a detached copy, inside the write, and that copy is returned. The
  // stored type is kept, whatever type the form shows.
  Reminder reminder = stored.detachedWithTimes();
  const bool written = addreminder::writeSilently(
      "the reminder was not updated",
      [&](platform::db::Database& db) { reminder.update(list, physicianName, db); });
  if (!written)
    return std::nullopt;
  return reminder;
}

bool AddReminderViewModel::saveNewReminder(Reminder& reminder) {
  return addreminder::writeSilently("the reminder was not saved", [&](platform::db::Database& db) {
    saveObject(reminder, false, db);
  });
}

bool AddReminderViewModel::saveMedication(UserMedication& medication) {
  return addreminder::writeSilently("the medication was not saved",
                                    [&](platform::db::Database& db) {
                                      medication.setIsImageSynced(false);
                                      medication.setUpdatedTimestamp(currentTimeMilliseconds());
                                      // This update policy lets the same call insert a new
                                      // medication or overwrite the one with the same id.
                                      db.add(medication, platform::db::UpdatePolicy::all);
                                    });
}

UserMedication AddReminderViewModel::makeUserMedication(const std::optional<std::string>& id) {
  UserMedication medication;
  medication.setMedicineID(medicineID.value_or(""));
  medication.setMedicineName(medicationName.value_or(""));
  medication.setFrequencyDay(frequencyValue);
  medication.setStartDate(startDate);
  medication.setCreatedDate(createdDate);
  medication.setEndDate(endDate);
  // The days are read from weekDaysDict and the times from reminderTime, so both have to be set
  // before this call.
  medication.setReminderDays(weekDaysDict);
  medication.setUpdatedTimestamp(currentTimeMilliseconds());
  // While editing, the old version's enabled times are given back first, as in updateReminder.
  if (viewType == AddReminderViewType::editReminder)
    if (const auto* edited = std::get_if<UserMedication>(&userReminder))
      currentKVEnabledNotificationCount -= edited->enabledReminderTimeCount();
  if (reminderTime) {
    // Iterating by reference writes the flags into reminderTime itself, so the notifications
    // planned from it later see the same flags as the record.
    for (ReminderTime& time : *reminderTime)
      if (takeEnabledSlot())
        time.setIsEnabled(true);
    medication.setReminderTime(*reminderTime);
  }
  // A new id joins the medicine id and the start time: medicine "12" started at 5000 becomes
  // "12_5000". It is kept in medicationIDValue for planning the notifications.
  medicationIDValue = id.value_or(medicineID.value_or("") + "_" + std::to_string(startDate));
  medication.setId(medicationIDValue);
  return medication;
}

// --- Notifications

std::string AddReminderViewModel::reminderNotificationPrefix(const Reminder& reminder) {
  const ReminderType type = reminderTypeFromName(reminder.type()).value_or(ReminderType::measure);
  return WQNotifications::vitalReminderKey(type) + "_" +
         ReminderDataManager::notificationKey(reminder) + "_";
}

std::string AddReminderViewModel::medicationNotificationPrefix(const std::string& medicationId) {
  // The closing underscore ends the id: "reminder_12_5_" does not match a request of "12_57".
  return "reminder_" + medicationId + "_";
}

void AddReminderViewModel::removeNotifications(const std::string& prefix,
                                               std::function<void()> completion) {
  // The requests of one record: "1_5" alone would also take those of "11_5".
  WQNotifications::shared().notificationCenter.getPendingNotificationRequests(
      [prefix, completion = std::move(completion)](
          std::vector<platform::NotificationRequest> pending) mutable {
        // Keeps the requests whose identifier begins with the prefix; a search anywhere in the
        // text would also find other records.
        std::erase_if(pending, [&](const platform::NotificationRequest& request) {
          return !request.identifier.starts_with(prefix);
        });
        // The pending list arrives after removeNotifications has returned, so work that depends on
        // the removal belongs in the completion and not after the call.
        WQNotifications::shared().removePendingAndDeliveredRequests(pending, prefix,
                                                                    std::move(completion));
      });
}

void AddReminderViewModel::scheduleMedicationNotifications(const std::vector<ReminderTime>& times,
                                                           int64_t start,
                                                           int64_t end,
                                                           const std::vector<ReminderDay>& days,
                                                           const std::string& id) {
  reminderTime = times;
  // The closure below runs after this call has ended, so it takes its own days and captures no
  // part of this model, which may be gone by then.
  std::vector<ReminderDay> copies;
  for (const ReminderDay& listed : days)
    copies.emplace_back(listed.id(), listed.day(), listed.enable(), listed.skipState());
  // The reminders of all medications are filed again together, sharing the centre's room.
  platform::DispatchQueue::main()->async([times, start, end, copies, id] {
    MedicationManager::shared().checkPendingReminders(id, start, end, copies, times);
  });
}

void AddReminderViewModel::updateMedicationNotifications() {
  const std::vector<ReminderTime> times = reminderTime.value_or(std::vector<ReminderTime>());
  // A new medication has no earlier requests to remove, so its times are planned directly.
  if (viewType == AddReminderViewType::addReminder) {
    if (!times.empty())
      scheduleMedicationNotifications(times, startDate, endDate, weekDays, medicationIDValue);
    return;
  }
  if (!medicationId)
    return;
  std::vector<ReminderDay> days;
  for (const ReminderDay& listed : weekDays)
    days.emplace_back(listed.id(), listed.day(), listed.enable(), listed.skipState());
  // The old requests go first and the new ones are planned from the completion. In the other
  // order, the removal would take the new requests too when the id is unchanged.
  removeNotifications(medicationNotificationPrefix(*medicationId),
                      [times, start = startDate, end = endDate, days, id = medicationIDValue] {
                        platform::DispatchQueue::main()->async([=] {
                          // A separate model does the planning from copied values, because the
                          // form and its model may be closed before the removal answers.
                          AddReminderViewModel planner;
                          planner.scheduleMedicationNotifications(times, start, end, days, id);
                        });
                      });
}

void AddReminderViewModel::handleMedicationSaveResponse(
    const platform::Dictionary& response,
    const std::function<void(bool, std::optional<std::string>)>& completion) {
  if (addreminder::succeeded(response))
    completion(true, std::nullopt);
  else
    completion(false, addreminder::refusalMessage(response));
  // Counted again from the store after success and refusal alike, replacing the running count that
  // building the record had changed. The completion has already run by then.
  currentKVEnabledNotificationCount = ReminderDataManager::enabledReminderTimeCount();
}

// --- Deleting

bool AddReminderViewModel::deleteReminder(const Reminder& reminder) {
  Reminder deleted = reminder.detachedWithTimes();
  const bool written =
      addreminder::writeSilently("the reminder was not deleted", [&](platform::db::Database& db) {
        // The record is not erased but written back with its deleted mark, from a detached copy.
        deleted.markDeleted();
        db.add(deleted, platform::db::UpdatePolicy::all);
      });
  if (!written)
    return false;
  currentKVEnabledNotificationCount = ReminderDataManager::enabledReminderTimeCount();
  // Reached only after the write succeeded; a failed deletion leaves the notifications and the
  // synced copies as they were.
  removeNotifications(reminderNotificationPrefix(reminder));
  ReminderSyncServices::shared()->postReminders();
  ReminderSyncServices::shared()->startWatchTransferIfPaired();
  return true;
}

bool AddReminderViewModel::deleteMedication(const UserMedication& medication) {
  UserMedication deleted = medication.detachedWithLists();
  const bool written =
      addreminder::writeSilently("the medication was not deleted", [&](platform::db::Database& db) {
        deleted.markDeleted();
        // The deletion gets a new update time like any other change to a medication. Nothing is
        // uploaded here; deleteMedicationInCloud is the separate path for that.
        deleted.setUpdatedTimestamp(currentTimeMilliseconds());
        db.add(deleted, platform::db::UpdatePolicy::all);
      });
  if (!written)
    return false;
  currentKVEnabledNotificationCount = ReminderDataManager::enabledReminderTimeCount();
  removeNotifications(medicationNotificationPrefix(medication.id()));
  return true;
}

void AddReminderViewModel::deleteMedicationInCloud(
    const UserMedication& medication,
    std::function<void(bool, std::optional<std::string>)> completion) {
  // The upload stores the answer's schedules and removes the medication's requests.
  MyMedicationsViewModel::deleteMedication(
      medication, [completion = std::move(completion)](const platform::Dictionary& answer) {
        // A refusal reaches the completion as false, with a text only when refusalMessage can
        // supply one.
        if (addreminder::succeeded(answer))
          completion(true, std::nullopt);
        else
          completion(false, addreminder::refusalMessage(answer));
      });
}

}  // namespace vantaline
