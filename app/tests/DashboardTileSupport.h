// The dashboard on the window as its tab shows it, and the user's tap on a tile of the dashboard's
// tile bar: the bar scrolls the tile into sight first.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dashboard/CustomTileButton.h"
#include "dashboard/DashboardTilesView.h"
#include "dashboard/DashboardViewController.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/MenuViewModel.h"
#include "ui/Localization.h"

namespace apptest {

// Shows the dashboard in the navigation controller its tab puts it in, titled with the screen
// title of the shipped dashboard entry; fails the test when the menu lists no dashboard.
inline std::shared_ptr<platform::ui::NavigationController> showDashboardAsItsTab(
    platform::ui::AppHarness& app,
    const std::shared_ptr<vantaline::DashboardViewController>& dashboard) {
  std::string title;
  for (const auto& entry : vantaline::MenuViewModel().menuItems(false))
    if (entry.rootViewController == "DashboardViewController")
      title = vantaline::localized(entry.screenTitle);
  EXPECT_FALSE(title.empty()) << "the menu lists the dashboard";
  auto navigation = vantaline::DashboardTabBarViewController::tabNavigation(dashboard, title);
  app.show(navigation);
  app.settle();
  return navigation;
}

// The bar over the dashboard shows "Dashboard" whole, centred on the window and inside the bar.
inline void expectDashboardTitle(vantaline::DashboardViewController& dashboard) {
  ASSERT_TRUE(dashboard.navigationController());
  auto bar = dashboard.navigationController()->navigationBar();
  auto title = bar->titleLabel();
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), vantaline::localized("Dashboard"));
  EXPECT_FALSE(title->isHidden());
  EXPECT_FALSE(title->textIsCut());
  ASSERT_TRUE(title->window());
  const auto at = title->convertRectTo(title->bounds(), nullptr);
  const auto barAt = bar->convertRectTo(bar->bounds(), nullptr);
  EXPECT_NEAR(at.midX(), title->window()->bounds().width() / 2, 1);
  EXPECT_GE(at.minY(), barAt.minY());
  EXPECT_LE(at.maxY(), barAt.maxY());
}

// Fails when the region offers no tile of that tag or the tap does not reach it.
inline ::testing::AssertionResult tapDashboardTile(platform::ui::AppHarness& app,
                                                   vantaline::DashboardViewController& dashboard,
                                                   int tileTag) {
  std::shared_ptr<vantaline::CustomTileButton> tile;
  if (dashboard.dashBoardTilesView)
    for (const auto& t : dashboard.dashBoardTilesView->tiles)
      if (t->tag() == tileTag)
        tile = t;
  if (!tile)
    return ::testing::AssertionFailure() << "the region offers no tile " << tileTag;
  for (auto up = tile->superview(); up; up = up->superview())
    if (auto bar = std::dynamic_pointer_cast<platform::ui::ScrollView>(up)) {
      bar->scrollRectToVisible(tile->convertRectTo(tile->bounds(), bar.get()), false);
      break;
    }
  auto tapped = app.tap(tile);
  if (!tapped)
    return ::testing::AssertionFailure() << tapped.error().description();
  return ::testing::AssertionSuccess();
}

}  // namespace apptest
