/*
 * Gives the tabs a test has put on the tab bar the look of the shipped ones, then reads the bar
 * back in two independent ways. The labelling step copies titles and pictures from the view
 * model's entries into the tab bar items, matched by position. One check walks the views of each
 * drawn cell for a visible title and picture; the other takes a snapshot and judges from pixel
 * colours which slots look selected. Labelling comes first, before the bar is shown, and both
 * checks only read.
 */
#include "tests/TabBarTestSupport.h"

#include <cmath>
#include <memory>
#include <optional>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TabBarController.h"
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
  // The added controller lands at index 4, the disabled index, so the loop below turns it into the
  // placeholder if the entries reach that far.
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
      // Resetting the item also wipes the tag set above, so the tag is set a second time.
      item = {};
      item.tag = static_cast<int>(p);
      item.isEnabled = false;
      continue;
    }
    item.title = localized(entry.name);
    item.image = picture(entry.deselectedImage);
    item.selectedImage = picture(entry.image);
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(list[p]);
    // Only an empty title is filled in, so a title the test gave its own screen survives.
    if (navigation && !navigation->viewControllers().empty() &&
        navigation->viewControllers().front()->title().empty())
      navigation->viewControllers().front()->setTitle(localized(entry.screenTitle));
  }
  // The list is a copy, so an added placeholder reaches the bar only through this call.
  tabs.setViewControllers(list, false);
}

std::vector<size_t> blankTabs(const vantaline::DashboardTabBarViewController& tabs) {
  std::vector<size_t> blank;
  const auto& shownTabs = tabs.viewControllers();
  for (size_t i = 0; auto cell = tabs.tabItemView(i); ++i) {
    const bool placeholder = static_cast<int>(i) == tabs.disableTabIndex;
    // With six controllers and five visible slots, slot 4 holds the platform's own button rather
    // than a tab, unless that slot is the placeholder.
    const bool moreSlot = shownTabs.size() > platform::ui::TabBarController::maximumVisibleTabs &&
                          i == platform::ui::TabBarController::maximumVisibleTabs - 1 &&
                          !placeholder;
    if (placeholder || moreSlot)
      continue;
    bool titled = false;
    bool pictured = false;
    // Only direct subviews of the cell are looked at; one visible label with text and one visible
    // picture are enough.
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

// Which of the bar's five slots look selected in the bar as drawn: a slot filled with the
// selection blue, or a title drawn in it.
std::vector<size_t> slotsLookingSelected(const vantaline::DashboardTabBarViewController& tabs) {
  std::vector<size_t> selected;
  auto picture = platform::ui::snapshotImage(*tabs.tabBarView());
  // No slot has this number, so a failed snapshot cannot pass for a bar with nothing selected.
  if (!picture)
    return {99};
  const double scale = picture->scale();
  // The three channel differences from (1, 104, 181) are added up: (20, 120, 190) gives 19 + 16 +
  // 9 = 44 and counts as blue, white gives 479 and does not.
  auto blue = [](const platform::graphics::Pixel& p) {
    return std::abs(p.red - 0x01) + std::abs(p.green - 0x68) + std::abs(p.blue - 0xB5) < 60;
  };
  for (size_t i = 0; i < platform::ui::TabBarController::maximumVisibleTabs; ++i) {
    auto cell = tabs.tabItemView(i);
    if (!cell)
      break;
    const auto slot = cell->frame();
    // Frames are in points and the picture in pixels, hence the scale. The sample lies near the
    // slot's top left corner, above the titles' band.
    auto background = picture->pixel(static_cast<int>((slot.minX() + 4) * scale),
                                     static_cast<int>((slot.minY() + 3) * scale));
    if (!background)
      continue;
    if (blue(*background)) {
      selected.push_back(i);
      continue;
    }
    // The ink farthest from the background, in the titles' band.
    std::optional<platform::graphics::Pixel> ink;
    // Text edges blend into the background, so the farthest pixel is the one nearest the true text
    // colour. A band of one colour never exceeds 0 and leaves the ink empty, so the slot is not
    // counted.
    int farthest = 0;
    for (int y = static_cast<int>((slot.minY() + 31) * scale);
         y < static_cast<int>((slot.minY() + 50) * scale); ++y)
      for (int x = static_cast<int>((slot.minX() + 3) * scale);
           x < static_cast<int>((slot.maxX() - 3) * scale); ++x)
        if (auto p = picture->pixel(x, y)) {
          const int distance = std::abs(p->red - background->red) +
                               std::abs(p->green - background->green) +
                               std::abs(p->blue - background->blue);
          if (distance > farthest) {
            farthest = distance;
            ink = p;
          }
        }
    if (ink && blue(*ink))
      selected.push_back(i);
  }
  return selected;
}

}  // namespace apptest
