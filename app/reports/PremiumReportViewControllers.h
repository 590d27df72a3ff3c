// The extended report's information screen and its period selection (storyboard "PremiumReport"),
// as far as other parts of the app open them. The information screen's button moves on to the
// mandatory questions.
#pragma once

#include <memory>

#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
}

namespace vantaline {

class PremiumReportInfoViewController : public BaseViewController {
 public:
  PremiumReportInfoViewController();
  bool isBackButtonVisible = false;
  std::shared_ptr<platform::ui::Button> nextInformationButton;

  void viewDidLoad() override;
  // Pushes the mandatory questions (nothing without a navigation screen).
  void premiumReportsInfoButtonAction();
};

class PremiumReportSelectDateViewController : public BaseViewController {
 public:
  int viewType = 0;
  bool isBackButtonVisible = false;
  bool showHistory = false;
  // The tab bar stays hidden while the screen is on a tab's stack.
  bool hidesBottomBarWhenPushed = false;
};

}  // namespace vantaline
