// MedicationViewController: the medication screen (storyboard "Medication"), as far as other parts
// of the app open it: a screen opened from elsewhere shows a back button.
#pragma once

#include "shell/BaseViewController.h"

namespace vantaline {

class MedicationViewController : public BaseViewController {
 public:
  bool isBackButtonVisible = false;
};

}  // namespace vantaline
