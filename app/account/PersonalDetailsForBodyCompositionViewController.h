// PersonalDetailsForBodyCompositionViewController: the details a body-composition scale needs
// before it is paired: date of birth, height and gender (the age group may be picked as well), in
// one PersonalSettingsBodyCompositionTableViewCell on the screen's view model, loaded from the
// stored profile once. Continue (a footer at first use and when pairing later) checks all three at
// once, saves the profile, uploads it (not for a full-offline user) and opens the goal set-up;
// when the goals are saved the delegate is told and the pairing goes on. A failed upload shows
// its error and leaves the saved profile in place. Storyboard "Profile", identifier = class name.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "account/PersonalDetailsViewController.h"
#include "account/PersonalSettingsBodyCompositionTableViewCell.h"

namespace vantaline {

// Told when the details and the goals are done and the opener may go on.
using PersonalDetailsForBodyCompositionDelegate = PersonalDetailsViewDelegate;

class PersonalDetailsForBodyCompositionViewController : public PersonalDetailsViewController {
 public:
  static constexpr double headerHeight = 100;
  static constexpr double footerHeight = 86;

  // --- Table: one section with the one details row.
  int numberOfSections(platform::ui::TableView&) override { return 1; }
  int numberOfRowsInSection(platform::ui::TableView&, int) override { return 1; }
  double heightForHeaderInSection(platform::ui::TableView&, int) override { return headerHeight; }
  double heightForFooterInSection(platform::ui::TableView&, int) override { return footerHeight; }

  // Continue: for a body-composition model, checks and saves, then goes on to the goals.
  void footerButtonTapped() override;
  // Checks height, date of birth and gender, showing every message at once; saves on success.
  bool validateAndSave();
  // Uploads the saved profile (full-offline users skip it), then opens the goals.
  void continueToGoals();

 protected:
  const char* detailsCellIdentifier() const override {
    return PersonalSettingsBodyCompositionTableViewCell::reuseIdentifier;
  }
  void configureDetailsCell(PersonalSettingsFieldsTableViewCell& cell) override;
  std::string footerButtonTitleKey() const override { return "personal_information_next_goals"; }
  bool footerButtonEnabled(bool building) const override;

 private:
  bool isBodyCompositionModel() const;
};

}  // namespace vantaline
