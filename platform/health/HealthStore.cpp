/*
 * Keeps health samples, authorizations, observers and scripted failures in memory, in one
 * HealthStoreData shared by the whole process. Its mutex guards that state. Saves, queries,
 * statistics, deletions and authorization requests run as blocks on its queue: each works under
 * the lock, then calls its completion after letting go. Setters and addSample change the state at
 * once on the caller's thread. Saved or added samples are announced to the observers of their type
 * through deliver, which counts the deliveries not yet completed.
 */
#include "platform/health/HealthStore.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <set>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/UUID.h"
#include "platform/testing/Reset.h"

namespace platform::health {

namespace {

struct StoredHealthSample {
  QuantitySample sample;
  // Place in the order of insertion, which breaks ties between samples with the same start.
  uint64_t order = 0;
};

using FailureKey = std::pair<HealthStore::Operation, std::optional<SampleTypeIdentifier>>;

struct HealthStoreData {
  std::mutex mutex;
  bool available = true;
  std::map<SampleTypeIdentifier, AuthorizationStatus> authorization;
  std::vector<StoredHealthSample> samples;
  std::set<SampleTypeIdentifier> backgroundDelivery;
  // Scripted answers to authorization requests. While the map is empty every requested type is
  // granted; once it has entries, types it leaves out are denied.
  std::map<SampleTypeIdentifier, AuthorizationStatus> authorizationAnswer;
  std::optional<int64_t> authorizationErrorCode;
  // A key without a type makes the operation fail for all types.
  std::map<FailureKey, Error> failures;
  Source appSource{"Vantaline", "com.vantaline.app"};
  uint64_t nextOrder = 0;
  struct Observer {
    SampleTypeIdentifier type;
    // Shared so that a delivery already gathered can still call the handler after its query was
    // stopped.
    std::shared_ptr<HealthStore::ObserverHandler> handler;
  };
  std::map<uint64_t, Observer> observers;
  // Starts at 1 because 0 marks a query that was never registered. reset leaves it alone, so
  // stopping a query from before a reset can't remove a newer observer.
  uint64_t nextObserver = 1;
  std::shared_ptr<std::atomic<int64_t>> uncompleted = std::make_shared<std::atomic<int64_t>>(0);
  std::shared_ptr<DispatchQueue> queue = DispatchQueue::create("platform.health");

  void reset() {
    std::lock_guard lock(mutex);
    available = true;
    authorization.clear();
    samples.clear();
    backgroundDelivery.clear();
    authorizationAnswer.clear();
    authorizationErrorCode.reset();
    failures.clear();
    appSource = Source{"Vantaline", "com.vantaline.app"};
    nextOrder = 0;
    observers.clear();
    // Deliveries of an earlier test may still complete: they count on their own counter.
    uncompleted = std::make_shared<std::atomic<int64_t>>(0);
  }

  // Under the lock: the handlers to tell of a save of the type.
  std::vector<std::shared_ptr<HealthStore::ObserverHandler>> observersOfLocked(
      SampleTypeIdentifier type) const {
    std::vector<std::shared_ptr<HealthStore::ObserverHandler>> out;
    // The map is ordered by id, so handlers are told in the order they registered.
    for (const auto& [id, observer] : observers)
      if (observer.type == type)
        out.push_back(observer.handler);
    return out;
  }
};

HealthStoreData& healthStoreData() {
  // The object is deliberately never deleted: queued blocks hold references to it and may still
  // run while the process exits. The static initialiser also registers the reset exactly once.
  static HealthStoreData* data = [] {
    auto* made = new HealthStoreData();
    platform::testing::registerReset("platform.health.HealthStore", [made] { made->reset(); });
    return made;
  }();
  return *data;
}

// On the store's queue: hands each handler a completion that counts down once.
void deliver(const std::vector<std::shared_ptr<HealthStore::ObserverHandler>>& handlers,
             const std::shared_ptr<std::atomic<int64_t>>& uncompleted) {
  for (const auto& handler : handlers) {
    // Counted before the handler runs, because the handler may call its completion straight away.
    uncompleted->fetch_add(1);
    // One flag per handler: the first call of the completion flips it and later calls change
    // nothing, so a handler that completes twice still counts down by one.
    auto once = std::make_shared<std::atomic<bool>>(false);
    (*handler)(
        [uncompleted, once] {
          if (!once->exchange(true))
            uncompleted->fetch_sub(1);
        },
        std::nullopt);
  }
}

Error storeError(HealthErrorCode code, const std::string& description) {
  return healthError(static_cast<int64_t>(code), description);
}

// Under the lock: the failure set for the operation on the type, if any.
std::optional<Error> failureLocked(const HealthStoreData& data,
                                   HealthStore::Operation operation,
                                   SampleTypeIdentifier type) {
  // The failure set for this very type wins over the one set for all types.
  for (const auto& key : {FailureKey{operation, type}, FailureKey{operation, std::nullopt}}) {
    auto it = data.failures.find(key);
    if (it != data.failures.end())
      return it->second;
  }
  return std::nullopt;
}

// Under the lock: why a change of the type is refused, if it is.
std::optional<Error> refusalLocked(const HealthStoreData& data,
                                   SampleTypeIdentifier type,
                                   HealthStore::Operation operation) {
  // The order decides which error a caller sees: unavailable data first, then a scripted failure,
  // then missing authorization. A scripted failure therefore shows even for a type that was never
  // authorized.
  if (!data.available)
    return storeError(HealthErrorCode::healthDataUnavailable, "Health data is unavailable.");
  if (auto failure = failureLocked(data, operation, type))
    return failure;
  auto it = data.authorization.find(type);
  // A type that was never asked about is refused just like a denied one.
  if (it == data.authorization.end() || it->second != AuthorizationStatus::sharingAuthorized)
    return storeError(HealthErrorCode::authorizationDenied, "Not authorized.");
  return std::nullopt;
}

// Looks only at the start, with both ends included: for 100 to 200, samples starting at 100 or at
// 200 match, and one running from 90 to 150 doesn't.
bool startsWithin(const QuantitySample& sample, SampleTypeIdentifier type, Date from, Date to) {
  return sample.type == type &&
         sample.startDate.timeIntervalSince1970 >= from.timeIntervalSince1970 &&
         sample.startDate.timeIntervalSince1970 <= to.timeIntervalSince1970;
}

// Looks at the whole span, with the window's end excluded: for a window of 100 to 200, a sample
// from 90 to 100 matches and one starting at 200 doesn't. Including the window's start lets a
// sample of zero length at 100 count.
bool overlaps(const QuantitySample& sample, SampleTypeIdentifier type, Date start, Date end) {
  return sample.type == type &&
         sample.startDate.timeIntervalSince1970 < end.timeIntervalSince1970 &&
         sample.endDate.timeIntervalSince1970 >= start.timeIntervalSince1970;
}

// The unit needs only the right dimension, not the type's own unit, so a temperature in Fahrenheit
// passes. A sample of zero duration is valid.
bool isValidQuantity(const QuantitySample& sample) {
  return isCompatible(sample.unit, sample.type) && std::isfinite(sample.value) &&
         std::isfinite(sample.startDate.timeIntervalSince1970) &&
         std::isfinite(sample.endDate.timeIntervalSince1970) &&
         sample.endDate.timeIntervalSince1970 >= sample.startDate.timeIntervalSince1970;
}

bool isValid(const QuantitySample& sample) {
  switch (kindOf(sample.type)) {
    case ObjectKind::quantity:
      return isValidQuantity(sample);
    case ObjectKind::category:
      // Category values stand for cases, so a fraction such as 1.5 is turned down.
      return std::isfinite(sample.value) && sample.value == std::floor(sample.value) &&
             sample.endDate.timeIntervalSince1970 >= sample.startDate.timeIntervalSince1970;
    case ObjectKind::correlation:
      // all_of is true for an empty list, so a correlation without members has to be ruled out
      // separately.
      return !sample.objects.empty() &&
             std::all_of(sample.objects.begin(), sample.objects.end(), [](const auto& member) {
               return (member.type == SampleTypeIdentifier::bloodPressureSystolic ||
                       member.type == SampleTypeIdentifier::bloodPressureDiastolic) &&
                      isValidQuantity(member);
             });
  }
  return false;
}

// The types whose sharing a change of the sample needs: a correlation's members' (a correlation
// type is never authorised itself).
std::vector<SampleTypeIdentifier> typesOf(const QuantitySample& sample) {
  if (kindOf(sample.type) != ObjectKind::correlation)
    return {sample.type};
  // A correlation without members gives an empty list and so meets no refusal; save relies on
  // isValid to turn it down.
  std::vector<SampleTypeIdentifier> out;
  for (const auto& member : sample.objects)
    out.push_back(member.type);
  return out;
}

// Sorts by start, then by insertion, so queries return equal starts in a repeatable order. The
// samples are moved out of the copies passed in.
std::vector<QuantitySample> byStart(std::vector<StoredHealthSample> found) {
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.sample.startDate.timeIntervalSince1970 != b.sample.startDate.timeIntervalSince1970)
      return a.sample.startDate.timeIntervalSince1970 < b.sample.startDate.timeIntervalSince1970;
    return a.order < b.order;
  });
  std::vector<QuantitySample> result;
  result.reserve(found.size());
  for (auto& stored : found)
    result.push_back(std::move(stored.sample));
  return result;
}

// What a unit measures. Two units can be converted into each other exactly when they share a
// dimension.
enum class Dimension { mass, scalar, fraction, pressure, time, energy, length, frequency, heat };

std::optional<Dimension> dimensionOf(Unit unit) {
  switch (unit) {
    case Unit::kilogram:
      return Dimension::mass;
    case Unit::count:
      return Dimension::scalar;
    case Unit::percent:
      return Dimension::fraction;
    case Unit::millimeterOfMercury:
      return Dimension::pressure;
    case Unit::minute:
      return Dimension::time;
    case Unit::kilocalorie:
      return Dimension::energy;
    case Unit::kilometer:
      return Dimension::length;
    case Unit::countPerMinute:
      return Dimension::frequency;
    case Unit::degreeCelsius:
    case Unit::degreeFahrenheit:
      return Dimension::heat;
    case Unit::none:
      // Without a dimension, Unit::none is compatible with nothing, not even itself.
      return std::nullopt;
  }
  return std::nullopt;
}

struct TypeEntry {
  SampleTypeIdentifier type;
  std::string identifier;
  ObjectKind kind;
  Unit unit;
};

// The one table behind kinds, identifiers, units and allTypes. Each row must stand at the position
// of its enum value, because entryOf indexes by that value; a type added to the enum needs its row
// at the same place.
const std::vector<TypeEntry>& typeTable() {
  using T = SampleTypeIdentifier;
  static const std::vector<TypeEntry> table{
      {T::bodyMass, "HKQuantityTypeIdentifierBodyMass", ObjectKind::quantity, Unit::kilogram},
      {T::bodyMassIndex, "HKQuantityTypeIdentifierBodyMassIndex", ObjectKind::quantity,
       Unit::count},
      {T::bodyFatPercentage, "HKQuantityTypeIdentifierBodyFatPercentage", ObjectKind::quantity,
       Unit::percent},
      {T::bloodPressureSystolic, "HKQuantityTypeIdentifierBloodPressureSystolic",
       ObjectKind::quantity, Unit::millimeterOfMercury},
      {T::bloodPressureDiastolic, "HKQuantityTypeIdentifierBloodPressureDiastolic",
       ObjectKind::quantity, Unit::millimeterOfMercury},
      {T::heartRate, "HKQuantityTypeIdentifierHeartRate", ObjectKind::quantity,
       Unit::countPerMinute},
      {T::stepCount, "HKQuantityTypeIdentifierStepCount", ObjectKind::quantity, Unit::count},
      {T::activeEnergyBurned, "HKQuantityTypeIdentifierActiveEnergyBurned", ObjectKind::quantity,
       Unit::kilocalorie},
      {T::distanceWalkingRunning, "HKQuantityTypeIdentifierDistanceWalkingRunning",
       ObjectKind::quantity, Unit::kilometer},
      {T::oxygenSaturation, "HKQuantityTypeIdentifierOxygenSaturation", ObjectKind::quantity,
       Unit::percent},
      {T::bodyTemperature, "HKQuantityTypeIdentifierBodyTemperature", ObjectKind::quantity,
       Unit::degreeCelsius},
      {T::sleepAnalysis, "HKCategoryTypeIdentifierSleepAnalysis", ObjectKind::category, Unit::none},
      {T::bloodPressureCorrelation, "HKCorrelationTypeIdentifierBloodPressure",
       ObjectKind::correlation, Unit::millimeterOfMercury},
  };
  return table;
}

const TypeEntry& entryOf(SampleTypeIdentifier type) {
  const auto& table = typeTable();
  return table[static_cast<size_t>(type)];
}

}  // namespace

Error healthError(int64_t code, const std::string& description) {
  return Error(HealthErrorDomain, code, Value(Dictionary{{"NSLocalizedDescription", description}}));
}

ObjectKind kindOf(SampleTypeIdentifier type) {
  return entryOf(type).kind;
}

const std::string& identifierText(SampleTypeIdentifier type) {
  return entryOf(type).identifier;
}

// Matches the full text exactly, including case; an unknown identifier gives nullopt.
std::optional<SampleTypeIdentifier> typeForIdentifier(std::string_view identifier) {
  for (const auto& entry : typeTable())
    if (entry.identifier == identifier)
      return entry.type;
  return std::nullopt;
}

const std::vector<SampleTypeIdentifier>& allTypes() {
  // Built once from the table, so the list follows the table's order.
  static const std::vector<SampleTypeIdentifier> types = [] {
    std::vector<SampleTypeIdentifier> out;
    for (const auto& entry : typeTable())
      out.push_back(entry.type);
    return out;
  }();
  return types;
}

Unit unitOf(SampleTypeIdentifier type) {
  return entryOf(type).unit;
}

bool isCompatible(Unit unit, SampleTypeIdentifier type) {
  auto wanted = dimensionOf(unitOf(type));
  // The first test matters for types without a unit: two missing dimensions would otherwise
  // compare equal.
  return wanted && dimensionOf(unit) == wanted;
}

// Converts within one dimension and gives nullopt across dimensions or for Unit::none.
std::optional<double> convert(double value, Unit from, Unit to) {
  auto dimension = dimensionOf(from);
  if (!dimension || dimension != dimensionOf(to))
    return std::nullopt;
  if (from == to)
    return value;
  // Only temperature has two units, so past the equality test the pair must be Celsius and
  // Fahrenheit: 37 gives 37 * 9 / 5 + 32 = 98.6, and 98.6 goes back to 37. A second unit in
  // another dimension would need its own branch before this.
  if (from == Unit::degreeCelsius)
    return value * 9.0 / 5.0 + 32.0;
  return (value - 32.0) * 5.0 / 9.0;
}

std::shared_ptr<HealthStore> HealthStore::create() {
  // Samples and authorizations live in the shared data, so separate stores see the same ones.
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

AuthorizationStatus HealthStore::authorizationStatus(SampleTypeIdentifier type) const {
  auto& data = healthStoreData();
  std::lock_guard lock(data.mutex);
  auto it = data.authorization.find(type);
  return it == data.authorization.end() ? AuthorizationStatus::notDetermined : it->second;
}

void HealthStore::setAuthorizationStatus(SampleTypeIdentifier type, AuthorizationStatus status) {
  auto& data = healthStoreData();
  std::lock_guard lock(data.mutex);
  data.authorization[type] = status;
}

// Sets the sharing status of the requested types on the queue, so a status read right after this
// call may still be the old one. On an error no status changes, and the completion gets false with
// that error.
void HealthStore::requestAuthorization(const std::set<SampleTypeIdentifier>& toShare,
                                       const std::set<SampleTypeIdentifier>& toRead,
                                       AuthorizationCompletion completion) {
  auto& data = healthStoreData();
  data.queue->async([&data, toShare, toRead, completion = std::move(completion)] {
    std::optional<Error> error;
    {
      std::lock_guard lock(data.mutex);
      if (!data.available) {
        error = storeError(HealthErrorCode::healthDataUnavailable, "Health data is unavailable.");
      } else if (data.authorizationErrorCode) {
        error = healthError(*data.authorizationErrorCode, "Authorization failed.");
      } else {
        // Reading is not recorded: the store never tells an app what it may read.
        for (auto type : toShare) {
          auto scripted = data.authorizationAnswer.find(type);
          // Overwrites any earlier status. With only bodyMass scripted as authorized, a request
          // for bodyMass and heartRate authorizes the first and denies the second.
          data.authorization[type] =
              scripted == data.authorizationAnswer.end()
                  ? (data.authorizationAnswer.empty() ? AuthorizationStatus::sharingAuthorized
                                                      : AuthorizationStatus::sharingDenied)
                  : scripted->second;
        }
      }
    }
    if (completion)
      completion(!error, error);
  });
}

void HealthStore::setAuthorizationAnswer(
    std::map<SampleTypeIdentifier, AuthorizationStatus> statuses) {
  auto& data = healthStoreData();
  std::lock_guard lock(data.mutex);
  data.authorizationAnswer = std::move(statuses);
}

void HealthStore::setAuthorizationErrorCode(std::optional<int64_t> code) {
  auto& data = healthStoreData();
  std::lock_guard lock(data.mutex);
  data.authorizationErrorCode = code;
}

// An error sets the failure or replaces the one there. Passing nullopt removes only the entry with
// exactly this key: clearing a single type leaves a failure set for all types in force.
void HealthStore::setFailure(Operation operation,
                             std::optional<SampleTypeIdentifier> type,
                             std::optional<Error> error) {
  auto& data = healthStoreData();
  std::lock_guard lock(data.mutex);
  if (error)
    data.failures.insert_or_assign(FailureKey{operation, type}, *error);
  else
    data.failures.erase(FailureKey{operation, type});
}

void HealthStore::setAppSource(Source source) {
  auto& data = healthStoreData();
  std::lock_guard lock(data.mutex);
  data.appSource = std::move(source);
}

Source HealthStore::appSource() {
  auto& data = healthStoreData();
  std::lock_guard lock(data.mutex);
  return data.appSource;
}

// Puts a sample in directly, without the checks for availability, authorization, scripted failures
// or validity that save makes. It gets a new uuid but keeps the source it came with, so samples of
// other apps can be set up.
void HealthStore::addSample(QuantitySample sample) {
  auto& data = healthStoreData();
  std::vector<std::shared_ptr<ObserverHandler>> handlers;
  std::shared_ptr<std::atomic<int64_t>> uncompleted;
  {
    std::lock_guard lock(data.mutex);
    sample.uuid = UUID().uuidString();
    handlers = data.observersOfLocked(sample.type);
    // Taken under the same lock as the handlers, so a reset before the delivery runs leaves the
    // new counter untouched.
    uncompleted = data.uncompleted;
    data.samples.push_back({std::move(sample), data.nextOrder++});
  }
  // Handlers run later on the queue, not inside this call and not under the lock.
  if (!handlers.empty())
    data.queue->async([handlers, uncompleted] { deliver(handlers, uncompleted); });
}

HealthStore::ObserverQuery HealthStore::executeObserverQuery(SampleTypeIdentifier type,
                                                             ObserverHandler handler) {
  auto& data = healthStoreData();
  std::lock_guard lock(data.mutex);
  // With data unavailable or no handler, nothing is registered and the query gets id 0, which stop
  // can be given without effect.
  if (!data.available || !handler)
    return ObserverQuery{0, type};
  const uint64_t id = data.nextObserver++;
  data.observers.emplace(
      id, HealthStoreData::Observer{type, std::make_shared<ObserverHandler>(std::move(handler))});
  return ObserverQuery{id, type};
}

// Ends future deliveries. One whose handlers were already collected still reaches this observer.
void HealthStore::stop(const ObserverQuery& query) {
  auto& data = healthStoreData();
  std::lock_guard lock(data.mutex);
  data.observers.erase(query.id);
}

size_t HealthStore::observerQueryCount(SampleTypeIdentifier type) {
  auto& data = healthStoreData();
  std::lock_guard lock(data.mutex);
  return data.observersOfLocked(type).size();
}

size_t HealthStore::uncompletedObserverDeliveries() {
  auto& data = healthStoreData();
  std::lock_guard lock(data.mutex);
  // Clamped so that a negative count could not turn into a huge size_t.
  return static_cast<size_t>(std::max<int64_t>(0, data.uncompleted->load()));
}

void HealthStore::enableBackgroundDelivery(SampleTypeIdentifier type,
                                           DeliveryCompletion completion) {
  auto& data = healthStoreData();
  data.queue->async([&data, type, completion = std::move(completion)] {
    std::optional<Error> error;
    {
      std::lock_guard lock(data.mutex);
      if (!data.available)
        error = storeError(HealthErrorCode::healthDataUnavailable,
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

std::vector<SampleTypeIdentifier> HealthStore::backgroundDeliveryTypes() {
  auto& data = healthStoreData();
  std::lock_guard lock(data.mutex);
  return {data.backgroundDelivery.begin(), data.backgroundDelivery.end()};
}

// Checks and stores the sample in one block on the queue. Refusals come before validity, so an
// invalid sample of an unauthorized type reports the missing authorization.
void HealthStore::save(QuantitySample sample, SaveCompletion completion) {
  auto& data = healthStoreData();
  data.queue->async(
      [&data, sample = std::move(sample), completion = std::move(completion)]() mutable {
        std::optional<Error> error;
        std::vector<std::shared_ptr<ObserverHandler>> handlers;
        std::shared_ptr<std::atomic<int64_t>> uncompleted;
        {
          std::lock_guard lock(data.mutex);
          // The first refusal stands. A blood pressure correlation needs sharing for the types of
          // all its members, so one denied member refuses the whole.
          for (auto type : typesOf(sample))
            if (!error)
              error = refusalLocked(data, type, Operation::save);
          if (!error && !isValid(sample))
            error = storeError(HealthErrorCode::invalidArgument, "The sample is not valid.");
          if (!error) {
            // Replaces whatever uuid and source the caller filled in. The caller's own copy isn't
            // changed, so the new uuid has to be read back with a query.
            sample.uuid = UUID().uuidString();
            sample.source = data.appSource;
            for (auto& member : sample.objects) {
              member.uuid = UUID().uuidString();
              member.source = data.appSource;
            }
            // Matched on the sample's own type: saving a correlation tells observers of the
            // correlation type, not those of its members' types.
            handlers = data.observersOfLocked(sample.type);
            uncompleted = data.uncompleted;
            data.samples.push_back({std::move(sample), data.nextOrder++});
          }
        }
        // The saver hears first, then the observers. Both are called without the lock because they
        // may call back into the store, and std::mutex can't be locked twice by one thread.
        if (completion)
          completion(!error, error);
        if (!handlers.empty())
          deliver(handlers, uncompleted);
      });
}

namespace {

// Shared body of the sample queries: collects what keep accepts and returns it sorted by start.
// keep runs under the lock, so it must not call the store. On an error the completion gets an
// empty list along with it.
template <class Keep>
void answerQuery(SampleTypeIdentifier type, Keep keep, HealthStore::QueryCompletion completion) {
  auto& data = healthStoreData();
  data.queue->async([&data, type, keep, completion = std::move(completion)] {
    std::vector<StoredHealthSample> found;
    std::optional<Error> error;
    {
      std::lock_guard lock(data.mutex);
      if (!data.available)
        error = storeError(HealthErrorCode::healthDataUnavailable, "Health data is unavailable.");
      else
        error = failureLocked(data, HealthStore::Operation::query, type);
      if (!error)
        for (const auto& stored : data.samples)
          if (keep(stored.sample))
            found.push_back(stored);
    }
    auto result = byStart(std::move(found));
    if (completion)
      completion(std::move(result), error);
  });
}

}  // namespace

void HealthStore::samples(SampleTypeIdentifier type,
                          Date from,
                          Date to,
                          QueryCompletion completion) {
  // Compares the stored sample's own type, so readings held only inside a correlation are not
  // found by asking for the member's type.
  answerQuery(
      type, [type, from, to](const QuantitySample& s) { return startsWithin(s, type, from, to); },
      std::move(completion));
}

void HealthStore::samplesInWindow(SampleTypeIdentifier type,
                                  Date start,
                                  Date end,
                                  QueryCompletion completion) {
  answerQuery(
      type, [type, start, end](const QuantitySample& s) { return overlaps(s, type, start, end); },
      std::move(completion));
}

// Sums samples per calendar day, from the day holding from to the day holding to, both taken
// whole. From Monday 15:00 to Wednesday 09:00 gives three days, and Monday's samples before 15:00
// count too. When to falls on an earlier day than from, the list is empty.
void HealthStore::dailyStatistics(SampleTypeIdentifier type,
                                  Date from,
                                  Date to,
                                  Unit unit,
                                  StatisticsCompletion completion) {
  auto& data = healthStoreData();
  data.queue->async([&data, type, from, to, unit, completion = std::move(completion)] {
    std::optional<Error> error;
    std::vector<QuantitySample> found;
    {
      std::lock_guard lock(data.mutex);
      if (!data.available)
        error = storeError(HealthErrorCode::healthDataUnavailable, "Health data is unavailable.");
      else if (kindOf(type) != ObjectKind::quantity || !isCompatible(unit, type))
        error = storeError(HealthErrorCode::invalidArgument, "Not a quantity of that unit.");
      else
        error = failureLocked(data, Operation::statistics, type);
      if (!error)
        for (const auto& stored : data.samples)
          if (stored.sample.type == type)
            found.push_back(stored.sample);
    }
    std::vector<DailyStatistics> days;
    if (!error) {
      const Calendar calendar = Calendar::current();
      const Date first = calendar.startOfDay(from);
      const Date last = calendar.startOfDay(to);
      // Maps a day's start, in seconds, to its position in days. The lookup needs an exactly equal
      // double, so keys and lookups must both be starts of days from the same calendar.
      std::map<double, size_t> dayIndex;
      for (Date day = first; day.timeIntervalSince1970 <= last.timeIntervalSince1970;) {
        // The calendar finds the next day because adding 86400 seconds would go wrong on days of
        // 23 or 25 hours when clocks change.
        auto next = calendar.dateByAdding(Calendar::Component::day, 1, day);
        // A step that fails or doesn't move forward would otherwise loop forever.
        if (!next || next->timeIntervalSince1970 <= day.timeIntervalSince1970)
          break;
        dayIndex.emplace(day.timeIntervalSince1970, days.size());
        // Days without samples stay in the list with no sum, which tells them apart from days that
        // add up to 0.
        days.push_back({day, *next, std::nullopt, {}});
        day = *next;
      }
      // Sorting by start makes each day's sources appear in the order they first contributed.
      std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.startDate.timeIntervalSince1970 < b.startDate.timeIntervalSince1970;
      });
      for (const auto& sample : found) {
        // days.empty() has to be tested before days.back(), which is undefined on an empty list.
        if (sample.startDate.timeIntervalSince1970 < first.timeIntervalSince1970 || days.empty() ||
            sample.startDate.timeIntervalSince1970 >= days.back().endDate.timeIntervalSince1970)
          continue;
        // A sample counts wholly on the day it starts: one from 23:30 to 00:30 adds nothing to the
        // second day.
        auto it = dayIndex.find(calendar.startOfDay(sample.startDate).timeIntervalSince1970);
        auto value = sample.doubleValue(unit);
        // A sample with no value in the requested unit is left out of both sum and sources.
        if (it == dayIndex.end() || !value)
          continue;
        auto& day = days[it->second];
        day.sum = day.sum.value_or(0) + *value;
        // Lists each source name once per day and leaves out empty names.
        if (!sample.source.name.empty() && std::find(day.sources.begin(), day.sources.end(),
                                                     sample.source.name) == day.sources.end())
          day.sources.push_back(sample.source.name);
      }
    }
    if (completion)
      completion(std::move(days), error);
  });
}

// Deletes samples of the type whose start lies in the range, both ends included. Finding none is a
// success with a count of 0. Observers are not told of deletions.
void HealthStore::deleteSamples(SampleTypeIdentifier type,
                                Date from,
                                Date to,
                                DeleteCompletion completion) {
  auto& data = healthStoreData();
  data.queue->async([&data, type, from, to, completion = std::move(completion)] {
    size_t deleted = 0;
    std::optional<Error> error;
    {
      std::lock_guard lock(data.mutex);
      error = refusalLocked(data, type, Operation::deletion);
      if (!error)
        deleted = std::erase_if(data.samples, [&](const StoredHealthSample& stored) {
          return startsWithin(stored.sample, type, from, to);
        });
    }
    if (completion)
      completion(!error, deleted, error);
  });
}

// Deletes stored samples by uuid; the other fields of the objects serve only to check permission.
void HealthStore::deleteObjects(const std::vector<QuantitySample>& objects,
                                DeleteCompletion completion) {
  auto& data = healthStoreData();
  data.queue->async([&data, objects, completion = std::move(completion)] {
    size_t deleted = 0;
    std::optional<Error> error;
    {
      std::lock_guard lock(data.mutex);
      // All objects are checked before anything is removed, so one refused type leaves the store
      // unchanged.
      for (const auto& object : objects)
        for (auto type : typesOf(object))
          if (!error)
            error = refusalLocked(data, type, Operation::deletion);
      if (!error) {
        std::set<std::string> uuids;
        for (const auto& object : objects)
          uuids.insert(object.uuid);
        // The count is of samples removed, not of objects passed: three objects of which two share
        // a uuid delete at most two. Unknown uuids are ignored, and members of a correlation can't
        // be removed by their own uuid.
        deleted = std::erase_if(data.samples, [&](const StoredHealthSample& stored) {
          return uuids.count(stored.sample.uuid) > 0;
        });
      }
    }
    if (completion)
      completion(!error, deleted, error);
  });
}

}  // namespace platform::health
