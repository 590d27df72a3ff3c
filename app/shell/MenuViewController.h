// MenuViewController: the side menu screen, as far as other screens recognise it on top.
#pragma once

#include "shell/BaseViewController.h"

namespace vantaline {

class MenuViewController : public BaseViewController {};

}  // namespace vantaline
