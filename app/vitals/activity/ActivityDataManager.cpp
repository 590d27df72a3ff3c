#include "vitals/activity/ActivityDataManager.h"

#include <algorithm>
#include <map>

#include "base/Milliseconds.h"
#include "data/DownloadedRecords.h"
#include "data/PendingSync.h"
#include "data/RealmProvider.h"
#include "data/TransferWriter.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"
#include "ui/LastSyncTimestamp.h"
#include "ui/Utilities.h"
#include "vitals/activity/ActivityDBRepository.h"

namespace vantaline {

namespace {

using platform::Date;
using platform::Value;

constexpr const char* kActivityKind = "Activity";

const platform::Logger& managerLogger() {
  static const platform::Logger log("Vantaline/Activity");
  return log;
}

// The start of the calendar day (phone's calendar) of a record's start.
int64_t dayKey(int64_t startDate) {
  const Date date(static_cast<double>(startDate / 1000));
  return milliseconds(platform::Calendar::current().startOfDay(date));
}

// The day waits for upload since the last synchronisation `since`.
bool waitsForUpload(const Activity& day, int64_t since) {
  return day.updatedTimestamp() > since &&
         (day.syncTimestamp() < since || day.syncTimestamp() == 0);
}

// The exclusive end in milliseconds of a range that ends at `to`: a range ending at a day's last
// second stops before the next day's start.
int64_t exclusiveEnd(Date to) {
  const int64_t end = milliseconds(to);
  int64_t next = 0;
  return __builtin_add_overflow(end, int64_t{1}, &next) ? end : next;
}

// Copies that keep their measures once the handle that read them is gone.
std::optional<Activity> detached(const std::optional<Activity>& day) {
  if (!day)
    return std::nullopt;
  return Activity(day->detachedCopy());
}

std::vector<Activity> detached(const std::vector<Activity>& days) {
  std::vector<Activity> out;
  out.reserve(days.size());
  for (const auto& day : days)
    out.emplace_back(day.detachedCopy());
  return out;
}

std::optional<std::vector<Activity>> detached(const std::optional<std::vector<Activity>>& days) {
  if (!days)
    return std::nullopt;
  return detached(*days);
}

}  // namespace

ActivityDataManager& ActivityDataManager::shared() {
  static ActivityDataManager* manager = new ActivityDataManager;
  return *manager;
}

bool ActivityDataManager::saveTransferredActivities(
    const std::vector<ActivityVitalDataModel>& models,
    const std::optional<platform::Dictionary>& deviceInfo,
    TransferWriter::Completion written) {
  return TransferWriter::writeModelsInBackground(
      models,
      [&deviceInfo](const ActivityVitalDataModel& model) {
        return platform::db::Object(Activity::withMeasures(model, deviceInfo));
      },
      std::nullopt,
      [written = std::move(written)](platform::Result<void> result) {
        if (!result)
          managerLogger().error("A transfer's days were not stored: " +
                                result.error().localizedDescription());
        if (written)
          written(std::move(result));
      });
}

std::optional<ActivityReading> ActivityDataManager::latestActivity(bool unfiltered) {
  std::optional<Activity> device;
  if (auto database = Activity::openDefaultDatabase("the latest day"))
    device =
        detached(unfiltered ? Activity::latest(*database) : Activity::latestWithSteps(*database));
  auto health = HealthStoreActivities::shared()->latestWithSteps();
  if (!device)
    return health ? std::optional<ActivityReading>(*health) : std::nullopt;
  if (!health)
    return ActivityReading(*device);
  const double deviceSteps = device->stepsCount().value_or(0);
  if (dayKey(device->startDate()) == dayKey(health->startDate)) {
    if (auto healthSteps = health->stepsCount())
      return *healthSteps < deviceSteps ? ActivityReading(*device) : ActivityReading(*health);
    return deviceSteps > 0 ? ActivityReading(*device) : ActivityReading(*health);
  }
  return health->startDate / 1000 > device->startDate() / 1000 ? ActivityReading(*health)
                                                               : ActivityReading(*device);
}

std::optional<std::vector<ActivityReading>> ActivityDataManager::mergedActivities(
    Date from,
    Date to,
    const std::optional<std::vector<Activity>>& activities,
    const std::optional<std::vector<HealthStoreActivity>>& appleHealthActivities,
    bool ascending) {
  if (milliseconds(from) >= milliseconds(to))
    return std::nullopt;
  auto unchanged = [](const auto& list) {
    return std::vector<ActivityReading>(list.begin(), list.end());
  };
  if (!activities) {
    if (!appleHealthActivities)
      return std::nullopt;
    return unchanged(*appleHealthActivities);
  }
  if (!appleHealthActivities || appleHealthActivities->empty())
    return unchanged(*activities);
  if (activities->empty())
    return unchanged(*appleHealthActivities);
  // One pass over each list, grouped by calendar day: the device day with the most steps (the
  // first of equal ones) and the first health-store day of each day.
  const int64_t firstDay = dayKey(milliseconds(from));
  const int64_t lastDay = dayKey(milliseconds(to));
  struct Picks {
    const Activity* device = nullptr;
    const HealthStoreActivity* health = nullptr;
  };
  std::map<int64_t, Picks> days;
  for (const auto& day : *activities) {
    const int64_t key = dayKey(day.startDate());
    if (key < firstDay || key > lastDay)
      continue;
    auto& pick = days[key];
    if (!pick.device || day.stepsCount().value_or(0) > pick.device->stepsCount().value_or(0))
      pick.device = &day;
  }
  for (const auto& day : *appleHealthActivities) {
    const int64_t key = dayKey(day.startDate);
    if (key < firstDay || key > lastDay)
      continue;
    auto& pick = days[key];
    if (!pick.health)
      pick.health = &day;
  }
  std::vector<ActivityReading> merged;
  merged.reserve(days.size());
  for (const auto& [key, pick] : days) {
    const auto healthSteps = pick.health ? pick.health->stepsCount() : std::nullopt;
    const auto deviceSteps = pick.device ? pick.device->stepsCount() : std::nullopt;
    if (deviceSteps) {
      if (healthSteps && *healthSteps > *deviceSteps)
        merged.emplace_back(*pick.health);
      else
        merged.emplace_back(*pick.device);
    } else if (healthSteps) {
      merged.emplace_back(*pick.health);
    }
  }
  if (!ascending)
    std::reverse(merged.begin(), merged.end());
  return merged;
}

std::optional<std::vector<ActivityReading>> ActivityDataManager::allActivities(bool ascending) {
  std::vector<Activity> devices;
  if (auto database = Activity::openDefaultDatabase("every day"))
    devices = detached(Activity::activitiesUpToTomorrow(ascending, *database).value_or(devices));
  auto health = HealthStoreActivities::shared()->all(ascending);
  // The merge starts at the earliest day of either source.
  int64_t earliest = 0;
  bool found = false;
  if (!devices.empty()) {
    earliest = std::min(devices.front().startDate(), devices.back().startDate());
    found = true;
  }
  if (!health.empty()) {
    const int64_t first = std::min(health.front().startDate, health.back().startDate);
    earliest = found ? std::min(earliest, first) : first;
  }
  return mergedActivities(Date(static_cast<double>(earliest / 1000)), platform::Clock::now(),
                          devices, health, ascending);
}

std::optional<std::vector<ActivityReading>> ActivityDataManager::activities(Date from,
                                                                            Date to,
                                                                            bool ascending) {
  if (milliseconds(from) >= milliseconds(to))
    return std::nullopt;
  const int64_t start = milliseconds(from);
  const int64_t end = exclusiveEnd(to);
  std::optional<std::vector<Activity>> devices;
  if (auto database = Activity::openDefaultDatabase("the days of a range"))
    devices = detached(Activity::activities(start, end, ascending, *database));
  std::optional<std::vector<HealthStoreActivity>> health =
      HealthStoreActivities::shared()->records(start, end, ascending);
  return mergedActivities(from, to, devices, health, ascending);
}

platform::Array ActivityDataManager::activitiesForUpload(int64_t limit, bool appleHealth) {
  if (appleHealth)
    return HealthStoreActivities::shared()->forUpload(limit);
  platform::Array out;
  auto database = Activity::openDefaultDatabase("days to upload");
  if (!database)
    return out;
  ActivityDBRepository repository(std::make_shared<RealmProvider>(database));
  auto pending =
      repository.fetchUnsyncedRecords(limit, lastSyncTimestamp(VitalDataCategory::activity));
  if (!pending)
    return out;
  for (const auto& day : *pending) {
    if (day.startDate() == 0)
      continue;
    PendingSync::handOut(kActivityKind, Value(day.startDate()), day.updatedTimestamp());
    out.push_back(Value(day.uploadDictionary()));
  }
  return out;
}

bool ActivityDataManager::hasUnsyncedActivities() {
  auto database = Activity::openDefaultDatabase("days to upload");
  if (!database)
    return false;
  ActivityDBRepository repository(std::make_shared<RealmProvider>(database));
  auto pending = repository.fetchUnsyncedRecords(1, lastSyncTimestamp(VitalDataCategory::activity));
  return pending && !pending->empty();
}

void ActivityDataManager::markUploaded(bool appleHealth, const platform::Array& records) {
  if (appleHealth) {
    HealthStoreActivities::shared()->markUploaded(records);
    return;
  }
  std::vector<std::pair<int64_t, int64_t>> named;  // start, updatedTimestamp handed out
  for (const auto& result : records) {
    const auto* dictionary = result.asDictionary();
    if (!dictionary)
      continue;
    auto start = Utilities::integerValue(*dictionary, "measurementDateFrom");
    if (!start)
      continue;
    if (auto handed = PendingSync::takeHandedOut(kActivityKind, Value(*start)))
      named.emplace_back(*start, *handed);
  }
  if (named.empty())
    return;
  auto database = Activity::openDefaultDatabase("mark uploaded days");
  if (!database)
    return;
  const int64_t now = currentTimeMilliseconds();
  for (const auto& [start, handed] : named) {
    auto written = database->writeSilently([&] {
      auto stored = Activity::existing(start, *database);
      // Changed while its batch was in flight: it stays pending.
      if (stored && stored->updatedTimestamp() == handed)
        stored->setSyncTimestamp(now);
    });
    if (!written)
      managerLogger().error("An uploaded day was not marked: " +
                            written.error().localizedDescription());
  }
}

bool ActivityDataManager::saveDownloadedActivities(const platform::Array& downloaded,
                                                   bool appleHealth) {
  if (appleHealth)
    return HealthStoreActivities::shared()->saveDownloaded(downloaded);
  if (downloaded.empty())
    return true;
  auto database = Activity::openDefaultDatabase("downloaded days");
  if (!database)
    return false;
  bool allStored = true;
  const int64_t since = lastSyncTimestamp(VitalDataCategory::activity);
  for (const auto& item : downloaded) {
    const auto* dictionary = item.asDictionary();
    if (!dictionary)
      continue;
    Activity day(*dictionary);
    const auto modified = DownloadedRecords::cloudModified(*dictionary);
    auto written = database->write([&] {
      if (auto stored = Activity::existing(day.startDate(), *database))
        if (waitsForUpload(*stored, since) &&
            (!modified || *modified <= stored->updatedTimestamp()))
          return;  // a local change the cloud has not seen yet
      day.storeTouched(*database);
      // In step with the cloud: synchronised at its change, so that no upload sends it back.
      day.setSyncTimestamp(day.updatedTimestamp());
    });
    if (!written) {
      managerLogger().error("A downloaded day was not stored: " +
                            written.error().localizedDescription());
      allStored = false;
    }
  }
  return allStored;
}

bool ActivityDataManager::isAppleHealthActivityUnchanged(int64_t startDate,
                                                         const platform::Dictionary& sample,
                                                         bool exactMatch) {
  return HealthStoreActivities::shared()->isUnchanged(startDate, sample, exactMatch);
}

}  // namespace vantaline
