#include "vitals/bloodpressure/IntroHeartEduPopup.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Storyboard.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "user/UserProfileManager.h"

namespace vantaline {

std::string IntroHeartEduPopup::userKey() {
  return "heartEduPopupKey_" + UserProfileManager::currentUserEmail();
}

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
  if (auto shown = PopupManager::popupShownDate();
      shown && platform::Calendar::current().isDate(*shown, platform::Date::now()))
    return nullptr;
  auto screen = platform::ui::Storyboard::named("HeartEducation")
                    ->instantiate<IntroHeartEduViewController>("IntroHeartEduViewController");
  if (!screen)
    return nullptr;
  screen->popup = shared_from_this();
  return screen;
}

void IntroHeartEduPopup::markShown() {
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, userKey());
  defaults->synchronize();
}

void IntroHeartEduViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  if (popup)
    popup->markShown();
  PopupManager::savePopupShownDate();
  PopupManager::shared().showablePopups.clear();
}

}  // namespace vantaline
