/*
 * Turns the since value into a filtered query over the stored medication readings and hands it
 * back through the repository's untyped result.
 */
#include "medication/MedicationReadingDBRepository.h"

#include "data/RepositoryPredicates.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

namespace vantaline {

MedicationReadingDBRepository::MedicationReadingDBRepository(std::shared_ptr<DBProvider> provider)
    : RecordRepository(std::move(provider)) {}

platform::Result<std::any> MedicationReadingDBRepository::fetchUnsyncedData(int64_t since) const {
  if (!provider || !provider->database())
    return platform::fail(platform::db::makeError(platform::db::ErrorCode::invalidated,
                                                  "The repository has no database"));
  // The caller must any_cast to the exact type that filter returns; another type makes the cast
  // fail.
  return std::any(
      provider->database()->objects<MedicationReading>().filter(unsyncedRecordsPredicate(since)));
}

}  // namespace vantaline
