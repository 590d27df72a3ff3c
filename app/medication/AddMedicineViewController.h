// AddMedicineViewController: the add and edit medicine screen (storyboard "Medication", its class
// name the identifier), as far as the medication pages open it: which medication it edits,
// whether the medicine's name may change (not for a medicine of the medicine list), how it was
// opened and the medication screen to tell.
#pragma once

#include <memory>
#include <string>

#include "screen/BaseViewController.h"

namespace vantaline {

class MedicationViewController;

enum class AddMedicationViewType { addMedication, editMedication, continueMedication };

class AddMedicineViewController : public BaseViewController {
 public:
  std::string medicationID;
  bool medicineNameShouldEnable = true;
  AddMedicationViewType viewType = AddMedicationViewType::addMedication;
  std::weak_ptr<MedicationViewController> delegate;

  // The medication screens' back button.
  void viewDidLoad() override;
};

}  // namespace vantaline
