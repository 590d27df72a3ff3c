// The queries, saving and mutators of EKGRecord.
#include <algorithm>

#include "base/Milliseconds.h"
#include "base/PeriodEnd.h"
#include "base/StartOfTomorrow.h"
#include "data/EKGRecord.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGRecordParts.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace ekgrecordqueries {

using platform::db::FieldRef;
using Records = std::optional<std::vector<EKGRecord>>;

// Deleted recordings stay in the table with a flag, so each query has to leave them out itself.
// The find() methods do not use this and can return a deleted one.
platform::db::Predicate notDeleted() {
  return FieldRef("isDeleted") != platform::Value(true);
}

// Recordings measured, on the local wall clock, not after the start of tomorrow: a recording dated
// ahead by a device with a wrong clock is never the latest nor listed.
platform::db::Predicate upToTomorrow() {
  // The bound is computed when the predicate is built. A result kept past midnight still uses the
  // old one, so the query has to be built again to move it.
  return FieldRef("measurementLocalDate") <= platform::Value(startOfTomorrowLocalMilliseconds());
}

// From `from` through the period's end `to` (its whole last second), on the local wall clock.
platform::db::Predicate inRange(int64_t from, int64_t to) {
  // The end is first extended to its whole last second and then moved to the local clock, because
  // the stored field it is compared with is local. The start needs just the second step.
  const int64_t through = Utilities::localTimestamp(periodEndThroughLastSecond(to));
  return FieldRef("measurementLocalDate") >= platform::Value(Utilities::localTimestamp(from)) &&
         FieldRef("measurementLocalDate") <= platform::Value(through) && upToTomorrow();
}

// The device filter: the combined monitor's recorder, or any other; a record without device never
// passes. It compares the device type stored beside the embedded device.
platform::db::Predicate ofDevice(bool tessaroOnly) {
  const platform::Value tessaro(KVQDeviceTypeTessaroOne);
  if (tessaroOnly)
    return FieldRef("deviceType") == tessaro;
  return FieldRef("deviceType") != platform::Value() && FieldRef("deviceType") != tessaro;
}

// Turns "no rows" into none for the queries whose callers expect that; records() over a range and
// filteredRecords() decide this differently.
Records noneWhenEmpty(std::vector<EKGRecord> records) {
  if (records.empty())
    return std::nullopt;
  return records;
}

void logUnopened(const platform::Error& error) {
  platform::Log::write(platform::LogLevel::Error, "EKGRecord",
                       "The database could not be opened: " + error.localizedDescription());
}

}  // namespace ekgrecordqueries

// Covers recordings of every device and does not apply upToTomorrow(), so one dated far ahead does
// appear here, though latestRecord() passes over it.
std::optional<std::vector<EKGRecord>> EKGRecord::activeRecords(bool ascending,
                                                               platform::db::Database& database) {
  return ekgrecordqueries::noneWhenEmpty(database.objects<EKGRecord>()
                                             .filter(ekgrecordqueries::notDeleted())
                                             .sorted("measurementLocalDate", ascending)
                                             .toVector());
}

std::optional<std::vector<EKGRecord>> EKGRecord::activeResults(bool ascending,
                                                               platform::db::Database& database) {
  return activeRecords(ascending, database);
}

std::optional<EKGRecord> EKGRecord::find(const std::string& uuid,
                                         platform::db::Database& database) {
  return database.objects<EKGRecord>()
      .filter(platform::db::FieldRef("uuid") == platform::Value(uuid))
      .first();
}

// Nothing sorts the matches, so if two recordings share a creation date, callers must not count on
// which of them is returned.
std::optional<EKGRecord> EKGRecord::find(int64_t createdDate, platform::db::Database& database) {
  return database.objects<EKGRecord>()
      .filter(platform::db::FieldRef("createdDate") == platform::Value(createdDate))
      .first();
}

// Neither sorted nor limited by date; a caller that needs an order has to add it to the result.
platform::db::Results<EKGRecord> EKGRecord::recordResults(bool tessaroOnly,
                                                          platform::db::Database& database) {
  return database.objects<EKGRecord>().filter(ekgrecordqueries::notDeleted() &&
                                              ekgrecordqueries::ofDevice(tessaroOnly));
}

std::optional<std::vector<EKGRecord>> EKGRecord::records(bool tessaroOnly,
                                                         platform::db::Database& database) {
  return ekgrecordqueries::noneWhenEmpty(recordResults(tessaroOnly, database).toVector());
}

std::optional<EKGRecord> EKGRecord::latestRecord(bool tessaroOnly,
                                                 platform::db::Database& database) {
  // The descending sort has to come before first(), which would otherwise return some matching
  // recording and not the newest.
  return database.objects<EKGRecord>()
      .filter(ekgrecordqueries::notDeleted() && ekgrecordqueries::upToTomorrow() &&
              ekgrecordqueries::ofDevice(tessaroOnly))
      .sorted("measurementLocalDate", false)
      .first();
}

std::optional<std::vector<EKGRecord>> EKGRecord::records(int64_t from,
                                                         int64_t to,
                                                         bool ascending,
                                                         platform::db::Database& database) {
  // None means the table holds no recording at all, and deleted ones count as present here. A
  // range that matches nothing gives an empty vector instead, so callers have to handle both.
  if (!database.isValid() || database.objects<EKGRecord>().isEmpty())
    return std::nullopt;
  return database.objects<EKGRecord>()
      .filter(ekgrecordqueries::inRange(from, to) && ekgrecordqueries::notDeleted())
      .sorted("measurementLocalDate", ascending)
      .toVector();
}

namespace ekgrecordqueries {

// The common base of the filtered queries. filteredResults() narrows it and filteredRecords() uses
// it alone to see whether the device has recordings left, so both must keep using the same
// condition.
platform::db::Predicate active(bool tessaroOnly) {
  return notDeleted() && ofDevice(tessaroOnly);
}

}  // namespace ekgrecordqueries

platform::db::Results<EKGRecord> EKGRecord::filteredResults(
    bool ascending,
    std::optional<int64_t> from,
    std::optional<int64_t> to,
    std::optional<bool> starredOnly,
    std::optional<bool> guestUser,
    const std::optional<std::string>& determination,
    std::optional<bool> withOverReads,
    bool tessaroOnly,
    platform::db::Database& database) {
  platform::db::Predicate predicate = ekgrecordqueries::active(tessaroOnly);
  // The range applies just when both ends are given; with one of them the dates are not limited.
  // The bound at tomorrow comes with inRange(), so without a range it is not applied either.
  if (from && to)
    predicate = predicate && ekgrecordqueries::inRange(*from, *to);
  // Any given value of the star switch keeps only starred records.
  if (starredOnly)
    predicate = predicate && platform::db::FieldRef("starredByUser") == platform::Value(true);
  // Three cases: not given keeps everyone's recordings, true keeps the guests', and false keeps
  // those not marked as a guest's.
  if (guestUser)
    predicate =
        predicate && (*guestUser ? platform::db::FieldRef("isGuestUser") == platform::Value(true)
                                 : platform::db::FieldRef("isGuestUser") != platform::Value(true));
  // The determination is stored lower-cased beside the analysis.
  if (determination)
    predicate = predicate && platform::db::FieldRef("determination") ==
                                 platform::Value(ekgparts::asciiLowered(*determination));
  // The over-reads are stored as JSON text: the engine leaves out the empty lists ("[]"), and each
  // row left is checked on its decoded list by the caller.
  if (withOverReads)
    predicate = predicate && platform::db::FieldRef("overReads") != platform::Value("[]");
  return database.objects<EKGRecord>().sorted("measurementLocalDate", ascending).filter(predicate);
}

std::optional<std::vector<EKGRecord>> EKGRecord::filteredRecords(
    bool ascending,
    std::optional<int64_t> from,
    std::optional<int64_t> to,
    std::optional<bool> starredOnly,
    std::optional<bool> guestUser,
    const std::optional<std::string>& determination,
    std::optional<bool> withOverReads,
    bool tessaroOnly,
    platform::db::Database& database) {
  if (!database.isValid())
    return std::nullopt;
  auto matching = filteredResults(ascending, from, to, starredOnly, guestUser, determination,
                                  withOverReads, tessaroOnly, database)
                      .toVector();
  // Completes the rough test made by the engine in filteredResults(). As with the star switch, the
  // value itself is not looked at: false also keeps just the recordings with over-reads. It must
  // run before the emptiness test below, which judges the final list.
  if (withOverReads)
    std::erase_if(matching, [](const EKGRecord& r) { return r.overReads().empty(); });
  // None when no record of the device is left at all.
  if (matching.empty() &&
      database.objects<EKGRecord>().filter(ekgrecordqueries::active(tessaroOnly)).isEmpty())
    return std::nullopt;
  // May be empty: with three recordings of the device and none starred, a query for starred ones
  // gives an empty vector, while a device without recordings gives none.
  return matching;
}

std::optional<std::vector<EKGRecord>> EKGRecord::recordsWithoutImage(std::optional<int64_t> from,
                                                                     std::optional<int64_t> to) {
  auto database = platform::db::Database::open();
  if (!database) {
    ekgrecordqueries::logUnopened(database.error());
    return std::nullopt;
  }
  auto inRange = records(from.value_or(0), to.value_or(0), true, **database);
  if (!inRange)
    return std::nullopt;
  // The lambda returns true for recordings to drop. Kept are those that have a configuration, no
  // image yet and the file their filter type selects.
  std::erase_if(*inRange, [](const EKGRecord& r) {
    auto config = r.config();
    if (!config || r.ekgImage())
      return true;
    // The filter type decides which path counts: with type 2 and just an enhanced file the
    // recording is dropped, since the file to be shown is missing. A type other than 1 or 2 makes
    // both tests false and drops it too.
    const bool original = config->filterType() == 2 && !r.originalPath().empty();
    const bool enhanced = config->filterType() == 1 && !r.enhancedPath().empty();
    return !original && !enhanced;
  });
  return inRange;
}

std::vector<EKGRecord> EKGRecord::recordsPendingHealthExport() {
  auto database = platform::db::Database::open();
  // A failure to open is logged and gives an empty list, so to the caller it looks the same as
  // nothing to export.
  if (!database) {
    ekgrecordqueries::logUnopened(database.error());
    return {};
  }
  return (*database)
      ->objects<EKGRecord>()
      .filter(platform::db::FieldRef("isHealthAppSynced") != platform::Value(true) &&
              ekgrecordqueries::notDeleted() &&
              platform::db::FieldRef("measurementLocalDate") <=
                  platform::Value(startOfTomorrowMilliseconds()))
      .toVector();
}

// --- Saving ---

std::optional<EKGRecord> EKGRecord::save(EKGRecord record) {
  auto database = platform::db::Database::open();
  if (!database) {
    ekgrecordqueries::logUnopened(database.error());
    return std::nullopt;
  }
  // One lambda serves both paths below. It captures the record by reference, so it must run before
  // the record is returned.
  auto add = [&] { (*database)->add(record, platform::db::UpdatePolicy::all); };
  // Joins a transaction that is already running and leaves the commit to whoever began it. The
  // returned record then says nothing about whether that commit succeeds.
  if ((*database)->isInWriteTransaction()) {
    add();
    return record;
  }
  if (!(*database)->write(add))
    return std::nullopt;
  return record;
}

std::optional<EKGRecord> EKGRecord::save(EKGRecord record, bool markSynced) {
  // The clock is read once so that a synced recording gets equal update and sync times. Two
  // readings could differ and make it look changed after its sync. A sync time of 0 stands for not
  // synced.
  const int64_t now = currentTimeMilliseconds();
  record.setUpdatedTimestamp(now);
  record.setSyncTimestamp(markSynced ? now : 0);
  return save(std::move(record));
}

std::optional<EKGRecord> EKGRecord::saveFromCloud(const platform::Dictionary& dictionary,
                                                  bool markSynced) {
  // The saving overload sets both timestamps anew, so values for them in the dictionary do not
  // survive.
  return save(fromCloudDictionary(dictionary), markSynced);
}

// --- Mutators ---

void EKGRecord::setHealthAppSynced(bool synced, platform::db::Database& database) {
  // The one mutator here that does not call stamp(): the flag records the state of the health
  // export and is not an edit of the recording. Like the others taking a database, it calls add()
  // without the write() that save() puts around it, so the transaction is left to the caller.
  setIsHealthAppSynced(synced);
  database.add(*this, platform::db::UpdatePolicy::all);
}

// For changes already made through the plain setters: stamps the recording and stores it as it
// stands.
void EKGRecord::markModified(platform::db::Database& database) {
  stamp();
  database.add(*this, platform::db::UpdatePolicy::all);
}

void EKGRecord::updateNotes(const std::string& text, platform::db::Database& database) {
  stamp();
  setNotes(text);
  database.add(*this, platform::db::UpdatePolicy::all);
}

void EKGRecord::setInverted(bool inverted, platform::db::Database& database) {
  stamp();
  // evaluationResult() hands out an optional of its own, so the changed evaluation has to be set
  // back or the flag would be lost. Without an evaluation there is nowhere to keep the flag, and
  // just the stamp is stored.
  if (auto evaluation = evaluationResult()) {
    evaluation->setIsInverted(inverted);
    setEvaluationResult(evaluation);
  }
  database.add(*this, platform::db::UpdatePolicy::all);
}

void EKGRecord::setOriginalFilter(bool original, platform::db::Database& database) {
  stamp();
  if (auto configuration = config()) {
    // 2 selects the original file and 1 the enhanced one, the same codes recordsWithoutImage()
    // tests. A recording without a configuration gets none created here.
    configuration->setFilterType(original ? 2 : 1);
    setConfig(configuration);
  }
  database.add(*this, platform::db::UpdatePolicy::all);
}

void EKGRecord::setGuestUser(bool guest, platform::db::Database& database) {
  stamp();
  setIsGuestUser(guest);
  database.add(*this, platform::db::UpdatePolicy::all);
}

void EKGRecord::toggleStarred() {
  // Stamped like every other change: a star on a recording already uploaded goes up as well.
  stamp();
  // Changes just this object: unlike the mutators above it takes no database and calls no add(),
  // so the caller has to store the recording afterwards.
  setStarredByUser(!starredByUser());
}

// Removes the rows themselves, whatever their deleted flag or device, so nothing is left for the
// find() methods.
void EKGRecord::deleteAll(platform::db::Database& database) {
  database.removeAll("EKGRecord");
}

}  // namespace vantaline
