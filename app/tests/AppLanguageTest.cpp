// The app language: how it is chosen from the phone, the region and the profile, the bundle every
// text comes from, the direction of new views, the lookup of other bundles' texts and the app-name
// placeholder.
#include "account/GoalsViewModel.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "region/RegionSettingsManager.h"
#include "tests/RegionTestSupport.h"
#include "ui/Localization.h"
#include "ui/UnitLabels.h"

namespace apptest {
namespace {

using vantaline::appLocalizedLanguage;
using vantaline::RegionSettingsManager;

class AppLanguageTest : public RegionTest {
 protected:
  void SetUp() override {
    RegionTest::SetUp();
    for (const char* language : {"en-US", "en-GB", "de", "de-DE", "de-AT", "ar", "tr"})
      writeStrings(language, std::string(R"({"def_ok": "ok )") + language + R"("})");
    writeStrings("de-DE", R"({"def_ok": "Alles klar", "greeting": "Hallo"})");
    writeCountries({country("DE", "EU"), country("TR", "ME"), country("US", "NA")});
    write("EUDefaultConfiguration.json", R"({"LANGUAGE_CONFIGURATION": {
        "FALLBACK": "en-GB", "SUPPORTED": ["en-US", "de-DE", "de-AT", "ar", "tr"],
        "EKG_LANGUAGE": {"FALLBACK": "en-US", "SUPPORTED": ["de-AT"]}}})");
  }
  static RegionSettingsManager& manager() { return RegionSettingsManager::shared(); }
  static void phone(std::vector<std::string> languages) {
    platform::Locale::setPreferredLanguages(std::move(languages));
  }
  static std::string bundleLanguage() {
    return manager().localizationBundle()->resourcePath().stem().string();
  }
};

TEST_F(AppLanguageTest, TheLanguageChosenFromPhoneRegionAndProfile) {
  struct Case {
    const char* name;
    std::vector<std::string> phone;
    bool signedIn;
    std::optional<std::string> savedCountry;
    std::string profileLocale;
    std::optional<std::string> savedLanguage;
    std::string expected;
  };
  const Case cases[] = {
      {"signed out, no folder for en-AU",
       {"en-AU"},
       false,
       std::nullopt,
       "",
       std::nullopt,
       "en-US"},
      {"signed out, English keeps its region",
       {"en-GB"},
       false,
       std::nullopt,
       "",
       std::nullopt,
       "en-GB"},
      {"signed out, other languages lose it",
       {"de-AT"},
       false,
       std::nullopt,
       "",
       std::nullopt,
       "de"},
      {"profile locale, first region match",
       {"en-US"},
       true,
       std::nullopt,
       "de",
       std::nullopt,
       "de-DE"},
      {"profile locale unknown to the region",
       {"en-US"},
       true,
       std::nullopt,
       "fr",
       std::nullopt,
       "en-GB"},
      {"saved country, no profile", {"en-US"}, false, "DE", "", "de-AT", "de-AT"},
      {"saved country, nothing saved", {"ar-SA"}, false, "DE", "", std::nullopt, "en-US"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::testing::resetAll();
    platform::Bundle::setResourceRoot(resources_);
    platform::Sandbox::setRoot(root_ / c.name);
    phone(c.phone);
    if (c.savedCountry)
      manager().saveCountrySelection(c.savedCountry);
    if (c.savedLanguage)
      platform::UserDefaults::standard()->setObject(platform::Value(*c.savedLanguage),
                                                    "appLocalizedLanguageKey");
    useProfileDatabase(c.name);
    if (c.signedIn)
      signIn("user@example.com", std::string("DE"), c.profileLocale);
    manager().applyAppLanguage();
    EXPECT_EQ(appLocalizedLanguage(), c.expected);
    EXPECT_EQ(bundleLanguage(), c.expected);
  }
}

TEST_F(AppLanguageTest, WithoutAPreferredLanguageNothingChanges) {
  manager().setAppLanguage("de-DE");
  auto bundle = manager().localizationBundle();
  phone({});
  manager().applyAppLanguage();
  EXPECT_EQ(appLocalizedLanguage(), "de-DE");
  EXPECT_EQ(manager().localizationBundle(), bundle);
  EXPECT_EQ(platform::ui::View::defaultSemanticContentAttribute(),
            platform::ui::SemanticContentAttribute::unspecified);
}

TEST_F(AppLanguageTest, UnitCaptionsFollowALanguageChosenWhileTheAppRuns) {
  writeStrings("ar", R"({"def_kg": "\u0643\u063a"})");
  writeStrings("en-US", R"({"def_kg": "kg"})");
  manager().setAppLanguage("ar");
  EXPECT_EQ(vantaline::unitLabelKg(), "\u0643\u063a");
  EXPECT_EQ(vantaline::GoalsViewModel::kilogramLabel(), "\u0643\u063a");
  manager().setAppLanguage("en-US");
  EXPECT_EQ(vantaline::unitLabelKg(), "kg");
  EXPECT_EQ(vantaline::GoalsViewModel::kilogramLabel(), "kg");
}

TEST_F(AppLanguageTest, GermanOnAnEnglishPhoneAnswersInGerman) {
  manager().saveCountrySelection(std::string("DE"));
  platform::UserDefaults::standard()->setObject(platform::Value("de-DE"),
                                                "appLocalizedLanguageKey");
  manager().applyAppLanguage();
  EXPECT_EQ(vantaline::localized("def_ok"), "Alles klar");
  EXPECT_EQ(platform::Bundle::main().localizedString("greeting"), "Hallo");
  EXPECT_EQ(vantaline::localized("missing_key"), "missing_key");
  // The platform's own lookup still answers in the phone's language.
  EXPECT_EQ(platform::Bundle::main().platformLocalizedString("def_ok"), "ok en-US");
  // Screens built after the choice take the direction of the language.
  EXPECT_EQ(std::make_shared<platform::ui::Label>()->effectiveUserInterfaceLayoutDirection(),
            platform::ui::UserInterfaceLayoutDirection::leftToRight);
}

TEST_F(AppLanguageTest, ArabicMakesNewViewsRightToLeft) {
  manager().saveCountrySelection(std::string("TR"));
  auto before = std::make_shared<platform::ui::View>();
  manager().setAppLanguage("ar");
  manager().applyAppLanguageQuietly();  // no direction change
  EXPECT_EQ(platform::ui::View::defaultSemanticContentAttribute(),
            platform::ui::SemanticContentAttribute::unspecified);
  manager().applyAppLanguage();
  EXPECT_EQ(appLocalizedLanguage(), "ar");
  auto label = std::make_shared<platform::ui::Label>();
  EXPECT_EQ(label->semanticContentAttribute(),
            platform::ui::SemanticContentAttribute::forceRightToLeft);
  EXPECT_EQ(label->effectiveUserInterfaceLayoutDirection(),
            platform::ui::UserInterfaceLayoutDirection::rightToLeft);
  EXPECT_EQ(before->semanticContentAttribute(),
            platform::ui::SemanticContentAttribute::unspecified);
  EXPECT_EQ(vantaline::localized("def_ok"), "ok ar");
}

TEST_F(AppLanguageTest, TheOverrideStaysAfterTheSignOutReset) {
  manager().saveCountrySelection(std::string("DE"));
  manager().setAppLanguage("de-DE");
  manager().saveCountrySelection(std::nullopt);  // the sign-out removes the country
  manager().resetAppLanguage();
  EXPECT_TRUE(platform::Bundle::hasLocalizationOverride());
  EXPECT_EQ(appLocalizedLanguage(), "en-US");  // chosen again for the signed-out phone
  EXPECT_EQ(vantaline::localized("def_ok"), "ok en-US");
}

TEST_F(AppLanguageTest, TheContinuationAndTheProfileGetTheLanguage) {
  signIn("user@example.com", std::string("DE"), "de");
  std::vector<std::string> handed;
  manager().applyAppLanguage(
      [&](const std::string& language, std::shared_ptr<const platform::Bundle> bundle) {
        handed.push_back(language + " " + bundle->resourcePath().stem().string());
      });
  EXPECT_EQ(handed, std::vector<std::string>{"de-DE de-DE"});
  manager().applyAppLanguageAndUpdateProfile();
  EXPECT_EQ(vantaline::UserProfile::fetch("user@example.com")->locale(), "de-DE");
  phone({});
  manager().applyAppLanguage(
      [&](const std::string& language, std::shared_ptr<const platform::Bundle>) {
        handed.push_back(language);
      });
  EXPECT_EQ(handed.size(), 2u);  // called once even when nothing changes
}

TEST_F(AppLanguageTest, SetAppLanguageNeedsAFolder) {
  manager().setAppLanguage("fr-FR");
  EXPECT_EQ(appLocalizedLanguage(), "en-US");
  EXPECT_FALSE(platform::UserDefaults::standard()->objectForKey("appLocalizedLanguageKey"));
  manager().setAppLanguage("tr");
  EXPECT_EQ(appLocalizedLanguage(), "tr");
  EXPECT_EQ(bundleLanguage(), "tr");
}

TEST_F(AppLanguageTest, TheDeviceLanguageSavedAtSignIn) {
  struct Case {
    std::vector<std::string> phone;
    bool forced;
    std::string saved;
  };
  const Case cases[] = {
      {{"en-GB"}, true, "en-GB"},   // English with its folder
      {{"en-AU"}, true, "en-US"},   // no folder for either
      {{"de-CH"}, true, "de"},      // the language's folder
      {{"de-CH"}, false, "de-DE"},  // the region's first language holding "de"
      {{"ja-JP"}, false, "en-GB"},  // the region's fallback
  };
  manager().saveCountrySelection(std::string("DE"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phone.front());
    platform::UserDefaults::standard()->removeObjectForKey("appLocalizedLanguageKey");
    phone(c.phone);
    manager().saveDeviceLanguage(c.forced);
    EXPECT_EQ(appLocalizedLanguage(), c.saved);
    EXPECT_EQ(bundleLanguage(), "resources");  // the bundle is not changed
  }
}

// Texts of another bundle (the ECG kit's) follow the signed-in user's locale.
TEST_F(AppLanguageTest, AnotherBundlesTextsFollowTheProfileLocale) {
  const auto kitRoot = root_ / "kit";
  for (const char* language : {"de-AT", "tr", "en-US"})
    ASSERT_TRUE(platform::files::writeTextAtomically(
        kitRoot / (std::string(language) + ".lproj/Localizable.json"),
        std::string(R"({"kit_title": "kit )") + language + R"("})"));
  ASSERT_TRUE(platform::files::writeTextAtomically(kitRoot / "Localizable.json",
                                                   R"({"kit_title": "kit own"})"));
  const platform::Bundle kit(kitRoot, "com.vantaline.kit");
  manager().setAppLanguage("de-DE");

  // Signed out: the app language's bundle answers.
  EXPECT_EQ(kit.localizedString("def_ok"), "Alles klar");
  EXPECT_EQ(kit.localizedString("kit_title"), "kit_title");

  signIn("u@example.com", std::string("DE"), "tr");
  manager().saveCountrySelection(std::string("DE"));
  manager().setSelectedCountry(std::string("DE"));
  // A country outside the six: the kit language (no "tr" there: the kit fallback).
  EXPECT_EQ(kit.localizedString("kit_title"), "kit en-US");
  signIn("u@example.com", std::string("TR"), "tr");
  EXPECT_EQ(kit.localizedString("kit_title"), "kit tr");  // the profile's own locale
  signIn("u@example.com", std::string("DE"), "de-AT");
  EXPECT_EQ(kit.localizedString("kit_title"), "kit de-AT");  // first kit language holding it
  signIn("u@example.com", std::string("DE"), "fr");
  EXPECT_EQ(kit.localizedString("def_ok"), "Alles klar");  // no region language: rule A
  signIn("u@example.com", std::string("DE"), "");
  EXPECT_EQ(kit.localizedString("kit_title"), "kit own");  // the phone's "en" is supported
}

TEST_F(AppLanguageTest, TheAppNamePlaceholder) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"VELMO {AppName}", "Tandry"},
      {"Velmo {AppName} asks, {AppName} keeps it", "Tandry asks, Tandry keeps it"},
      {"{AppName}", "Tandry"},
      {"Welcome to VELMO {AppName}, {AppName} keeps it", "Welcome to Tandry, Tandry keeps it"},
      {"velmo {AppName}", "velmo Tandry"},
      {"{appname}", "{appname}"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vantaline::replacingAppNamePlaceholder(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace apptest
