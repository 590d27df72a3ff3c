// The dashboard's orientation: whether it may rotate, the status bar, the layout pass, the
// container's top space and the orientation reset.
#include "dashboard/DashboardViewController.h"

namespace vantaline {

bool DashboardViewController::canAutorotate() {
  return BaseViewController::shouldAutorotate();
}

bool DashboardViewController::isStatusBarHidden() {
  return BaseViewController::prefersStatusBarHidden();
}

void DashboardViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  handleOrientationChange();
}

void DashboardViewController::handleOrientationChange() {}

void DashboardViewController::updateContainerTopSpace() {}

void DashboardViewController::resetOrientationAndReloadEkgView(const platform::Notification&) {}

}  // namespace vantaline
