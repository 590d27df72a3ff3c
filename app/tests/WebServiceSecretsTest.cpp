// Tokens, passwords and e-mail addresses never reach a log line, a crash-report line or error, or
// an analytics event, whatever happens to the requests that carry them.
#include "logging/LogManager.h"
#include "platform/foundation/Files.h"
#include "tests/WebServiceTestSupport.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using sim::WebServiceStandIn;
using vantaline::HTTPMethod;

// One user's requests are driven through success, refusal, time-out, transport failure, sign-out
// and offline, and only then is everything recorded gathered and searched. Nothing is searched
// along the way, so a new kind of request is covered by sending it before the gathering starts.
TEST_F(WebServiceTest, NoSecretReachesLogsCrashReportsOrAnalytics) {
  // The lowest level keeps lines that a higher minimum would filter out, so they are searched too.
  platform::Log::setMinimumLevel(platform::LogLevel::Verbose);
  standIn().addUser(kEmail, kPassword);
  signIn(kEmail, std::string("US"));

  // Sign-in and a wrong password, through the road of a signed-out user.
  auto login = [&](const std::string& password) {
    return sendAndAwait(postRequest(
        "/login",
        Dictionary{
            {"emailAddress", kEmail}, {"password", password}, {"country", "US"}, {"app", "TDM"}},
        false));
  };
  // The refused password contains the real one, as "not-Secret#Pass-42", so a record of the failed
  // attempt also matches the search for kPassword.
  Dictionary refused = login("not-" + std::string(kPassword));
  EXPECT_EQ(refused["errorCode"], Value("INVALID_GRANT"));
  Dictionary tokens = login(kPassword);
  ASSERT_EQ(tokens["success"], Value(true)) << Value(tokens);
  vantaline::Authentication::saveTokens(tokens);
  // This default, not the stored tokens, moves the following requests from the direct road to the
  // signed-in queue.
  platform::UserDefaults::standard()->setBool(true, "isUserLoggedIn");
  std::vector<std::string> secrets{kPassword, kEmail, tokens["accessToken"].stringValue(),
                                   tokens["refreshToken"].stringValue(),
                                   tokens["idToken"].stringValue()};

  // Signed-in requests that succeed, time out, fail in transport, are refused or sign out.
  EXPECT_EQ(sendAndAwait(getRequest("/user", Dictionary{{"emailAddress", kEmail}}))["success"],
            Value(true));
  EXPECT_EQ(sendAndAwait(postRequest(
                "/user", Dictionary{{"emailAddress", kEmail}, {"password", kPassword}}))["success"],
            Value(true));
  standIn().addFault("/force-update", WebServiceStandIn::Fault::held());
  sendAndAwait(getRequest("/force-update",
                          Dictionary{{"accessToken", tokens["accessToken"]}, {"app", "TDM"}}));
  standIn().releaseHeld();
  standIn().addFault("/user", WebServiceStandIn::Fault::dropped());
  sendAndAwait(getRequest("/user"));
  standIn().addFault("/user", WebServiceStandIn::Fault::withErrorCode("INVALID_TOKEN", 401));
  sendAndAwait(getRequest("/user"));
  standIn().addFault("/user", WebServiceStandIn::Fault::withErrorCode("INVALID_REFRESH_TOKEN"));
  sendAndAwait(getRequest("/user"));
  // The body is the bare password, which is not JSON, so a report that quoted an unreadable answer
  // would show it.
  standIn().addFault("/user", WebServiceStandIn::Fault::withBody(kPassword));
  sendAndAwait(getRequest("/user"));
  setOnline(false);
  sendAndAwait(postRequest("/user", Dictionary{{"password", kPassword}}));
  // The token travels in both the query and a header, by full address and still offline. With a
  // null callback there is no answer to await, hence the run until idle.
  vantaline::WebService::create()->request(
      standIn().baseURL() + "/user?accessToken=" + tokens["accessToken"].stringValue(),
      HTTPMethod::get, std::nullopt, Dictionary{{"Authorization", tokens["accessToken"]}}, nullptr);
  vclock().runUntilIdle();

  std::vector<std::string> places;
  for (const auto& line : log_->lines())
    places.push_back("log: " + line);
  for (const auto& file : vantaline::LogManager::logFilePaths())
    places.push_back("log file: " + platform::files::readText(file).value_or(""));
  for (const auto& crumb : vantaline::CrashReporter::shared().breadcrumbs())
    places.push_back("breadcrumb: " + crumb);
  for (const auto& error : vantaline::CrashReporter::shared().recordedErrors())
    places.push_back("error: " + error.description());
  for (const auto& event : events())
    places.push_back("event: " + event.name + " " + Value(event.properties).description());
  // With nothing recorded the search below would pass without comparing anything; these two checks
  // rule that out.
  EXPECT_FALSE(places.empty());
  EXPECT_GE(events().size(), 3u);
  for (const auto& place : places)
    for (const auto& secret : secrets) {
      // std::string::find locates an empty string at position 0, so an empty secret would count as
      // found in every place.
      ASSERT_FALSE(secret.empty());
      EXPECT_EQ(place.find(secret), std::string::npos) << place;
    }
}

}  // namespace
}  // namespace apptest
