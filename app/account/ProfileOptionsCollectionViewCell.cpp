#include "account/ProfileOptionsCollectionViewCell.h"

#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace profileoption {

// The application-settings tile.
constexpr int64_t kAppSettingsOption = 4;

}  // namespace profileoption

void ProfileOptionsCollectionViewCell::configure(const platform::Value& option) {
  const platform::Value id = option[KEY_OPTION_ID];
  const bool appSettings =
      id.isInteger() && id.longLongValue() == profileoption::kAppSettingsOption;
  fill(option, RegionImageFolder::profile, [appSettings](const std::string& name) {
    return appSettings && !UserProfileManager::hasPairedKorvaneWatch(true)
               ? localized("app_settings_title")
               : localized(name);
  });
}

}  // namespace vantaline
