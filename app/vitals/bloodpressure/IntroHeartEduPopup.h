// IntroHeartEduPopup: the heart-education introduction offered as the dashboard's pop-up, within
// the daily limit. It applies to a user who keeps data in the cloud, in a region with heart
// education, until the user's "heartEduPopupKey_<e-mail>" flag is set, and not again on a day on
// which a limited pop-up was shown.
// IntroHeartEduViewController: the introduction screen, holding the pop-up that offered it.
#pragma once

#include <memory>

#include "screen/BaseViewController.h"
#include "screen/PopupManager.h"

namespace vantaline {

class IntroHeartEduPopup;

class IntroHeartEduViewController : public BaseViewController {
 public:
  std::shared_ptr<IntroHeartEduPopup> popup;
};

class IntroHeartEduPopup : public PopupShowable,
                           public std::enable_shared_from_this<IntroHeartEduPopup> {
 public:
  bool ignoresDailyLimit() const override { return false; }
  std::shared_ptr<platform::ui::ViewController> makeViewController() override;
};

}  // namespace vantaline
