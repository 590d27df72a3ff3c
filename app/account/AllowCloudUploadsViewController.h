// AllowCloudUploadsViewController: the screen that offers a user who keeps data on the phone to
// allow cloud uploads (storyboard "CloudNonCloud"), as far as other parts of the app open it.
#pragma once

#include "shell/BaseViewController.h"

namespace vantaline {

class AllowCloudUploadsViewController : public BaseViewController {};

}  // namespace vantaline
