// uploadQuestionnaireAnswers: the one way questionnaire answers reach the web service, inside the
// profile upload (POST "/user"): the cloud's copy of the profile is taken first, then the profile
// body built from what is stored goes up with the answers in place of its whole "questionnaire"
// section. Without a local profile the completion gets {"success": false} at once and nothing is
// sent; the cloud's copy unanswered, that answer reaches the completion and nothing is sent.
// Storing the answers is the caller's business, after "success" true.
#pragma once

#include <functional>

#include "platform/foundation/Value.h"

namespace vantaline {

using QuestionnaireUploadCompletion = std::function<void(const platform::Dictionary& response)>;

void uploadQuestionnaireAnswers(const platform::Dictionary& answers,
                                bool consentFlag,
                                QuestionnaireUploadCompletion completion);

// The consent flag of the upload: the selected region uses the consent platform and the user
// default "onetrustenabled" is on (the upload then leaves the consent entries out).
bool questionnaireConsentFlag();

// The response's "success" is the Boolean true.
bool isSuccessfulQuestionnaireResponse(const platform::Dictionary& response);

}  // namespace vantaline
