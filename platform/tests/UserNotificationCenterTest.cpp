// The local-notification centre: replacing by identifier, delivery and its list, removal of
// delivered notifications, failed adds, authorisation, the delegate's presentation and response
// calls; remote-notification registration with a given token or none.
#include <gtest/gtest.h>

#include "platform/app/RemoteNotifications.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"

namespace platform {
namespace {

class UserNotificationCenterTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::resetAll(); }
  void TearDown() override {
    clock_.clock().runUntilIdle();
    testing::resetAll();
  }
  static NotificationRequest request(std::string identifier, bool repeats = false) {
    NotificationRequest r;
    r.identifier = std::move(identifier);
    r.repeats = repeats;
    return r;
  }
  UserNotificationCenter& center() { return UserNotificationCenter::current(); }
  testing::VirtualClockScope clock_;
};

class AnsweringDelegate : public UserNotificationCenterDelegate {
 public:
  void willPresent(const DeliveredNotification& n, std::function<void(unsigned)> done) override {
    seen.push_back(n.request.identifier);
    done(NotificationPresentationOptions::badge | NotificationPresentationOptions::alert);
  }
  void didReceive(const NotificationResponse& r, std::function<void()> done) override {
    seen.push_back(r.notification.request.identifier + "/" + r.actionIdentifier);
    done();
  }
  std::vector<std::string> seen;
};

TEST_F(UserNotificationCenterTest, DeliveryMovesOneOffRequestsAndKeepsRepeatingOnes) {
  center().add(request("once"));
  center().add(request("daily", true));
  ASSERT_TRUE(center().deliver("once"));
  ASSERT_TRUE(center().deliver("daily"));
  EXPECT_FALSE(center().deliver("unknown"));
  ASSERT_EQ(center().pendingRequests().size(), 1u);
  EXPECT_EQ(center().pendingRequests()[0].identifier, "daily");

  std::vector<std::string> delivered;
  center().getDeliveredNotifications([&](auto list) {
    for (const auto& d : list)
      delivered.push_back(d.request.identifier);
  });
  clock_->runUntilIdle();
  EXPECT_EQ(delivered, (std::vector<std::string>{"once", "daily"}));
  center().removeDeliveredNotifications({"once"});
  ASSERT_EQ(center().deliveredNotifications().size(), 1u);
  EXPECT_EQ(center().deliveredNotifications()[0].request.identifier, "daily");
}

TEST_F(UserNotificationCenterTest, AFailingAddKeepsNothingAndReportsItsError) {
  center().setAddError(Error::withDescription("UNErrorDomain", 1, "not allowed"));
  std::optional<Error> answer;
  bool answered = false;
  center().add(request("a"), [&](std::optional<Error> e) {
    answered = true;
    answer = e;
  });
  clock_->runUntilIdle();
  EXPECT_TRUE(answered);
  ASSERT_TRUE(answer);
  EXPECT_TRUE(center().pendingRequests().empty());
}

TEST_F(UserNotificationCenterTest, AuthorisationAndSettingsFollowTheStatus) {
  std::vector<bool> granted;
  std::vector<NotificationAuthorizationStatus> settings;
  center().requestAuthorization(7, [&](bool g, auto) { granted.push_back(g); });
  center().getNotificationSettings([&](auto s) { settings.push_back(s); });
  center().setAuthorizationStatus(NotificationAuthorizationStatus::denied);
  clock_->runUntilIdle();
  center().requestAuthorization(7, [&](bool g, auto) { granted.push_back(g); });
  clock_->runUntilIdle();
  EXPECT_EQ(granted, (std::vector<bool>{true, false}));
  EXPECT_EQ(settings.size(), 1u);
}

TEST_F(UserNotificationCenterTest, TheDelegateChoosesThePresentationAndHearsTheResponse) {
  auto delegate = std::make_shared<AnsweringDelegate>();
  auto arrived = center().deliver(request("push"));
  EXPECT_TRUE(center().present(arrived).empty());  // no delegate yet
  center().setDelegate(delegate);
  EXPECT_EQ(center().present(arrived), std::vector<unsigned>{5u});
  EXPECT_EQ(center().open(arrived), 1);
  EXPECT_EQ(center().open(arrived, NotificationResponse::dismissActionIdentifier), 1);
  EXPECT_EQ(delegate->seen, (std::vector<std::string>{"push", "push/UserNotificationDefaultAction",
                                                      "push/UserNotificationDismissAction"}));
}

TEST_F(UserNotificationCenterTest, BodyKeysWithoutTextGiveTheEmptyText) {
  EXPECT_EQ(UserNotificationCenter::localizedUserNotificationString("no_such_key_here"), "");
}

TEST_F(UserNotificationCenterTest, RegistrationAnswersOnTheMainQueueWithTheGivenToken) {
  auto& remote = RemoteNotifications::shared();
  std::vector<std::string> answers;
  remote.setRegistrationHandler(
      [&](const Result<Data>& r) { answers.push_back(r ? r->hex() : "error"); });
  remote.registerForRemoteNotifications();
  EXPECT_TRUE(answers.empty());
  RunLoop::main().runUntilIdle();
  remote.setDeviceToken(Data({0x0a, 0xff, 0x00}));
  remote.registerForRemoteNotifications();
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(answers, (std::vector<std::string>{"error", "0aff00"}));
  EXPECT_EQ(remote.registrationCount(), 2);
}

}  // namespace
}  // namespace platform
