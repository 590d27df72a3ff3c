#include "tests/TabBarTestSupport.h"

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "region/AppIconsManager.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "tabs/DashboardTabBarViewController.h"
#include "ui/Localization.h"

namespace apptest {

void labelTabsAsShipped(vantaline::DashboardTabBarViewController& tabs) {
  using vantaline::localized;
  const auto entries = tabs.menuViewModel.tabBarConfigs(tabs.disableTabIndex);
  auto list = tabs.viewControllers();
  const bool extended =
      vantaline::RegionAppDisplaySettingsConfiguration::selected()->navigationFeature ==
      vantaline::FeatureType::EXTENDED;
  if (extended && tabs.disableTabIndex == 4 && list.size() == 4)
    list.push_back(vantaline::BaseNavigationController::make(
        std::make_shared<vantaline::BaseViewController>()));
  auto picture = [](const std::string& name) {
    return vantaline::AppIconsManager::shared().image(name, vantaline::RegionImageFolder::tabBar);
  };
  for (size_t p = 0; p < list.size() && p < entries.size(); ++p) {
    const auto& entry = entries[p];
    auto& item = list[p]->tabBarItem();
    item.tag = static_cast<int>(p);
    if (static_cast<int>(p) == tabs.disableTabIndex) {
      item = {};
      item.tag = static_cast<int>(p);
      item.isEnabled = false;
      continue;
    }
    item.title = localized(entry.name);
    item.image = picture(entry.deselectedImage);
    item.selectedImage = picture(entry.image);
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(list[p]);
    if (navigation && !navigation->viewControllers().empty() &&
        navigation->viewControllers().front()->title().empty())
      navigation->viewControllers().front()->setTitle(localized(entry.screenTitle));
  }
  tabs.setViewControllers(list, false);
}

std::vector<size_t> blankTabs(const vantaline::DashboardTabBarViewController& tabs) {
  std::vector<size_t> blank;
  const auto& shownTabs = tabs.viewControllers();
  for (size_t i = 0; auto cell = tabs.tabItemView(i); ++i) {
    const bool placeholder = static_cast<int>(i) == tabs.disableTabIndex;
    const bool moreSlot = shownTabs.size() > platform::ui::TabBarController::maximumVisibleTabs &&
                          i == platform::ui::TabBarController::maximumVisibleTabs - 1 &&
                          !placeholder;
    if (placeholder || moreSlot)
      continue;
    bool titled = false;
    bool pictured = false;
    for (const auto& sub : cell->subviews()) {
      if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(sub))
        titled = titled || (!label->isHidden() && !label->text().empty());
      if (auto icon = std::dynamic_pointer_cast<platform::ui::ImageView>(sub))
        pictured = pictured || (!icon->isHidden() && icon->image().has_value());
    }
    if (!titled || !pictured)
      blank.push_back(i);
  }
  return blank;
}

}  // namespace apptest
