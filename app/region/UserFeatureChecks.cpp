#include "region/UserFeatureChecks.h"

#include "data/UserQuestionnaire.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"

namespace vantaline {

bool isQuestionnaireEthnicitySet() {
  auto latest = UserQuestionnaire::latest();
  return latest && *latest && !(*latest)->ethnicity().empty();
}

bool isCloudSyncEnabledForUser() {
  auto feature = FeatureManager::shared().feature<CloudUser>();
  return feature && feature->isEnabled();
}

}  // namespace vantaline
