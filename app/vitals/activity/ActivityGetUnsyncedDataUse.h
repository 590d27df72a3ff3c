// ActivityGetUnsyncedDataUse: the activity upload's read of the days waiting for upload, through
// its repository.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "data/DBRepository.h"
#include "platform/db/Results.h"
#include "vitals/activity/Activity.h"

namespace vantaline {

struct ActivityGetUnsyncedDataUse {
  // Built only on a repository: one without would answer that nothing waits for upload.
  explicit ActivityGetUnsyncedDataUse(std::shared_ptr<DBRepository> repository)
      : repository(std::move(repository)) {}

  std::shared_ptr<DBRepository> repository;

  // The repository's result set for `since` when it holds Activity records; none when the
  // repository answers none, another kind or an error (the error is logged and reported).
  std::optional<platform::db::Results<Activity>> fetchUnsyncedActivities(int64_t since) const;
};

}  // namespace vantaline
