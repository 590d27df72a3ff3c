/*
 * Stores temperature readings from downloads, device transfers and migration, and reads them back
 * for upload, display and the graph; it also changes the user's unit. The reading methods open the
 * database at each call and answer a failed open with an empty result or false. Upload takes two
 * steps: fetchUnsyncedReadings registers with PendingSync what it hands out, and markUploaded
 * later passes the results to PendingSync under the same kind.
 */
#include "vitals/temperature/TemperatureDataManager.h"

#include "base/Milliseconds.h"
#include "data/BloodOxygen.h"
#include "data/DownloadedRecords.h"
#include "data/PendingSync.h"
#include "data/RealmProvider.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "ui/LastSyncTimestamp.h"
#include "user/UserProfileManager.h"
#include "vitals/temperature/TemperatureAHDBRepository.h"
#include "vitals/temperature/TemperatureDBRepository.h"
#include "vitals/temperature/TemperatureNHDBRepository.h"

namespace vantaline {

namespace {

using platform::Value;
using platform::db::Database;

// Shared by fetchUnsyncedReadings and markUploaded, so that readings are handed out and marked
// synced under one kind.
const SyncKind& temperatureSyncKind() {
  static const SyncKind kind{"Temperature", "startDate", "measurementDate"};
  return kind;
}

const platform::Logger& temperatureManagerLog() {
  static const platform::Logger log("Vantaline/Temperature");
  return log;
}

// A tenth of a day, by which the graph's window widens when it holds no reading.
constexpr int64_t kWindowWidening = 8'640'000;

// One walk of saveReadings: the readings left and whether every save so far committed.
struct ReadingWalk : std::enable_shared_from_this<ReadingWalk> {
  std::vector<Temperature> readings;
  size_t next = 0;
  // Stays true for an empty list and for dropped duplicates. One failed save or open turns it
  // false for good, though the walk still goes on to the end.
  bool allCommitted = true;
  std::function<void(bool)> done;

  // Drops the duplicates up to the next save, starts it, and goes on when it answers.
  void resume() {
    // Opened again on each round. A round starts only once the save before it has answered, so a
    // reading repeated later in the list is looked up after the first one's save.
    auto database = BloodOxygen::openDefaultDatabase("readings to save");
    while (next < readings.size()) {
      Temperature& reading = readings[next++];
      if (!database) {
        // Without a database the loop runs through the remaining readings unsaved, and done gets
        // false.
        allCommitted = false;
        continue;
      }
      // A reading already stored under this local time is skipped and does not count as a failure.
      if (Temperature::fetch(reading.measurementLocalDate(), *database))
        continue;
      std::optional<Temperature> toSave;
      if (auto stored = Temperature::first(reading.startDate(), *database)) {
        // Same moment under another local time: the stored values stay and go up again.
        Temperature copy(stored->detachedCopy());
        copy.setUpdatedTimestamp(currentTimeMilliseconds());
        copy.setSyncTimestamp(0);
        toSave = copy;
      } else {
        toSave = reading;
      }
      // The captured self keeps the walk alive, since saveReadings gives up its own pointer on
      // return. The walk must therefore be owned by a shared_ptr.
      Temperature::saveAsync(*toSave, [self = shared_from_this()](bool committed) {
        self->allCommitted = self->allCommitted && committed;
        self->resume();
      });
      // Leaves with one save under way; its callback resumes at next. Going on to the end here
      // would call done too early.
      return;
    }
    if (done)
      done(allCommitted);
  }
};

// The readings waiting for upload, from the selection asked for: the changed ones (historic or
// not), else the historic ones or the others.
std::optional<std::vector<Temperature>> pendingReadings(
    const std::shared_ptr<platform::db::Database>& database,
    int64_t limit,
    bool historic,
    bool changedOnly) {
  const int64_t since = lastSyncTimestamp(VitalDataCategory::temperature);
  auto provider = std::make_shared<RealmProvider>(database);
  // changedOnly wins over historic: with both true, the changed readings are fetched.
  if (changedOnly)
    return TemperatureAHDBRepository(provider).fetchUnsyncedRecords(limit, since);
  if (historic)
    return TemperatureDBRepository(provider).fetchUnsyncedRecords(limit, since);
  return TemperatureNHDBRepository(provider).fetchUnsyncedRecords(limit, since);
}

}  // namespace

TemperatureDataManager& TemperatureDataManager::shared() {
  // Never deleted, so the reference stays valid even while other statics are destroyed at exit.
  static TemperatureDataManager* manager = new TemperatureDataManager;
  return *manager;
}

std::any TemperatureDataManager::latestReading() {
  auto database = BloodOxygen::openDefaultDatabase("latest reading");
  if (!database)
    return {};
  auto latest = Temperature::fetchValidReadings(*database);
  return latest ? std::any(*latest) : std::any();
}

// Handles the dictionaries first, then the models. The return value tells whether there was
// anything to store, not whether it was stored; the outcome goes to written.
bool TemperatureDataManager::saveDownloadedReadings(
    const std::vector<TemperatureVitalDataModel>& models,
    const platform::Array& dictionaries,
    const std::optional<platform::Dictionary>& deviceInfo,
    bool markSynced,
    TransferWriter::Completion written) {
  // Models count only together with a device info. Otherwise just the dictionaries are handled,
  // and written is called before the method returns.
  const bool transfer = deviceInfo && !models.empty();
  bool downloadFailed = false;
  if (!dictionaries.empty()) {
    const int64_t now = currentTimeMilliseconds();
    auto database = BloodOxygen::openDefaultDatabase("downloaded readings");
    std::vector<DownloadedRecord> records;
    for (const auto& item : dictionaries) {
      const auto* dictionary = item.asDictionary();
      if (!dictionary)
        continue;
      Temperature reading(*dictionary);
      const auto modified = DownloadedRecords::cloudModified(*dictionary);
      // The cloud's copy changed after the stored one: it carries the cloud's time of change.
      if (modified && database && reading.startDate() != 0) {
        const auto stored = Temperature::first(reading.startDate(), *database);
        // Only a strictly later cloud time is taken: with 1000 stored, 1500 is set, while 1000
        // leaves the reading's own time.
        if (stored && *modified > stored->updatedTimestamp())
          reading.setUpdatedTimestamp(*modified);
      }
      if (markSynced)
        reading.setSyncTimestamp(now);
      // A reading without a start moment is still stored, but as deleted; the models below follow
      // the same rule.
      if (reading.startDate() == 0)
        reading.setIsDelete(true);
      records.push_back({reading, modified});
    }
    // The flag is a local read just below, so save must have set it by the time it returns.
    DownloadedRecords::save(std::move(records), &downloadFailed);
  }
  if (!transfer) {
    if (written)
      written(downloadFailed
                  ? platform::Result<void>(platform::fail(DownloadedRecords::notStoredError()))
                  : platform::Result<void>());
    return !dictionaries.empty();
  }
  std::vector<Temperature> readings;
  readings.reserve(models.size());
  for (const auto& model : models) {
    Temperature reading(model, deviceInfo);
    if (reading.startDate() == 0)
      reading.setIsDelete(true);
    readings.push_back(std::move(reading));
  }
  TransferWriter::runInBackground(
      [readings = std::move(readings)](Database& database) mutable {
        // One write covers the whole transfer. The closure owns the readings, as the local vector
        // ends with this method, and is mutable so that add gets them non-const.
        return database.writeSilently([&] {
          for (auto& reading : readings)
            database.add(reading, platform::db::UpdatePolicy::all);
        });
      },
      [written = std::move(written)](platform::Result<void> result) {
        if (!result)
          temperatureManagerLog().error("A transfer's readings were not stored: " +
                                        result.error().localizedDescription());
        if (written)
          written(std::move(result));
      });
  return true;
}

void TemperatureDataManager::saveReadings(std::vector<Temperature> readings,
                                          std::function<void(bool)> completion) {
  auto walk = std::make_shared<ReadingWalk>();
  walk->readings = Temperature::unmanagedCopies(readings);
  walk->done = std::move(completion);
  // With an empty list, completion is called with true before this returns.
  walk->resume();
}

void TemperatureDataManager::saveMigratedReadings(const std::vector<Temperature>& readings,
                                                  TransferWriter::Completion written) {
  // Told apart by their moment: two readings of the hour repeated when daylight saving ends share
  // a local time.
  TransferWriter::writeCopiesInBackground(readings, std::string("startDate"), std::move(written));
}

platform::Array TemperatureDataManager::fetchUnsyncedReadings(int64_t limit,
                                                              bool historic,
                                                              bool changedOnly) {
  platform::Array out;
  if (limit == 0)
    return out;
  auto database = BloodOxygen::openDefaultDatabase("readings to upload");
  if (!database)
    return out;
  auto found = pendingReadings(database, limit, historic, changedOnly);
  if (!found)
    return out;
  const auto& pending = *found;
  out.reserve(pending.size());
  for (const auto& reading : pending) {
    // The change time registered here and the dictionary come from the same reading, so both
    // describe one state of it.
    PendingSync::handOut(temperatureSyncKind().kind, Value(reading.startDate()),
                         reading.updatedTimestamp());
    out.push_back(Value(reading.uploadDictionary()));
  }
  return out;
}

bool TemperatureDataManager::hasUnsyncedReadings() {
  auto database = BloodOxygen::openDefaultDatabase("readings to upload");
  if (!database)
    return false;
  // One reading is enough for an answer. Only the selection that is neither historic nor
  // changed-only is asked.
  auto found = pendingReadings(database, 1, false, false);
  return found && !found->empty();
}

void TemperatureDataManager::markUploaded(const platform::Array& results) {
  PendingSync::markSynced(temperatureSyncKind(), results);
}

std::vector<Temperature> TemperatureDataManager::fetchReadings(platform::Date from,
                                                               platform::Date to,
                                                               bool ascending) {
  auto database = BloodOxygen::openDefaultDatabase("readings of a period");
  if (!database)
    return {};
  // A failed query gives the same empty list as a period without readings.
  return Temperature::readings(milliseconds(from), milliseconds(to), ascending, *database)
      .value_or(std::vector<Temperature>());
}

// Expects readings in ascending local time, since it takes limits from both ends and neighbours by
// index. The result holds the readings from from to to, both included, plus one on either side:
// with readings at 10, 20, 30 and 40, a window of 15 to 35 gives all four.
std::vector<Temperature> TemperatureDataManager::windowReadings(
    int64_t from,
    int64_t to,
    const std::vector<Temperature>& readings) {
  if (readings.empty())
    return {};
  const int64_t first = readings.front().measurementLocalDate();
  const int64_t last = readings.back().measurementLocalDate();
  // Runs at most twice for an ascending list: a widened window that reaches past both ends holds
  // every reading. With a window of 100,000,000 to 186,400,000, a lone reading at 190,000,000 is
  // found once the end moves to 195,040,000; one at 200,000,000 gives an empty result. So does an
  // overflow.
  while (true) {
    std::vector<Temperature> window;
    for (const auto& reading : readings) {
      const int64_t at = reading.measurementLocalDate();
      if (from <= at && at <= to)
        window.push_back(reading);
    }
    if (!window.empty()) {
      auto indexOf = [&](int64_t at) {
        for (size_t i = 0; i < readings.size(); ++i)
          if (readings[i].measurementLocalDate() == at)
            return i;
        return readings.size();
      };
      const size_t head = indexOf(window.front().measurementLocalDate());
      // Index 0 has no earlier neighbour, and readings.size() stands for not found.
      if (head >= 1 && head < readings.size())
        window.insert(window.begin(), readings[head - 1]);
      const size_t tail = indexOf(window.back().measurementLocalDate());
      if (tail + 1 < readings.size())
        window.push_back(readings[tail + 1]);
      return window;
    }
    // Nothing inside: widen while the whole list lies within the wider window.
    if (__builtin_sub_overflow(from, kWindowWidening, &from) ||
        __builtin_add_overflow(to, kWindowWidening, &to) || !(first > from && last < to))
      return {};
  }
}

bool TemperatureDataManager::toggleTemperatureUnit() {
  auto stored = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!stored)
    return false;
  // Unit 0 becomes 1, and any other value becomes 0.
  return setTemperatureUnit(stored->temperatureUnit() == 0 ? 1 : 0);
}

bool TemperatureDataManager::setTemperatureUnit(int64_t unit) {
  auto stored = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!stored)
    return false;
  // The unit is set on a detached copy, which saveUserProfile then stores. False means no profile
  // or a failed save.
  UserProfile profile(stored->detachedCopy());
  profile.setTemperatureUnit(unit);
  return UserProfileManager::saveUserProfile(profile).has_value();
}

}  // namespace vantaline
