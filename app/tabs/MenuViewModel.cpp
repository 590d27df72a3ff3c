/*
 * Loads the menu list from the user defaults store through menuProviderObject and cuts it down to
 * what the region and the screen allow. prepareMenu fills the three lists, the screen then
 * reorders editedTabBarItemList, hasEditedChanges compares that list with a freshly loaded one,
 * and commitEditedOrder puts the ends back around it. prepareMenu therefore has to run before the
 * other two. tabBarConfigs loads for itself and reads none of the three lists.
 */
#include "tabs/MenuViewModel.h"

#include <algorithm>
#include <cctype>

#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettingsManager.h"
#include "tabs/MenuAvailability.h"

namespace vantaline {

namespace menuviewmodel {

// The four-iterator form of std::equal answers false for ids of different length; the cast is
// needed because tolower is undefined for negative char values.
bool sameIdIgnoringCase(const std::string& id, const std::string& other) {
  return std::equal(id.begin(), id.end(), other.begin(), other.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

// The list without its first and last entry; empty for fewer than two.
std::vector<Menu> withoutEnds(const std::vector<Menu>& menus) {
  // With one entry or none, begin() + 1 would lie past end() - 1, which is no valid range.
  if (menus.size() < 2)
    return {};
  return std::vector<Menu>(menus.begin() + 1, menus.end() - 1);
}

}  // namespace menuviewmodel

std::vector<Menu> MenuViewModel::menuItems(bool excludingPrimary) const {
  std::vector<Menu> list = menuProviderObject.loadMenus(MenuAvailability::current());
  if (excludingPrimary)
    std::erase_if(list, [](const Menu& menu) { return menu.isPrimary; });
  auto dropId = [&list](const char* id) {
    std::erase_if(
        list, [id](const Menu& menu) { return menuviewmodel::sameIdIgnoringCase(menu.id, id); });
  };
  if (!RegionSettingsManager::shared().isKorvaneWatchSupported())
    dropId("REMINDERS");
  auto display = RegionAppDisplaySettingsConfiguration::selected();
  if (!display->shopFeatureAvailability)
    dropId("shop");
  if (!display->isCardiogramAvailable)
    dropId("SIVARO");
  return list;
}

std::vector<Menu> MenuViewModel::tabBarConfigs(int64_t placeholderIndex) const {
  std::vector<Menu> list = menuProviderObject.loadMenus(MenuAvailability::current());
  if (RegionAppDisplaySettingsConfiguration::selected()->navigationFeature != FeatureType::EXTENDED)
    return sortPrimaryFirst(std::move(list));
  std::erase_if(list, [](const Menu& menu) { return !menu.isEnabled; });
  // Positions count from 1: for A, B, C and position 2, B is copied and inserted at index 2,
  // giving A, B, B, C.
  if (placeholderIndex >= 1 && placeholderIndex <= static_cast<int64_t>(list.size())) {
    Menu copy = list[static_cast<size_t>(placeholderIndex - 1)];
    list.insert(list.begin() + placeholderIndex, std::move(copy));
  }
  return list;
}

void MenuViewModel::prepareMenu() {
  menuList = menuItems(true);
  tabBarItemList = menuItems(false);
  editedTabBarItemList = menuviewmodel::withoutEnds(tabBarItemList);
}

bool MenuViewModel::hasEditedChanges() const {
  const std::vector<Menu> fresh = menuviewmodel::withoutEnds(menuItems(false));
  for (size_t i = 0; i < fresh.size(); ++i) {
    if (i >= editedTabBarItemList.size() || fresh[i].id != editedTabBarItemList[i].id)
      return true;
  }
  return false;
}

void MenuViewModel::commitEditedOrder() {
  if (!tabBarItemList.empty()) {
    editedTabBarItemList.insert(editedTabBarItemList.begin(), tabBarItemList.front());
    editedTabBarItemList.push_back(tabBarItemList.back());
  }
  tabBarItemList = editedTabBarItemList;
}

void MenuViewModel::showNextTutorialOverlay() {
  popNextTutorialOverlay(tutorialOverlays, tutorialOverlayObserver);
}

std::vector<Menu> MenuViewModel::sortPrimaryFirst(std::vector<Menu> menus) {
  // A stable partition keeps the loaded order within both groups, which a plain partition would
  // not.
  std::stable_partition(menus.begin(), menus.end(),
                        [](const Menu& menu) { return menu.isPrimary; });
  return menus;
}

}  // namespace vantaline
