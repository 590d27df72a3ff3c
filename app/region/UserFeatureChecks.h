// Checks of the signed-in user's features and answers that screens ask before offering an entry.
#pragma once

namespace vantaline {

// A questionnaire is stored with an ethnicity; false also when the database cannot be opened.
bool isQuestionnaireEthnicitySet();
// The CloudUser feature is enabled; false when it is not registered.
bool isCloudSyncEnabledForUser();

}  // namespace vantaline
