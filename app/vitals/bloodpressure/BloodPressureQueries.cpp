// The class-level queries and writes of BloodPressure. Queries run on the caller's handle; the
// asynchronous fetch and save run on the transfer writer's background queue and answer on the
// main queue. Every write is silent (it notifies no change observer) and applies the sync-time
// rule of BloodPressureSyncTimeModifierCase before the reading is stored. A database that cannot
// be opened, or a write that fails, is answered as a failure (false, none, empty) and logged
// under the unit "Vantaline/BloodPressure"; it never stops the app.
#include <algorithm>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Milliseconds.h"
#include "base/NotificationExtensions.h"
#include "base/PeriodEnd.h"
#include "base/StartOfTomorrow.h"
#include "data/TransferTimes.h"
#include "data/TransferWriter.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchGroup.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureSyncTimeModifierCase.h"

namespace vantaline {

namespace bloodpressurequeries {

using platform::Value;
using platform::db::field;
using platform::db::Predicate;

constexpr const char* kUnit = "Vantaline/BloodPressure";

void logFailure(const std::string& what, const platform::Error& error) {
  platform::Log::write(platform::LogLevel::Error, kUnit, what + ": " + error.description());
}

bool isEmpty(platform::db::Database& database) {
  return !database.objects<BloodPressure>().firstObject().has_value();
}

Predicate notDeleted() {
  return field("isDeleted") != Value(true);
}

Predicate upTo(int64_t tomorrow) {
  return field("measurementLocalDate") <= Value(tomorrow);
}

Predicate noErrorCode() {
  return field("errorCode") == Value(int64_t{0});
}

Predicate noNightModeError() {
  return field("errorCodeNightMode") == Value(int64_t{0});
}

// "measurementLocalDate >= A AND measurementLocalDate <= min(B, T) AND isDeleted != true AND
// errorCode == 0", A and B the range's local times (B through the whole of the period's last
// second): the range's end and tomorrow's bound as one bound, so that the engine walks its date
// index up to the nearer of the two instead of taking either and testing the other on every row.
Predicate localRange(int64_t from, int64_t to, int64_t tomorrow) {
  return field("measurementLocalDate") >= Value(localMilliseconds(from)) &&
         upTo(std::min(localMilliseconds(periodEndThroughLastSecond(to)), tomorrow)) &&
         notDeleted() && noErrorCode();
}

std::vector<BloodPressure> toList(const platform::db::Results<BloodPressure>& results) {
  return results.toVector();
}

// Stores `reading` replacing the record of its startDate, after the sync-time rule, inside the
// write transaction open on `database`.
void storeInWrite(platform::db::Database& database,
                  BloodPressure& reading,
                  const BloodPressureSyncTimeModifierCase& modifier) {
  modifier.modifySyncTime(reading);
  if (!reading.isManaged())
    database.add(reading, platform::db::UpdatePolicy::all);
}

}  // namespace bloodpressurequeries

namespace bpq = bloodpressurequeries;

int64_t BloodPressure::tomorrowBound() {
  return startOfTomorrowLocalMilliseconds();
}

std::optional<BloodPressure> BloodPressure::fetchLatestReading(
    platform::db::Database& database,
    const platform::db::Predicate& prefix) {
  return database.objects<BloodPressure>()
      .filter(prefix && bpq::upTo(tomorrowBound()) && bpq::noErrorCode() && bpq::noNightModeError())
      .sorted("measurementLocalDate", false)
      .first();
}

std::optional<BloodPressure> BloodPressure::fetchLatestValidReading(
    platform::db::Database& database) {
  return fetchLatestReading(database, bpq::notDeleted());
}

std::optional<BloodPressure> BloodPressure::fetchLatestDeletedReading(
    platform::db::Database& database) {
  return fetchLatestReading(database, platform::db::field("isDeleted") == platform::Value(true));
}

std::optional<BloodPressure> BloodPressure::fetch(int64_t measurementLocalDate,
                                                  platform::db::Database& database) {
  return database.objects<BloodPressure>()
      .filter(platform::db::field("measurementLocalDate") == platform::Value(measurementLocalDate))
      .first();
}

std::optional<BloodPressure> BloodPressure::findReading(int64_t startDate,
                                                        bool exactMatch,
                                                        platform::db::Database& database) {
  if (exactMatch)
    return database.object<BloodPressure>(platform::Value(startDate));
  const std::string digits = std::to_string(startDate);
  for (auto reading :
       database.objects<BloodPressure>().sorted(std::vector<platform::db::SortDescriptor>{}))
    if (std::to_string(reading.startDate()).rfind(digits, 0) == 0)
      return reading;
  return std::nullopt;
}

std::optional<BloodPressure> BloodPressure::fetch(int64_t startDate) {
  auto database = platform::db::Database::open();
  if (!database) {
    bpq::logFailure("The reading could not be looked up", database.error());
    return std::nullopt;
  }
  return (*database)->object<BloodPressure>(platform::Value(startDate));
}

std::optional<BloodPressure> BloodPressure::fetchReading(const std::string& ekgID,
                                                         platform::db::Database& database) {
  return database.objects<BloodPressure>()
      .filter(bpq::notDeleted() && bpq::noErrorCode() && bpq::noNightModeError() &&
              platform::db::field("ekgID") == platform::Value(ekgID))
      .first();
}

std::optional<platform::db::Results<BloodPressure>> BloodPressure::fetchReadings(
    int64_t from,
    int64_t to,
    bool ascending,
    platform::db::Database& database) {
  if (!database.isValid() || bpq::isEmpty(database))
    return std::nullopt;
  return database.objects<BloodPressure>()
      .filter(bpq::localRange(from, to, tomorrowBound()))
      .sorted("measurementLocalDate", ascending);
}

namespace {
// The parts of the combined monitor's local name and model that combinedDeviceFilter() and
// combinedDeviceTest() look for.
constexpr std::string_view kBloodPressureQueriesCombinedNames[] = {"00000151", "00000251"};
constexpr std::string_view kBloodPressureQueriesCombinedModel = "RQ-4410T_E3";
}  // namespace

platform::db::Predicate BloodPressure::combinedDeviceFilter() {
  using platform::db::field;
  return field("deviceLocalName").contains(std::string(kBloodPressureQueriesCombinedNames[0])) ||
         field("deviceLocalName").contains(std::string(kBloodPressureQueriesCombinedNames[1])) ||
         field("deviceModel").contains(std::string(kBloodPressureQueriesCombinedModel));
}

std::optional<bool> BloodPressure::combinedDeviceTest(
    std::optional<std::string_view> deviceLocalName,
    std::optional<std::string_view> deviceModel) {
  // As the engine's OR of its three text searches: a search in a column without value is
  // unknown, which only a search that holds outweighs.
  bool unknown = false;
  auto holds = [&unknown](const std::optional<std::string_view>& text, std::string_view part) {
    if (!text) {
      unknown = true;
      return false;
    }
    return text->find(part) != std::string_view::npos;
  };
  if (holds(deviceLocalName, kBloodPressureQueriesCombinedNames[0]) ||
      holds(deviceLocalName, kBloodPressureQueriesCombinedNames[1]) ||
      holds(deviceModel, kBloodPressureQueriesCombinedModel))
    return true;
  if (unknown)
    return std::nullopt;
  return false;
}

std::optional<std::vector<BloodPressure>> BloodPressure::fetchUnlinkedDuetraReadings(
    int64_t from,
    int64_t to,
    bool ascending,
    platform::db::Database& database) {
  if (!database.isValid() || bpq::isEmpty(database))
    return std::nullopt;
  return bpq::toList(
      database.objects<BloodPressure>()
          .filter(bpq::localRange(from, to, tomorrowBound()) && bpq::noNightModeError() &&
                  platform::db::field("ekgID") == platform::Value() && combinedDeviceFilter())
          .sorted("measurementLocalDate", ascending));
}

std::optional<std::vector<BloodPressure>> BloodPressure::fetchDuetraReadings(
    platform::db::Database& database) {
  if (bpq::isEmpty(database))
    return std::nullopt;
  return bpq::toList(database.objects<BloodPressure>()
                         .filter(bpq::notDeleted() && bpq::noErrorCode() &&
                                 bpq::noNightModeError() && combinedDeviceFilter())
                         .sorted(std::vector<platform::db::SortDescriptor>{}));
}

namespace bloodpressurequeries {

Predicate validDuetraReadings(int64_t tomorrow) {
  return notDeleted() && noErrorCode() && upTo(tomorrow) && noNightModeError() &&
         BloodPressure::combinedDeviceFilter();
}

// The last answer of hasDuetraReading on this thread and what it was read at. The handle is held
// weakly: a handle that has gone answers nothing.
struct DuetraPresence {
  std::weak_ptr<platform::db::Database> handle;
  std::pair<uint64_t, int64_t> version;
  int64_t tomorrow = 0;
  bool present = false;
};

thread_local std::optional<DuetraPresence> duetraPresence;

}  // namespace bloodpressurequeries

bool BloodPressure::hasDuetraReading(platform::db::Database& database) {
  const int64_t tomorrow = tomorrowBound();
  const auto version = database.version();
  auto& known = bpq::duetraPresence;
  if (known && known->handle.lock().get() == &database && known->version == version &&
      known->tomorrow == tomorrow)
    return known->present;
  // Without an order the first match ends the read.
  const bool present = !bpq::isEmpty(database) && database.objects<BloodPressure>()
                                                      .filter(bpq::validDuetraReadings(tomorrow))
                                                      .prefix(1)
                                                      .firstObject()
                                                      .has_value();
  known = bpq::DuetraPresence{database.weak_from_this(), version, tomorrow, present};
  return present;
}

std::optional<BloodPressure> BloodPressure::fetchLatestDuetraReading(
    platform::db::Database& database) {
  if (!hasDuetraReading(database))
    return std::nullopt;
  return database.objects<BloodPressure>()
      .filter(bpq::validDuetraReadings(tomorrowBound()))
      .sorted("measurementLocalDate", false)
      .first();
}

platform::db::Predicate BloodPressure::ppwAfibFilter() {
  using platform::db::field;
  return field("deviceSeries") == platform::Value("ppw") &&
         field("atrialFibrillationDetection") > platform::Value(int64_t{0});
}

void BloodPressure::fetchValidReadingsAsync(
    bool ascending,
    std::function<void(std::vector<BloodPressure>)> completion) {
  fetchValidReadingsAsync(ValidReadingsQuery{.ascending = ascending}, std::move(completion));
}

namespace bloodpressurequeries {

// The readings that match `predicate` as detached copies, ordered as `ascending` and cut at
// `limit` asks, read on this thread's handle.
std::vector<BloodPressure> detachedReadings(platform::db::Database& database,
                                            const Predicate& predicate,
                                            std::optional<bool> ascending,
                                            std::optional<size_t> limit) {
  std::vector<BloodPressure> readings;
  {
    auto selected = database.objects<BloodPressure>().filter(predicate);
    if (ascending)
      selected = selected.sorted("measurementLocalDate", *ascending);
    if (limit)
      selected = selected.prefix(*limit);
    readings = std::move(selected).toVector();
  }  // the results' own list goes: each reading is then the only holder of its record
  std::vector<BloodPressure> copies;
  copies.reserve(readings.size());
  for (auto& reading : readings) {
    // The record itself becomes the detached copy (nothing is copied).
    copies.emplace_back(std::move(reading).detachedCopy());
    // The member lists are stored as text and decoded at their first read; the history's
    // averages read every one of them, so they are decoded here rather than on the main queue.
    (void)copies.back().value(BloodPressure::kQuorel);
  }
  return copies;
}

// A long ordered list is read in parts, each on its own thread and handle: the parts are ranges
// of measurementLocalDate (the sort field), so a part holds every reading of its dates, in the
// order the whole query gives them, and the parts put end to end give the whole list. (A reading
// without a date never matches: the predicate holds upTo(tomorrow).) Two parts: the read is
// mostly allocation and decoding, and with two cores to share, four threads (each with its own
// handle and allocation arena) took longer than two.
constexpr size_t kValidReadingParts = 2;

// `undated` is the predicate without its date bound upTo(tomorrow): a part other than the last has
// its own upper bound, below tomorrow, and is read with that one alone (the engine ranges over
// its date index by one upper bound: with both, the first part was read up to tomorrow, every row
// of the later parts included, and filtered row by row).
std::vector<BloodPressure> detachedReadingsInParts(platform::db::Database& database,
                                                   const Predicate& undated,
                                                   bool ascending,
                                                   int64_t tomorrow) {
  const Predicate predicate = undated && upTo(tomorrow);
  const auto first = database.objects<BloodPressure>()
                         .filter(predicate)
                         .sorted("measurementLocalDate", true)
                         .first();
  if (!first)
    return detachedReadings(database, predicate, ascending, std::nullopt);
  // Every matching reading lies in [low, tomorrow] (the predicate holds upTo(tomorrow)).
  const int64_t low = first->measurementLocalDate();
  const int64_t high = std::max(low, tomorrow);
  const auto span = static_cast<uint64_t>(high) - static_cast<uint64_t>(low);
  // Part k holds [bounds[k], bounds[k + 1]); the last one ends after `high`.
  std::vector<int64_t> bounds;
  for (size_t k = 0; k < kValidReadingParts; ++k)
    bounds.push_back(
        static_cast<int64_t>(static_cast<uint64_t>(low) + span / kValidReadingParts * k));
  // bounds[k + 1] <= high == tomorrow (low is a matching reading's date, so low <= tomorrow).
  auto partPredicate = [&](size_t k) {
    auto p = undated && field("measurementLocalDate") >= Value(bounds[k]);
    if (k + 1 < kValidReadingParts)
      return p && field("measurementLocalDate") < Value(bounds[k + 1]);
    return p && upTo(tomorrow);
  };
  struct Part {
    std::vector<BloodPressure> readings;
    std::exception_ptr failure;
    std::optional<platform::Error> openError;
  };
  std::vector<Part> parts(kValidReadingParts);
  platform::DispatchGroup group;
  for (size_t k = 1; k < kValidReadingParts; ++k) {
    group.enter();
    platform::DispatchQueue::global()->async([&group, &parts, k, p = partPredicate(k), ascending] {
      try {
        if (auto handle = platform::db::Database::open())
          parts[k].readings = detachedReadings(**handle, p, ascending, std::nullopt);
        else
          parts[k].openError = handle.error();
      } catch (...) {
        parts[k].failure = std::current_exception();
      }
      group.leave();
    });
  }
  try {
    parts[0].readings = detachedReadings(database, partPredicate(0), ascending, std::nullopt);
  } catch (...) {
    parts[0].failure = std::current_exception();
  }
  group.wait();
  for (auto& part : parts) {
    if (part.failure)
      std::rethrow_exception(part.failure);
    // A part that could not open its own handle is read here.
    if (part.openError)
      return detachedReadings(database, predicate, ascending, std::nullopt);
  }
  size_t total = 0;
  for (const auto& part : parts)
    total += part.readings.size();
  std::vector<BloodPressure> all;
  all.reserve(total);
  auto append = [&all](std::vector<BloodPressure>& list) {
    std::move(list.begin(), list.end(), std::back_inserter(all));
  };
  for (size_t n = 0; n < kValidReadingParts; ++n)
    append(parts[ascending ? n : kValidReadingParts - 1 - n].readings);
  return all;
}

}  // namespace bloodpressurequeries

void BloodPressure::fetchValidReadingsAsync(
    ValidReadingsQuery query,
    std::function<void(std::vector<BloodPressure>)> completion) {
  TransferWriter::queue()->async(
      [query = std::move(query), completion = std::move(completion)]() mutable {
        std::vector<BloodPressure> copies;
        if (auto database = platform::db::Database::open()) {
          const int64_t tomorrow = tomorrowBound();
          auto filtered = [&query](platform::db::Predicate p) {
            return query.filter ? p && *query.filter : p;
          };
          if (query.ascending && !query.limit) {
            const auto undated =
                filtered(bpq::notDeleted() && bpq::noErrorCode() && bpq::noNightModeError());
            copies = bpq::detachedReadingsInParts(**database, undated, *query.ascending, tomorrow);
          } else {
            const auto predicate = filtered(bpq::notDeleted() && bpq::noErrorCode() &&
                                            bpq::upTo(tomorrow) && bpq::noNightModeError());
            copies = bpq::detachedReadings(**database, predicate, query.ascending, query.limit);
          }
        } else {
          bpq::logFailure("The readings could not be read", database.error());
        }
        platform::DispatchQueue::main()->async(
            [copies = std::move(copies), completion = std::move(completion)]() mutable {
              if (completion)
                completion(std::move(copies));
            });
      });
}

void BloodPressure::saveAsync(const BloodPressure& reading, std::function<void(bool)> completion) {
  TransferWriter::runInBackground(
      [copy = BloodPressure(reading.detachedCopy())](platform::db::Database& database) mutable {
        const auto modifier = BloodPressureSyncTimeModifierCase::make(database.shared_from_this());
        return database.writeSilently([&] { bpq::storeInWrite(database, copy, modifier); });
      },
      [completion = std::move(completion)](platform::Result<void> committed) {
        if (!committed)
          bpq::logFailure("A reading was not stored", committed.error());
        platform::DispatchQueue::main()->async([completion, stored = committed.has_value()] {
          if (completion)
            completion(stored);
        });
      });
}

std::optional<BloodPressure> BloodPressure::updateNotes(
    const std::string& notes,
    BloodPressure reading,
    const BloodPressureSyncTimeModifierCase& modifier,
    platform::db::Database& database) {
  // The note goes onto the reading as it is stored now: what was written or came down since the
  // caller read it (another phone's symptoms, a deletion) stays. A reading deleted meanwhile takes
  // no note: writing the caller's copy would bring it back.
  bool deletedMeanwhile = false;
  auto written = database.writeSilently([&] {
    if (!reading.isManaged())
      if (auto stored = database.object<BloodPressure>(platform::Value(reading.startDate()))) {
        if (stored->isDeleted() && !reading.isDeleted()) {
          deletedMeanwhile = true;
          return;
        }
        reading = BloodPressure(stored->detachedCopy());
      }
    reading.setUpdatedTimestamp(currentTimeMilliseconds());
    reading.setNotes(notes);
    bpq::storeInWrite(database, reading, modifier);
  });
  if (!written) {
    bpq::logFailure("The note was not stored", written.error());
    return std::nullopt;
  }
  if (deletedMeanwhile) {
    platform::Log::write(platform::LogLevel::Error, bpq::kUnit,
                         "The note was not stored: the reading was deleted meanwhile");
    return std::nullopt;
  }
  return reading;
}

bool BloodPressure::markDeleted(BloodPressure reading,
                                const BloodPressureSyncTimeModifierCase& modifier,
                                platform::db::Database& database) {
  // Observers hear of the deletion as of any other write.
  auto written = database.write([&] {
    reading.setUpdatedTimestamp(currentTimeMilliseconds());
    reading.setIsDeleted(true);
    reading.setIsHealthAppSynced(false);
    bpq::storeInWrite(database, reading, modifier);
  });
  if (!written)
    bpq::logFailure("The deletion was not stored", written.error());
  return written.has_value();
}

void BloodPressure::markUploaded(BloodPressure& reading,
                                 int64_t syncTimestamp,
                                 bool clearHistoric,
                                 bool clearHealthAppHistoric,
                                 const BloodPressureSyncTimeModifierCase& useCase) {
  if (clearHistoric)
    reading.setIsHistoricData(false);
  reading.setSyncTimestamp(syncTimestamp);
  if (clearHealthAppHistoric)
    reading.setIsHealthAppHistoricData(false);
  useCase.modifySyncTime(reading);
}

void BloodPressure::setHealthAppSyncedAsync(const BloodPressure& reading,
                                            bool synced,
                                            std::function<void(bool)> completion) {
  if (!fetch(reading.startDate())) {
    if (completion)
      completion(false);
    return;
  }
  const int64_t startDate = reading.startDate();
  auto answer = std::make_shared<bool>(false);
  TransferWriter::runInBackground(
      [startDate, synced, answer](platform::db::Database& database) -> platform::Result<void> {
        auto stored = database.object<BloodPressure>(platform::Value(startDate));
        if (!stored)
          return {};  // removed meanwhile: nothing to write, answered false
        const auto modifier = BloodPressureSyncTimeModifierCase::make(database.shared_from_this());
        auto written = database.writeSilently([&] {
          stored->setIsHealthAppSynced(synced);
          modifier.modifySyncTime(*stored);
        });
        *answer = written.has_value();
        return written;
      },
      [answer, completion = std::move(completion)](platform::Result<void> committed) {
        if (!committed)
          bpq::logFailure("The health-store state was not stored", committed.error());
        platform::DispatchQueue::main()->async([answer, completion] {
          if (completion)
            completion(*answer);
        });
      });
}

void BloodPressure::postReadingsChanged(const std::function<void()>& then) {
  postVitalDataChanged({VitalDataCategory::bloodPressure});
  if (then)
    then();
}

}  // namespace vantaline
