// CareTeamViewController: the care-team screen, shown as a plain scene for now, with the view
// model that answers whether the user has edits not yet sent (CareTeamViewModel: none on the plain
// screen). Main thread only.
#pragma once

#include <memory>

#include "screen/BaseViewController.h"

namespace vantaline {

class CareTeamViewModel {
 public:
  virtual ~CareTeamViewModel() = default;
  // The user changed a member's report frequency or shared vitals and has not saved.
  virtual bool hasUnsavedChanges() const { return false; }
};

class CareTeamViewController : public BaseViewController {
 public:
  // The estimate every member row starts from, and the height of the drop-down picker pop-up
  // whatever the number of its choices.
  static constexpr double estimatedRowHeight = 200.0;
  static constexpr double pickerPopupHeight = 150.0;

  std::shared_ptr<CareTeamViewModel> viewModel = std::make_shared<CareTeamViewModel>();
};

}  // namespace vantaline
