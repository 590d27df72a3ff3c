// SearchMedicationViewController: the medicine search screen (storyboard "Medication", its class
// name the identifier), as far as the medication screen opens it: pushed with the medication
// screen as the one to tell when the user's medications changed.
#pragma once

#include <memory>

#include "screen/BaseViewController.h"

namespace vantaline {

class SearchMedicationViewControllerDelegate {
 public:
  virtual ~SearchMedicationViewControllerDelegate() = default;
  virtual void medicationListDidChange() = 0;
};

class SearchMedicationViewController : public BaseViewController {
 public:
  std::weak_ptr<SearchMedicationViewControllerDelegate> delegate;

  // The medication screens' back button.
  void viewDidLoad() override;
};

}  // namespace vantaline
