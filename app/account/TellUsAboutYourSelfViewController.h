// TellUsAboutYourSelfViewController: the profile-question screen of a new local-only account
// (storyboard "SetupProfile"). For now a plain screen that keeps what its opener hands it: the
// continuation to run when the user has finished it.
#pragma once

#include <functional>

#include "shell/BaseViewController.h"

namespace vantaline {

class TellUsAboutYourSelfViewController : public BaseViewController {
 public:
  std::function<void()> callBackFromSignInView;
};

}  // namespace vantaline
