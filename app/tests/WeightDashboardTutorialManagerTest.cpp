// The weight tile's tutorial steps in the launched app: their order for a goal of 0 with one
// reading and a goal of 70 with two, the data-sync step last, a step already seen left out of the
// first-use list, a region without manual entry, and the tile's newest ten readings in a STANDARD
// region.
#include <gtest/gtest.h>

#include "base/TDGlobalMigrationStatus.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/WeightDashboardTestSupport.h"
#include "vitals/weight/WeightDashboardTutorialManager.h"

namespace apptest {
namespace {

using vantaline::WeightDashboardTutorialManager;
using M = WeightDashboardTutorialManager;
constexpr const char* syncStep = "TUTORIAL_OVERLAY_SYNC";

class WeightDashboardTutorialManagerTest : public WeightDashboardAppTest {
 protected:
  // A first use: no step of any tutorial was seen.
  void SetUp() override {
    WeightDashboardAppTest::SetUp();
    markTutorialsUnseen();
  }
  static std::vector<std::string> steps(bool onlyUnseen) {
    std::vector<std::string> names;
    auto items = WeightDashboardTutorialManager::shared().prepareOverlays(onlyUnseen);
    for (const auto& item : items.value_or(std::vector<vantaline::TutorialOverlayDetailItem>{})) {
      EXPECT_EQ(item.serialNumber, static_cast<int64_t>(names.size())) << item.name;
      names.push_back(item.name);
    }
    return names;
  }
};

TEST_F(WeightDashboardTutorialManagerTest, StepsFollowTheGoalAndTheReadingsInOrder) {
  struct Case {
    double goal;
    std::vector<Entry> readings;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {0,
       {{80}},
       {M::addNewReadingStep, M::addGoalStep, M::startReadingStep, M::lastReadingStep,
        M::latestReadingStep, syncStep}},
      {70,
       {{80}, {78}},
       {M::addNewReadingStep, M::editGoalStep, M::progressViewStep, M::startReadingStep,
        M::lastReadingStep, M::goalStep, M::latestReadingStep, syncStep}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.goal);
    storeGoal(c.goal);
    storeWeights(c.readings);
    EXPECT_EQ(steps(false), c.expected);
    auto& manager = WeightDashboardTutorialManager::shared();
    EXPECT_DOUBLE_EQ(manager.startingWeightReading, 80);
    EXPECT_DOUBLE_EQ(manager.lastWeightReading, 80);
    EXPECT_DOUBLE_EQ(manager.currentWeightReading, c.readings.back().kg);
  }
}

TEST_F(WeightDashboardTutorialManagerTest, FirstUseLeavesOutASeenStepAndHelpKeepsIt) {
  storeGoal(70);
  storeWeights({{80}, {78}});
  platform::UserDefaults::standard()->setBool(true, M::goalStep);
  const std::vector<std::string> unseen = {M::addNewReadingStep,
                                           M::editGoalStep,
                                           M::progressViewStep,
                                           M::startReadingStep,
                                           M::lastReadingStep,
                                           M::latestReadingStep,
                                           syncStep};
  EXPECT_EQ(steps(true), unseen);
  EXPECT_EQ(steps(false).size(), 8u);
}

// Without readings only the manual entry and the data-sync step are left; without manual entry
// and while the older app's readings are moved over (no sync step), nothing.
TEST_F(WeightDashboardTutorialManagerTest, NoReadingsAndNoManualEntryGiveNoSteps) {
  storeGoal(70);
  EXPECT_EQ(steps(false), (std::vector<std::string>{M::addNewReadingStep, syncStep}));
  useRegion([&](platform::Dictionary& c) { setDisplay(c, "WEIGHT_ADD", platform::Value(false)); });
  EXPECT_EQ(steps(false), std::vector<std::string>{syncStep});
  vantaline::setGlobalMigrationStatus(vantaline::TDGlobalMigrationStatus::dataTransferInProgress);
  EXPECT_TRUE(steps(false).empty());
  EXPECT_FALSE(WeightDashboardTutorialManager::shared().prepareOverlays(false));
}

// Readings that are all discarded after an earlier tour leave no reading steps behind.
TEST_F(WeightDashboardTutorialManagerTest, ATourAfterTheLastReadingWentHasNoReadingSteps) {
  storeGoal(70);
  storeWeights({{80}, {78}});
  EXPECT_EQ(steps(false).size(), 8u);
  Entry discarded{80};
  discarded.discarded = true;
  Entry alsoDiscarded{78};
  alsoDiscarded.discarded = true;
  storeWeights({discarded, alsoDiscarded});
  EXPECT_EQ(steps(false), (std::vector<std::string>{M::addNewReadingStep, syncStep}));
  EXPECT_DOUBLE_EQ(WeightDashboardTutorialManager::shared().currentWeightReading, 0);
}

TEST_F(WeightDashboardTutorialManagerTest, TheTileKeepsTheNewestTenInAStandardRegion) {
  std::vector<Entry> twelve;
  for (int i = 0; i < 12; ++i)
    twelve.push_back(Entry{90.0 - i});
  storeWeights(twelve);
  auto& manager = WeightDashboardTutorialManager::shared();
  EXPECT_EQ(manager.dashboardWeightReadings().size(), 12u) << "no dashboard features";
  useDashboardWeightType("STANDARD");
  auto ten = manager.dashboardWeightReadings();
  ASSERT_EQ(ten.size(), 10u);
  EXPECT_DOUBLE_EQ(ten.front().measurement(), 88);
  EXPECT_DOUBLE_EQ(ten.back().measurement(), 79);
}

}  // namespace
}  // namespace apptest
