/*
 * Tests the application's life-cycle state, its background tasks and the device orientation
 * through the shared objects that hold them. Each test drives a shared object, records the
 * notifications or delegate calls that follow, and compares them with the expected order. Because
 * these objects outlive a single test, the fixture resets the registered state on both sides of
 * each one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/ApplicationState.h"
#include "platform/app/DeviceOrientation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Application.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

class ApplicationStateTest : public ::testing::Test {
 protected:
  // Resetting first gives each test the first-use state, whatever ran earlier in the process.
  void SetUp() override { testing::resetAll(); }
  // Resetting again keeps changes made here from reaching tests that use other fixtures.
  void TearDown() override { testing::resetAll(); }
};

TEST_F(ApplicationStateTest, ChangesPostTheirNotificationsAfterTheStateIsSet) {
  auto& app = ApplicationState::shared();
  EXPECT_EQ(app.applicationState(), ApplicationState::State::inactive);
  std::vector<std::string> seen;
  // The empty name observes notifications of every name, so one observer sees the whole sequence
  // in order; the prefix check drops those that don't concern the application.
  auto token = NotificationCenter::defaultCenter().addObserver("", [&](const Notification& n) {
    if (n.name.rfind("UIApplication", 0) == 0)
      seen.push_back(n.name + "/" + std::to_string(static_cast<int>(app.applicationState())));
  });
  app.becomeActive();
  app.resignActive();
  app.enterBackground();
  app.enterForeground();
  // The observer holds references to locals of this test, so it is removed before they go out of
  // scope.
  NotificationCenter::defaultCenter().removeObserver(token);
  // The digit is the state's enum value: 0 active, 1 inactive, 2 background. Even the "Will"
  // notifications carry the new state: WillResignActive arrives with 1, not with the 0 being left.
  EXPECT_THAT(seen, ElementsAre("UIApplicationDidBecomeActiveNotification/0",
                                "UIApplicationWillResignActiveNotification/1",
                                "UIApplicationDidEnterBackgroundNotification/2",
                                "UIApplicationWillEnterForegroundNotification/1"));
}

TEST_F(ApplicationStateTest, BackgroundTasksEndOrExpire) {
  auto& app = ApplicationState::shared();
  int expired = 0;
  // Both tasks share one counter, so the final count tells how many expiry handlers ran, whichever
  // task they belong to.
  auto a = app.beginBackgroundTask("a", [&] { ++expired; });
  auto b = app.beginBackgroundTask("b", [&] { ++expired; });
  EXPECT_NE(a, ApplicationState::invalidBackgroundTask);
  EXPECT_NE(a, b);
  app.endBackgroundTask(a);
  EXPECT_THAT(app.runningBackgroundTasks(), ElementsAre("b"));
  // Only "b" is still running here, so one handler runs; a count of 2 would mean that the ended
  // task "a" expired as well.
  app.expireBackgroundTasks();
  EXPECT_EQ(expired, 1);
  EXPECT_TRUE(app.runningBackgroundTasks().empty());
}

// The UI application keeps no state of its own: each step through either object changes the one
// holder, tells the delegate once and posts once.
TEST_F(ApplicationStateTest, EitherStateObjectChangesTheOneHolderAndPostsOnce) {
  // Records the delegate calls by method name, so they can be compared with the table and with the
  // notification names.
  class Recorder : public ui::ApplicationDelegate {
   public:
    void didBecomeActive() override { calls.push_back("didBecomeActive"); }
    void willResignActive() override { calls.push_back("willResignActive"); }
    void didEnterBackground() override { calls.push_back("didEnterBackground"); }
    void willEnterForeground() override { calls.push_back("willEnterForeground"); }
    std::vector<std::string> calls;
  };
  auto& holder = ApplicationState::shared();
  auto& application = ui::Application::shared();
  auto delegate = std::make_shared<Recorder>();
  application.setDelegate(delegate);
  std::vector<std::string> posted;
  auto token = NotificationCenter::defaultCenter().addObserver("", [&](const Notification& n) {
    if (n.name.rfind("UIApplication", 0) == 0)
      posted.push_back(n.name);
  });
  // One transition: the call to make, the state both objects must then report, and the delegate
  // calls it must cause, in order.
  struct Step {
    const char* what;
    std::function<void()> change;
    ApplicationState::State state;
    std::vector<std::string> calls;
  };
  // The steps build on each other, each starting from the state the one before left, so their
  // order matters. They alternate between the two objects to show that a change through either is
  // seen by both. Becoming active twice causes no call or post, and going from active to
  // background passes through resigning, which gives two calls.
  const std::vector<Step> steps = {
      {"ui active",
       [&] { application.becomeActive(); },
       ApplicationState::State::active,
       {"didBecomeActive"}},
      {"holder resign",
       [&] { holder.resignActive(); },
       ApplicationState::State::inactive,
       {"willResignActive"}},
      {"ui background",
       [&] { application.enterBackground(); },
       ApplicationState::State::background,
       {"didEnterBackground"}},
      {"holder foreground",
       [&] { holder.enterForeground(); },
       ApplicationState::State::inactive,
       {"willEnterForeground"}},
      {"holder active",
       [&] { holder.becomeActive(); },
       ApplicationState::State::active,
       {"didBecomeActive"}},
      {"ui active again", [&] { application.becomeActive(); }, ApplicationState::State::active, {}},
      {"ui background from active",
       [&] { application.enterBackground(); },
       ApplicationState::State::background,
       {"willResignActive", "didEnterBackground"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    // Cleared before each step, so the comparisons below see only what this step caused.
    delegate->calls.clear();
    posted.clear();
    step.change();
    EXPECT_EQ(holder.applicationState(), step.state);
    EXPECT_EQ(application.applicationState(), step.state);
    EXPECT_EQ(delegate->calls, step.calls);
    // One notification per delegate call, of the same step.
    ASSERT_EQ(posted.size(), step.calls.size());
    // The delegate's name with its first letter raised must be part of the notification's name:
    // "didBecomeActive" becomes "DidBecomeActive", found in
    // "UIApplicationDidBecomeActiveNotification".
    for (size_t i = 0; i < posted.size(); ++i)
      EXPECT_NE(posted[i].find(std::string(1, static_cast<char>(std::toupper(step.calls[i][0]))) +
                               step.calls[i].substr(1)),
                std::string::npos)
          << posted[i];
  }
  NotificationCenter::defaultCenter().removeObserver(token);

  // The badge number and the background tasks are shared the same way: written through one object,
  // read through the other.
  application.setApplicationIconBadgeNumber(3);
  EXPECT_EQ(holder.applicationIconBadgeNumber(), 3);
  auto task = holder.beginBackgroundTask("sync", nullptr);
  EXPECT_THAT(application.runningBackgroundTasks(), ElementsAre("sync"));
  application.endBackgroundTask(task);
  EXPECT_TRUE(holder.runningBackgroundTasks().empty());
  // The application object is shared, so the recorder is taken off before the test ends.
  application.setDelegate(nullptr);
}

TEST_F(ApplicationStateTest, DeviceOrientationChangesArePostedOnlyWhileSomeoneAskedForThem) {
  int posts = 0;
  DeviceOrientation seen = DeviceOrientation::unknown;
  auto token = NotificationCenter::defaultCenter().addObserver(
      DeviceOrientationDidChangeNotification, [&](const Notification&) {
        ++posts;
        // Reading the sensor inside the observer checks that the new orientation is already in
        // place when the notification is posted.
        seen = DeviceOrientationSensor::orientation();
      });
  EXPECT_EQ(DeviceOrientationSensor::orientation(), DeviceOrientation::unknown);
  // Nobody has asked for notifications yet, so this change posts nothing.
  DeviceOrientationSensor::setOrientation(DeviceOrientation::portrait);
  EXPECT_EQ(posts, 0);

  // Begin calls are counted, but two of them still give one post per change, not two.
  DeviceOrientationSensor::beginGeneratingDeviceOrientationNotifications();
  DeviceOrientationSensor::beginGeneratingDeviceOrientationNotifications();
  DeviceOrientationSensor::setOrientation(DeviceOrientation::faceUp);
  DeviceOrientationSensor::setOrientation(DeviceOrientation::faceUp);  // no change, no post
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(seen, DeviceOrientation::faceUp);
  EXPECT_TRUE(isFlat(seen));

  // Two clients began; one ending leaves the other's notifications running.
  DeviceOrientationSensor::endGeneratingDeviceOrientationNotifications();
  DeviceOrientationSensor::setOrientation(DeviceOrientation::landscapeRight);
  EXPECT_EQ(posts, 2);
  EXPECT_TRUE(isLandscape(seen));
  // This ends the second client's request; the extra end that follows must leave the count at
  // zero.
  DeviceOrientationSensor::endGeneratingDeviceOrientationNotifications();
  DeviceOrientationSensor::endGeneratingDeviceOrientationNotifications();  // never below none
  // A real change from landscapeRight, so the unchanged count shows that posting has stopped.
  DeviceOrientationSensor::setOrientation(DeviceOrientation::portrait);
  EXPECT_EQ(posts, 2);
  EXPECT_FALSE(DeviceOrientationSensor::isGeneratingDeviceOrientationNotifications());
  NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace
}  // namespace platform
