// The sections of a region configuration file: kinds and defaults, the required parts that stop
// the app, the display switches, the support and legal addresses, and the video file.
#include "base/Authentication.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "region/OneTrustCredential.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "region/YoutubeConfiguration.h"
#include "tests/RegionTestSupport.h"

namespace apptest {
namespace {

using platform::Dictionary;
using namespace vantaline;

// Parses a JSON literal for a test. It uses EXPECT because ASSERT cannot be used in a function
// that returns a value; on a bad literal the failure is recorded and an empty dictionary lets the
// test run on.
Dictionary object(const std::string& json) {
  auto parsed = platform::Json::parse(json);
  EXPECT_TRUE(parsed && parsed->isDictionary()) << json;
  return parsed && parsed->isDictionary() ? *parsed->asDictionary() : Dictionary();
}

class RegionSectionsTest : public RegionTest {};

TEST_F(RegionSectionsTest, ValuesOfTheWrongKindTakeTheirDefaults) {
  struct Case {
    const char* units;
    int temperature;
    std::vector<std::string> weights;
  };
  // Only the exact text "celsius" gives 0. Any other text gives 1, even "Celsius", but a value
  // that is not text takes the default 0. In the weight list a single entry that is not text
  // discards the whole list, so ["kg", 5] gives both units and not just "kg".
  const Case cases[] = {
      {R"({"TEMPERATURE_UNIT_DEFAULT": "celsius"})", 0, {"lbs", "kg"}},
      {R"({"TEMPERATURE_UNIT_DEFAULT": "Celsius"})", 1, {"lbs", "kg"}},
      {R"({"TEMPERATURE_UNIT_DEFAULT": "fahrenheit"})", 1, {"lbs", "kg"}},
      {R"({"TEMPERATURE_UNIT_DEFAULT": 1})", 0, {"lbs", "kg"}},
      {R"({"AVAILABLE_WEIGHT_UNITS": ["kg", 5]})", 0, {"lbs", "kg"}},
      {R"({"AVAILABLE_WEIGHT_UNITS": ["kg"]})", 0, {"kg"}},
      {R"({"AVAILABLE_WEIGHT_UNITS": "kg"})", 0, {"lbs", "kg"}},
  };
  for (const auto& c : cases) {
    RegionUnitsConfiguration units(object(c.units));
    EXPECT_EQ(units.defaultTemperatureUnit, c.temperature) << c.units;
    EXPECT_EQ(units.availableWeightUnits, c.weights) << c.units;
  }
  RegionSettings settings(object(R"({
      "API_CONFIGURATION": [1], "UNITS_CONFIGURATION": "metric",
      "IS_CLOUD_CAPABLE": 1, "IS_ONETRUST_ENABLED": "true", "IS_PPW_CONSENT_REQUIRED": 2,
      "BP_CONFIGURATION": {"BP_AVERAGING_LOGIC": 1, "BP_PULSATING_LOGIC": 0.0, "BP_GUIDELINES": 7},
      "LANGUAGE_CONFIGURATION": {"SUPPORTED": ["de-DE"], "POLICY_LANGUAGE": "de"},
      "DEVICES_CONFIGURATION": {"SUPPORTED_DEVICES": [["0", "592"], "1"]}})"));
  // A section of the wrong kind, here a list and below a text, counts as missing and does not stop
  // the app. Only a section that is a dictionary is checked for its required parts.
  EXPECT_FALSE(settings.apiConfigurations);
  EXPECT_FALSE(settings.unitsConfiguration);
  // The integer 1 is taken as true. The text "true" and the integer 2 are no Booleans, so the next
  // two switches stay off.
  EXPECT_TRUE(settings.isCloudCapable);
  EXPECT_FALSE(settings.oneTrustEnabled);
  EXPECT_FALSE(settings.ppwConsentRequired);
  ASSERT_TRUE(settings.bpConfiguration);
  EXPECT_TRUE(settings.bpConfiguration->bpAverageLogicEnabled);
  // A double of 0.0 is accepted as false, just as the integer 1 before it is accepted as true.
  EXPECT_FALSE(settings.bpConfiguration->bpPulsatingLogicEnabled);
  EXPECT_EQ(settings.bpConfiguration->bpGuidelines, "AHA");
  ASSERT_TRUE(settings.languageConfiguration);
  // The two fallbacks differ: without FALLBACK the app's language is "en-US", while a policy
  // section of the wrong kind leaves its fallback empty.
  EXPECT_EQ(settings.languageConfiguration->fallbackLanguage, "en-US");
  EXPECT_EQ(settings.languageConfiguration->policyFallbackLanguage, "");
  // The list holds one proper entry and one plain text. As with the weight units, the odd entry
  // empties the whole list.
  EXPECT_TRUE(settings.devicesConfiguration->supportedDevices.empty());
  EXPECT_FALSE(settings.appDisplayConfiguration);
}

TEST_F(RegionSectionsTest, ECGIsNotOfferedToACanadianProfileWithAnAppVersion) {
  struct Case {
    bool enabled;
    std::optional<std::string> signedInCountry;
    std::string appVersion;
    bool offered;
  };
  // The rows without a country come first, because a sign-in stays in force for the rows after it.
  // ECG is withheld only when the profile is Canadian and has an app version as well: "ca" with an
  // empty version is still offered it.
  const Case cases[] = {
      {false, std::nullopt, "", false},          {true, std::nullopt, "", true},
      {true, std::string("us"), "7.1.0", true},  {true, std::string("ca"), "", true},
      {true, std::string("ca"), "7.1.0", false},
  };
  for (const auto& c : cases) {
    if (c.signedInCountry)
      signIn("user@example.com", c.signedInCountry, "", c.appVersion);
    RegionDevicesConfiguration devices(
        object(c.enabled ? R"({"EKG_AVAILABILITY": true})" : R"({"EKG_AVAILABILITY": false})"));
    EXPECT_EQ(devices.isEKGFeatureAvailable(), c.offered)
        << c.signedInCountry.value_or("-") << " " << c.appVersion;
  }
}

TEST_F(RegionSectionsTest, KeysShippedEmptyComeFromTheBuildSettings) {
  // Must be written before the sections are built, as they look up missing keys while being
  // constructed. The text also covers the file's format: a comment line, and "=" with and without
  // spaces around it.
  ASSERT_TRUE(platform::files::writeTextAtomically(
      platform::Sandbox::library() / "vantaline.settings",
      "# keys of this installation\nANALYTICS_KEY = token-1\nVIDEO_API_KEY=video-2\n"
      "CONSENT_DOMAIN_IDENTIFIER=domain-3\n"));
  RegionSettings settings(object(R"({
      "ANALYTICS_CONFIGURATION": {"IOS": {"PROD": {"KEY": ""}}},
      "ONETRUST_CONFIGURATION": {"PROD": {"CDN_LOCATION": "cdn.example", "DOMAIN_IDENTIFIER": ""}}})"));
  EXPECT_EQ(settings.analyticsConfiguration->key, "token-1");
  EXPECT_EQ(settings.oneTrustCredential->cdnLocation, "cdn.example");
  EXPECT_EQ(settings.oneTrustCredential->domainIdentifier, "domain-3");
  EXPECT_EQ(YoutubeConfiguration(object(R"({"IOS": {"API_KEY": ""}})")).key, "video-2");
  // A key given in the configuration wins over the one in the settings file.
  EXPECT_EQ(YoutubeConfiguration(object(R"({"IOS": {"API_KEY": "own"}})")).key, "own");
  // The default configurations stay empty even though the settings file offers a key, so it fills
  // only keys read from a section.
  EXPECT_EQ(RegionAnalyticsConfiguration::defaultConfiguration().key, "");
  EXPECT_EQ(RegionAPIConfiguration::defaultConfiguration().baseURL, "");
  EXPECT_EQ(RegionAWSConfiguration::defaultConfiguration().file, "");
}

using RegionSectionsDeathTest = RegionSectionsTest;

// The suite has its own name ending in DeathTest because GoogleTest runs such suites before the
// others, ahead of tests that may start threads.
TEST_F(RegionSectionsDeathTest, MissingRequiredPartsStopTheApp) {
  // In this style GoogleTest starts the test program again for each death check, so the fixture's
  // SetUp runs in the child process as well.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* json;
    const char* message;
  };
  // In each row the section is there but lacks a part it needs: the PROD or IOS entry, or a usable
  // value inside it. The message is matched as a regular expression against what the dying process
  // writes to standard error.
  const Case cases[] = {
      {R"({"API_CONFIGURATION": {"STAGE": {"BASE_URL": "x"}}})", "Expected API file configuration"},
      {R"({"API_CONFIGURATION": {"PROD": {"BASE_URL": 5}}})", "Expected API file configuration"},
      {R"({"ANALYTICS_CONFIGURATION": {"ANDROID": {}}})",
       "Expected Configuration for IOS Platform"},
      {R"({"ANALYTICS_CONFIGURATION": {"IOS": {"DEV": {}}}})", "Expected Analytics key"},
      {R"({"AWS_CONFIGURATION": {}})", "Expected AWS file configuration"},
      {R"({"PUSH_IN_APP_CONFIGURATION": {"DEV": {}}})", "Expected key configuration"},
      {R"({"ONETRUST_CONFIGURATION": {"DEV": {}}})", "Expected OneTrust Credential"},
      {R"({"ZLT_API_CONFIGURATION": {}})", "Expected API file configuration"},
  };
  for (const auto& c : cases) {
    // Parsed outside the death check, so a malformed literal is reported by object() and is not
    // mistaken for the expected stop.
    const Dictionary configuration = object(c.json);
    EXPECT_DEATH(RegionSettings{configuration}, c.message) << c.json;
  }
  EXPECT_DEATH(YoutubeConfiguration(object(R"({"URL": "u"})")),
               "Expected Youtube API key for IOS Platform");
  EXPECT_DEATH(YoutubeConfiguration(object(R"({"IOS": "key"})")),
               "Expected Youtube API key for IOS Platform");
}

TEST_F(RegionSectionsTest, DisplaySwitchesAndLayouts) {
  // Mixes valid values with wrong kinds and wrong spellings, so that each switch and layout shows
  // whether it was read or took its default.
  RegionAppDisplaySettingsConfiguration display(object(R"({
      "WEIGHT_ADD": "false", "HELP_VIDEOS": 1, "DELETE_ACCOUNT": false, "ASSETS_BUNDLE": "EU",
      "NAVIGATION_FEATURE": "extended", "INSIGHT_FEATURE": "EXTENDED",
      "HISTORY_FEATURE": {"TEMPERATURE": "COMPRESSED", "WEIGHT": "EXTENDED", "SLEEP": 3},
      "DASHBOARD_FEATURE": {"WEIGHT": "COMPRESSED", "SLEEP": "EXTENDED"}})"));
  EXPECT_TRUE(display.weightAddEnabled);  // a string is no Boolean
  EXPECT_TRUE(display.helpVideosEnabled);
  EXPECT_FALSE(display.deleteAccountEnabled);
  // The configured name gets ".bundle" appended, so the file must give it without the ending.
  EXPECT_EQ(display.assetBundle, "EU.bundle");
  // "extended" in lower case is not recognised and falls back to STANDARD.
  EXPECT_EQ(display.navigationFeature, FeatureType::STANDARD);
  EXPECT_EQ(display.insightFeature, FeatureType::EXTENDED);
  // The history layouts know COMPRESSED, but the dashboard layouts read the same word as STANDARD,
  // as the weight tile below shows.
  EXPECT_EQ(display.historyFeatures.temperature, FeatureType::COMPRESSED);
  EXPECT_EQ(display.historyFeatures.weight, FeatureType::EXTENDED);
  // A number and, on the next line, a missing entry both give STANDARD.
  EXPECT_EQ(display.historyFeatures.sleep, FeatureType::STANDARD);
  EXPECT_EQ(display.historyFeatures.bloodPressure, FeatureType::STANDARD);
  EXPECT_EQ(display.dashboardFeatures.weight, FeatureType::STANDARD);
  EXPECT_EQ(display.dashboardFeatures.sleep, FeatureType::EXTENDED);
  EXPECT_EQ(display.dashboardFeatures.cardiogram, FeatureType::STANDARD);

  // The braces matter: with parentheses around Dictionary() this line would declare a function,
  // not an object.
  RegionAppDisplaySettingsConfiguration defaults{Dictionary()};
  EXPECT_EQ(defaults.assetBundle, "Assets.bundle");
  EXPECT_TRUE(defaults.watchSettingsTimeFormatEnabled);
  EXPECT_TRUE(defaults.hideDisabledVitalFeature);
  EXPECT_FALSE(defaults.isZLTEnabled);
  EXPECT_EQ(RegionAppDisplaySettingsConfiguration(object(R"({"ASSETS_BUNDLE": 4})")).assetBundle,
            "Assets.bundle");

  EXPECT_EQ(featureType("COMPRESSED"), FeatureType::COMPRESSED);
  // featureType itself reports an unknown text as no value; the fallback to STANDARD is made by
  // those who read the layouts.
  EXPECT_EQ(featureType("compressed"), std::nullopt);
  EXPECT_EQ(rawValue(FeatureType::EXTENDED), "EXTENDED");
}

TEST_F(RegionSectionsTest, AMissingDisplaySectionSignsOutAndGivesTheDefaults) {
  writeCountries({country("US", "NA")});
  // Has no DISPLAY_CONFIGURATION, which is the case under test. Country US belongs to region NA
  // and has no file of its own here, so the region's default file is used.
  write("NADefaultConfiguration.json", R"({"IS_CLOUD_CAPABLE": true})");
  RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
  EXPECT_TRUE(RegionAppDisplaySettingsConfiguration::selected()->medicalConditionsEnabled);
  EXPECT_EQ(forceLogouts(), 0);  // nobody signed in
  signIn("user@example.com", std::string("US"));
  EXPECT_TRUE(RegionAppDisplaySettingsConfiguration::selected()->weightAddEnabled);
  // The defaults are returned either way, but when someone is signed in, asking for the missing
  // section also forces one logout.
  EXPECT_EQ(forceLogouts(), 1);

  write("NADefaultConfiguration.json",
        R"({"DISPLAY_CONFIGURATION": {"HEART_EDUCATION_FEATURE": true}})");
  // Loads the rewritten file for the same country; writing it does not by itself change the
  // settings in use.
  RegionSettingsManager::shared().loadRegionSettings("US");
  // Heart education needs both the region's switch and the stored "cmsArticleAvailable" flag. The
  // region allows it here, but the flag is not set yet.
  EXPECT_FALSE(isHeartEducationEnabled());
  platform::UserDefaults::standard()->setBool(true, "cmsArticleAvailable");
  EXPECT_TRUE(isHeartEducationEnabled());
  // Still 1: with the section present, reading it forces no further logout.
  EXPECT_EQ(forceLogouts(), 1);
}

// Starts each test in Germany (region EU) on a German phone, with Japan (region AS) as the other
// country. The policy pages have a language list of their own, which includes the short "de"; the
// app's list has only "de-DE". Several expected addresses depend on that difference.
class SupportSectionTest : public RegionTest {
 protected:
  void SetUp() override {
    RegionTest::SetUp();
    writeCountries({country("DE", "EU"), country("JP", "AS")});
    write("EUDefaultConfiguration.json", R"({"LANGUAGE_CONFIGURATION": {
        "FALLBACK": "en-US", "SUPPORTED": ["en-US", "de-DE"],
        "POLICY_LANGUAGE": {"FALLBACK": "en-US", "SUPPORTED": ["en-US", "de", "de-DE"]}}})");
    write("JPConfiguration.json", R"({"LANGUAGE_CONFIGURATION": {"SUPPORTED": ["ja"]}})");
    RegionSettingsManager::shared().setSelectedCountry(std::string("DE"));
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"de-DE", "en-US"});
  }
  // Builds the section from JSON alone. The country and its languages are looked up when an
  // address is asked for, so one section can be checked under several countries.
  static RegionAppSupportConfiguration support(const std::string& json) {
    return RegionAppSupportConfiguration(object(json));
  }
};

TEST_F(SupportSectionTest, ThePrivacyPolicyAddressForASignedOutGermanPhone) {
  const auto section = support(R"({"PRIVACY_BASE_URL": {"PROD":
      "https://legal.example/APP/TERMS_VERSION/APP_LOCALE/privacy"}})");
  // APP becomes TDM, TERMS_VERSION becomes v1 as no version is stored, and APP_LOCALE becomes
  // "de": the phone's "de-DE" is shortened, and the policy list contains the short form. The time
  // stamp is the virtual clock in whole seconds.
  EXPECT_EQ(section.policyPageURL(false),
            "https://legal.example/TDM/v1/de/privacy?timestamp=1700000000");
  platform::UserDefaults::standard()->setObject(platform::Value("v3"), "policyVersion");
  EXPECT_EQ(section.policyPageURL(false),
            "https://legal.example/TDM/v3/de/privacy?timestamp=1700000000");
  // A version that is not a plain word stays one part of the address.
  platform::UserDefaults::standard()->setObject(platform::Value("v4/../x?y#z"), "policyVersion");
  // Slash, question mark and hash are percent-encoded as %2F, %3F and %23, so a stored version can
  // neither add path parts nor start a query.
  EXPECT_EQ(section.policyPageURL(false),
            "https://legal.example/TDM/v4%2F..%2Fx%3Fy%23z/de/privacy?timestamp=1700000000");
  platform::UserDefaults::standard()->setObject(platform::Value("v3"), "policyVersion");
  // Moves the clock to 1700000001.9. The stamp expected next ends in 1, so fractions are cut off
  // and not rounded.
  clock_->clock().runFor(1.9);
  EXPECT_EQ(section.eulaPageURL(true), "https://www.tandry.example/eula?timestamp=1700000001");

  // A country of region "AS" keeps the stored address and appends the time stamp with "&".
  RegionSettingsManager::shared().setSelectedCountry(std::string("JP"));
  EXPECT_EQ(section.policyPageURL(false),
            "https://legal.example/APP/TERMS_VERSION/APP_LOCALE/privacy&timestamp=1700000001");
}

TEST_F(SupportSectionTest, PageLanguagesFallBackWithinTheirList) {
  const auto section = support(R"({
      "PRIVACY_BASE_URL": {"PROD": "https://p/APP_LOCALE"},
      "MAINTENANCE_PAGE_URL": {"PROD": "https://m/APP_LOCALE"},
      "CONTACT_US_MAIN_URL": {"PROD": "https://c/APP_LOCALE"}})");
  EXPECT_EQ(section.maintenancePageURL(), "https://m/en-us?timestamp=1700000000");  // "de" unlisted
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-GB"});
  // "en-GB" is not in the policy list, so that list's fallback "en-US" is used, written in lower
  // case in the address.
  EXPECT_EQ(section.policyPageURL(false), "https://p/en-us?timestamp=1700000000");
  signIn("user@example.com", std::string("DE"));
  platform::UserDefaults::standard()->setObject(platform::Value("de-DE"),
                                                "appLocalizedLanguageKey");
  // Once someone is signed in, the stored app language decides instead of the phone's, which is
  // still "en-GB". "de-DE" is in both lists, so the policy and contact pages agree.
  EXPECT_EQ(section.policyPageURL(true), "https://p/de-de?timestamp=1700000000");
  // The contact address gets no time stamp, unlike the page addresses around it.
  EXPECT_EQ(section.contactUsMainURL(), "https://c/de-de");
  EXPECT_EQ(section.studyPolicyURL(),
            "https://www.tandry.example/study-policy?timestamp=1700000000");

  // The new file has no policy languages, so their fallback is empty and APP_LOCALE is replaced by
  // nothing. The app's own default "en-US" does not step in.
  write("EUDefaultConfiguration.json", R"({"LANGUAGE_CONFIGURATION": {"SUPPORTED": ["en-US"]}})");
  RegionSettingsManager::shared().loadRegionSettings("DE");
  EXPECT_EQ(section.policyPageURL(true), "https://p/?timestamp=1700000000");  // no fallback
}

TEST_F(SupportSectionTest, AddressTablesAndLanguageTables) {
  const auto section = support(R"({
      "PRIVACY_BASE_URL": "https://plain-string",
      "EULA_BASE_URL": {"DEV": "https://dev"},
      "PAIRING_INSTRUCTION_URL": {"PROD": 5},
      "SIVARO_INVOCATION_URL": {"PROD": "https://sivaro"},
      "FAQ_PAIRING_URL": {"en-US": 5, "FALLBACK": "https://pairing"},
      "SUPPORT_URL": {"FALLBACK": "https://support"},
      "CONTACT_US_URL": {"en-US": "write", "FALLBACK": 4},
      "CONTACT_US_PHONE": 123})");
  // An address must be a table with a text under PROD. A plain string, a table with only DEV and a
  // number under PROD are all passed over for the built-in address.
  EXPECT_EQ(section.privacyPolicyURL, "https://www.tandry.example/privacy-policy");
  EXPECT_EQ(section.eulaURL, "https://www.tandry.example/eula");
  // The pairing instructions have no default of their own; they fall back to the privacy policy
  // address.
  EXPECT_EQ(section.pairingInstructionUrl, "https://www.tandry.example/privacy-policy");
  EXPECT_EQ(section.sivaroInvocationUrl, "https://sivaro");
  // A maintenance address that is not configured is empty, not a built-in page.
  EXPECT_EQ(section.maintenanceUrl, "");
  EXPECT_EQ(section.emailToContact, "support@tandry.example");
  EXPECT_EQ(section.phoneNumberToContact, std::nullopt);
  EXPECT_TRUE(section.contactUsConfig.empty());      // not all texts
  EXPECT_EQ(section.faqPairingURL(), std::nullopt);  // the app language's entry is no string
  // Here the app language has no entry at all, so FALLBACK is used. In the pairing table above it
  // has an unusable entry, and that gives no address instead of moving on to FALLBACK.
  EXPECT_EQ(section.supportURL(), "https://support");
  EXPECT_EQ(section.contactUsMainURL(), std::nullopt);
  EXPECT_EQ(section.envEndPoint, "PROD");
}

TEST_F(SupportSectionTest, TheFAQPageOfTheSelectedRegion) {
  struct Case {
    const char* faq;
    std::string expected;
  };
  // The rows show the order of choice: PROD first, then the app language, then FALLBACK, then the
  // built-in page. The third row skips "de-DE" although the phone is German, because the app
  // language counts here and is still "en-US". A value of the wrong kind leads to the built-in
  // page.
  const Case cases[] = {
      {R"({"PROD": "https://prod", "en-US": "https://en"})", "https://prod"},
      {R"({"en-US": "https://en", "FALLBACK": "https://fb"})", "https://en"},
      {R"({"de-DE": "https://de", "FALLBACK": "https://fb"})", "https://fb"},
      {R"({"en-US": 1})", "https://www.tandry.example/faq"},
      {R"("https://not-a-table")", "https://www.tandry.example/faq"},
  };
  for (const auto& c : cases) {
    // The country's own file takes the place of the region's default file written in SetUp, and it
    // must be loaded again for each row.
    write("DEConfiguration.json",
          std::string(R"({"APP_SUPPORT_CONFIGURATION": {"FAQ_URL": )") + c.faq + "}}");
    RegionSettingsManager::shared().loadRegionSettings("DE");
    EXPECT_EQ(RegionAppSupportConfiguration::faqURL(), c.expected) << c.faq;
  }
  EXPECT_EQ(RegionAppSupportConfiguration::ekgShopURL(), "https://shop.tandry.example/ecg");
}

TEST_F(SupportSectionTest, ThePreferredLanguageCode) {
  struct Case {
    std::vector<std::string> phone;
    std::string code;
  };
  // Only the phone's first language is looked at. "en-GB" is kept whole, "pt-BR" is cut to "pt",
  // and an empty list gives an empty code.
  const Case cases[] = {{{"en-GB", "de"}, "en-GB"}, {{"pt-BR"}, "pt"}, {{"de"}, "de"}, {{}, ""}};
  for (const auto& c : cases) {
    platform::Locale::setPreferredLanguages(c.phone);
    EXPECT_EQ(preferredLanguageCode(), c.code);
  }
}

// The first call fixes the answer, so "EU" remains after the switch to Japan. For the same reason
// the first expectation needs that nothing in this process asked earlier under another region.
TEST_F(SupportSectionTest, TheRegionCodeOfTheCurrentCountryIsKeptForTheProcess) {
  EXPECT_EQ(regionCodeOfCurrentCountry(), "EU");
  RegionSettingsManager::shared().setSelectedCountry(std::string("JP"));
  EXPECT_EQ(regionCodeOfCurrentCountry(), "EU");
}

TEST_F(RegionSectionsTest, VideosByTheAppLanguage) {
  platform::UserDefaults::standard()->setObject(platform::Value("de-DE"),
                                                "appLocalizedLanguageKey");
  // The tables come in several shapes: a plain value, a text per language, a text per platform,
  // and a language table inside a platform. Each is read for IOS and "de-DE", with FALLBACK where
  // that language is missing.
  YoutubeConfiguration videos(object(R"({
      "URL": "https://v/", "PLAYLIST_ID": 7, "IOS": {"API_KEY": "k"},
      "EKG_VIDEO_ID": {"en-US": "ecg-en", "FALLBACK": "ecg-fb"},
      "KORVANE_VIDEO_ID": {"de-DE": "watch-de", "FALLBACK": 5},
      "DUETRA_VIDEO_ID": {"en-US": "combined-en"},
      "SECONDARY_PLAYLIST_ID": {"IOS": "more"},
      "DEVICE_PAIRING_VIDEO_ID": {"IOS": {"de-DE": "pair-de"}},
      "NEW_USER_DEVICE_PAIRING_VIDEO_ID": {"ANDROID": {"de-DE": "x"}}})"));
  EXPECT_EQ(videos.url, "https://v/");
  EXPECT_EQ(videos.playlistId, "");
  EXPECT_EQ(videos.key, "k");
  // There is no German entry, so FALLBACK is taken; "en-US" gets no preference of its own.
  EXPECT_EQ(videos.ekgVideoId, "ecg-fb");
  EXPECT_EQ(videos.korvaneVideoId, "");  // a number among the values
  // Neither the app language nor FALLBACK is in this table, so the id is empty.
  EXPECT_EQ(videos.duetraVideoId, "");
  EXPECT_EQ(videos.secondaryPlaylistId, "more");
  EXPECT_EQ(videos.devicePairingVideoId, "pair-de");
  // Only ANDROID is listed, and another platform's entry is not borrowed.
  EXPECT_EQ(videos.devicePairingVideoIdForNewUser, "");

  // No file named, or a missing or unreadable one: no configuration and no videos.
  write("Broken.json", "[");
  // load() takes the name without ".json", as the calls below show.
  write("Videos.json", R"({"IOS": {"API_KEY": "k"}, "URL": "https://v/"})");
  EXPECT_EQ(YoutubeConfiguration::load(""), nullptr);
  EXPECT_EQ(YoutubeConfiguration::load("Missing"), nullptr);
  EXPECT_EQ(YoutubeConfiguration::load("Broken"), nullptr);
  // An ASSERT, because the next line dereferences the result of a further load.
  ASSERT_NE(YoutubeConfiguration::load("Videos"), nullptr);
  EXPECT_EQ(YoutubeConfiguration::load("Videos")->url, "https://v/");
}

}  // namespace
}  // namespace apptest
