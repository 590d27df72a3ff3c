#include "health/AppHealthStoreActivities.h"

#include "base/Milliseconds.h"
#include "base/VitalDataCategory.h"
#include "data/DownloadedRecords.h"
#include "data/PendingSync.h"
#include "data/RealmProvider.h"
#include "health/ActivityAHDBRepository.h"
#include "health/AppleHealthActivity.h"
#include "health/HealthAppManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/LastSyncTimestamp.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace {

using platform::Value;

constexpr const char* kKind = "AppleHealthActivity";

const platform::Logger& healthLogger() {
  static const platform::Logger log("Vantaline/HealthStoreActivity");
  return log;
}

std::shared_ptr<platform::db::Database> openDatabase(const char* purpose) {
  auto database = platform::db::Database::open();
  if (!database || !*database) {
    healthLogger().error(std::string("The database did not open (") + purpose +
                         (database ? ")" : "): " + database.error().localizedDescription()));
    return nullptr;
  }
  return *database;
}

HealthStoreActivity listed(const AppleHealthActivity& day) {
  return {day.startDate(), day.steps(), day.distance(), day.caloriesBurned(), day.timeZone()};
}

std::vector<HealthStoreActivity> listed(const std::vector<AppleHealthActivity>& days) {
  std::vector<HealthStoreActivity> out;
  out.reserve(days.size());
  for (const auto& day : days)
    out.push_back(listed(day));
  return out;
}

bool waitsForUpload(const AppleHealthActivity& day, int64_t since) {
  return day.updatedTimestamp() > since &&
         (day.syncTimestamp() < since || day.syncTimestamp() == 0);
}

// A day's fields for comparison: the timestamps of the day and of its measures left out.
platform::Dictionary comparable(const AppleHealthActivity& day) {
  platform::Dictionary fields = day.toDictionary(platform::db::Object::LinkForm::dictionary);
  platform::Dictionary out;
  for (const auto& [key, value] : fields) {
    if (key == "updatedTimestamp" || key == "syncTimestamp")
      continue;
    if (const auto* measure = value.asDictionary()) {
      platform::Dictionary kept;
      for (const auto& [name, member] : *measure)
        if (name != "updatedTimestamp")
          kept.set(name, member);
      out.set(key, Value(kept));
    } else {
      out.set(key, value);
    }
  }
  return out;
}

}  // namespace

std::vector<HealthStoreActivity> AppHealthStoreActivities::all(bool ascending) {
  auto database = openDatabase("health-store days");
  return listed(AppleHealthActivity::all(ascending, database.get()));
}

std::optional<HealthStoreActivity> AppHealthStoreActivities::latestWithSteps() {
  auto database = openDatabase("the latest health-store day");
  auto day = AppleHealthActivity::latestWithSteps(database.get());
  if (!day)
    return std::nullopt;
  return listed(*day);
}

std::vector<HealthStoreActivity> AppHealthStoreActivities::records(int64_t from,
                                                                   int64_t to,
                                                                   bool ascending) {
  auto database = openDatabase("health-store days of a range");
  return listed(AppleHealthActivity::records(from, to, ascending, database.get()));
}

platform::Array AppHealthStoreActivities::forUpload(int64_t limit) {
  platform::Array out;
  auto database = openDatabase("health-store days to upload");
  if (!database)
    return out;
  ActivityAHDBRepository repository(std::make_shared<RealmProvider>(database));
  auto pending =
      repository.fetchUnsyncedRecords(limit, lastSyncTimestamp(VitalDataCategory::activityAH));
  if (!pending)
    return out;
  for (const auto& day : *pending) {
    if (day.startDate() == 0)
      continue;
    PendingSync::handOut(kKind, Value(day.startDate()), day.updatedTimestamp());
    out.push_back(Value(day.serverDictionary()));
  }
  return out;
}

void AppHealthStoreActivities::markUploaded(const platform::Array& results) {
  std::vector<std::pair<int64_t, int64_t>> named;
  for (const auto& result : results) {
    const auto* dictionary = result.asDictionary();
    if (!dictionary)
      continue;
    auto start = Utilities::integerValue(*dictionary, "measurementDateFrom");
    if (!start)
      continue;
    if (auto handed = PendingSync::takeHandedOut(kKind, Value(*start)))
      named.emplace_back(*start, *handed);
  }
  if (named.empty())
    return;
  auto database = openDatabase("mark uploaded health-store days");
  if (!database)
    return;
  const int64_t now = currentTimeMilliseconds();
  for (const auto& [start, handed] : named) {
    auto written = database->writeSilently([&] {
      auto stored = AppleHealthActivity::find(start, true, database.get());
      if (stored && stored->updatedTimestamp() == handed)
        stored->setSyncTimestamp(now);
    });
    if (!written)
      healthLogger().error("An uploaded health-store day was not marked: " +
                           written.error().localizedDescription());
  }
}

bool AppHealthStoreActivities::saveDownloaded(const platform::Array& downloaded) {
  if (downloaded.empty())
    return true;
  auto database = openDatabase("downloaded health-store days");
  if (!database)
    return false;
  bool allStored = true;
  const int64_t since = lastSyncTimestamp(VitalDataCategory::activityAH);
  for (const auto& item : downloaded) {
    const auto* dictionary = item.asDictionary();
    if (!dictionary)
      continue;
    auto day = AppleHealthActivity::fromServerDictionary(*dictionary);
    if (day.appData() != "AH")
      continue;
    const auto modified = DownloadedRecords::cloudModified(*dictionary);
    auto written = database->write([&] {
      if (auto stored = AppleHealthActivity::find(day.startDate(), true, database.get()))
        if (waitsForUpload(*stored, since) &&
            (!modified || *modified <= stored->updatedTimestamp()))
          return;
      day.touch(database.get());
    });
    if (!written) {
      healthLogger().error("A downloaded health-store day was not stored: " +
                           written.error().localizedDescription());
      allStored = false;
    }
  }
  return allStored;
}

bool AppHealthStoreActivities::isUnchanged(int64_t startDate,
                                           const platform::Dictionary& sample,
                                           bool exact) {
  const auto made = AppleHealthActivity::fromHealthStoreDictionary(sample);
  auto database = openDatabase("a health-store day to compare");
  auto stored = AppleHealthActivity::find(startDate, exact, database.get());
  if (!stored)
    return false;
  return comparable(*stored) == comparable(made);
}

bool AppHealthStoreActivities::needsLinking() {
  if (!HealthAppManager::isAuthorised())
    return true;
  const auto errors = HealthAppManager::storedAppleHealthErrors();
  return errors && !errors->empty();
}

}  // namespace vantaline
