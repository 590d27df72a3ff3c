/*
 * Exports days of steps, distance and energy to the health store. An activity-data notification
 * queues an operation on a serial queue; exportActivity then takes one record, writes its kinds
 * one after another, each as a batch of time slices, and marks the day as synchronised only if no
 * write failed. For the slice still in progress, a marker per kind in the user defaults remembers
 * the moment and amount reached, so that the next run writes just the increase. The mutex guards
 * the queue and the registration of the observer.
 */
#include "health/ActivityHealthAppManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "base/AppLanguage.h"
#include "base/Milliseconds.h"
#include "base/NotificationExtensions.h"
#include "base/ZKMUUIDs.h"
#include "health/ActivityHealthAppOperation.h"
#include "health/HealthAppManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"

namespace vantaline {

namespace {

using T = platform::health::SampleTypeIdentifier;

// Seconds between 1 January 1970 and 1 January 2001, the stored date's reference.
constexpr double kReferenceDate = 978307200.0;

const std::vector<T>& activityTypes() {
  static const std::vector<T> types{T::distanceWalkingRunning, T::activeEnergyBurned, T::stepCount};
  return types;
}

// One permitted kind is enough to start an export; exportActivity checks each kind again and
// passes over those not permitted.
bool anyActivityTypeAuthorised() {
  const auto& types = activityTypes();
  return std::any_of(types.begin(), types.end(),
                     [](T type) { return HealthAppManager::isSharingAuthorised(type); });
}

// A limit of one keeps two exports from overlapping, as they would read and write the same
// markers.
std::shared_ptr<platform::OperationQueue> makeQueue() {
  auto queue = platform::OperationQueue::create("ActivityHealthAppManager");
  queue->setMaxConcurrentOperationCount(1);
  return queue;
}

// What one slice writes: an amount over a window.
struct SliceWrite {
  double amount = 0;
  platform::Date from;
  platform::Date to;
};

// Decides what is left to write for a slice, or none. Take a slice from second 1000 to 1900 with
// value 100 and a marker of 40 at second 1300: the result is 60 from 1301 to 1900, or to now if
// the slice is still running. A marker outside the slice, or exactly on one of its ends, is
// ignored and the full value is written.
std::optional<SliceWrite> sliceWrite(double value,
                                     platform::Date start,
                                     platform::Date end,
                                     platform::Date now,
                                     bool current,
                                     const std::optional<ActivityPartialData>& stored) {
  // Written as a negation so that a value that is not a number is turned away along with zero and
  // negative ones.
  if (!(value > 0))
    return std::nullopt;
  SliceWrite write{value, start, end};
  if (stored && stored->date.timeIntervalSince1970 > start.timeIntervalSince1970 &&
      stored->date.timeIntervalSince1970 < end.timeIntervalSince1970) {
    // The slice was written up to the stored moment: only the increase is left.
    const double increase = value - stored->count;
    if (!(increase > 0))
      return std::nullopt;
    // Starts one second after the marker, so the new sample does not overlap the one that ended
    // there.
    write = {increase, stored->date.addingTimeInterval(1.0), end};
  }
  if (current)
    write.to = now;
  // That added second can pass the end: with a marker at 1300 and now at 1300.5, the start is
  // 1301, so the end is raised to 1301 and the window has no length.
  if (write.to.timeIntervalSince1970 < write.from.timeIntervalSince1970)
    write.to = write.from;
  return write;
}

}  // namespace

// Replaces the earlier marker of the same identifier. The date is kept as seconds since 2001, so
// 978307260 is stored as 60, and load adds the reference back. If the fields cannot be serialized,
// the earlier marker stays.
void ActivityPartialData::save() const {
  platform::Dictionary fields{
      {"identifier", platform::Value(identifier)},
      {"date", platform::Value(date.timeIntervalSince1970 - kReferenceDate)},
      {"count", platform::Value(count)}};
  auto json = platform::Json::serialize(platform::Value(fields));
  if (!json)
    return;
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value(platform::Data::fromString(*json)), key(identifier));
  defaults->synchronize();
}

// Anything malformed reads as no marker, and the slice is then written with its full value.
std::optional<ActivityPartialData> ActivityPartialData::load(const std::string& identifier) {
  auto data = platform::UserDefaults::standard()->dataForKey(key(identifier));
  if (!data)
    return std::nullopt;
  auto parsed = platform::Json::parse(data->toString());
  const auto* fields = parsed ? parsed->asDictionary() : nullptr;
  if (!fields)
    return std::nullopt;
  const auto* name = fields->get("identifier").asString();
  const auto date = fields->get("date");
  const auto count = fields->get("count");
  // Booleans are ruled out by name, so that a true or false cannot pass for a date or a count.
  if (!name || !date.isNumber() || date.isBool() || !count.isNumber() || count.isBool())
    return std::nullopt;
  return ActivityPartialData{*name, platform::Date(date.doubleValue() + kReferenceDate),
                             count.doubleValue()};
}

ActivityHealthAppManager& ActivityHealthAppManager::shared() {
  // Created once and never deleted, which keeps the captured this valid in the observer, the
  // queued blocks and the store's callbacks.
  static ActivityHealthAppManager* instance = [] {
    auto* made = new ActivityHealthAppManager();
    platform::testing::registerReset("vantaline.ActivityHealthAppManager",
                                     [made] { made->reset(); });
    return made;
  }();
  return *instance;
}

ActivityHealthAppManager::ActivityHealthAppManager() : operationQueue_(makeQueue()) {}

// Cancels what is queued and starts with a fresh queue, so operations left on the old one do not
// count towards the limit in syncToHealthApp.
void ActivityHealthAppManager::reset() {
  removeActivityUpdateObserver();
  std::lock_guard lock(mutex_);
  operationQueue_->cancelAllOperations();
  operationQueue_ = makeQueue();
}

std::shared_ptr<platform::OperationQueue> ActivityHealthAppManager::operationQueue() const {
  std::lock_guard lock(mutex_);
  return operationQueue_;
}

void ActivityHealthAppManager::syncToHealthApp() {
  if (!platform::health::HealthStore::isHealthDataAvailable() || !anyActivityTypeAuthorised())
    return;
  // Held across the count and the add, so two notifications arriving together cannot both find
  // room. The waiting operation covers changes that arrive while the first one runs, and further
  // requests are dropped.
  std::lock_guard lock(mutex_);
  // One running and one waiting at most.
  if (operationQueue_->operationCount() > 1)
    return;
  operationQueue_->addOperation(std::make_shared<ActivityHealthAppOperation>());
}

void ActivityHealthAppManager::startObserving() {
  if (!anyActivityTypeAuthorised())
    return;
  platform::DispatchQueue::main()->async([this] { addActivityUpdateObserver(); });
}

void ActivityHealthAppManager::addActivityUpdateObserver() {
  auto& center = platform::NotificationCenter::defaultCenter();
  // The check and the registration happen under one lock, so two calls cannot both find no
  // observer.
  std::lock_guard lock(mutex_);
  // One registration, however often observing starts: each one would queue its own export.
  if (center.isObserving(this, notificationname::activityDataUpdated()))
    return;
  center.addObserver(this, notificationname::activityDataUpdated(), platform::Value(), nullptr,
                     [this](const platform::Notification&) { syncToHealthApp(); });
}

void ActivityHealthAppManager::removeActivityUpdateObserver() {
  platform::NotificationCenter::defaultCenter().removeObserver(
      this, notificationname::activityDataUpdated());
}

bool ActivityHealthAppManager::isObservingActivityUpdates() const {
  return platform::NotificationCenter::defaultCenter().isObserving(
      this, notificationname::activityDataUpdated());
}

platform::Dictionary ActivityHealthAppManager::makeMetadata(const Activity& record) {
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale(appLocalizedLanguage()));
  formatter.setDateStyle(platform::DateFormatter::Style::medium);
  formatter.setTimeStyle(platform::DateFormatter::Style::none);
  // The record's time is in milliseconds, while a Date takes seconds.
  const platform::Date day(static_cast<double>(record.startDate() / 1000));
  return platform::Dictionary{{"Sequence no", platform::Value(record.sequenceNumber())},
                              {"Manufacturer", platform::Value(sdk::ZKMMakerCompanyName)},
                              {"Date", platform::Value(formatter.string(day))}};
}

// Writes the kinds the record has in a fixed order: steps, distance, energy. A failed kind does
// not stop the following ones but leaves the day unmarked. Kinds without permission are skipped
// and do not count as failures, so a record with nothing to write finishes as succeeded. next is
// called at the end in either case.
void ActivityHealthAppManager::exportActivity(const Activity& record, std::function<void()> next) {
  struct Part {
    T type;
    std::optional<std::vector<ActivityDividedData>> slices;
  };
  std::vector<Part> parts;
  if (auto steps = record.steps())
    parts.push_back({T::stepCount, steps->dividedData()});
  if (auto distance = record.distance())
    parts.push_back({T::distanceWalkingRunning, distance->dividedData()});
  if (auto calories = record.calories())
    parts.push_back({T::activeEnergyBurned, calories->dividedData()});

  struct Chain {
    Activity record;
    std::vector<Part> parts;
    platform::Date now;
    platform::Dictionary metadata;
    std::function<void()> next;
    bool succeeded = true;
  };
  // The moment is taken once, so every kind agrees on which slice is in progress, however long the
  // writes take. The chain is shared because the callbacks outlive this call.
  auto chain = std::make_shared<Chain>(Chain{record, std::move(parts), platform::Clock::now(),
                                             makeMetadata(record), std::move(next)});
  // Each part starts when the store has answered every slice of the one before.
  auto step = std::make_shared<std::function<void(size_t)>>();
  *step = [this, chain, step](size_t index) {
    // Permission is looked up when a kind's turn comes, not when the chain is built.
    while (index < chain->parts.size() &&
           !HealthAppManager::isSharingAuthorised(chain->parts[index].type))
      ++index;
    if (index >= chain->parts.size()) {
      finishActivity(chain->record, chain->succeeded, chain->next);
      *step = nullptr;  // ends the cycle of the chain holding itself
      return;
    }
    const auto& part = chain->parts[index];
    writeSlices(part.type, chain->now, *part.slices, chain->metadata,
                [chain, step, index](bool ok, std::optional<platform::Error> error) {
                  if (!ok || error)
                    chain->succeeded = false;
                  (*step)(index + 1);
                });
  };
  (*step)(0);
}

// Sends all slices without waiting between them and calls completion once, after the last answer,
// in whatever order the answers come. With three slices of which the second fails, the third
// answer still has to arrive before completion gets false and that error. An empty list completes
// at once as a success.
void ActivityHealthAppManager::writeSlices(T type,
                                           platform::Date now,
                                           const std::vector<ActivityDividedData>& slices,
                                           const platform::Dictionary& metadata,
                                           Completion completion) {
  if (slices.empty()) {
    if (completion)
      completion(true, std::nullopt);
    return;
  }
  struct Progress {
    std::mutex mutex;
    size_t finished = 0;
    size_t total = 0;
    std::optional<platform::Error> lastError;
    Completion completion;
  };
  auto progress = std::make_shared<Progress>();
  // Set before the first write, so an answer that arrives while the loop is still running cannot
  // make the batch look finished.
  progress->total = slices.size();
  progress->completion = std::move(completion);
  // Has to be called exactly once for each slice, skipped ones included; a missed call would leave
  // the chain waiting for good. When several slices fail, the last error recorded is the one
  // passed on.
  auto settle = [progress](const std::optional<platform::Error>& error) {
    std::optional<platform::Error> last;
    Completion done;
    {
      std::lock_guard lock(progress->mutex);
      if (error)
        progress->lastError = error;
      if (++progress->finished < progress->total)
        return;
      last = progress->lastError;
      done = std::move(progress->completion);
    }
    // Called after the lock is released, because it starts the next kind and may run long.
    if (done)
      done(!last, last);
  };

  const std::string identifier = platform::health::identifierText(type);
  // Read once before the loop, so a marker saved by an answer during this batch does not change
  // how the remaining slices are judged.
  const auto stored = ActivityPartialData::load(identifier);
  for (const auto& slice : slices) {
    const platform::Date start(static_cast<double>(slice.startDate() / 1000));
    const platform::Date end =
        start.addingTimeInterval(static_cast<double>(activitySliceDiffSeconds));
    const double value = slice.measurement();
    const bool current = start.timeIntervalSince1970 < now.timeIntervalSince1970 &&
                         now.timeIntervalSince1970 < end.timeIntervalSince1970;
    // Holds the slice's whole value, not the increase, because the next run subtracts it from a
    // whole value again.
    const ActivityPartialData reached{identifier, now, value};
    auto write = sliceWrite(value, start, end, now, current, stored);
    if (!write) {
      // With nothing to write, the marker of the running slice still moves to now, and the slice
      // counts as a success.
      if (current)
        reached.save();
      settle(std::nullopt);
      continue;
    }
    auto writer = std::make_shared<HealthAppManager>();
    // The callback holds the writer, which keeps it alive until the store answers.
    writer->saveQuantitySample(
        type, write->amount, write->from, write->to, metadata,
        [writer, settle, current, reached](bool ok, std::optional<platform::Error> error) {
          // What did not reach the store is offered again by the next run.
          if (current && ok && !error)
            reached.save();
          // A refusal without an error is given one here, since settle recognises failure only by
          // an error being present.
          settle(ok ? error
                    : error.value_or(platform::health::healthError(
                          static_cast<int64_t>(platform::health::HealthErrorCode::invalidArgument),
                          "The sample was not saved.")));
        });
  }
}

// The day is marked before the continuation runs, so whatever follows finds it already stored. A
// failed export leaves it unmarked, and the continuation runs even then or when the database
// cannot be opened, so that one bad day does not hold up the rest.
void ActivityHealthAppManager::finishActivity(const Activity& record,
                                              bool succeeded,
                                              const std::function<void()>& continuation) {
  if (succeeded) {
    if (auto database = Activity::openDefaultDatabase("mark a day written to the health store"))
      (void)database->writeSilently(
          [&] { Activity::storeSyncState(record, currentTimeMilliseconds(), true, *database); });
  }
  if (continuation)
    continuation();
}

}  // namespace vantaline
