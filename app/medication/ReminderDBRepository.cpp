#include "medication/ReminderDBRepository.h"

#include "data/RepositoryPredicates.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

namespace vantaline {

ReminderDBRepository::ReminderDBRepository(std::shared_ptr<DBProvider> provider)
    : RecordRepository(std::move(provider)) {}

platform::Result<std::any> ReminderDBRepository::fetchUnsyncedData(int64_t since) const {
  if (!provider || !provider->database())
    return platform::fail(platform::db::makeError(platform::db::ErrorCode::invalidated,
                                                  "The repository has no database"));
  return std::any(
      provider->database()->objects<Reminder>().filter(unsyncedRecordsPredicate(since)));
}

}  // namespace vantaline
