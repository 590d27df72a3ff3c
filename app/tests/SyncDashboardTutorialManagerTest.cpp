// The data-sync tutorial's manager: one instance, on the sync dashboard's screen, with no overlay
// items until they are asked for; the extended weight tile's marker constraints shown and hidden.
#include <gtest/gtest.h>

#include <thread>

#include "platform/testing/Reset.h"
#include "settings/SyncDashboardTutorialManager.h"
#include "vitals/weight/DashboardWeightExtendedView.h"

namespace apptest {
namespace {

using vantaline::SyncDashboardTutorialManager;

TEST(SyncDashboardTutorialManagerTest, OneInstanceOnTheSyncScreenWithoutItems) {
  platform::testing::resetAll();
  SyncDashboardTutorialManager* seen[4] = {};
  std::vector<std::thread> threads;
  for (auto& slot : seen)
    threads.emplace_back([&slot] { slot = &SyncDashboardTutorialManager::shared(); });
  for (auto& t : threads)
    t.join();
  for (auto* manager : seen)
    EXPECT_EQ(manager, &SyncDashboardTutorialManager::shared());
  auto& manager = SyncDashboardTutorialManager::shared();
  ASSERT_TRUE(manager.tutorialScreenName);
  EXPECT_EQ(vantaline::rawValue(*manager.tutorialScreenName), "SYNC_DASHBOARD");
  ASSERT_TRUE(manager.tutorialOverlayDetailItems);
  EXPECT_TRUE(manager.tutorialOverlayDetailItems->empty());

  vantaline::TutorialOverlayDetailItem shown;
  shown.name = "syncTutorialShown";
  manager.tutorialOverlayDetailItems->push_back(shown);
  platform::testing::resetAll();  // a test's changes do not reach the next one
  EXPECT_TRUE(SyncDashboardTutorialManager::shared().tutorialOverlayDetailItems->empty());
}

TEST(DashboardWeightExtendedViewTest, TheMarkerTakesItsPlaceOnlyWhileShown) {
  using View = vantaline::DashboardWeightExtendedView;
  EXPECT_EQ(View::ahIconWeightConst(true), 25);
  EXPECT_EQ(View::ahIconLeadingConst(true), 10);
  EXPECT_EQ(View::ahIconWeightConst(false), 0);
  EXPECT_EQ(View::ahIconLeadingConst(false), 0);
}

}  // namespace
}  // namespace apptest
