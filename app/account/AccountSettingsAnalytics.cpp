// The analytics opt-out section of the account settings screen and its legal links.
#include "account/AccountSettingsViewController.h"

namespace vantaline {

void AccountSettingsViewController::applyAnalyticsSection(int) {}
void AccountSettingsViewController::analyticsOptOutSegmentControlAction(CustomSegmentedControl&) {}
void AccountSettingsViewController::analyticsOptOutLearnMoreTapLabelWithGesture(
    platform::ui::TapGestureRecognizer&) {}
void AccountSettingsViewController::openPrivacyPolicyLinkWithGesture(
    platform::ui::TapGestureRecognizer&) {}
void AccountSettingsViewController::sensitiveInfoButtonAction() {}
void AccountSettingsViewController::openCookiePolicy() {}

}  // namespace vantaline
