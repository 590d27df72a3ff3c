// HealthAppManager: the daily activity read from the health store and its launchers.
#include <cmath>
#include <cstdint>

#include "health/AppHealthStoreActivities.h"
#include "health/AppleHealthActivity.h"
#include "health/HealthAppManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"

namespace vantaline {

namespace {

using platform::Dictionary;
using platform::Value;
using T = platform::health::SampleTypeIdentifier;

// The failure readDailyStatistics reports when no store can be had. It takes the same route as a
// failed query, so it is recorded and handed to the caller like any other error.
platform::Error readUnavailable() {
  return platform::health::healthError(
      static_cast<int64_t>(platform::health::HealthErrorCode::healthDataUnavailable),
      "Health data is unavailable.");
}

// Cuts the fraction of the second instead of rounding: 1700000000.9 becomes 1700000000. Day keys
// and stored dates both go through here, so they stay comparable as plain integers.
int64_t wholeSecondsOf(platform::Date date) {
  return static_cast<int64_t>(date.timeIntervalSince1970);
}

// Joins with a bare comma and no space, so two names "A" and "B" give "A,B". An empty list gives
// an empty string.
std::string joinedNames(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& name : names) {
    if (!out.empty())
      out += ",";
    out += name;
  }
  return out;
}

// A part of a day: the day's start, the entry's end and sum.
Dictionary dayPart(int64_t startSeconds, const Dictionary& entry) {
  // The start comes from the caller, because the distance and energy parts are stored under the
  // start of the steps entry. The end is already in whole seconds.
  return Dictionary{{"startDate", Value(startSeconds)},
                    {"endDate", entry.get("endDate")},
                    {"measurement", entry.get("sum")}};
}

}  // namespace

// Asks the store for one sum per day and answers through the completion. On failure the list holds
// one empty dictionary beside the error, so callers must test the error and not whether the list
// is empty.
void HealthAppManager::readDailyStatistics(T type,
                                           platform::Date from,
                                           platform::Date to,
                                           StatisticsCompletion completion) {
  const std::string identifier = platform::health::identifierText(type);
  const auto failed = [type, identifier, completion](const platform::Error& error) {
    recordError(error, AppleHealthErrorType::read, identifier);
    if (completion)
      completion(type, {Dictionary{}}, error);
  };
  // Without a store the completion runs at once, before this call returns.
  auto store = healthKitStore();
  if (!store) {
    failed(readUnavailable());
    return;
  }
  store->dailyStatistics(
      type, from, to, unit(identifier),
      [type, identifier, failed, completion](std::vector<platform::health::DailyStatistics> days,
                                             std::optional<platform::Error> error) {
        if (error) {
          failed(*error);
          return;
        }
        // A successful answer removes the kept read failures of this one type, so a later failure
        // with the same text counts as new again.
        clearErrors(AppleHealthErrorType::read, identifier);
        std::vector<Dictionary> entries;
        for (const auto& day : days) {
          // A day without a sum yields no entry at all, not an entry of zero.
          if (!day.sum)
            continue;
          // "Date" stays a date value because indexByDay and makeDailyActivityRecord read it back
          // with asDate. The end is stored as whole seconds.
          Dictionary entry{{"Date", Value(day.startDate)},
                           {"sum", Value(*day.sum)},
                           {"endDate", Value(wholeSecondsOf(day.endDate))}};
          if (!day.sources.empty())
            entry.set("source", Value(joinedNames(day.sources)));
          entries.push_back(std::move(entry));
        }
        if (completion)
          completion(type, std::move(entries), std::nullopt);
      });
}

// Keys the entries by the start of their day in the current calendar, so that distance and energy
// can be matched to steps even if the entries start at different times of that day. Entries
// without a date are left out, and emplace does not overwrite an earlier entry of the same day.
HealthAppManager::ActivityDays HealthAppManager::indexByDay(
    const std::vector<Dictionary>& entries) {
  const platform::Calendar calendar = platform::Calendar::current();
  ActivityDays days;
  for (const auto& entry : entries) {
    const auto date = entry.get("Date").asDate();
    if (!date)
      continue;
    days.emplace(wholeSecondsOf(calendar.startOfDay(*date)), entry);
  }
  return days;
}

// Builds one record per steps entry. Steps lead: a day that has distance or energy but no steps
// entry produces no record.
void HealthAppManager::makeDailyActivityRecord(const Dictionary& steps,
                                               const ActivityDays& distances,
                                               const ActivityDays& energies,
                                               std::vector<Dictionary>& into) {
  const auto date = steps.get("Date").asDate();
  if (!date)
    return;
  const int64_t start = wholeSecondsOf(*date);
  // Two times are in use here: the start goes into the record, while the start of the day serves
  // for the lookups alone and must be formed as in indexByDay.
  const int64_t day = wholeSecondsOf(platform::Calendar::current().startOfDay(*date));
  Dictionary record;
  record.set("startDate", Value(start));
  record.set("steps", Value(dayPart(start, steps)));
  if (const auto* source = steps.get("source").asString())
    record.set("dataSource", Value(*source));
  // A day without a match leaves the key out, so a missing distance differs from a distance of
  // zero. Energy is treated the same way.
  if (auto it = distances.find(day); it != distances.end())
    record.set("distance", Value(dayPart(start, it->second)));
  if (auto it = energies.find(day); it != energies.end())
    record.set("caloriesBurned", Value(dayPart(start, it->second)));
  record.set("createdDate", Value(start));
  // The check receives the finished record, so a new key has to be set above this line to be part
  // of what it sees.
  if (AppHealthStoreActivities().isUnchanged(start, record, false))
    return;
  into.push_back(std::move(record));
}

// Saves the records one by one, then reports true, also for an empty list. The completion runs
// before this method returns.
void HealthAppManager::storeDailyActivityRecords(const std::vector<Dictionary>& days,
                                                 const std::function<void(bool)>& completion) {
  for (const auto& day : days)
    AppleHealthActivity::saveIfChanged(day);
  if (completion)
    completion(true);
}

// Runs up to three queries in a chain, steps, then distance, then energy, and merges them once the
// last has answered. Steps and distance must both be authorised; energy is optional. The
// completion gets false just for a missing authorisation, and true even when a query failed and
// nothing was stored.
void HealthAppManager::readDailyActivity(platform::Date from,
                                         std::function<void(bool)> completion) {
  if (!isSharingAuthorised(T::stepCount) || !isSharingAuthorised(T::distanceWalkingRunning)) {
    if (completion)
      completion(false);
    return;
  }
  const bool energyAuthorised = isSharingAuthorised(T::activeEnergyBurned);
  // The end is fixed once, so the three queries cover the same window although they run one after
  // another.
  const platform::Date to = platform::Clock::now();
  auto& manager = shared();
  // Distance and energy are indexed before the loop, so each steps entry needs two lookups and no
  // scan of the lists.
  auto merge = [completion](const std::vector<Dictionary>& steps,
                            const std::vector<Dictionary>& distances,
                            const std::vector<Dictionary>& energies) {
    const auto distanceDays = indexByDay(distances);
    const auto energyDays = indexByDay(energies);
    std::vector<Dictionary> days;
    for (const auto& entry : steps)
      makeDailyActivityRecord(entry, distanceDays, energyDays, days);
    storeDailyActivityRecords(days, [completion](bool) {
      if (completion)
        completion(true);
    });
  };
  manager.readDailyStatistics(
      T::stepCount, from, to,
      [&manager, from, to, energyAuthorised, merge, completion](
          T, std::vector<Dictionary> steps, std::optional<platform::Error> error) {
        // A failed steps or distance query ends the chain with nothing stored. readDailyStatistics
        // has already recorded the error.
        if (error) {
          if (completion)
            completion(true);
          return;
        }
        manager.readDailyStatistics(
            T::distanceWalkingRunning, from, to,
            [&manager, from, to, energyAuthorised, merge, completion, steps](
                T, std::vector<Dictionary> distances, std::optional<platform::Error> error) {
              if (error) {
                if (completion)
                  completion(true);
                return;
              }
              // Without the energy authorisation the third query is skipped and the records are
              // stored without burned calories.
              if (!energyAuthorised) {
                merge(steps, distances, {});
                return;
              }
              manager.readDailyStatistics(
                  T::activeEnergyBurned, from, to,
                  [merge, steps, distances](T, std::vector<Dictionary> energies,
                                            std::optional<platform::Error> error) {
                    // Unlike the two queries before it, a failed energy query does not stop the
                    // import: an empty list takes its place. This also drops the single empty
                    // dictionary that comes with an error.
                    merge(steps, distances,
                          error ? std::vector<Dictionary>{} : std::move(energies));
                  });
            });
      });
}

// A database that does not open counts as nothing stored, which makes vitalImportStart choose the
// long window.
std::optional<platform::Date> HealthAppManager::activityImportStart() {
  bool anyStored = false;
  if (auto database = platform::db::Database::open(); database && *database)
    anyStored = !(*database)->objects<AppleHealthActivity>().isEmpty();
  return vitalImportStart(anyStored);
}

// The follow-up runs on each path: at once when there is no start date, otherwise after the read,
// whatever its result. The availability answer is not passed on here; the read goes ahead either
// way.
void HealthAppManager::importActivity(std::function<void()> followUp) {
  auto start = activityImportStart();
  if (!start) {
    if (followUp)
      followUp();
    return;
  }
  checkProtectedDataAvailable(platform::health::identifierText(T::stepCount),
                              [this, start = *start, followUp = std::move(followUp)](bool) {
                                readDailyActivity(start, [followUp](bool) {
                                  if (followUp)
                                    followUp();
                                });
                              });
}

// The variant for observer queries, which hand over a completion of their own. Both callbacks also
// run when there is no import window, so the observer is not left waiting for its answer.
void HealthAppManager::importActivity(std::function<void()> observerCompletion,
                                      std::function<void(bool)> onFinish) {
  // The order is fixed: the observer's completion first, then onFinish, which gets true whatever
  // the read reported.
  auto finish = [observerCompletion = std::move(observerCompletion),
                 onFinish = std::move(onFinish)] {
    if (observerCompletion)
      observerCompletion();
    if (onFinish)
      onFinish(true);
  };
  auto start = activityImportStart();
  if (!start) {
    finish();
    return;
  }
  checkProtectedDataAvailable(platform::health::identifierText(T::stepCount),
                              [this, start = *start, finish](bool) {
                                readDailyActivity(start, [finish](bool) { finish(); });
                              });
}

}  // namespace vantaline
