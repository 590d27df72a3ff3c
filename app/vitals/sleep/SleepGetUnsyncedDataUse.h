// SleepGetUnsyncedDataUse: the read of the nights waiting for upload behind a cursor, through a
// repository of nights (a SleepDBRepository for the upload and its unsynced-data check).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "data/DBRepository.h"
#include "platform/db/Results.h"
#include "vitals/sleep/Sleep.h"

namespace vantaline {

struct SleepGetUnsyncedDataUse {
  // Built only on a repository: one without would answer that nothing waits for upload.
  explicit SleepGetUnsyncedDataUse(std::shared_ptr<DBRepository> repository)
      : repository(std::move(repository)) {}

  std::shared_ptr<DBRepository> repository;

  // The repository's result set for `since` when it holds nights; none when it answers another
  // kind or fails (the failure is logged and reported to the crash reporter).
  std::optional<platform::db::Results<Sleep>> unsyncedData(int64_t since) const;
};

}  // namespace vantaline
