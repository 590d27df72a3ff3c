/*
 * Turns the fields the screen fills into a medication record and the upload list built around it,
 * and compares those fields with the stored schedule. A save runs from uploadDictionaries through
 * makeUserMedication, which also writes back the reminder times, the running count of
 * watch-delivered times and the id it used. The stored record is the baseline both for spotting
 * edits and for correcting that count. Cap state starts in connectedSmartMedicationCap.
 * refreshSmartCapID has to copy its uuid into smartCapID before a record is built or compared, and
 * storeCapState later writes the cap itself.
 */
#include "medication/add/AddMedicineViewModel.h"

#include <utility>

#include "base/Milliseconds.h"
#include "logging/LogManager.h"
#include "medication/MedicationManager.h"
#include "medication/ReminderDataManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/TextCase.h"

namespace vantaline {

namespace addmedicine {

// Callers treat a null result as "nothing found", so a database that does not open leaves a log
// entry naming the purpose and no error on the screen.
std::shared_ptr<platform::db::Database> openDatabase(const char* purpose) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), std::string("Add medicine: ") + purpose);
    return nullptr;
  }
  return *database;
}

}  // namespace addmedicine

// The order matters beyond display: day() pairs each position here with a field pointer at the
// same position, so both lists have to change together.
const std::vector<std::string>& AddMedicineViewModel::weekDayNames() {
  static const std::vector<std::string> names = {"sunday",   "monday", "tuesday", "wednesday",
                                                 "thursday", "friday", "saturday"};
  return names;
}

// The count of enabled times is a snapshot taken when the model is made; later it moves only
// through this model's own arithmetic in makeUserMedication.
AddMedicineViewModel::AddMedicineViewModel()
    : startDate(currentTimeMilliseconds()),
      currentKVEnabledNotificationCount(ReminderDataManager::enabledReminderTimeCount()) {}

// Shares the const lookup. Casting const away is well defined here because this overload runs only
// on a non-const model.
MedicineWeekDay& AddMedicineViewModel::day(const std::string& name) {
  return const_cast<MedicineWeekDay&>(std::as_const(*this).day(name));
}

const MedicineWeekDay& AddMedicineViewModel::day(const std::string& name) const {
  // Parallel to weekDayNames: "tuesday" is found at index 2, and fields[2] is &tuesday.
  const MedicineWeekDay* fields[] = {&sunday,   &monday, &tuesday, &wednesday,
                                     &thursday, &friday, &saturday};
  const auto& names = weekDayNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name)
      return *fields[i];
  return sunday;
}

// Entries that are not dictionaries, or whose medicineID is not a string, are skipped, so each
// value returned can be read as a dictionary without a further check.
platform::Array AddMedicineViewModel::medicineListEntries(const platform::Array& list,
                                                          const std::string& id) {
  platform::Array found;
  for (const platform::Value& entry : list)
    if (const platform::Dictionary* values = entry.asDictionary())
      if (const std::string* text = values->get("medicineID").asString(); text && *text == id)
        found.push_back(entry);
  return found;
}

// A match in the medicine list wins over the name passed in. If the matching entry has no text
// name, medicineName becomes unset and canSave then answers false.
void AddMedicineViewModel::setMedicine(const std::string& id, const std::string& name) {
  const platform::Array entries =
      medicineListEntries(MedicationManager::shared().medicineList(), id);
  if (!entries.empty()) {
    const platform::Dictionary& entry = *entries.front().asDictionary();
    auto text = [&](const char* key) -> std::optional<std::string> {
      if (const std::string* value = entry.get(key).asString())
        return *value;
      return std::nullopt;
    };
    medicineID = text("medicineID");
    medicineName = text("medicineName");
  } else if (!name.empty()) {
    medicineID = id;
    medicineName = name;
  }
}

// Yields seven entries whatever is selected; a day not taken is present with enable false, not
// left out.
std::vector<ReminderDay> AddMedicineViewModel::makeReminderDays() const {
  std::vector<ReminderDay> days;
  for (const std::string& name : weekDayNames())
    days.emplace_back(std::nullopt, name, day(name).enable, day(name).skippable);
  return days;
}

// Needs at least one enabled weekday and a non-empty name. Dosage, times and end date do not hold
// a save back.
bool AddMedicineViewModel::canSave() const {
  bool anyDay = false;
  for (const std::string& name : weekDayNames())
    anyDay = anyDay || day(name).enable;
  return anyDay && medicineName && !medicineName->empty();
}

std::optional<UserMedication> AddMedicineViewModel::storedMedication(
    const std::optional<std::string>& id) {
  if (!id)
    return std::nullopt;
  auto database = addmedicine::openDatabase("the medication was not read");
  if (!database)
    return std::nullopt;
  auto found = UserMedication::medication(*id, *database);
  if (!found)
    return std::nullopt;
  // The local hold on the database ends with this function, so the caller gets the detached record
  // together with its lists.
  return found->detachedWithLists();
}

// More than a plain conversion: it changes currentKVEnabledNotificationCount, may replace
// reminderTime and sets medicationIDValue.
UserMedication AddMedicineViewModel::makeUserMedication(
    const std::optional<std::string>& medicationID) {
  UserMedication record;
  record.setMedicineID(medicineID.value_or(""));
  record.setMedicineName(medicineName.value_or(""));
  record.setFrequencyDay(frequencyValue);
  record.setDosage(dosage.value_or(""));
  record.setStartDate(startDate);
  record.setEndDate(endDate);
  record.setReminderDays(weekDaysDict);
  record.setIsImageDeleted(isImageDeleted);
  record.setUpdatedTimestamp(currentTimeMilliseconds());
  record.setDeleteMedicationPicture(medicationPicDeleted);
  record.setCreatedDate(startDate);
  // The snapshot already includes the stored version's enabled times. They are taken out first so
  // that an edited schedule does not compete with itself for places.
  if (medicationId)
    if (auto stored = storedMedication(medicationId))
      currentKVEnabledNotificationCount -= stored->enabledReminderTimeCount();
  // With a count of 5 and 2 of them from the stored version, counting starts at 3. The first two
  // times are enabled and raise it to 5; a third finds no place left and is not enabled here.
  // Earlier times in the list therefore win.
  std::vector<ReminderTime> times;
  for (ReminderTime time : reminderTime.value_or(std::vector<ReminderTime>())) {
    // The watch delivers at most five reminder times of all medications and reminders.
    if (currentKVEnabledNotificationCount <= 4) {
      time.setIsEnabled(true);
      ++currentKVEnabledNotificationCount;
    }
    times.push_back(time);
  }
  // Writes the flagged copies back so that the field and the record agree on which times are
  // enabled. An unset list stays unset.
  if (reminderTime)
    reminderTime = times;
  record.setReminderTime(times);
  record.setSmartCapId(smartCapID.value_or(""));
  // A new schedule's id joins the medicine id and the start time: "12" and 1700000000000 give
  // "12_1700000000000". While those two fields stay the same, building the record again gives the
  // same id.
  const std::string id =
      medicationID ? *medicationID : medicineID.value_or("") + "_" + std::to_string(startDate);
  record.setId(id);
  medicationIDValue = id;
  return record;
}

// The cap id is set explicitly on top of the dictionary form, so the key is present even when the
// medication has no cap.
platform::Dictionary AddMedicineViewModel::uploadDictionary(const UserMedication& medication) {
  platform::Dictionary upload = medication.toDictionary();
  upload.set("smartCapId", platform::Value(medication.smartCapId()));
  return upload;
}

// The edited medication has to stay first in the list, and only it can carry a picture. The record
// is built once per call because building it changes the model.
platform::Array AddMedicineViewModel::uploadDictionaries(
    const std::optional<std::string>& medicationID) {
  platform::Dictionary upload = uploadDictionary(makeUserMedication(medicationID));
  if (medicinePicData && !medicinePicData->empty())
    upload.set("image", platform::Value(*medicinePicData));
  platform::Array list{platform::Value(upload)};
  // A cap serves one medication: linking it here takes it off the others in the same upload.
  if (auto others = otherMedicationsOnLinkedCap())
    for (const UserMedication& other : *others) {
      platform::Dictionary released = uploadDictionary(other);
      released.set("smartCapId", platform::Value(std::string()));
      list.push_back(platform::Value(released));
    }
  return list;
}

// With "no end date" ticked, a stored value of 0 means no change and any other value means a
// change; pickedDayDiffers is then ignored.
bool AddMedicineViewModel::endDateChanged(bool noEndDate,
                                          bool pickedDayDiffers,
                                          int64_t storedEndDate) {
  return noEndDate ? storedEndDate != 0 : pickedDayDiffers;
}

// Stops at the first difference. An id with no stored record answers false, as there is nothing to
// compare with.
bool AddMedicineViewModel::hasChanges(const std::optional<std::string>& medicationID,
                                      const std::vector<ReminderTime>& reminders,
                                      bool endDateChanged) const {
  const auto stored = storedMedication(medicationID);
  if (!stored)
    return false;
  if (medicinePicEdited)
    return true;
  // When a cap is stored, the unlink flag decides. When none is stored, an unset smartCapID counts
  // as a change just as a filled one does, so refreshSmartCapID must have run to turn "no cap"
  // into an empty string.
  if (!stored->smartCapId().empty()) {
    if (isSmartCapLinked)
      return true;
  } else if (!smartCapID || !smartCapID->empty()) {
    return true;
  }
  if (!dosage || *dosage != stored->dosage())
    return true;
  if (!medicineName || *medicineName != stored->medicineName())
    return true;
  for (const ReminderDay& storedDay : stored->reminderDays())
    if (storedDay.enable() != day(storedDay.day()).enable)
      return true;
  if (stored->frequencyDay() != frequencyValue)
    return true;
  // Times are compared by position, so both lists need the same order: 08:00, 20:00 against 20:00,
  // 08:00 reads as changed. The size check above the loop also keeps the index within both lists.
  const std::vector<ReminderTime> storedTimes = stored->reminderTime();
  if (storedTimes.size() != reminders.size())
    return true;
  if (endDateChanged)
    return true;
  for (size_t i = 0; i < storedTimes.size(); ++i)
    if (storedTimes[i].hour() != reminders[i].hour() ||
        storedTimes[i].minute() != reminders[i].minute())
      return true;
  return false;
}

// Takes everything as arguments and reads no field of the model, which is what lets it run off the
// main thread while the screen goes on changing the fields.
void AddMedicineViewModel::scheduleReminders(const std::vector<ReminderTime>& times,
                                             int64_t startDate,
                                             int64_t endDate,
                                             const std::vector<ReminderDay>& weekDays,
                                             const std::string& medicationID) const {
  // The reminders of all medications are filed again together, sharing the centre's room.
  MedicationManager::shared().checkPendingReminders(medicationID, startDate, endDate, weekDays,
                                                    times);
}

// A cap that is not found, or whose connected status is -1, leaves the current cap state
// untouched. The dictionary is made before the cap is moved into existingSmartCap.
void AddMedicineViewModel::loadLinkedCap(const std::string& uuid) {
  auto cap = SmartCapDevice::capWithUuid(uuid);
  if (!cap || cap->connectedStatus() == -1)
    return;
  connectedSmartMedicationCap = cap->uploadDictionary();
  existingSmartCap = std::move(cap);
}

std::optional<std::string> AddMedicineViewModel::linkedCapUuid() const {
  if (!connectedSmartMedicationCap)
    return std::nullopt;
  if (const std::string* uuid = connectedSmartMedicationCap->get("uuid").asString())
    return *uuid;
  return std::nullopt;
}

// With no linked cap the result is an empty string, not an unset value; hasChanges relies on that
// difference.
void AddMedicineViewModel::refreshSmartCapID() {
  smartCapID = platform::lowercased(linkedCapUuid().value_or(""));
}

// No linked uuid gives nullopt, while a database that does not open gives an empty list;
// uploadDictionaries adds no further entries in either case.
std::optional<std::vector<UserMedication>> AddMedicineViewModel::otherMedicationsOnLinkedCap()
    const {
  const auto uuid = linkedCapUuid();
  if (!uuid)
    return std::nullopt;
  auto database = addmedicine::openDatabase("the medications on the cap were not read");
  if (!database)
    return std::vector<UserMedication>();
  std::vector<UserMedication> others;
  for (const UserMedication& other :
       UserMedication::medications(*uuid, medicationId.value_or(""), *database))
    others.push_back(other.detachedWithLists());
  return others;
}

// The linked dictionary takes precedence. If only existingSmartCap remains, the cap was loaded and
// then unlinked, so it is stored as inactive; unlinking must therefore clear the dictionary but
// keep existingSmartCap. With neither, nothing is written.
void AddMedicineViewModel::storeCapState() {
  std::optional<SmartCapDevice> cap;
  if (connectedSmartMedicationCap) {
    cap = SmartCapDevice::fromPairingDictionary(*connectedSmartMedicationCap);
  } else if (existingSmartCap) {
    cap = *existingSmartCap;
    cap->setIsActive(0);
  }
  if (!cap)
    return;
  cap->setIsSynced(false);
  if (!SmartCapDevice::save(*cap))
    LogManager::addError(platform::Error("AddMedicine", 1, {}),
                         "Add medicine: the smart cap's state was not stored");
}

// Only the value 1 counts as selected; an empty list has no selected day.
bool AddMedicineViewModel::hasSelectedDay(
    const std::vector<std::pair<std::string, int64_t>>& days) {
  for (const auto& [name, value] : days)
    if (value == 1)
      return true;
  return false;
}

}  // namespace vantaline
