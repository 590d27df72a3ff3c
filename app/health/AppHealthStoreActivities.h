// AppHealthStoreActivities: the days read from the health store, answered from the stored
// AppleHealthActivity records of the default database of the calling thread. A database that
// cannot be opened is logged and answered as nothing.
#pragma once

#include "vitals/activity/HealthStoreActivities.h"

namespace vantaline {

class AppHealthStoreActivities : public HealthStoreActivities {
 public:
  std::vector<HealthStoreActivity> all(bool ascending) override;
  std::optional<HealthStoreActivity> latestWithSteps() override;
  std::vector<HealthStoreActivity> records(int64_t from, int64_t to, bool ascending) override;
  platform::Array forUpload(int64_t limit) override;
  void markUploaded(const platform::Array& results) override;
  bool saveDownloaded(const platform::Array& downloaded) override;
  bool isUnchanged(int64_t startDate, const platform::Dictionary& sample, bool exact) override;
  // Not authorised, or health-store failures kept (HealthAppManager::storedAppleHealthErrors()).
  bool needsLinking() override;
};

}  // namespace vantaline
