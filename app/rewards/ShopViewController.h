// ShopViewController: the product shop screen (storyboard "Shop"), as far as other parts of the app
// open it.
#pragma once

#include "screen/BaseViewController.h"

namespace vantaline {

class ShopViewController : public BaseViewController {
 public:
  // 1: opened from outside the shop tab.
  int landingPurpose = 0;
};

}  // namespace vantaline
