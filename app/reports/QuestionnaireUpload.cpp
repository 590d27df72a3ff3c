/*
 * Sends questionnaire answers inside a profile upload, and answers two questions around it: which
 * consent flag to send and whether the response means success.
 */
#include "reports/QuestionnaireUpload.h"

#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "reports/ReportServices.h"

namespace vantaline {

void uploadQuestionnaireAnswers(const platform::Dictionary& answers,
                                bool consentFlag,
                                QuestionnaireUploadCompletion completion) {
  ReportServices::shared()->uploadAmendedProfile(
      [answers](platform::Dictionary& body) { body.set("questionnaire", answers); }, consentFlag,
      [completion = std::move(completion)](const platform::Dictionary& response) {
        // A caller may pass no completion; calling an empty std::function would throw.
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
  // A missing "success", a number or a string all count as failure.
  const platform::Value success = response.get("success");
  return success.isBool() && success.boolValue();
}

}  // namespace vantaline
