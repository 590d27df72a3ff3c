// The web client against the web-service stand-in on the virtual clock: what every described
// request carries, how each kind of answer reaches the caller, the offline answer, the signed-in
// queue, time-outs and the token codes.
#include "network/AuthenticationInterceptor.h"
#include "network/TokenRefreshQueueManager.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Crypto.h"
#include "platform/keychain/Keychain.h"
#include "platform/net/HttpSession.h"
#include "platform/net/URLError.h"
#include "tests/WebServiceTestSupport.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using sim::WebServiceStandIn;
using vantaline::Authentication;
using vantaline::HTTPMethod;
using vantaline::WebService;

TEST_F(WebServiceTest, AGetWithTokenCarriesItsParametersOnlyInTheQueryAndNoChecksum) {
  auto tokens = signInWithTokens();
  Dictionary answer = sendAndAwait(
      getRequest("/v2/sync/bp", Dictionary{{"app", "TDM"}, {"k", Value{1, 2}}, {"flag", true}}));
  EXPECT_EQ(answer["success"], Value(true));
  auto journal = standIn().journal();
  ASSERT_EQ(journal.size(), 1u);
  const auto& seen = journal[0];
  EXPECT_EQ(seen.method, "GET");
  EXPECT_EQ(seen.header("Content-Type"), "application/json");
  // The header is the bare token, with no scheme word before it.
  EXPECT_EQ(seen.header("Authorization"), tokens.accessToken);
  EXPECT_FALSE(seen.header("Checksum"));
  EXPECT_TRUE(seen.body.empty());
  // Query values arrive as text: the array {1, 2} becomes the strings "1" and "2" under one key,
  // and true becomes "1".
  EXPECT_EQ(seen.queryItems, (Dictionary{{"app", "TDM"}, {"k", Value{"1", "2"}}, {"flag", "1"}}));
  EXPECT_EQ(seen.status, 200);
}

TEST_F(WebServiceTest, APostCarriesTheChecksumOfTheBodyItSentWithABareSlash) {
  signInWithTokens();
  // The slash in "x/y" matters because JSON may write it bare or as \/ with the same meaning. The
  // two spellings have different bytes and so different checksums.
  Dictionary parameters{{"app", "TDM"},
                        {"measurements", Value{Dictionary{{"uuid", "r-1"}, {"note", "x/y"}}}}};
  Dictionary answer = sendAndAwait(postRequest("/v2/sync/bp", parameters));
  EXPECT_EQ(answer["success"], Value(true)) << Value(answer);
  const auto seen = standIn().journal().at(0);
  // Compared with both the received bytes and the parameters, the header shows that the client
  // hashed the same serialisation it sent. A second serialisation with other key order or escaping
  // would fail one of the two.
  EXPECT_EQ(seen.header("Checksum"), WebServiceStandIn::checksumOf(seen.body));
  EXPECT_EQ(seen.header("Checksum"), Authentication::requestChecksum(parameters));
  EXPECT_NE(seen.body.find(R"("x/y")"), std::string::npos);
  EXPECT_EQ(seen.body.find(R"(\/)"), std::string::npos);
  EXPECT_EQ(standIn().records(kEmail, "/v2/sync/bp").size(), 1u);

  // No parameters means no body at all, not an empty JSON object, and therefore nothing to take a
  // checksum of.
  Dictionary bare = sendAndAwait(postRequest("/v2/sync/weight"));
  EXPECT_EQ(bare["success"], Value(true));
  const auto empty = standIn().journal().at(1);
  EXPECT_TRUE(empty.body.empty());
  EXPECT_FALSE(empty.header("Checksum"));
}

TEST_F(WebServiceTest, AuthorizationIsEmptyWithoutATokenAndAbsentWhereNotRequired) {
  // The stand-in's server library drops header fields with empty values, so the empty field is
  // checked on the request as the interceptor hands it to the HTTP client (which sends it).
  vantaline::AuthenticationInterceptor interceptor(getRequest("/user"), std::nullopt);
  // Starts with another content type to show that the interceptor replaces a value already there
  // and does not merely fill a gap.
  platform::net::HttpRequest plain;
  plain.setValue("application/x-www-form-urlencoded", "Content-Type");
  auto decorated = interceptor.decorate(plain);
  EXPECT_EQ(decorated.value("Authorization"), "");
  EXPECT_EQ(decorated.value("Content-Type"), "application/json");
  EXPECT_FALSE(decorated.value("Checksum"));
  Dictionary refused = sendAndAwait(getRequest("/user"));
  EXPECT_EQ(refused["success"], Value(false));
  EXPECT_FALSE(standIn().journal().at(0).header("Authorization").value_or("").size());

  // A token is now stored, so the missing header in the next request comes from its requiresToken
  // being false and not from having no token to send.
  signInWithTokens();
  platform::UserDefaults::standard()->removeObjectForKey("isUserLoggedIn");
  sendAndAwait(postRequest("/forgot-password", Dictionary{{"app", "TDM"}}, false));
  EXPECT_FALSE(standIn().journal().at(1).header("Authorization"));
}

TEST_F(WebServiceTest, TheChecksumIsTheHexSha256OfTheCompactJson) {
  // An empty dictionary still has a checksum, that of its JSON text {}. Only absent parameters,
  // checked further down, have none.
  EXPECT_EQ(Authentication::requestChecksum(Dictionary{}),
            "44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a");
  EXPECT_EQ(Authentication::requestChecksum(Dictionary{{"p", "x/y"}}),
            platform::Crypto::sha256(std::string_view(R"({"p":"x/y"})")).hex());
  EXPECT_FALSE(Authentication::requestChecksum(std::nullopt));
  // Raw data has no JSON form, so there is no text to hash; the result is empty and the call does
  // not fail.
  EXPECT_FALSE(
      Authentication::requestChecksum(Dictionary{{"raw", platform::Data::fromString("x")}}));
}

TEST_F(WebServiceTest, TheUrlIsTheBaseAddressFollowedByThePath) {
  // Base and path are joined as plain text: a base ending in a slash plus "/x" gives "//x".
  // Nothing trims either side.
  platform::net::NetworkSettings::setWebServiceBaseURL("https://api.example/v1/");
  EXPECT_EQ(WebService::requestURL(*getRequest("/x")), "https://api.example/v1//x");
  // Without the run-time address the client falls back to BASE_URL in the region file that the
  // fixture wrote.
  platform::net::NetworkSettings::setWebServiceBaseURL(std::nullopt);
  EXPECT_EQ(WebService::requestURL(*getRequest("/x")), "https://api.unused.example/x");
  EXPECT_EQ(forceLogouts(), 0);
}

// A region without its web-service section: a signed-in user is signed out and the request goes
// to the built-in address, which is empty here: a URL text that forms no URL is answered.
TEST_F(WebServiceTest, AUrlTextThatFormsNoUrlIsAnsweredNotFatal) {
  // The run-time address would take precedence over the region's and hide the missing section, so
  // it is cleared first.
  platform::net::NetworkSettings::setWebServiceBaseURL(std::nullopt);
  write("NADefaultConfiguration.json", "{}");
  // The settings were loaded during set-up; the emptied file takes effect only after this reload.
  vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
  signIn(kEmail, std::string("US"));
  Dictionary answer = sendAndAwait(getRequest("/x"));
  EXPECT_EQ(answer["success"], Value(false));
  EXPECT_TRUE(answer["message"].isString());
  // The failure arises in the client before anything is sent, so it carries a text for the user
  // but no service code.
  EXPECT_FALSE(answer.contains("errorCode"));
  EXPECT_EQ(forceLogouts(), 1);
  EXPECT_EQ(standIn().requestCount(), 0u);
}

TEST_F(WebServiceTest, EachKindOfAnswerReachesTheCallerOnceWithItsEvent) {
  struct Case {
    const char* name;
    WebServiceStandIn::Fault fault;
    Dictionary expected;  // "message" present: any text
    std::vector<std::string> events;
  };
  // These two are the client's own answers: the first for a body that is not a JSON object, the
  // second for a failure that has only a text. The empty message is a marker; the loop accepts any
  // non-empty text in its place.
  Dictionary invalid{{"success", false}, {"errorCode", "INVALID_RESPONSE"}};
  Dictionary message{{"success", false}, {"message", ""}};
  // Some rows differ by little. The 404 body reaches the caller as it is, while the 503 body is
  // dropped even though it claims success. An errorCode key raises an event even when its value is
  // empty. The grant code keeps its lower case in the answer and is upper case in the event, and a
  // required password reset raises no event.
  std::vector<Case> cases = {
      {"404 envelope",
       WebServiceStandIn::Fault::withStatus(404, R"({"success":false,"errorCode":"not_found"})"),
       Dictionary{{"success", false}, {"errorCode", "not_found"}},
       {"x_API 404"}},
      {"503",
       WebServiceStandIn::Fault::withStatus(503, R"({"success":true})"),
       message,
       {"x_API 503"}},
      {"array", WebServiceStandIn::Fault::withBody("[1,2]"), invalid, {"x_API 200"}},
      {"not JSON", WebServiceStandIn::Fault::withBody("oops"), invalid, {"x_API 200"}},
      {"no body", WebServiceStandIn::Fault::withBody(""), invalid, {"x_API 200"}},
      {"empty object", WebServiceStandIn::Fault::withBody("{}"), Dictionary{}, {}},
      {"success with code",
       WebServiceStandIn::Fault::withBody(R"({"success":true,"errorCode":""})"),
       Dictionary{{"success", true}, {"errorCode", ""}},
       {"x_API 200"}},
      {"grant",
       WebServiceStandIn::Fault::withErrorCode("invalid_grant", 400),
       Dictionary{{"success", false}, {"errorCode", "invalid_grant"}, {"message", ""}},
       {"x_API INVALID_GRANT"}},
      {"reset",
       WebServiceStandIn::Fault::withErrorCode("RESET_PASSWORD_REQUIRED", 400),
       Dictionary{{"success", false}, {"errorCode", "RESET_PASSWORD_REQUIRED"}, {"message", ""}},
       {}},
      // Put back behind a refresh, which the service refuses (no refresh token is stored): the
      // waiting request is answered as cancelled.
      {"invalid token",
       WebServiceStandIn::Fault::withErrorCode("INVALID_TOKEN", 401),
       message,
       {"x_API 401", "login_API 400", "login_API 400", "login_API 400", "login_API 400"}},
      {"dropped", WebServiceStandIn::Fault::dropped(), message, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vantaline::WQAnalytics::shared().trackedEvents();
    // Clears process-wide state so that events of one row do not show up in the next. It also
    // undoes part of the fixture's set-up, which is why opt-in, country, base address and
    // reachability are set again right after it.
    platform::testing::resetAll();
    setOptedIn(true);
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
    platform::net::NetworkSettings::setWebServiceBaseURL(standIn().baseURL());
    setOnline(true);
    standIn().addFault("/x", c.fault);
    Dictionary answer = sendAndAwait(getRequest("/x"));
    // Comparing sizes first catches keys that the row does not expect; the loop below looks only
    // at the expected ones.
    ASSERT_EQ(answer.size(), c.expected.size()) << Value(answer);
    for (const auto& [key, value] : c.expected) {
      ASSERT_TRUE(answer.contains(key)) << key;
      if (key == "message")
        EXPECT_TRUE(answer[key].isString() && !answer[key].stringValue().empty());
      else
        EXPECT_EQ(answer[key], value) << key;
    }
    EXPECT_EQ(apiFailures(), c.events);
  }
}

TEST_F(WebServiceTest, AHeldRequestTimesOutAfterThirtyVirtualSeconds) {
  standIn().addFault("/x", WebServiceStandIn::Fault::held());
  // The query holds a secret so that the breadcrumb check below, which expects the bare path /x,
  // also shows that the query is left out.
  auto received = send(getRequest("/x", Dictionary{{"accessToken", "query-secret"}}));
  Dictionary answer = await(received);
  // Compares a point in time, not a duration. It holds because the virtual clock starts at zero
  // and has not moved before the request is sent; a step that runs the clock earlier in this test
  // would shift it.
  EXPECT_EQ(*received->at,
            std::chrono::duration_cast<platform::MonotonicTime>(std::chrono::seconds(30)));
  EXPECT_EQ(answer["success"], Value(false));
  EXPECT_TRUE(answer["message"].isString());
  auto crumbs = vantaline::CrashReporter::shared().breadcrumbs();
  ASSERT_EQ(crumbs.size(), 1u);
  EXPECT_EQ(crumbs[0], "Request timeout, endPoint is: /x, Internet Status: Online");
  auto errors = vantaline::CrashReporter::shared().recordedErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].code(), platform::net::URLError::timedOut);
  // A time-out is reported to the crash reporter alone and raises no failure event, unlike a
  // refusal by the service.
  EXPECT_TRUE(apiFailures().empty());
  standIn().releaseHeld();
}

TEST_F(WebServiceTest, AnInvalidRefreshTokenSignsTheUserOutOnceAndAnswersTheCaller) {
  signInWithTokens();
  // With no status given the code travels with 400, which is the number the event below carries in
  // place of the code.
  standIn().addFault("/user", WebServiceStandIn::Fault::withErrorCode("INVALID_REFRESH_TOKEN"));
  Dictionary answer = sendAndAwait(getRequest("/user"));
  // The sign-out does not swallow the answer: the caller still gets the service's code.
  EXPECT_EQ(answer["errorCode"], Value("INVALID_REFRESH_TOKEN"));
  EXPECT_EQ(forceLogouts(), 1);
  auto crumbs = vantaline::CrashReporter::shared().breadcrumbs();
  EXPECT_EQ(crumbs, std::vector<std::string>{"Token expire or invalid token app logout"});
  EXPECT_EQ(apiFailures(), std::vector<std::string>{"user_API 400"});
}

TEST_F(WebServiceTest, OfflineAnswersComeAfterTheCallWithTheMarkersCode) {
  setOnline(false);
  auto received = send(getRequest("/v2/sync/bp"));
  // No call yet, right after sending: even an answer known at once is delivered later, so callers
  // can finish their own set-up before the callback runs.
  EXPECT_EQ(received->calls, 0);
  EXPECT_EQ(await(received)["errorCode"], Value("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER"));

  // The road follows the user default, the code the marker file.
  signIn(kEmail, std::string("US"));
  auto marked = send(getRequest("/v2/sync/bp"));
  EXPECT_EQ(marked->calls, 0);
  EXPECT_EQ(await(marked)["errorCode"], Value("NO_INTERNET_CONNECTION"));

  setOnline(true);
  // The network is reachable again, but a reachability manager that cannot be created counts as
  // offline.
  platform::net::NetworkReachabilityManager::setTestingCreationFails(true);
  EXPECT_EQ(sendAndAwait(getRequest("/v2/sync/bp"))["errorCode"], Value("NO_INTERNET_CONNECTION"));
  // Offline failures are reported with code 0, since there is no HTTP status, and the end point is
  // named without its leading slash.
  EXPECT_EQ(apiFailures(),
            (std::vector<std::string>{"v2/sync/bp_API 0", "v2/sync/bp_API 0", "v2/sync/bp_API 0"}));
  EXPECT_EQ(standIn().requestCount(), 0u);
}

TEST_F(WebServiceTest, SignedInRequestsGoThreeAtATimeAndSignedOutOnesAtOnce) {
  signInWithTokens();
  // Ten covers both halves of the test, five queued and five direct requests. While requests are
  // held, heldCount shows how many the client has under way at once.
  standIn().addFault("/v2/sync/bp", WebServiceStandIn::Fault::held().repeating(10));
  std::vector<std::shared_ptr<ReceivedAnswer>> answers;
  for (int i = 0; i < 5; ++i)
    answers.push_back(send(getRequest("/v2/sync/bp")));
  EXPECT_TRUE(vclock().runUntil([&] { return standIn().heldCount() == 3; }, 1.0));
  EXPECT_EQ(standIn().requestCount(), 3u);
  // The count includes the three running operations as well as the two still waiting.
  EXPECT_EQ(vantaline::TokenRefreshQueueManager::shared().operationQueue()->operationCount(), 5u);
  standIn().releaseHeld();
  EXPECT_TRUE(vclock().runUntil([&] { return standIn().heldCount() == 2; }, 1.0));
  standIn().releaseHeld();
  EXPECT_TRUE(vclock().runUntil(
      [&] { return std::all_of(answers.begin(), answers.end(), [](auto& a) { return a->calls; }); },
      1.0));
  for (const auto& answer : answers) {
    EXPECT_EQ(answer->calls, 1);
    EXPECT_EQ(answer->response->get("success"), Value(true));
  }
  EXPECT_EQ(standIn().requestCount(), 5u);

  // With the default gone the same requests bypass the queue, so five are held together instead of
  // three.
  platform::UserDefaults::standard()->removeObjectForKey("isUserLoggedIn");
  std::vector<std::shared_ptr<ReceivedAnswer>> direct;
  for (int i = 0; i < 5; ++i)
    direct.push_back(send(getRequest("/v2/sync/bp")));
  EXPECT_TRUE(vclock().runUntil([&] { return standIn().heldCount() == 5; }, 1.0));
  standIn().releaseHeld();
  EXPECT_TRUE(vclock().runUntil(
      [&] { return std::all_of(direct.begin(), direct.end(), [](auto& a) { return a->calls; }); },
      1.0));
}

TEST_F(WebServiceTest, AQueuedRequestCancelledBeforeItWasSentIsAnsweredOnce) {
  signInWithTokens();
  auto queue = vantaline::TokenRefreshQueueManager::shared().operationQueue();
  // Suspended before sending, so the request stays in the queue and the cancellation is sure to
  // reach it before any network work.
  queue->suspend();
  auto received = send(getRequest("/v2/sync/bp"));
  queue->cancelAllOperations();
  // The queue must run again for the cancelled operation to finish and answer; leaving it
  // suspended would keep the caller waiting.
  queue->resume();
  Dictionary answer = await(received);
  EXPECT_EQ(answer, (Dictionary{{"success", false}, {"message", "cancelled"}}));
  // Gives a second callback the chance to arrive; checking straight after the first answer would
  // miss it.
  vclock().runUntilIdle();
  EXPECT_EQ(received->calls, 1);
  EXPECT_EQ(standIn().requestCount(), 0u);
}

TEST_F(WebServiceTest, RequestsToFullAddressesActOnNoCodeAndNameTheirPathWhenOffline) {
  auto web = WebService::create();
  auto received = std::make_shared<ReceivedAnswer>();
  auto record = [received](const Dictionary& response) {
    ++received->calls;
    received->response = response;
  };
  // The same code signs the user out when a described request meets it. Here the request is only
  // an address, so the code is handed to the caller and causes neither a sign-out nor an event.
  standIn().addFault("/user", WebServiceStandIn::Fault::withErrorCode("INVALID_REFRESH_TOKEN"));
  signIn(kEmail, std::string("US"));
  web->request(standIn().baseURL() + "/user?accessToken=secret", HTTPMethod::get, std::nullopt,
               Dictionary{{"Content-Type", "application/json"}, {"X-Number", 5}}, record);
  EXPECT_EQ(await(received)["errorCode"], Value("INVALID_REFRESH_TOKEN"));
  EXPECT_EQ(forceLogouts(), 0);
  EXPECT_TRUE(apiFailures().empty());
  // The header value was the number 5, not a string, and such a field is not sent.
  EXPECT_FALSE(standIn().journal().at(0).header("X-Number"));

  setOnline(false);
  auto offline = std::make_shared<ReceivedAnswer>();
  web->request("https://h.example/a/b?token=secret", HTTPMethod::post, Dictionary{{"a", 1}},
               std::nullopt, [offline](const Dictionary& response) {
                 ++offline->calls;
                 offline->response = response;
               });
  EXPECT_EQ(await(offline)["errorCode"], Value("NO_INTERNET_CONNECTION"));
  EXPECT_EQ(apiFailures(), std::vector<std::string>{"a/b_API 0"});
}

TEST_F(WebServiceTest, FetchStringHandsBackTheBodyOrTheFailure) {
  auto web = WebService::create();
  // The outer optional tells whether the callback has run at all; the pair inside holds the body
  // or the failure text. Without the outer one, a wait could not tell "not yet" from an empty
  // result.
  std::optional<std::pair<std::optional<platform::Data>, std::optional<std::string>>> got;
  web->fetchString(standIn().maintenanceURL(),
                   [&](std::optional<platform::Data> body, std::optional<std::string> error) {
                     got.emplace(std::move(body), std::move(error));
                   });
  EXPECT_TRUE(vclock().runUntil([&] { return got.has_value(); }, 60.0));
  ASSERT_TRUE(got->first);
  EXPECT_EQ(got->first->toString(), R"({"underMaintenance":false})");
  EXPECT_FALSE(got->second);

  // Emptied before the second request, since the old result would end the next wait at once and be
  // checked in place of the new one.
  got.reset();
  standIn().addFault("/gone", WebServiceStandIn::Fault::dropped());
  web->fetchString(standIn().baseURL() + "/gone",
                   [&](std::optional<platform::Data> body, std::optional<std::string> error) {
                     got.emplace(std::move(body), std::move(error));
                   });
  EXPECT_TRUE(vclock().runUntil([&] { return got.has_value(); }, 60.0));
  EXPECT_FALSE(got->first);
  EXPECT_TRUE(got->second);
}

}  // namespace
}  // namespace apptest
