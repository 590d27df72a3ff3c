#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/ApplicationState.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Reset.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

class ApplicationStateTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::resetAll(); }
  void TearDown() override { testing::resetAll(); }
};

TEST_F(ApplicationStateTest, ChangesPostTheirNotificationsAfterTheStateIsSet) {
  auto& app = ApplicationState::shared();
  EXPECT_EQ(app.applicationState(), ApplicationState::State::inactive);
  std::vector<std::string> seen;
  auto token = NotificationCenter::defaultCenter().addObserver("", [&](const Notification& n) {
    if (n.name.rfind("UIApplication", 0) == 0)
      seen.push_back(n.name + "/" + std::to_string(static_cast<int>(app.applicationState())));
  });
  app.becomeActive();
  app.resignActive();
  app.enterBackground();
  app.enterForeground();
  NotificationCenter::defaultCenter().removeObserver(token);
  EXPECT_THAT(seen, ElementsAre("UIApplicationDidBecomeActiveNotification/0",
                                "UIApplicationWillResignActiveNotification/1",
                                "UIApplicationDidEnterBackgroundNotification/2",
                                "UIApplicationWillEnterForegroundNotification/1"));
}

TEST_F(ApplicationStateTest, BackgroundTasksEndOrExpire) {
  auto& app = ApplicationState::shared();
  int expired = 0;
  auto a = app.beginBackgroundTask("a", [&] { ++expired; });
  auto b = app.beginBackgroundTask("b", [&] { ++expired; });
  EXPECT_NE(a, ApplicationState::invalidBackgroundTask);
  EXPECT_NE(a, b);
  app.endBackgroundTask(a);
  EXPECT_THAT(app.runningBackgroundTasks(), ElementsAre("b"));
  app.expireBackgroundTasks();
  EXPECT_EQ(expired, 1);
  EXPECT_TRUE(app.runningBackgroundTasks().empty());
}

}  // namespace
}  // namespace platform
