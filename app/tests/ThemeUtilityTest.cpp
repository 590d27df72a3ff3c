// The theme: themed views registered once per name over a screen's showing, screen and bar
// styles by class list, the right bar button, the tab-bar background, segment colours and the
// saved night-mode choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "base/NotificationExtensions.h"
#include "data/UserAppSettings.h"
#include "logging/CrashReporter.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "screen/BaseViewController.h"
#include "screen/ThemeUtility.h"
#include "shell/AppRecords.h"
#include "ui/ColorHelpers.h"
#include "ui/ThemeObservers.h"
#include "user/UserProfileManager.h"

namespace apptest::themeutilitytest {
namespace {

using namespace vantaline;
using platform::graphics::Color;
using platform::ui::ClassRegistry;

Color hex(const char* text) {
  return colorFromHexString(text, 1);
}

// Counts its theme changes instead of noting that one arrived, so a second registration shows up
// as 2 where 1 is expected.
class ThemedLabelStandIn : public platform::ui::Label, public ThemeChangeObserver {
 public:
  int themed = 0;
  void themeChangeAction() override { ++themed; }
};

// Observes two notifications through two interfaces, with a counter for each, so a test can tell a
// doubled or lost registration for one name from the other.
class TilesViewStandIn : public platform::ui::View,
                         public ThemeChangeObserver,
                         public DashboardTileSelectionObserver {
 public:
  int themed = 0;
  int tilesOpened = 0;
  void themeChangeAction() override { ++themed; }
  void tilesSelectAction(const platform::Notification&) override { ++tilesOpened; }
};

// Stands for a bar button's custom view that is restyled by a direct applyTheme call, not by a
// notification.
class SwitchStandIn : public platform::ui::View, public BarButtonThemeApplying {
 public:
  int applied = 0;
  void applyTheme() override { ++applied; }
};

// A screen whose own design paints its background.
template <int N>
class ScreenStandIn : public BaseViewController {
 public:
  // The template number does nothing in the body; it makes each instantiation a type of its own,
  // which can then be registered under its own class name.
  void viewDidLoad() override {
    BaseViewController::viewDidLoad();
    // This colour is none of the theme's, so it works as a marker: a screen still showing #123456
    // after it appears was left alone, while any other colour means the theme painted over it.
    view()->setBackgroundColor(hex("#123456"));
  }
};
// Is never registered under a name itself, so it can turn blue only if the theme also recognises a
// screen through its base class.
class SignInSubclassStandIn : public ScreenStandIn<1> {};

class ThemeUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& registry = ClassRegistry::shared();
    registry.registerClass<ThemedLabelStandIn>("DefaultLabel");
    registry.registerClass<TilesViewStandIn>("DashboardTilesView");
    registry.registerClass<SwitchStandIn>("CustomSwitch");
    registry.registerClass<ScreenStandIn<1>>("SignInViewController");
    registry.registerClass<ScreenStandIn<2>>("HistoricInsightViewController");
    registry.registerClass<ScreenStandIn<3>>("HelpTermsAndConditionsViewController");
    registry.registerClass<ScreenStandIn<4>>("PairingViewController");
    registry.registerClass<ScreenStandIn<5>>("InsightsViewController");
    registry.registerClass<ScreenStandIn<6>>("DailyReportViewController");
  }

  platform::ui::AppHarness harness;
};

std::shared_ptr<platform::ui::NavigationController> navigationWith(
    std::shared_ptr<platform::ui::ViewController> screen) {
  auto navigation = std::make_shared<platform::ui::NavigationController>();
  navigation->setViewControllers({std::move(screen)}, false);
  return navigation;
}

size_t countOf(const std::vector<std::string>& names, const std::string& name) {
  return size_t(std::count(names.begin(), names.end(), name));
}

TEST_F(ThemeUtilityTest, ALabelDeepInAShownScreenGetsThatShowingsThemeChange) {
  auto screen = std::make_shared<ScreenStandIn<0>>();
  // Loading the view first runs viewDidLoad, so the labels can be put in place before the showing
  // that has to find them.
  screen->loadViewIfNeeded();
  auto outer = std::make_shared<platform::ui::View>();
  auto middle = std::make_shared<platform::ui::View>();
  auto label = std::make_shared<ThemedLabelStandIn>();
  screen->view()->addSubview(outer);
  outer->addSubview(middle);
  middle->addSubview(label);
  harness.show(navigationWith(screen));
  EXPECT_EQ(countOf(harness.notificationsPosted(), "themeChange"), 1u);
  // The label sits two plain views down. It gets this count only if the walk reaches that depth
  // and registers it before the showing posts its theme change.
  EXPECT_EQ(label->themed, 1);
}

TEST_F(ThemeUtilityTest, ATilesViewGetsEachNameOnceWhileShownAndNoneAfter) {
  auto screen = std::make_shared<ScreenStandIn<0>>();
  screen->loadViewIfNeeded();
  auto tiles = std::make_shared<TilesViewStandIn>();
  auto holder = std::make_shared<platform::ui::View>();
  holder->addSubview(tiles);
  screen->view()->addSubview(holder);
  auto navigation = navigationWith(screen);
  harness.show(navigation);
  EXPECT_EQ(tiles->themed, 1);

  // Walked again (as the tab bar walks the screens it holds): still one registration per name.
  ThemeUtility::addThemeObservers(screen->view());
  // This is the third attempt to register the same view, after the showing and the walk above. If
  // each had added a registration, the next post would raise the count from 1 to 4 instead of 2.
  ThemeUtility::addThemeObserver(tiles);
  auto& center = platform::NotificationCenter::defaultCenter();
  center.post(notificationname::themeChange());
  center.post(notificationname::dashboardTileSelected(), platform::Value("BP"));
  EXPECT_EQ(tiles->themed, 2);
  EXPECT_EQ(tiles->tilesOpened, 1);

  navigation->pushViewController(std::make_shared<ScreenStandIn<0>>(), false);
  harness.settle();
  // Read after the push has settled, so a theme change delivered during the transition does not
  // matter. Only the posts that follow must leave the covered screen's view untouched.
  int themed = tiles->themed;
  center.post(notificationname::themeChange());
  center.post(notificationname::dashboardTileSelected(), platform::Value("BP"));
  EXPECT_EQ(tiles->themed, themed);
  EXPECT_EQ(tiles->tilesOpened, 1);
}

TEST_F(ThemeUtilityTest, ScreensTakeTheirBackgroundAndBarFromTheLists) {
  struct Case {
    const char* what;
    // A factory, not a finished screen, so each case builds its screen just before showing it.
    std::function<std::shared_ptr<BaseViewController>()> make;
    const char* background;
    const char* bar;
  };
  // Background and bar are decided separately: historic insight keeps its own #123456 background
  // and still gets a #0168B5 bar, while pairing keeps its background under a white bar.
  const Case cases[] = {
      {"plain screen", [] { return std::make_shared<ScreenStandIn<0>>(); }, "#ffffff", "#ffffff"},
      {"sign-in", [] { return std::make_shared<ScreenStandIn<1>>(); }, "#0168B5", "#0168B5"},
      {"sign-in subclass", [] { return std::make_shared<SignInSubclassStandIn>(); }, "#0168B5",
       "#0168B5"},
      {"historic insight (exempt, coloured bar)",
       [] { return std::make_shared<ScreenStandIn<2>>(); }, "#123456", "#0168B5"},
      {"help terms (exempt and blue)", [] { return std::make_shared<ScreenStandIn<3>>(); },
       "#123456", "#0168B5"},
      {"pairing (exempt)", [] { return std::make_shared<ScreenStandIn<4>>(); }, "#123456",
       "#ffffff"},
      {"insights", [] { return std::make_shared<ScreenStandIn<5>>(); }, "#0168B5", "#0168B5"},
      {"daily report", [] { return std::make_shared<ScreenStandIn<6>>(); }, "#0168B5", "#0168B5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto screen = c.make();
    auto navigation = navigationWith(screen);
    harness.show(navigation);
    EXPECT_EQ(screen->view()->backgroundColor(), hex(c.background));
    auto bar = navigation->navigationBar();
    // The lines below dereference the appearance, so a missing one has to stop the test here; that
    // also skips the remaining cases.
    ASSERT_TRUE(bar->standardAppearance);
    EXPECT_EQ(bar->standardAppearance->backgroundColor, hex(c.bar));
    EXPECT_EQ(bar->scrollEdgeAppearance->backgroundColor, hex(c.bar));
    // The choice compares the text of the colour, not its value, so a blue bar in the table must
    // be spelled exactly "#0168B5". Written in lower case it would make this line expect a clear
    // status bar.
    EXPECT_EQ(statusBarBackgroundView()->backgroundColor(),
              std::string(c.bar) == "#0168B5" ? hex("#0168B5") : Color::clear());
  }
}

TEST_F(ThemeUtilityTest, APushedScreenLeavesTheSharedBarInItsStyle) {
  auto first = std::make_shared<ScreenStandIn<0>>();
  auto navigation = navigationWith(first);
  harness.show(navigation);
  EXPECT_EQ(navigation->navigationBar()->standardAppearance->backgroundColor, hex("#ffffff"));
  // Both screens share one navigation bar, so the pushed sign-in screen has to restyle the bar
  // that the plain screen had left white.
  navigation->pushViewController(std::make_shared<ScreenStandIn<1>>(), false);
  harness.settle();
  EXPECT_EQ(navigation->navigationBar()->standardAppearance->backgroundColor, hex("#0168B5"));
  EXPECT_FALSE(navigation->navigationBar()->isTranslucent);
  EXPECT_EQ(navigation->navigationBar()->titleLabel()->textColor(), Color::whiteColor());
}

TEST_F(ThemeUtilityTest, TheRightBarButtonTakesTheScreensTint) {
  auto plain = std::make_shared<ScreenStandIn<0>>();
  auto item = std::make_shared<platform::ui::BarButtonItem>();
  plain->navigationItem().setRightBarButtonItem(item);
  // Called directly on a screen that was never shown: the style depends on the screen's class and
  // its navigation item, not on its appearance.
  ThemeUtility::styleRightBarButton(*plain);
  EXPECT_EQ(item->tintColor, hex("#0168B5"));
  EXPECT_EQ(item->titleTextAttributes[platform::ui::ControlState::disabled].foregroundColor,
            hex("#0168B5"));

  auto exempt = std::make_shared<ScreenStandIn<4>>();
  auto exemptItem = std::make_shared<platform::ui::BarButtonItem>();
  exempt->navigationItem().setRightBarButtonItem(exemptItem);
  ThemeUtility::styleRightBarButton(*exempt);
  EXPECT_EQ(exemptItem->tintColor, hex("#0A1F44"));

  // A switch restyles itself; the item is left as it was.
  auto switchItem = std::make_shared<platform::ui::BarButtonItem>();
  auto control = std::make_shared<SwitchStandIn>();
  switchItem->customView = control;
  plain->navigationItem().setRightBarButtonItem(switchItem);
  ThemeUtility::styleRightBarButton(*plain);
  EXPECT_EQ(control->applied, 1);
  EXPECT_FALSE(switchItem->tintColor);

  // No right bar button: nothing to do.
  plain->navigationItem().setRightBarButtonItem(nullptr);
  ThemeUtility::styleRightBarButton(*plain);
}

TEST_F(ThemeUtilityTest, TheTabBarBackgroundFollowsTheSelectedScreen) {
  auto tabBar = std::make_shared<platform::ui::TabBarController>();
  tabBar->setViewControllers(
      {navigationWith(std::make_shared<ScreenStandIn<1>>()),
       navigationWith(std::make_shared<ScreenStandIn<0>>()), std::make_shared<ScreenStandIn<1>>()},
      false);
  auto view = std::make_shared<platform::ui::View>();
  // Tabs 0 and 2 hold the same sign-in class, but only tab 0 wraps it in a navigation controller.
  // The bare screen in tab 2 therefore gets white, not blue.
  const std::pair<size_t, const char*> cases[] = {{0, "#0168B5"}, {1, "#ffffff"}, {2, "#ffffff"}};
  for (auto [index, colour] : cases) {
    SCOPED_TRACE(index);
    tabBar->setSelectedIndex(index);
    ThemeUtility::applyTabBarTheme(*view, *tabBar);
    EXPECT_EQ(view->backgroundColor(), hex(colour));
  }
}

TEST_F(ThemeUtilityTest, SegmentStylesAreLookedUpByTheirExactName) {
  struct Case {
    const char* type;
    // An empty optional means the lookup must return no colour for that name, which is different
    // from returning a clear one, as "OnOff" does for its background.
    std::optional<Color> background, text, selectedText, border, baseline;
  };
  const Case cases[] = {
      {"OnOff", Color::clear(), hex("#7B92AA"), hex("#ffffff"), hex("#0168B5"), std::nullopt},
      {"Month", hex("#EFF5FA"), hex("#0A1F44"), std::nullopt, Color::whiteColor(), std::nullopt},
      {"LbsKg", Color::whiteColor(), hex("#0A1F44"), std::nullopt, hex("#E5EFF7"), std::nullopt},
      {"Rewards", hex("#E9DFBD"), std::nullopt, std::nullopt, hex("#E5EFF7"), std::nullopt},
      {"YesNo", std::nullopt, hex("#7B92AA"), hex("#ffffff"), hex("#0168B5"), std::nullopt},
      {"RewardsHistory", std::nullopt, std::nullopt, std::nullopt, std::nullopt, hex("#E6CE07")},
      {"VitalBPDashboard", std::nullopt, std::nullopt, std::nullopt, std::nullopt, hex("#0168B5")},
      {"onoff", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"GoalsAverage", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  // The five lookups are independent, so a name may have some colours and lack others: "Rewards"
  // has a background and a border but no text colour. "onoff" gets nothing at all, since case
  // counts.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(ThemeUtility::segmentBackgroundColor(c.type), c.background);
    EXPECT_EQ(ThemeUtility::segmentTextColor(c.type), c.text);
    EXPECT_EQ(ThemeUtility::segmentSelectedTextColor(c.type), c.selectedText);
    EXPECT_EQ(ThemeUtility::segmentBorderColor(c.type), c.border);
    EXPECT_EQ(ThemeUtility::segmentBaselineColor(c.type), c.baseline);
  }
}

TEST_F(ThemeUtilityTest, TheClassListsHaveTheirSizes) {
  // These sizes are pinned on purpose: adding or removing a class name in either list means
  // changing the number here too.
  EXPECT_EQ(ThemeUtility::exemptScreenClassNames().size(), 47u);
  EXPECT_EQ(ThemeUtility::themedViewClassNames().size(), 37u);
  EXPECT_EQ(ThemeUtility::removableViewClassNames().back(), "DashedView");
  EXPECT_FALSE(ThemeUtility::isNightTheme());
}

// Keeps a copy of each record for the test to search later. The lock lets write be called from
// several threads at once.
class LogLines : public platform::LogSink {
 public:
  void write(const platform::LogRecord& record) override {
    std::lock_guard lock(mutex);
    lines.push_back(record);
  }
  std::mutex mutex;
  std::vector<platform::LogRecord> lines;
};

class ThemePreferenceTest : public ThemeUtilityTest {
 protected:
  // Replaces the process-wide default configuration, so it must run before the test reads or saves
  // a record. It reports nothing itself; a path that cannot be opened shows up in the calls that
  // follow.
  void useDatabase(const std::filesystem::path& file) {
    platform::db::Configuration configuration;
    configuration.fileURL = file;
    configuration.schemaVersion = 1;
    configuration.registry = appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
  }
};

TEST_F(ThemePreferenceTest, NightIsStoredAndMarkedForUploadButTheDayThemeStays) {
  useDatabase(harness.sandbox() / "settings.db");
  UserProfileManager::setCurrentUserEmail("ann@example.test");
  UserAppSettings record;
  record.setEmailAddress("ann@example.test");
  record.setAfibDetectionNotification(true);
  // Starts as synced so that the false expected below can only come from saving the preference.
  // The AFib flag is set for the opposite reason: it must survive the save unchanged.
  record.setIsSynced(true);
  ASSERT_TRUE(UserProfileManager::saveUserAppSettings(record));

  ThemeUtility::saveThemePreference(Theme::night);
  auto stored = UserAppSettings::find("ann@example.test");
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->nightMode());
  EXPECT_FALSE(stored->isSynced());
  EXPECT_TRUE(stored->afibDetectionNotification());
  // The test never sets this time, so it is stamped during saving and has to be the same on every
  // run.
  EXPECT_EQ(stored->updatedTimestamp(), 1700000000000);
  // Saving records the choice but does not apply it: the stored record says night while the
  // running theme is still day.
  EXPECT_EQ(ThemeUtility::currentTheme, Theme::day);

  ThemeUtility::saveThemePreference(Theme::day);
  EXPECT_FALSE(UserAppSettings::find("ann@example.test")->nightMode());

  // Another user without a record: nothing is written.
  UserProfileManager::setCurrentUserEmail("bob@example.test");
  ThemeUtility::saveThemePreference(Theme::night);
  EXPECT_FALSE(UserAppSettings::find("bob@example.test"));
}

TEST_F(ThemePreferenceTest, AnUnopenableDatabaseSavesNothingAndLogs) {
  // A folder where the database file should be.
  auto folder = harness.sandbox() / "taken.db";
  ASSERT_TRUE(platform::files::createDirectories(folder));
  useDatabase(folder);
  auto sink = std::make_shared<LogLines>();
  platform::Log::addSink(sink);
  UserProfileManager::setCurrentUserEmail("ann@example.test");
  ThemeUtility::saveThemePreference(Theme::night);
  // The preference call returns nothing to check, so its failure is observed through the error it
  // records.
  EXPECT_FALSE(CrashReporter::shared().recordedErrors().empty());

  // The second save goes straight to UserProfileManager, whose result can be tested; it must be
  // false and must also leave an error line in the log.
  UserAppSettings record;
  auto saved = UserProfileManager::saveUserAppSettings(record);
  EXPECT_FALSE(saved);
  // Detached before its lines are read, because the loop below goes through them without taking
  // the lock.
  platform::Log::removeSink(sink);
  bool logged = false;
  for (const auto& line : sink->lines)
    logged = logged ||
             (line.level == platform::LogLevel::Error &&
              line.message.find("UserAppSettings: the record was not saved") != std::string::npos);
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace apptest::themeutilitytest
