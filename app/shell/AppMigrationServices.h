// AppMigrationServices: the migration's uploads answered by the synchronisation and the web
// client.
#pragma once

#include "migration/MigrationServices.h"

namespace vantaline {

class AppMigrationServices : public MigrationServices {
 public:
  void syncVitalData(const std::vector<VitalDataCategory>& categories,
                     const std::string& httpMethod) override;
  void uploadProfile(std::function<void(platform::Dictionary&)> amend,
                     bool consentFlag,
                     std::function<void(const platform::Dictionary&)> completion) override;
  void syncProfile() override;
};

}  // namespace vantaline
