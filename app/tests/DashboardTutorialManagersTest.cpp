// The single tutorial managers of the daily overview and of the combined blood-pressure and ECG
// dashboard: one instance each, also when first asked for from two threads at once, named after
// their screens, with an empty step list and (the combined one) a view model without readings.
#include <gtest/gtest.h>

#include <future>

#include "dashboard/overview/DailyOverviewDashboardTutorialManager.h"
#include "ecg/BloodPressureEKGDashboardTutorialManager.h"
#include "platform/testing/Reset.h"

namespace apptest {
namespace {

using vantaline::BaseTutorialOverlayManager;
using vantaline::BloodPressureEKGDashboardTutorialManager;
using vantaline::DailyOverviewDashboardTutorialManager;

template <class Manager>
void expectOneInstanceWithAnEmptyList(const std::string& screenName) {
  SCOPED_TRACE(screenName);
  auto first = std::async(std::launch::async, [] { return &Manager::shared(); });
  auto second = std::async(std::launch::async, [] { return &Manager::shared(); });
  BaseTutorialOverlayManager* shared = &Manager::shared();
  EXPECT_EQ(first.get(), shared);
  EXPECT_EQ(second.get(), shared);
  ASSERT_TRUE(shared->tutorialScreenName);
  EXPECT_EQ(vantaline::rawValue(*shared->tutorialScreenName), screenName);
  ASSERT_TRUE(shared->tutorialOverlayDetailItems) << "present, not absent";
  EXPECT_TRUE(shared->tutorialOverlayDetailItems->empty());
  EXPECT_FALSE(shared->pendingOverlayItems());
}

TEST(DashboardTutorialManagersTest, EachIsOneInstanceNamedAfterItsScreenWithAnEmptyList) {
  platform::testing::resetAll();
  expectOneInstanceWithAnEmptyList<DailyOverviewDashboardTutorialManager>(
      "DAILY_OVERVIEW_DASHBOARD");
  expectOneInstanceWithAnEmptyList<BloodPressureEKGDashboardTutorialManager>(
      "BLOOD_PRESSURE_EKG_DASHBOARD");
}

TEST(DashboardTutorialManagersTest, TheCombinedDashboardsManagerAlwaysHoldsAViewModel) {
  platform::testing::resetAll();
  auto& manager = BloodPressureEKGDashboardTutorialManager::shared();
  ASSERT_TRUE(manager.ekgViewModel);
  EXPECT_FALSE(manager.ekgViewModel->latestEKGReading);
  EXPECT_FALSE(manager.ekgViewModel->bpLatestReading);
  // A dashboard attaching its own view model replaces the placeholder.
  auto own = std::make_shared<vantaline::EKGViewModel>();
  manager.ekgViewModel = own;
  EXPECT_EQ(BloodPressureEKGDashboardTutorialManager::shared().ekgViewModel, own);
  platform::testing::resetAll();
  EXPECT_NE(manager.ekgViewModel, own);
  EXPECT_TRUE(manager.ekgViewModel);
}

}  // namespace
}  // namespace apptest
