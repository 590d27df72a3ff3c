// The region settings manager: which files a country reads, how they merge, the country choice,
// the sorted country list and the snapshots readers share.
#include <atomic>
#include <thread>

#include "analytics/WQAnalytics.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "tests/RegionTestSupport.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::RegionSettingsManager;

// Drives the shared region settings manager over JSON files written into each test's own resource
// folder, then checks the snapshot or answer it gives. SetUp lays out a country list, region
// defaults and two country files; a test may overwrite any of them before its first read. Settings
// come from a region file with a country file merged over it, and the country comes from the
// profile, an explicit selection or a saved choice. The manager is one shared object, so tests
// rely on the fixture's reset to start without an earlier selection.
class RegionSettingsManagerTest : public RegionTest {
 protected:
  void SetUp() override {
    RegionTest::SetUp();
    // PR is the one fully offline entry, and SA is the one whose region, ME, has no default file
    // of its own here. ZZ gets a file below but no entry, so it stands for an unlisted code.
    writeCountries({country("US", "NA"), country("CA", "NA"), country("PR", "NA", true),
                    country("DE", "EU"), country("SA", "ME")});
    write("NADefaultConfiguration.json", R"({
      "API_CONFIGURATION": {"PROD": {"BASE_URL": "https://na"}},
      "UNITS_CONFIGURATION": {"WEIGHT_UNIT_DEFAULT": "lbs", "HEIGHT_UNIT_DEFAULT": "feet",
                              "DISTANCE_UNIT_DEFAULT": "mile"},
      "DEVICES_CONFIGURATION": {"SUPPORTED_DEVICES": [["0", "592"], ["1", "272"]]}})");
    write("USConfiguration.json", R"({
      "UNITS_CONFIGURATION": {"WEIGHT_UNIT_DEFAULT": "kg"},
      "DEVICES_CONFIGURATION": {"SUPPORTED_DEVICES": [["0", "80"]]}})");
    write("OfflineDefaultConfiguration.json",
          R"({"API_CONFIGURATION": {"PROD": {"BASE_URL": "https://offline"}}})");
    write("EUDefaultConfiguration.json",
          R"({"API_CONFIGURATION": {"PROD": {"BASE_URL": "https://eu"}}})");
    write("ZZConfiguration.json", R"({"API_CONFIGURATION": {"PROD": {"BASE_URL": "https://zz"}}})");
  }
  static RegionSettingsManager& manager() { return RegionSettingsManager::shared(); }
  // Gives "-" both when there is no snapshot and when the snapshot has no API section, so a
  // missing section shows up as a plain text mismatch instead of a null dereference.
  static std::string baseURL(const std::shared_ptr<const vantaline::RegionSettings>& settings) {
    return settings && settings->apiConfigurations ? settings->apiConfigurations->baseURL : "-";
  }
};

TEST_F(RegionSettingsManagerTest, ACountryFileMergesOverItsRegionDefault) {
  manager().setSelectedCountry(std::string("US"));
  auto settings = manager().selectedRegionSettings();
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->regionCode, "US");
  EXPECT_EQ(baseURL(settings), "https://na");
  const auto units = manager().unitsConfiguration();
  // The US file sets just the weight, so "kg" replaces the region's "lbs" while "feet" and "mile"
  // come through from the NA file.
  EXPECT_EQ(units.defaultWeightUnit, "kg");
  EXPECT_EQ(units.defaultHeightUnit, "feet");
  EXPECT_EQ(units.defaultDistanceUnit, "mile");
  // The country's list replaces the region's whole.
  ASSERT_TRUE(settings->devicesConfiguration);
  EXPECT_EQ(settings->devicesConfiguration->supportedDevices,
            (std::vector<std::vector<std::string>>{{"0", "80"}}));
  EXPECT_TRUE(manager().isKorvaneWatchSupported());
  EXPECT_FALSE(manager().isBCMDeviceSupported());
}

// DE, PR and SA have no country file written, so their rows also show that a missing country file
// leaves the region default as it is. SA, listed under ME, reads the EU default.
TEST_F(RegionSettingsManagerTest, TheFilesACountryReads) {
  struct Case {
    std::string code;
    std::string regionFile;
    std::string countryFile;
    std::string baseURL;
  };
  const Case cases[] = {
      {"US", "NADefaultConfiguration", "USConfiguration", "https://na"},
      {"PR", "OfflineDefaultConfiguration", "PRConfiguration", "https://offline"},  // NA, offline
      {"DE", "EUDefaultConfiguration", "DEConfiguration", "https://eu"},
      {"SA", "EUDefaultConfiguration", "SAConfiguration", "https://eu"},
      {"ZZ", "ZZConfiguration", "ZZConfiguration", "https://zz"},  // unlisted: its own file only
      {"us", "usConfiguration", "usConfiguration", "-"},           // codes are compared exactly
      {"", "Configuration", "Configuration", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // For "us" the names carry the proof: USConfiguration.json has no API section, so the URL
    // would be "-" whichever of the two files was read.
    EXPECT_EQ(manager().configurationFileNames(c.code),
              std::make_pair(c.regionFile, c.countryFile));
    manager().loadRegionSettings(c.code);
    auto settings = manager().selectedRegionSettings();
    EXPECT_EQ(settings->regionCode, c.code);  // as given, not upper-cased
    EXPECT_EQ(baseURL(settings), c.baseURL);
  }
  // Without a country every section is absent.
  EXPECT_FALSE(manager().selectedRegionSettings()->unitsConfiguration);
  // Relies on the empty code being the last row of the table: its snapshot has no units section,
  // yet the manager still answers with "lbs" as a fallback.
  EXPECT_EQ(manager().unitsConfiguration().defaultWeightUnit, "lbs");
}

// Traced through: A.B.C goes from 1 to 10 while its sibling D stays 2, the list L becomes [3] and
// not [1, 2, 3], and the object S gives way to a text. Keys found on one side alone are kept.
TEST_F(RegionSettingsManagerTest, MergeGoesIntoObjectsAtEveryDepthAndReplacesEverythingElse) {
  const Dictionary base{
      {"A", Dictionary{{"B", Dictionary{{"C", Value(1)}, {"D", Value(2)}}}, {"L", Value{1, 2}}}},
      {"S", Dictionary{{"x", Value(1)}}},
      {"only", Value("base")}};
  const Dictionary overlay{{"A", Dictionary{{"B", Dictionary{{"C", Value(10)}}}, {"L", Value{3}}}},
                           {"S", Value("text")},
                           {"new", Value(true)}};
  const Dictionary expected{
      {"A", Dictionary{{"B", Dictionary{{"C", Value(10)}, {"D", Value(2)}}}, {"L", Value{3}}}},
      {"S", Value("text")},
      {"only", Value("base")},
      {"new", Value(true)}};
  EXPECT_EQ(Value(RegionSettingsManager::mergeConfiguration(base, overlay)), Value(expected));
}

TEST_F(RegionSettingsManagerTest, UnreadableFilesReadAsEmpty) {
  write("Broken.json", "{ not json");
  write("List.json", "[1, 2]");
  // "List" is valid JSON whose top level is not an object. The last name leads out of the folder
  // and back to a file that exists, so its empty result comes from the path in the name, not from
  // a failed lookup.
  for (const char* name : {"Broken", "List", "Missing", "../resources/ZZConfiguration"})
    EXPECT_TRUE(manager().loadConfigurationFile(name).empty()) << name;
  EXPECT_FALSE(manager().loadConfigurationFile("ZZConfiguration").empty());
}

TEST_F(RegionSettingsManagerTest, TheSameOrAnAbsentCountryRebuildsNothing) {
  manager().setSelectedCountry(std::string("US"));
  // Holding this pointer keeps the first snapshot alive, so the later comparisons by address
  // cannot be fooled by a new snapshot reusing its memory.
  auto first = manager().selectedRegionSettings();
  manager().setSelectedCountry(std::string("US"));
  EXPECT_EQ(manager().selectedRegionSettings(), first);
  // Clearing the selection forgets the country but leaves the last snapshot in place, so readers
  // still get the US settings.
  manager().setSelectedCountry(std::nullopt);
  EXPECT_EQ(manager().selectedCountry(), std::nullopt);
  EXPECT_EQ(manager().selectedRegionSettings(), first);
  manager().setSelectedCountry(std::string("DE"));
  EXPECT_NE(manager().selectedRegionSettings(), first);
  EXPECT_EQ(baseURL(manager().selectedRegionSettings()), "https://eu");
}

// Each step adds a stronger source without removing the weaker ones: the saved CA, then the
// selected DE, then the signed-in profile's "us", which wins over both.
TEST_F(RegionSettingsManagerTest, TheCountryInForce) {
  EXPECT_EQ(manager().currentCountryCode(), std::nullopt);
  manager().saveCountrySelection(std::string("CA"));
  EXPECT_EQ(manager().savedCountrySelection(), "CA");
  EXPECT_EQ(manager().currentCountryCode(), "CA");
  manager().setSelectedCountry(std::string("DE"));
  EXPECT_EQ(manager().currentCountryCode(), "DE");
  signIn("Ann@Example.com", std::string("us"));
  EXPECT_EQ(manager().currentCountryCode(), "us");
  // The country code is reported as the profile stores it, but the settings built from it carry
  // the upper-cased "US". loadRegionSettings, by contrast, keeps the code as given.
  EXPECT_EQ(manager().makeSelectedRegionSettings()->regionCode, "US");
  // Saving no country removes the stored key altogether instead of leaving an empty value behind.
  manager().saveCountrySelection(std::nullopt);
  EXPECT_FALSE(platform::UserDefaults::standard()->objectForKey("countrySelection"));
}

TEST_F(RegionSettingsManagerTest, WhetherTheCountryMustBeAskedFor) {
  struct Case {
    std::vector<std::string> countries;
    bool forPasswordReset;
    bool asks;
    std::optional<std::string> selected;
  };
  // Two NA countries settle on US without asking during a password reset, but ask otherwise;
  // adding DE makes even the reset ask. A single country is taken as it is, and an empty list
  // falls back to US.
  const Case cases[] = {
      {{country("US", "NA"), country("CA", "NA")}, true, false, "US"},
      {{country("US", "NA"), country("CA", "NA")}, false, true, std::nullopt},
      {{country("US", "NA"), country("DE", "EU")}, true, true, std::nullopt},
      {{country("DE", "EU")}, false, false, "DE"},
      {{}, false, false, "US"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.countries.size());
    // Each row needs a fresh start, or the US chosen by the first row would still be selected in
    // the second, which expects none. The reset comes before the resource folder and database are
    // set, as in the fixture's SetUp.
    platform::testing::resetAll();
    platform::Bundle::setResourceRoot(resources_);
    useProfileDatabase("profiles");
    writeCountries(c.countries);
    EXPECT_EQ(manager().requiresCountrySelection(c.forPasswordReset), c.asks);
    EXPECT_EQ(manager().selectedCountry(), c.selected);
    // Analytics starts once when the country is settled without asking, and stays off while the
    // question is open.
    EXPECT_EQ(vantaline::WQAnalytics::shared().startCount(), c.asks ? 0 : 1);
    if (c.selected) {
      EXPECT_EQ(manager().selectedRegionSettings()->regionCode, *c.selected);
    }
  }
}

TEST_F(RegionSettingsManagerTest, ASignedInUserOrASavedCountryIsNeverAsked) {
  manager().saveCountrySelection(std::string("DE"));
  EXPECT_FALSE(manager().requiresCountrySelection(false));
  manager().saveCountrySelection(std::nullopt);
  // The profile has no country, so being signed in is by itself enough to skip the question.
  // Nothing is selected and analytics is not started on this path, unlike the single-country case
  // above.
  signIn("a@b.c", std::nullopt);
  EXPECT_FALSE(manager().requiresCountrySelection(false));
  EXPECT_EQ(manager().selectedCountry(), std::nullopt);
  EXPECT_EQ(vantaline::WQAnalytics::shared().startCount(), 0);
}

TEST_F(RegionSettingsManagerTest, CountriesSortByTheirTextsInCodePointOrderAndStably) {
  writeStrings("en-US", R"({"n_at": "Österreich", "n_zm": "Zambia", "n_ar": "Argentina",
                            "n_x1": "Same", "n_x2": "Same"})");
  writeCountries(
      {country("AT", "EU", false, "[]", "n_at"), country("X2", "EU", false, "[]", "n_x1"),
       country("ZM", "AF", false, "[]", "n_zm"), country("X1", "EU", false, "[]", "n_x2", false),
       country("AR", "SA", false, "[]", "n_ar")});
  std::vector<std::string> codes;
  for (const auto& c : *manager().sortedCountryList())
    codes.push_back(c.countryCode);
  // "Österreich" comes last because Ö (U+00D6) lies after Z (U+005A). X2 and X1 share the text
  // "Same" and keep their file order, where sorting ties by code would put X1 first.
  EXPECT_EQ(codes, (std::vector<std::string>{"AR", "X2", "X1", "ZM", "AT"}));
  codes.clear();
  for (const auto& c : *manager().enableCountries())
    codes.push_back(c.countryCode);
  // X1 is the disabled entry; dropping it leaves the order of the others unchanged.
  EXPECT_EQ(codes, (std::vector<std::string>{"AR", "X2", "ZM", "AT"}));
}

TEST_F(RegionSettingsManagerTest, TheStatePromptFollowsTheSelectedCountry) {
  writeStrings("en-US", R"({"def_select_state_ca": "Select province"})");
  writeCountries({country("CA", "NA", false, R"(["ON", "QC"])"), country("US", "NA")});
  EXPECT_EQ(manager().defaultStateSelectionText(), std::nullopt);
  manager().setSelectedCountry(std::string("US"));
  EXPECT_EQ(manager().defaultStateSelectionText(), std::nullopt);  // no states
  manager().setSelectedCountry(std::string("CA"));
  EXPECT_EQ(manager().defaultStateSelectionText(), "Select province");
}

TEST_F(RegionSettingsManagerTest, AConsentPlatformUserNeedsRegionProfileAndServerFlag) {
  // Replaces the EU default from SetUp before any settings are read, so the DE user's region has
  // the consent platform switched on and configured.
  write("EUDefaultConfiguration.json", R"({"IS_ONETRUST_ENABLED": true,
      "ONETRUST_CONFIGURATION": {"PROD": {"CDN_LOCATION": "c", "DOMAIN_IDENTIFIER": "d"}}})");
  signIn("user@example.com", std::string("DE"));
  EXPECT_FALSE(manager().isOneTrustRegionUser());  // the profile is no consent-platform user's
  auto profile = *vantaline::UserProfile::fetch("user@example.com");
  profile = vantaline::UserProfile(profile.detachedCopy());
  profile.setOneTrustUser(true);
  store(profile);
  EXPECT_FALSE(manager().isOneTrustRegionUser());  // the server flag is off
  platform::UserDefaults::standard()->setBool(true, "onetrustenabled");
  EXPECT_TRUE(manager().isOneTrustRegionUser());
  // The user and the server flag stay as they were; swapping the snapshot for the US one is what
  // turns the answer back to false.
  manager().loadRegionSettings("US");
  EXPECT_FALSE(manager().isOneTrustRegionUser());  // a region without the consent platform
}

TEST_F(RegionSettingsManagerTest, ConcurrentFirstReadersShareOneSnapshot) {
  // Saved before the threads start, so whichever reader comes first builds the settings for US.
  manager().saveCountrySelection(std::string("US"));
  std::vector<std::shared_ptr<const vantaline::RegionSettings>> seen(4);
  std::vector<std::shared_ptr<const std::vector<vantaline::Country>>> lists(4);
  std::vector<std::thread> readers;
  // The vectors already have their final size and each thread writes its own slot, with i captured
  // by value, so the readers need no lock among themselves. The joins come before the slots are
  // compared.
  for (size_t i = 0; i < seen.size(); ++i)
    readers.emplace_back([&, i] {
      lists[i] = manager().sortedCountryList();
      seen[i] = manager().selectedRegionSettings();
    });
  for (auto& t : readers)
    t.join();
  for (size_t i = 1; i < seen.size(); ++i) {
    // Compares addresses, not contents: two equal snapshots built separately by racing readers
    // would fail here.
    EXPECT_EQ(seen[i], seen[0]);
    EXPECT_EQ(lists[i], lists[0]);
  }
  EXPECT_EQ(seen[0]->regionCode, "US");
}

}  // namespace
}  // namespace apptest
