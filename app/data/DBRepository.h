// DBRepository: one repository per record kind and purpose answers which records have to go out
// now (to the cloud or the health store), as a live result set selected by a predicate.
// fetchUnsyncedData(since) hands the result set out unevaluated, wrapped in std::any (empty for
// none); RecordRepository<R>::fetchUnsyncedRecords(limit, since) takes the records as an array.
// A repository, its result sets and its records belong to the thread of its provider's handle.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/DBProvider.h"
#include "data/RepositoryPredicates.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Results.h"
#include "platform/foundation/Error.h"

namespace vantaline {

class DBRepository {
 public:
  explicit DBRepository(std::shared_ptr<DBProvider> provider) : provider(std::move(provider)) {}
  virtual ~DBRepository() = default;

  std::shared_ptr<DBProvider> provider;

  // The live result set of the records that must go out (since: the kind's last-sync time).
  virtual platform::Result<std::any> fetchUnsyncedData(int64_t since) const = 0;
};

// The upper bound of measurementLocalDate a repository hands out: the start of tomorrow when the
// repository was made, not refreshed afterwards.
class TomorrowTimeForRepo {
 public:
  virtual ~TomorrowTimeForRepo() = default;
  int64_t tomorrowTime = 0;
};

template <typename R>
class RecordRepository : public DBRepository {
 public:
  using RecordType = R;
  using DBRepository::DBRepository;

  // Every pending record (limit < 0) or the first `limit` of them in the database's unsorted
  // order; none when the answer is not a result set of R or the query failed.
  std::optional<std::vector<R>> fetchUnsyncedRecords(int64_t limit, int64_t since) const {
    auto data = fetchUnsyncedData(since);
    if (!data)
      return std::nullopt;
    const auto* results = std::any_cast<platform::db::Results<R>>(&*data);
    if (!results)
      return std::nullopt;
    if (limit < 0)
      return results->toVector();
    return results->prefix(static_cast<size_t>(limit)).toVector();
  }
};

// The records of kind R changed since `since` and not synchronised since (syncTimestamp below it
// or 0): the selection the kind's upload sends.
template <typename R>
class PendingRecordsRepository : public RecordRepository<R> {
 public:
  using RecordRepository<R>::RecordRepository;

  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override {
    const auto& provider = this->provider;
    if (!provider || !provider->database())
      return platform::fail(platform::db::makeError(platform::db::ErrorCode::invalidated,
                                                    "The repository has no database"));
    return std::any(
        provider->database()->template objects<R>().filter(unsyncedRecordsPredicate(since)));
  }
};

}  // namespace vantaline
