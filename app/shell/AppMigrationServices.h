// AppMigrationServices: the migration's uploads answered by the synchronisation.
#pragma once

#include "migration/MigrationServices.h"

namespace vantaline {

class AppMigrationServices : public MigrationServices {
 public:
  void syncVitalData(const std::vector<VitalDataCategory>& categories,
                     const std::string& httpMethod) override;
};

}  // namespace vantaline
