// The renewal of the access token against the web-service stand-in on the virtual clock: the
// expiry test before a request, requests answered "INVALID_TOKEN", refreshes that fail in
// transport or are refused, the queue held from the moment a refresh starts, and no secret in
// any log line, breadcrumb or analytics event.
#include <algorithm>

#include "network/TokenManager.h"
#include "network/TokenRefreshOperation.h"
#include "network/TokenRefreshQueueManager.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "platform/testing/Reset.h"
#include "tests/WebServiceTestSupport.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using sim::WebServiceStandIn;
using vantaline::Authentication;
using vantaline::TokenRefreshQueueManager;
using vantaline::WebService;

class TokenRefreshTest : public WebServiceTest {
 protected:
  // Signed in with the stand-in's tokens; the phone believes they live `believedLifetime`
  // seconds (the stand-in keeps its own 3600).
  WebServiceStandIn::Tokens signInBelieving(int64_t believedLifetime) {
    auto tokens = signInWithTokens();
    Authentication::saveTokens(Dictionary{{"accessToken", tokens.accessToken},
                                          {"refreshToken", tokens.refreshToken},
                                          {"idToken", tokens.idToken},
                                          {"expiresIn", believedLifetime}});
    // This replaces the list instead of adding to it, so further secrets have to be pushed after
    // the sign-in.
    secrets_ = {tokens.accessToken, tokens.refreshToken, tokens.idToken, kPassword};
    return tokens;
  }

  // Sends through the dispatch on the given WebService.
  std::shared_ptr<ReceivedAnswer> sendOn(const std::shared_ptr<WebService>& web,
                                         std::shared_ptr<const vantaline::RequestTypeProtocol> r) {
    // Shared by the test and the callback, so an answer that comes late still has a place to go.
    // The counter lets a test prove that a caller is answered exactly once and not merely at least
    // once.
    auto received = std::make_shared<ReceivedAnswer>();
    vantaline::CloudDataManager::performRequest(web, std::move(r),
                                                [received](const Dictionary& response) {
                                                  ++received->calls;
                                                  received->response = response;
                                                });
    return received;
  }

  // One text per request with method, path and status, for example "POST /login 200", so order,
  // number and outcome can be compared in one go.
  std::vector<std::string> paths() const {
    std::vector<std::string> found;
    for (const auto& entry : standIn_->journal())
      found.push_back(entry.method + " " + entry.path + " " + std::to_string(entry.status));
    return found;
  }

  // Empty when no token is stored, which TearDown has to skip.
  static std::string storedAccessToken() {
    return platform::Keychain::string(Authentication::keychainService(), "accessToken")
        .value_or("");
  }

  // Every secret seen in the test, checked against what was logged and reported.
  void TearDown() override {
    // A renewal may have stored a token that the test never noted, so the one in the keychain at
    // the end is checked too.
    auto tokens =
        standIn_ ? std::vector<std::string>{storedAccessToken()} : std::vector<std::string>{};
    secrets_.insert(secrets_.end(), tokens.begin(), tokens.end());
    for (const auto& secret : secrets_) {
      // An empty text is found in every string, so it would fail each of the checks below.
      if (secret.empty())
        continue;
      EXPECT_FALSE(log_->contains(secret)) << "a log line carries a secret";
      for (const auto& crumb : vantaline::CrashReporter::shared().breadcrumbs())
        EXPECT_EQ(crumb.find(secret), std::string::npos) << "a breadcrumb carries a secret";
      for (const auto& event : events())
        EXPECT_EQ(Value(event.properties).description().find(secret), std::string::npos)
            << "an analytics event carries a secret";
    }
    // The base tear-down comes last because the checks above still read the log, the breadcrumbs
    // and the events of this test.
    WebServiceTest::TearDown();
  }

  std::vector<std::string> secrets_;
};

TEST_F(TokenRefreshTest, TheTokenExpiresWhenSixtySecondsOrLessAreLeft) {
  auto tokens = signInBelieving(3600);
  const int64_t issued =
      platform::UserDefaults::standard()->integerForKey("tokenGeneratedTimestamp");
  // After 3539 of 3600 seconds 61 are left and the request goes straight out; one second later 60
  // are left, which already counts as expiring, and a renewal goes first.
  vclock().runFor(3539.0);
  EXPECT_FALSE(vantaline::TokenManager::isAccessTokenExpiring(issued, 3600));
  EXPECT_EQ(sendAndAwait(getRequest("/user"))["success"], Value(true));
  EXPECT_EQ(paths(), std::vector<std::string>{"GET /user 200"});

  vclock().runFor(1.0);
  EXPECT_TRUE(vantaline::TokenManager::isAccessTokenExpiring(issued, 3600));
  standIn().clearJournal();
  EXPECT_EQ(sendAndAwait(getRequest("/user"))["success"], Value(true));
  EXPECT_EQ(paths(), (std::vector<std::string>{"POST /login 200", "GET /user 200"}));
  const auto journal = standIn().journal();
  EXPECT_EQ(journal[0].body, R"({"refreshToken":")" + tokens.refreshToken + R"("})");
  // The renewal is identified by the refresh token in its body alone and carries no access token.
  EXPECT_FALSE(journal[0].header("Authorization"));
  EXPECT_NE(journal[1].header("Authorization"), tokens.accessToken);
  // The header holds the bare token, and it is the one the renewal has just stored: the request
  // picks up its token after the wait, not when it was created.
  EXPECT_EQ(journal[1].header("Authorization"), storedAccessToken());
  // Noted by hand, because the token is removed from the keychain below and TearDown would no
  // longer find it there.
  secrets_.push_back(storedAccessToken());

  // No access token stored: never expiring, whatever the timestamps say.
  platform::Keychain::remove(Authentication::keychainService(), "accessToken");
  // Zero for both values would mean a token long run out, so the false can only come from the
  // missing token.
  EXPECT_FALSE(vantaline::TokenManager::isAccessTokenExpiring(0, 0));
}

TEST_F(TokenRefreshTest, TwoRequestsRefusedTogetherShareOneRefreshAndAreEachSentOnceMore) {
  auto tokens = signInBelieving(100000);
  vclock().runFor(3600.0);  // the stand-in no longer takes the token; the phone does not know
  // Holding the renewal's answer keeps it open long enough for both refusals to arrive while it
  // runs.
  standIn().addFault("/login", WebServiceStandIn::Fault::held());
  auto web = WebService::create();
  auto first = sendOn(web, getRequest("/user"));
  // Each request has its own WebService, so the one renewal they share must come from the queue
  // manager and not from a common sender.
  auto second = sendOn(WebService::create(), getRequest("/v2/sync/bp"));
  auto queue = TokenRefreshQueueManager::shared().operationQueue();
  // Both refused, both waiting behind the one refresh, whose request is held.
  EXPECT_TRUE(vclock().runUntil(
      [&] { return standIn().heldCount() == 1 && queue->operationCount() == 2; }, 10.0));
  EXPECT_TRUE(queue->isSuspended());
  standIn().releaseHeld();
  EXPECT_TRUE(vclock().runUntil([&] { return first->calls && second->calls; }, 10.0));
  // One more second gives a surplus answer or a second resend time to show before the counts are
  // read.
  vclock().runFor(1.0);
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(second->calls, 1);
  EXPECT_EQ(first->response->get("success"), Value(true));
  EXPECT_EQ(second->response->get("success"), Value(true));
  auto seen = paths();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "POST /login 200"), 1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "GET /user 401"), 1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "GET /user 200"), 1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "GET /v2/sync/bp 200"), 1);
  // Two refusals, one renewal and two successes. The four counts above cover one entry each, so
  // the fifth is the refusal of "/v2/sync/bp".
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(web->retryCount(), 0);
  EXPECT_FALSE(TokenRefreshQueueManager::shared().tokenRefreshOperation());
  EXPECT_FALSE(queue->isSuspended());
  secrets_.push_back(storedAccessToken());
}

TEST_F(TokenRefreshTest, ARequestRefusedAgainAfterTheRefreshGoesToItsCaller) {
  signInBelieving(100000);
  // Two refusals are prepared: one for the first sending and one for the resend, which already
  // carries the renewed token.
  standIn().addFault("/user",
                     WebServiceStandIn::Fault::withErrorCode("INVALID_TOKEN", 401).repeating(2));
  Dictionary answer = sendAndAwait(getRequest("/user"));
  // A third attempt or a second renewal would fall into these five seconds.
  vclock().runFor(5.0);
  EXPECT_EQ(answer["errorCode"], Value("INVALID_TOKEN"));
  // A request is sent again only once. If the second refusal started another renewal, a service
  // that keeps refusing would keep the phone in an endless round.
  EXPECT_EQ(paths(),
            (std::vector<std::string>{"GET /user 401", "POST /login 200", "GET /user 401"}));
  secrets_.push_back(storedAccessToken());
}

TEST_F(TokenRefreshTest, ThreeFailedRefreshAnswersThenSuccessResumeTheQueue) {
  auto tokens = signInBelieving(3600);
  // 50 of the 3600 seconds are left, which is within the sixty-second margin, so the renewal runs
  // before the request is sent.
  vclock().runFor(3550.0);
  // Three different failures, a refusal, a server error and a lost connection, use up three
  // attempts; the fourth meets no fault any more.
  standIn().addFault("/login",
                     WebServiceStandIn::Fault::withErrorCode("INVALID_TOKEN", 401).repeating(1));
  standIn().addFault("/login", WebServiceStandIn::Fault::withStatus(500).repeating(1));
  standIn().addFault("/login", WebServiceStandIn::Fault::dropped());
  auto web = WebService::create();
  auto received = sendOn(web, getRequest("/user"));
  EXPECT_TRUE(vclock().runUntil([&] { return received->calls > 0; }, 60.0));
  EXPECT_EQ(received->response->get("success"), Value(true));
  auto seen = paths();
  // Three failed renewals, the successful one and the request itself. The lost connection is in
  // the journal as well, otherwise there would be four entries.
  ASSERT_EQ(seen.size(), 5u) << Value(platform::Array(seen.begin(), seen.end()));
  EXPECT_EQ(seen[3], "POST /login 200");
  EXPECT_EQ(seen[4], "GET /user 200");
  EXPECT_EQ(standIn().journal()[4].header("Authorization"), storedAccessToken());
  EXPECT_EQ(web->retryCount(), 0);
  // Even the "INVALID_TOKEN" answer to a renewal is only a failed attempt and signs nobody out.
  EXPECT_EQ(forceLogouts(), 0);
  EXPECT_FALSE(TokenRefreshQueueManager::shared().operationQueue()->isSuspended());
  secrets_.push_back(storedAccessToken());
}

TEST_F(TokenRefreshTest, FourFailuresInTransportAnswerTheWaitingRequestsAndKeepTheUser) {
  auto tokens = signInBelieving(3600);
  vclock().runFor(3550.0);
  // Four is the limit for one refresh. The fault covers just four answers, so a fifth attempt
  // would succeed and show up in the journal.
  standIn().addFault("/login", WebServiceStandIn::Fault::withStatus(503).repeating(4));
  auto web = WebService::create();
  auto first = sendOn(web, getRequest("/user"));
  auto second = sendOn(WebService::create(), getRequest("/v2/sync/bp"));
  EXPECT_TRUE(vclock().runUntil([&] { return first->calls && second->calls; }, 60.0));
  vclock().runFor(1.0);
  for (const auto& received : {first, second}) {
    EXPECT_EQ(received->calls, 1);
    EXPECT_EQ(received->response->get("success"), Value(false));
    // Without an error code the caller sees a plain failure and not a refused sign-in.
    EXPECT_FALSE(received->response->contains("errorCode"));
  }
  EXPECT_EQ(paths(), std::vector<std::string>(4, "POST /login 503"));
  EXPECT_EQ(web->retryCount(), 0);
  EXPECT_EQ(forceLogouts(), 0);
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("isUserLoggedIn"));
  // The old token stays in place, so the next request can try a renewal again with the refresh
  // token that is still stored.
  EXPECT_EQ(storedAccessToken(), tokens.accessToken);

  // The next request starts a new refresh, which succeeds.
  standIn().clearJournal();
  // This also shows that the failed refresh has released the queue, or the request would wait for
  // ever.
  EXPECT_EQ(sendAndAwait(getRequest("/user"))["success"], Value(true));
  EXPECT_EQ(paths(), (std::vector<std::string>{"POST /login 200", "GET /user 200"}));
  secrets_.push_back(storedAccessToken());
}

TEST_F(TokenRefreshTest, ARefusedRefreshTokenAnswersTheWaitingRequestsAndSignsOut) {
  signInBelieving(3600);
  // Only the refresh token is replaced; the access token remains genuine, so it is the renewal
  // that gets refused and not the request.
  ASSERT_TRUE(platform::Keychain::setString("forged-refresh", Authentication::keychainService(),
                                            "refreshToken"));
  secrets_.push_back("forged-refresh");
  vclock().runFor(3550.0);
  auto web = WebService::create();
  auto first = sendOn(web, getRequest("/user"));
  auto second = sendOn(WebService::create(), getRequest("/v2/sync/bp"));
  EXPECT_TRUE(vclock().runUntil([&] { return first->calls && second->calls; }, 60.0));
  vclock().runFor(1.0);
  for (const auto& received : {first, second}) {
    EXPECT_EQ(received->calls, 1);
    // The whole dictionary is compared, so a further key, such as an error code, would fail as
    // well.
    EXPECT_EQ(*received->response, (Dictionary{{"success", false}, {"message", "cancelled"}}));
  }
  // A refused refresh token is tried four times, just like a failure in transport, and neither of
  // the two waiting requests is sent.
  EXPECT_EQ(paths(), std::vector<std::string>(4, "POST /login 400"));
  // One per "INVALID_REFRESH_TOKEN" answer, and one for the failed refresh.
  EXPECT_EQ(forceLogouts(), 5);
  EXPECT_EQ(web->retryCount(), 0);
  // Nothing may remain of the failed refresh: a suspended queue or a leftover operation would hold
  // up the requests of the next user to sign in.
  EXPECT_FALSE(TokenRefreshQueueManager::shared().tokenRefreshOperation());
  EXPECT_FALSE(TokenRefreshQueueManager::shared().operationQueue()->isSuspended());
  EXPECT_EQ(TokenRefreshQueueManager::shared().operationQueue()->operationCount(), 0u);
}

// The refresh of one user's tokens is still out when that user signs out and another signs in:
// its answer must not replace the new user's tokens, and the request that waited for it must not
// go out in the new user's session.
TEST_F(TokenRefreshTest, ARefreshThatOutlivesItsSessionStoresNothingAndSendsNothing) {
  signInBelieving(3600);
  vclock().runFor(3550.0);
  standIn().addFault("/login", WebServiceStandIn::Fault::held());
  auto waiting = sendOn(WebService::create(), getRequest("/user"));
  // The renewal has to be out before the user changes, otherwise there would be no late answer to
  // test.
  ASSERT_TRUE(vclock().runUntil([&] { return standIn().heldCount() == 1; }, 10.0));

  // Signed out (the tokens and the marker go), then another user signs in.
  Authentication::clearTokens();
  Authentication::removeUserLoggedIn();
  auto other = signInAtStandIn(standIn(), "sam.other@example.org", "Other#Pass-77");
  Authentication::setUserLoggedIn();
  secrets_.push_back(other.accessToken);
  secrets_.push_back(other.refreshToken);
  standIn().releaseHeld();
  EXPECT_TRUE(vclock().runUntil([&] { return waiting->calls > 0; }, 30.0));
  vclock().runFor(2.0);

  // Comparing inside EXPECT_TRUE keeps the tokens out of the failure message, where EXPECT_EQ
  // would print both.
  EXPECT_TRUE(storedAccessToken() == other.accessToken) << "the new user's access token stays";
  EXPECT_TRUE(platform::Keychain::string(Authentication::keychainService(), "refreshToken") ==
              other.refreshToken)
      << "the new user's refresh token stays";
  // The waiting caller is not forgotten: it gets one answer, a failure without data.
  EXPECT_EQ(waiting->calls, 1);
  ASSERT_TRUE(waiting->response);
  EXPECT_EQ(waiting->response->get("success"), Value(false));
  EXPECT_EQ(waiting->response->get("data"), Value());
  // The renewal itself was answered with success, so what is dropped here is a valid result and
  // not an error.
  EXPECT_EQ(paths(), std::vector<std::string>{"POST /login 200"}) << "the waiting request stays";
  // A dropped renewal must not count as a failed one, since the forced sign-out would hit the new
  // user.
  EXPECT_EQ(forceLogouts(), 0);
  EXPECT_TRUE(Authentication::isUserLoggedIn());
  EXPECT_FALSE(TokenRefreshQueueManager::shared().tokenRefreshOperation());
  EXPECT_FALSE(TokenRefreshQueueManager::shared().operationQueue()->isSuspended());

  // The new session refreshes with its own token when its time comes.
  standIn().clearJournal();
  EXPECT_EQ(sendAndAwait(getRequest("/user"))["success"], Value(true));
  // The request goes out with the very token the new user signed in with, so the outlived refresh
  // has neither changed it nor left the queue blocked.
  EXPECT_TRUE(standIn().journal().back().header("Authorization") == other.accessToken);
}

// A user's request is on its way when he signs out and another user signs in; its answer refuses
// the first user's token, or his refresh token: it is not sent again in the second user's name,
// and it signs the second user out of nothing.
TEST_F(TokenRefreshTest, AnAnswerRefusingTheTokensOfASignInThatEndedActsOnNobody) {
  // Both codes run in one fixture, so what the first round leaves behind has to be allowed for:
  // the journal is cleared, the sign-outs are compared with the number before, and the second
  // user's address contains the code, which makes it a new one each time.
  for (const char* code : {"INVALID_TOKEN", "INVALID_REFRESH_TOKEN"}) {
    SCOPED_TRACE(code);
    const auto storeEmail = [](const std::string& email) {
      // The address is kept in Base64 form. It is changed along with the tokens, so that the two
      // sign-ins differ in both, as with two real users.
      platform::UserDefaults::standard()->setObject(Value(platform::Base64::encode(email)),
                                                    "emailAddress");
    };
    signInBelieving(100000);
    storeEmail(kEmail);
    const int logoutsBefore = forceLogouts();
    standIn().clearJournal();
    standIn().addFault("/user", WebServiceStandIn::Fault::withErrorCode(code, 401));
    auto waiting = sendOn(WebService::create(), getRequest("/user"));

    // Signed out (the tokens and the marker go), then another user signs in.
    Authentication::clearTokens();
    Authentication::removeUserLoggedIn();
    const std::string otherEmail = std::string("next.") + code + "@example.org";
    auto other = signInAtStandIn(standIn(), otherEmail, "Other#Pass-77");
    storeEmail(otherEmail);
    // With 100000 seconds the second user's token is far from expiring, so a renewal in the
    // journal could only have been caused by the late refusal.
    Authentication::saveTokens(Dictionary{{"accessToken", other.accessToken},
                                          {"refreshToken", other.refreshToken},
                                          {"idToken", other.idToken},
                                          {"expiresIn", int64_t{100000}}});
    Authentication::setUserLoggedIn();
    secrets_.push_back(other.accessToken);
    secrets_.push_back(other.refreshToken);
    EXPECT_TRUE(vclock().runUntil([&] { return waiting->calls > 0; }, 30.0));
    vclock().runFor(2.0);

    EXPECT_EQ(waiting->calls, 1);
    ASSERT_TRUE(waiting->response);
    EXPECT_EQ(waiting->response->get("success"), Value(false));
    const auto seen = paths();
    // Matched by the start of the text, so a resend is counted whatever status it was answered
    // with.
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                            [](const std::string& p) { return p.rfind("GET /user", 0) == 0; }),
              1)
        << "sent once, never again under the next user's token";
    // In a session that is still open, "INVALID_TOKEN" leads to a renewal and
    // "INVALID_REFRESH_TOKEN" to a forced sign-out; this check and the next rule out both for the
    // user who has just signed in.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "POST /login 200"), 0) << "no renewal";
    EXPECT_EQ(forceLogouts(), logoutsBefore);
    EXPECT_TRUE(Authentication::isUserLoggedIn());
    EXPECT_TRUE(storedAccessToken() == other.accessToken);
  }
}

TEST_F(TokenRefreshTest, AResetLeavesNoRequestInTheQueueAlsoOneStillWaitingForItsAnswer) {
  signInBelieving(100000);
  standIn().addFault("/user", WebServiceStandIn::Fault::held());
  send(getRequest("/user"));
  send(getRequest("/v2/sync/bp"));
  EXPECT_TRUE(vclock().runUntil([&] { return standIn().heldCount() == 1; }, 10.0));
  // The test ends with the answer to "/user" still out (its peer never gives it); the next test
  // starts on an empty queue.
  auto silentPeer = std::move(standIn_);
  platform::testing::resetAll();
  // Called by hand, because the tear-down at the end of the test needs a fixture that is set up.
  WebServiceTest::SetUp();
  // Anything the old request still had to deliver would arrive now and disturb the new queue.
  vclock().runFor(1.0);
  auto queue = TokenRefreshQueueManager::shared().operationQueue();
  EXPECT_EQ(queue->operationCount(), 0u);
  EXPECT_FALSE(queue->isSuspended());
  EXPECT_FALSE(TokenRefreshQueueManager::shared().tokenRefreshOperation());
}

TEST_F(TokenRefreshTest, ARequestAddedRightAfterARefreshStartsWaitsForTheNewToken) {
  auto tokens = signInBelieving(100000);
  standIn().addFault("/login", WebServiceStandIn::Fault::held());
  // The token is far from expiring, so only the refresh started here can hold back the next
  // request. The clock does not run between the two calls: if the queue were held only once the
  // renewal is on its way, "/user" could slip out with the old token.
  TokenRefreshQueueManager::shared().startTokenRefresh(WebService::create());
  auto received = send(getRequest("/user"));
  EXPECT_TRUE(vclock().runUntil([&] { return standIn().heldCount() == 1; }, 10.0));
  // Time enough for the request to go out if nothing held it; neither the journal nor the caller
  // may show a trace of it.
  vclock().runFor(2.0);
  for (const auto& entry : standIn().journal())
    EXPECT_NE(entry.path, "/user");
  EXPECT_EQ(received->calls, 0);
  standIn().releaseHeld();
  EXPECT_TRUE(vclock().runUntil([&] { return received->calls > 0; }, 10.0));
  EXPECT_EQ(received->response->get("success"), Value(true));
  EXPECT_EQ(paths(), (std::vector<std::string>{"POST /login 200", "GET /user 200"}));
  // Sent after the wait, the request carries the renewed token, although it was added while the
  // old one was still stored.
  EXPECT_NE(standIn().journal()[1].header("Authorization"), tokens.accessToken);
  secrets_.push_back(storedAccessToken());
}

}  // namespace
}  // namespace apptest
