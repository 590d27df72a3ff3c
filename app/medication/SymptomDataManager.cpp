#include "medication/SymptomDataManager.h"

#include "base/Milliseconds.h"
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
  for (const Symptoms& entry : *pending)
    out.push_back(entry.uploadDictionary());
  return out;
}

void SymptomDataManager::markSymptomsSynced(const std::vector<platform::Dictionary>& results) {
  auto database = openSymptomDatabase();
  if (!database)
    return;
  for (const platform::Dictionary& result : results) {
    platform::Value created = result.get("createdDate");
    if (!created.isInteger())
      continue;
    auto entry =
        database->objects<Symptoms>().filter(platform::db::field("createdDate") == created).first();
    if (!entry)
      continue;
    const int64_t now = currentTimeMilliseconds();
    (void)database->write([&] { entry->setSyncTimestamp(now); });
  }
}

void SymptomDataManager::saveDownloadedSymptoms(
    const std::vector<platform::Dictionary>& downloaded) {
  auto database = openSymptomDatabase();
  if (!database)
    return;
  for (const platform::Dictionary& dictionary : downloaded) {
    Symptoms entry = Symptoms::make(dictionary);
    (void)database->write([&] { database->add(entry, platform::db::UpdatePolicy::all); });
  }
}

std::vector<Symptoms> SymptomDataManager::symptoms(platform::Date from,
                                                   platform::Date to,
                                                   bool ascending) {
  auto database = openSymptomDatabase();
  if (!database)
    return {};
  return Symptoms::fetch(milliseconds(from), milliseconds(to), ascending, *database)
      .value_or(std::vector<Symptoms>{});
}

}  // namespace vantaline
