// The menu list: the tab filter strategies, the availability record read from the region, the
// user and the paired devices, the loader's saved arrangements, the view model's lists and the
// tab refresh of the view manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Decodable.h"
#include "data/UserQuestionnaire.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/ViewManager.h"
#include "tabs/Menu.h"
#include "tabs/MenuAvailability.h"
#include "tabs/MenuViewModel.h"
#include "tabs/TabBarFilterStrategy.h"
#include "tests/DeviceRegistryTestSupport.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::Menu;
using vantaline::MenuAvailability;
using vantaline::MenuListFetcher;

Menu menuEntry(const std::string& id, bool enabled = true) {
  Menu menu;
  menu.name = "menu_" + id;
  menu.screenTitle = "title_" + id;
  menu.description = id + " entry";
  menu.image = id + "_on";
  menu.menuImage = id + "_menu";
  menu.deselectedImage = id + "_off";
  menu.storyBoard = "Main";
  menu.rootViewController = id + "ViewController";
  menu.isEnabled = enabled;
  menu.id = id;
  return menu;
}

std::vector<std::string> menuIds(const std::vector<Menu>& menus) {
  std::vector<std::string> ids;
  for (const Menu& menu : menus)
    ids.push_back(menu.id);
  return ids;
}

std::vector<bool> primaryMarks(const std::vector<Menu>& menus) {
  std::vector<bool> marks;
  for (const Menu& menu : menus)
    marks.push_back(menu.isPrimary);
  return marks;
}

// Every strategy's rule, entry by entry; the flags start all false.
TEST(TabFilterStrategies, KeepEachEntryOnlyUnderItsOwnRule) {
  struct Case {
    const char* what;
    std::string id;
    std::function<void(MenuAvailability&)> set;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"shop off", "SHOP", [](MenuAvailability&) {}, false},
      {"shop on", "SHOP", [](MenuAvailability& f) { f.isShopFeatureAvailable = true; }, true},
      {"ideas, not a cloud user", "IDEAS",
       [](MenuAvailability& f) { f.isIdeaFeatureAvailable = true; }, false},
      {"ideas, cloud user", "IDEAS",
       [](MenuAvailability& f) { f.isIdeaFeatureAvailable = f.isCloudUser = true; }, true},
      {"heart education, not a cloud user", "HEART_EDUCATION",
       [](MenuAvailability& f) { f.isHeartEducationEnabled = true; }, false},
      {"heart education, cloud user", "HEART_EDUCATION",
       [](MenuAvailability& f) { f.isHeartEducationEnabled = f.isCloudUser = true; }, true},
      {"heart education, full-offline cloud user", "HEART_EDUCATION",
       [](MenuAvailability& f) {
         f.isHeartEducationEnabled = f.isCloudUser = f.isFullOfflineUser = true;
       },
       false},
      {"sivaro, EU country with the cardiogram", "SIVARO",
       [](MenuAvailability& f) { f.isEURegionCountry = f.isCardiogramAvailable = true; }, true},
      {"sivaro, full-offline EU country", "SIVARO",
       [](MenuAvailability& f) {
         f.isEURegionCountry = f.isCardiogramAvailable = f.isEUCountryFullOffline = true;
       },
       false},
      {"sivaro outside the EU", "SIVARO",
       [](MenuAvailability& f) { f.isCardiogramAvailable = true; }, false},
      {"sivaro without the cardiogram", "SIVARO",
       [](MenuAvailability& f) { f.isEURegionCountry = true; }, false},
      {"afib report available", "AFIB_REPORT",
       [](MenuAvailability& f) { f.isAfibReportAvailable = true; }, true},
      {"afib report unavailable", "AFIB_REPORT", [](MenuAvailability&) {}, false},
      {"rewards, not enabled by the region", "REWARDS",
       [](MenuAvailability& f) { f.isRewardAvailable = f.isCloudUser = true; }, false},
      {"rewards, enabled, cloud user with rewards", "REWARDS",
       [](MenuAvailability& f) {
         f.isRewardsFeatureEnabled = f.isRewardAvailable = f.isCloudUser = true;
       },
       true},
      {"rewards, enabled, cloud user without rewards", "REWARDS",
       [](MenuAvailability& f) { f.isRewardsFeatureEnabled = f.isCloudUser = true; }, false},
      {"rewards, enabled, no cloud user", "REWARDS",
       [](MenuAvailability& f) { f.isRewardsFeatureEnabled = true; }, true},
      {"premium, neither cloud nor full-offline", "CARE_TEAM", [](MenuAvailability&) {}, true},
      {"care team, cloud user without the flag", "CARE_TEAM",
       [](MenuAvailability& f) { f.isCloudUser = true; }, false},
      {"care team, cloud user with the flag", "CARE_TEAM",
       [](MenuAvailability& f) { f.isCloudUser = f.isCareTeamAvailable = true; }, true},
      {"care team, full-offline user with the flag", "CARE_TEAM",
       [](MenuAvailability& f) { f.isFullOfflineUser = f.isCareTeamAvailable = true; }, true},
      {"care team, full-offline user without the flag", "CARE_TEAM",
       [](MenuAvailability& f) { f.isFullOfflineUser = true; }, false},
      {"premium, cloud user without the flag", "MEDICATION",
       [](MenuAvailability& f) { f.isCloudUser = true; }, false},
      {"premium, full-offline user without the flag", "PREMIUM_REPORTS",
       [](MenuAvailability& f) { f.isFullOfflineUser = true; }, false},
      {"premium, cloud user with the region's insights", "INSIGHTS",
       [](MenuAvailability& f) { f.isCloudUser = f.isInsightFeatureEnabled = true; }, true},
      {"premium, cloud user with insights but not the region's", "INSIGHTS",
       [](MenuAvailability& f) { f.isCloudUser = f.isInsightAvailable = true; }, false},
      {"unguarded id", "REMINDERS", [](MenuAvailability&) {}, true},
      {"ids compare with their letter case", "shop", [](MenuAvailability&) {}, true},
  };
  for (const Case& c : cases) {
    MenuAvailability flags;
    c.set(flags);
    auto kept = MenuListFetcher::filter({menuEntry("DASHBOARD"), menuEntry(c.id)},
                                        MenuListFetcher::filterStrategies(), flags);
    const std::vector<std::string> expected = c.kept ? std::vector<std::string>{"DASHBOARD", c.id}
                                                     : std::vector<std::string>{"DASHBOARD"};
    EXPECT_EQ(menuIds(kept), expected) << c.what;
  }
}

TEST(TabFilterStrategies, EachFeatureKeyReadsItsOwnFlagOnly) {
  using Flag = bool MenuAvailability::*;
  const std::vector<std::pair<const char*, Flag>> rows{
      {"IDEAS", &MenuAvailability::isIdeaFeatureAvailable},
      {"REWARDS", &MenuAvailability::isRewardAvailable},
      {"MEDICATION", &MenuAvailability::isMedicationAvailable},
      {"PREMIUM_REPORTS", &MenuAvailability::isPremiumReportAvailable},
      {"INSIGHTS", &MenuAvailability::isInsightFeatureEnabled},
      {"CARE_TEAM", &MenuAvailability::isCareTeamAvailable},
      {"HEART_EDUCATION", &MenuAvailability::isHeartEducationEnabled},
      {"SHOP", &MenuAvailability::isShopFeatureAvailable},
      {"SIVARO", &MenuAvailability::isCardiogramAvailable},
      {"AFIB_REPORT", &MenuAvailability::isAfibReportAvailable},
  };
  for (const auto& [key, flag] : rows) {
    // Only its own flag set, then every flag but its own.
    MenuAvailability own;
    own.*flag = true;
    MenuAvailability others;
    for (const auto& row : rows)
      others.*(row.second) = true;
    others.*flag = false;
    EXPECT_TRUE(vantaline::tabFeatureFlag(key, own)) << key;
    EXPECT_FALSE(vantaline::tabFeatureFlag(key, others)) << key;
  }
  MenuAvailability all;
  for (const auto& row : rows)
    all.*(row.second) = true;
  for (const char* key : {"shop", "", "PROFILE", "SHOP "})
    EXPECT_FALSE(vantaline::tabFeatureFlag(key, all)) << key;
}

// A signed-in user's database, a resource folder of the test's own (country list and menu file)
// and region settings built from a table.
class MenuListTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    resources_ = platform::files::makeTemporaryDirectory("menu-resources");
    ASSERT_TRUE(platform::files::writeTextAtomically(
        resources_ / "Country.json",
        R"([{"RegionName": "E", "RegionCode": "EU", "CountryName": "c_de", "CountryCode": "DE",
             "Enabled": true, "FullOffline": false, "States": []},
            {"RegionName": "E", "RegionCode": "EU", "CountryName": "c_nl", "CountryCode": "NL",
             "Enabled": true, "FullOffline": true, "States": []},
            {"RegionName": "N", "RegionCode": "NA", "CountryName": "c_us", "CountryCode": "US",
             "Enabled": true, "FullOffline": false, "States": []}])"));
    platform::Bundle::setResourceRoot(resources_);
    setCloudUser(true);
  }
  void TearDown() override {
    RegistryTest::TearDown();
    std::filesystem::remove_all(resources_);
  }

  void writeMenuFile(const std::vector<Menu>& menus) {
    auto xml = platform::PropertyList::serializeXML(
        vantaline::decoding::Encode<std::vector<Menu>>::to(menus));
    ASSERT_TRUE(xml);
    ASSERT_TRUE(platform::files::writeTextAtomically(resources_ / "DashboardTabBarItems.plist",
                                                     xml->toString()));
  }
  static void selectRegion(const std::string& country,
                           const Dictionary& display,
                           bool consentRequired = false,
                           const Dictionary& premium = {}) {
    auto& region = vantaline::RegionSettingsManager::shared();
    region.setSelectedCountry(country);
    region.setSelectedRegionSettings(std::make_shared<vantaline::RegionSettings>(
        Dictionary{{"DISPLAY_CONFIGURATION", Value(display)},
                   {"IS_PPW_CONSENT_REQUIRED", Value(consentRequired)},
                   {"PREMIUM_FEATURES", Value(premium)}}));
  }
  static void setCloudUser(bool cloud) {
    auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    ASSERT_TRUE(feature);
    feature->isRegionCloudCapable = cloud;
    feature->cloudUserFromProfile = cloud;
  }
  static void storeJSONList(const std::vector<Menu>& menus, const std::string& key) {
    auto json =
        platform::Json::serialize(vantaline::decoding::Encode<std::vector<Menu>>::to(menus));
    ASSERT_TRUE(json);
    platform::UserDefaults::standard()->setObject(
        Value(platform::Data(std::vector<uint8_t>(json->begin(), json->end()))), key);
  }
  // The JSON list stored under the key; "<none>" when it is not JSON data of menus.
  static std::vector<std::string> storedIds(const std::string& key) {
    auto data = platform::UserDefaults::standard()->dataForKey(key);
    if (!data)
      return {"<none>"};
    auto parsed = platform::Json::parse(data->toString());
    if (!parsed)
      return {"<none>"};
    auto menus = vantaline::decoding::Decode<std::vector<Menu>>::from(*parsed);
    return menus ? menuIds(*menus) : std::vector<std::string>{"<none>"};
  }

  std::filesystem::path resources_;
};

TEST_F(MenuListTest, AvailabilityIsReadFromTheRegionTheUserAndThePairedDevices) {
  // An inactive pulse-wave device, the heart-education article and an integer index.
  store(kSampleMonitor, {{"deviceSeries", "ppw"}, {"isActive", 0}});
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "cmsArticleAvailable");
  defaults->setInteger(2, "heartEducationIndex");
  vantaline::ViewManager::shared().refreshAvailableTabs(false);

  selectRegion(
      "DE",
      {{"CARDIOGRAM_AVAILABLE", true}, {"SHOP_FEATURE", false}, {"HEART_EDUCATION_FEATURE", true}});
  MenuAvailability record = MenuAvailability::current();
  EXPECT_TRUE(record.isCloudUser);
  EXPECT_TRUE(record.isEURegionCountry);
  EXPECT_FALSE(record.isEUCountryFullOffline);
  EXPECT_TRUE(record.isCardiogramAvailable);
  EXPECT_FALSE(record.isShopFeatureAvailable);
  EXPECT_TRUE(record.isIdeaFeatureAvailable);  // the region does not say
  EXPECT_TRUE(record.isHeartEducationEnabled);
  EXPECT_EQ(record.heartEducationIndex, std::optional<int64_t>(2));
  EXPECT_TRUE(record.isAfibReportAvailable);
  EXPECT_TRUE(record.isRewardAvailable && record.isMedicationAvailable &&
              record.isInsightAvailable && record.isCareTeamAvailable);

  // A full-offline EU country, the consent required, an index that is no integer.
  defaults->setObject(Value("2"), "heartEducationIndex");
  selectRegion("NL", {{"CARDIOGRAM_AVAILABLE", true}}, true);
  record = MenuAvailability::current();
  EXPECT_TRUE(record.isEURegionCountry);
  EXPECT_TRUE(record.isEUCountryFullOffline);
  EXPECT_FALSE(record.isAfibReportAvailable);
  EXPECT_FALSE(record.heartEducationIndex);
  EXPECT_FALSE(record.isHeartEducationEnabled);  // the region does not offer it

  selectRegion("US", {});
  record = MenuAvailability::current();
  EXPECT_FALSE(record.isEURegionCountry);
  EXPECT_TRUE(record.isAfibReportAvailable);
}

// The whole filter list over regions and the user's state: each row is the region (country,
// display switches, premium features), whether the user keeps data in the cloud and the view
// manager's flags, and the entries that remain of every guarded one.
TEST_F(MenuListTest, TheFilterListKeepsOrDropsEachEntryByRegionAndUser) {
  const std::vector<std::string> all = {
      "DASHBOARD", "REWARDS",   "MEDICATION",      "PREMIUM_REPORTS",
      "INSIGHTS",  "CARE_TEAM", "HEART_EDUCATION", "SIVARO",
      "IDEAS",     "SHOP",      "AFIB_REPORT"};
  std::vector<Menu> entries;
  for (const auto& id : all)
    entries.push_back(menuEntry(id));
  const Dictionary everything{{"REWARDS", true}, {"INSIGHTS", true}};
  const Dictionary cardiogramAndShop{
      {"CARDIOGRAM_AVAILABLE", true}, {"SHOP_FEATURE", true}, {"IDEA_FEATURE", true}};
  struct Case {
    const char* what;
    std::string country;
    Dictionary display;
    Dictionary premium;
    bool cloud;
    bool refreshed;  // the view manager's flags recomputed for the user
    std::vector<std::string> kept;
  };
  const std::vector<Case> cases = {
      {"US cloud user, no premium features",
       "US",
       cardiogramAndShop,
       {},
       true,
       true,
       {"DASHBOARD", "MEDICATION", "PREMIUM_REPORTS", "CARE_TEAM", "IDEAS", "SHOP"}},
      {"US cloud user, rewards and insights",
       "US",
       cardiogramAndShop,
       everything,
       true,
       true,
       {"DASHBOARD", "REWARDS", "MEDICATION", "PREMIUM_REPORTS", "INSIGHTS", "CARE_TEAM", "IDEAS",
        "SHOP"}},
      {"US cloud user before the flags are known",
       "US",
       {},
       everything,
       true,
       false,
       {"DASHBOARD", "MEDICATION", "INSIGHTS", "IDEAS", "SHOP"}},
      {"US local user, rewards only",
       "US",
       {{"SHOP_FEATURE", false}},
       {{"REWARDS", true}},
       false,
       true,
       {"DASHBOARD", "REWARDS", "MEDICATION", "PREMIUM_REPORTS", "INSIGHTS", "CARE_TEAM"}},
      {"German cloud user with the cardiogram",
       "DE",
       cardiogramAndShop,
       {{"INSIGHTS", true}},
       true,
       true,
       {"DASHBOARD", "MEDICATION", "PREMIUM_REPORTS", "INSIGHTS", "CARE_TEAM", "SIVARO", "IDEAS",
        "SHOP"}},
      {"Dutch full-offline country",
       "NL",
       cardiogramAndShop,
       {{"REWARDS", false}},
       true,
       true,
       {"DASHBOARD", "MEDICATION", "PREMIUM_REPORTS", "CARE_TEAM", "IDEAS", "SHOP"}},
      {"rewards marked with a text",
       "DE",
       {},
       {{"REWARDS", "true"}},
       false,
       true,
       {"DASHBOARD", "MEDICATION", "PREMIUM_REPORTS", "INSIGHTS", "CARE_TEAM", "SHOP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setCloudUser(c.cloud);
    auto& flags = vantaline::ViewManager::shared();
    flags = vantaline::ViewManager();
    if (c.refreshed)
      flags.refreshAvailableTabs(false);
    selectRegion(c.country, c.display, false, c.premium);
    const auto kept = MenuListFetcher::filter(entries, MenuListFetcher::filterStrategies(),
                                              MenuAvailability::current());
    EXPECT_EQ(menuIds(kept), c.kept);
  }
}

// loadMenus: each case prepares the menu file, the defaults and the record, then checks the ids,
// the primary marks and what is stored.
TEST_F(MenuListTest, LoadMenusFollowsTheSavedArrangement) {
  const std::vector<std::string> shipped = {"DASHBOARD",       "HISTORY", "REMINDERS", "MEDICATION",
                                            "HEART_EDUCATION", "PROFILE", "EditMenu",  "HELP"};
  std::vector<Menu> bundle;
  for (const auto& id : shipped)
    bundle.push_back(menuEntry(id));
  auto ids = [](std::vector<std::string> list) { return list; };
  auto without = [&](const std::string& gone) {
    std::vector<Menu> kept;
    for (const Menu& menu : bundle)
      if (menu.id != gone)
        kept.push_back(menu);
    return kept;
  };
  auto reordered = [&](const std::vector<std::string>& order) {
    std::vector<Menu> list;
    for (const auto& id : order)
      list.push_back(menuEntry(id));
    return list;
  };

  struct Case {
    const char* what;
    bool rearrange;
    std::function<void(MenuAvailability&)> prepare;
    std::vector<std::string> expected;
    std::vector<bool> primaries;
    // The arrangement stored afterwards; empty when none is expected.
    std::vector<std::string> storedArrangement;
  };
  const std::vector<bool> firstFour = {true, true, true, true, false, false, false, false};
  const std::vector<Case> cases = {
      {"no arrangement: the heart-education entry at its index",
       true,
       [](MenuAvailability& f) { f.heartEducationIndex = 1; },
       ids({"DASHBOARD", "HEART_EDUCATION", "HISTORY", "REMINDERS", "MEDICATION", "PROFILE",
            "EditMenu", "HELP"}),
       firstFour,
       {}},
      {"an index out of reach leaves the entry where it is",
       true,
       [](MenuAvailability& f) { f.heartEducationIndex = 8; },
       shipped,
       firstFour,
       {}},
      {"an empty arrangement counts as none",
       true,
       [&](MenuAvailability&) { storeJSONList({}, "tabBarRearrangeList"); },
       shipped,
       firstFour,
       {}},
      {"a merged arrangement: saved order, texts and marks, current deselected image",
       true,
       [&](MenuAvailability&) {
         auto saved = reordered({"HELP", "PROFILE", "DASHBOARD", "HISTORY", "REMINDERS",
                                 "MEDICATION", "HEART_EDUCATION", "EditMenu"});
         for (size_t i = 0; i < saved.size(); ++i) {
           saved[i].name = "saved_" + saved[i].id;
           saved[i].deselectedImage = "old_off";
           saved[i].isPrimary = i == 0 || i == 2 || i == 4 || i == 6;
         }
         storeJSONList(saved, "tabBarRearrangeList");
       },
       ids({"HELP", "PROFILE", "DASHBOARD", "HISTORY", "REMINDERS", "MEDICATION", "HEART_EDUCATION",
            "EditMenu"}),
       {true, false, true, false, true, false, true, false},
       ids({"HELP", "PROFILE", "DASHBOARD", "HISTORY", "REMINDERS", "MEDICATION", "HEART_EDUCATION",
            "EditMenu"})},
      {"sixteen saved entries are used as read",
       true,
       [&](MenuAvailability&) {
         std::vector<Menu> saved = bundle;
         for (int i = 0; i < 8; ++i)
           saved.push_back(menuEntry("OLD" + std::to_string(i)));
         storeJSONList(saved, "tabBarRearrangeList");
       },
       ids({"DASHBOARD", "HISTORY", "REMINDERS", "MEDICATION", "HEART_EDUCATION", "PROFILE",
            "EditMenu", "HELP", "OLD0", "OLD1", "OLD2", "OLD3", "OLD4", "OLD5", "OLD6", "OLD7"}),
       {true, true, true, true, false, false, false, false, false, false, false, false, false,
        false, false, false},
       ids({"DASHBOARD", "HISTORY", "REMINDERS", "MEDICATION", "HEART_EDUCATION", "PROFILE",
            "EditMenu", "HELP", "OLD0", "OLD1", "OLD2", "OLD3", "OLD4", "OLD5", "OLD6", "OLD7"})},
      {"a new bundle entry goes before the last", true,
       [&](MenuAvailability&) {
         auto saved = without("PROFILE");
         std::swap(saved[0], saved[1]);
         storeJSONList(saved, "tabBarRearrangeList");
       },
       ids({"HISTORY", "DASHBOARD", "REMINDERS", "MEDICATION", "HEART_EDUCATION", "EditMenu",
            "PROFILE", "HELP"}),
       firstFour,
       ids({"HISTORY", "DASHBOARD", "REMINDERS", "MEDICATION", "HEART_EDUCATION", "EditMenu",
            "PROFILE", "HELP"})},
      {"rearranging off: the arrangement is ignored, the edit entry removed",
       false,
       [&](MenuAvailability&) {
         auto saved = reordered({"HELP", "DASHBOARD"});
         storeJSONList(saved, "tabBarRearrangeList");
       },
       ids({"DASHBOARD", "HISTORY", "REMINDERS", "MEDICATION", "HEART_EDUCATION", "PROFILE",
            "HELP"}),
       {true, true, true, true, false, false, false},
       ids({"HELP", "DASHBOARD"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto defaults = platform::UserDefaults::standard();
    defaults->removeObjectForKey("tabBarRearrangeList");
    defaults->removeObjectForKey("tabBarItemsList");
    selectRegion("US", {{"REARRANGE_MENU", c.rearrange}});
    writeMenuFile(bundle);
    MenuAvailability flags;
    flags.isCloudUser = flags.isHeartEducationEnabled = true;
    flags.isRewardAvailable = flags.isMedicationAvailable = flags.isInsightAvailable =
        flags.isCareTeamAvailable = true;
    c.prepare(flags);
    const auto menus = MenuListFetcher(4, "DashboardTabBarItems").loadMenus(flags);
    EXPECT_EQ(menuIds(menus), c.expected);
    EXPECT_EQ(primaryMarks(menus), c.primaries);
    EXPECT_EQ(storedIds("tabBarItemsList"), c.expected);
    if (!c.storedArrangement.empty()) {
      EXPECT_EQ(storedIds("tabBarRearrangeList"), c.storedArrangement);
    }
    if (std::string(c.what).starts_with("a merged")) {
      ASSERT_FALSE(menus.empty());
      EXPECT_EQ(menus[0].name, "saved_HELP");
      EXPECT_EQ(menus[0].deselectedImage, "HELP_off");
    }
  }
}

TEST_F(MenuListTest, TheOlderDictionaryArrangementIsConvertedOnce) {
  selectRegion("US", {{"REARRANGE_MENU", true}});
  writeMenuFile({menuEntry("DASHBOARD"), menuEntry("HISTORY"), menuEntry("HELP")});
  platform::Array older;
  for (const char* id : {"HELP", "HISTORY", "DASHBOARD"})
    older.push_back(menuEntry(id).encode());
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(Value(older), "tabBarRearrangeList");
  MenuAvailability flags;
  flags.isCloudUser = true;
  const MenuListFetcher fetcher(4, "DashboardTabBarItems");
  EXPECT_EQ(menuIds(fetcher.loadMenus(flags)),
            (std::vector<std::string>{"HELP", "HISTORY", "DASHBOARD"}));
  // Stored back as JSON data, which the next load reads without converting.
  EXPECT_TRUE(defaults->dataForKey("tabBarRearrangeList"));
  EXPECT_EQ(storedIds("tabBarRearrangeList"),
            (std::vector<std::string>{"HELP", "HISTORY", "DASHBOARD"}));
  EXPECT_EQ(menuIds(fetcher.loadMenus(flags)),
            (std::vector<std::string>{"HELP", "HISTORY", "DASHBOARD"}));

  // An older list that does not decode is dropped: the bundle order.
  defaults->setObject(Value(platform::Array{Value(Dictionary{{"name", Value("x")}})}),
                      "tabBarRearrangeList");
  EXPECT_EQ(menuIds(fetcher.loadMenus(flags)),
            (std::vector<std::string>{"DASHBOARD", "HISTORY", "HELP"}));
}

TEST_F(MenuListTest, AMergedPremiumReportOpensTheDateChoiceOnceTheQuestionnaireHasAnEthnicity) {
  selectRegion("US", {{"REARRANGE_MENU", true}});
  writeMenuFile({menuEntry("DASHBOARD"), menuEntry("PREMIUM_REPORTS"), menuEntry("HELP")});
  storeJSONList({menuEntry("PREMIUM_REPORTS"), menuEntry("DASHBOARD"), menuEntry("HELP")},
                "tabBarRearrangeList");
  MenuAvailability flags;
  flags.isCloudUser = flags.isPremiumReportAvailable = true;
  const MenuListFetcher fetcher(4, "DashboardTabBarItems");
  EXPECT_EQ(fetcher.loadMenus(flags).front().rootViewController, "PREMIUM_REPORTSViewController");
  vantaline::UserQuestionnaire answers;
  answers.setEthnicity("2");
  ASSERT_TRUE(database_->write([&] { database_->add(answers); }));
  EXPECT_EQ(fetcher.loadMenus(flags).front().rootViewController,
            "PremiumReportSelectDateViewController");
}

TEST_F(MenuListTest, AMissingMenuFileGivesAnEmptyStoredList) {
  selectRegion("US", {});
  MenuAvailability flags;
  EXPECT_TRUE(MenuListFetcher(4, "DashboardTabBarItems").loadMenus(flags).empty());
  EXPECT_TRUE(storedIds("tabBarItemsList").empty());
}

TEST_F(MenuListTest, ViewModelBuildsTheTabAndEditLists) {
  writeMenuFile({menuEntry("A"), menuEntry("B"), menuEntry("OFF", false), menuEntry("C"),
                 menuEntry("D"), menuEntry("shop"), menuEntry("REMINDERS")});
  selectRegion("US", {{"NAVIGATION_FEATURE", "EXTENDED"}, {"SHOP_FEATURE", false}});
  vantaline::MenuViewModel model;
  // Without shop or an activity device, "shop" and "REMINDERS" leave the lists.
  EXPECT_EQ(menuIds(model.menuItems(false)), (std::vector<std::string>{"A", "B", "OFF", "C", "D"}));
  EXPECT_EQ(menuIds(model.menuItems(true)), (std::vector<std::string>{"D"}));
  struct Placeholder {
    int64_t index;
    std::vector<std::string> ids;
  };
  for (const Placeholder& p :
       std::vector<Placeholder>{{2, {"A", "B", "B", "C", "D", "shop", "REMINDERS"}},
                                {6, {"A", "B", "C", "D", "shop", "REMINDERS", "REMINDERS"}},
                                {0, {"A", "B", "C", "D", "shop", "REMINDERS"}},
                                {7, {"A", "B", "C", "D", "shop", "REMINDERS"}}})
    EXPECT_EQ(menuIds(model.tabBarConfigs(p.index)), p.ids) << p.index;

  model.prepareMenu();
  EXPECT_EQ(menuIds(model.editedTabBarItemList), (std::vector<std::string>{"B", "OFF", "C"}));
  EXPECT_FALSE(model.hasEditedChanges());
  std::swap(model.editedTabBarItemList[0], model.editedTabBarItemList[2]);
  EXPECT_TRUE(model.hasEditedChanges());
  model.editedTabBarItemList.pop_back();
  EXPECT_TRUE(model.hasEditedChanges());  // a shorter edited list differs
  model.prepareMenu();
  const auto before = menuIds(model.tabBarItemList);
  model.commitEditedOrder();
  EXPECT_EQ(menuIds(model.tabBarItemList), before);

  // One entry: no edit list.
  writeMenuFile({menuEntry("A")});
  model.prepareMenu();
  EXPECT_EQ(model.tabBarItemList.size(), 1u);
  EXPECT_TRUE(model.editedTabBarItemList.empty());
  EXPECT_FALSE(model.hasEditedChanges());
}

TEST_F(MenuListTest, OtherNavigationStylesPutThePrimaryEntriesFirst) {
  selectRegion("US", {{"NAVIGATION_FEATURE", "STANDARD"}, {"REARRANGE_MENU", true}});
  writeMenuFile({menuEntry("A"), menuEntry("B"), menuEntry("C"), menuEntry("D"), menuEntry("E"),
                 menuEntry("F")});
  // A saved arrangement with scattered primary marks, kept for a cloud user.
  auto saved = std::vector<Menu>{menuEntry("E"), menuEntry("A"), menuEntry("F"),
                                 menuEntry("B"), menuEntry("C"), menuEntry("D")};
  for (Menu& menu : saved)
    menu.isPrimary = menu.id != "E" && menu.id != "F";
  storeJSONList(saved, "tabBarRearrangeList");
  vantaline::MenuViewModel model;
  EXPECT_EQ(menuIds(model.tabBarConfigs(2)),
            (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
}

TEST_F(MenuListTest, TutorialOverlaysArePublishedFromTheEnd) {
  vantaline::MenuViewModel model;
  std::vector<std::string> heard;
  model.tutorialOverlayObserver.listener =
      [&](const std::optional<vantaline::TutorialOverlayDetailItem>& item) {
        heard.push_back(item ? item->name : "<none>");
      };
  vantaline::TutorialOverlayDetailItem first;
  first.name = "first";
  vantaline::TutorialOverlayDetailItem last;
  last.name = "last";
  model.tutorialOverlays = std::vector<vantaline::TutorialOverlayDetailItem>{first, last};
  model.showNextTutorialOverlay();
  model.showNextTutorialOverlay();
  model.showNextTutorialOverlay();
  EXPECT_EQ(heard, (std::vector<std::string>{"last", "first", "<none>"}));
  EXPECT_FALSE(model.tutorialOverlayObserver.value);
}

TEST_F(MenuListTest, RefreshingTheTabsFollowsTheCloudUser) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setDouble(12, "ekgLastSyncTime");
  defaults->setDouble(3, "ekgNextPageKey");
  auto& manager = vantaline::ViewManager::shared();
  EXPECT_TRUE(manager.isMedicationAvailable);  // the starting values
  EXPECT_FALSE(manager.isCareTeamAvailable);

  setCloudUser(false);
  manager.refreshAvailableTabs(true);
  EXPECT_FALSE(manager.isEKGAvailable || manager.isMedicationAvailable ||
               manager.isInsightAvailable);
  EXPECT_TRUE(manager.isCareTeamAvailable && manager.isRewardAvailable);
  // No ECG sync was restarted: the cursor stays.
  EXPECT_EQ(defaults->objectForKey("ekgLastSyncTime"), Value(12.0));
  EXPECT_EQ(defaults->objectForKey("ekgNextPageKey"), Value(3.0));

  setCloudUser(true);
  manager.refreshAvailableTabs(false);
  EXPECT_TRUE(manager.isEKGAvailable && manager.isMedicationAvailable &&
              manager.isInsightAvailable);
  EXPECT_EQ(defaults->objectForKey("ekgLastSyncTime"), Value(12.0));
}

TEST_F(MenuListTest, HistoryChoicesLiveInTheUserDefaults) {
  auto& manager = vantaline::ViewManager::shared();
  manager.set_bpHistorySelectedGraphChoice(3);
  manager.set_sleepHistoryViewTypeList(true);
  EXPECT_EQ(platform::UserDefaults::standard()->integerForKey("bpHistorySelectedGraphChoice"), 3);
  EXPECT_TRUE(manager.sleepHistoryViewTypeList());
  // No history option table in this bundle: nothing is removed.
  manager.resetHistoryViewChoices();
  EXPECT_EQ(manager.bpHistorySelectedGraphChoice(), 3);
}

}  // namespace
}  // namespace apptest
