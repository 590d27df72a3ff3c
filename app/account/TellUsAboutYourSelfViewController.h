// TellUsAboutYourSelfViewController: the profile set-up screen (storyboard "SetupProfile",
// identifier = class name), shown as a plain scene for now. It calls callBackFromSignInView when
// the user has finished.
#pragma once

#include <functional>

#include "screen/BaseViewController.h"

namespace vantaline {

class TellUsAboutYourSelfViewController : public BaseViewController {
 public:
  std::function<void()> callBackFromSignInView;
};

}  // namespace vantaline
