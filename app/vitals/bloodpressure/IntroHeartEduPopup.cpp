#include "vitals/bloodpressure/IntroHeartEduPopup.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/UserDefaults.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "user/UserProfileManager.h"

namespace vantaline {

std::shared_ptr<platform::ui::ViewController> IntroHeartEduPopup::makeViewController() {
  auto cloudUser = FeatureManager::shared().feature<CloudUser>();
  if (!cloudUser || !cloudUser->isEnabled())
    return nullptr;
  if (!RegionAppDisplaySettingsConfiguration::selected()->isHeartEducationAvailable)
    return nullptr;
  const std::string flagKey = "heartEduPopupKey_" + UserProfileManager::currentUserEmail();
  if (platform::UserDefaults::standard()->boolForKey(flagKey))
    return nullptr;
  if (auto shown = PopupManager::popupShownDate();
      shown && platform::Calendar::current().isDate(*shown, platform::Date::now()))
    return nullptr;
  auto screen = std::make_shared<IntroHeartEduViewController>();
  screen->popup = shared_from_this();
  return screen;
}

}  // namespace vantaline
