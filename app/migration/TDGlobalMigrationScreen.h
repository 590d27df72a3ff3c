// TDGlobalMigrationScreen: what the migration manager asks of the migrate-data screen on top of the
// navigation stack when a failure arrives: to show that status again.
#pragma once

#include "base/TDGlobalMigrationStatus.h"

namespace vantaline {

class TDGlobalMigrationScreen {
 public:
  virtual ~TDGlobalMigrationScreen() = default;
  virtual void showMigrationStatus(TDGlobalMigrationStatus status) = 0;
};

}  // namespace vantaline
