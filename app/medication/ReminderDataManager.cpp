#include "medication/ReminderDataManager.h"

#include <array>
#include <map>
#include <set>

#include "analytics/WQNotifications.h"
#include "base/Milliseconds.h"
#include "data/KindSync.h"
#include "data/PendingSync.h"
#include "data/Record.h"
#include "data/ReminderTime.h"
#include "data/RepositoryPredicates.h"
#include "data/SaveObject.h"
#include "data/UserAppSettings.h"
#include "logging/LogManager.h"
#include "medication/MedicationManager.h"
#include "medication/Reminder.h"
#include "platform/db/Database.h"
#include "platform/foundation/UUID.h"
#include "ui/LastSyncTimestamp.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

// The record kind as the upload notes what it handed out.
constexpr const char* kReminderKind = "Reminder";

const KindSync& reminderSync() {
  static const KindSync sync({kReminderKind, "id", "id"}, VitalDataCategory::reminder,
                             "updatedTimestamp");
  return sync;
}

constexpr std::array<const char*, 7> kWeekdays{"sunday",   "monday", "tuesday", "wednesday",
                                               "thursday", "friday", "saturday"};

bool isDeletedInCloud(const platform::Value& flag) {
  if (flag.isInteger())
    return flag.longLongValue() != 0;
  if (const std::string* text = flag.asString())
    return Record::integerFromText(*text) != 0;
  return false;
}

// The stored reminder of the id has a local change still waiting for upload.
bool isPendingLocally(platform::db::Database& database, const std::string& id) {
  auto stored = database.object<Reminder>(platform::Value(id));
  return stored && stored->updatedTimestamp() > stored->syncTimestamp();
}

// Writes one reminder in a transaction of its own, unless the stored one has a local change
// still waiting for upload: that change goes up first, the download does not undo it. False
// when the write failed (a reminder kept for its local change is no failure).
bool storeUnlessPendingLocally(platform::db::Database& database, Reminder& reminder, bool touch) {
  auto written = database.writeSilently([&] {
    if (isPendingLocally(database, reminder.id()))
      return;
    saveObject(reminder, touch, database);
  });
  if (!written)
    LogManager::addError(written.error(), "Reminder: a downloaded reminder was not stored");
  return written.has_value();
}

// The first reminder of a kind with every time of every member of the group, one per time of
// day; a kept time is on for the weekdays any member's time at that hour and minute is on. A
// member that gathered several times on a phone that merged before brings them all.
Reminder mergedReminder(const std::vector<Reminder>& group) {
  struct Gathered {
    ReminderData time;
    std::set<std::string> days;
  };
  std::vector<Gathered> gathered;
  for (const Reminder& member : group) {
    const bool kept = &member == &group.front();
    for (const ReminderData& each : member.reminderList()) {
      auto same = std::find_if(gathered.begin(), gathered.end(), [&](const Gathered& g) {
        return g.time.hour() == each.hour() && g.time.minute() == each.minute();
      });
      if (same == gathered.end()) {
        // A time taken from another member becomes one of its own: that member keeps its entry,
        // and is stored deleted after this one.
        ReminderData time(each.detachedCopy());
        if (!kept)
          time.setId(platform::UUID().uuidString());
        same = gathered.insert(gathered.end(), Gathered{std::move(time), {}});
      }
      for (const ReminderDay& day : each.days())
        if (day.enable())
          same->days.insert(day.day());
    }
  }
  std::vector<ReminderData> times;
  for (Gathered& g : gathered) {
    std::vector<ReminderDay> week;
    for (const char* name : kWeekdays)
      week.emplace_back(std::nullopt, name, g.days.contains(name), ReminderSkipState::none);
    g.time.setDays(week);
    times.push_back(g.time);
  }
  Reminder merged(group.front().detachedCopy());
  merged.setReminderList(times);
  return merged;
}

}  // namespace

std::optional<std::vector<Reminder>> ReminderDataManager::unsyncedReminders(int64_t limit,
                                                                            int64_t since) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "Reminder: the reminders for upload were not read");
    return std::nullopt;
  }
  std::vector<Reminder> pending;
  if (limit == 0)
    return pending;
  auto results = (*database)->objects<Reminder>().filter(unsyncedRecordsPredicate(since));
  if (limit > 0)
    results = results.prefix(static_cast<size_t>(limit));
  for (const Reminder& stored : results.toVector())
    pending.push_back(stored.detachedWithTimes());
  return pending;
}

platform::Array ReminderDataManager::remindersForUpload(int64_t limit) {
  platform::Array out;
  const auto pending = unsyncedReminders(limit, lastSyncTimestamp(VitalDataCategory::reminder));
  if (!pending)
    return out;
  for (const Reminder& reminder : *pending) {
    // Noted with the change it carries: the answer marks it only when it did not change since.
    PendingSync::handOut(kReminderKind, platform::Value(reminder.id()),
                         reminder.updatedTimestamp());
    out.push_back(platform::Value(reminder.toDictionary()));
  }
  return out;
}

void ReminderDataManager::markUploaded(const platform::Array& results) {
  reminderSync().markSynced(results);
}

bool ReminderDataManager::saveDownloadedReminders(const platform::Array& records, bool touch) {
  std::vector<Reminder> others;
  std::vector<Reminder> deletedElsewhere;
  platform::Array medicationReminders;
  for (const platform::Value& record : records) {
    const platform::Dictionary* values = record.asDictionary();
    if (!values)
      continue;
    if (isDeletedInCloud((*values)["deleteFlag"])) {
      deletedElsewhere.push_back(Reminder::fromDictionary(*values));
      continue;
    }
    // Medication reminders become one medication schedule.
    if (const std::string* type = (*values)["type"].asString(); type && *type == "medication") {
      medicationReminders.push_back(record);
      continue;
    }
    others.push_back(Reminder::fromDictionary(*values));
  }
  bool allStored = true;
  if (!medicationReminders.empty())
    allStored = MedicationManager::shared().mergeDownloadedMedicationReminders(medicationReminders);
  if (others.empty() && deletedElsewhere.empty())
    return allStored;
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "Reminder: the downloaded reminders were not stored");
    return false;
  }
  // Deleted on another phone: a reminder kept here goes as well, unless it was changed here since
  // (that change goes up first). One never kept here is not stored.
  for (Reminder& deletion : deletedElsewhere)
    if (!deletion.id().empty() && (*database)->object<Reminder>(platform::Value(deletion.id())))
      allStored &= storeUnlessPendingLocally(**database, deletion, touch);
  if (others.empty())
    return allStored;
  // Groups by kind, in the order the kinds first occur.
  std::vector<std::vector<Reminder>> groups;
  std::map<std::string, size_t> groupOfType;
  for (Reminder& reminder : others) {
    auto [it, added] = groupOfType.try_emplace(reminder.type(), groups.size());
    if (added)
      groups.emplace_back();
    groups[it->second].push_back(std::move(reminder));
  }
  for (std::vector<Reminder>& group : groups) {
    // A reminder changed here and not yet sent keeps its change and stays out of the merge:
    // merged into another it would be deleted with its change, and the others merged into it
    // would be skipped with it, deleted all the same or left ringing twice.
    std::erase_if(
        group, [&](const Reminder& member) { return isPendingLocally(**database, member.id()); });
    if (group.empty())
      continue;
    if (group.size() == 1) {
      allStored &= storeUnlessPendingLocally(**database, group.front(), touch);
      continue;
    }
    Reminder merged = mergedReminder(group);
    // Changed here: the gathered times are uploaded with the next reminder upload.
    merged.setUpdatedTimestamp(currentTimeMilliseconds());
    merged.setSyncTimestamp(0);
    allStored &= storeUnlessPendingLocally(**database, merged, false);
    for (size_t i = 1; i < group.size(); ++i) {
      if (group[i].id() == merged.id())
        continue;
      group[i].markDeleted();
      allStored &= storeUnlessPendingLocally(**database, group[i], false);
    }
  }
  // The schedule now lives in the medication records: the medication reminders wait for upload
  // as deletions, so that the cloud keeps them no longer.
  for (const platform::Value& record : medicationReminders) {
    Reminder deleted = Reminder::fromDictionary(*record.asDictionary());
    if (deleted.id().empty())
      continue;
    deleted.markDeleted();
    allStored &= storeUnlessPendingLocally(**database, deleted, false);
  }
  return allStored;
}

std::string ReminderDataManager::notificationKey(const Reminder& reminder) {
  return reminder.id() + "_" + std::to_string(reminder.startDate());
}

bool ReminderDataManager::shouldSkipScheduling(const ReminderData& time) {
  if (time.enabled() && time.type() != "medicalAppointment" &&
      UserProfileManager::hasPairedKorvaneWatch(true))
    return true;  // the watch reminds of it
  if (time.hour() == -1 || time.minute() == -1)
    return true;
  auto settings = UserAppSettings::find(UserProfileManager::currentUserEmail());
  return settings && !settings->notification();
}

void ReminderDataManager::scheduleNotifications(const ReminderData& time,
                                                const std::string& key,
                                                const ReminderViewModel& viewModel) {
  if (shouldSkipScheduling(time))
    return;
  const ReminderTime at(static_cast<int>(time.hour()), static_cast<int>(time.minute()));
  const ReminderType type = reminderTypeFromName(time.type()).value_or(ReminderType::measure);
  WQNotifications::shared().scheduleVitalReminder(type, static_cast<int>(at.hour()),
                                                  static_cast<int>(at.minute()), time.days(), key,
                                                  viewModel);
}

void ReminderDataManager::scheduleNotifications(const Reminder& reminder,
                                                const ReminderViewModel& viewModel) {
  const std::string key = notificationKey(reminder);
  for (const ReminderData& time : reminder.reminderList())
    scheduleNotifications(time, key, viewModel);
}

void ReminderDataManager::scheduleAllReminderNotifications(const ReminderViewModel& viewModel) {
  for (const Reminder& reminder : Reminder::allReminders(true))
    scheduleNotifications(reminder, viewModel);
}

void ReminderDataManager::replanAllReminderNotifications() {
  removeAllPendingVitalReminderNotifications([](bool) {
    const ReminderViewModel planning;
    scheduleAllReminderNotifications(planning);
  });
}

int64_t ReminderDataManager::enabledReminderTimeCount() {
  auto& medications = MedicationManager::shared();
  int64_t count = 0;
  for (const UserMedication& medication : medications.activeMedications(true))
    count += medications.enabledReminderTimeCount(medication);
  for (const Reminder& reminder : Reminder::allReminders(true))
    count += static_cast<int64_t>(reminder.enabledReminderDataCount());
  return count;
}

std::vector<Reminder> ReminderDataManager::remindersPerTime(
    const std::vector<Reminder>& reminders) {
  std::vector<Reminder> perTime;
  for (const Reminder& reminder : reminders) {
    const std::vector<ReminderData> times = reminder.reminderList();
    for (size_t i = 0; i < times.size(); ++i) {
      const ReminderData& time = times[i];
      if (time.type() == "medicalAppointment" || (time.hour() == -1 && time.minute() == -1))
        continue;
      // A copy of its own for every time: the rows of the list change one time each.
      Reminder one = reminder.detachedWithTimes();
      one.setReminderList({one.reminderList()[i]});
      perTime.push_back(std::move(one));
    }
  }
  return perTime;
}

}  // namespace vantaline
