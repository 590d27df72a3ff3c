// TemperatureGetUnsyncedDataUse: the synchronisation's read of the temperature readings waiting
// for upload behind its cursor, through a temperature repository (for the unsynced-data check,
// a TemperatureDBRepository: the historic ones).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "data/DBRepository.h"
#include "data/Temperature.h"
#include "platform/db/Results.h"

namespace vantaline {

struct TemperatureGetUnsyncedDataUse {
  // Built only on a repository: one without would answer that nothing waits for upload.
  explicit TemperatureGetUnsyncedDataUse(std::shared_ptr<DBRepository> repository)
      : repository(std::move(repository)) {}

  std::shared_ptr<DBRepository> repository;

  // The repository's result set for `since` when it holds Temperature records; none when the
  // repository answers another kind or fails (the failure is logged and reported).
  std::optional<platform::db::Results<Temperature>> fetchUnsyncedData(int64_t since) const;
};

}  // namespace vantaline
