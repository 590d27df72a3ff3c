// IntroHeartEduPopup: the heart-education introduction offered as the dashboard's pop-up, within
// the daily limit. It applies to a user who keeps data in the cloud and is not a full-offline
// user, where heart education is enabled, until the user's "heartEduPopupKey_<e-mail>" flag is set
// (markShown()), and not again on a day on which a limited pop-up was shown. Its screen comes from
// the "HeartEducation" storyboard.
// IntroHeartEduViewController: the introduction screen, holding the pop-up that offered it. Once
// on screen it marks the introduction shown, saves the pop-up date and empties the pop-up list,
// so that nothing else is offered in this run of the app. Its take-me button dismisses it and,
// with the main tab bar at the window's root, opens the heart-education screen there (the
// dismissal handler is not called); its close button dismisses it and then calls the handler.
#pragma once

#include <memory>
#include <string>

#include "screen/BaseViewController.h"
#include "screen/PopupManager.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class IntroHeartEduPopup;

class IntroHeartEduViewController : public BaseViewController, public PopupDismissalReporting {
 public:
  static constexpr const char* screenName = "HEART_EDUCATION_AWARENESS_SCREEN";

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> messageLabel;
  std::shared_ptr<platform::ui::Label> comeInLabel;
  std::shared_ptr<platform::ui::Button> takeMeToHeartEduButton;
  std::shared_ptr<platform::ui::Button> closeButton;
  std::shared_ptr<platform::ui::View> mainView;
  std::shared_ptr<IntroHeartEduPopup> popup;

  static std::shared_ptr<IntroHeartEduViewController> makeFromStoryboard();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillLayoutSubviews() override;
  void configureView();

  void takeMeToHeartEduBtnAction();
  void closeButtonAction();
};

class IntroHeartEduPopup : public PopupShowable,
                           public std::enable_shared_from_this<IntroHeartEduPopup> {
 public:
  bool ignoresDailyLimit() const override { return false; }
  std::shared_ptr<platform::ui::ViewController> makeViewController() override;
  // Stores true under the signed-in user's key.
  void markShown();
  // "heartEduPopupKey_" and the signed-in user's e-mail address.
  static std::string userKey();
};

}  // namespace vantaline
