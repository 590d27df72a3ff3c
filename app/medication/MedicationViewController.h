// MedicationViewController: the medication screen (storyboard "Medication"), as far as other parts
// of the app open it: a screen opened from elsewhere shows a back button.
#pragma once

#include <cstdint>
#include <memory>

#include "screen/BaseViewController.h"

namespace vantaline {

class CustomSegmentedControl;

class MedicationViewController : public BaseViewController {
 public:
  bool isBackButtonVisible = false;

  // --- The pages (my day 1, my medications 2, history 3) ---
  void viewDidLoad() override;
  // Shows the page the control's selected index names.
  void selectSegment(CustomSegmentedControl& control);
  // The page control, made when the view loads.
  std::shared_ptr<CustomSegmentedControl> segment;
  // The page shown; 1 (my day) until another is selected.
  int64_t shownSegment = 1;
};

}  // namespace vantaline
