// SignInViewController: the sign-in screen (storyboard "Account"). Its form belongs to the
// sign-in screens; here it is the scene the start-up and the sign-out make the root.
#pragma once

#include "shell/BaseViewController.h"

namespace vantaline {

class SignInViewController : public BaseViewController {};

}  // namespace vantaline
