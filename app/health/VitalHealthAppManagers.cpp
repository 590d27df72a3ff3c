/*
 * Moves blood-pressure, oxygen, temperature and sleep records from the app's database to the
 * health store. A manager's observer reacts to inserted records by calling syncToHealthApp(),
 * which queues one operation unless such a run is still unfinished. Single records go through
 * exportReading() or deleteReading(), which turn a record into one or two store requests and share
 * a counter that marks the record and then calls `next`. `next` also runs when nothing is
 * permitted or a request failed, so a caller working through a list can go on to its next record.
 * The mutex guards the queue and the observation token, since reset() and startObserving() replace
 * them.
 */
#include "health/VitalHealthAppManagers.h"

#include <algorithm>
#include <atomic>

#include "base/ZKMUUIDs.h"
#include "health/HealthAppManager.h"
#include "health/VitalHealthAppOperations.h"
#include "platform/db/Database.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/foundation/Log.h"
#include "platform/health/HealthStore.h"
#include "platform/testing/Reset.h"

namespace vantaline {

namespace {

using T = platform::health::SampleTypeIdentifier;
using platform::db::FieldRef;

// Asked afresh on every call instead of being kept, so a permission changed between two readings
// takes effect at the next one.
bool allowed(T type) {
  return HealthAppManager::isSharingAuthorised(type);
}

// The integer division drops the milliseconds: 1700000000999 becomes 1700000000 s. Saves and
// deletes both take their times from here, so a delete names the same instant as the save of that
// reading.
platform::Date secondOf(int64_t milliseconds) {
  return platform::Date(static_cast<double>(milliseconds / 1000));
}

// Counts the writes of one record: the record is marked once the last of them settled, when each
// succeeded; `next` runs after that, once.
class RecordWrites {
 public:
  // `pending` must equal the number of requests that will report back. If it is too high, `next`
  // never runs; if it is too low, the record is marked before the last answer is in.
  RecordWrites(int pending, std::function<void()> mark, std::function<void()> next)
      : pending_(pending), mark_(std::move(mark)), next_(std::move(next)) {}
  // The returned callback may be copied and handed to several requests, and each call counts as
  // one answer. It holds a strong reference, which keeps the counter alive after the method that
  // started the requests has returned.
  HealthAppManager::Completion settle() {
    return [self = shared()](bool ok, std::optional<platform::Error> error) {
      // The failure is stored before the count goes down, so whichever answer comes last sees it.
      // With two writes where pressure fails and pulse succeeds, the count goes 2, 1, 0, the mark
      // is skipped and `next` still runs.
      if (!ok || error)
        self->failed_ = true;
      // The atomic decrement lets exactly one answer reach zero, even when answers arrive on
      // different threads.
      if (--self->pending_ == 0) {
        if (!self->failed_ && self->mark_)
          self->mark_();
        if (self->next_)
          self->next_();
      }
    };
  }
  // Use this instead of the constructor: settle() locks self_, which is only set here.
  static std::shared_ptr<RecordWrites> make(int pending,
                                            std::function<void()> mark,
                                            std::function<void()> next) {
    auto made = std::make_shared<RecordWrites>(pending, std::move(mark), std::move(next));
    made->self_ = made;
    return made;
  }

 private:
  std::shared_ptr<RecordWrites> shared() { return self_.lock(); }
  std::atomic<int> pending_;
  std::atomic<bool> failed_{false};
  std::function<void()> mark_;
  std::function<void()> next_;
  // Weak, because a strong reference to itself would keep the object alive for good. The callbacks
  // own it.
  std::weak_ptr<RecordWrites> self_;
};

// Calls `onInsert` when records are added to the watched set; a null predicate watches all records
// of the type. If the database does not open, this is logged and an empty token is returned.
template <typename Record>
platform::db::NotificationToken observeInsertions(const platform::db::Predicate* predicate,
                                                  std::function<void()> onInsert,
                                                  const char* name) {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, name,
                         "Not watching for new readings: the database did not open: " +
                             database.error().localizedDescription());
    return {};
  }
  auto results = (*database)->objects<Record>();
  auto watched = predicate ? results.filter(*predicate) : results;
  return watched.observe([onInsert](const platform::db::CollectionChange& change) {
    // The initial result set and pure modifications are ignored. Marking a record as synced is
    // itself a database write, and reacting to it would start another run after each export.
    if (change.kind == platform::db::CollectionChange::Kind::update && !change.insertions.empty())
      onInsert();
  });
}

}  // namespace

// The blood-pressure, oxygen, temperature and sleep exports all attach this. The sequence number
// ties a sample to its reading, and the single-quantity deletes pass the same dictionary again.
platform::Dictionary makeHealthSampleMetadata(int64_t sequenceNumber) {
  return {{"Sequence no", sequenceNumber}, {"Manufacturer", sdk::ZKMMakerCompanyName}};
}

// --- The shared part ---

VitalHealthAppManager::VitalHealthAppManager(const char* name) : name_(name) {
  queue_ = platform::OperationQueue::create(name);
  // One operation at a time, so the runs of one manager never overlap.
  queue_->setMaxConcurrentOperationCount(1);
}

// Locked because reset() swaps the queue. A pointer obtained before a reset keeps referring to the
// old, cancelled queue.
std::shared_ptr<platform::OperationQueue> VitalHealthAppManager::saveOperationQueue() const {
  std::lock_guard lock(mutex_);
  return queue_;
}

bool VitalHealthAppManager::isObserving() const {
  std::lock_guard lock(mutex_);
  return token_.has_value();
}

// The token is taken out under the lock but invalidated after it is released, because a
// notification's handler takes the same mutex through queueOnce(). Calling this with no
// observation running does nothing.
void VitalHealthAppManager::stopObserving() {
  std::optional<platform::db::NotificationToken> ending;
  {
    std::lock_guard lock(mutex_);
    ending.swap(token_);
  }
  if (ending)
    ending->invalidate();
}

// Keeps at most one observation: starting again replaces the earlier token and ends it, so one
// insertion is not reported twice. As in stopObserving(), the old token is invalidated outside the
// lock.
void VitalHealthAppManager::keepObservation(platform::db::NotificationToken token) {
  std::optional<platform::db::NotificationToken> replaced;
  {
    std::lock_guard lock(mutex_);
    replaced.swap(token_);
    token_.emplace(std::move(token));
  }
  if (replaced)
    replaced->invalidate();
}

void VitalHealthAppManager::queueOnce(
    const std::function<bool(const platform::Operation&)>& isRun,
    const std::function<std::shared_ptr<platform::Operation>()>& make) {
  if (!platform::health::HealthStore::isHealthDataAvailable())
    return;
  // Held across both the check and the add; otherwise two callers could each find no run and queue
  // two. `make` therefore runs with the mutex held.
  std::lock_guard lock(mutex_);
  auto operations = queue_->operations();
  // An operation that is already executing counts as well as one still waiting; only finished ones
  // are passed over.
  bool waiting = std::any_of(operations.begin(), operations.end(),
                             [&](const auto& op) { return op && isRun(*op) && !op->isFinished(); });
  if (!waiting)
    queue_->addOperation(make());
}

// stopObserving() comes first and outside the lock because it takes the mutex itself. The fresh
// queue means later runs need not wait for cancelled operations that are still winding down.
void VitalHealthAppManager::reset() {
  stopObserving();
  std::lock_guard lock(mutex_);
  queue_->cancelAllOperations();
  queue_ = platform::OperationQueue::create(name_);
  queue_->setMaxConcurrentOperationCount(1);
}

// The pointer form of dynamic_cast yields null for another operation type, where the reference
// form would throw.
template <typename Op>
static bool isRunOf(const platform::Operation& op) {
  return dynamic_cast<const Op*>(&op) != nullptr;
}

// --- Blood pressure ---

BPHealthAppManager& BPHealthAppManager::shared() {
  // Built once, on first use, and never deleted, so late callbacks that go through shared() still
  // find it during exit. The reset hook is registered in the same step and so only once.
  static BPHealthAppManager* instance = [] {
    auto* made = new BPHealthAppManager();
    platform::testing::registerReset("vantaline.BPHealthAppManager", [made] { made->reset(); });
    return made;
  }();
  return *instance;
}

BPHealthAppManager::BPHealthAppManager() : VitalHealthAppManager("BPHealthAppManager") {}

void BPHealthAppManager::startObserving() {
  if (!allowed(T::bloodPressureSystolic) && !allowed(T::bloodPressureDiastolic))
    return;
  // Both error codes must be 0 for a new reading to start a run.
  const platform::db::Predicate valid =
      FieldRef("errorCode") == platform::Value(int64_t{0}) &&
      FieldRef("errorCodeNightMode") == platform::Value(int64_t{0});
  keepObservation(observeInsertions<BloodPressure>(
      &valid, [] { BPHealthAppManager::shared().syncToHealthApp(); }, "BPHealthAppManager"));
}

void BPHealthAppManager::syncToHealthApp() {
  // A pressure sample needs both of its halves permitted, while the pulse can go alone. With only
  // systolic allowed and no heart rate, no run is queued.
  if (!((allowed(T::bloodPressureSystolic) && allowed(T::bloodPressureDiastolic)) ||
        allowed(T::heartRate)))
    return;
  queueOnce(isRunOf<BloodPressureHealthAppOperation>,
            [] { return std::make_shared<BloodPressureHealthAppOperation>(); });
}

void BPHealthAppManager::exportReading(const BloodPressure& reading, Next next) {
  // One zero among the three values is enough: 120/80 with pulse 0 is marked and not written at
  // all. deleteReading() has no such check.
  if (reading.systolic() == 0 || reading.diastolic() == 0 || reading.pulse() == 0) {
    // Nothing worth writing: marked so that it is not looked at again.
    BloodPressure::setHealthAppSyncedAsync(reading, true);
    next();
    return;
  }
  write(reading, false, std::move(next));
}

void BPHealthAppManager::deleteReading(const BloodPressure& reading, Next next) {
  write(reading, true, std::move(next));
}

void BPHealthAppManager::write(const BloodPressure& reading, bool remove, Next next) {
  const bool pressure = allowed(T::bloodPressureSystolic) && allowed(T::bloodPressureDiastolic);
  const bool pulse = allowed(T::heartRate);
  // Must agree with the two branches below, since each adds exactly one request. The systolic and
  // diastolic values travel as one correlation and count once.
  const int writes = (pressure ? 1 : 0) + (pulse ? 1 : 0);
  // With no permission the reading stays unmarked, so it can still be exported once access is
  // granted.
  if (writes == 0) {
    next();
    return;
  }
  const platform::Date at = secondOf(reading.startDate());
  const auto metadata = makeHealthSampleMetadata(reading.sequenceNumber());
  // The mark runs when the store answers, by which time the caller's reference may no longer be
  // valid.
  BloodPressure copy = reading;
  auto settled = RecordWrites::make(
      writes, [copy] { BloodPressure::setHealthAppSyncedAsync(copy, true); }, std::move(next));
  auto writer = std::make_shared<HealthAppManager>();
  // Capturing `writer` keeps the HealthAppManager alive until its requests have answered; nothing
  // else holds it once this method returns.
  auto done = [writer, done = settled->settle()](bool ok, std::optional<platform::Error> error) {
    done(ok, std::move(error));
  };
  if (pressure) {
    std::vector<CorelationObject> members{
        CorelationObject(T::bloodPressureSystolic, static_cast<double>(reading.systolic()), at),
        CorelationObject(T::bloodPressureDiastolic, static_cast<double>(reading.diastolic()), at)};
    if (remove)
      writer->deleteBloodPressureCorrelation(members, done);
    else
      writer->saveBloodPressureCorrelation(members, metadata, done);
  }
  if (pulse) {
    const double value = static_cast<double>(reading.pulse());
    if (remove)
      writer->deleteQuantitySamples(T::heartRate, value, at, std::nullopt, metadata, done);
    else
      writer->saveQuantitySample(T::heartRate, value, at, std::nullopt, metadata, done);
  }
}

// --- Blood oxygen ---

BloodOxygenHealthAppManager& BloodOxygenHealthAppManager::shared() {
  static BloodOxygenHealthAppManager* instance = [] {
    auto* made = new BloodOxygenHealthAppManager();
    platform::testing::registerReset("vantaline.BloodOxygenHealthAppManager",
                                     [made] { made->reset(); });
    return made;
  }();
  return *instance;
}

BloodOxygenHealthAppManager::BloodOxygenHealthAppManager()
    : VitalHealthAppManager("BloodOxygenHealthAppManager") {}

void BloodOxygenHealthAppManager::startObserving() {
  if (!allowed(T::oxygenSaturation))
    return;
  const platform::db::Predicate valid = FieldRef("errorCode") == platform::Value(int64_t{0});
  keepObservation(observeInsertions<BloodOxygen>(
      &valid, [] { BloodOxygenHealthAppManager::shared().syncToHealthApp(); },
      "BloodOxygenHealthAppManager"));
}

void BloodOxygenHealthAppManager::syncToHealthApp() {
  if (!allowed(T::oxygenSaturation) && !allowed(T::heartRate))
    return;
  queueOnce(isRunOf<BloodOxygenHealthAppOperation>,
            [] { return std::make_shared<BloodOxygenHealthAppOperation>(); });
}

void BloodOxygenHealthAppManager::exportReading(const BloodOxygen& reading, Next next) {
  write(reading, false, std::move(next));
}

void BloodOxygenHealthAppManager::deleteReading(const BloodOxygen& reading, Next next) {
  write(reading, true, std::move(next));
}

// Follows the blood-pressure write, with oxygen and pulse as two independent samples: either may
// be written alone, and the mark waits for those that were requested.
void BloodOxygenHealthAppManager::write(const BloodOxygen& reading, bool remove, Next next) {
  const bool oxygen = allowed(T::oxygenSaturation);
  const bool pulse = allowed(T::heartRate);
  const int writes = (oxygen ? 1 : 0) + (pulse ? 1 : 0);
  if (writes == 0) {
    next();
    return;
  }
  const platform::Date at = secondOf(reading.startDate());
  const auto metadata = makeHealthSampleMetadata(reading.sequenceNumber());
  BloodOxygen copy = reading;
  auto settled = RecordWrites::make(
      writes, [copy] { BloodOxygen::setHealthAppSyncedAsync(copy, true); }, std::move(next));
  auto writer = std::make_shared<HealthAppManager>();
  auto done = [writer, done = settled->settle()](bool ok, std::optional<platform::Error> error) {
    done(ok, std::move(error));
  };
  // Captures by reference, which is fine only because it is called before this method returns; it
  // must not be stored or passed on.
  auto one = [&](T type, double value) {
    if (remove)
      writer->deleteQuantitySamples(type, value, at, std::nullopt, metadata, done);
    else
      writer->saveQuantitySample(type, value, at, std::nullopt, metadata, done);
  };
  if (oxygen)
    one(T::oxygenSaturation, static_cast<double>(reading.oxygenLevel()) / 100.0);
  if (pulse)
    one(T::heartRate, static_cast<double>(reading.pulse()));
}

// --- Temperature ---

TemperatureHealthAppManager& TemperatureHealthAppManager::shared() {
  static TemperatureHealthAppManager* instance = [] {
    auto* made = new TemperatureHealthAppManager();
    platform::testing::registerReset("vantaline.TemperatureHealthAppManager",
                                     [made] { made->reset(); });
    return made;
  }();
  return *instance;
}

TemperatureHealthAppManager::TemperatureHealthAppManager()
    : VitalHealthAppManager("TemperatureHealthAppManager") {}

void TemperatureHealthAppManager::startObserving() {
  if (!allowed(T::bodyTemperature))
    return;
  // No predicate here, so any inserted temperature queues a run.
  keepObservation(observeInsertions<Temperature>(
      nullptr, [] { TemperatureHealthAppManager::shared().syncToHealthApp(); },
      "TemperatureHealthAppManager"));
}

void TemperatureHealthAppManager::syncToHealthApp() {
  if (!allowed(T::bodyTemperature))
    return;
  queueOnce(isRunOf<TemperatureHealthAppOperation>,
            [] { return std::make_shared<TemperatureHealthAppOperation>(); });
}

// In Fahrenheit, 37.0 becomes 37.0 * 9 / 5 + 32 = 98.6; in any other unit the Celsius value passes
// through unchanged.
double TemperatureHealthAppManager::storedValue(double celsius) {
  // The value follows the unit the sample is written in, so that the two always agree.
  if (HealthAppManager::temperatureUnit() == platform::health::Unit::degreeFahrenheit)
    return celsius * 9.0 / 5.0 + 32.0;
  return celsius;
}

void TemperatureHealthAppManager::exportReading(const Temperature& reading, Next next) {
  write(reading, false, std::move(next));
}

void TemperatureHealthAppManager::deleteReading(const Temperature& reading, Next next) {
  write(reading, true, std::move(next));
}

// levelKey is not looked at here, so leaving out range-marker readings is up to whoever selects
// the records. The count is 1, and the shared counter still provides the order of mark first, then
// `next`.
void TemperatureHealthAppManager::write(const Temperature& reading, bool remove, Next next) {
  if (!allowed(T::bodyTemperature)) {
    next();
    return;
  }
  const platform::Date at = secondOf(reading.startDate());
  const auto metadata = makeHealthSampleMetadata(reading.sequenceNumber());
  const double value = storedValue(reading.temperatureInCelsius());
  Temperature copy = reading;
  auto settled = RecordWrites::make(
      1, [copy] { Temperature::setHealthAppSyncedAsync(copy, true); }, std::move(next));
  auto writer = std::make_shared<HealthAppManager>();
  auto done = [writer, done = settled->settle()](bool ok, std::optional<platform::Error> error) {
    done(ok, std::move(error));
  };
  if (remove)
    writer->deleteQuantitySamples(T::bodyTemperature, value, at, std::nullopt, metadata, done);
  else
    writer->saveQuantitySample(T::bodyTemperature, value, at, std::nullopt, metadata, done);
}

// --- Sleep ---

SleepHealthAppManager& SleepHealthAppManager::shared() {
  static SleepHealthAppManager* instance = [] {
    auto* made = new SleepHealthAppManager();
    platform::testing::registerReset("vantaline.SleepHealthAppManager", [made] { made->reset(); });
    return made;
  }();
  return *instance;
}

SleepHealthAppManager::SleepHealthAppManager() : VitalHealthAppManager("SleepHealthAppManager") {}

void SleepHealthAppManager::startObserving() {
  if (!allowed(T::sleepAnalysis))
    return;
  keepObservation(observeInsertions<Sleep>(
      nullptr, [] { SleepHealthAppManager::shared().syncToHealthApp(); }, "SleepHealthAppManager"));
}

void SleepHealthAppManager::syncToHealthApp() {
  if (!allowed(T::sleepAnalysis))
    return;
  queueOnce(isRunOf<SleepHealthAppOperation>,
            [] { return std::make_shared<SleepHealthAppOperation>(); });
}

// Without permission the night is left unmarked and `next` runs at once.
void SleepHealthAppManager::exportReading(const Sleep& night, Next next) {
  if (!allowed(T::sleepAnalysis)) {
    next();
    return;
  }
  const int64_t startDate = night.startDate();
  // Only the start date is captured, and the night is fetched again by it when the store answers.
  // If the database does not open or the night has been deleted meanwhile, the mark is skipped and
  // `next` still follows.
  auto settled = RecordWrites::make(
      1,
      [startDate] {
        auto database = Sleep::openDefaultDatabase("the health-store mark of a night");
        if (!database)
          return;
        auto stored = Sleep::fetch(startDate, *database);
        if (!stored)
          return;
        // The stored object is changed inside a write transaction; a failed one is only logged,
        // which leaves the night unmarked.
        auto written = database->write([&] { stored->setHealthAppSynced(true, *database); });
        if (!written)
          platform::Log::write(
              platform::LogLevel::Error, "SleepHealthAppManager",
              "Health-store export not marked: " + written.error().localizedDescription());
      },
      std::move(next));
  auto writer = std::make_shared<HealthAppManager>();
  // Unlike the point-in-time readings above, a night is written as a span with its own start and
  // end.
  writer->saveCategorySample(
      T::sleepAnalysis, 0, secondOf(night.startDate()), secondOf(night.endDate()),
      makeHealthSampleMetadata(night.sequenceNumber()),
      [writer, done = settled->settle()](bool ok, std::optional<platform::Error> error) {
        done(ok, std::move(error));
      });
}

}  // namespace vantaline
