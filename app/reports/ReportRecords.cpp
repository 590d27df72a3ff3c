#include "reports/ReportRecords.h"

#include "data/CareTeamRecords.h"
#include "data/UserMedicalConditions.h"
#include "data/UserQuestionnaire.h"
#include "platform/db/Registry.h"

namespace vantaline::reports {

void registerRecords(platform::db::Registry& registry) {
  registry.add(QuestionnaireListKinds::diseases());
  registry.add(QuestionnaireListKinds::otherDiseases());
  registry.add(QuestionnaireListKinds::chronicDiseases());
  registry.add(QuestionnaireListKinds::otherChronicDiseases());
  registry.add(QuestionnaireListKinds::otherComplaints());
  registry.add(UserQuestionnaire::schema());
  registry.add(MedicalCondition::schema());
  registry.add(UserMedicalConditions::schema());
  registry.add(CareTeamSupportedFeature::schema());
  registry.add(CareTeamMemberShareInfo::schema());
  registry.add(CareTeamMember::schema());
}

}  // namespace vantaline::reports
