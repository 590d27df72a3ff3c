// The user's tap on a tile of the dashboard's tile bar: the bar scrolls the tile into sight first.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "dashboard/CustomTileButton.h"
#include "dashboard/DashboardTilesView.h"
#include "dashboard/DashboardViewController.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ScrollView.h"

namespace apptest {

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
