// The queries, saving and mutators of EKGRecord.
#include <algorithm>
#include <cctype>

#include "base/Milliseconds.h"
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

platform::db::Predicate notDeleted() {
  return FieldRef("isDeleted") != platform::Value(true);
}

platform::db::Predicate upToTomorrow() {
  return FieldRef("measurementLocalDate") <= platform::Value(startOfTomorrowMilliseconds());
}

platform::db::Predicate inRange(int64_t from, int64_t to) {
  return FieldRef("measurementLocalDate") >= platform::Value(Utilities::localTimestamp(from)) &&
         FieldRef("measurementLocalDate") <= platform::Value(Utilities::localTimestamp(to)) &&
         upToTomorrow();
}

// The device filter: the combined monitor's recorder, or any other; a record without device never
// passes. The device is embedded in the row, so it is compared here.
bool passesDevice(const EKGRecord& record, bool tessaroOnly) {
  auto device = record.device();
  if (!device)
    return false;
  return (device->deviceType() == KVQDeviceTypeTessaroOne) == tessaroOnly;
}

std::vector<EKGRecord> withDevice(std::vector<EKGRecord> records, bool tessaroOnly) {
  std::erase_if(records, [&](const EKGRecord& r) { return !passesDevice(r, tessaroOnly); });
  return records;
}

Records noneWhenEmpty(std::vector<EKGRecord> records) {
  if (records.empty())
    return std::nullopt;
  return records;
}

std::string lowered(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Letters, digits, spaces, "_" and "-" only: a text that JSON writes as it is.
bool isPlainWord(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' || c == '-';
  });
}

void logUnopened(const platform::Error& error) {
  platform::Log::write(platform::LogLevel::Error, "EKGRecord",
                       "The database could not be opened: " + error.localizedDescription());
}

}  // namespace ekgrecordqueries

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

std::optional<EKGRecord> EKGRecord::find(int64_t createdDate, platform::db::Database& database) {
  return database.objects<EKGRecord>()
      .filter(platform::db::FieldRef("createdDate") == platform::Value(createdDate))
      .first();
}

std::optional<std::vector<EKGRecord>> EKGRecord::records(bool tessaroOnly,
                                                         platform::db::Database& database) {
  return ekgrecordqueries::noneWhenEmpty(ekgrecordqueries::withDevice(
      database.objects<EKGRecord>().filter(ekgrecordqueries::notDeleted()).toVector(),
      tessaroOnly));
}

std::optional<EKGRecord> EKGRecord::latestRecord(bool tessaroOnly,
                                                 platform::db::Database& database) {
  auto candidates = database.objects<EKGRecord>()
                        .filter(ekgrecordqueries::notDeleted() && ekgrecordqueries::upToTomorrow())
                        .sorted("measurementLocalDate", false);
  for (auto record : candidates)
    if (ekgrecordqueries::passesDevice(record, tessaroOnly))
      return record;
  return std::nullopt;
}

std::optional<std::vector<EKGRecord>> EKGRecord::records(int64_t from,
                                                         int64_t to,
                                                         bool ascending,
                                                         platform::db::Database& database) {
  if (!database.isValid() || database.objects<EKGRecord>().isEmpty())
    return std::nullopt;
  return database.objects<EKGRecord>()
      .filter(ekgrecordqueries::inRange(from, to) && ekgrecordqueries::notDeleted())
      .sorted("measurementLocalDate", ascending)
      .toVector();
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
  platform::db::Predicate predicate = ekgrecordqueries::notDeleted();
  if (from && to)
    predicate = predicate && ekgrecordqueries::inRange(*from, *to);
  // Any given value of the star switch keeps only starred records.
  if (starredOnly)
    predicate = predicate && platform::db::FieldRef("starredByUser") == platform::Value(true);
  if (guestUser)
    predicate =
        predicate && (*guestUser ? platform::db::FieldRef("isGuestUser") == platform::Value(true)
                                 : platform::db::FieldRef("isGuestUser") != platform::Value(true));
  // The embedded records are stored as JSON text: the engine leaves out the rows that cannot
  // match (an empty over-read list is stored as "[]"; a determination of plain letters stands in
  // the analysis's text as it is), and each row left is checked on its decoded records below.
  if (withOverReads)
    predicate = predicate && platform::db::FieldRef("overReads") != platform::Value("[]");
  if (determination && ekgrecordqueries::isPlainWord(*determination))
    predicate = predicate &&
                platform::db::FieldRef("evaluationResult").containsIgnoringCase(*determination);
  auto all = database.objects<EKGRecord>().sorted("measurementLocalDate", ascending);
  const auto loaded = all.filter(predicate).toVector();
  // The analysis, the over-reads and the device are embedded in the row: compared here, the
  // device (read for every row otherwise) last.
  std::vector<EKGRecord> matching;
  for (const auto& r : loaded) {
    if (determination) {
      auto evaluation = r.evaluationResult();
      if (!evaluation || ekgrecordqueries::lowered(evaluation->paiResult()) !=
                             ekgrecordqueries::lowered(*determination))
        continue;
    }
    if (withOverReads && r.overReads().empty())
      continue;
    if (ekgrecordqueries::passesDevice(r, tessaroOnly))
      matching.push_back(r);
  }
  // None when no record of the device is left at all; a match is one, so only an empty match
  // looks further.
  if (matching.empty()) {
    const auto ofDevice = [&](const EKGRecord& r) {
      return ekgrecordqueries::passesDevice(r, tessaroOnly);
    };
    bool anyOfDevice = std::any_of(loaded.begin(), loaded.end(), ofDevice);
    // Mostly the first record answers; every record is read only when it does not.
    auto active = all.filter(ekgrecordqueries::notDeleted());
    if (!anyOfDevice) {
      const auto first = active.first();
      anyOfDevice = first && ofDevice(*first);
    }
    if (!anyOfDevice)
      for (const auto& record : active)
        if ((anyOfDevice = ofDevice(record)))
          break;
    if (!anyOfDevice)
      return std::nullopt;
  }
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
  std::erase_if(*inRange, [](const EKGRecord& r) {
    auto config = r.config();
    if (!config || r.ekgImage())
      return true;
    const bool original = config->filterType() == 2 && !r.originalPath().empty();
    const bool enhanced = config->filterType() == 1 && !r.enhancedPath().empty();
    return !original && !enhanced;
  });
  return inRange;
}

std::vector<EKGRecord> EKGRecord::recordsPendingHealthExport() {
  auto database = platform::db::Database::open();
  if (!database) {
    ekgrecordqueries::logUnopened(database.error());
    return {};
  }
  return (*database)
      ->objects<EKGRecord>()
      .filter(platform::db::FieldRef("isHealthAppSynced") != platform::Value(true) &&
              ekgrecordqueries::notDeleted() && ekgrecordqueries::upToTomorrow())
      .toVector();
}

// --- Saving ---

std::optional<EKGRecord> EKGRecord::save(EKGRecord record) {
  auto database = platform::db::Database::open();
  if (!database) {
    ekgrecordqueries::logUnopened(database.error());
    return std::nullopt;
  }
  auto add = [&] { (*database)->add(record, platform::db::UpdatePolicy::all); };
  if ((*database)->isInWriteTransaction()) {
    add();
    return record;
  }
  if (!(*database)->write(add))
    return std::nullopt;
  return record;
}

std::optional<EKGRecord> EKGRecord::save(EKGRecord record, bool markSynced) {
  const int64_t now = currentTimeMilliseconds();
  record.setUpdatedTimestamp(now);
  record.setSyncTimestamp(markSynced ? now : 0);
  return save(std::move(record));
}

std::optional<EKGRecord> EKGRecord::saveFromCloud(const platform::Dictionary& dictionary,
                                                  bool markSynced) {
  return save(fromCloudDictionary(dictionary), markSynced);
}

// --- Mutators ---

void EKGRecord::setHealthAppSynced(bool synced, platform::db::Database& database) {
  setIsHealthAppSynced(synced);
  database.add(*this, platform::db::UpdatePolicy::all);
}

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
  if (auto evaluation = evaluationResult()) {
    evaluation->setIsInverted(inverted);
    setEvaluationResult(evaluation);
  }
  database.add(*this, platform::db::UpdatePolicy::all);
}

void EKGRecord::setOriginalFilter(bool original, platform::db::Database& database) {
  stamp();
  if (auto configuration = config()) {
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
  setUpdatedTimestamp(currentTimeMilliseconds());
  setStarredByUser(!starredByUser());
}

void EKGRecord::deleteAll(platform::db::Database& database) {
  database.removeAll("EKGRecord");
}

}  // namespace vantaline
