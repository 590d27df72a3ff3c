// Deep links through the app delegate on the signed-in home: which handler owns a link, the one
// pending link (kept while the app may not navigate, followed when it becomes active or the
// dashboard shows, dropped for a signed-out user), the partner services' links, and the walk of
// the navigation table (tabs, pages, tiles, pushes). The shipped table names existing screens.
// A pushed screen on the home is drawn to build/app/gallery/DeepLinkPushedScreen.png.

#include <gtest/gtest.h>

#include <set>

#include "analytics/PushAndInAppManager.h"
#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "base/FileLoader.h"
#include "data/Temperature.h"
#include "devices/telehealth/PartnerSettings.h"
#include "devices/telehealth/ZLTShareDataViewController.h"
#include "devices/telehealth/ZLTURLSchemeManager.h"
#include "devices/telehealth/ZLTUrlScheme.h"
#include "insights/InsightsNavigation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "region/VitalsFeatureManager.h"
#include "screen/RoutedScreens.h"
#include "shell/DeepLinkScreens.h"
#include "shell/URLSchemeManager.h"
#include "tabs/Menu.h"
#include "tests/NotificationTestSupport.h"
#include "tests/TabBarTestSupport.h"
#include "ui/CustomSegmentedControl.h"

namespace apptest::deeplinktest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::URLSchemeManager;

class DeepLinkTest : public NotificationAppTest {
 protected:
  void SetUp() override {
    NotificationAppTest::SetUp();
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    selectCountry("US");
    vantaline::WQAnalytics::configure();
  }
  void TearDown() override {
    platform::Log::removeSink(log_);
    NotificationAppTest::TearDown();
  }

  static URLSchemeManager& manager() { return URLSchemeManager::shared(); }
  static std::string pending() {
    return manager().cachedUrl() ? manager().cachedUrl()->url() : std::string("none");
  }
  bool open(const std::string& url) { return delegate_->openURL(url, {}); }
  static void signOut() {
    std::filesystem::remove(platform::Sandbox::documents() / "userLoggedIn");
  }
  // The "PROCESSED_URL" events as (address, handler kind).
  static std::vector<std::pair<std::string, std::string>> processed() {
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& event : events())
      if (event.name == "PROCESSED_URL")
        found.emplace_back(event.properties["DeepLinkUrl"].stringValue(),
                           event.properties["UrlSchemeType"].stringValue());
    return found;
  }
  // The screens of a tab's navigation stack, by class name.
  std::vector<std::string> stack(size_t tab) const {
    std::vector<std::string> names;
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        tabs_->viewControllers()[tab]);
    for (const auto& screen : navigation->viewControllers())
      names.push_back(screen->className());
    return names;
  }
  // The signed-in, opted-in home of a US user with the table in force.
  void home(const Dictionary& table) {
    signIn("deep@example.com");
    optIn();
    manager().viewModel().navigationSchemes = table;
    showHome();
    app().settle();
    // Titled as the shipped entry titles it: the tab bar finds its tabs by title.
    dashboard_->setTitle(tabs_->localizedTabTitle("Dashboard"));
  }
  static Array steps(std::initializer_list<Dictionary> list) {
    Array made;
    for (const auto& step : list)
      made.emplace_back(step);
    return made;
  }

  std::shared_ptr<platform::RecordingLogSink> log_;
};

TEST_F(DeepLinkTest, TheFirstHandlerThatAcceptsALinkOwnsItAndIsLoggedWithoutTheQuery) {
  signIn("deep@example.com");
  optIn();
  platform::ui::Application::shared().resignActive();
  struct Case {
    std::string url;
    std::string kind;  // "" for no handler
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"tandryapp://messaging/DASHBOARD_TEMPERATURE", "messaging",
       "tandryapp://messaging/DASHBOARD_TEMPERATURE"},
      {"xtandryappx://messaging/HISTORY_BP", "messaging", "xtandryappx://messaging/HISTORY_BP"},
      {"tandryapp://zlt_integration?code=abc", "zlt", "tandryapp://zlt_integration"},
      {"tandry://zlt_integration#part", "zlt", "tandry://zlt_integration"},
      {"https://www.tandry.example/app/sivaro", "sivaro", "https://www.tandry.example/app/sivaro"},
      {"https://staging.tandry.example/sivaro", "sivaro", "https://staging.tandry.example/sivaro"},
      {"https://tandry/migration_callback?token=t", "TDMigration",
       "https://tandry/migration_callback"},
      {"https://other.example/sivaro", "", ""},
      {"tandryapp://zlt_integration_x", "", ""},
      {"messaging", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto before = processed().size();
    const std::string pendingBefore = pending();
    EXPECT_TRUE(open(c.url));
    const auto after = processed();
    if (c.kind.empty()) {
      EXPECT_EQ(after.size(), before);
      EXPECT_EQ(pending(), pendingBefore);
      continue;
    }
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back(), std::make_pair(c.logged, c.kind));
  }
  for (const auto& event : events())
    EXPECT_EQ(platform::Value(event.properties).description().find("abc"), std::string::npos);
}

TEST_F(DeepLinkTest, ALinkKeptWhileInactiveIsFollowedWhenTheAppBecomesActive) {
  home(URLSchemeManager::shared().viewModel().navigationSchemes);
  auto tiles = observe("dashboardTileSelected");
  tabs_->setSelectedIndex(2);
  platform::ui::Application::shared().resignActive();
  const std::string link = "tandryapp://messaging/DASHBOARD_TEMPERATURE";
  EXPECT_TRUE(open(link));
  EXPECT_EQ(pending(), link);
  EXPECT_TRUE(tiles->empty());

  platform::ui::Application::shared().becomeActive();
  app().settle();
  EXPECT_EQ(pending(), "none");
  // Followed once, though the dashboard appears on the way; a US user without devices is offered
  // temperature (the matrix's entry for no device).
  EXPECT_EQ(*tiles, std::vector<Value>{Value(int64_t{109})});
  EXPECT_EQ(processed().size(), 2u);
}

TEST_F(DeepLinkTest, SignedOutLinksAreDroppedAndAPendingLinkWaitsForTheDashboard) {
  const std::string link = "tandryapp://messaging/DASHBOARD_WEIGHT";
  EXPECT_TRUE(open(link));
  EXPECT_EQ(pending(), "none");

  // Signed in while another screen is the root: accepted, kept.
  signIn("deep@example.com");
  app().show(std::make_shared<vantaline::BaseViewController>());
  EXPECT_TRUE(open(link));
  EXPECT_EQ(pending(), link);
  // A later link that cannot be followed either replaces it.
  const std::string later = "tandryapp://messaging/DASHBOARD_SLEEP";
  EXPECT_TRUE(open(later));
  EXPECT_EQ(pending(), later);
  // Tried again while signed out, it stays.
  signOut();
  manager().handlePendingLink();
  EXPECT_EQ(pending(), later);

  signIn("deep@example.com");
  showHome();
  app().settle();
  EXPECT_EQ(pending(), "none");
}

TEST_F(DeepLinkTest, AUserOwingAForcedPolicyHasLinksFromEveryEntryDropped) {
  const std::string link = "tandryapp://messaging/DASHBOARD_WEIGHT";
  const auto owesPolicy = [](vantaline::UserProfile& profile) {
    profile.setForceAcceptPolicy(true);
    profile.setPolicyVersionKeys({"v1", "v2"});
  };
  // The profile goes to the signed-in user's own database, which every entry opens.
  signIn("deep@example.com");
  ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  signIn("deep@example.com", "0a1b-2c3d-4e5f", owesPolicy);
  optIn();
  showHome();
  app().settle();
  const Dictionary push{{"custom", Dictionary{{"u", link}}}};

  EXPECT_TRUE(open(link));
  EXPECT_FALSE(vantaline::WQNotifications::shared().openPushMessageLink(push));
  vantaline::PushAndInAppManager::shared().openInAppMessageLink(link);
  manager().handlePendingLink();
  app().settle();
  EXPECT_EQ(pending(), "none");
  EXPECT_TRUE(processed().empty());

  // The same links are followed once nothing is owed.
  signIn("deep@example.com");
  EXPECT_TRUE(open(link));
  app().settle();
  EXPECT_EQ(processed().size(), 1u);
}

TEST_F(DeepLinkTest, APartnerRecordLinkPresentsTheSharingScreenOrTellsTheShownOneOnce) {
  home({});
  // The return link carries the state of the last authorisation address built.
  auto& schemeManager = vantaline::ZLTURLSchemeManager::shared();
  schemeManager.authorizationURL();
  const std::string link =
      "tandryapp://zlt_integration?code=abc&state=" + schemeManager.currentState;
  auto authorised = observe("ZLTAuth");
  EXPECT_TRUE(open(link));
  app().settle();
  auto presented = app().topViewController();
  auto sharing = std::dynamic_pointer_cast<vantaline::ZLTShareDataViewController>(presented);
  ASSERT_TRUE(sharing);
  EXPECT_EQ(sharing->viewType, vantaline::ZLTShareViewType::manager);
  EXPECT_EQ(vantaline::ZLTUrlScheme::authorisationCode(), std::optional<std::string>("abc"));
  EXPECT_EQ(pending(), "none");

  // With the sharing screen on top the answer is posted, once, and the link is dropped.
  EXPECT_TRUE(open(link));
  EXPECT_EQ(authorised->size(), 1u);
  EXPECT_EQ(pending(), "none");
  EXPECT_FALSE(manager().shouldEmptyCatchedLink);
  // An answer without code, or with a code under another state (or none): "ZLTAuthError", the
  // code forgotten, dropped as well.
  auto failed = observe("ZLTAuthError");
  const std::string foreign = schemeManager.currentState == "X" ? "Y" : "X";
  for (const std::string& refused : {std::string("tandryapp://zlt_integration"),
                                     "tandryapp://zlt_integration?code=abc&state=" + foreign,
                                     std::string("tandryapp://zlt_integration?code=abc"),
                                     std::string("tandryapp://zlt_integration?code=abc&state=")}) {
    SCOPED_TRACE(refused);
    vantaline::ZLTUrlScheme::authorisationCode() = "earlier";
    const size_t before = failed->size();
    EXPECT_TRUE(open(refused));
    EXPECT_EQ(failed->size(), before + 1);
    EXPECT_EQ(pending(), "none");
    EXPECT_FALSE(vantaline::ZLTUrlScheme::authorisationCode());
  }
  EXPECT_EQ(authorised->size(), 1u);

  EXPECT_FALSE(log_->contains("abc"));
  for (const auto& event : events())
    EXPECT_EQ(platform::Value(event.properties).description().find("abc"), std::string::npos);
}

TEST_F(DeepLinkTest, AHeartRhythmLinkSelectsTile104AndIsDroppedWhereTheRegionShowsIt) {
  home({});
  auto tiles = observe("dashboardTileSelected");
  const std::string link = "https://www.tandry.example/sivaro";
  EXPECT_TRUE(delegate_->continueUserActivity(
      {platform::UserActivity::browsingWebActivityType, std::string(link)}));
  EXPECT_EQ(*tiles, std::vector<Value>{Value(int64_t{104})});
  EXPECT_EQ(pending(), "none");
  EXPECT_FALSE(manager().shouldEmptyCatchedLink);

  // A region without cardiograms accepts it but never follows it.
  using vantaline::RegionSettingsManager;
  auto& region = RegionSettingsManager::shared();
  const auto [regionFile, countryFile] = region.configurationFileNames("US");
  auto configuration = RegionSettingsManager::mergeConfiguration(
      RegionSettingsManager::mergeConfiguration(region.loadConfigurationFile(regionFile),
                                                region.loadConfigurationFile(countryFile)),
      Dictionary{
          {"DISPLAY_CONFIGURATION", Value(Dictionary{{"CARDIOGRAM_AVAILABLE", Value(false)}})}});
  auto settings = std::make_shared<vantaline::RegionSettings>(configuration);
  settings->regionCode = region.selectedRegionSettings()->regionCode;
  region.setSelectedRegionSettings(settings);
  EXPECT_TRUE(delegate_->continueUserActivity(
      {platform::UserActivity::browsingWebActivityType, std::string(link)}));
  EXPECT_EQ(tiles->size(), 1u);
  EXPECT_EQ(pending(), link);
}

TEST_F(DeepLinkTest, TheTableSelectsTabsPagesAndTilesAndPushesOnlyPushSteps) {
  const Dictionary push{{"storyboard", Value("History")},
                        {"presentationStyle", Value("push")},
                        {"viewController", Value("ShareReportViewController")}};
  Dictionary capitalPush = push;
  capitalPush.set("presentationStyle", Value("Push"));
  const Dictionary dashboard{{"viewController", Value("DashboardViewController")},
                             {"id", Value("Dashboard")}};
  home(Dictionary{
      {"MEDICATION", Value(steps({{{"viewController", Value("MedicationViewController")},
                                   {"id", Value("Medication")}}}))},
      {"REWARDS", Value(steps({{{"viewController", Value("RewardsViewController")},
                                {"id", Value("REWARDS")}}}))},
      {"INSIGHTS", Value(steps({{{"viewController", Value("HistoricInsightViewController")},
                                 {"id", Value("Insights")},
                                 {"segmentIndex", Value("2")}}}))},
      {"DASHBOARD_WEIGHT", Value(steps({dashboard, capitalPush, push}))},
      {"DASHBOARD_TEMPERATURE", Value(steps({dashboard, push}))},
      {"HISTORY_TEMPERATURE", Value(steps({{{"viewController", Value("DashboardViewController")},
                                            {"id", Value("history")}},
                                           push}))},
      {"HISTORY_EKG_SCREEN", Value(steps({dashboard,
                                          {{"storyboard", Value("History")},
                                           {"presentationStyle", Value("push")},
                                           {"viewController", Value("HistoryEKGViewController")},
                                           {"viewType", Value(true)}},
                                          push}))},
  });
  auto tiles = observe("dashboardTileSelected");
  auto rewards = observe("goToRewardsWithSegmentIndex");

  // "Medication" without a page selects page 0, 0.3 s later (a cloud user: the tab offers the
  // cloud uploads to anyone else, whose screen would stand on top).
  auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  ASSERT_TRUE(cloud);
  cloud->isRegionCloudCapable = true;
  cloud->cloudUserFromProfile = true;
  EXPECT_TRUE(open("tandryapp://messaging/MEDICATION"));
  EXPECT_EQ(tabs_->selectedIndex(), 2u);
  app().advance(0.29);
  EXPECT_EQ(medication_->segment->selectedSegmentIndex, 2);
  app().advance(0.02);
  EXPECT_EQ(medication_->segment->selectedSegmentIndex, 0);
  EXPECT_EQ(medication_->segment->selectedIndex(), 0);

  // "REWARDS" without pages posts page 1, sub-page 1; a page that is no integer counts as absent.
  EXPECT_TRUE(open("tandryapp://messaging/REWARDS"));
  app().advance(0.3);
  EXPECT_EQ(*rewards, std::vector<Value>{Value(Array{Value(int64_t{1}), Value(int64_t{1})})});

  // A dashboard target: its tile, then only the step whose style is exactly "push".
  tabs_->setSelectedIndex(0);
  EXPECT_TRUE(open("tandryapp://messaging/DASHBOARD_WEIGHT"));
  app().settle();
  EXPECT_EQ(*tiles, std::vector<Value>{Value(int64_t{107})});
  EXPECT_EQ(stack(0),
            (std::vector<std::string>{"DashboardViewController", "ShareReportViewController"}));
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_EQ(blankTabs(*tabs_), std::vector<size_t>{}) << "every tab shows its title and picture";
  EXPECT_TRUE(platform::ui::snapshot(folder / "DeepLinkPushedScreen.png"));
  // The ECG-only history screen ends the walk; the stack was popped to its root first.
  EXPECT_TRUE(open("tandryapp://messaging/HISTORY_EKG_SCREEN"));
  app().settle();
  ASSERT_EQ(stack(0),
            (std::vector<std::string>{"DashboardViewController", "HistoryEKGViewController"}));
  auto history =
      std::dynamic_pointer_cast<vantaline::HistoryEKGViewController>(app().topViewController());
  ASSERT_TRUE(history);
  EXPECT_EQ(history->viewType, vantaline::EKGViewType::ekg);

  // Without the temperature vital: the history key ("history" in any case) only pops the stack,
  // the dashboard key selects the tab but posts no tile and pushes nothing.
  vantaline::VitalsFeatureManager::shared().appSettings.set("109", Value(false));
  tiles->clear();
  EXPECT_TRUE(open("tandryapp://messaging/HISTORY_TEMPERATURE"));
  app().settle();
  EXPECT_EQ(stack(0), std::vector<std::string>{"DashboardViewController"});
  tabs_->setSelectedIndex(1);
  EXPECT_TRUE(open("tandryapp://messaging/DASHBOARD_TEMPERATURE"));
  app().settle();
  EXPECT_EQ(tabs_->selectedIndex(), 0u);
  EXPECT_EQ(stack(0), std::vector<std::string>{"DashboardViewController"});
  EXPECT_TRUE(tiles->empty());
  EXPECT_EQ(pending(), "none");
}

TEST_F(DeepLinkTest, ThePartnerIntroductionStepOpensTheSharingScreenForALinkedUser) {
  const Dictionary dashboard{{"viewController", Value("DashboardViewController")},
                             {"id", Value("Dashboard")}};
  const Dictionary introduction{{"storyboard", Value("ZLT")},
                                {"presentationStyle", Value("push")},
                                {"viewController", Value("ZLTIntroductionViewController")}};
  home(Dictionary{{"ZLT_INTRODUCTION", Value(steps({dashboard, introduction}))}});
  // A screen presented over the tab bar is dismissed first.
  tabs_->present(std::make_shared<vantaline::BaseViewController>(), false);
  EXPECT_TRUE(open("tandryapp://messaging/ZLT_INTRODUCTION"));
  app().settle();
  EXPECT_FALSE(tabs_->presentedViewController());
  EXPECT_EQ(stack(0).back(), "ZLTIntroductionViewController");

  vantaline::ZLTVitalStatus status;
  status.setLinked(true);
  vantaline::PartnerSettings settings;
  settings.setEmailAddress("deep@example.com");
  settings.setZlt(status);
  store(settings);
  EXPECT_TRUE(vantaline::ZLTManager::isLinked());
  EXPECT_TRUE(open("tandryapp://messaging/ZLT_INTRODUCTION"));
  app().settle();
  EXPECT_EQ(stack(0),
            (std::vector<std::string>{"DashboardViewController", "ZLTShareDataViewController"}));
}

TEST_F(DeepLinkTest, PathComponentsAndTheRegionTest) {
  struct Case {
    std::string text;
    bool first;
    std::optional<std::string> component;
  };
  const std::vector<Case> cases = {
      {"tandryapp://messaging/A/B", false, "B"},
      {"tandryapp://messaging/A/B", true, "messaging"},
      {"tandryapp://messaging/A/", false, ""},
      {"tandryapp://messaging/ KEY \n", false, "KEY"},
      {"tandryapp://messaging/KEY?x=1", false, "KEY?x=1"},
      {"a://b/c://d/e", false, "c"},
      {"messaging/KEY", false, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(URLSchemeManager::pathComponent(c.text, c.first), c.component) << c.text;
  EXPECT_FALSE(vantaline::URLSchemeManagerViewModel::isEMEARegion());
  selectCountry("DE");
  EXPECT_TRUE(vantaline::URLSchemeManagerViewModel::isEMEARegion());
}

// The checks of the deep-link targets: the user's switch, the paired families of the device
// matrix (the entry for no device when none is paired), then the stored readings.
TEST_F(DeepLinkTest, VitalTargetsFollowSwitchesPairedFamiliesAndStoredReadings) {
  signIn("deep@example.com");
  auto& vitals = vantaline::VitalsFeatureManager::shared();
  EXPECT_TRUE(vitals.isTemperatureOffered(false));
  EXPECT_FALSE(vitals.isMuscleFatOffered(false));
  EXPECT_EQ(vitals.dashboardScreenAvailability("DASHBOARD_OXYGEN_SCREEN"),
            std::make_pair(true, int64_t{110}));
  EXPECT_EQ(vitals.dashboardScreenAvailability("DASHBOARD_DAILY_OVERVIEW_SCREEN"),
            std::make_pair(false, int64_t{0}));
  EXPECT_TRUE(vitals.isHistoryScreenAvailable("HISTORY_SOMETHING_ELSE"));

  vitals.appSettings.set("109", Value(false));
  EXPECT_FALSE(vitals.isTemperatureOffered(false));
  EXPECT_TRUE(vitals.isTemperatureOffered(true));
  EXPECT_FALSE(vitals.isHistoryScreenAvailable("HISTORY_TEMPERATURE"));
  vitals.appSettings = Dictionary{{"100", Value(true)}};
  EXPECT_EQ(vitals.dashboardScreenAvailability("DASHBOARD_DAILY_OVERVIEW_SCREEN"),
            std::make_pair(true, int64_t{99}));

  // A body-composition scale measures muscle and fat but not temperature, until a reading is
  // stored; a lone oximeter measures oxygen.
  vitals.isBCMAvailable = true;
  EXPECT_TRUE(vitals.isMuscleFatOffered(false));
  EXPECT_FALSE(vitals.isTemperatureOffered(false));
  vantaline::Temperature reading;
  reading.setStartDate(1700000000000);
  reading.setTemperatureInCelsius(36.6);
  store(reading);
  EXPECT_TRUE(vitals.isTemperatureOffered(false));
  vitals.isBCMAvailable = false;
  vitals.isOximeterAvailable = true;
  EXPECT_TRUE(vitals.isOxygenOffered(false));
}

// The shipped table: each entry's first step names a tab entry of the menu list by its root
// screen, and every push step a scene of a shipped storyboard.
TEST_F(DeepLinkTest, TheShippedTableNamesMenuEntriesAndExistingScenes) {
  const auto& table = vantaline::URLSchemeManagerViewModel().navigationSchemes;
  ASSERT_TRUE(table.contains("DASHBOARD_TEMPERATURE"));
  auto entries = vantaline::FileLoader::load<std::vector<vantaline::Menu>>(
      "DashboardTabBarItems", vantaline::FileType::plist, vantaline::PropertyListDecoder());
  ASSERT_TRUE(entries);
  std::set<std::string> roots;
  for (const auto& entry : *entries)
    roots.insert(entry.rootViewController);
  for (const auto& [key, value] : table) {
    SCOPED_TRACE(key);
    const Array* entrySteps = value.asArray();
    ASSERT_TRUE(entrySteps && !entrySteps->empty());
    const Dictionary* first = entrySteps->front().asDictionary();
    ASSERT_TRUE(first);
    ASSERT_TRUE((*first)["id"].isString());
    EXPECT_TRUE(roots.count((*first)["viewController"].stringValue()));
    for (size_t index = 1; index < entrySteps->size(); ++index) {
      const Dictionary* step = (*entrySteps)[index].asDictionary();
      ASSERT_TRUE(step);
      EXPECT_EQ((*step)["presentationStyle"], Value("push"));
      EXPECT_TRUE(platform::ui::Storyboard::named((*step)["storyboard"].stringValue())
                      ->contains((*step)["viewController"].stringValue()));
    }
  }
}

}  // namespace
}  // namespace apptest::deeplinktest
