// The goal-reached screen on the app as `vantaline` starts it for the crawl's cloud user, whose
// phone is set up in US English with a step goal of 8000, driven by a finger through
// screencrawl::visit(): the step-goal notification shows the goal grouped as the phone's region
// writes it, in the ring and in the sentence under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/AppHarness.h"
#include "tests/ScreenCrawl.h"

namespace {

TEST(GoalAchievedRoadTest, TheStepGoalNotificationShowsTheGoalGroupedInEnglish) {
  const auto start = screencrawl::startNamed("notifications-phone-en");
  ASSERT_TRUE(start);
  std::vector<std::string> shown;
  auto visit = screencrawl::visit(*start, {"notification \"an activity goal reached\""},
                                  [&](platform::ui::AppHarness& app) { shown = app.textsShown(); });
  EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
  EXPECT_EQ(visit.screen, "DashboardViewController > ActivityGoalAchievedViewController");
  auto has = [&](const std::string& text) {
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  };
  EXPECT_TRUE(has("8,000 steps")) << ::testing::PrintToString(shown);
  EXPECT_TRUE(has("Congratulations! You reached 8,000 steps, your daily goal."))
      << ::testing::PrintToString(shown);
}

}  // namespace
