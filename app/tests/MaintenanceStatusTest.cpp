// The maintenance check hung on every answer: which statuses fetch the status document, and what
// a document that says "under maintenance" does to the requests in flight.
#include <atomic>
#include <thread>

#include "network/AppMaintenanceData.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/WebServiceTestSupport.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using sim::WebServiceStandIn;

class MaintenanceStatusTest : public WebServiceTest {
 protected:
  void SetUp() override {
    WebServiceTest::SetUp();
    observer_ = platform::NotificationCenter::defaultCenter().addObserver(
        vantaline::AppMaintenanceData::inMaintainanceNotification,
        [this](const platform::Notification&) {
          // The flag is written before the count is raised, so a test that has seen posts_ change
          // reads the flag belonging to that post. Both are atomic because the first test expects
          // the post off the main thread.
          postedOffMain_ = !platform::DispatchQueue::main()->isCurrent();
          ++posts_;
        });
  }
  void TearDown() override {
    // The block captures this fixture, so it has to be gone before the fixture is.
    platform::NotificationCenter::defaultCenter().removeObserver(observer_);
    WebServiceTest::TearDown();
  }

  // Counts since the journal was last cleared: the first test lets it run from 1 to 2, while the
  // table test clears it for each case.
  size_t statusRequests() const {
    size_t count = 0;
    for (const auto& entry : standIn_->journal())
      count += entry.path == "/maintenance.json";
    return count;
  }
  // Sends one request that the stand-in holds, and waits until it is held.
  std::shared_ptr<ReceivedAnswer> sendHeld() {
    // Taken before the send, so the wait is for one more than before. For a second held request
    // that means 2; a wait for "some held" would end at once on the first.
    size_t held = standIn().heldCount();
    standIn().addFault("/held", WebServiceStandIn::Fault::held());
    auto received = send(getRequest("/held"));
    EXPECT_TRUE(vclock().runUntil([&] { return standIn().heldCount() == held + 1; }, 1.0));
    return received;
  }
  // Sends "/x" answered with the status, and waits until everything it started has run.
  Dictionary answerWithStatus(int status) {
    standIn().addFault("/x", WebServiceStandIn::Fault::withStatus(
                                 status, R"({"success":false,"errorCode":"SCRIPTED"})"));
    auto received = send(getRequest("/x"));
    EXPECT_TRUE(vclock().runUntil([&] { return received->calls > 0; }, 1.0));
    // An answer without a response becomes an empty dictionary, which fails the caller's
    // comparison with the scripted body.
    return received->response.value_or(Dictionary{});
  }

  platform::NotificationCenter::Token observer_;
  std::atomic<int> posts_{0};
  std::atomic<bool> postedOffMain_{false};
};

TEST_F(MaintenanceStatusTest, UnderMaintenanceCancelsWhatIsInFlightAndTellsTheShell) {
  standIn().setMaintenanceDocument(200, R"({"underMaintenance": true})");
  auto first = sendHeld();
  auto second = sendHeld();
  Dictionary answer = answerWithStatus(403);
  EXPECT_EQ(answer, (Dictionary{{"success", false}, {"errorCode", "SCRIPTED"}}));
  // The cancellations and the post do not have to be there when the 403 is answered, so all three
  // are waited for before the counts are compared.
  EXPECT_TRUE(vclock().runUntil([&] { return first->calls && second->calls && posts_; }, 1.0));
  for (const auto& held : {first, second}) {
    EXPECT_EQ(held->calls, 1);
    EXPECT_EQ(held->response->get("success"), Value(false));
    EXPECT_TRUE(held->response->get("message").isString());
  }
  EXPECT_EQ(posts_.load(), 1);
  EXPECT_TRUE(postedOffMain_.load());
  EXPECT_EQ(statusRequests(), 1u);
  // The status document is fetched without the app's headers.
  for (const auto& entry : standIn().journal())
    if (entry.path == "/maintenance.json")
      EXPECT_FALSE(entry.header("Authorization") || entry.header("Checksum"));

  // The journal and posts_ are not reset, so a 408 that fetches and posts again brings both to 2.
  answerWithStatus(408);
  EXPECT_TRUE(vclock().runUntil([&] { return posts_ == 2; }, 1.0));
  EXPECT_EQ(statusRequests(), 2u);
}

TEST_F(MaintenanceStatusTest, OtherDocumentsAndOtherStatusesChangeNothing) {
  struct Case {
    const char* name;
    int status;
    const char* document;
    size_t fetches;
    bool decodeLine;
  };
  // The refused statuses carry a document that says true, so a stray fetch would also show as a
  // post. An empty body is fetched but leaves no decode line in the log, unlike "not JSON".
  for (const Case& c :
       {Case{"false", 403, R"({"underMaintenance": false})", 1, false},
        Case{"no member", 403, R"({"maintenance": true})", 1, true},
        Case{"not a Bool", 408, R"({"underMaintenance": "yes"})", 1, true},
        Case{"not JSON", 403, "<html>down</html>", 1, true}, Case{"empty", 403, "", 1, false},
        Case{"401", 401, R"({"underMaintenance": true})", 0, false},
        Case{"404", 404, R"({"underMaintenance": true})", 0, false},
        Case{"500", 500, R"({"underMaintenance": true})", 0, false}}) {
    SCOPED_TRACE(c.name);
    standIn().clearJournal();
    log_->clear();
    standIn().setMaintenanceDocument(200, c.document);
    auto held = sendHeld();
    answerWithStatus(c.status);
    // Compared while the request is still held: calls at 0 shows that nothing cancelled it. It is
    // released afterwards so that it does not stay held into the next case.
    EXPECT_EQ(statusRequests(), c.fetches);
    EXPECT_EQ(log_->contains("Maintenamce URl data decode error"), c.decodeLine);
    EXPECT_EQ(held->calls, 0);
    EXPECT_EQ(posts_.load(), 0);
    standIn().releaseHeld();
    EXPECT_TRUE(vclock().runUntil([&] { return held->calls > 0; }, 1.0));
    // Refused for want of a token, then put behind a refresh that no stored refresh token can
    // pass: answered once, as cancelled.
    EXPECT_EQ(held->calls, 1);
    EXPECT_EQ(held->response->get("success"), Value(false));
  }
}

TEST_F(MaintenanceStatusTest, WithoutAMaintenanceAddressNothingIsFetched) {
  writeRegion("");
  standIn().setMaintenanceDocument(200, R"({"underMaintenance": true})");
  answerWithStatus(403);
  EXPECT_EQ(statusRequests(), 0u);
  EXPECT_EQ(posts_.load(), 0);
}

TEST(AppMaintenanceDataTest, OnlyAnObjectWithABoolMemberDecodes) {
  using vantaline::AppMaintenanceData;
  EXPECT_TRUE(AppMaintenanceData::decode(platform::Data::fromString(R"({"underMaintenance":true})"))
                  ->underMaintenance);
  EXPECT_FALSE(
      AppMaintenanceData::decode(platform::Data::fromString(R"({"underMaintenance":false,"x":1})"))
          ->underMaintenance);
  // The number 1 is not taken for true, and a bare true is refused because it is no object.
  for (const char* bad : {"", "[]", "true", R"({"underMaintenance":1})", R"({"under":true})"})
    EXPECT_FALSE(AppMaintenanceData::decode(platform::Data::fromString(bad))) << bad;
}

}  // namespace
}  // namespace apptest
