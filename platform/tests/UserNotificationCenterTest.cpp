// The local-notification centre: replacing by identifier, delivery and its list, removal of
// delivered notifications, failed adds, authorisation, the delegate's presentation and response
// calls; the phone's limit of 64 pending requests; remote-notification registration with a given
// token or none.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/app/RemoteNotifications.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/TimeZone.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"

namespace platform {
namespace {

// The centre is shared by the whole process, so it is reset on both sides of each test. The clock
// is a member: it exists before SetUp() and outlives TearDown(), so both run in virtual time.
class UserNotificationCenterTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::resetAll(); }
  void TearDown() override {
    // Answers still queued run before the reset, so they do not spill into the next test.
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

// Records what it is asked and calls done at once, inside the callback, so present() and open()
// have their answer by the time they return.
class AnsweringDelegate : public UserNotificationCenterDelegate {
 public:
  void willPresent(const DeliveredNotification& n, std::function<void(unsigned)> done) override {
    seen.push_back(n.request.identifier);
    done(NotificationPresentationOptions::badge | NotificationPresentationOptions::alert);
  }
  void didReceive(const NotificationResponse& r, std::function<void()> done) override {
    // Responses are stored as "identifier/action" in the same list as presentations, so one
    // comparison checks both the content and the order of the calls.
    seen.push_back(r.notification.request.identifier + "/" + r.actionIdentifier);
    done();
  }
  std::vector<std::string> seen;
};

// A one-off request leaves the pending list when delivered. A repeating one enters the delivered
// list and also stays pending for its next ring.
TEST_F(UserNotificationCenterTest, DeliveryMovesOneOffRequestsAndKeepsRepeatingOnes) {
  center().add(request("once"));
  center().add(request("daily", true));
  ASSERT_TRUE(center().deliver("once"));
  ASSERT_TRUE(center().deliver("daily"));
  EXPECT_FALSE(center().deliver("unknown"));
  ASSERT_EQ(center().pendingRequests().size(), 1u);
  EXPECT_EQ(center().pendingRequests()[0].identifier, "daily");

  std::vector<std::string> delivered;
  // This form answers through the queue, so the list is still empty until the clock runs.
  // deliveredNotifications() below returns its list directly.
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

// The phone keeps the 64 requests that ring soonest. The clock stands at Tuesday 14 November 2023,
// 22:13:20 in London's winter zone (GMT).
TEST_F(UserNotificationCenterTest, AtMostSixtyFourStayPendingTheSoonestToRing) {
  // Calendar components carry no zone here, so the default zone decides when they ring. In GMT,
  // 22:30 is 16 minutes 40 seconds after the clock's start.
  TimeZone::setDefault(TimeZone::gmt());
  auto inHours = [](const std::string& identifier, double hours) {
    NotificationRequest r = request(identifier);
    r.timeInterval = hours * 3600;
    return r;
  };
  auto at = [](const std::string& identifier, Dictionary components, bool repeats) {
    NotificationRequest r = request(identifier, repeats);
    r.calendarComponents = Value(std::move(components));
    return r;
  };
  auto identifiers = [this] {
    std::vector<std::string> list;
    for (const auto& r : center().pendingRequests())
      list.push_back(r.identifier);
    return list;
  };
  // identifiers() builds a new vector on each call, so the result is held in a local: begin() and
  // end() must come from the same one.
  auto holds = [&](const std::string& identifier) {
    const auto list = identifiers();
    return std::find(list.begin(), list.end(), identifier) != list.end();
  };
  // Hours 2 to 63 make 62 requests; the two calendar ones below fill the limit of 64 exactly.
  for (int hours = 2; hours < 64; ++hours)
    center().add(inHours("in-" + std::to_string(hours), hours));
  center().add(at("daily-2230", {{"hour", Value(22)}, {"minute", Value(30)}}, true));
  center().add(at("new-year",
                  {{"year", Value(2024)},
                   {"month", Value(1)},
                   {"day", Value(1)},
                   {"hour", Value(9)},
                   {"minute", Value(0)}},
                  false));
  ASSERT_EQ(identifiers().size(), 64u);

  // A sooner one pushes out the one that rings last, seven weeks on.
  center().add(inHours("in-1", 1));
  EXPECT_EQ(identifiers().size(), 64u);
  EXPECT_FALSE(holds("new-year"));
  EXPECT_TRUE(holds("in-1"));
  EXPECT_TRUE(holds("daily-2230")) << "rings in 17 minutes";
  // One that would ring last is not kept, and its add answers no error.
  bool answered = false;
  std::optional<Error> error;
  // With "new-year" gone, the last to ring is "in-63" at 63 hours. 100 hours is later still, so
  // the newcomer itself is the one dropped.
  center().add(inHours("in-100", 100), [&](std::optional<Error> e) {
    answered = true;
    error = e;
  });
  clock_->runUntilIdle();
  EXPECT_TRUE(answered);
  EXPECT_FALSE(error);
  EXPECT_FALSE(holds("in-100"));
  // Replacing a request keeps the count; its new ring decides from then on.
  center().add(inHours("in-5", 500));
  EXPECT_EQ(identifiers().size(), 64u);
  // At 500 hours it is now the last to ring, but it stays because a replacement does not push the
  // count past 64.
  EXPECT_TRUE(holds("in-5"));
  EXPECT_TRUE(holds("in-63"));
  // Wednesday 08:00 rings in under ten hours: the replaced one, in 500 hours, goes.
  center().add(at("wednesday-0800",
                  {{"weekday", Value(4)}, {"hour", Value(8)}, {"minute", Value(0)}}, true));
  // Weekdays count from Sunday as 1, so 4 is Wednesday. 08:00 the next morning is 9 hours 46
  // minutes 40 seconds from the clock's start.
  EXPECT_TRUE(holds("wednesday-0800"));
  EXPECT_FALSE(holds("in-5"));
  // Tuesday 22:00 has passed today: it rings next week, after every one kept.
  center().add(
      at("tuesday-2200", {{"weekday", Value(3)}, {"hour", Value(22)}, {"minute", Value(0)}}, true));
  // 22:00 was 13 minutes 20 seconds before the clock's start, so the next one is almost 168 hours
  // off, well past the 63 hours of "in-63".
  EXPECT_FALSE(holds("tuesday-2200"));
  EXPECT_EQ(identifiers().size(), 64u);
  // "daily-2230" and "in-1" ring sooner but were added later, so a list sorted by ring time would
  // not begin with "in-2".
  EXPECT_EQ(identifiers().front(), "in-2") << "listed in the order they were added";
}

TEST_F(UserNotificationCenterTest, AFailingAddKeepsNothingAndReportsItsError) {
  // The error is set before add() and comes back through the completion; the request must not be
  // left pending.
  center().setAddError(Error::withDescription("UNErrorDomain", 1, "not allowed"));
  std::optional<Error> answer;
  // A separate flag, because an empty answer alone could mean either success or a completion that
  // was not called.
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
  // The outcome is settled at the call, and only its delivery waits for the clock. The status
  // turns to denied before the clock runs, yet this first answer is still true; the request made
  // afterwards gets false.
  center().requestAuthorization(7, [&](bool g, auto) { granted.push_back(g); });
  center().getNotificationSettings([&](auto s) { settings.push_back(s); });
  center().setAuthorizationStatus(NotificationAuthorizationStatus::denied);
  clock_->runUntilIdle();
  center().requestAuthorization(7, [&](bool g, auto) { granted.push_back(g); });
  clock_->runUntilIdle();
  EXPECT_EQ(granted, (std::vector<bool>{true, false}));
  // Only the number of answers is checked here, not which status was reported.
  EXPECT_EQ(settings.size(), 1u);
}

TEST_F(UserNotificationCenterTest, TheDelegateChoosesThePresentationAndHearsTheResponse) {
  auto delegate = std::make_shared<AnsweringDelegate>();
  // This overload takes a whole request, so nothing has to be added first, and it returns the
  // notification that present() and open() work on.
  auto arrived = center().deliver(request("push"));
  EXPECT_TRUE(center().present(arrived).empty());  // no delegate yet
  center().setDelegate(delegate);
  // 5 is the badge and alert bits that the delegate passed to done, combined in one mask.
  EXPECT_EQ(center().present(arrived), std::vector<unsigned>{5u});
  // With no action named, the response carries the default action's identifier, as the recorded
  // entries below show.
  EXPECT_EQ(center().open(arrived), 1);
  EXPECT_EQ(center().open(arrived, NotificationResponse::dismissActionIdentifier), 1);
  EXPECT_EQ(delegate->seen, (std::vector<std::string>{"push", "push/UserNotificationDefaultAction",
                                                      "push/UserNotificationDismissAction"}));
}

TEST_F(UserNotificationCenterTest, BodyKeysWithoutTextGiveTheEmptyText) {
  // A key with no text gives an empty string and not the key itself, so a raw key does not show up
  // in a notification.
  EXPECT_EQ(UserNotificationCenter::localizedUserNotificationString("no_such_key_here"), "");
}

TEST_F(UserNotificationCenterTest, RegistrationAnswersOnTheMainQueueWithTheGivenToken) {
  auto& remote = RemoteNotifications::shared();
  std::vector<std::string> answers;
  remote.setRegistrationHandler(
      [&](const Result<Data>& r) { answers.push_back(r ? r->hex() : "error"); });
  remote.registerForRemoteNotifications();
  // Registering only queues the answer; the handler is called once the main run loop runs.
  EXPECT_TRUE(answers.empty());
  RunLoop::main().runUntilIdle();
  // Set only after the first answer has arrived, so the first registration ends in an error and
  // the second in the token.
  remote.setDeviceToken(Data({0x0a, 0xff, 0x00}));
  remote.registerForRemoteNotifications();
  RunLoop::main().runUntilIdle();
  // Each byte becomes two lowercase hex digits with zeros kept: 0a, ff and 00 give "0aff00".
  EXPECT_EQ(answers, (std::vector<std::string>{"error", "0aff00"}));
  // The count covers both attempts, including the one that ended in an error.
  EXPECT_EQ(remote.registrationCount(), 2);
}

}  // namespace
}  // namespace platform
