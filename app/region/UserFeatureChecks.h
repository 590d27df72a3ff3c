// Checks of the signed-in user's features and answers that screens ask before offering an entry.
#pragma once

namespace vantaline {

class UserQuestionnaire;

// The questionnaire's mandatory step was passed: it holds an ethnicity, or, in a country where
// the ethnicity is not asked, the answer on cardiovascular disease among relatives.
bool isHealthQuestionnaireAnswered(const UserQuestionnaire& questionnaire);
// The same of the stored questionnaire; false without one or when the database cannot be opened.
bool isHealthQuestionnaireAnswered();
// The CloudUser feature is enabled; false when it is not registered.
bool isCloudSyncEnabledForUser();

}  // namespace vantaline
