/*
 * Answers yes-or-no questions about the user from the questionnaire, the selected region and the
 * registered features.
 */
#include "region/UserFeatureChecks.h"

#include "data/UserQuestionnaire.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

bool isHealthQuestionnaireAnswered(const UserQuestionnaire& questionnaire) {
  if (!questionnaire.ethnicity().empty())
    return true;
  auto& region = RegionSettingsManager::shared();
  // The relatives' answer counts only while an EMEA country is selected; an ethnicity is enough
  // anywhere.
  return region.isEMEACountry(region.selectedCountry()) && !questionnaire.geneticCvd().empty();
}

bool isHealthQuestionnaireAnswered() {
  auto latest = UserQuestionnaire::latest();
  // Both the outer result and the questionnaire inside it must be present before it is read.
  return latest && *latest && isHealthQuestionnaireAnswered(**latest);
}

bool isCloudSyncEnabledForUser() {
  auto feature = FeatureManager::shared().feature<CloudUser>();
  return feature && feature->isEnabled();
}

}  // namespace vantaline
