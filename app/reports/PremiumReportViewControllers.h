// The extended report's information screen and its period selection (storyboard "PremiumReport"),
// as far as other parts of the app open them.
#pragma once

#include "screen/BaseViewController.h"

namespace vantaline {

class PremiumReportInfoViewController : public BaseViewController {
 public:
  bool isBackButtonVisible = false;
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
