#include "screen/EKGBaseViewController.h"

namespace vantaline {

void EKGBaseViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
}

}  // namespace vantaline
