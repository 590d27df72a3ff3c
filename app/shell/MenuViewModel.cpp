/*
 * Prepares the menu lists from the shipped property list. Both public methods start from
 * loadMenus, which drops the edit entry where the region does not allow rearranging and then marks
 * the primary entries by position. They filter or reorder that fresh copy, so changes a caller
 * makes to a result do not carry over to the next call.
 */
#include "shell/MenuViewModel.h"

#include <algorithm>

#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "shell/FileLoader.h"

namespace vantaline {

std::vector<Menu> MenuViewModel::loadMenus() const {
  auto loaded = FileLoader::load<std::vector<Menu>>("DashboardTabBarItems", FileType::plist,
                                                    PropertyListDecoder());
  // A list that cannot be loaded gives an empty menu, not an error.
  if (!loaded)
    return {};
  std::vector<Menu> list = std::move(*loaded);
  if (!RegionAppDisplaySettingsConfiguration::selected()->menuRearrangeEnabled)
    std::erase_if(list, [](const Menu& entry) { return entry.id == "EditMenu"; });
  // The marks overwrite whatever the file says. They come after the removal, so when "EditMenu"
  // stood among the first four, the fifth entry moves up and becomes primary.
  for (size_t i = 0; i < list.size(); ++i)
    list[i].isPrimary = i < static_cast<size_t>(numberOfTabItemAtMainTabBar);
  return list;
}

std::vector<Menu> MenuViewModel::menuItems(bool excludingPrimary) const {
  auto list = loadMenus();
  if (excludingPrimary)
    std::erase_if(list, [](const Menu& entry) { return entry.isPrimary; });
  return list;
}

std::vector<Menu> MenuViewModel::tabBarConfigs(int placeholderIndex) const {
  auto list = loadMenus();
  if (RegionAppDisplaySettingsConfiguration::selected()->navigationFeature !=
      FeatureType::EXTENDED) {
    // The stable form keeps the loaded order within both groups.
    std::stable_partition(list.begin(), list.end(),
                          [](const Menu& entry) { return entry.isPrimary; });
    return list;
  }
  std::erase_if(list, [](const Menu& entry) { return !entry.isEnabled; });
  // The position is one-based and counts enabled entries only. With A, B, C and position 2 the
  // result is A, B, B, C; positions 0 and 4 insert nothing.
  if (placeholderIndex >= 1 && static_cast<size_t>(placeholderIndex) <= list.size()) {
    Menu copy = list[static_cast<size_t>(placeholderIndex) - 1];
    list.insert(list.begin() + placeholderIndex, copy);
  }
  return list;
}

}  // namespace vantaline
