// MenuViewModel: the lists of menu entries the screens show: the tab bar's entries and the side
// menu's. Each call loads the shipped list "DashboardTabBarItems" afresh; its first four entries
// are the primary ones (the tab bar's). Main thread only.
#pragma once

#include <vector>

#include "shell/Menu.h"

namespace vantaline {

class MenuViewModel {
 public:
  static constexpr int numberOfTabItemAtMainTabBar = 4;

  // The loaded entries, without the primary ones when asked.
  std::vector<Menu> menuItems(bool excludingPrimary) const;
  // The tab bar's entries: in the EXTENDED layout the enabled entries with a copy of the entry
  // before the placeholder position inserted at it (nothing inserted for a position outside 1 to
  // the number of entries); otherwise every entry, the primary ones first.
  std::vector<Menu> tabBarConfigs(int placeholderIndex) const;

 private:
  std::vector<Menu> loadMenus() const;
};

}  // namespace vantaline
