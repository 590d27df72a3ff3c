/*
 * Selects the stored series whose date does not lie past a millisecond bound handed over at
 * construction, by default the start of tomorrow.
 */
#include "vitals/bloodpressure/PPWDBRepository.h"

#include "base/StartOfTomorrow.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

namespace vantaline {

PPWDBRepository::PPWDBRepository(std::shared_ptr<DBProvider> provider)
    : PPWDBRepository(std::move(provider), startOfTomorrowMilliseconds()) {}

PPWDBRepository::PPWDBRepository(std::shared_ptr<DBProvider> provider, int64_t tomorrow)
    : RecordRepository(std::move(provider)) {
  tomorrowTime = tomorrow;
}

// The bound is inclusive: a series dated exactly at it is selected.
platform::db::Predicate PPWDBRepository::predicate() const {
  return platform::db::field("date") <= platform::Value(tomorrowTime);
}

// A missing database is reported as a failure, so it cannot be mistaken for an empty selection.
// The argument is ignored.
platform::Result<std::any> PPWDBRepository::fetchUnsyncedData(int64_t) const {
  if (!provider || !provider->database())
    return platform::fail(platform::db::makeError(platform::db::ErrorCode::invalidated,
                                                  "The repository has no database"));
  return std::any(provider->database()->objects<PPWData>().filter(predicate()));
}

}  // namespace vantaline
