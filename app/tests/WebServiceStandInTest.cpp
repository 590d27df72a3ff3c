// The stand-in's contract as the web client meets it: sign-in and refresh with their codes, the
// identity token's claims, live access tokens, the request checks, and the record store with
// paging.
#include "data/JSONWebToken.h"
#include "platform/foundation/Crypto.h"
#include "tests/WebServiceTestSupport.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using sim::WebServiceStandIn;

// Adds a sign-in helper to the web client's fixture. It posts to /login with no access token
// required, and a body holding either a password or a refresh token goes the same way, so both
// kinds of sign-in share it.
class WebServiceStandInTest : public WebServiceTest {
 protected:
  Dictionary login(Dictionary body) {
    return sendAndAwait(postRequest("/login", std::move(body), false));
  }
};

TEST_F(WebServiceStandInTest, SignInAndRefreshIssueTokensAndRefuseWithTheirCodes) {
  std::string userId = standIn().addUser(kEmail, kPassword);
  Dictionary wrong = login(Dictionary{{"emailAddress", kEmail}, {"password", "nope"}});
  EXPECT_EQ(wrong["errorCode"], Value("INVALID_GRANT"));
  // An unknown address gets the same code as a wrong password, so the answer does not tell which
  // of the two was wrong.
  EXPECT_EQ(
      login(Dictionary{{"emailAddress", "who@example.org"}, {"password", kPassword}})["errorCode"],
      Value("INVALID_GRANT"));

  Dictionary tokens = login(Dictionary{{"emailAddress", "PAT.JONES@example.org"},
                                       {"password", kPassword},
                                       {"country", "US"},
                                       {"app", "TDM"}});
  ASSERT_EQ(tokens["success"], Value(true)) << Value(tokens);
  EXPECT_EQ(tokens["expiresIn"], Value(3600));
  auto claims = vantaline::JSONWebToken::claims(tokens["idToken"].stringValue());
  ASSERT_TRUE(claims);
  // The "username" claim holds the id that addUser returned, not the e-mail address.
  EXPECT_EQ((*claims)["username"], Value(userId));
  EXPECT_TRUE(claims->contains("client_id"));
  EXPECT_EQ(standIn().userOfAccessToken(tokens["accessToken"].stringValue()), userId);

  Dictionary renewed = login(Dictionary{{"refreshToken", tokens["refreshToken"]}});
  ASSERT_EQ(renewed["success"], Value(true));
  EXPECT_NE(renewed["accessToken"], tokens["accessToken"]);
  EXPECT_EQ(login(Dictionary{{"refreshToken", "forged"}})["errorCode"],
            Value("INVALID_REFRESH_TOKEN"));

  // Access tokens live their lifetime on the clock.
  vantaline::Authentication::saveTokens(renewed);
  EXPECT_EQ(sendAndAwait(getRequest("/user"))["success"], Value(true));
  // An expired one is refused; the client renews it with the refresh token and sends again.
  vclock().runFor(3600.0);
  // Emptied so that the entries below count from the expired request: 401, then the refresh at
  // /login, then the repeated request with 200. The caller sees just the final success.
  standIn().clearJournal();
  EXPECT_EQ(sendAndAwait(getRequest("/user"))["success"], Value(true));
  auto journal = standIn().journal();
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal[0].status, 401);
  EXPECT_EQ(journal[1].path, "/login");
  EXPECT_EQ(journal[2].status, 200);
}

TEST_F(WebServiceStandInTest, RequestsMustBeJsonWithAChecksumOfTheirBody) {
  auto tokens = signInWithTokens();
  platform::UserDefaults::standard()->removeObjectForKey("isUserLoggedIn");
  auto web = vantaline::WebService::create();
  // Goes to the client by full address, so the test itself chooses the Authorization and Checksum
  // headers. The callback shares ownership of the record, which therefore outlives this lambda's
  // frame.
  auto call = [&](Dictionary headers, std::optional<Dictionary> body) {
    auto received = std::make_shared<ReceivedAnswer>();
    web->request(standIn().baseURL() + "/user", vantaline::HTTPMethod::post, std::move(body),
                 std::move(headers), [received](const Dictionary& response) {
                   ++received->calls;
                   received->response = response;
                 });
    return await(received);
  };
  Dictionary body{{"firstName", "Pat"}};
  // Must match the sent body byte for byte, because the checksum is taken over the text and not
  // over the parsed values.
  std::string text = R"({"firstName":"Pat"})";
  EXPECT_EQ(call(Dictionary{{"Authorization", tokens.accessToken}}, body)["errorCode"],
            Value("INVALID_CHECKSUM"));
  // One trailing space is enough to change the hash, although the JSON means the same.
  EXPECT_EQ(call(Dictionary{{"Authorization", tokens.accessToken},
                            {"Checksum", WebServiceStandIn::checksumOf(text + " ")}},
                 body)["errorCode"],
            Value("INVALID_CHECKSUM"));
  // The checksum is right here, so the charset parameter alone causes the refusal.
  EXPECT_EQ(call(Dictionary{{"Authorization", tokens.accessToken},
                            {"Checksum", WebServiceStandIn::checksumOf(text)},
                            {"Content-Type", "application/json; charset=utf-8"}},
                 body)["errorCode"],
            Value("INVALID_CONTENT_TYPE"));
  Dictionary saved = call(Dictionary{{"Authorization", tokens.accessToken},
                                     {"Checksum", WebServiceStandIn::checksumOf(text)}},
                          body);
  EXPECT_EQ(saved["data"]["attributes"]["firstName"], Value("Pat"));
}

TEST_F(WebServiceStandInTest, RecordsAreUpsertedByKeyAndPagedByChangeTime) {
  WebServiceStandIn::Options options;
  options.pageSize = 2;
  standIn_ = std::make_unique<WebServiceStandIn>(options);
  platform::net::NetworkSettings::setWebServiceBaseURL(standIn().baseURL());
  signInWithTokens();
  auto upload = [&](Array records) {
    return sendAndAwait(
        postRequest("/v2/sync/bp", Dictionary{{"app", "TDM"}, {"measurements", Value(records)}}));
  };
  ASSERT_EQ(
      upload(Array{Dictionary{{"uuid", "a"}, {"sys", 120}}, Dictionary{{"uuid", "b"}, {"sys", 121}},
                   Dictionary{{"uuid", "c"}, {"sys", 122}}})["success"],
      Value(true));
  // Gives the second upload of "a" a later change time than the first batch; the download order
  // below depends on it.
  vclock().runFor(1.0);
  ASSERT_EQ(upload(Array{Dictionary{{"uuid", "a"}, {"sys", 130}}})["success"], Value(true));
  EXPECT_EQ(standIn().records(kEmail, "/v2/sync/bp").size(), 3u);

  // A first download: pages of two, "a" last since it changed last.
  std::vector<std::string> order;
  // Zero stands for "no cursor yet" in both values, and a zero is left out of the query.
  Value since = 0, key = 0;
  // Three records in pages of two need two rounds: b and c, then a with key 0, which ends the
  // loop. The limit of five stops a key that never returns to 0 from looping forever.
  for (int page = 0; page < 5; ++page) {
    Dictionary parameters{{"app", "TDM"}};
    if (since.doubleValue() != 0)
      parameters.set("lastSyncedTime", since);
    if (key.doubleValue() != 0)
      parameters.set("nextpaginationKey", key);
    Dictionary answer = sendAndAwait(getRequest("/v2/sync/bp", parameters));
    for (const Value& record : *answer["data"].asArray())
      order.push_back(record["uuid"].stringValue() + record["sys"].stringValue());
    since = answer["lastSyncedTime"];
    key = answer["nextpaginationKey"];
    if (key.doubleValue() == 0)
      break;
  }
  EXPECT_EQ(order, (std::vector<std::string>{"b121", "c122", "a130"}));
  // The cursor is in milliseconds. Exact equality works because virtual time stands still between
  // the last answer and this comparison.
  EXPECT_EQ(since.longLongValue(),
            static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000));

  // From that cursor on, only what changed later.
  vclock().runFor(1.0);
  upload(Array{Dictionary{{"uuid", "c"}, {"sys", 140}}});
  Dictionary later = sendAndAwait(getRequest("/v2/sync/bp", Dictionary{{"lastSyncedTime", since}}));
  // "a" and "b" did not change after the cursor, so they must not come again.
  ASSERT_EQ(later["data"].count(), 1u);
  EXPECT_EQ(later["data"][0]["sys"], Value(140));
  EXPECT_EQ(later["nextpaginationKey"], Value(0));
}

}  // namespace
}  // namespace apptest
