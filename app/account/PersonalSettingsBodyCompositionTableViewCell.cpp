/*
 * Shows the chosen age group, or a prompt when there is none, and ends the box's spoken label with
 * the drop-down wording that the base cell leaves out.
 */
#include "account/PersonalSettingsBodyCompositionTableViewCell.h"

#include "platform/ui/Label.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"

namespace vantaline {

void PersonalSettingsBodyCompositionTableViewCell::showAgeGroup(const std::string& group) {
  if (ageGroupValue)
    showChoiceOrPrompt(*ageGroupValue, group);
  if (ageGroupValueBackground)
    ageGroupValueBackground->accessibilityLabel =
        (group.empty() ? localized("def_select") + " " + localized("your_age_group") : group) +
        localized("def_dropdown");
}

}  // namespace vantaline
