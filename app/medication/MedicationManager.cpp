#include "medication/MedicationManager.h"

#include "base/CalendarDates.h"

#include <algorithm>
#include <limits>
#include <set>

#include "analytics/WQNotifications.h"
#include "base/Milliseconds.h"
#include "data/PendingSync.h"
#include "data/RepositoryPredicates.h"
#include "logging/LogManager.h"
#include "network/ContentRequestTypes.h"
#include "network/WebService.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/LastSyncTimestamp.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using platform::db::field;

constexpr const char* kReadingKind = "MedicationReading";
constexpr const char* kMedicationKind = "UserMedication";
constexpr const char* kFileVersionKey = "MedicineFileVersion";
constexpr const char* kScheduleWeekdays[] = {"sunday",   "monday", "tuesday", "wednesday",
                                             "thursday", "friday", "saturday"};

std::shared_ptr<platform::db::Database> openUserDatabase(const char* purpose) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), std::string("Medication: ") + purpose);
    return nullptr;
  }
  return *database;
}

// The English weekday name of the date in the current calendar, lower case.
std::string weekdayName(platform::Date date) {
  const int weekday =
      platform::Calendar::current().component(platform::Calendar::Component::weekday, date);
  return weekday >= 1 && weekday <= 7 ? kScheduleWeekdays[weekday - 1] : "";
}

// The bound of the readings a day shows: changed up to now, this moment included, so that an
// intake stored in the moment the day is read (the answer of a change) is shown.
int64_t changedUpToNow() {
  return currentTimeMilliseconds() + 1;
}

void consoleLine(const std::string& text) {
  platform::Log::write(platform::LogLevel::Debug, "", text);
}

bool isFileVersion(const std::string& version) {
  if (version.empty())
    return false;
  return std::all_of(version.begin(), version.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
}

bool isWebAddress(const std::string& address) {
  auto startsWith = [&](std::string_view prefix) {
    if (address.size() <= prefix.size())
      return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i])
        return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

}  // namespace

MedicationManager::MedicationManager() : selectedDate(platform::Clock::now()) {}

MedicationManager& MedicationManager::shared() {
  static MedicationManager* manager = new MedicationManager;
  return *manager;
}

void MedicationManager::resetForTesting() {
  std::lock_guard lock(mutex_);
  medicineList_.clear();
  downloadingMedicineFileVersion_.reset();
  selectedDate = platform::Clock::now();
}

// --- Day reading ---

std::pair<int64_t, int64_t> MedicationManager::dayBounds(platform::Date date) {
  // Up to the next day's first moment: a day whose midnight the clocks skip starts at 01:00 and
  // still ends at the next midnight.
  if (const auto bounds = vantaline::dayBounds(date))
    return {milliseconds(bounds->first), milliseconds(bounds->second.addingTimeInterval(1))};
  const platform::Date start = platform::Calendar::current().startOfDay(date);
  return {milliseconds(start), milliseconds(start.addingTimeInterval(86400))};
}

std::optional<std::vector<UserMedication>>
MedicationManager::scheduledMedications(platform::Date day, bool taken, bool deleted) {
  const auto [start, next] = dayBounds(day);
  auto database = openUserDatabase("the day's medications were not read");
  if (!database)
    return std::nullopt;
  std::vector<UserMedication> found;
  for (const UserMedication& candidate :
       UserMedication::medications(start, next - 1, true, deleted, *database))
    if (isScheduledOn(candidate, day))
      found.push_back(candidate.detachedWithLists());
  if (taken)
    for (UserMedication& medication : medicationsWithReadings(day))
      found.push_back(std::move(medication));
  std::vector<UserMedication> unique;
  std::set<std::string> seen;
  for (UserMedication& medication : found)
    if (seen.insert(medication.id()).second)
      unique.push_back(std::move(medication));
  std::stable_sort(unique.begin(), unique.end(), [](const auto& a, const auto& b) {
    return a.updatedTimestamp() < b.updatedTimestamp();
  });
  return unique;
}

bool MedicationManager::isScheduledOn(const UserMedication& medication, platform::Date day) {
  const auto [start, next] = dayBounds(day);
  if (medication.startDate() > next - 1 ||
      (medication.endDate() < start && medication.endDate() != 0))
    return false;
  const std::string weekday = weekdayName(day);
  for (const ReminderDay& reminderDay : medication.reminderDays())
    if (platform::lowercased(reminderDay.day()) == weekday && reminderDay.enable())
      return true;
  return false;
}

std::vector<UserMedication> MedicationManager::medicationsWithReadings(platform::Date day) {
  const auto [start, next] = dayBounds(day);
  auto database = openUserDatabase("the day's intakes were not read");
  if (!database)
    return {};
  std::vector<UserMedication> out;
  std::set<std::string> seen;
  for (const MedicationReading& reading :
       MedicationReading::readings(start, next, "", false, false, changedUpToNow(), *database)) {
    if (!seen.insert(reading.medicationId()).second)
      continue;
    if (auto medication = UserMedication::medication(reading.medicationId(), *database))
      out.push_back(medication->detachedWithLists());
  }
  return out;
}

platform::Array MedicationManager::dayIntakeEntries(int64_t from,
                                                    int64_t to,
                                                    const UserMedication& medication) {
  Array entries;
  auto database = openUserDatabase("the intakes were not read");
  if (!database)
    return entries;
  const auto readings = MedicationReading::readings(from, to, medication.id(), false, false,
                                                    changedUpToNow(), *database);
  for (size_t i = 0; i < readings.size(); ++i)
    entries.push_back(Value(intakeEntry(readings[i], i, medication, 0, true)));
  // The doses of a scheduled day that have no intake yet stay open: one of two doses taken
  // leaves the second one planned. A day without intakes plans every dose.
  const int64_t held = static_cast<int64_t>(readings.size());
  // The count comes from the cloud: a day plans no more doses than any schedule can hold.
  const int64_t planned = std::min(medication.frequencyDay(), kMostDosesADay);
  if (held < planned &&
      (held == 0 || isScheduledOn(medication, platform::Date(static_cast<double>(from / 1000)))))
    for (int64_t i = held; i < planned; ++i) {
      MedicationReading placeholder;
      placeholder.setMedicationId(medication.id());
      placeholder.setStatus("unconsumed");
      placeholder.setReadingId(medication.id() + "_" + std::to_string(placeholder.consumedTime()));
      entries.push_back(
          Value(intakeEntry(placeholder, static_cast<size_t>(i), medication, i + 1, false)));
    }
  return entries;
}

Dictionary MedicationManager::intakeEntry(const MedicationReading& reading,
                                          size_t index,
                                          const UserMedication& medication,
                                          int64_t frequencyIndex,
                                          bool omitFrequencyIndex) {
  Dictionary entry{{"id", Value(medication.id())},
                   {"medicineName", Value(medication.medicineName())},
                   {"medicationPicture", Value(medication.medicationPicture())},
                   {"dosage", Value(medication.dosage())}};
  if (auto time = reminderTime(medication, index))
    entry.set("reminderTime", Value(std::make_shared<ReminderTime>(std::move(*time))));
  else
    entry.set("reminderTime", Value(""));
  entry.set("status", Value(reading.status()));
  entry.set("consumedTime", Value(reading.consumedTime()));
  entry.set("originalConsumedTime", Value(reading.originalConsumedTime()));
  entry.set("readingId", Value(reading.readingId()));
  entry.set("timeZone", Value(reading.timeZone()));
  if (!omitFrequencyIndex)
    entry.set("freqIndex", Value(frequencyIndex));
  return entry;
}

int64_t MedicationManager::freeIntakeStart(const std::string& medicationId, int64_t wanted) {
  auto database = openUserDatabase("the intakes were not read");
  if (!database)
    return wanted;
  // A day holds a handful of doses; the walk ends long before the bound.
  constexpr int64_t kMostTaken = 10'000;
  int64_t start = wanted;
  while (start - wanted < kMostTaken && start < std::numeric_limits<int64_t>::max() &&
         MedicationReading::reading(medicationId + "_" + std::to_string(start), *database))
    ++start;
  return start;
}

std::optional<ReminderTime> MedicationManager::reminderTime(const UserMedication& medication,
                                                            size_t index) {
  auto times = medication.reminderTime();
  if (index >= times.size())
    return std::nullopt;
  return std::move(times[index]);
}

platform::Array MedicationManager::upcomingEntries(const platform::Array& entries) {
  const int64_t now = currentTimeMilliseconds();
  Array out;
  for (const Value& item : entries) {
    const Dictionary* entry = item.asDictionary();
    if (!entry || entry->empty())
      continue;
    // A stored time is dated the day it was set: today's moment of that time is the one due.
    auto time = (*entry)["reminderTime"].objectAs<ReminderTime>();
    if (time && todayAt(*time) > now)
      out.push_back(item);
  }
  return out;
}

std::vector<std::optional<std::string>> MedicationManager::todayNotificationIdentifiers(
    const platform::Array& entries) {
  const std::string today = weekdayName(platform::Clock::now());
  std::vector<std::optional<std::string>> out;
  // Kept open while the entries' medications are read: their weekdays are read through it.
  std::shared_ptr<platform::db::Database> database;
  for (const Value& item : entries) {
    const Dictionary* entry = item.asDictionary();
    if (!entry || entry->empty())
      break;
    const std::string* id = (*entry)["id"].asString();
    auto time = (*entry)["reminderTime"].objectAs<ReminderTime>();
    if (!id || !time)
      break;
    if (!database)
      database = openUserDatabase("the reminder days were not read");
    auto medication = database ? UserMedication::medication(*id, *database) : std::nullopt;
    // The scheduler files the reminders of a medication with an end date day by day, once each;
    // the others weekly, or once daily when all seven days are on.
    if (medication && medication->endDate() != 0)
      out.push_back(WQNotifications::oneTimeReminderIdentifier(*id, platform::Clock::now(),
                                                               time->hour(), time->minute()));
    else if (medication && remindsEveryDay(*medication))
      out.push_back(dailyNotificationIdentifier(*id, time->hour(), time->minute()));
    else
      out.push_back(notificationIdentifier(*id, today, time->hour(), time->minute()));
  }
  return out;
}

bool MedicationManager::remindsEveryDay(const UserMedication& medication) {
  std::set<std::string> on;
  for (const ReminderDay& day : medication.reminderDays())
    if (day.enable())
      on.insert(day.day());
  return on.size() == 7;
}

int64_t MedicationManager::todayAt(const ReminderTime& time) {
  return ReminderTime(static_cast<int>(time.hour()), static_cast<int>(time.minute())).date();
}

std::optional<std::string> MedicationManager::notificationIdentifier(
    const std::string& medicationId,
    const std::string& day,
    int64_t hour,
    int64_t minute) {
  for (int weekday = 1; weekday <= 7; ++weekday)
    if (day == kScheduleWeekdays[weekday - 1])
      return "reminder_" + medicationId + "_" + std::to_string(weekday) + "_" +
             std::to_string(hour) + "_" + std::to_string(minute);
  consoleLine("Default");
  return std::nullopt;
}

std::string MedicationManager::dailyNotificationIdentifier(const std::string& medicationId,
                                                           int64_t hour,
                                                           int64_t minute) {
  return "reminder_" + medicationId + "_" + std::to_string(hour) + "_" + std::to_string(minute);
}

std::optional<ReminderDay> MedicationManager::reminderDay(const std::vector<ReminderDay>& days,
                                                          const ReminderDay& matching) {
  for (const ReminderDay& day : days)
    if (day.day() == matching.day())
      return day;
  return std::nullopt;
}

std::vector<ReminderTime> MedicationManager::reminderTimes(const std::vector<ReminderTime>& times,
                                                           const ReminderTime& matching) {
  std::vector<ReminderTime> out;
  for (const ReminderTime& time : times)
    if (time.hour() == matching.hour() && time.minute() == matching.minute())
      out.push_back(time);
  return out;
}

std::vector<UserMedication> MedicationManager::activeMedications(bool ascending) {
  return UserMedication::activeMedications(ascending);
}

int64_t MedicationManager::enabledReminderTimeCount(const UserMedication& medication) {
  return medication.enabledReminderTimeCount();
}

// --- Synchronisation ---

platform::Array MedicationManager::medicationReadingsForUpload(int64_t limit) {
  Array out;
  if (limit == 0)
    return out;
  auto database = openUserDatabase("the intakes waiting for upload were not read");
  if (!database)
    return out;
  auto pending = database->objects<MedicationReading>().filter(
      unsyncedRecordsPredicate(lastSyncTimestamp(VitalDataCategory::medicationReading)));
  if (limit > 0)
    pending = pending.prefix(static_cast<size_t>(limit));
  for (const MedicationReading& reading : pending.toVector()) {
    PendingSync::handOut(kReadingKind, Value(reading.readingId()), reading.updatedTimestamp());
    out.push_back(Value(reading.toDictionary()));
  }
  return out;
}

platform::Array MedicationManager::userMedicationsForUpload(int64_t limit) {
  Array out;
  if (limit == 0)
    return out;
  auto database = openUserDatabase("the medications waiting for upload were not read");
  if (!database)
    return out;
  // Schedules keep no last-synchronisation time: one waits while it was never synchronised.
  auto pending = database->objects<UserMedication>().filter(unsyncedRecordsPredicate(1));
  if (limit > 0)
    pending = pending.prefix(static_cast<size_t>(limit));
  for (const UserMedication& medication : pending.toVector()) {
    PendingSync::handOut(kMedicationKind, Value(medication.id()), medication.updatedTimestamp());
    out.push_back(Value(medication.toDictionary()));
  }
  return out;
}

void MedicationManager::deleteUploadedReadings(const platform::Array& results) {
  for (const Value& item : results) {
    const Dictionary* values = item.asDictionary();
    if (!values || values->empty())
      continue;
    const std::string* readingId = (*values)["readingId"].asString();
    if (!readingId)
      continue;
    const auto handedOut = PendingSync::takeHandedOut(kReadingKind, Value(*readingId));
    auto database = openUserDatabase("an uploaded intake was not cleared");
    if (!database)
      return;
    auto stored = MedicationReading::reading(*readingId, *database);
    if (!stored)
      continue;
    // Changed while its upload was on the way: the change still has to go up.
    if (handedOut && stored->updatedTimestamp() != *handedOut)
      continue;
    auto written = database->writeSilently([&] { database->remove(*stored); });
    if (!written)
      LogManager::addError(written.error(), "Medication: an uploaded intake was not cleared");
  }
}

void MedicationManager::markMedicationsSynced(const platform::Array& results) {
  for (const Value& item : results) {
    const Dictionary* values = item.asDictionary();
    if (!values || values->empty())
      continue;
    const std::string* medicineId = (*values)["medicineId"].asString();
    const Value start = (*values)["startDate"];
    if (!medicineId || !start.isInteger())
      continue;
    // The schedule sent, by its id, whether it is still active or not.
    const std::string id = *medicineId + "_" + std::to_string(start.longLongValue());
    const auto handedOut = PendingSync::takeHandedOut(kMedicationKind, Value(id));
    if (!handedOut)
      continue;
    auto database = openUserDatabase("an uploaded medication was not marked");
    if (!database)
      return;
    auto stored = UserMedication::medication(id, *database);
    if (!stored || stored->updatedTimestamp() != *handedOut)
      continue;
    auto written = database->writeSilently(
        [&] { stored->setSyncTimestamp(std::max<int64_t>(currentTimeMilliseconds(), 1)); });
    if (!written)
      LogManager::addError(written.error(), "Medication: an uploaded medication was not marked");
  }
}

bool MedicationManager::saveDownloadedReadings(const platform::Array& records) {
  const auto [start, next] = dayBounds(selectedDate);
  if (dayBounds(platform::Clock::now()).first == start)
    MedicationReading::deleteReplacedReadings(records, start, next, false);
  return storeDownloadedReadings(records);
}

bool MedicationManager::storeDownloadedReadings(const platform::Array& records) {
  auto database = openUserDatabase("the downloaded intakes were not stored");
  if (!database)
    return false;
  std::vector<MedicationReading> readings;
  for (const Value& item : records)
    if (const Dictionary* values = item.asDictionary())
      readings.push_back(MedicationReading::fromDictionary(*values));
  if (readings.empty())
    return true;
  auto written = database->writeSilently([&] {
    for (MedicationReading& reading : readings) {
      // An intake changed here and not yet sent keeps its change: it goes up first.
      if (auto stored = MedicationReading::reading(reading.readingId(), *database);
          stored && stored->isChangedSinceSynced())
        continue;
      MedicationReading::stamp(reading, true, *database);
    }
  });
  if (!written)
    LogManager::addError(written.error(), "Medication: the downloaded intakes were not stored");
  return written.has_value();
}

// --- Reminders ---

void MedicationManager::checkPendingReminders(std::optional<UserMedication> saved) {
  auto& notifications = WQNotifications::shared();
  notifications.notificationCenter.getPendingNotificationRequests(
      [saved = std::move(saved)](std::vector<platform::NotificationRequest>) {
        // One filing at a time, each on the requests pending when it starts: overlapping ones
        // would count the room of the centre wrong.
        static std::mutex filing;
        std::lock_guard lock(filing);
        auto& notifications = WQNotifications::shared();
        notifications.removePendingRequests(
            notifications.notificationCenter.pendingRequests(), "reminder", [&saved](bool removed) {
              MedicationManager::shared().scheduleRemindersForActiveMedications(removed, saved);
            });
      });
}

void MedicationManager::checkPendingReminders(const std::string& id,
                                              int64_t startDate,
                                              int64_t endDate,
                                              const std::vector<ReminderDay>& days,
                                              const std::vector<ReminderTime>& times) {
  UserMedication saved;
  saved.setId(id);
  saved.setStartDate(startDate);
  saved.setEndDate(endDate);
  saved.setReminderDays(days);
  saved.setReminderTime(times);
  checkPendingReminders(std::move(saved));
}

void MedicationManager::scheduleRemindersForActiveMedications(
    bool schedule,
    const std::optional<UserMedication>& saved) {
  if (!schedule)
    return;
  auto medications = UserMedication::activeMedications(true);
  if (saved) {
    std::erase_if(medications,
                  [&](const UserMedication& stored) { return stored.id() == saved->id(); });
    const int64_t now = currentTimeMilliseconds();
    if (saved->startDate() <= now && (saved->endDate() == 0 || saved->endDate() >= now) &&
        !saved->isDeleted())
      medications.push_back(*saved);
  }
  scheduleReminders(medications);
}

void MedicationManager::scheduleReminders(const std::vector<UserMedication>& medications) {
  const bool watchReminds = UserProfileManager::hasPairedKorvaneWatch(true);
  const platform::Date now = platform::Clock::now();
  std::vector<WQNotifications::OneTimeRing> rings;
  for (const UserMedication& medication : medications) {
    const auto times = medication.reminderTime();
    // Nothing to schedule for this one; the next ones still get theirs.
    if (times.empty())
      continue;
    std::vector<ReminderDay> days;
    for (const ReminderDay& day : medication.reminderDays())
      days.emplace_back(day.day(), day.day(), day.enable(), day.skipState());
    const auto takenEarly = timesTakenEarlyToday(medication, now);
    for (const ReminderTime& stored : times) {
      ReminderTime time(static_cast<int>(stored.hour()), static_cast<int>(stored.minute()));
      time.setIsEnabled(stored.isEnabled());
      // The watch delivers the switched-on times itself.
      if (watchReminds && time.isEnabled())
        continue;
      const int hour = static_cast<int>(time.hour());
      const int minute = static_cast<int>(time.minute());
      const bool withdrawnToday = takenEarly.count({hour, minute}) != 0;
      if (medication.endDate() == 0 && !withdrawnToday) {
        WQNotifications::shared().scheduleRepeatingReminder(2, hour, minute, days, medication.id());
        continue;
      }
      appendOneTimeRings(medication, hour, minute, withdrawnToday, now, rings);
    }
  }
  if (!rings.empty())
    WQNotifications::shared().scheduleOneTimeRings(std::move(rings));
}

std::set<std::pair<int, int>> MedicationManager::timesTakenEarlyToday(
    const UserMedication& medication,
    platform::Date now) {
  std::set<std::pair<int, int>> out;
  const auto [from, to] = dayBounds(now);
  const int64_t nowMs = milliseconds(now);
  for (const Value& item : dayIntakeEntries(from, to, medication)) {
    const Dictionary* entry = item.asDictionary();
    if (!entry || entry->get("status").stringOr("") != "consumed")
      continue;
    auto time = entry->get("reminderTime").objectAs<ReminderTime>();
    if (time && todayAt(*time) > nowMs)
      out.insert({static_cast<int>(time->hour()), static_cast<int>(time->minute())});
  }
  return out;
}

void MedicationManager::appendOneTimeRings(const UserMedication& medication,
                                           int hour,
                                           int minute,
                                           bool fromTomorrow,
                                           platform::Date now,
                                           std::vector<WQNotifications::OneTimeRing>& rings) {
  const platform::Calendar calendar = platform::Calendar::current();
  const bool ends = medication.endDate() != 0;
  // Without an end date the repeating request comes back with the next filing (the next day at
  // the latest): one-off rings bridge the days until then, and the days the app is not opened.
  size_t wanted =
      ends ? WQNotifications::maximumPendingRequests : WQNotifications::followingReminderCount;
  const size_t dayLimit = ends ? std::numeric_limits<size_t>::max() : 7 * wanted;
  platform::Date day = calendar.startOfDay(now);
  for (size_t walked = 0; walked < dayLimit && wanted > 0; ++walked) {
    if (ends && milliseconds(day) > medication.endDate())
      break;
    if ((walked > 0 || !fromTomorrow) && isScheduledOn(medication, day)) {
      const auto at = calendar.dateBySettingHour(hour, minute, 0, day);
      // Nothing rings past the end, nor at a time already gone.
      if (!at || (*at > now && (!ends || milliseconds(*at) <= medication.endDate()))) {
        rings.push_back({medication.id(), day, hour, minute});
        --wanted;
      }
    }
    // Noon of the next day: the next day's start whatever the clock change of this one.
    auto next = calendar.dateByAdding(platform::Calendar::Component::day, 1,
                                      day.addingTimeInterval(12 * 3600));
    if (!next)
      break;  // the calendar gave no next day: nothing further can be reached
    day = calendar.startOfDay(*next);
  }
}

bool MedicationManager::mergeDownloadedMedicationReminders(const platform::Array& reminders) {
  std::vector<UserMedication> medications;
  for (const Value& item : reminders)
    if (const Dictionary* values = item.asDictionary())
      medications.push_back(UserMedication::fromReminder(*values));
  if (medications.empty())
    return true;
  UserMedication merged(medications.front().detachedCopy());
  std::vector<ReminderTime> distinct;
  for (const UserMedication& medication : medications) {
    const auto times = medication.reminderTime();
    if (times.empty())
      continue;
    if (reminderTimes(distinct, times.front()).empty())
      distinct.push_back(times.front());
  }
  merged.setReminderTime(distinct);
  merged.setFrequencyDay(static_cast<int64_t>(distinct.size()));
  std::vector<ReminderDay> week;
  for (const char* name : kScheduleWeekdays) {
    ReminderDay day(std::nullopt, name, false, ReminderSkipState::none);
    for (const UserMedication& medication : medications)
      if (auto found = reminderDay(medication.reminderDays(), day); found && found->enable())
        day.setEnable(true);
    week.push_back(std::move(day));
  }
  merged.setReminderDays(week);
  if (merged.id().empty()) {
    LogManager::addLog("", "Medication: a medication reminder without an id was not stored");
    return true;
  }
  auto database = openUserDatabase("the medication reminder was not stored");
  if (!database)
    return false;
  merged.setUpdatedTimestamp(currentTimeMilliseconds());
  auto written =
      database->writeSilently([&] { database->add(merged, platform::db::UpdatePolicy::all); });
  if (!written) {
    LogManager::addError(written.error(), "Medication: the medication reminder was not stored");
    return false;
  }
  if (requestMedicationDetailsSync)
    requestMedicationDetailsSync();
  checkPendingReminders();
  return true;
}

// --- Medicine list ---

std::string MedicationManager::medicineListName() const {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->appConfiguration)
    return settings->appConfiguration->medicineListName;
  return RegionAppConfiguration(Dictionary()).medicineListName;
}

platform::Array MedicationManager::medicineList() const {
  std::lock_guard lock(mutex_);
  return medicineList_;
}

std::optional<std::string> MedicationManager::downloadingMedicineFileVersion() const {
  std::lock_guard lock(mutex_);
  return downloadingMedicineFileVersion_;
}

void MedicationManager::loadMedicineList() {
  if (auto downloaded = downloadedMedicineFileURL()) {
    readMedicineFile(downloaded);
    return;
  }
  readMedicineFile(appBundleMedicineFileURL());
}

std::optional<std::string> MedicationManager::storedMedicineFileVersion() const {
  const Value stored = platform::UserDefaults::standard()->objectForKey(kFileVersionKey);
  if (const std::string* text = stored.asString())
    return *text;
  return std::nullopt;
}

std::optional<std::string> MedicationManager::medicineFileURL(const std::string& version) const {
  const std::string name = medicineListName();
  if (name.empty() || !isFileVersion(version) || name.find_first_of("/\\") != std::string::npos)
    return std::nullopt;
  return (platform::Sandbox::documents() / (name + "-" + version + ".json")).string();
}

std::optional<std::string> MedicationManager::downloadedMedicineFileURL() const {
  auto version = storedMedicineFileVersion();
  if (!version)
    return std::nullopt;
  auto path = medicineFileURL(*version);
  if (!path || !platform::files::exists(*path))
    return std::nullopt;
  return path;
}

std::optional<std::string> MedicationManager::appBundleMedicineFileURL() const {
  auto path = platform::Bundle::main().pathForResource(medicineListName() + "-v1.0", "json");
  if (!path)
    return std::nullopt;
  return path->string();
}

void MedicationManager::readMedicineFile(const std::optional<std::string>& path) {
  if (!path)
    return;
  platform::DispatchQueue::global()->async(
      [path = *path] { MedicationManager::shared().parseMedicineFile(path); });
}

namespace {

// The medicines of a list file's text; none (and why in `failure`) for text that is not JSON or
// not a list of objects.
std::optional<Array> medicinesOf(const std::string& text, std::optional<std::string>& failure) {
  auto parsed = platform::Json::parse(text);
  if (!parsed) {
    failure = parsed.error().description();
    return std::nullopt;
  }
  const Array* items = parsed->asArray();
  if (!items || !std::all_of(items->begin(), items->end(),
                             [](const Value& item) { return item.isDictionary(); })) {
    failure = "The medicine list is not a list of objects";
    return std::nullopt;
  }
  return *items;
}

}  // namespace

void MedicationManager::parseMedicineFile(const std::string& path) {
  std::optional<std::string> failure;
  Array list;
  if (auto bytes = platform::files::readFile(path); !bytes)
    failure = bytes.error().description();
  else if (auto medicines = medicinesOf(bytes->toString(), failure))
    list = std::move(*medicines);
  if (failure) {
    consoleLine(*failure);
    // Only a downloaded file falls back; the bundled one is what it falls back to.
    const auto bundled = appBundleMedicineFileURL();
    if (bundled && *bundled != path)
      readMedicineFile(bundled);
    auto defaults = platform::UserDefaults::standard();
    defaults->removeObjectForKey(kFileVersionKey);
    defaults->synchronize();
    return;
  }
  // Readers are on the main queue: the list is swapped there.
  platform::DispatchQueue::main()->async([list = std::move(list)]() mutable {
    auto& manager = MedicationManager::shared();
    std::lock_guard lock(manager.mutex_);
    manager.medicineList_ = std::move(list);
  });
}

void MedicationManager::downloadMedicineListIfNeeded(const std::string& version) {
  if (medicineListName().empty())
    return;
  if (!isFileVersion(version)) {
    LogManager::addLog("", "Medication: an offered medicine list version is no file name");
    return;
  }
  if (storedMedicineFileVersion() == version)
    return;
  {
    std::lock_guard lock(mutex_);
    if (downloadingMedicineFileVersion_ == version)
      return;
    downloadingMedicineFileVersion_ = version;
  }
  MedicationRequestType::Payload payload;
  payload.version = version;
  WebService::create()->perform(
      std::make_shared<MedicationRequestType>(MedicationRequestType::Case::getMedicineFilePath,
                                              std::move(payload)),
      [version](const Dictionary& answer) {
        std::optional<std::string> address;
        if (answer["success"].isBool() && answer["success"].boolValue())
          if (const std::string* text = answer["data"].asString())
            address = *text;
        MedicationManager::shared().downloadMedicineFile(address, version);
      });
}

void MedicationManager::downloadMedicineFile(const std::optional<std::string>& address,
                                             const std::string& version) {
  if (!address || !isWebAddress(*address)) {
    if (address)
      LogManager::addLog("", "Medication: a medicine list address is no web address");
    std::lock_guard lock(mutex_);
    downloadingMedicineFileVersion_.reset();
    return;
  }
  WebService::create()->fetchString(
      *address, [version](std::optional<platform::Data> body, std::optional<std::string>) {
        MedicationManager::shared().storeMedicineFile(body, version);
      });
}

void MedicationManager::storeMedicineFile(const std::optional<platform::Data>& bytes,
                                          const std::string& version) {
  auto finish = [this] {
    std::lock_guard lock(mutex_);
    downloadingMedicineFileVersion_.reset();
  };
  const auto path = medicineFileURL(version);
  if (!bytes || !path) {
    finish();
    return;
  }
  // A body that is no medicine list (the refusal page of an expired address, a cut-off file) is
  // a failed download: the list in use stays, and the next offer asks again.
  std::optional<std::string> failure;
  if (!medicinesOf(bytes->toString(), failure)) {
    consoleLine("Error in saving medicine file -> " + version + ": " + failure.value_or(""));
    finish();
    return;
  }
  if (platform::files::exists(*path) && !platform::files::remove(*path)) {
    consoleLine("Error in saving medicine file -> " + version);
    finish();
    return;
  }
  if (!platform::files::writeFileAtomically(*path, *bytes)) {
    consoleLine("Error in saving medicine file -> " + version);
    finish();
    return;
  }
  if (platform::files::exists(*path)) {
    const auto previous = storedMedicineFileVersion();
    if (previous != version)
      deleteMedicineFile(previous);
    auto defaults = platform::UserDefaults::standard();
    defaults->setObject(Value(version), kFileVersionKey);
    defaults->synchronize();
    loadMedicineList();
  }
  finish();
}

void MedicationManager::deleteMedicineFile(const std::optional<std::string>& version) {
  if (!version)
    return;
  const auto path = medicineFileURL(*version);
  if (!path || !platform::files::exists(*path))
    return;
  if (!platform::files::remove(*path))
    consoleLine("Error in deleting medicine file -> " + *version);
}

}  // namespace vantaline
