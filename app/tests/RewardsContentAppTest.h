// The app as `vantaline` starts it for the rewards content screens: a signed-in North-American
// user (cloud uploads allowed unless told), the web-service stand-in on loopback and the virtual
// clock, and the drivers those tests share: the side menu's entries, the screen on top, the
// requests sent and the events recorded, and pictures of what the user sees.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/MenuViewController.h"
#include "tests/AppTestSupport.h"

namespace apptest {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using sim::WebServiceStandIn;

inline constexpr const char* kEmail = "ivy.intro@example.org";
inline constexpr const char* kDone = "rewardsBenefitsIntroduction";

// Records whether each push was animated.
class PushRecorder : public platform::ui::NavigationControllerDelegate {
 public:
  void willShow(platform::ui::NavigationController&,
                platform::ui::ViewController& screen,
                bool animated) override {
    shown.push_back({screen.className(), animated});
  }
  std::vector<std::pair<std::string, bool>> shown;
};

class RewardsContentAppTest : public ::testing::Test {
 protected:
  void SetUp() override { start("phone"); }
  void TearDown() override { stop(); }

  void start(const std::string& profile) {
    harness_.emplace(profile);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void stop() {
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }

  platform::ui::AppHarness& app() { return *harness_; }
  WebServiceStandIn& standIn() { return *standIn_; }

  static std::shared_ptr<platform::ui::ViewController> topScreen() {
    auto delegate = vantaline::AppDelegate::current();
    auto screen =
        delegate && delegate->window() ? delegate->window()->topViewController() : nullptr;
    while (screen) {
      std::shared_ptr<platform::ui::ViewController> inner;
      if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(screen))
        inner = navigation->topViewController();
      else if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(screen))
        inner = tabs->selectedViewController();
      if (!inner)
        return screen;
      screen = inner;
    }
    return screen;
  }

  // A signed-in cloud user in "US" (uploads allowed unless told), the introduction not done
  // unless told; then the app as `vantaline` starts it.
  void launch(bool introductionDone = false, bool cloud = true) {
    signInAtStandIn(standIn(), kEmail, "Intro#Pass-1");
    markUserSignedIn(kEmail);
    markTutorialsSeen();
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setCloudOpt(cloud);
    profile.setIsSynced(true);
    storeRecord(profile);
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "deviceSelectionSkipStatus");
    if (introductionDone)
      defaults->setBool(true, kDone);
    standIn().setRewardsAccount(kEmail, WebServiceStandIn::RewardsAccount{1200, 5000, 5, "USD"});
    if (beforeLaunch_)
      beforeLaunch_();
    vantaline::launchApplication();
    settleRunLoop(app());
  }

  // The side menu's entry of that title, tapped.
  void chooseInMenu(const std::string& title) {
    auto tabs = vantaline::dashboardTabBarRoot();
    ASSERT_TRUE(tabs);
    if (platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad)
      tabs->moreMenuButtonClicked();
    else
      ASSERT_TRUE(app().tap(tabs->moreMenuButton));
    settleRunLoop(app(), 1);
    auto menu = std::dynamic_pointer_cast<vantaline::MenuViewController>(topScreen());
    ASSERT_TRUE(menu) << "the more button opens the side menu";
    std::shared_ptr<vantaline::MenuCollectionViewCell> entry;
    for (const auto& cell : menu->menuCollectionView->visibleCells())
      if (auto shown = std::dynamic_pointer_cast<vantaline::MenuCollectionViewCell>(cell))
        if (shown->menuLabel && shown->menuLabel->text() == title)
          entry = shown;
    ASSERT_TRUE(entry) << "the side menu offers " << title;
    ASSERT_TRUE(app().tap(entry));
    settleRunLoop(app());
    app().advance(1.1);
    app().settle();
  }

  std::vector<WebServiceStandIn::JournalEntry> sent(const std::string& path) {
    std::vector<WebServiceStandIn::JournalEntry> found;
    for (const auto& entry : standIn().journal())
      if (entry.path == path)
        found.push_back(entry);
    return found;
  }
  static size_t tracked(const std::string& name, const std::string& screen = "") {
    const auto events = vantaline::WQAnalytics::shared().trackedEvents();
    return static_cast<size_t>(std::count_if(events.begin(), events.end(), [&](const auto& e) {
      if (e.name != name)
        return false;
      return screen.empty() || e.properties["Screen Name"].stringOr("") == screen;
    }));
  }
  static bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  static void picture(const std::string& name) {
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(folder / name));
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<WebServiceStandIn> standIn_;
  // What a test adds once the user's records can be stored, before the app starts.
  std::function<void()> beforeLaunch_;
};

}  // namespace apptest
