// The analytics side of the consent manager: an "analytics" consent given (the user opts out)
// pauses push and in-app messages (while a country is known), records
// "USER_SELECT_OPT_OUT_ANALYTICS_YES_ACTION", sends the queued events and opts out of tracking;
// withdrawn, it resumes them, opts in and records the "NO" choice. Saved consents refresh the
// analytics user properties.
#pragma once

namespace vantaline {

// Installs both handlers on ConsentManager::shared().
void installConsentAnalytics();

}  // namespace vantaline
