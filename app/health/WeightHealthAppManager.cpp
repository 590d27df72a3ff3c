/*
 * Exports weight readings to the health store and removes the samples of deleted ones. An
 * insertion into the stored weights, or a direct call, leads to syncToHealthApp(), which queues a
 * run; the run calls back into saveToHealthApp() or deleteFromHealthApp() for each reading and
 * goes on from the completion. The store answers through callbacks, so a save gathers its results
 * in shared state before the stored record is marked. The mutex guards the error list, the
 * observation token and the step of looking at the queue and adding to it.
 */
#include "health/WeightHealthAppManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "base/ZKMUUIDs.h"
#include "health/HealthAppManager.h"
#include "health/WeightHealthAppOperation.h"
#include "platform/db/Database.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/foundation/Log.h"
#include "platform/health/HealthStore.h"
#include "platform/testing/Reset.h"

namespace vantaline {

namespace weighthealth {

using platform::health::QuantityTypeIdentifier;

// The measurement time in whole seconds.
platform::Date measurementTime(const Weight& reading) {
  // Integer division drops the milliseconds: 1700000000999 becomes 1700000000 seconds. Saving and
  // deleting both use this value, so a removal looks at the same second the save wrote to.
  return platform::Date(static_cast<double>(reading.startDate() / 1000));
}

// The body-fat percentage as a fraction: rounded to two decimals (halves away from zero) first;
// 0 when not positive.
double bodyFatFraction(double percent) {
  // Negating the comparison also catches NaN, for which `percent > 0` is false; infinity needs the
  // second test.
  if (!(percent > 0) || !std::isfinite(percent))
    return 0;
  // For example 23.456 becomes 2345.6, rounds to 2346, and ends as 0.2346.
  return std::round(percent * 100.0) / 100.0 / 100.0;
}

platform::Error storeUnavailable() {
  return platform::Error(
      platform::health::HealthErrorDomain,
      static_cast<int64_t>(platform::health::HealthErrorCode::healthDataUnavailable),
      platform::Value(
          platform::Dictionary{{"NSLocalizedDescription", "Health data is unavailable."}}));
}

// Marks the stored reading with this start as written to the health store, when it is still
// stored.
void markExported(int64_t startDate) {
  // The caller holds only a detached copy, so the stored record is looked up again by its start.
  // If it is gone by now, there is nothing to mark.
  auto database = platform::db::Database::open();
  if (!database)
    return;
  auto stored = Weight::reading(startDate, **database);
  if (!stored || stored->isInvalidated())
    return;
  // The record's own mark, which leaves its change time to the changes the cloud carries.
  auto written = (*database)->write([&] { stored->setHealthAppSynced(true, **database); });
  // A failed mark is only logged; the reading stays pending and a later run takes it up again.
  if (!written)
    platform::Log::write(
        platform::LogLevel::Error, "WeightHealthAppManager",
        "Health-store export not marked: " + written.error().localizedDescription());
}

}  // namespace weighthealth

WeightHealthAppManager& WeightHealthAppManager::shared() {
  // Created once, even when several threads call first, and never destroyed, so store callbacks
  // that captured `this` stay valid. A reset restores the state of the same object.
  static WeightHealthAppManager* instance = [] {
    auto* made = new WeightHealthAppManager();
    platform::testing::registerReset("vantaline.WeightHealthAppManager", [made] { made->reset(); });
    return made;
  }();
  return *instance;
}

WeightHealthAppManager::WeightHealthAppManager() {
  operationQueue_ = platform::OperationQueue::create("WeightHealthAppManager");
  operationQueue_->setMaxConcurrentOperationCount(1);
}

void WeightHealthAppManager::reset() {
  // Must come before the lock below: stopObserving() takes the same mutex, which is not recursive.
  stopObserving();
  operationQueue_->cancelAllOperations();
  operationQueue_ = platform::OperationQueue::create("WeightHealthAppManager");
  operationQueue_->setMaxConcurrentOperationCount(1);
  std::lock_guard lock(mutex_);
  errors_.clear();
}

void WeightHealthAppManager::syncToHealthApp() {
  auto store = HealthAppManager::shared().healthKitStore();
  if (!store || !HealthAppManager::isAuthorised() ||
      store->authorizationStatus(platform::health::QuantityTypeIdentifier::bodyMass) !=
          platform::health::AuthorizationStatus::sharingAuthorized)
    return;
  // Held from reading the queue until the run is added, so two callers at once cannot both find it
  // free and queue two runs. A finished run that is still listed does not count.
  std::lock_guard lock(mutex_);
  auto operations = operationQueue_->operations();
  bool waiting = std::any_of(operations.begin(), operations.end(), [](const auto& op) {
    return std::dynamic_pointer_cast<WeightHealthAppOperation>(op) && !op->isFinished();
  });
  if (!waiting)
    operationQueue_->addOperation(std::make_shared<WeightHealthAppOperation>());
}

void WeightHealthAppManager::startObserving() {
  if (!HealthAppManager::isSharingAuthorised(platform::health::QuantityTypeIdentifier::bodyMass))
    return;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "WeightHealthAppManager",
                         "Not watching for new readings: the database did not open: " +
                             database.error().localizedDescription());
    return;
  }
  auto token =
      (*database)->objects<Weight>().observe([](const platform::db::CollectionChange& change) {
        // Changes without insertions are ignored. Marking a reading as exported only modifies it,
        // so an export does not set off another one.
        if (change.kind == platform::db::CollectionChange::Kind::update &&
            !change.insertions.empty())
          WeightHealthAppManager::shared().syncToHealthApp();
      });
  // The new observation already runs when the old one ends, so no insertion falls between them; if
  // both report one, the check in syncToHealthApp() keeps it to one run. The old token is
  // invalidated outside the lock because the observer's callback takes the same mutex.
  std::optional<platform::db::NotificationToken> replaced;
  {
    std::lock_guard lock(mutex_);
    replaced.swap(token_);
    token_.emplace(std::move(token));
  }
  if (replaced)
    replaced->invalidate();
}

void WeightHealthAppManager::stopObserving() {
  std::optional<platform::db::NotificationToken> ending;
  {
    std::lock_guard lock(mutex_);
    ending.swap(token_);
  }
  if (ending)
    ending->invalidate();
}

bool WeightHealthAppManager::isObserving() const {
  std::lock_guard lock(mutex_);
  return token_.has_value();
}

void WeightHealthAppManager::saveToHealthApp(const Weight& reading, Completion completion) {
  using Q = platform::health::QuantityTypeIdentifier;
  if (!HealthAppManager::shared().healthKitStore()) {
    if (completion)
      completion(false, weighthealth::storeUnavailable());
    return;
  }
  const int64_t startDate = reading.startDate();
  const platform::Date at = weighthealth::measurementTime(reading);
  const platform::Dictionary metadata{{"Sequence no", reading.sequenceNumber()},
                                      {"Manufacturer", sdk::ZKMMakerCompanyName}};
  // One short-lived gateway for the reading's writes; each looks into the reading's second first.
  auto writer = std::make_shared<HealthAppManager>();
  // The callback holds `writer`, which keeps the gateway alive until the store has answered, after
  // this function has returned.
  auto write = [this, writer, at, metadata](Q type, double value, Completion settled) {
    writer->saveQuantitySample(
        type, value, at, std::nullopt, metadata,
        [this, writer, settled](bool ok, std::optional<platform::Error> error) {
          if (!ok && error)
            recordError(*error);
          if (settled)
            settled(ok, error);
        });
  };
  // The reading counts as written when its body mass and every other type it may be written as
  // were stored; the run goes on as soon as the body mass is settled.
  struct Outcome {
    // One for each write() below. The number must match them: too high and the reading is never
    // marked, too low and it can be marked before all answers are in.
    std::atomic<int> pending{3};
    std::atomic<bool> bodyMassStored{false};
    std::atomic<bool> otherFailed{false};
  };
  auto outcome = std::make_shared<Outcome>();
  auto settle = [outcome, startDate] {
    // Answers may come on different threads; the atomic decrement lets just one of them reach 0,
    // and since each sets its flag before settling, that one sees all results. If body mass is
    // stored but a permitted body-mass index fails, the reading stays pending.
    if (--outcome->pending == 0 && outcome->bodyMassStored && !outcome->otherFailed)
      weighthealth::markExported(startDate);
  };
  auto other = [outcome, settle](Q type) -> Completion {
    // Failures of a type the user has not allowed are ignored; otherwise someone sharing only body
    // mass would never have a reading marked.
    const bool allowed = HealthAppManager::isSharingAuthorised(type);
    return [outcome, settle, allowed](bool ok, std::optional<platform::Error> error) {
      if (allowed && (!ok || error))
        outcome->otherFailed = true;
      settle();
    };
  };
  // The completion is called before settle(), so the run may already be on the next reading while
  // the other two answers, and with them the mark, are outstanding.
  write(Q::bodyMass, reading.measurement(),
        [outcome, settle, completion](bool ok, std::optional<platform::Error> error) {
          outcome->bodyMassStored = ok && !error;
          if (completion)
            completion(ok, error);
          settle();
        });
  // A negative index is written as 0 rather than left out, so three answers are still expected.
  write(Q::bodyMassIndex, std::max(reading.bmi(), 0.0), other(Q::bodyMassIndex));
  write(Q::bodyFatPercentage, weighthealth::bodyFatFraction(reading.bodyFatPercentage()),
        other(Q::bodyFatPercentage));
}

void WeightHealthAppManager::deleteFromHealthApp(const Weight& reading, Completion completion) {
  using Q = platform::health::QuantityTypeIdentifier;
  if (!HealthAppManager::shared().healthKitStore()) {
    if (completion)
      completion(false, weighthealth::storeUnavailable());
    return;
  }
  const int64_t startDate = reading.startDate();
  const platform::Date at = weighthealth::measurementTime(reading);
  auto writer = std::make_shared<HealthAppManager>();
  // The body-mass removal alone decides the mark and the completion, and the mark is made first.
  // The other two removals only keep the gateway alive until they are answered.
  writer->deleteQuantitySamples(
      Q::bodyMass, reading.measurement(), at, std::nullopt, std::nullopt,
      [writer, startDate, completion](bool ok, std::optional<platform::Error> error) {
        if (ok && !error)
          weighthealth::markExported(startDate);
        if (completion)
          completion(ok, error);
      });
  writer->deleteQuantitySamples(Q::bodyMassIndex, 0, at, std::nullopt, std::nullopt,
                                [writer](bool, std::optional<platform::Error>) {});
  writer->deleteQuantitySamples(Q::bodyFatPercentage, 0, at, std::nullopt, std::nullopt,
                                [writer](bool, std::optional<platform::Error>) {});
}

std::vector<platform::Error> WeightHealthAppManager::appleHealthErrors() const {
  // The copy is made under the lock, so callers can walk through it while store callbacks add
  // further errors.
  std::lock_guard lock(mutex_);
  return errors_;
}

void WeightHealthAppManager::recordError(const platform::Error& error) {
  std::lock_guard lock(mutex_);
  errors_.push_back(error);
}

}  // namespace vantaline
