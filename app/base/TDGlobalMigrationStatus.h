// TDGlobalMigrationStatus: the status of the migration of the older app generation's readings,
// kept process-wide (none until the migration sets one).
#pragma once

#include <optional>

namespace vantaline {

enum class TDGlobalMigrationStatus {
  notStarted,
  started,
  failed,
  dataTransferInProgress,
  dataTransferCompleted,
  disableOldGlobalAppNotStarted,
  disableOldGlobalStarted,
  disableOldGlobalFailed,
  completed,
};

std::optional<TDGlobalMigrationStatus> globalMigrationStatus();
void setGlobalMigrationStatus(std::optional<TDGlobalMigrationStatus> status);

}  // namespace vantaline
