#include "platform/health/HealthStore.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UUID.h"
#include "platform/testing/Reset.h"

namespace platform::health {

namespace {

struct StoredHealthSample {
  QuantitySample sample;
  uint64_t order = 0;
};

struct HealthStoreData {
  std::mutex mutex;
  bool available = true;
  std::map<QuantityTypeIdentifier, AuthorizationStatus> authorization;
  std::vector<StoredHealthSample> samples;
  std::set<QuantityTypeIdentifier> backgroundDelivery;
  uint64_t nextOrder = 0;
  std::shared_ptr<DispatchQueue> queue = DispatchQueue::create("platform.health");

  void reset() {
    std::lock_guard lock(mutex);
    available = true;
    authorization.clear();
    samples.clear();
    backgroundDelivery.clear();
    nextOrder = 0;
  }
};

HealthStoreData& healthStoreData() {
  static HealthStoreData* data = [] {
    auto* made = new HealthStoreData();
    platform::testing::registerReset("platform.health.HealthStore", [made] { made->reset(); });
    return made;
  }();
  return *data;
}

Error healthError(HealthErrorCode code, const std::string& description) {
  return Error(HealthErrorDomain, static_cast<int64_t>(code),
               Value(Dictionary{{"NSLocalizedDescription", description}}));
}

// Under the lock: why a change of the type is refused, if it is.
std::optional<Error> refusalLocked(const HealthStoreData& data, QuantityTypeIdentifier type) {
  if (!data.available)
    return healthError(HealthErrorCode::healthDataUnavailable, "Health data is unavailable.");
  auto it = data.authorization.find(type);
  if (it == data.authorization.end() || it->second != AuthorizationStatus::sharingAuthorized)
    return healthError(HealthErrorCode::authorizationDenied, "Not authorized.");
  return std::nullopt;
}

bool startsWithin(const QuantitySample& sample, QuantityTypeIdentifier type, Date from, Date to) {
  return sample.type == type &&
         sample.startDate.timeIntervalSince1970 >= from.timeIntervalSince1970 &&
         sample.startDate.timeIntervalSince1970 <= to.timeIntervalSince1970;
}

}  // namespace

Unit unitOf(QuantityTypeIdentifier type) {
  switch (type) {
    case QuantityTypeIdentifier::bodyMass:
      return Unit::kilogram;
    case QuantityTypeIdentifier::bodyMassIndex:
      return Unit::count;
    case QuantityTypeIdentifier::bodyFatPercentage:
      return Unit::percent;
  }
  return Unit::count;
}

std::shared_ptr<HealthStore> HealthStore::create() {
  return std::shared_ptr<HealthStore>(new HealthStore());
}

bool HealthStore::isHealthDataAvailable() {
  auto& data = healthStoreData();
  std::lock_guard lock(data.mutex);
  return data.available;
}

void HealthStore::setHealthDataAvailable(bool available) {
  auto& data = healthStoreData();
  std::lock_guard lock(data.mutex);
  data.available = available;
}

AuthorizationStatus HealthStore::authorizationStatus(QuantityTypeIdentifier type) const {
  auto& data = healthStoreData();
  std::lock_guard lock(data.mutex);
  auto it = data.authorization.find(type);
  return it == data.authorization.end() ? AuthorizationStatus::notDetermined : it->second;
}

void HealthStore::setAuthorizationStatus(QuantityTypeIdentifier type, AuthorizationStatus status) {
  auto& data = healthStoreData();
  std::lock_guard lock(data.mutex);
  data.authorization[type] = status;
}

void HealthStore::enableBackgroundDelivery(QuantityTypeIdentifier type,
                                           DeliveryCompletion completion) {
  auto& data = healthStoreData();
  data.queue->async([&data, type, completion = std::move(completion)] {
    std::optional<Error> error;
    {
      std::lock_guard lock(data.mutex);
      if (!data.available)
        error = healthError(HealthErrorCode::healthDataUnavailable,
                            "Health data is not available on this system.");
      else
        data.backgroundDelivery.insert(type);
    }
    if (completion)
      completion(!error, error);
  });
}

void HealthStore::disableAllBackgroundDelivery(DeliveryCompletion completion) {
  auto& data = healthStoreData();
  data.queue->async([&data, completion = std::move(completion)] {
    {
      std::lock_guard lock(data.mutex);
      data.backgroundDelivery.clear();
    }
    if (completion)
      completion(true, std::nullopt);
  });
}

std::vector<QuantityTypeIdentifier> HealthStore::backgroundDeliveryTypes() {
  auto& data = healthStoreData();
  std::lock_guard lock(data.mutex);
  return {data.backgroundDelivery.begin(), data.backgroundDelivery.end()};
}

void HealthStore::save(QuantitySample sample, SaveCompletion completion) {
  auto& data = healthStoreData();
  data.queue->async([&data, sample = std::move(sample),
                     completion = std::move(completion)]() mutable {
    std::optional<Error> error;
    {
      std::lock_guard lock(data.mutex);
      error = refusalLocked(data, sample.type);
      if (!error && (sample.unit != unitOf(sample.type) || !std::isfinite(sample.value) ||
                     !std::isfinite(sample.startDate.timeIntervalSince1970) ||
                     sample.endDate.timeIntervalSince1970 < sample.startDate.timeIntervalSince1970))
        error = healthError(HealthErrorCode::invalidArgument, "The sample is not valid.");
      if (!error) {
        sample.uuid = UUID().uuidString();
        data.samples.push_back({std::move(sample), data.nextOrder++});
      }
    }
    if (completion)
      completion(!error, error);
  });
}

void HealthStore::samples(QuantityTypeIdentifier type,
                          Date from,
                          Date to,
                          QueryCompletion completion) {
  auto& data = healthStoreData();
  data.queue->async([&data, type, from, to, completion = std::move(completion)] {
    std::vector<StoredHealthSample> found;
    std::optional<Error> error;
    {
      std::lock_guard lock(data.mutex);
      if (!data.available)
        error = healthError(HealthErrorCode::healthDataUnavailable, "Health data is unavailable.");
      else
        for (const auto& stored : data.samples)
          if (startsWithin(stored.sample, type, from, to))
            found.push_back(stored);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
      if (a.sample.startDate.timeIntervalSince1970 != b.sample.startDate.timeIntervalSince1970)
        return a.sample.startDate.timeIntervalSince1970 < b.sample.startDate.timeIntervalSince1970;
      return a.order < b.order;
    });
    std::vector<QuantitySample> result;
    for (auto& stored : found)
      result.push_back(std::move(stored.sample));
    if (completion)
      completion(std::move(result), error);
  });
}

void HealthStore::deleteSamples(QuantityTypeIdentifier type,
                                Date from,
                                Date to,
                                DeleteCompletion completion) {
  auto& data = healthStoreData();
  data.queue->async([&data, type, from, to, completion = std::move(completion)] {
    size_t deleted = 0;
    std::optional<Error> error;
    {
      std::lock_guard lock(data.mutex);
      error = refusalLocked(data, type);
      if (!error)
        deleted = std::erase_if(data.samples, [&](const StoredHealthSample& stored) {
          return startsWithin(stored.sample, type, from, to);
        });
    }
    if (completion)
      completion(!error, deleted, error);
  });
}

}  // namespace platform::health
