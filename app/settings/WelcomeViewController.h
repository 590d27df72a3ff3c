// WelcomeViewController: the welcome screen of a first launch (storyboard "Welcome"). Its pages
// and actions belong to the onboarding screens; here it is the scene the start-up shows, with the
// app's welcome title.
#pragma once

#include <memory>

#include "screen/BaseViewController.h"

namespace platform::ui {
class Label;
}

namespace vantaline {

class WelcomeViewController : public BaseViewController {
 public:
  WelcomeViewController();
  std::shared_ptr<platform::ui::Label> titleLabel;
  void viewDidLoad() override;
};

}  // namespace vantaline
