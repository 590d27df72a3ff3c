/*
 * Fits the shared details screen to pairing a body-composition scale by replacing how the details
 * cell is filled, when the footer button is enabled and what a tap on it does. A tap runs
 * validateAndSave and, if that succeeds, continueToGoals. The field checks, the upload and the
 * goals screen come from the base class, and both classes work on the same personalDetails model.
 */
#include "account/PersonalDetailsForBodyCompositionViewController.h"

#include "account/PersonalSettingsBodyCompositionTableViewCell.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/ui/Label.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

bool PersonalDetailsForBodyCompositionViewController::isBodyCompositionModel() const {
  return selectedDeviceModel && selectedDeviceModel->category == 1;
}

void PersonalDetailsForBodyCompositionViewController::configureDetailsCell(
    PersonalSettingsFieldsTableViewCell& cell) {
  cell.dataModel = personalDetails;
  // The cell holds the screen through its own delegate interface, so the shared pointer is first
  // cast down to the base screen and from there to that interface.
  cell.delegate = std::static_pointer_cast<PersonalSettingsBodyCompositionTableViewCellDelegate>(
      std::static_pointer_cast<PersonalDetailsViewController>(shared_from_this()));
  const std::pair<std::shared_ptr<platform::ui::Label>, const char*> titles[] = {
      {cell.dateOfBirthTitleLabel, "personal_information_dob"},
      {cell.heightTitleLabel, "personal_information_height"},
      {cell.genderTitleLabel, "def_gender"}};
  for (const auto& [label, key] : titles)
    if (label) {
      label->setText(localized(key) + " *");
      label->accessibilityHint = localized("required_label");
    }
  cell.setUpFields();
}

// For group "336", a height and weight without a stride leave the new footer's button disabled.
// Without a selected model the result is true.
bool PersonalDetailsForBodyCompositionViewController::footerButtonEnabled(bool building) const {
  const auto& model = *personalDetails;
  // The watch rule holds only while the footer is made; later refreshes know only the scale rule.
  if (building && selectedDeviceModel) {
    const std::string& group = selectedDeviceModel->deviceGroupIncludedGroupIDKey;
    if (group == "336" || group == "592" || group == "80")
      return model.hasHeight && model.hasWeight && model.hasStride;
  }
  if (isBodyCompositionModel())
    return model.hasHeight && model.hasGender && model.hasDateOfBirth;
  return true;
}

void PersonalDetailsForBodyCompositionViewController::footerButtonTapped() {
  if (isBodyCompositionModel() && validateAndSave())
    continueToGoals();
}

bool PersonalDetailsForBodyCompositionViewController::validateAndSave() {
  // The profile is built without the age group, because this check demands a date of birth. If no
  // details cell is on screen there is no input, and nothing is saved.
  auto input = prepareRules(false);
  if (!input || !checkBodyCompositionDetails(*input))
    return false;
  UserProfileManager::saveUserProfile(input->profile);
  return true;
}

void PersonalDetailsForBodyCompositionViewController::continueToGoals() {
  if (UserProfileManager::isFullOfflineUser()) {
    showGoals();
    return;
  }
  uploadProfileThen([](PersonalDetailsViewController& screen) { screen.showGoals(); });
}

}  // namespace vantaline
