// PersonalSettingsBodyCompositionTableViewCell: the one row of the body-composition details
// screen: age group, date of birth, height (feet-and-inch picker or typed centimetres) and gender,
// without weight or stride controls. It is the personal settings fields cell with its own nib
// "PersonalSettingsBodyCompositionTableViewCell" and the same field rules; what differs is whom it
// tells: a gender tap asks the owner to lay out again (the continue button follows), a picked
// birth date or age group tells the owner nothing, and the age-group box is read out as a
// drop-down. The model's stride still follows the height while auto-calculation is on. Main thread
// only.
#pragma once

#include <string>

#include "account/PersonalSettingsFieldsTableViewCell.h"

namespace vantaline {

// The owner of the cell: lays its table out again, and updates its right bar button.
using PersonalSettingsBodyCompositionTableViewCellDelegate =
    PersonalSettingsFieldsTableViewCellDelegate;

class PersonalSettingsBodyCompositionTableViewCell : public PersonalSettingsFieldsTableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "PersonalSettingsBodyCompositionTableViewCell";

 protected:
  void genderChosen() override { refreshLayout(); }
  void birthDateOrAgeGroupChosen() override {}
  void showAgeGroup(const std::string& group) override;
};

}  // namespace vantaline
