/*
 * Converts medications between cloud dictionaries and stored records, and answers the queries for
 * them. Downloads enter through saveMedications, which builds each record with fromDictionary,
 * keeps a known cap link, stamps and stores it, and then looks at the reminders; toDictionary is
 * the way back. Whether a medication is running follows from startDate, endDate (0 for no end) and
 * isDeleted. Queries that open the database themselves return detached copies, while those given a
 * database return the records as read from it.
 */
#include "medication/UserMedication.h"

#include <algorithm>

#include "base/Milliseconds.h"
#include "data/Record.h"
#include "data/UploadFields.h"
#include "data/UserProfile.h"
#include "logging/LogManager.h"
#include "medication/MedicationManager.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TextCase.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "ui/Localization.h"

namespace vantaline {

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using platform::db::field;

// Only a value that is an integer counts: a missing one and a number sent as text both give 0.
int64_t integerOr0(const Value& value) {
  return value.isInteger() ? value.longLongValue() : 0;
}

// A deletion flag as the cloud sends it: an integer or the text of one, set when not 0.
bool isMedicationDeleteFlagSet(const Value& flag) {
  if (flag.isInteger())
    return flag.longLongValue() != 0;
  if (const std::string* text = flag.asString())
    return Record::integerFromText(*text) != 0;
  // A flag that is missing or of another type leaves the medication undeleted.
  return false;
}

// The weekday entries of a dictionary weekday name -> integer, in its order; none unless every
// value is an integer.
std::optional<std::vector<ReminderDay>> daysFrom(const Value& value) {
  const Dictionary* days = value.asDictionary();
  // No dictionary gives no value, but an empty dictionary gives an empty list. The callers set the
  // days only in the second case, so an absent key leaves the record's days alone.
  if (!days)
    return std::nullopt;
  std::vector<ReminderDay> out;
  for (const auto& [day, flag] : *days) {
    if (!flag.isInteger())
      return std::nullopt;
    out.emplace_back(std::nullopt, day, flag.longLongValue() != 0, ReminderSkipState::none);
  }
  return out;
}

// The lists are copied along with each record, so the result does not depend on the database
// object that the calling query opened and drops on return.
std::vector<UserMedication> detached(std::vector<UserMedication> stored) {
  std::vector<UserMedication> out;
  out.reserve(stored.size());
  for (const UserMedication& medication : stored)
    out.push_back(medication.detachedWithLists());
  return out;
}

// The query form of isActive. The two state the same rule and have to be changed together, or a
// medication found here could deny being active.
platform::db::Predicate activeAt(int64_t now) {
  return field("startDate") <= Value(now) &&
         (field("endDate") >= Value(now) || field("endDate") == Value(int64_t{0})) &&
         field("isDeleted") != Value(true);
}

// The purpose ends the log line after "Medication: ", so it is worded as what was not done. A null
// answer tells the caller to give up; the error is already logged.
std::shared_ptr<platform::db::Database> openUserDatabase(const char* purpose) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), std::string("Medication: ") + purpose);
    return nullptr;
  }
  return *database;
}

}  // namespace

platform::db::SchemaPtr UserMedication::schema() {
  using platform::db::FieldType;
  // The days are links to ReminderDay records of their own, while the times are embedded in the
  // medication, which is why their setters use setLinks and setEmbedded. The index on startDate
  // serves the filters and sorts of the queries below.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("UserMedication")
                                   .field("id", FieldType::string)
                                   .field("medicineID", FieldType::string)
                                   .field("medicineName", FieldType::string)
                                   .field("dosage", FieldType::string)
                                   .field("medicationPicture", FieldType::string)
                                   .field("frequencyDay", FieldType::integer)
                                   .field("startDate", FieldType::integer)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .field("endDate", FieldType::integer)
                                   .field("timeZone", FieldType::string)
                                   .link("reminderDays", "ReminderDay", true)
                                   .embedded("reminderTime", "ReminderTime", true)
                                   .field("smartCapId", FieldType::string)
                                   .field("isImageSynced", FieldType::boolean)
                                   .field("isImageDeleted", FieldType::boolean)
                                   .field("isDeleted", FieldType::boolean)
                                   .field("deleteMedicationPicture", FieldType::boolean)
                                   .field("createdDate", FieldType::integer)
                                   .primaryKey("id")
                                   .index("startDate"));
  return schema;
}

UserMedication::UserMedication() : Object(schema()) {
  setUpdatedTimestamp(currentTimeMilliseconds());
  setTimeZone(currentOffsetText());
}

UserMedication UserMedication::fromDictionary(const Dictionary& d) {
  UserMedication m;
  m.setStartDate(integerOr0(d["startDate"]));
  // Replaces what the constructor filled in: without "updatedDate" the change time becomes 0, and
  // without "timeZone" the zone below becomes empty instead of this device's offset.
  m.setUpdatedTimestamp(integerOr0(d["updatedDate"]));
  m.setEndDate(integerOr0(d["endDate"]));
  m.setIsDeleted(isMedicationDeleteFlagSet(d["deleteFlag"]));
  m.setTimeZone(d["timeZone"].isString() ? *d["timeZone"].asString() : std::string());
  m.setCreatedDate(integerOr0(d["createdDate"]));
  if (const std::string* v = d["medicineId"].asString())
    m.setMedicineID(*v);
  if (const std::string* v = d["medicineName"].asString())
    m.setMedicineName(*v);
  // The key joins medicine and start: medicine "A1" starting at 1700 gets "A1_1700", so a new
  // course of the same medicine is a new record. The combined text is used only when one of the
  // two is missing. With neither form the id stays empty, and saveMedications passes the record
  // over.
  if (!m.medicineID().empty() && m.startDate() > 0) {
    m.setId(m.medicineID() + "_" + std::to_string(m.startDate()));
  } else if (const std::string* combined = d["medicineID_startDate"].asString()) {
    m.setId(*combined);
    // Medicine ids may hold one "_" themselves: the first two parts are the medicine.
    std::vector<std::string> parts;
    size_t from = 0;
    // Each turn cuts the text up to the next "_"; the rest after the last one is added below, so a
    // text without "_" gives one part.
    for (size_t at; (at = combined->find('_', from)) != std::string::npos; from = at + 1)
      parts.push_back(combined->substr(from, at - from));
    parts.push_back(combined->substr(from));
    // "12_34_1700" has three parts and gives the medicine "12_34". "12_1700" has two, and the
    // medicine id stays as read above.
    if (parts.size() >= 3)
      m.setMedicineID(parts[0] + "_" + parts[1]);
  }
  if (const std::string* v = d["dosage"].asString())
    m.setDosage(*v);
  if (const std::string* v = d["medicationPicture"].asString())
    m.setMedicationPicture(*v);
  // The cap the medication is linked to, as its uploads carry it ("" for none).
  if (const std::string* v = d["smartCapId"].asString())
    m.setSmartCapId(*v);
  if (d["frequencyDay"].isInteger())
    m.setFrequencyDay(d["frequencyDay"].longLongValue());
  if (auto days = daysFrom(d["reminderDays"]))
    m.setReminderDays(*days);
  if (const Array* list = d["reminderTime"].asArray()) {
    // A first pass checks the whole list, so one bad entry leaves the times unset instead of half
    // read. It also lets the second pass dereference asDictionary without a test.
    bool allIntegers = true;
    for (const Value& entry : *list) {
      const Dictionary* time = entry.asDictionary();
      if (!time) {
        allIntegers = false;
        break;
      }
      for (const auto& [key, value] : *time)
        allIntegers = allIntegers && value.isInteger();
    }
    if (allIntegers) {
      std::vector<ReminderTime> times;
      for (const Value& entry : *list) {
        const Dictionary& time = *entry.asDictionary();
        // An empty dictionary gets through the first pass, having no value that could fail it, and
        // is dropped here. The other entries are kept.
        if (!time.contains("hour") || !time.contains("minute"))
          continue;
        ReminderTime reminder(static_cast<int>(time["hour"].longLongValue()),
                              static_cast<int>(time["minute"].longLongValue()));
        // Without an integer "isEnable" the time is kept but switched off.
        reminder.setIsEnabled(integerOr0(time["isEnable"]) != 0);
        times.push_back(std::move(reminder));
      }
      m.setReminderTime(times);
    }
  }
  return m;
}

// Builds a medication from a reminder's dictionary. No medicine name is read from it, so the
// localised menu title takes its place; "id" becomes the medicine id and "reminderDate" the start.
UserMedication UserMedication::fromReminder(const Dictionary& d) {
  UserMedication m;
  m.setMedicineName(localized("menu_medication_title"));
  if (const std::string* v = d["id"].asString())
    m.setMedicineID(*v);
  m.setStartDate(integerOr0(d["reminderDate"]));
  m.setCreatedDate(integerOr0(d["createdDate"]));
  // The same key form as in fromDictionary, but with no combined text to fall back on: without a
  // medicine id or a positive start the id stays empty.
  if (!m.medicineID().empty() && m.startDate() > 0)
    m.setId(m.medicineID() + "_" + std::to_string(m.startDate()));
  m.setIsDeleted(isMedicationDeleteFlagSet(d["deleteFlag"]));
  // Only the first entry of the list is used. Its time and its days are read independently, so an
  // unreadable hour does not lose the days.
  if (const Array* list = d["reminderList"].asArray(); list && !list->empty())
    if (const Dictionary* first = list->front().asDictionary()) {
      if ((*first)["hour"].isInteger() && (*first)["minute"].isInteger()) {
        ReminderTime time(static_cast<int>((*first)["hour"].longLongValue()),
                          static_cast<int>((*first)["minute"].longLongValue()));
        time.setIsEnabled(integerOr0((*first)["enabled"]) != 0);
        m.setReminderTime({time});
      }
      if (auto days = daysFrom((*first)["days"]))
        m.setReminderDays(*days);
    }
  m.setUpdatedTimestamp(currentTimeMilliseconds());
  return m;
}

// Switches go out as the integers 1 and 0 because fromDictionary accepts only integers for days
// and times; the deletion flag goes out as text, which it reads as well. No id is set here, since
// the reader rebuilds it from "medicineId" and "startDate".
Dictionary UserMedication::toDictionary() const {
  Array times;
  for (const ReminderTime& time : reminderTime())
    times.push_back(Value(Dictionary{{"hour", Value(time.hour())},
                                     {"minute", Value(time.minute())},
                                     {"isEnable", Value(int64_t{time.isEnabled() ? 1 : 0})}}));
  Dictionary days;
  for (const ReminderDay& day : reminderDays())
    days.set(day.day(), Value(int64_t{day.enable() ? 1 : 0}));
  Dictionary out{{"medicineId", Value(medicineID())},
                 {"medicineName", Value(medicineName())},
                 {"startDate", Value(startDate())},
                 {"updatedDate", Value(updatedTimestamp())},
                 {"endDate", Value(endDate())},
                 {"timeZone", Value(timeZone())},
                 {"dosage", Value(dosage())},
                 {"frequencyDay", Value(frequencyDay())},
                 {"deleteFlag", Value(isDeleted() ? "1" : "0")},
                 {"deleteMedicationPicture", Value(deleteMedicationPicture())},
                 {"createdDate", Value(createdDate())},
                 {"reminderTime", Value(std::move(times))},
                 {"reminderDays", Value(std::move(days))},
                 {"platform", Value("ios")}};
  addPhoneFields(out);
  return out;
}

UserMedication UserMedication::detachedWithLists() const {
  // The lists are read first: a copy of the record made before they were read can come without
  // them.
  std::vector<ReminderDay> days;
  for (const ReminderDay& day : reminderDays())
    days.emplace_back(day.detachedCopy());
  // These need no copying one by one, unlike the days: reminderTime builds new objects from the
  // stored values on each call.
  std::vector<ReminderTime> times = reminderTime();
  UserMedication copy(detachedCopy());
  copy.setReminderDays(days);
  copy.setReminderTime(times);
  return copy;
}

std::vector<ReminderDay> UserMedication::reminderDays() const {
  std::vector<ReminderDay> out;
  for (platform::db::Object& day : linkedObjects(kReminderDays))
    out.emplace_back(std::move(day));
  return out;
}

void UserMedication::setReminderDays(const std::vector<ReminderDay>& days) {
  setLinks(kReminderDays, std::vector<platform::db::Object>(days.begin(), days.end()));
}

std::vector<ReminderTime> UserMedication::reminderTime() const {
  // Read with the kind's own schema: an unmanaged record knows no registry of its kinds.
  std::vector<ReminderTime> out;
  for (const Value& time : list(kReminderTime)) {
    // An element that is not a dictionary still yields a time, built from an empty one, so the
    // result has as many entries as the stored list, in the same order.
    const Dictionary* fields = time.asDictionary();
    out.emplace_back(platform::db::Object::fromDictionary(ReminderTime::schema(),
                                                          fields ? *fields : Dictionary()));
  }
  return out;
}

void UserMedication::setReminderTime(const std::vector<ReminderTime>& times) {
  setEmbedded(kReminderTime, std::vector<platform::db::Object>(times.begin(), times.end()));
}

// Both ends are included. At 500 a medication from 100 to 500 is active, one from 100 to 499 is
// not, and one from 100 with end 0 is, as 0 means no end.
bool UserMedication::isActive(int64_t at) const {
  return startDate() <= at && (endDate() >= at || endDate() == 0) && !isDeleted();
}

std::vector<UserMedication> UserMedication::activeMedications(bool ascending) {
  auto database = openUserDatabase("the active medications were not read");
  if (!database)
    return {};
  return detached(database->objects<UserMedication>()
                      .filter(activeAt(currentTimeMilliseconds()))
                      .sorted("startDate", ascending)
                      .toVector());
}

std::vector<UserMedication> UserMedication::medications(int64_t from,
                                                        int64_t to,
                                                        bool ascending,
                                                        bool includeDeleted,
                                                        platform::db::Database& database) {
  // Keeps what overlaps the range, ends included. For 100 to 200, a medication from 50 to 100
  // counts and so does an open-ended one from 200; one from 50 to 99 or one starting at 201 does
  // not.
  auto predicate = field("startDate") <= Value(to) &&
                   (field("endDate") >= Value(from) || field("endDate") == Value(int64_t{0}));
  if (!includeDeleted)
    predicate = predicate && field("isDeleted") != Value(true);
  return database.objects<UserMedication>()
      .filter(predicate)
      .sorted("startDate", ascending)
      .toVector();
}

std::optional<UserMedication> UserMedication::medication(const std::string& id,
                                                         platform::db::Database& database) {
  return database.objects<UserMedication>().filter(field("id") == Value(id)).first();
}

std::vector<UserMedication> UserMedication::discontinuedMedications(bool ascending) {
  auto database = openUserDatabase("the discontinued medications were not read");
  if (!database)
    return {};
  return detached(discontinuedMedications(ascending, *database));
}

std::vector<UserMedication> UserMedication::discontinuedMedications(
    bool ascending,
    platform::db::Database& database) {
  const int64_t now = currentTimeMilliseconds();
  // The deletion test is needed beside the end date because markDeleted sets an end later today,
  // which has not passed yet. A medication that starts in the future and is not deleted is neither
  // discontinued nor active.
  return database.objects<UserMedication>()
      .filter((field("endDate") < Value(now) && field("endDate") != Value(int64_t{0})) ||
              field("isDeleted") == Value(true))
      .sorted("startDate", ascending)
      .toVector();
}

std::vector<UserMedication> UserMedication::medications(const std::string& sharingSmartCap,
                                                        const std::string& except,
                                                        platform::db::Database& database) {
  // Compared without regard to case: a cap stored in upper case is the same cap.
  const std::string cap = platform::lowercased(sharingSmartCap);
  std::vector<UserMedication> out;
  // The medication named by except is left out, so it does not count as sharing with itself. The
  // caps are compared in memory because the stored text has to be lower-cased too. An empty cap
  // name matches nothing; otherwise all medications without a cap would seem to share one.
  for (UserMedication& other :
       database.objects<UserMedication>().filter(field("id") != Value(except)).toVector())
    if (!cap.empty() && platform::lowercased(other.smartCapId()) == cap)
      out.push_back(std::move(other));
  return out;
}

std::optional<UserMedication> UserMedication::activeMedication(const std::string& medicineID,
                                                               platform::db::Database& database) {
  // One medicine can have several active records, as the start is part of the key. Sorting upwards
  // and taking the last picks the latest start: of 100 and 200, the one from 200.
  return database.objects<UserMedication>()
      .filter(activeAt(currentTimeMilliseconds()) && field("medicineID") == Value(medicineID))
      .sorted("startDate", true)
      .last();
}

std::optional<UserMedication> UserMedication::activeMedicationNamed(
    const std::string& name,
    platform::db::Database& database) {
  std::optional<UserMedication> latest;
  const std::string wanted = platform::lowercased(name);
  // The records come by rising start and each match replaces the one before, so the latest start
  // wins, as in activeMedication. The names are compared in memory, without regard to case.
  for (UserMedication& medication : database.objects<UserMedication>()
                                        .filter(activeAt(currentTimeMilliseconds()))
                                        .sorted("startDate", true)
                                        .toVector())
    if (platform::lowercased(medication.medicineName()) == wanted)
      latest = std::move(medication);
  return latest;
}

std::vector<UserMedication> UserMedication::medicationsWithUnsyncedImages(int64_t since) {
  auto database = openUserDatabase("the pictures waiting for upload were not read");
  if (!database)
    return {};
  // Both time limits are strict. With since 1000, a record updated at 1200 and synchronised at 900
  // is taken; one synchronised at exactly 1000 is not.
  return detached(database->objects<UserMedication>()
                      .filter(field("updatedTimestamp") > Value(since) &&
                              field("syncTimestamp") < Value(since) &&
                              field("isImageSynced") != Value(true))
                      .toVector());
}

bool UserMedication::saveMedications(const Array& dictionaries) {
  // Turns false when a write fails, and the loop goes on with the next entry. Entries that are no
  // dictionary or have no id are passed over without changing it. A database that does not open
  // ends the call at once, before the reminders are looked at.
  bool allStored = true;
  for (const Value& item : dictionaries) {
    const Dictionary* values = item.asDictionary();
    if (!values)
      continue;
    UserMedication medication = fromDictionary(*values);
    // Records without an id would share the empty primary key and replace one another.
    if (medication.id().empty())
      continue;
    auto database = openUserDatabase("a downloaded medication was not stored");
    if (!database)
      return false;
    // A record that says nothing of a cap keeps the link stored here.
    if (!values->contains("smartCapId"))
      if (auto stored = database->object<UserMedication>(Value(medication.id())))
        medication.setSmartCapId(stored->smartCapId());
    // Both stamps get one clock reading, in place of the "updatedDate" from the cloud, so the
    // stored record has no change later than its sync.
    const int64_t now = currentTimeMilliseconds();
    medication.setUpdatedTimestamp(now);
    medication.setSyncTimestamp(now);
    auto written = database->writeSilently(
        [&] { database->add(medication, platform::db::UpdatePolicy::all); });
    if (!written) {
      LogManager::addError(written.error(), "Medication: a downloaded medication was not stored");
      allStored = false;
    }
  }
  // True as soon as the list has an entry, stored or not. The callback captures it by value and so
  // holds no reference into this call.
  const bool brought = !dictionaries.empty();
  platform::UserNotificationCenter::current().getPendingNotificationRequests(
      [brought](std::vector<platform::NotificationRequest> pending) {
        const bool anyReminder =
            std::any_of(pending.begin(), pending.end(), [](const platform::NotificationRequest& r) {
              return r.identifier.find("reminder") != std::string::npos;
            });
        // Reminders are checked after a download with entries, or when no pending request has
        // "reminder" in its identifier. An empty download with a reminder still pending changes
        // nothing.
        if (brought || !anyReminder)
          MedicationManager::shared().checkPendingReminders();
      });
  return allStored;
}

int64_t UserMedication::enabledReminderTimeCount() const {
  int64_t count = 0;
  for (const ReminderTime& time : reminderTime())
    count += time.isEnabled() ? 1 : 0;
  return count;
}

// Turns name and number pairs into unskipped days, in the order given, and hands them to the
// overload for records. Any number but 0 switches a day on.
void UserMedication::setReminderDays(const std::vector<std::pair<std::string, int64_t>>& days) {
  std::vector<ReminderDay> out;
  for (const auto& [day, flag] : days)
    out.emplace_back(std::nullopt, day, flag != 0, ReminderSkipState::none);
  setReminderDays(out);
}

// Ends the medication with the current day: deleted at 14:00, it gets the end 23:59:59 of that
// day. The next midnight comes from the calendar because a day with a clock change does not last
// 86400 seconds; that figure is only the fallback. No database is opened here.
void UserMedication::markDeleted() {
  setUpdatedTimestamp(currentTimeMilliseconds());
  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date start = calendar.startOfDay(platform::Clock::now());
  const platform::Date next = calendar.dateByAdding(platform::Calendar::Component::day, 1, start)
                                  .value_or(start.addingTimeInterval(86400));
  setEndDate(milliseconds(next.addingTimeInterval(-1)));
  setIsDeleted(true);
}

// Changes the two flags only. Unlike setImageSynced it neither moves the change time nor stores
// the record.
void UserMedication::markImageSynced() {
  setIsImageSynced(true);
  setIsImageDeleted(false);
}

// The fields are set before the database is opened, so after a false answer this object still
// holds the new state and change time. The record is stored over one with the same id, using write
// and not the writeSilently of the downloads.
bool UserMedication::setImageSynced(bool synced) {
  setIsImageSynced(synced);
  setUpdatedTimestamp(currentTimeMilliseconds());
  auto database = openUserDatabase("the picture state was not stored");
  if (!database)
    return false;
  auto written = database->write([&] { database->add(*this, platform::db::UpdatePolicy::all); });
  if (!written) {
    LogManager::addError(written.error(), "Medication: the picture state was not stored");
    return false;
  }
  return true;
}

std::optional<platform::graphics::Image> UserMedication::medicationImage(const std::string& named) {
  // A name from the cloud: only a plain file name of the documents folder is opened.
  if (named.empty() || named == "." || named == ".." ||
      named.find_first_of("/\\") != std::string::npos || named.find('\0') != std::string::npos)
    return std::nullopt;
  // A file that cannot be read and one that does not decode both give no image, without a log
  // entry.
  auto bytes = platform::files::readFile(platform::Sandbox::documents() / named);
  if (!bytes)
    return std::nullopt;
  auto image = platform::graphics::Image::decode(*bytes);
  if (!image)
    return std::nullopt;
  return *image;
}

void sortReminderTimesByDate(std::vector<ReminderTime>& times) {
  // The stable sort keeps times with an equal date in the order they came in.
  std::stable_sort(times.begin(), times.end(), [](const ReminderTime& a, const ReminderTime& b) {
    return a.date() < b.date();
  });
}

}  // namespace vantaline
