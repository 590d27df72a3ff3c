// EKGBaseViewController: the base of the ECG screens and of the extended history screens. It adds
// nothing to BaseViewController's life cycle; the ECG report functions of the ECG screens are
// added beside it by the ECG history.
#pragma once

#include "screen/BaseViewController.h"

namespace vantaline {

class EKGBaseViewController : public BaseViewController {
 public:
  void viewDidLoad() override;
};

}  // namespace vantaline
