// The heart-education page address: the region's address with its query replaced by
// "accessToken", "refreshToken" and "locale" in that order (its fragment kept), the tokens only
// for an https address, empty items without tokens, and a query alone without a region address.
#include <gtest/gtest.h>

#include <string>

#include "base/AppLanguage.h"
#include "base/Authentication.h"
#include "insights/HeartEducationViewModel.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "tests/VitalsTestSupport.h"

namespace apptest {
namespace {

using vantaline::HeartEducationViewModel;

// Builds a heart-education view model from a region address and two keychain tokens, then compares
// the page address it gives. Both helpers change state outside the fixture, the region's settings
// and the keychain, so each case writes both before it creates its model. The table then checks
// the exact text and whether a page exists at all.
class HeartEducationAddressTest : public VitalsAppTest {
 protected:
  // The region's heart-education address; none: the region names none.
  void useAddress(const std::optional<std::string>& address) {
    useRegion([&](platform::Dictionary& c) {
      // The support settings are copied, changed in one entry and set back whole: editing the copy
      // alone would leave the region as it was, and the other support entries must survive.
      platform::Dictionary support = *c.get("APP_SUPPORT_CONFIGURATION").asDictionary();
      if (address)
        support.set("HEART_EDUCATION_URL", platform::Dictionary{{"PROD", *address}});
      else
        support.erase("HEART_EDUCATION_URL");
      c.set("APP_SUPPORT_CONFIGURATION", support);
    });
  }
  static void storeTokens(bool present) {
    const std::string service = vantaline::Authentication::keychainService();
    if (present) {
      ASSERT_TRUE(platform::Keychain::setString("acc.ess-1", service, "accessToken"));
      // The slash and the plus must come out escaped, as "ref%2Fresh%2B2"; the dot and hyphen of
      // the other token stay as they are.
      ASSERT_TRUE(platform::Keychain::setString("ref/resh+2", service, "refreshToken"));
    } else {
      ASSERT_TRUE(platform::Keychain::remove(service, "accessToken"));
      ASSERT_TRUE(platform::Keychain::remove(service, "refreshToken"));
    }
  }
};

TEST_F(HeartEducationAddressTest, TheQueryIsReplacedAndTheTokensGoOnlyToAnHttpsAddress) {
  platform::UserDefaults::standard()->setObject(platform::Value("de-DE"),
                                                vantaline::appLanguageDefaultsKey);
  struct Case {
    std::optional<std::string> base;
    bool tokens;
    std::string address;
    bool hasPage;
  };
  // The fourth case shows that the scheme is matched whatever its letter case, while the address
  // keeps its own spelling.
  const Case cases[] = {
      {"https://edu.example/na/heart?old=1&x=2#top", true,
       "https://edu.example/na/heart?accessToken=acc.ess-1&refreshToken=ref%2Fresh%2B2"
       "&locale=de-DE#top",
       true},
      {"https://edu.example/na/heart", false,
       "https://edu.example/na/heart?accessToken=&refreshToken=&locale=de-DE", true},
      {"http://edu.example/na/heart?old=1", true,
       "http://edu.example/na/heart?accessToken=&refreshToken=&locale=de-DE", true},
      {"HTTPS://edu.example/a", true,
       "HTTPS://edu.example/a?accessToken=acc.ess-1&refreshToken=ref%2Fresh%2B2&locale=de-DE",
       true},
      {"", true, "?accessToken=&refreshToken=&locale=de-DE", false},
      {std::nullopt, true, "?accessToken=&refreshToken=&locale=de-DE", false},
  };
  for (const auto& c : cases) {
    useAddress(c.base);
    storeTokens(c.tokens);
    HeartEducationViewModel model;
    EXPECT_EQ(model.heartEducationURL(), c.address) << c.base.value_or("(none)");
    // An empty and an absent region address give the same bare query, and neither counts as a
    // page.
    EXPECT_EQ(model.pageURL().has_value(), c.hasPage) << c.base.value_or("(none)");
    if (c.hasPage) {
      EXPECT_EQ(model.pageURL(), c.address);
    }
  }
}

}  // namespace
}  // namespace apptest
