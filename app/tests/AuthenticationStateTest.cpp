// The sign-in state of Authentication (tokens, timestamps, marker, first launch, offline salt) and
// the access-token expiry test that the signed-in road relies on.
#include <algorithm>
#include <set>

#include "base/Authentication.h"
#include "network/TokenManager.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "tests/RegionTestSupport.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::Authentication;

class AuthenticationStateTest : public RegionTest {
 protected:
  // Reads the keychain directly under the service name that Authentication uses, so the tests see
  // what was stored and not what its getters make of it. A missing item gives no value, which
  // differs from an empty text.
  static std::optional<std::string> item(const char* name) {
    return platform::Keychain::string(Authentication::keychainService(), name);
  }
  static std::shared_ptr<platform::UserDefaults> defaults() {
    return platform::UserDefaults::standard();
  }
};

TEST_F(AuthenticationStateTest, SavedTokensKeepTheirTextsAndTheLifetimeInBothStores) {
  Authentication::saveTokens(Dictionary{
      {"accessToken", "a-1"}, {"refreshToken", "r-1"}, {"idToken", "i-1"}, {"expiresIn", 3600}});
  EXPECT_EQ(item("accessToken"), "a-1");
  EXPECT_EQ(item("refreshToken"), "r-1");
  EXPECT_EQ(item("idToken"), "i-1");
  // The lifetime is kept twice: as text in the keychain and as an integer in the defaults, where
  // expiresIn() reads it.
  EXPECT_EQ(item("expiresIn"), "3600");
  EXPECT_EQ(Authentication::expiresIn(), 3600);
  // The time comes from the test clock, which starts at 1700000000; the runs of 10 and 5 seconds
  // below give the later stamps.
  EXPECT_EQ(Authentication::tokenGeneratedTimestamp(), 1700000000);

  // A lifetime given as text is stored nowhere; a null identity token keeps the old one.
  clock_->clock().runFor(10.0);
  Authentication::saveTokens(Dictionary{{"accessToken", "a-2"},
                                        {"refreshToken", "r-2"},
                                        {"idToken", Value::null()},
                                        {"expiresIn", "7200"}});
  EXPECT_EQ(item("accessToken"), "a-2");
  EXPECT_EQ(item("idToken"), "i-1");
  EXPECT_EQ(item("expiresIn"), "3600");
  EXPECT_EQ(Authentication::expiresIn(), 3600);
  EXPECT_EQ(Authentication::tokenGeneratedTimestamp(), 1700000010);

  // An empty answer changes no token but records the time.
  clock_->clock().runFor(5.0);
  Authentication::saveTokens(Dictionary{});
  EXPECT_EQ(item("accessToken"), "a-2");
  EXPECT_EQ(Authentication::tokenGeneratedTimestamp(), 1700000015);

  Authentication::clearTokens();
  for (const char* name : {"accessToken", "refreshToken", "idToken", "expiresIn"})
    EXPECT_FALSE(item(name)) << name;
  EXPECT_EQ(Authentication::tokenGeneratedTimestamp(), 0);
  // Clearing empties the keychain and zeroes the timestamp but leaves the lifetime in the
  // defaults, so a nonzero expiresIn() does not mean that a token exists.
  EXPECT_EQ(Authentication::expiresIn(), 3600);
}

TEST_F(AuthenticationStateTest, IntegerDefaultsOfAnotherKindReadAsZero) {
  // The text "12" is not parsed and 12.5 is not cut to 12: a stored value that is no integer
  // counts as 0.
  defaults()->setObject(Value("12"), "expiresIn");
  defaults()->setDouble(12.5, "tokenGeneratedTimestamp");
  EXPECT_EQ(Authentication::expiresIn(), 0);
  EXPECT_EQ(Authentication::tokenGeneratedTimestamp(), 0);
}

TEST_F(AuthenticationStateTest, TheMarkerFileIsWrittenAndRemovedQuietly) {
  EXPECT_FALSE(Authentication::isUserLoggedIn());
  // Removing a marker that was never written must pass without an error.
  Authentication::removeUserLoggedIn();
  Authentication::setUserLoggedIn();
  EXPECT_TRUE(Authentication::isUserLoggedIn());
  EXPECT_EQ(platform::files::readText(platform::Sandbox::documents() / "userLoggedIn").value(),
            "userLoggedIn");
  Authentication::removeUserLoggedIn();
  EXPECT_FALSE(Authentication::isUserLoggedIn());
}

TEST_F(AuthenticationStateTest, FirstLaunchFollowsTheStoredAddressTheMarkerAndTheWelcome) {
  EXPECT_TRUE(Authentication::isFirstLaunch());
  // Asking is not free of effects: a first launch also records isFreshInstall.
  EXPECT_EQ(defaults()->objectForKey("isFreshInstall"), Value(true));

  // An address that cannot be decoded counts as no address, whether the Base64 is bad or, as with
  // 0xC3 0x28, the bytes are not UTF-8: 0xC3 needs a continuation byte and 0x28 is none.
  defaults()->setObject(Value("%%not base64"), "emailAddress");
  EXPECT_TRUE(Authentication::isFirstLaunch());
  defaults()->setObject(Value(platform::Base64::encode(platform::Data{0xC3, 0x28})),
                        "emailAddress");  // not UTF-8
  EXPECT_TRUE(Authentication::isFirstLaunch());
  defaults()->setBool(true, "WelcomeScreenLoadedAcknowledgementKey");
  EXPECT_FALSE(Authentication::isFirstLaunch());
  // Taken away again so that the marker file alone has to turn the answer to false, while the
  // stored address is still unreadable.
  defaults()->removeObjectForKey("WelcomeScreenLoadedAcknowledgementKey");
  Authentication::setUserLoggedIn();
  EXPECT_FALSE(Authentication::isFirstLaunch());
  Authentication::removeUserLoggedIn();

  // The earlier calls have set this flag. With it gone, the last check shows that a launch with a
  // readable address does not write it again.
  defaults()->removeObjectForKey("isFreshInstall");
  defaults()->setObject(Value(platform::Base64::encode(std::string_view("pat@example.org"))),
                        "emailAddress");
  EXPECT_FALSE(Authentication::isFirstLaunch());
  EXPECT_FALSE(defaults()->objectForKey("isFreshInstall"));
}

TEST_F(AuthenticationStateTest, OfflineSaltsAreThirtyTwoLettersOrDigitsAndDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    std::string salt = Authentication::generateSaltKeyOffline();
    ASSERT_EQ(salt.size(), 32u);
    // The parameter is an unsigned char because std::isalnum is undefined for negative values.
    EXPECT_TRUE(
        std::all_of(salt.begin(), salt.end(), [](unsigned char c) { return std::isalnum(c); }));
    seen.insert(salt);
  }
  // A set drops duplicates, so a size of 20 means that no two salts were equal.
  EXPECT_EQ(seen.size(), 20u);
  EXPECT_FALSE(Authentication::saltKeyOffline());  // made, not stored
}

TEST_F(AuthenticationStateTest, TheAccessTokenExpiresWhenLessThanSixtyOneSecondsAreLeft) {
  using vantaline::TokenManager;
  const int64_t now = 1700000000;
  // The arguments are the time of issue and the lifetime. This one ended 9940 seconds ago, yet
  // without a token there is nothing to expire, and an empty token counts the same.
  EXPECT_FALSE(TokenManager::isAccessTokenExpiring(now - 10000, 60));  // no token stored
  ASSERT_TRUE(platform::Keychain::setString("", Authentication::keychainService(), "accessToken"));
  EXPECT_FALSE(TokenManager::isAccessTokenExpiring(now - 10000, 60));  // an empty one
  ASSERT_TRUE(platform::Keychain::setString("t", Authentication::keychainService(), "accessToken"));
  // What is left is issue time plus lifetime minus now: -39 + 100 = 61 is still enough, -40 + 100
  // = 60 is not.
  EXPECT_FALSE(TokenManager::isAccessTokenExpiring(now - 39, 100));  // 61 left
  EXPECT_TRUE(TokenManager::isAccessTokenExpiring(now - 40, 100));   // 60 left
  EXPECT_TRUE(TokenManager::isAccessTokenExpiring(now - 500, 100));  // over
  // The extremes must give a sensible answer too. These two add up to -1, long past, while now
  // plus INT64_MAX does not fit in 64 bits and still has to count as far from expiring.
  EXPECT_TRUE(TokenManager::isAccessTokenExpiring(INT64_MAX, INT64_MIN));
  EXPECT_FALSE(TokenManager::isAccessTokenExpiring(now, INT64_MAX));
}

}  // namespace
}  // namespace apptest
