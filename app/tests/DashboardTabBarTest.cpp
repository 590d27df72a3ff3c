// The signed-in tab bar in the app harness: the shipped entry list, the tabs each navigation
// layout builds, the tab titles' size on a small phone, rebuilding with kept stacks, the
// more-menu button and the side menu, screens opened from elsewhere, and the medication badge.
// The EXTENDED tab bar is drawn to build/app/gallery/DashboardTabBar.png.

#include <gtest/gtest.h>

#include <set>

#include "AnalyticsTestSupport.h"
#include "analytics/WQNotifications.h"
#include "base/Decodable.h"
#include "base/FileLoader.h"
#include "base/NotificationExtensions.h"
#include "data/UserQuestionnaire.h"
#include "devices/oximeter/OxygenRecordingViewController.h"
#include "devices/pairing/TDMigratedDevicesListViewController.h"
#include "insights/InsightsNavigation.h"
#include "logging/CrashReporter.h"
#include "platform/foundation/Json.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "reports/CareTeamViewController.h"
#include "reports/DailyReportViewController.h"
#include "screen/BaseNavigationController.h"
#include "screen/PopupManager.h"
#include "screen/RoutedScreens.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "sync/ViewManager.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/MenuScreens.h"
#include "tabs/MenuViewController.h"
#include "tests/TabBarTestSupport.h"
#include "ui/ColorHelpers.h"
#include "vitals/temperature/HowToTakeReadingInstructionsViewController.h"

namespace apptest::dashboardtabbartest {
namespace {

using namespace vantaline;

class DashboardTabBarTest : public AnalyticsAppTest {
 protected:
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate_.reset();
    AnalyticsAppTest::TearDown();
  }
  // The app's classes, an app delegate holding the harness window, the country's layout and
  // the tab bar shown as the window's root.
  // `display` is laid over the country's shipped display switches.
  std::shared_ptr<DashboardTabBarViewController> showTabs(
      const std::string& country,
      const std::string& profile = "",
      const platform::Dictionary& display = {}) {
    if (!profile.empty()) {
      harness_.reset();
      harness_.emplace(profile);
      platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
      // A new harness starts from nothing: the app's database again.
      EXPECT_TRUE(DataManager::shared().openDatabaseSynchronously());
    }
    registerAppClasses();
    delegate_ = std::make_shared<AppDelegate>();
    platform::ui::Application::shared().setDelegate(delegate_);
    delegate_->setWindow(app().window());
    selectCountry(country);
    if (!display.empty())
      overrideDisplay(country, display);
    auto tabs = std::make_shared<DashboardTabBarViewController>();
    // The signed-in app's window is the key window when the tab bar becomes its root.
    app().window()->makeKeyAndVisible();
    app().show(tabs);
    app().settle();
    return tabs;
  }
  // The country's shipped configuration with the display switches laid over it, in force.
  static void overrideDisplay(const std::string& country, const platform::Dictionary& display) {
    auto& region = RegionSettingsManager::shared();
    const auto [regionFile, countryFile] = region.configurationFileNames(country);
    auto configuration = RegionSettingsManager::mergeConfiguration(
        region.loadConfigurationFile(regionFile), region.loadConfigurationFile(countryFile));
    configuration = RegionSettingsManager::mergeConfiguration(
        configuration, platform::Dictionary{{"DISPLAY_CONFIGURATION", platform::Value(display)}});
    auto settings = std::make_shared<RegionSettings>(configuration);
    settings->regionCode = region.selectedRegionSettings()->regionCode;
    region.setSelectedRegionSettings(settings);
  }
  // A user whose region and profile allow the cloud.
  static void setCloudUser() {
    auto feature =
        std::dynamic_pointer_cast<CloudUser>(FeatureManager::shared().feature<CloudUser>());
    ASSERT_TRUE(feature);
    feature->isRegionCloudCapable = true;
    feature->cloudUserFromProfile = true;
  }
  static std::shared_ptr<platform::ui::NavigationController> stack(
      const std::shared_ptr<DashboardTabBarViewController>& tabs,
      size_t index) {
    return std::dynamic_pointer_cast<platform::ui::NavigationController>(
        tabs->viewControllers().at(index));
  }
  static std::string rootClass(const std::shared_ptr<DashboardTabBarViewController>& tabs,
                               size_t index) {
    return stack(tabs, index)->viewControllers().front()->className();
  }
  static void deliver(const std::string& identifier) {
    platform::NotificationRequest request;
    request.identifier = identifier;
    platform::UserNotificationCenter::current().deliver(request);
  }
  static size_t delivered() {
    size_t count = 0;
    platform::UserNotificationCenter::current().getDeliveredNotifications(
        [&count](auto list) { count = list.size(); });
    platform::RunLoop::main().runUntilIdle();
    return count;
  }
  // A tap inside the bar: on a notched phone the button reaches below the screen's edge.
  bool tapMoreMenuButton(const std::shared_ptr<DashboardTabBarViewController>& tabs) {
    return app().tapAt(tabs->moreMenuButton, {10, 10}).has_value();
  }
  int posted(const std::string& name) {
    auto all = app().notificationsPosted();
    return static_cast<int>(std::count(all.begin(), all.end(), name));
  }

  std::shared_ptr<AppDelegate> delegate_;
};

TEST_F(DashboardTabBarTest, TheShippedEntriesDecodeNameExistingScenesAndHaveUniqueIds) {
  auto entries = FileLoader::load<std::vector<Menu>>("DashboardTabBarItems", FileType::plist,
                                                     PropertyListDecoder());
  ASSERT_TRUE(entries) << entries.error().message;
  std::set<std::string> ids;
  for (const auto& entry : *entries) {
    EXPECT_TRUE(ids.insert(entry.id).second) << "twice: " << entry.id;
    EXPECT_TRUE(
        platform::ui::Storyboard::named(entry.storyBoard)->contains(entry.rootViewController))
        << entry.id << ": " << entry.storyBoard << "/" << entry.rootViewController;
  }
  for (const char* id : {"REWARDS", "MEDICATION", "PREMIUM_REPORTS", "INSIGHTS", "CARE_TEAM",
                         "HEART_EDUCATION", "SIVARO", "IDEAS", "SHOP", "AFIB_REPORT", "REMINDERS",
                         "EditMenu", "PROFILE", "MYREMINDERS"})
    EXPECT_TRUE(ids.count(id)) << "missing: " << id;
}

TEST_F(DashboardTabBarTest, ExtendedShowsFourTabsAndTheMoreMenuButtonOverADisabledPlaceholder) {
  auto tabs = showTabs("US", "phone-notch");
  // Four tabs and the placeholder are shown; the side menu's entries follow, out of sight.
  ASSERT_GT(tabs->viewControllers().size(), 5u);
  ASSERT_TRUE(tabs->tabItemView(4));
  EXPECT_FALSE(tabs->tabItemView(5));
  const std::vector<std::string> roots = {"DashboardViewController", "MyRemindersViewController",
                                          "MedicationViewController", "HistoryViewController"};
  for (size_t i = 0; i < roots.size(); ++i) {
    EXPECT_EQ(rootClass(tabs, i), roots[i]);
    EXPECT_TRUE(tabs->viewControllers()[i]->tabBarItem().isEnabled);
    EXPECT_EQ(tabs->viewControllers()[i]->tabBarItem().tag, static_cast<int>(i));
  }
  EXPECT_EQ(tabs->viewControllers()[1]->tabBarItem().title, "Reminders");
  auto& placeholder = tabs->viewControllers()[4]->tabBarItem();
  EXPECT_FALSE(placeholder.isEnabled);
  EXPECT_EQ(placeholder.title, "");
  EXPECT_FALSE(placeholder.image);
  auto button =
      tabs->tabBarView()->viewWithTag(DashboardTabBarViewController::moreMenuButtonTagValue);
  ASSERT_TRUE(button);
  EXPECT_EQ(button, tabs->moreMenuButtonView);
  // The button covers the placeholder: the last fifth of the bar.
  EXPECT_NEAR(button->frame().origin.x, tabs->tabBarView()->bounds().size.width * 4 / 5, 1);
  EXPECT_EQ(tabs->tabBarHeight, 83);
  EXPECT_EQ(tabs->tabBarTitleFontSize, 11);

  deliver("med-reminder-1");
  tabs->recountMedicationBadge();
  app().settle();
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / "DashboardTabBar.png"));
}

TEST_F(DashboardTabBarTest, StandardHasNoPlaceholderAndSmallPhonesGetNinePointTitles) {
  auto tabs = showTabs("JP", "phone-small");
  EXPECT_EQ(tabs->disableTabIndex, -1);
  EXPECT_GT(tabs->viewControllers().size(), 5u);
  for (auto& tab : tabs->viewControllers()) {
    EXPECT_TRUE(tab->tabBarItem().isEnabled);
    EXPECT_FALSE(tab->tabBarItem().title.empty());
  }
  EXPECT_FALSE(
      tabs->tabBarView()->viewWithTag(DashboardTabBarViewController::moreMenuButtonTagValue));
  EXPECT_EQ(tabs->tabBarTitleFontSize, 9);
  EXPECT_EQ(tabs->tabBarHeight, DashboardTabBarViewController::REQUIRED_TABBAR_HEIGHT);
}

TEST_F(DashboardTabBarTest, CompressedBuildsEveryEntryWithTheFifthAsAPlaceholder) {
  auto tabs = showTabs("US", "", {{"NAVIGATION_FEATURE", "COMPRESSED"}});
  EXPECT_EQ(tabs->disableTabIndex, 4);
  // Every entry, the primary ones first: no placeholder entry is inserted.
  ASSERT_TRUE(tabs->tabBarConfigs);
  const auto& configs = *tabs->tabBarConfigs;
  ASSERT_GT(configs.size(), 5u);
  EXPECT_NE(configs[4].id, "");
  EXPECT_TRUE(configs[3].isPrimary);
  EXPECT_FALSE(configs[4].isPrimary);
  // The entry at position 4 is built like the placeholder; its neighbours are whole tabs.
  auto& placeholder = tabs->viewControllers()[4]->tabBarItem();
  EXPECT_FALSE(placeholder.isEnabled);
  EXPECT_EQ(placeholder.title, "");
  EXPECT_FALSE(placeholder.image);
  for (size_t i : {size_t{3}, size_t{5}}) {
    EXPECT_TRUE(tabs->viewControllers()[i]->tabBarItem().isEnabled) << i;
    EXPECT_FALSE(tabs->viewControllers()[i]->tabBarItem().title.empty()) << i;
  }
  EXPECT_FALSE(
      tabs->tabBarView()->viewWithTag(DashboardTabBarViewController::moreMenuButtonTagValue));
}

TEST_F(DashboardTabBarTest, InsightsOpenedFromTheExtendedMenuKnowItsOrigin) {
  for (const char* layout : {"EXTENDED", "COMPRESSED"}) {
    SCOPED_TRACE(layout);
    auto tabs = showTabs("US", "", {{"NAVIGATION_FEATURE", layout}});
    const auto& items = tabs->tabBarItems();
    auto entry = std::find_if(items.begin(), items.end(),
                              [](const Menu& menu) { return menu.id == "INSIGHTS"; });
    ASSERT_NE(entry, items.end());
    tabs->setSelectedIndex(0);
    tabs->openMenuItem(*entry);
    app().settle();
    auto shown = std::dynamic_pointer_cast<HistoricInsightViewController>(
        stack(tabs, 0)->viewControllers().front());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->isMenuCollectiontem, std::string(layout) == "EXTENDED");
  }
}

TEST_F(DashboardTabBarTest, ShowDashboardTabSelectsItsRootOrChangesNothing) {
  auto screen = std::make_shared<BaseViewController>();
  // No main tab bar: nothing happens.
  app().show(std::make_shared<BaseViewController>());
  screen->showDashboardTab(ReminderType::normal);

  auto tabs = showTabs("US");
  stack(tabs, 0)->pushViewController(std::make_shared<BaseViewController>(), false);
  tabs->setSelectedIndex(2);
  app().settle();
  screen->showDashboardTab(ReminderType::normal);
  app().settle();
  EXPECT_EQ(tabs->selectedIndex(), 0u);
  EXPECT_EQ(stack(tabs, 0)->viewControllers().size(), 1u);
  EXPECT_EQ(app().topViewController()->className(), "DashboardViewController");
  EXPECT_FALSE(tabs->isMoreMenuButtonActive);
}

TEST_F(DashboardTabBarTest, NoBuildableTabLeavesAnEmptyBarAndOneTabBarItemError) {
  auto tabs = showTabs("JP");
  CrashReporter::shared().reset();
  std::vector<Menu> entries = *tabs->tabBarConfigs;
  for (Menu& entry : entries)
    entry.isEnabled = false;
  tabs->tabBarConfigs = entries;
  tabs->setUpTabs();
  EXPECT_TRUE(tabs->viewControllers().empty());
  const auto errors = CrashReporter::shared().recordedErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].domain(), "TabBarItemError");
  EXPECT_EQ(errors[0].userInfo()["errorCode"], platform::Value("TAB_BAR_ITEM_NIL"));
  EXPECT_EQ(errors[0].userInfo()["message"].stringValue().rfind(
                "Tab bar item is nil for view controller at index ", 0),
            0u);
  // A list that builds records nothing.
  tabs->tabBarConfigs = tabs->menuViewModel.tabBarConfigs(tabs->disableTabIndex);
  tabs->setUpTabs();
  EXPECT_FALSE(tabs->viewControllers().empty());
  EXPECT_EQ(CrashReporter::shared().recordedErrors().size(), 1u);
}

TEST_F(DashboardTabBarTest, StandardPushesAnEntryOnTheShownStackAfterSixTenths) {
  // Heart education is offered to a cloud user of a region showing it, once an article exists.
  // The user's flags are known (the care team among the entries), so heart education stays in
  // the side menu.
  setCloudUser();
  ViewManager::shared().refreshAvailableTabs(false);
  platform::UserDefaults::standard()->setBool(true, "cmsArticleAvailable");
  // The dashboard's pop-up chain would offer the heart-education introduction over the tabs.
  vantaline::PopupManager::shared().showablePopups.clear();
  auto tabs = showTabs("JP", "", platform::Dictionary{{"HEART_EDUCATION_FEATURE", true}});
  auto position = tabs->menuIndex("HeartEducationViewController", false);
  ASSERT_TRUE(position);
  tabs->didSelectMenuItem(*position);
  app().advance(0.5);
  EXPECT_EQ(stack(tabs, 0)->viewControllers().size(), 1u);
  app().advance(0.2);
  EXPECT_EQ(tabs->selectedIndex(), 0u);
  EXPECT_EQ(stack(tabs, 0)->viewControllers().size(), 2u);
  EXPECT_EQ(app().topViewController()->className(), "HeartEducationViewController");
}

TEST_F(DashboardTabBarTest, RebuildingKeepsSurvivingStacksAndThePlaceholdersStack) {
  auto tabs = showTabs("US");
  auto dashboard = stack(tabs, 0);
  dashboard->pushViewController(std::make_shared<BaseViewController>(), false);
  // The placeholder shows what the side menu opened; a rebuild keeps it there.
  auto oldPlaceholder = stack(tabs, 4);
  oldPlaceholder->pushViewController(std::make_shared<BaseViewController>(), false);
  const size_t placeholderDepth = oldPlaceholder->viewControllers().size();
  const size_t count = tabs->viewControllers().size();
  tabs->rebuildTabs();
  app().settle();
  ASSERT_EQ(tabs->viewControllers().size(), count);
  EXPECT_EQ(tabs->viewControllers()[0], dashboard);
  EXPECT_EQ(dashboard->viewControllers().size(), 2u);
  EXPECT_EQ(tabs->viewControllers()[4], oldPlaceholder);
  EXPECT_EQ(oldPlaceholder->viewControllers().size(), placeholderDepth);
  EXPECT_FALSE(tabs->viewControllers()[4]->tabBarItem().isEnabled);

  // Before any tab was set, the tabs come on the next turn of the main queue.
  auto fresh = std::make_shared<DashboardTabBarViewController>();
  fresh->rebuildTabs();
  EXPECT_TRUE(fresh->viewControllers().empty());
  app().settle();
  EXPECT_EQ(fresh->viewControllers().size(), count);
}

TEST_F(DashboardTabBarTest, TheMoreMenuButtonOpensTheSideMenuAndAChoiceShowsInThePlaceholder) {
  auto tabs = showTabs("US", "phone-notch");
  ASSERT_TRUE(app().tapTab(2));
  EXPECT_EQ(tabs->lastIndexSelectedBeforeMenu, 2u);
  ASSERT_TRUE(tapMoreMenuButton(tabs));
  EXPECT_TRUE(tabs->isMoreMenuButtonActive);
  auto menu = std::dynamic_pointer_cast<MenuViewController>(app().presented());
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->modalPresentationStyle, platform::ui::ModalPresentationStyle::overFullScreen);

  tabs->moreMenuButtonActionWithMenuItemSelected(false);
  app().settle();

  // Closed without a choice: back to the tab before, "menuDismissed" posted.
  EXPECT_FALSE(app().presented());
  EXPECT_EQ(tabs->selectedIndex(), 2u);
  EXPECT_EQ(posted(notificationname::menuDismissed()), 1);

  // A side-menu entry: shown alone in the placeholder tab's stack.
  ASSERT_TRUE(tapMoreMenuButton(tabs));
  auto position = tabs->menuIndex("HelpViewController", false);
  ASSERT_TRUE(position);
  tabs->moreMenuButtonActionWithMenuItemSelected(true);
  tabs->didSelectMenuItem(*position);
  app().settle();
  EXPECT_EQ(tabs->selectedIndex(), 4u);
  EXPECT_EQ(app().topViewController()->className(), "HelpViewController");
  EXPECT_EQ(stack(tabs, 4)->viewControllers().size(), 1u);
  EXPECT_TRUE(tabs->isScreenShowing("HELP") ||
              tabs->selectedMenuIndex == static_cast<int>(*position));
}

// The side menu draws its own "More" button over the tab bar's: a finger on it closes the menu
// and the tab bar returns to the tab chosen before.
TEST_F(DashboardTabBarTest, TheMenusMoreButtonClosesTheMenu) {
  auto tabs = showTabs("US", "phone-notch");
  ASSERT_TRUE(app().tapTab(1));
  ASSERT_TRUE(tapMoreMenuButton(tabs));
  auto menu = std::dynamic_pointer_cast<MenuViewController>(app().presented());
  ASSERT_TRUE(menu && menu->moreButton);
  ASSERT_FALSE(menu->moreButton->isHidden());
  ASSERT_TRUE(app().tap(menu->moreButton));
  app().settle();
  EXPECT_FALSE(app().presented());
  EXPECT_FALSE(tabs->isMoreMenuButtonActive);
  EXPECT_EQ(tabs->selectedIndex(), 1u);
  EXPECT_EQ(posted(notificationname::menuDismissed()), 1);
}

TEST_F(DashboardTabBarTest, OpenScreenSelectsATabOrOpensTheSideMenuEntry) {
  auto tabs = showTabs("US");
  stack(tabs, 0)->pushViewController(std::make_shared<BaseViewController>(), false);
  // A primary entry: its tab selected as if tapped; the tab left is cut back to its root.
  tabs->openScreen("MyRemindersViewController", "MYREMINDERS");
  app().settle();
  EXPECT_EQ(tabs->selectedIndex(), 1u);
  EXPECT_EQ(tabs->lastIndexSelectedBeforeMenu, 1u);
  EXPECT_EQ(stack(tabs, 0)->viewControllers().size(), 1u);
  // A side-menu entry: the placeholder tab shows it.
  tabs->openScreen("ShopViewController", "SHOP");
  app().settle();
  EXPECT_EQ(tabs->selectedIndex(), 4u);
  EXPECT_EQ(app().topViewController()->className(), "ShopViewController");
  EXPECT_FALSE(app().presented());
}

TEST_F(DashboardTabBarTest, PremiumEntriesTakeAUserWithoutCloudDataToTheOptIn) {
  // The cardiogram entry is offered in an EU country whose region shows the cardiogram.
  auto tabs = showTabs("DE", "", platform::Dictionary{{"CARDIOGRAM_AVAILABLE", true}});
  struct Case {
    const char* root;
    const char* shown;
  };
  for (const Case& c : {Case{"CardiogramViewController", "CardiogramViewController"},
                        Case{"PremiumReportInfoViewController", "AllowCloudUploadsViewController"},
                        Case{"HelpViewController", "HelpViewController"}}) {
    tabs->openScreen(c.root, "");
    app().settle();
    EXPECT_EQ(tabs->selectedIndex(), 4u) << c.root;
    EXPECT_EQ(app().topViewController()->className(), c.shown) << c.root;
    EXPECT_EQ(stack(tabs, 4)->viewControllers().size(), 1u) << c.root;
  }
}

TEST_F(DashboardTabBarTest, TheRemindersShortcutSelectsItsTabPoppedToItsRoot) {
  auto tabs = showTabs("US");
  auto reminders = stack(tabs, 1);
  reminders->pushViewController(std::make_shared<BaseViewController>(), false);
  auto dashboard =
      std::dynamic_pointer_cast<BaseViewController>(stack(tabs, 0)->viewControllers().front());
  ASSERT_TRUE(dashboard);
  dashboard->openRemindersTab();
  app().settle();
  EXPECT_EQ(tabs->selectedIndex(), 1u);
  EXPECT_EQ(reminders->viewControllers().size(), 1u);
  EXPECT_EQ(app().topViewController()->className(), "MyRemindersViewController");
  EXPECT_EQ(tabs->moreMenuButtonView->backgroundColor(), colorFromHexString("#ffffff", 1));
}

// A screen presented over a tab calls the shortcut: the presented screens go first, then the
// tab changes.
TEST_F(DashboardTabBarTest, TheRemindersShortcutFromAPresentedScreenSelectsTheTabAfterDismissal) {
  auto tabs = showTabs("US");
  {
    auto popUp = std::make_shared<BaseViewController>();
    stack(tabs, 0)->present(BaseNavigationController::make(popUp), false);
    app().settle();
    ASSERT_EQ(app().topViewController(), popUp);
    popUp->openRemindersTab();
  }
  app().settle();
  EXPECT_FALSE(app().presented());
  EXPECT_EQ(tabs->selectedIndex(), 1u);
  EXPECT_EQ(app().topViewController()->className(), "MyRemindersViewController");
}

TEST_F(DashboardTabBarTest, TheMedicationBadgeCountsDeliveredRemindersAndClearsThem) {
  auto tabs = showTabs("US");
  auto defaults = platform::UserDefaults::standard();
  auto& application = platform::ui::Application::shared();
  const auto medication = *tabs->tabIndex("MedicationViewController");
  auto badge = [&] { return tabs->viewControllers()[medication]->tabBarItem().badgeValue; };

  // Nothing delivered, the flag off: no badge.
  tabs->refreshMedicationBadge(false);
  app().settle();
  EXPECT_FALSE(badge());
  EXPECT_FALSE(tabs->medicationBadgesCount);
  EXPECT_EQ(application.applicationIconBadgeNumber(), 0);

  for (const char* id : {"reminder", "bpREMINDER-2", "med-reminder-3"})
    deliver(id);
  deliver("insight");
  defaults->setBool(true, "showMedicationNotificationBadge");
  struct Case {
    bool clear;
    const char* tab;
    int64_t icon;
    const char* count;
  };
  for (const Case& c : {Case{false, "4", 3, "3"}, Case{true, "4", 4, "4"}}) {
    tabs->refreshMedicationBadge(c.clear);
    app().settle();
    EXPECT_EQ(badge(), std::optional<std::string>(c.tab)) << c.clear;
    EXPECT_EQ(application.applicationIconBadgeNumber(), c.icon) << c.clear;
    EXPECT_EQ(tabs->medicationBadgesCount, std::optional<std::string>(c.count)) << c.clear;
  }

  // Clearing removes the three it counted, so a recount finds none of them.
  defaults->setObject(platform::Value(int64_t{3}), "localNotificationCount");
  tabs->clearMedicationBadge();
  app().settle();
  EXPECT_EQ(delivered(), 1u);
  EXPECT_FALSE(badge());
  EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
  EXPECT_TRUE(defaults->objectForKey("localNotificationCount").isAbsent());
  defaults->setBool(false, "showMedicationNotificationBadge");
  tabs->recountMedicationBadge();
  app().settle();
  EXPECT_FALSE(badge());
}

TEST_F(DashboardTabBarTest, AMedicationCountReachesTheOpenSideMenusEntry) {
  // The medication entry arranged after the four tabs and the first side-menu entry (the side
  // menu's choice starts there), so it lives in the side menu and is not the one shown.
  auto first = showTabs("US");
  std::vector<Menu> arranged;
  for (const Menu& entry : first->tabBarItems())
    if (entry.id != "MEDICATION")
      arranged.push_back(entry);
  for (const Menu& entry : first->tabBarItems())
    if (entry.id == "MEDICATION")
      arranged.insert(arranged.begin() + 5, entry);
  auto json = platform::Json::serialize(decoding::Encode<std::vector<Menu>>::to(arranged));
  ASSERT_TRUE(json);
  platform::UserDefaults::standard()->setObject(
      platform::Value(platform::Data(std::vector<uint8_t>(json->begin(), json->end()))),
      "tabBarRearrangeList");
  auto tabs = showTabs("US");
  for (size_t i = 0; i < 4; ++i)
    ASSERT_NE(rootClass(tabs, i), "MedicationViewController");
  ASSERT_TRUE(tapMoreMenuButton(tabs));
  app().settle();
  auto menu = std::dynamic_pointer_cast<MenuViewController>(app().topViewController());
  ASSERT_TRUE(menu);
  auto position = tabs->menuIndex("MedicationViewController", false);
  ASSERT_TRUE(position);
  auto badgeShown = [&] {
    for (const auto& cell : menu->menuCollectionView->visibleCells())
      if (auto entry = std::dynamic_pointer_cast<MenuCollectionViewCell>(cell))
        if (entry->badgesCountLabel && !entry->badgesCountLabel->isHidden())
          return entry->badgesCountLabel->text();
    return std::string("none");
  };
  EXPECT_EQ(badgeShown(), "none");
  for (const char* id : {"reminder", "med-reminder-3"})
    deliver(id);
  tabs->refreshMedicationBadge(false);
  app().settle();
  EXPECT_EQ(tabs->medicationBadgesCount, std::optional<std::string>("2"));
  EXPECT_EQ(badgeShown(), "2");
}

// --- The care-team guard, the more-menu button's layouts, the More list, the presenters ---

// A care-team screen whose member edits are not saved.
class EditedCareTeamModel : public CareTeamViewModel {
 public:
  bool hasUnsavedChanges() const override { return true; }
};

TEST_F(DashboardTabBarTest, UnsavedCareTeamEditsKeepTheMoreMenuClosedAndTheTabAsItWas) {
  auto tabs = showTabs("US", "phone-notch");
  // Only a user who keeps data in the cloud stays on the care-team screen; offline it lists the
  // stored team and says so.
  setCloudUser();
  platform::net::NetworkReachabilityManager::setTestingStatus(
      platform::net::NetworkReachabilityManager::Status::notReachable);
  auto careTeam = std::make_shared<CareTeamViewController>();
  careTeam->viewModel = std::make_shared<EditedCareTeamModel>();
  stack(tabs, 0)->pushViewController(careTeam, false);
  app().settle();
  platform::ui::MessagePresenter::shared().hideAll();
  app().settle();

  ASSERT_TRUE(tapMoreMenuButton(tabs));
  app().settle();
  EXPECT_FALSE(app().presented());
  EXPECT_FALSE(tabs->isMoreMenuButtonActive);
  EXPECT_EQ(posted(notificationname::careTeamUnsavedPopup()), 1);

  tabs->tabBarDidSelectItem(2);
  app().settle();
  EXPECT_EQ(tabs->selectedIndex(), 0u);
  EXPECT_EQ(stack(tabs, 0)->viewControllers().size(), 2u);
  EXPECT_EQ(posted(notificationname::careTeamUnsavedPopup()), 2);

  // Saved (or no edits): the button opens the side menu again, once the screen's offer to save
  // is answered.
  platform::ui::MessagePresenter::shared().hideAll();
  careTeam->viewModel = std::make_shared<CareTeamViewModel>();
  ASSERT_TRUE(tapMoreMenuButton(tabs));
  app().settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<MenuViewController>(app().presented()));
  EXPECT_EQ(posted(notificationname::careTeamUnsavedPopup()), 2);
}

TEST_F(DashboardTabBarTest, TheMoreMenuButtonFollowsTheWindowTheLayoutDirectionAndTheTablet) {
  using platform::ui::EdgeInsets;
  using platform::ui::UserInterfaceLayoutDirection;
  // The shipped "MoreUnselected" picture is 25 x 25 points (a = ih = 25).
  struct Case {
    const char* profile;
    bool rightToLeft;
    platform::graphics::Rect container;
    EdgeInsets title;
    double imageLeft;
  } cases[] = {
      // A bottom inset (notched phone): a container twice the bar's height.
      {"phone-notch", false, {303, 0, 379.0 / 5, 166}, {-32, -25, -30, 0}, 30},
      {"phone-notch", true, {0, 0, 379.0 / 5, 171}, {-32, 30, -30, -15}, 0},
      // No bottom inset.
      {"phone-small", false, {259, 0, 65, 51}, {10, -25, -30, 0}, 30},
      {"phone-small", true, {2, 0, 324.0 / 5, 51}, {10, 40, -30, -5}, 0},
      // A tablet: the screens' layout fits the button to the bar's last slot, flush with its
      // outer edge.
      {"tablet", false, {772 - 772.0 / 5, 0, 154, 51}, {10, -70, -30, 0}, 30},
      {"tablet", true, {0, 0, 154, 51}, {0, 55, -30, 0}, 75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + (c.rightToLeft ? " right to left" : ""));
    platform::ui::View::setDefaultLayoutDirection(c.rightToLeft
                                                      ? UserInterfaceLayoutDirection::rightToLeft
                                                      : UserInterfaceLayoutDirection::leftToRight);
    auto tabs = showTabs("US", c.profile);
    platform::ui::View::setDefaultLayoutDirection(UserInterfaceLayoutDirection::leftToRight);
    ASSERT_TRUE(tabs->moreMenuButtonView);
    const auto frame = tabs->moreMenuButtonView->frame();
    EXPECT_NEAR(frame.minX(), c.container.minX(), 0.01);
    EXPECT_NEAR(frame.width(), c.container.width(), 0.01);
    EXPECT_NEAR(frame.height(), c.container.height(), 0.01);
    EXPECT_EQ(tabs->moreMenuButton->titleEdgeInsets, c.title);
    EXPECT_EQ(tabs->moreMenuButton->imageEdgeInsets.left, c.imageLeft);
    // The button fills its container, so a finger anywhere on it reaches the button.
    EXPECT_EQ(tabs->moreMenuButton->frame().size, frame.size);
  }
}

TEST_F(DashboardTabBarTest, TheMoreListIsStyledAndTheDailyReportPresentedFullScreen) {
  auto tabs = showTabs("JP", "phone-small");
  platform::ui::ClassRegistry::shared().registerClass<vantaline::DailyReportViewController>(
      "DailyReportViewController");
  ASSERT_TRUE(tabs->hasMoreTab());
  ASSERT_TRUE(app().tapTab(4));
  app().settle();
  ASSERT_TRUE(tabs->isShowingMoreList());
  EXPECT_EQ(tabs->moreListViewController()->view()->tintColor(), colorFromHexString("#7B92AA", 1));

  tabs->showDailyReport();
  app().settle();
  auto navigation = std::dynamic_pointer_cast<BaseNavigationController>(app().presented());
  ASSERT_TRUE(navigation);
  EXPECT_EQ(navigation->modalPresentationStyle, platform::ui::ModalPresentationStyle::fullScreen);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DailyReportViewController>(
      navigation->viewControllers().front()));
}

TEST_F(DashboardTabBarTest, DeviceScreenPresentersPushOrPresentTheirScreens) {
  registerAppClasses();
  struct Case {
    const char* name;
    std::function<void(BaseViewController&)> call;
    std::function<bool(const platform::ui::ViewController&)> isScreen;
    bool pushed;
  } cases[] = {
      {"migrated devices", [](BaseViewController& s) { s.showMigratedDevicesList(); },
       [](const auto& v) { return dynamic_cast<const TDMigratedDevicesListViewController*>(&v); },
       true},
      {"temperature instructions",
       [](BaseViewController& s) { s.showTemperatureReadingInstructions(); },
       [](const auto& v) {
         return dynamic_cast<const HowToTakeReadingInstructionsViewController*>(&v) != nullptr;
       },
       false},
      {"oxygen recording", [](BaseViewController& s) { s.showOxygenRecording(); },
       [](const auto& v) { return dynamic_cast<const OxygenRecordingViewController*>(&v); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = std::make_shared<BaseViewController>();
    auto own = BaseNavigationController::make(screen);
    app().show(own);
    app().settle();
    c.call(*screen);
    app().settle();
    if (c.pushed) {
      EXPECT_FALSE(app().presented());
      ASSERT_EQ(own->viewControllers().size(), 2u);
      EXPECT_TRUE(c.isScreen(*own->viewControllers().back()));
      continue;
    }
    auto presented = std::dynamic_pointer_cast<BaseNavigationController>(app().presented());
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->modalPresentationStyle, platform::ui::ModalPresentationStyle::fullScreen);
    EXPECT_TRUE(c.isScreen(*presented->viewControllers().front()));
    auto bar = presented->navigationBar();
    EXPECT_EQ(bar->barTintColor, colorFromHexString("#ffffff", 1));
    EXPECT_EQ(bar->titleTextAttributes.foregroundColor, colorFromHexString("#0A1F44", 1));
  }

  // A screen outside any navigation controller presents from the window's current one (the
  // selected tab's); with neither, nothing is presented.
  BaseViewController loose;
  app().show(std::make_shared<BaseViewController>());
  app().settle();
  loose.showOxygenRecording();
  app().settle();
  EXPECT_FALSE(app().presented());
  showTabs("US");
  loose.showOxygenRecording();
  app().settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<BaseNavigationController>(app().presented()));
}

}  // namespace
}  // namespace apptest::dashboardtabbartest

namespace apptest::dashboardtabbartest {
namespace {

using namespace vantaline;

// The more menu's lookups and choices: titles by id, positions by name, a position past the end,
// the extended report with and without an answered questionnaire.
TEST_F(DashboardTabBarTest, MoreMenuLookupsAndChoicesFollowTheirIdentifiers) {
  setCloudUser();
  auto tabs = showTabs("US");
  struct TitleCase {
    const char* id;
    bool found;
  };
  const std::string dashboardTitle = tabs->localizedTabTitle("DASHBOARD");
  EXPECT_FALSE(dashboardTitle.empty());
  for (const TitleCase c : {TitleCase{"dashboard", true}, TitleCase{"Dashboard", true},
                            TitleCase{"NO_SUCH_ENTRY", false}, TitleCase{"", false}})
    EXPECT_EQ(tabs->localizedTabTitle(c.id), c.found ? dashboardTitle : "") << c.id;

  struct IndexCase {
    const char* name;
    bool inTabs;
    bool found;
  };
  for (const IndexCase c : {IndexCase{"DashboardViewController", true, true},
                            IndexCase{"dashboardviewcontroller", true, false},
                            IndexCase{"HELPVIEWCONTROLLER", false, true},
                            IndexCase{"NoSuchViewController", false, false}})
    EXPECT_EQ(tabs->menuIndex(c.name, c.inTabs).has_value(), c.found) << c.name;

  // A position past the end of the rebuilt menu is remembered and restyles the button only.
  const size_t shown = tabs->selectedIndex();
  const size_t screens = stack(tabs, shown)->viewControllers().size();
  const size_t past = tabs->rebuildMenuItems().size() + 3;
  tabs->didSelectMenuItem(past);
  app().settle();
  EXPECT_EQ(tabs->selectedMenuIndex, static_cast<int>(past));
  EXPECT_EQ(DashboardTabBarViewController::lastSelectedMenuIndex, static_cast<int>(past));
  EXPECT_EQ(DashboardTabBarViewController::lastSelectedTabIndex, static_cast<int>(shown));
  EXPECT_FALSE(tabs->isMoreMenuButtonActive);
  EXPECT_EQ(tabs->moreMenuButtonView->backgroundColor(), colorFromHexString("#0168B5", 1));
  EXPECT_EQ(stack(tabs, shown)->viewControllers().size(), screens);
  tabs->deselectMoreMenuButton();
  EXPECT_EQ(tabs->moreMenuButtonView->backgroundColor(), colorFromHexString("#ffffff", 1));

  // The extended report: its period choice once the questionnaire gives an ethnicity, else the
  // entry's own screen.
  auto report = tabs->menuIndex("PremiumReportInfoViewController", false);
  ASSERT_TRUE(report);
  struct ReportCase {
    const char* ethnicity;
    const char* shown;
  };
  for (const ReportCase c : {ReportCase{"", "PremiumReportInfoViewController"},
                             ReportCase{"asian", "PremiumReportSelectDateViewController"}}) {
    UserQuestionnaire questionnaire;
    questionnaire.setEthnicity(c.ethnicity);
    storeRecord(questionnaire);
    tabs->didSelectMenuItem(*report);
    app().advance(1.0);
    app().settle();
    EXPECT_EQ(app().topViewController()->className(), c.shown) << c.ethnicity;
  }
}

// The extended report chosen with an ethnicity saved while the shown tab holds no screen yet:
// the date selection is put up only over a screen of the tab, so the tab stays as it is.
TEST_F(DashboardTabBarTest, ThePremiumReportsChoiceLeavesATabWithoutScreensAsItIs) {
  setCloudUser();
  auto tabs = showTabs("US");
  auto report = tabs->menuIndex("PremiumReportInfoViewController", false);
  ASSERT_TRUE(report);
  UserQuestionnaire questionnaire;
  questionnaire.setEthnicity("asian");
  storeRecord(questionnaire);
  auto shown = stack(tabs, tabs->selectedIndex());
  ASSERT_TRUE(shown);
  shown->setViewControllers({}, false);
  tabs->didSelectMenuItem(*report);
  app().advance(1.0);
  app().settle();
  EXPECT_TRUE(shown->viewControllers().empty())
      << "put up: " << shown->viewControllers().front()->className();
  EXPECT_EQ(tabs->selectedMenuIndex, static_cast<int>(*report));

  // With a screen in the tab the date selection takes its place.
  shown->setViewControllers({std::make_shared<BaseViewController>()}, false);
  tabs->didSelectMenuItem(*report);
  app().advance(1.0);
  app().settle();
  ASSERT_EQ(shown->viewControllers().size(), 1u);
  EXPECT_EQ(shown->viewControllers().front()->className(), "PremiumReportSelectDateViewController");
}

// --- The bar as a user sees it: every item on one baseline, one item looking selected ---

// A drawn item of the bar, in the window's points: its slot, its picture and its title.
struct DashboardTabBarDrawnItem {
  std::string title;
  platform::graphics::Rect slot, picture, titleFrame;
  double baseline = 0;
};

// The bar's five slots as drawn: the four tabs and the "More" button over the fifth.
std::vector<DashboardTabBarDrawnItem> drawnBarItems(const DashboardTabBarViewController& tabs) {
  std::vector<DashboardTabBarDrawnItem> items;
  auto add = [&](const platform::ui::View& slot, const platform::ui::ImageView& picture,
                 const platform::ui::Label& title) {
    DashboardTabBarDrawnItem item;
    item.title = title.text();
    item.slot = slot.convertRectTo(slot.bounds(), nullptr);
    item.picture = picture.convertRectTo(picture.bounds(), nullptr);
    item.titleFrame = title.convertRectTo(title.bounds(), nullptr);
    // A one-line label draws its line centred in its frame.
    const auto& font = title.font();
    item.baseline = item.titleFrame.minY() +
                    std::max(0.0, (item.titleFrame.height() - font.lineHeight()) / 2) +
                    font.ascender();
    items.push_back(item);
  };
  for (size_t i = 0; i + 1 < platform::ui::TabBarController::maximumVisibleTabs; ++i) {
    auto cell = tabs.tabItemView(i);
    if (!cell)
      break;
    std::shared_ptr<platform::ui::ImageView> picture;
    std::shared_ptr<platform::ui::Label> title;
    for (const auto& sub : cell->subviews()) {
      if (auto found = std::dynamic_pointer_cast<platform::ui::ImageView>(sub))
        picture = found;
      if (auto found = std::dynamic_pointer_cast<platform::ui::Label>(sub); found && !title)
        title = found;
    }
    if (picture && title)
      add(*cell, *picture, *title);
  }
  if (auto slot = tabs.tabItemView(platform::ui::TabBarController::maximumVisibleTabs - 1);
      slot && tabs.moreMenuButton)
    add(*slot, *tabs.moreMenuButton->imageView(), *tabs.moreMenuButton->titleLabel());
  return items;
}

// The lowest row of pixels holding the title's letters (for titles without descenders).
double inkBottom(const platform::graphics::Image& picture, const platform::graphics::Rect& frame) {
  const double scale = picture.scale();
  const int x0 = static_cast<int>(frame.minX() * scale),
            x1 = static_cast<int>(frame.maxX() * scale);
  const int y0 = static_cast<int>(frame.minY() * scale);
  const int y1 = static_cast<int>((frame.maxY() + 8) * scale);
  const auto background = picture.pixel(x0 + 1, y0 + 1);
  int bottom = -1;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      auto p = picture.pixel(x, y);
      if (!p || !background)
        continue;
      const int distance = std::abs(p->red - background->red) +
                           std::abs(p->green - background->green) +
                           std::abs(p->blue - background->blue);
      if (distance > 200)
        bottom = y;
    }
  return bottom < 0 ? -1 : (bottom + 1) / scale;
}

TEST_F(DashboardTabBarTest, EveryItemOfTheBarStandsOnOneBaselineInsideTheBar) {
  using platform::ui::UserInterfaceLayoutDirection;
  struct Case {
    const char* profile;
    bool arabic;
  } cases[] = {{"phone", false},       {"phone", true},   {"phone-small", false},
               {"phone-notch", false}, {"tablet", false}, {"tablet", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + (c.arabic ? " in Arabic, right to left" : ""));
    platform::ui::View::setDefaultLayoutDirection(c.arabic
                                                      ? UserInterfaceLayoutDirection::rightToLeft
                                                      : UserInterfaceLayoutDirection::leftToRight);
    if (c.arabic) {
      harness_.reset();
      harness_.emplace(c.profile);
      ASSERT_TRUE(DataManager::shared().openDatabaseSynchronously());
      platform::Locale::setPreferredLanguages(std::vector<std::string>{"ar"});
      RegionSettingsManager::shared().setAppLanguage("ar");
    }
    auto tabs = showTabs("US", c.arabic ? "" : c.profile);
    const auto items = drawnBarItems(*tabs);
    ASSERT_EQ(items.size(), 5u);
    const auto& more = items.back();
    EXPECT_EQ(more.title, localized("help_faq_more"));
    const auto bar = tabs->tabBarView()->convertRectTo(tabs->tabBarView()->bounds(), nullptr);
    const double screenBottom = platform::ui::Screen::main().bounds().maxY();
    auto picture = platform::ui::snapshotImage(*app().window());
    ASSERT_TRUE(picture);
    for (const auto& item : items) {
      SCOPED_TRACE(item.title);
      // One baseline and one picture line for all, each part centred on its own slot.
      EXPECT_NEAR(item.baseline, items.front().baseline, 0.5);
      EXPECT_NEAR(item.picture.midY(), items.front().picture.midY(), 0.5);
      EXPECT_NEAR(item.picture.midX(), item.slot.midX(), 1.0);
      EXPECT_NEAR(item.titleFrame.midX(), item.slot.midX(), 1.0);
      // The title lies inside the bar, clear of the screen's bottom edge.
      EXPECT_GE(item.titleFrame.minY(), bar.minY());
      EXPECT_GE(item.picture.minY(), bar.minY());
      EXPECT_LE(item.baseline + 4, std::min(bar.maxY(), screenBottom));
      EXPECT_LE(item.titleFrame.maxY(), std::min(bar.maxY(), screenBottom));
    }
    if (!c.arabic) {
      // The letters of "Medication" and "More" (no descenders) end on one row of pixels.
      const double medication = inkBottom(*picture, items[2].titleFrame);
      const double moreInk = inkBottom(*picture, more.titleFrame);
      ASSERT_GT(medication, 0);
      EXPECT_NEAR(moreInk, medication, 1.0);
      EXPECT_LE(moreInk + 3, std::min(bar.maxY(), screenBottom));
    }
    // The side menu's own "More" button, drawn over the bar's while the menu is open, on the
    // same lines. A finger on the drawn "More".
    const auto title = tabs->moreMenuButton->titleLabel()->frame();
    ASSERT_TRUE(app().tapAt(tabs->moreMenuButton, {title.midX(), title.midY()}));
    app().settle();
    auto menu = std::dynamic_pointer_cast<MenuViewController>(app().presented());
    ASSERT_TRUE(menu && menu->moreButton && !menu->moreButton->isHidden());
    const auto& menuTitle = *menu->moreButton->titleLabel();
    const auto menuTitleFrame = menuTitle.convertRectTo(menuTitle.bounds(), nullptr);
    EXPECT_NEAR(menuTitleFrame.minY() + menuTitle.font().ascender(), more.baseline, 0.5);
    const auto& menuPicture = *menu->moreButton->imageView();
    EXPECT_NEAR(menuPicture.convertRectTo(menuPicture.bounds(), nullptr).midY(),
                more.picture.midY(), 0.5);
    EXPECT_NEAR(menuTitleFrame.midX(), more.slot.midX(), 1.0);
    ASSERT_TRUE(app().tap(menu->moreButton));
    app().settle();
    platform::ui::View::setDefaultLayoutDirection(UserInterfaceLayoutDirection::leftToRight);
    if (c.arabic) {
      platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
      RegionSettingsManager::shared().setAppLanguage("en-US");
    }
  }
}

TEST_F(DashboardTabBarTest, ExactlyOneItemOfTheBarLooksSelected) {
  auto tabs = showTabs("US");
  const size_t more = platform::ui::TabBarController::maximumVisibleTabs - 1;
  // At the start the dashboard tab alone, "More" drawn like the other tabs beside it.
  EXPECT_EQ(slotsLookingSelected(*tabs), std::vector<size_t>{0});
  ASSERT_TRUE(app().tapTab(2));
  EXPECT_EQ(slotsLookingSelected(*tabs), std::vector<size_t>{2});
  // The side menu open: "More" alone; the tab chosen before keeps no selected look.
  ASSERT_TRUE(tapMoreMenuButton(tabs));
  app().settle();
  EXPECT_EQ(slotsLookingSelected(*tabs), std::vector<size_t>{more});
  // Closed without a choice (the menu's own "More" button): the tab chosen before again.
  auto menu = std::dynamic_pointer_cast<MenuViewController>(app().presented());
  ASSERT_TRUE(menu && menu->moreButton);
  ASSERT_TRUE(app().tap(menu->moreButton));
  app().settle();
  ASSERT_FALSE(app().presented());
  EXPECT_EQ(slotsLookingSelected(*tabs), std::vector<size_t>{2});
  // An entry opened from elsewhere in the shown tab: "More" alone.
  auto position = tabs->menuIndex("CareTeamViewController", false);
  ASSERT_TRUE(position);
  tabs->didSelectMenuItem(*position);
  app().settle();
  EXPECT_EQ(slotsLookingSelected(*tabs), std::vector<size_t>{more});
  // A tab chosen again: that tab alone.
  ASSERT_TRUE(app().tapTab(1));
  app().settle();
  EXPECT_EQ(slotsLookingSelected(*tabs), std::vector<size_t>{1});
}

// The blue of a lit "More" reaches across its whole slot on a tablet as on a phone: with the side
// menu open (the menu's own button over the bar) and with a menu entry shown (the bar's button).
TEST_F(DashboardTabBarTest, OnATabletTheLitMoreFillsItsSlot) {
  using platform::ui::UserInterfaceLayoutDirection;
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic, right to left" : "English");
    platform::ui::View::setDefaultLayoutDirection(arabic
                                                      ? UserInterfaceLayoutDirection::rightToLeft
                                                      : UserInterfaceLayoutDirection::leftToRight);
    auto tabs = showTabs("US", "tablet");
    const size_t more = platform::ui::TabBarController::maximumVisibleTabs - 1;
    auto moreSlot = tabs->tabItemView(more);
    ASSERT_TRUE(moreSlot);
    const auto slot = moreSlot->convertRectTo(moreSlot->bounds(), nullptr);
    // Slot edges in pixels of the window's picture whose colour is not the selection blue, along
    // a row just under the bar's top.
    auto notBlue = [&](const std::string& when) {
      auto picture = platform::ui::snapshotImage(*app().window());
      EXPECT_TRUE(picture) << when;
      std::vector<double> off;
      if (!picture)
        return off;
      const double scale = picture->scale();
      const int y = static_cast<int>((slot.minY() + 4) * scale);
      // The part of the slot on the screen.
      const double right = std::min(slot.maxX(), picture->size().width);
      for (double x = std::max(slot.minX(), 0.0) + 1; x < right - 1; x += 1)
        if (auto p = picture->pixel(static_cast<int>(x * scale), y);
            !p ||
            std::abs(p->red - 0x01) + std::abs(p->green - 0x68) + std::abs(p->blue - 0xB5) > 60)
          off.push_back(x);
      return off;
    };
    ASSERT_TRUE(tapMoreMenuButton(tabs));
    app().settle();
    auto menu = std::dynamic_pointer_cast<MenuViewController>(app().presented());
    ASSERT_TRUE(menu && menu->moreButton);
    EXPECT_EQ(notBlue("menu open"), std::vector<double>{})
        << "slot " << slot.minX() << "-" << slot.maxX();
    ASSERT_TRUE(app().tap(menu->moreButton));
    app().settle();
    auto position = tabs->menuIndex("CareTeamViewController", false);
    ASSERT_TRUE(position);
    tabs->didSelectMenuItem(*position);
    app().settle();
    EXPECT_EQ(notBlue("entry shown"), std::vector<double>{})
        << "slot " << slot.minX() << "-" << slot.maxX();
    platform::ui::View::setDefaultLayoutDirection(UserInterfaceLayoutDirection::leftToRight);
  }
}

}  // namespace
}  // namespace apptest::dashboardtabbartest
