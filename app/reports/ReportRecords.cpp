#include "reports/ReportRecords.h"

#include "data/UserMedicalConditions.h"
#include "data/UserQuestionnaire.h"
#include "platform/db/Registry.h"
#include "reports/AddCareTeamMemberViewModel.h"

namespace vantaline::reports {

void registerRecords(platform::db::Registry& registry) {
  registry.add(UserQuestionnaire::schema());
  registry.add(MedicalCondition::schema());
  registry.add(UserMedicalConditions::schema());
  registry.add(CareTeamSupportedFeature::schema());
}

}  // namespace vantaline::reports
