#include "rewards/RewardsBenefitsViewController.h"

#include "platform/ui/NavigationController.h"

namespace vantaline {

void RewardsBenefitsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setBackButton();
}

void RewardsBenefitsViewController::backAction() {
  auto* navigation = navigationController();
  if (navigation && navigation->viewControllers().size() > 1) {
    navigation->popViewController(true);
    return;
  }
  if (navigation)
    navigation->dismiss(true);
  else
    dismiss(true);
}

}  // namespace vantaline
