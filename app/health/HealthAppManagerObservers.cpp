// HealthAppManager: the observer queries that import on the store's changes, and the
// blood-pressure correlations read for the list of sources and for the import.
#include "base/NotificationExtensions.h"
#include "health/HealthAppDataSavers.h"
#include "health/HealthAppManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateComponents.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

namespace {

using platform::Dictionary;
using platform::Value;
using platform::db::Database;
using T = platform::health::SampleTypeIdentifier;
using Sample = platform::health::Sample;
using HealthStore = platform::health::HealthStore;

void logFailure(const std::string& message) {
  platform::Log::write(platform::LogLevel::Error, "HealthAppManager", message);
}

// Where the blood-pressure read starts: 1 January 2017 in the current calendar.
std::optional<platform::Date> bloodPressureStart() {
  // The calendar may give no date for these components, so the result is optional and the read
  // does not run without it.
  platform::DateComponents first;
  first.year = 2017;
  first.month = 1;
  first.day = 1;
  return platform::Calendar::current().date(first);
}

// The identifiers must match exactly. A reading without a source is never chosen, an empty entry
// in the list matches nothing, and an empty list therefore chooses no reading.
bool fromChosenSource(const Dictionary& reading,
                      const std::vector<std::optional<std::string>>& sources) {
  const std::string* source = reading.get("dataSource").asString();
  if (!source)
    return false;
  for (const auto& chosen : sources)
    if (chosen && *chosen == *source)
      return true;
  return false;
}

}  // namespace

// --- Observer queries ---

void HealthAppManager::registerObserverQueries(bool protectedDataAvailable,
                                               bool stepsAuthorised,
                                               bool distanceAuthorised,
                                               std::function<void()> onFinish) {
  // Leaves without calling onFinish, and queries registered earlier keep running.
  if (!protectedDataAvailable || !stepsAuthorised || !distanceAuthorised)
    return;
  auto store = healthKitStore();
  if (!store)
    return;
  // Earlier queries are stopped before new ones start. Otherwise a second registration would run
  // the import twice for one change.
  stopObserverQueries();
  // Shared by the steps, distance and energy queries, since a change in any of them leads to the
  // same import of the merged day. onFinish runs after each such update, not once for the
  // registration.
  auto activityUpdate = [this, onFinish](HealthStore::ObserverCompletion completionHandler,
                                         std::optional<platform::Error>) {
    importActivity(std::move(completionHandler), [onFinish](bool) {
      if (onFinish)
        onFinish();
    });
  };
  std::vector<HealthStore::ObserverQuery> started;
  started.push_back(store->executeObserverQuery(T::stepCount, activityUpdate));
  started.push_back(store->executeObserverQuery(T::distanceWalkingRunning, activityUpdate));
  // Energy and body mass are observed if they are authorised; their absence does not hold back the
  // two queries above.
  if (isSharingAuthorised(T::activeEnergyBurned))
    started.push_back(store->executeObserverQuery(T::activeEnergyBurned, activityUpdate));
  if (isSharingAuthorised(T::bodyMass))
    started.push_back(store->executeObserverQuery(
        T::bodyMass, [this, onFinish](HealthStore::ObserverCompletion completionHandler,
                                      std::optional<platform::Error>) {
          // Keeps the order of the activity import: the observer's completion first, then
          // onFinish, whether or not a weight was stored.
          importBodyMass([completionHandler = std::move(completionHandler), onFinish](bool) {
            if (completionHandler)
              completionHandler();
            if (onFinish)
              onFinish();
          });
        }));
  // The queries were started without the lock, which now covers just the change of the shared
  // list.
  std::lock_guard lock(observerMutex_);
  // A query with the id 0 is not kept, so it is neither stopped later nor listed by observedTypes.
  for (const auto& query : started)
    if (query.id != 0)
      observerQueries_.push_back(query);
}

// Takes the list out under the lock and stops the queries after releasing it, so the lock is not
// held during calls into the store. A second call finds the list empty and returns.
void HealthAppManager::stopObserverQueries() {
  std::vector<HealthStore::ObserverQuery> stopping;
  {
    std::lock_guard lock(observerMutex_);
    stopping.swap(observerQueries_);
  }
  if (stopping.empty())
    return;
  auto store = HealthStore::create();
  for (const auto& query : stopping)
    store->stop(query);
}

// Returns a copy made under the lock, in the order in which the queries were started.
std::vector<T> HealthAppManager::observedTypes() const {
  std::lock_guard lock(observerMutex_);
  std::vector<T> types;
  for (const auto& query : observerQueries_)
    types.push_back(query.type);
  return types;
}

// --- Blood pressure ---

namespace {

// The correlations of the window with the heart rates of the same window, converted; none when
// the read may not run.
void readBloodPressure(HealthAppManager& manager,
                       bool includeStored,
                       std::function<void(std::optional<std::vector<Dictionary>>)> done) {
  // Two queries run one after the other, first the correlations and then the heart rates, and the
  // conversion waits for both. The result keeps two cases apart: nothing means the read was not
  // allowed to run, an empty list means it ran or failed without yielding a reading.
  const auto start = bloodPressureStart();
  const platform::Date now = platform::Clock::now();
  auto store = manager.healthKitStore();
  // The start must lie before now, so a device clock set before 2017 ends the read here, as do a
  // missing store and a missing authorisation.
  if (!start || start->timeIntervalSince1970 >= now.timeIntervalSince1970 || !store ||
      !manager.isBloodPressureSharingAuthorised()) {
    done(std::nullopt);
    return;
  }
  // The callback holds the store so that it can send the second query. It is mutable because it
  // moves the completion on into that query.
  store->samples(
      T::bloodPressureCorrelation, *start, now,
      [store, start = *start, now, includeStored, done = std::move(done)](
          std::vector<Sample> correlations, std::optional<platform::Error> error) mutable {
        // A failed read yields no readings; it is not kept as a failure.
        if (error) {
          done(std::vector<Dictionary>{});
          return;
        }
        store->samples(
            T::heartRate, start, now,
            [correlations = std::move(correlations), includeStored, done = std::move(done)](
                std::vector<Sample> heartRates, std::optional<platform::Error> error) {
              // Without heart rates the readings are still made, just without a pulse.
              if (error)
                heartRates.clear();
              auto database = Database::open();
              if (!database) {
                logFailure(
                    "No blood pressure read from the health store: the database did not "
                    "open: " +
                    database.error().localizedDescription());
                done(std::vector<Dictionary>{});
                return;
              }
              // The index points into heartRates, so that vector must stay unchanged until the
              // loop below has finished.
              const auto pulses = HealthAppManager::indexByStart(heartRates);
              std::vector<Dictionary> readings;
              for (const auto& correlation : correlations)
                if (auto reading = HealthAppManager::makeBloodPressureReading(
                        correlation, includeStored, pulses, **database))
                  readings.push_back(std::move(*reading));
              done(std::move(readings));
            });
      });
}

}  // namespace

// Includes readings that are already stored, because this list shows what the health store holds.
// The first value passed on tells whether the read ran, not whether it found something: true with
// an empty list is possible.
void HealthAppManager::fetchBloodPressureReadings(ReadingsCompletion completion) {
  readBloodPressure(
      *this, true,
      [completion = std::move(completion)](std::optional<std::vector<Dictionary>> readings) {
        if (completion)
          completion(readings.has_value(),
                     readings ? std::move(*readings) : std::vector<Dictionary>{});
      });
}

// Leaves out readings that are already stored. A read that did not run is passed on as an empty
// list instead of ending here, because the save step also ends the sync.
void HealthAppManager::importBloodPressureReadings(
    const std::vector<std::optional<std::string>>& sources,
    ReadCompletion completion) {
  readBloodPressure(*this, false,
                    [this, sources, completion = std::move(completion)](
                        std::optional<std::vector<Dictionary>> readings) {
                      saveBloodPressureReadings(readings.value_or(std::vector<Dictionary>{}),
                                                sources, completion);
                    });
}

// Saves the readings of the chosen sources and closes the sync. Nothing to save, a database that
// does not open and a failed save all end in the same last steps, with false for the completion.
void HealthAppManager::saveBloodPressureReadings(
    const std::vector<Dictionary>& readings,
    const std::vector<std::optional<std::string>>& sources,
    const ReadCompletion& completion) {
  std::vector<Dictionary> kept;
  for (const auto& reading : readings)
    if (fromChosenSource(reading, sources))
      kept.push_back(reading);
  bool stored = false;
  if (!kept.empty()) {
    if (auto database = Database::open(); !database) {
      logFailure(
          "The blood pressure of the health store was not stored: the database did not "
          "open: " +
          database.error().localizedDescription());
    } else {
      BloodPressureHealthAppDataSaver saver(*database,
                                            BloodPressureSyncTimeModifierCase::make(*database));
      auto saved = saver.save(kept);
      // True needs a successful save of at least one reading; a save that stored none counts as
      // false.
      stored = saved && *saved > 0;
    }
  }
  // Reached on every path. The flag is cleared before the notification is posted, so a receiver
  // that looks at it finds the sync ended.
  isSyncing = false;
  platform::NotificationCenter::defaultCenter().post(
      notificationname::healthAppDataTransferEndAction());
  if (completion)
    completion(stored);
}

}  // namespace vantaline
