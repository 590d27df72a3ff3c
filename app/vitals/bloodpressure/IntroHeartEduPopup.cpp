/*
 * Decides whether the introduction may be offered, then builds, lays out and closes its screen.
 * The pop-up's checks run first and yield a screen that holds the pop-up; the screen calls back
 * through that pointer once it has appeared. A screen that was made but never came up therefore
 * leaves the stored flag unset. The views are created once on load, given texts, fonts and colours
 * before each appearance, and framed by hand in each layout pass, which measures those texts.
 */
#include "vitals/bloodpressure/IntroHeartEduPopup.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "base/ShellRoutes.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Storyboard.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

// Built anew on each call, so after a change of account both the check and the write use the flag
// of the user signed in at that moment.
std::string IntroHeartEduPopup::userKey() {
  return "heartEduPopupKey_" + UserProfileManager::currentUserEmail();
}

// Null means "do not offer". The first failed condition ends the method, so the storyboard is
// touched only when all checks have passed. The method itself records nothing: being asked for a
// screen does not use up the offer.
std::shared_ptr<platform::ui::ViewController> IntroHeartEduPopup::makeViewController() {
  if (UserProfileManager::isFullOfflineUser())
    return nullptr;
  auto cloudUser = FeatureManager::shared().feature<CloudUser>();
  if (!cloudUser || !cloudUser->isEnabled())
    return nullptr;
  if (!isHeartEducationEnabled())
    return nullptr;
  if (platform::UserDefaults::standard()->boolForKey(userKey()))
    return nullptr;
  // The limit goes by calendar day, not by 24 hours: a pop-up shown at 23:50 no longer blocks this
  // one at 00:10. With no saved date the check passes.
  if (auto shown = PopupManager::popupShownDate();
      shown && platform::Calendar::current().isDate(*shown, platform::Date::now()))
    return nullptr;
  auto screen = IntroHeartEduViewController::makeFromStoryboard();
  if (!screen)
    return nullptr;
  // Needs the pop-up to be owned by a shared_ptr already; otherwise shared_from_this() throws. The
  // strong reference keeps the pop-up alive for viewDidAppear(), even if the list that offered it
  // lets go of it.
  screen->popup = shared_from_this();
  return screen;
}

void IntroHeartEduPopup::markShown() {
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, userKey());
  defaults->synchronize();
}

std::shared_ptr<IntroHeartEduViewController> IntroHeartEduViewController::makeFromStoryboard() {
  auto storyboard = platform::ui::Storyboard::named("HeartEducation");
  return storyboard
             ? storyboard->instantiate<IntroHeartEduViewController>("IntroHeartEduViewController")
             : nullptr;
}

void IntroHeartEduViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  mainView = std::make_shared<platform::ui::View>();
  titleLabel = std::make_shared<platform::ui::Label>();
  messageLabel = std::make_shared<platform::ui::Label>();
  comeInLabel = std::make_shared<platform::ui::Label>();
  // All three labels wrap freely (0 lines means no limit), which is why the layout has to measure
  // their heights.
  for (const auto& label : {titleLabel, messageLabel, comeInLabel}) {
    label->setNumberOfLines(0);
    label->setTextColor(platform::graphics::Color::whiteColor());
    label->setTextAlignment(platform::ui::TextAlignment::center);
    mainView->addSubview(label);
  }
  takeMeToHeartEduButton = std::make_shared<platform::ui::Button>();
  takeMeToHeartEduButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  takeMeToHeartEduButton->setTitleColor(platform::graphics::Color::whiteColor());
  closeButton = std::make_shared<platform::ui::Button>();
  // Drawn as small as its cross; it takes touches 44 x 44 pt.
  closeButton->minimumTouchSize = {44, 44};
  mainView->addSubview(takeMeToHeartEduButton);
  mainView->addSubview(closeButton);
  view()->addSubview(mainView);
  // The tap handlers get a weak reference: the screen owns the buttons, so a strong one would form
  // a cycle and keep the screen alive.
  auto me = weakOf(*this);
  onButtonTap(*takeMeToHeartEduButton, me, &IntroHeartEduViewController::takeMeToHeartEduBtnAction,
              "takeMeToHeartEduBtnAction:");
  onButtonTap(*closeButton, me, &IntroHeartEduViewController::closeButtonAction,
              "closeButtonAction:");
  WQAnalytics::shared().trackScreen(screenName);
}

void IntroHeartEduViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  configureView();
}

// Runs before every appearance, so it only sets properties of the views made in viewDidLoad() and
// adds none.
void IntroHeartEduViewController::configureView() {
  // Over the dashboard, which stays in sight behind the dimming.
  view()->setBackgroundColor(colorFromHexString("#0A1F44", 0.7));
  mainView->setBackgroundColor(colorFromHexString("#002F50", 1));
  titleLabel->setFont(fontNamed("Lato-Bold", 24));
  titleLabel->setText(localized("introducing_heart_education"));
  messageLabel->setFont(fontNamed("Lato-Regular", 15));
  messageLabel->setText(localized("introducing_heart_education_message"));
  comeInLabel->setFont(fontNamed("Lato-Regular", 15));
  comeInLabel->setText(localized("come_and_take_look"));
  takeMeToHeartEduButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  takeMeToHeartEduButton->setTitle(localized("take_me_to_heart_education"));
  takeMeToHeartEduButton->layer()->cornerRadius = 4;
  takeMeToHeartEduButton->setClipsToBounds(true);
  // A template image is drawn in the button's tint colour, so the cross takes the white set below,
  // whatever colours the asset has.
  if (auto close = platform::ui::imageNamed("CustomPopupClose"))
    closeButton->setImage(
        close->withRenderingMode(platform::graphics::ImageRenderingMode::alwaysTemplate));
  closeButton->setTintColor(platform::graphics::Color::whiteColor());
}

// Stacks the content from the top, then uses the final y as the panel's height. On a view 375 wide
// the panel is 335 and the text 287 wide; from 440 upwards the panel stays at 400.
void IntroHeartEduViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  const auto bounds = view()->bounds();
  const double width = std::min(bounds.width() - 40, 400.0);
  const double inner = width - 48;
  double y = 56;
  // With label heights of 30, 60 and 20, y runs 56, 102, 178, 214. The button then starts at 222
  // and the panel ends up 294 high (214 + 8 + 44 + 28).
  for (const auto& label : {titleLabel, messageLabel, comeInLabel}) {
    const double height = heightForLabel(label->text(), label->font(), inner);
    label->setFrame({24, y, inner, height});
    y += height + 16;
  }
  takeMeToHeartEduButton->setFrame({24, y + 8, inner, 44});
  y += 8 + 44 + 28;
  closeButton->setFrame({width - 44, 8, 36, 36});
  // Has to come last, since y is the full height only now; it centres the panel in both
  // directions.
  mainView->setFrame({(bounds.width() - width) / 2, (bounds.height() - y) / 2, width, y});
}

// The route is opened from the dismissal's completion, when the pop-up is out of the way. The
// callbacks capture nothing, so they still work if the screen has been released by then.
void IntroHeartEduViewController::takeMeToHeartEduBtnAction() {
  dismiss(true, [] {
    shellRoutes().showTabBarScreen("HeartEducationViewController", "HEART_EDUCATION", [] {
      WQAnalytics::shared().trackAction("TAKE_ME_TO_HEART_EDUCATION", screenName, {});
    });
  });
}

void IntroHeartEduViewController::closeButtonAction() {
  // The screen may be gone when the completion runs. The action is tracked in either case; the
  // handler is called only if the screen still exists and has one.
  dismiss(true, [weak = weakOf(*this)] {
    WQAnalytics::shared().trackAction("HEART_EDUCATION_AWARENESS_POPUP_CLOSE", screenName, {});
    auto screen = weak.lock();
    if (screen && screen->dismissalHandler)
      screen->dismissalHandler();
  });
}

void IntroHeartEduViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // A screen made without a pop-up skips the flag, but still saves the date and empties the list.
  if (popup)
    popup->markShown();
  PopupManager::savePopupShownDate();
  PopupManager::shared().showablePopups.clear();
}

}  // namespace vantaline
