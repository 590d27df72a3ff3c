#include "health/WeightHealthAppManager.h"

#include <algorithm>
#include <cmath>

#include "base/ZKMUUIDs.h"
#include "health/HealthAppManager.h"
#include "health/WeightHealthAppOperation.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/foundation/Log.h"
#include "platform/health/HealthStore.h"
#include "platform/testing/Reset.h"

namespace vantaline {

namespace weighthealth {

using platform::health::QuantitySample;
using platform::health::QuantityTypeIdentifier;

// The measurement time in whole seconds.
platform::Date measurementTime(const Weight& reading) {
  return platform::Date(static_cast<double>(reading.startDate() / 1000));
}

QuantitySample makeSample(const Weight& reading, QuantityTypeIdentifier type, double value) {
  QuantitySample sample;
  sample.type = type;
  sample.unit = platform::health::unitOf(type);
  sample.value = value;
  sample.startDate = measurementTime(reading);
  sample.endDate = sample.startDate;
  sample.metadata = platform::Dictionary{{"Sequence no", reading.sequenceNumber()},
                                         {"Manufacturer", sdk::ZKMMakerCompanyName}};
  return sample;
}

// The body-fat percentage as a fraction: rounded to two decimals (halves away from zero) first;
// 0 when not positive.
double bodyFatFraction(double percent) {
  if (!(percent > 0) || !std::isfinite(percent))
    return 0;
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
  auto database = platform::db::Database::open();
  if (!database)
    return;
  auto stored = (*database)->object<Weight>(platform::Value(startDate));
  if (!stored || stored->isInvalidated())
    return;
  auto written = (*database)->write([&] {
    stored->setIsHealthAppSynced(true);
    stored->setUpdatedTimestamp(
        static_cast<int64_t>(std::llround(platform::Clock::now().timeIntervalSince1970 * 1000)));
  });
  if (!written)
    platform::Log::write(
        platform::LogLevel::Error, "WeightHealthAppManager",
        "Health-store export not marked: " + written.error().localizedDescription());
}

}  // namespace weighthealth

WeightHealthAppManager& WeightHealthAppManager::shared() {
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
  std::lock_guard lock(mutex_);
  auto operations = operationQueue_->operations();
  bool waiting = std::any_of(operations.begin(), operations.end(), [](const auto& op) {
    return std::dynamic_pointer_cast<WeightHealthAppOperation>(op) && !op->isFinished();
  });
  if (!waiting)
    operationQueue_->addOperation(std::make_shared<WeightHealthAppOperation>());
}

void WeightHealthAppManager::saveToHealthApp(const Weight& reading, Completion completion) {
  using weighthealth::makeSample;
  using Q = platform::health::QuantityTypeIdentifier;
  auto store = HealthAppManager::shared().healthKitStore();
  if (!store) {
    if (completion)
      completion(false, weighthealth::storeUnavailable());
    return;
  }
  const int64_t startDate = reading.startDate();
  const platform::Date from = weighthealth::measurementTime(reading);
  const platform::Date to = from.addingTimeInterval(1.0);
  // Writes the sample unless one of its type lies in the window; `settled` gets the outcome.
  auto writeIfAbsent = [this, store, from, to](platform::health::QuantitySample sample,
                                               Completion settled) {
    store->samples(
        sample.type, from, to,
        [this, store, sample, settled](std::vector<platform::health::QuantitySample> found,
                                       std::optional<platform::Error>) mutable {
          if (!found.empty()) {
            if (settled)
              settled(true, std::nullopt);
            return;
          }
          store->save(std::move(sample),
                      [this, settled](bool ok, std::optional<platform::Error> error) {
                        if (!ok && error)
                          recordError(*error);
                        if (settled)
                          settled(ok, error);
                      });
        });
  };
  writeIfAbsent(makeSample(reading, Q::bodyMass, reading.measurement()),
                [startDate, completion](bool ok, std::optional<platform::Error> error) {
                  if (ok && !error)
                    weighthealth::markExported(startDate);
                  if (completion)
                    completion(ok, error);
                });
  writeIfAbsent(makeSample(reading, Q::bodyMassIndex, std::max(reading.bmi(), 0.0)), nullptr);
  writeIfAbsent(makeSample(reading, Q::bodyFatPercentage,
                           weighthealth::bodyFatFraction(reading.bodyFatPercentage())),
                nullptr);
}

void WeightHealthAppManager::deleteFromHealthApp(const Weight& reading, Completion completion) {
  using Q = platform::health::QuantityTypeIdentifier;
  auto store = HealthAppManager::shared().healthKitStore();
  if (!store) {
    if (completion)
      completion(false, weighthealth::storeUnavailable());
    return;
  }
  const int64_t startDate = reading.startDate();
  const platform::Date from = weighthealth::measurementTime(reading);
  const platform::Date to = from.addingTimeInterval(1.0);
  store->deleteSamples(
      Q::bodyMass, from, to,
      [startDate, completion](bool ok, size_t, std::optional<platform::Error> error) {
        if (ok && !error)
          weighthealth::markExported(startDate);
        if (completion)
          completion(ok, error);
      });
  store->deleteSamples(Q::bodyMassIndex, from, to, nullptr);
  store->deleteSamples(Q::bodyFatPercentage, from, to, nullptr);
}

std::vector<platform::Error> WeightHealthAppManager::appleHealthErrors() const {
  std::lock_guard lock(mutex_);
  return errors_;
}

void WeightHealthAppManager::recordError(const platform::Error& error) {
  std::lock_guard lock(mutex_);
  errors_.push_back(error);
}

}  // namespace vantaline
