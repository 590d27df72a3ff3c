// The side menu as a user opens an entry of it in the started app: the tab bar's more-menu
// button, then the entry with that title, scrolled into view and tapped.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "shell/AppDelegate.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/MenuViewController.h"
#include "tests/AppTestSupport.h"

namespace apptest {

// True when the entry was found and tapped; the caller lets the screen open.
inline bool tapSideMenuEntry(platform::ui::AppHarness& app, const std::string& title) {
  auto tabs = vantaline::dashboardTabBarRoot();
  if (!tabs) {
    ADD_FAILURE() << "the signed-in tab bar";
    return false;
  }
  if (platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad) {
    // A tablet's more button has no size of its own until the bar resizes it: its action.
    tabs->moreMenuButtonClicked();
  } else if (!app.tap(tabs->moreMenuButton)) {
    ADD_FAILURE() << "the tab bar's more-menu button";
    return false;
  }
  settleRunLoop(app, 1);
  auto delegate = vantaline::AppDelegate::current();
  auto menu = std::dynamic_pointer_cast<vantaline::MenuViewController>(
      delegate && delegate->window() ? delegate->window()->topViewController() : nullptr);
  if (!menu) {
    ADD_FAILURE() << "the side menu";
    return false;
  }
  std::string offered;
  // Each row of the grid is a section.
  auto& grid = *menu->menuCollectionView;
  for (int section = 0; section < grid.numberOfSections(); ++section)
    for (int item = 0; item < grid.numberOfItemsInSection(section); ++item) {
      const platform::ui::IndexPath path(section, item);
      grid.scrollToItem(path, false);
      app.settle();
      auto cell =
          std::dynamic_pointer_cast<vantaline::MenuCollectionViewCell>(grid.cellForItem(path));
      if (cell && cell->menuLabel && cell->menuLabel->text() == title)
        return app.tap(cell).has_value();
      if (cell && cell->menuLabel)
        offered += " \"" + cell->menuLabel->text() + "\"";
    }
  ADD_FAILURE() << "the side menu offers \"" << title << "\", not only" << offered;
  return false;
}

}  // namespace apptest
