// Every shipped region file, country, video file and string table read with the app's own readers:
// nothing stops the app, every country resolves to a complete configuration, every language a
// region offers has its folder, and the string tables agree in keys and placeholders.
#include <regex>
#include <set>

#include "logging/CrashReporter.h"
#include "platform/foundation/Json.h"
#include "region/CountryConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "region/YoutubeConfiguration.h"
#include "tests/RegionTestSupport.h"

namespace apptest {
namespace {

using namespace vantaline;

// Loads real resources through the app's shared objects and checks them in two passes. The first
// test walks the country list, loads a country's settings into the shared region manager and reads
// them back straight away, so the load has to come before the look at the selected settings. The
// second turns string tables into sorted maps and holds them against the English one, then builds
// the keys that country and state lists imply and looks those up too. The fixture supplies the
// table reader and the placeholder extractor.
class ShippedRegionFilesTest : public RegionTest {
 protected:
  void SetUp() override {
    RegionTest::SetUp();
    // Comes after the base set-up so that this root is the one in force when a test body starts.
    platform::Bundle::setResourceRoot({});  // the shipped resources
  }
  // A missing table records a failure and gives an empty map. The checks are EXPECT because a
  // fatal assertion cannot be used in a function that returns a value.
  static std::map<std::string, std::string> table(const std::string& language) {
    auto path =
        platform::Bundle::main().pathForResource("Localizable", "json", language + ".lproj");
    EXPECT_TRUE(path) << language;
    std::map<std::string, std::string> out;
    if (!path)
      return out;
    auto parsed = platform::Json::parse(*platform::files::readText(*path));
    EXPECT_TRUE(parsed && parsed->isDictionary()) << language;
    for (const auto& [key, value] : *parsed->asDictionary()) {
      EXPECT_TRUE(value.isString()) << language << " " << key;
      // The key is kept even when its value is no text, so one bad value does not also show up as
      // a missing key.
      out[key] = value.stringOr("");
    }
    return out;
  }
  // A multiset ignores order but counts repeats: "%1$@ of %2$d" matches a translation that swaps
  // the two, and fails against one that drops or doubles either.
  static std::multiset<std::string> placeholders(const std::string& text) {
    static const std::regex pattern(R"(\{[A-Za-z]+\}|%(\d+\$)?[@dfs]|PLACEHOLDER_[A-Z_]+)");
    std::multiset<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
      found.insert(it->str());
    return found;
  }
};

TEST_F(ShippedRegionFilesTest, EveryCountryResolvesToACompleteConfiguration) {
  auto& manager = RegionSettingsManager::shared();
  const auto countries = CountryConfiguration().countryList;
  EXPECT_TRUE(CrashReporter::shared().recordedErrors().empty());
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(countries.empty());
  std::set<std::string> regions;
  bool fullOfflineEU = false;
  const auto localizations = platform::Bundle::main().localizations();
  auto hasFolder = [&](const std::string& language) {
    return std::find(localizations.begin(), localizations.end(), language) != localizations.end();
  };
  for (const auto& country : countries) {
    SCOPED_TRACE(country.countryCode);
    regions.insert(country.regionCode);
    // Gathered over the whole loop: one EU country with the flag is enough for the final check.
    fullOfflineEU |= country.fullOffline && country.regionCode == "EU";
    auto [regionFile, countryFile] = manager.configurationFileNames(country.countryCode);
    EXPECT_FALSE(manager.loadConfigurationFile(regionFile).empty()) << regionFile;
    manager.loadRegionSettings(country.countryCode);
    auto settings = manager.selectedRegionSettings();
    EXPECT_TRUE(settings->apiConfigurations && !settings->apiConfigurations->baseURL.empty());
    EXPECT_TRUE(settings->awsConfiguration);
    EXPECT_TRUE(settings->analyticsConfiguration);
    EXPECT_TRUE(settings->appDisplayConfiguration);
    EXPECT_TRUE(settings->devicesConfiguration);
    EXPECT_TRUE(settings->appSupportConfiguration);
    EXPECT_TRUE(settings->bpConfiguration);
    EXPECT_TRUE(settings->unitsConfiguration);
    EXPECT_TRUE(settings->appConfiguration);
    // Fatal, since the next line dereferences it; the countries after this one then go unchecked.
    ASSERT_TRUE(settings->languageConfiguration);
    const auto& languages = *settings->languageConfiguration;
    EXPECT_TRUE(hasFolder(languages.fallbackLanguage)) << languages.fallbackLanguage;
    EXPECT_TRUE(languages.ekgFallbackLanguage.empty() || hasFolder(languages.ekgFallbackLanguage));
    for (const auto& list : {languages.supportedLanguages, languages.ekgSupportedLanguages})
      for (const auto& language : list)
        EXPECT_TRUE(hasFolder(language)) << language;
    // Works both ways: enabled without a credential fails, and so does a credential without the
    // flag.
    EXPECT_EQ(settings->oneTrustEnabled, settings->oneTrustCredential != nullptr);
    if (!settings->youtubeConfigFile.empty()) {
      EXPECT_TRUE(YoutubeConfiguration::load(settings->youtubeConfigFile))
          << settings->youtubeConfigFile;
    }
    const auto items = country.stateSelectionItems();
    EXPECT_EQ(items.has_value(), !country.states.empty());
    // A label equal to its key counts as a name that was not found in the tables.
    for (const auto& item : items.value_or(std::vector<platform::Dictionary>{}))
      EXPECT_NE(item["LABEL"].stringOr(""), item["KEY"].stringOr("")) << "a state without a name";
  }
  // An exact match, so adding or losing a region means changing this set.
  EXPECT_EQ(regions, (std::set<std::string>{"NA", "EU", "ME", "AF", "AS"}));
  EXPECT_TRUE(fullOfflineEU);
}

TEST_F(ShippedRegionFilesTest, StringTablesAgreeInKeysAndPlaceholders) {
  const auto english = table("en-US");
  ASSERT_FALSE(english.empty());
  for (const char* language : {"de-DE", "ar", "ja"}) {
    SCOPED_TRACE(language);
    const auto other = table(language);
    for (const auto& [key, text] : english) {
      auto found = other.find(key);
      // Fatal because the iterator is dereferenced next, so a table's first missing key ends the
      // test.
      ASSERT_NE(found, other.end()) << key;
      EXPECT_EQ(placeholders(found->second), placeholders(text)) << key;
    }
    // The loop has found the English keys in the other table; equal sizes then rule out extra
    // ones.
    EXPECT_EQ(other.size(), english.size());
  }
  // Every country's and state's name, and the keys the code asks for, are in the tables.
  for (const auto& country : CountryConfiguration().countryList) {
    EXPECT_TRUE(english.count(country.countryName)) << country.countryName;
    for (const auto& state : country.states) {
      // Country "US" with state "NY" would give "state_name_us_ny" once lowered.
      std::string key = "state_name_" + country.countryCode + "_" + state;
      std::transform(key.begin(), key.end(), key.begin(), ::tolower);
      EXPECT_TRUE(english.count(key)) << key;
    }
    if (!country.states.empty()) {
      std::string key = "def_select_state_" + country.countryCode;
      std::transform(key.begin(), key.end(), key.begin(), ::tolower);
      EXPECT_TRUE(english.count(key)) << key;
    }
  }
  for (const char* key : {"def_others", "def_ok", "def_kg", "def_lb", "def_lbs", "def_stone"})
    EXPECT_TRUE(english.count(key)) << key;
  // What base screens show: the back button, help, sign-out, mail, the reminder question and the
  // reminder kinds' names.
  for (const char* key :
       {"def_back", "help_screen_title", "profile_logout_message", "def_continue", "def_cancel",
        "email_capability_message", "reminder_popup_title", "reminder_popup_message",
        "def_dismiss_reminder", "def_keep_reminder", "def_blood_pressure", "menu_medication_title",
        "def_weight", "def_heart_rate", "def_temperature", "def_oxygen", "def_sivaro",
        "def_medical_appointment"})
    EXPECT_TRUE(english.count(key)) << key;
}

}  // namespace
}  // namespace apptest
