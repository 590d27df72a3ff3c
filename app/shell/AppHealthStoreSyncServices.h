// The health store's screens' sync requests, answered by the synchronisation manager.
#pragma once

#include "health/HealthStoreSyncServices.h"

namespace vantaline {

class AppHealthStoreSyncServices : public HealthStoreSyncServices {
 public:
  void startHealthAppSync() override;
  void importBloodPressureFromHealthApp(
      const std::vector<std::optional<std::string>>& bundleIdentifiers,
      std::function<void(bool stored)> completion) override;
};

}  // namespace vantaline
