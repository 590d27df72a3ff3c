#include "reports/QuestionnaireUpload.h"

#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "reports/ReportServices.h"
#include "user/UserProfileManager.h"

namespace vantaline {

void uploadQuestionnaireAnswers(const platform::Dictionary& answers,
                                bool consentFlag,
                                QuestionnaireUploadCompletion completion) {
  auto body = UserProfileManager::buildProfileSyncPayload();
  if (!body) {
    if (completion)
      completion(platform::Dictionary{{"success", platform::Value(false)}});
    return;
  }
  body->set("questionnaire", answers);
  ReportServices::shared()->performProfileRequest(
      ProfileRequestType::saveUser(std::move(*body), consentFlag),
      [completion = std::move(completion)](const platform::Dictionary& response) {
        if (completion)
          completion(response);
      });
}

bool questionnaireConsentFlag() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->oneTrustEnabled &&
         platform::UserDefaults::standard()->boolForKey("onetrustenabled");
}

bool isSuccessfulQuestionnaireResponse(const platform::Dictionary& response) {
  const platform::Value success = response.get("success");
  return success.isBool() && success.boolValue();
}

}  // namespace vantaline
