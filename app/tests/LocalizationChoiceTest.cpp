// The language a localised text is looked up in: the main bundle's keys always in the app
// language, a kit bundle's keys in the region's kit language for the user's locale, or in the
// user's own locale for the countries whose users keep it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "tests/AnalyticsTestSupport.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

class LocalizationChoiceTest : public AnalyticsAppTest {
 protected:
  void TearDown() override {
    platform::Bundle::setResourceRoot({});
    for (const auto& folder : folders_)
      fs::remove_all(folder);
    AnalyticsAppTest::TearDown();
  }
  // A bundle of the kit with a table per language, each answering "kit_key" with "kit <language>".
  std::shared_ptr<platform::Bundle> kitBundle(const std::vector<std::string>& languages) {
    const fs::path root = platform::files::makeTemporaryDirectory("kit-bundle");
    folders_.push_back(root);
    for (const auto& language : languages) {
      fs::create_directories(root / (language + ".lproj"));
      EXPECT_TRUE(
          platform::files::writeTextAtomically(root / (language + ".lproj") / "Localizable.json",
                                               "{\"kit_key\": \"kit " + language + "\"}"));
    }
    return std::make_shared<platform::Bundle>(root, "com.example.ecgkit");
  }
  // The selected region with the languages of the region's language section as given.
  static void useLanguages(const std::vector<std::string>& supported,
                           const std::vector<std::string>& kitSupported,
                           const std::string& kitFallback) {
    auto& regions = vantaline::RegionSettingsManager::shared();
    auto settings = std::make_shared<vantaline::RegionSettings>(*regions.selectedRegionSettings());
    settings->languageConfiguration->supportedLanguages = supported;
    settings->languageConfiguration->ekgSupportedLanguages = kitSupported;
    settings->languageConfiguration->ekgFallbackLanguage = kitFallback;
    regions.setSelectedRegionSettings(settings);
  }
  std::vector<fs::path> folders_;
};

TEST_F(LocalizationChoiceTest, AMainBundleKeyComesFromTheAppLanguageWhateverThePhonesLanguage) {
  selectCountry("DE");
  vantaline::RegionSettingsManager::shared().setAppLanguage("de-DE");
  for (const char* phone : {"ja", "en-US", "ar"}) {
    platform::Locale::setPreferredLanguages(std::vector<std::string>{phone});
    EXPECT_EQ(platform::Bundle::main().localizedString("help_options_user_manual_title"),
              "Bedienungsanleitungen")
        << phone;
  }
}

TEST_F(LocalizationChoiceTest, AKitKeyFollowsTheRegionsKitLanguageForTheUsersLocale) {
  selectCountry("DE");
  signIn("kit@example.com", "0a1b", [](vantaline::UserProfile& p) {
    p.setCountry("DE");
    p.setLocale("de-DE");
  });
  useLanguages({"en-US", "de-DE"}, {"en-US"}, "en-US");
  auto kit = kitBundle({"en-US", "de-DE"});
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"de-DE"});
  EXPECT_EQ(kit->localizedString("kit_key"), "kit en-US")
      << "the kit speaks only English in this region";
  useLanguages({"en-US", "de-DE"}, {"en-US", "de-DE"}, "en-US");
  EXPECT_EQ(kit->localizedString("kit_key"), "kit de-DE");
}

TEST_F(LocalizationChoiceTest, AUserOfACountryThatKeepsItsLocaleGetsTheKitInThatLocale) {
  // A main bundle that has the Turkish localisation.
  const fs::path resources =
      shippedResourcesWithRegion("turkish-main", [](platform::Dictionary&) {});
  folders_.push_back(resources);
  fs::create_directories(resources / "tr-TR.lproj");
  ASSERT_TRUE(
      platform::files::writeTextAtomically(resources / "tr-TR.lproj" / "Localizable.json", "{}"));
  platform::Bundle::setResourceRoot(resources);
  selectCountry("DE");
  signIn("kit.tr@example.com", "0a1b", [](vantaline::UserProfile& p) {
    p.setCountry("tr");
    p.setLocale("tr-TR");
  });
  useLanguages({"en-US", "tr-TR"}, {"en-US"}, "en-US");
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"de-DE"});
  EXPECT_EQ(kitBundle({"en-US", "de-DE", "tr-TR"})->localizedString("kit_key"), "kit tr-TR");
  EXPECT_EQ(kitBundle({"en-US", "de-DE"})->localizedString("kit_key"), "kit de-DE")
      << "without a Turkish table the kit's own choice for the phone";
}

}  // namespace
}  // namespace apptest
