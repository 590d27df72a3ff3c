#include "reports/ReportRecords.h"

#include "data/UserMedicalConditions.h"
#include "data/UserQuestionnaire.h"
#include "platform/db/Registry.h"

namespace vantaline::reports {

void registerRecords(platform::db::Registry& registry) {
  registry.add(UserQuestionnaire::schema());
  registry.add(MedicalCondition::schema());
  registry.add(UserMedicalConditions::schema());
}

}  // namespace vantaline::reports
