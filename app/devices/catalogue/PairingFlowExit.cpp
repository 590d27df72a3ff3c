/*
 * Stores the flag and refreshes the tabs before the root is swapped, so the dashboard is shown
 * with both steps already done.
 */
#include "devices/catalogue/PairingFlowExit.h"

#include "platform/foundation/UserDefaults.h"
#include "screen/BaseViewController.h"
#include "sync/ViewManager.h"

namespace vantaline {

void leavePairingFlowForDashboard() {
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "isPairFlowToDashboard");
  defaults->synchronize();
  ViewManager::shared().refreshAvailableTabs(false);
  BaseViewController::showDashboardAsRoot();
}

}  // namespace vantaline
