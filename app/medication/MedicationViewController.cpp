#include "medication/MedicationViewController.h"

#include "platform/ui/View.h"
#include "ui/CustomSegmentedControl.h"

namespace vantaline {

void MedicationViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  segment = std::make_shared<CustomSegmentedControl>();
  segment->setSelectedIndex(1);
  view()->addSubview(segment);
}

void MedicationViewController::selectSegment(CustomSegmentedControl& control) {
  shownSegment = control.selectedIndex();
}

}  // namespace vantaline
