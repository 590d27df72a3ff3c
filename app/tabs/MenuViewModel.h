// MenuViewModel: turns the loaded menu list into the lists the screens need: the side menu's
// entries, the tab bar's entries and the entries the user may rearrange (all but the first and
// the last), and carries the rearrangement screen's tutorial-overlay queue. Every screen that
// needs the lists makes its own; instances share only the user defaults the loader reads and
// writes. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "settings/TutorialObserver.h"
#include "settings/TutorialOverlayManager.h"
#include "tabs/Menu.h"

namespace vantaline {

class MenuViewModel {
 public:
  static constexpr const char* KEY_TABBAR_UNSELECTED_IMAGE = "deselectedImage";

  std::vector<Menu> menuList;
  std::vector<Menu> tabBarItemList;
  std::vector<Menu> editedTabBarItemList;
  // Pending overlay items, consumed from the end.
  std::optional<std::vector<TutorialOverlayDetailItem>> tutorialOverlays;
  TutorialObserver<TutorialOverlayDetailItem> tutorialOverlayObserver;
  MenuListFetcher menuProviderObject{4, "DashboardTabBarItems"};

  // The loaded list (primary entries left out when asked), without "REMINDERS" when the region
  // supports no activity device, without "SHOP" when the region offers no shop and without
  // "SIVARO" when it offers no cardiogram (ids compared without letter case).
  std::vector<Menu> menuItems(bool excludingPrimary) const;
  // The tab bar's entries. EXTENDED navigation: the enabled entries, with a copy of the entry
  // before the placeholder position inserted at it (nothing inserted for a position outside
  // 1...count). Otherwise: all entries, primary ones first.
  std::vector<Menu> tabBarConfigs(int64_t placeholderIndex) const;
  // Fills the three lists; fewer than two entries leave the edited list empty.
  void prepareMenu();
  // Whether the edited list differs by id, position by position, from a fresh list without its
  // ends; a position the edited list lacks counts as a difference.
  bool hasEditedChanges() const;
  // tabBarItemList becomes the edited list between the current first and last entries.
  void commitEditedOrder();
  // Publishes the next overlay item (none when the queue is empty or absent).
  void showNextTutorialOverlay();

  // Stable: primary entries first.
  static std::vector<Menu> sortPrimaryFirst(std::vector<Menu> menus);
};

}  // namespace vantaline
