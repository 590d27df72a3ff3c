/*
 * Moves symptom entries between the database and the synchronisation, and reads them for the
 * histories. An upload takes two calls joined by PendingSync: symptomsForUpload notes each entry's
 * createdDate and updatedTimestamp as it goes out, and markSymptomsSynced later takes the notes
 * back and stamps the entries that still carry the noted time. Downloads go through
 * DownloadedRecords, which reports a failure in a flag.
 */
#include "medication/SymptomDataManager.h"

#include "base/Milliseconds.h"
#include "data/DownloadedRecords.h"
#include "data/PendingSync.h"
#include "data/RealmProvider.h"
#include "logging/LogManager.h"
#include "medication/SymptomsDBRepository.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
#include "ui/LastSyncTimestamp.h"

namespace vantaline {
namespace {

std::shared_ptr<platform::db::Database> openSymptomDatabase() {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "Symptoms: the database could not be opened");
    return nullptr;
  }
  return *database;
}

}  // namespace

SymptomDataManager& SymptomDataManager::shared() {
  // Built on the first call and never deleted, so it stays usable while other static objects are
  // destroyed at exit.
  static SymptomDataManager* instance = new SymptomDataManager();
  return *instance;
}

std::vector<platform::Dictionary> SymptomDataManager::symptomsForUpload(int64_t limit) {
  const int64_t since = lastSyncTimestamp(VitalDataCategory::symptom);
  auto provider = RealmProvider::open();
  if (!provider) {
    LogManager::addError(provider.error(), "Symptoms: the database could not be opened");
    return {};
  }
  SymptomsDBRepository repository(*provider);
  auto pending = repository.fetchUnsyncedRecords(limit, since);
  std::vector<platform::Dictionary> out;
  if (!pending)
    return out;
  out.reserve(pending->size());
  for (const Symptoms& entry : *pending) {
    // Noted under the same "Symptoms" name that markSymptomsSynced asks with; a different name
    // there would find no notes.
    PendingSync::handOut("Symptoms", platform::Value(entry.createdDate()),
                         entry.updatedTimestamp());
    out.push_back(entry.uploadDictionary());
  }
  return out;
}

void SymptomDataManager::markSymptomsSynced(const std::vector<platform::Dictionary>& results) {
  platform::Array answers;
  for (const platform::Dictionary& result : results)
    answers.push_back(platform::Value(result));
  const auto named = PendingSync::takeHandedOutStarts("Symptoms", answers, "createdDate");
  if (named.empty())
    return;
  auto database = openSymptomDatabase();
  if (!database)
    return;
  for (const auto& [created, handed] : named) {
    // The sync time written is the noted change time, not the current clock: an entry handed out
    // with 1000 gets syncTimestamp 1000.
    auto entry = database->object<Symptoms>(platform::Value(created));
    // A record changed while its batch was in flight stays pending.
    if (!entry || entry->updatedTimestamp() != handed)
      continue;
    (void)database->writeSilently([&] { entry->setSyncTimestamp(handed); });
  }
}

bool SymptomDataManager::saveDownloadedSymptoms(
    const std::vector<platform::Dictionary>& downloaded) {
  platform::Array records;
  for (const platform::Dictionary& dictionary : downloaded)
    records.push_back(platform::Value(dictionary));
  bool failed = false;
  DownloadedRecords::save(
      records,
      [](const platform::Dictionary& dictionary) {
        // Symptoms adds no data members to Object, so holding it as the base type loses nothing.
        platform::db::Object record = Symptoms(dictionary);
        DownloadedRecords::markTakenFromCloud(record);
        return record;
      },
      &failed);
  return !failed;
}

std::vector<Symptoms> SymptomDataManager::symptoms(platform::Date from,
                                                   platform::Date to,
                                                   bool ascending) {
  auto database = openSymptomDatabase();
  if (!database)
    return {};
  // A query without a value becomes an empty list, so callers cannot tell it from a range without
  // entries.
  return Symptoms::symptoms(milliseconds(from), milliseconds(to), ascending, *database)
      .value_or(std::vector<Symptoms>{});
}

}  // namespace vantaline
