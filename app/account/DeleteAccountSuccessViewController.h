// DeleteAccountSuccessViewController: the last screen of account deletion (storyboard "Profile").
// While it shows, the user default "isAccountDeleted" is true and a pop-up over an opaque
// "#17365E" background confirms the deletion. Dismissing it ("def_ok" one main-queue turn later,
// the close control at once) clears the consent state and signs out to the splash screen.
// Main thread only.
#pragma once

#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace vantaline {

class DeleteAccountSuccessViewController : public BaseViewController,
                                           public CustomAlertViewActionDelegate {
 public:
  void viewDidLoad() override;
  void positiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;

  // "isAccountDeleted" removed, the consents forgotten, "onlineConsentCachingKey" removed, the
  // consent client's stored data cleared, then clearLoginState().
  static void clearDeletedAccountState();
};

}  // namespace vantaline
