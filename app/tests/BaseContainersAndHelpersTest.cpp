// The base navigation and table controllers (bar style, orientation lock by device, a tablet held
// upright laying out like a phone, answers from the screen shown) and the shared screen helpers:
// tabs by title through the More list, the profile tab, delayed pushes, the extended report's
// choice, the phone call, the cloud-upload offer, the ECG warning period, the Bluetooth texts and
// the watches a transfer starts from.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/AllowCloudUploadsViewController.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "data/UserQuestionnaire.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/weightfilter/FilterSelectionViewController.h"
#include "logging/CrashReporter.h"
#include "medication/MedicationViewController.h"
#include "platform/app/CellularProvider.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "reports/PremiumReportViewControllers.h"
#include "rewards/ShopViewController.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseTableViewController.h"
#include "screen/BaseViewController.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/MenuViewController.h"
#include "tests/DataTestSupport.h"
#include "tests/DeviceRegistryTestSupport.h"
#include "tests/RegionTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest {
namespace {

using platform::ui::InterfaceOrientation;
using platform::ui::InterfaceOrientationMask;
using platform::ui::UserInterfaceSizeClass;
using vantaline::BaseNavigationController;
using vantaline::BaseViewController;

std::shared_ptr<platform::ui::ViewController> bchTitledScreen(const std::string& title) {
  auto screen = std::make_shared<BaseViewController>();
  screen->setTitle(title);
  return screen;
}

// A screen with its own rotation and status-bar answers.
class BchStillScreen : public platform::ui::ViewController {
 public:
  bool shouldAutorotate() override { return false; }
  platform::ui::StatusBarStyle preferredStatusBarStyle() override {
    return platform::ui::StatusBarStyle::lightContent;
  }
  bool prefersStatusBarHidden() override { return true; }
};

// Registered as a screen that keeps its own look (dark bar buttons).
std::shared_ptr<vantaline::AppDelegate> bchInstallAppDelegate(platform::ui::AppHarness& harness) {
  auto delegate = std::make_shared<vantaline::AppDelegate>();
  platform::ui::Application::shared().setDelegate(delegate);
  delegate->setWindow(harness.window());
  return delegate;
}

TEST(BaseNavigationControllerTest, LoadingSetsTheWhiteBarAndTheLockOfTheDevice) {
  const struct {
    const char* profile;
    bool appDelegate;
    InterfaceOrientationMask lock;
  } cases[] = {
      {"phone", true, InterfaceOrientationMask::portrait},
      {"phone-large", true, InterfaceOrientationMask::portrait},
      {"tablet", true, InterfaceOrientationMask::all},
      // Another delegate: the app delegate's lock is left as it was.
      {"tablet", false, InterfaceOrientationMask::landscape},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    platform::ui::AppHarness harness(c.profile);
    auto delegate = std::make_shared<vantaline::AppDelegate>();
    delegate->setOrientationLock(InterfaceOrientationMask::landscape);
    if (c.appDelegate)
      platform::ui::Application::shared().setDelegate(delegate);
    auto navigation = BaseNavigationController::make(bchTitledScreen("Root"));
    harness.show(navigation);
    EXPECT_EQ(delegate->orientationLock(), c.lock);
    auto bar = navigation->navigationBar();
    EXPECT_EQ(bar->barTintColor, platform::graphics::Color::whiteColor());
    EXPECT_TRUE(bar->shadowImage && bar->backgroundImage);
    EXPECT_EQ(bar->titleTextAttributes.foregroundColor,
              platform::graphics::Color::rgba(0x0A / 255.0, 0x1F / 255.0, 0x44 / 255.0, 1));
  }
}

TEST(BaseNavigationControllerTest, ATabletHeldUprightGivesItsScreensPhoneTraits) {
  const struct {
    const char* profile;
    InterfaceOrientation orientation;
    UserInterfaceSizeClass width;
    UserInterfaceSizeClass height;
  } cases[] = {
      {"tablet", InterfaceOrientation::landscapeLeft, UserInterfaceSizeClass::regular,
       UserInterfaceSizeClass::regular},  // the device's own traits
      {"tablet", InterfaceOrientation::portrait, UserInterfaceSizeClass::compact,
       UserInterfaceSizeClass::regular},
      {"tablet", InterfaceOrientation::portraitUpsideDown, UserInterfaceSizeClass::compact,
       UserInterfaceSizeClass::regular},
      {"phone-large", InterfaceOrientation::landscapeRight, UserInterfaceSizeClass::regular,
       UserInterfaceSizeClass::compact},  // a phone keeps its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + " " + std::to_string(static_cast<int>(c.orientation)));
    platform::ui::AppHarness harness(c.profile);
    auto root = bchTitledScreen("Root");
    harness.show(BaseNavigationController::make(root));
    harness.rotate(c.orientation);
    const auto traits = root->traitCollection();
    EXPECT_EQ(traits.horizontalSizeClass, c.width);
    EXPECT_EQ(traits.verticalSizeClass, c.height);
  }
}

TEST(BaseNavigationControllerTest, RotationAndStatusBarFollowTheScreenShown) {
  platform::ui::AppHarness harness;
  auto navigation = std::make_shared<BaseNavigationController>();
  harness.show(navigation);
  EXPECT_TRUE(navigation->shouldAutorotate());
  EXPECT_EQ(navigation->preferredStatusBarStyle(), platform::ui::StatusBarStyle::default_);
  EXPECT_FALSE(navigation->prefersStatusBarHidden());
  navigation->pushViewController(std::make_shared<BchStillScreen>(), false);
  harness.settle();
  EXPECT_FALSE(navigation->shouldAutorotate());
  EXPECT_EQ(navigation->preferredStatusBarStyle(), platform::ui::StatusBarStyle::lightContent);
  EXPECT_TRUE(navigation->prefersStatusBarHidden());
}

TEST(BaseTableViewControllerTest, ATableScreenWithTheWhiteBarItsBarButtonsAndBackAction) {
  platform::ui::AppHarness harness;
  vantaline::registerAppClasses();
  ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  auto root = std::make_shared<vantaline::BaseTableViewController>();
  // The app's own table screen on this base: a paired scale's weight filter, its question and
  // its two ranges, as a user who opens it sees them.
  auto filter = std::make_shared<vantaline::FilterSelectionViewController>();
  vantaline::ConnectedDevice scale;
  scale.setDisplayName("Scale 530");
  scale.setSerialId("530-serial");
  filter->viewModel->connectedDevice = scale;
  auto navigation = BaseNavigationController::make(root);
  harness.show(navigation);
  navigation->pushViewController(filter, false);
  harness.settle();

  auto table = filter->tableView();
  ASSERT_TRUE(table);
  EXPECT_EQ(table->dataSource().get(),
            static_cast<platform::ui::TableViewDataSource*>(filter.get()));
  auto bar = navigation->navigationBar();
  bar->barTintColor = platform::graphics::Color::black();
  filter->configureNavigationBarAppearance();
  EXPECT_EQ(bar->barTintColor, platform::graphics::Color::whiteColor());
  // Unlike the base screen's white style, no status-bar background is made.
  for (const auto& view : harness.window()->subviews())
    EXPECT_NE(view->tag(), 38482);

  const auto font = vantaline::fontNamed("Lato-Bold", 14);
  const auto red = platform::graphics::Color::rgba(1, 0, 0, 1);
  auto plain = root->barButtonItem("Save", font, red, nullptr);
  auto dark = filter->barButtonItem("Save", font, red, nullptr);
  EXPECT_EQ(plain->tintColor, red);
  EXPECT_EQ(dark->tintColor,
            platform::graphics::Color::rgba(0x0A / 255.0, 0x1F / 255.0, 0x44 / 255.0, 1));
  for (const auto& item : {plain, dark}) {
    EXPECT_EQ(item->title, "Save");
    EXPECT_EQ(item->titleTextAttributes.at(platform::ui::ControlState::normal).font, font);
    EXPECT_EQ(item->titleTextAttributes.at(platform::ui::ControlState::disabled).foregroundColor,
              red.withAlpha(0.4));
  }

  // The picture is the screen as the app shows it: its title, its own Save and a body of rows
  // below the bar, not an empty table.
  navigation->updateNavigationBar();
  harness.settle();
  EXPECT_EQ(filter->navigationItem().title, "Scale 530");
  ASSERT_TRUE(filter->navigationItem().rightBarButtonItem());
  EXPECT_EQ(filter->navigationItem().rightBarButtonItem()->title, vantaline::localized("def_save"));
  ASSERT_GT(table->numberOfRowsInSection(0), 0);
  EXPECT_FALSE(table->visibleCells().empty());
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  ASSERT_TRUE(platform::files::createDirectories(folder));
  auto written = platform::ui::snapshot(folder / "BaseTableScreen.png");
  ASSERT_TRUE(written) << written.error();

  filter->backAction();
  harness.settle();
  EXPECT_EQ(navigation->topViewController(), root);
}

// A signed-in tab bar of eight tabs (four shown, the rest under "More"), each tab a base
// navigation controller whose root is titled "Tab <i>", but tab 2, a plain navigation controller,
// and tab 6, titled "Profile".
class ScreenHelpersTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tab bar made as root builds its tabs from the shipped entries' scenes, offered as the
    // app's database (its paired devices, its profile) allows.
    vantaline::registerAppClasses();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    tabs_ = std::make_shared<vantaline::DashboardTabBarViewController>();
    std::vector<std::shared_ptr<platform::ui::ViewController>> list;
    for (int i = 0; i < 8; ++i) {
      const std::string title = i == 6 ? "Profile" : "Tab " + std::to_string(i);
      if (i == 2)
        list.push_back(platform::ui::NavigationController::create(bchTitledScreen(title)));
      else
        list.push_back(BaseNavigationController::make(bchTitledScreen(title)));
    }
    tabs_->setViewControllers(list, false);
    harness_.show(tabs_);
  }

  platform::ui::AppHarness harness_;
  std::shared_ptr<vantaline::DashboardTabBarViewController> tabs_;
};

TEST_F(ScreenHelpersTabTest, ATabIsFoundByItsRootTitleAlsoUnderMore) {
  // A tab of the More list, chosen there and gone deeper.
  ASSERT_TRUE(harness_.tapTab(4));
  ASSERT_TRUE(tabs_->userSelectFromMoreList(1));
  harness_.settle();
  ASSERT_EQ(tabs_->selectedIndex(), 5u);
  harness_.topNavigationController()->pushViewController(bchTitledScreen("Deeper"), false);
  harness_.settle();

  const struct {
    const char* title;
    std::optional<size_t> index;
  } cases[] = {
      {"Tab 0", 0},
      {"Tab 5", 5},
      {"Tab 7", 7},
      {"Tab 2", std::nullopt},  // not a base navigation controller
      {"Deeper", std::nullopt},
      {"tab 0", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BaseViewController::tabIndex(c.title), c.index) << c.title;

  // Another root: nothing.
  harness_.window()->setRootViewController(bchTitledScreen("Tab 0"));
  EXPECT_EQ(BaseViewController::tabIndex("Tab 0"), std::nullopt);
}

TEST_F(ScreenHelpersTabTest, TheProfileTabAndTheTabBarAsRootNeedTheAppDelegatesWindow) {
  BaseViewController::showProfileTab();
  EXPECT_EQ(tabs_->selectedIndex(), 0u);  // no app delegate
  bchInstallAppDelegate(harness_);
  BaseViewController::showProfileTab();
  harness_.settle();
  // The tabs are rebuilt from the shipped entries first: the profile entry's tab is selected.
  ASSERT_TRUE(BaseViewController::tabIndex("Profile"));
  EXPECT_EQ(tabs_->selectedIndex(), *BaseViewController::tabIndex("Profile"));
  EXPECT_EQ(harness_.topViewController()->title(), "Profile");

  BaseViewController::showDashboardAsRoot();
  auto root = harness_.window()->rootViewController();
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(root));
  EXPECT_NE(root, tabs_);
}

// Screens pushed from anywhere: on the top screen's navigation controller of the key window.
class ScreenHelpersPushTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The side menu's entries are offered as the app's database allows.
    vantaline::registerAppClasses();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    root_ = bchTitledScreen("Home");
    harness_.show(BaseNavigationController::make(root_));
  }
  std::shared_ptr<platform::ui::ViewController> top() { return harness_.topViewController(); }

  platform::ui::AppHarness harness_;
  std::shared_ptr<platform::ui::ViewController> root_;
};

TEST_F(ScreenHelpersPushTest, ScreensOpenedFromAnywhereArePushedAfterSixTenths) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "showPremiumReportAfterLogin");
  // A cloud user: the medication screen offers the cloud uploads to anyone else, on top of it.
  auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  ASSERT_TRUE(cloud);
  cloud->isRegionCloudCapable = true;
  cloud->cloudUserFromProfile = true;
  BaseViewController::openMedicationScreen();
  harness_.advance(0.5);
  EXPECT_EQ(top(), root_);
  harness_.advance(0.1);
  auto medication = std::dynamic_pointer_cast<vantaline::MedicationViewController>(top());
  ASSERT_TRUE(medication);
  EXPECT_TRUE(medication->isBackButtonVisible);

  BaseViewController::openShopScreen();
  harness_.advance(0.6);
  auto shop = std::dynamic_pointer_cast<vantaline::ShopViewController>(top());
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->landingPurpose, vantaline::ShopScreenLandingPurpose::afibDetectExploration);
  EXPECT_TRUE(defaults->boolForKey("showPremiumReportAfterLogin"));

  // The information asks a user who keeps data on the phone to allow cloud uploads on top.
  cloud->cloudUserFromProfile = false;
  BaseViewController::openPremiumReportInfo();
  harness_.advance(0.6);
  const auto stack = harness_.navigationStack();
  ASSERT_EQ(stack.size(), 5u);
  EXPECT_EQ(top()->className(), "AllowCloudUploadsViewController");
  auto info = std::dynamic_pointer_cast<vantaline::PremiumReportInfoViewController>(stack[3]);
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->isBackButtonVisible);
  EXPECT_FALSE(defaults->boolForKey("showPremiumReportAfterLogin"));

  // Nothing to push on: the screen is dropped.
  harness_.window()->setRootViewController(bchTitledScreen("Alone"));
  BaseViewController::openShopScreen();
  harness_.advance(0.6);
  EXPECT_EQ(top()->title(), "Alone");
}

TEST_F(ScreenHelpersPushTest, TheCloudUploadOfferIsForUsersWhoKeepDataOnThePhone) {
  auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  ASSERT_TRUE(cloud);
  cloud->isRegionCloudCapable = true;
  cloud->cloudUserFromProfile = true;
  BaseViewController::showAllowCloudUploadsIfNeeded();
  harness_.settle();
  EXPECT_EQ(top(), root_);

  cloud->cloudUserFromProfile = false;
  // Over the side menu: the menu goes, then the offer is pushed.
  root_->present(std::make_shared<vantaline::MenuViewController>(), false);
  harness_.settle();
  BaseViewController::showAllowCloudUploadsIfNeeded();
  harness_.settle();
  EXPECT_FALSE(root_->presentedViewController());
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::AllowCloudUploadsViewController>(top()));
  EXPECT_EQ(harness_.navigationStack().size(), 2u);
}

TEST_F(ScreenHelpersPushTest, APhoneCallNeedsACellularNetworkCodeAndAValidNumber) {
  platform::ui::Application::shared().setOpenableSchemes({"tel"});
  platform::Bundle::setLocalizationOverride(
      [](const platform::Bundle&, const std::string& key, const std::optional<std::string>&,
         const std::optional<std::string>&) { return "<" + key + ">"; });
  using Carrier = platform::CellularProvider::Carrier;
  const struct {
    std::optional<Carrier> carrier;
    const char* number;
    bool dialled;
  } cases[] = {
      {Carrier{"Carrier", "310", "410", "us"}, "5551234", true},
      {Carrier{"Carrier", "310", "", "us"}, "5551234", false},  // "tel" opens, yet no code
      {std::nullopt, "5551234", false},
      {Carrier{"Carrier", "310", "410", "us"}, "555 1234", false},  // not a valid address
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    platform::CellularProvider::setSubscriberCellularProvider(c.carrier);
    platform::ui::MessagePresenter::shared().hideAll();
    harness_.settle();
    const size_t opened = platform::ui::Application::shared().openedURLs().size();
    BaseViewController::callPhoneNumber(c.number);
    harness_.settle();
    const auto& urls = platform::ui::Application::shared().openedURLs();
    EXPECT_EQ(urls.size(), opened + (c.dialled ? 1 : 0));
    if (c.dialled && !urls.empty()) {
      EXPECT_EQ(urls.back(), std::string("tel://") + c.number);
    }
    auto alert = shownAlert();
    EXPECT_EQ(alert != nullptr, !c.dialled);
    if (alert) {
      EXPECT_EQ(alert->messageLabel->text(), "<no_phone_call_capability_message>");
      EXPECT_EQ(alert->positiveButton->titleForState(platform::ui::ControlState::normal),
                "<def_ok>");
    }
  }
}

TEST(ScreenHelpersTest, TheBluetoothTextsPutTheAppNameInEveryPlace) {
  platform::ui::AppHarness harness;
  platform::Bundle::setLocalizationOverride([](const platform::Bundle&, const std::string& key,
                                               const std::optional<std::string>&,
                                               const std::optional<std::string>&) -> std::string {
    if (key == "bluetooth_unauthorized_message")
      return "Let VELMO {AppName} use Bluetooth: Settings > {AppName}";
    return "<" + key + ">";
  });
  EXPECT_EQ(BaseViewController::bluetoothStatusMessage(false), "<bluetooth_off_message>");
  EXPECT_EQ(BaseViewController::bluetoothStatusMessage(true),
            "Let Tandry use Bluetooth: Settings > Tandry");
}

TEST(ScreenHelpersTest, TheECGWarningPeriodEndsAfterFifteenWholeDays) {
  platform::ui::AppHarness harness;
  const int64_t now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970) * 1000;
  constexpr int64_t kDay = 24 * 3600 * 1000;
  const struct {
    const char* name;
    platform::Value stored;
    bool within;
  } cases[] = {
      {"missing", platform::Value(), true},
      {"a text", platform::Value(std::to_string(now - 20 * kDay)), true},
      {"a real", platform::Value(static_cast<double>(now - 20 * kDay)), true},
      {"14 days", platform::Value(now - 14 * kDay), true},
      {"a second short of 15 days", platform::Value(now - 15 * kDay + 1000), true},
      {"15 days", platform::Value(now - 15 * kDay), false},
      {"40 days", platform::Value(now - 40 * kDay), false},
  };
  auto defaults = platform::UserDefaults::standard();
  for (const auto& c : cases) {
    defaults->setObject(c.stored, "dateOfShowingDisableEKGWarning");
    EXPECT_EQ(BaseViewController::isWithinEKGWarningPeriod(), c.within) << c.name;
  }
}

// The extended report: its period selection for a user who answered the questionnaire.
class ScreenHelpersReportTest : public DataTest {
 protected:
  void SetUp() override {
    harness_.emplace("phone");
    vantaline::registerAppClasses();
    root_ = bchTitledScreen("Home");
    harness_->show(BaseNavigationController::make(root_));
  }
  void TearDown() override { harness_.reset(); }
  void storeQuestionnaire(const std::string& ethnicity) {
    signInCloud("report-user", "client-q");
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    vantaline::UserQuestionnaire answers;
    answers.setEthnicity(ethnicity);
    ASSERT_TRUE((*database)->write([&] { (*database)->add(answers); }));
  }
  // The screen opened, below what it opens on top at once (the cloud-upload offer of a user who
  // keeps data on the phone, the optional question of a questionnaire that lacks answers).
  std::shared_ptr<platform::ui::ViewController> openReport() {
    vantaline::BaseViewController::openPremiumReport();
    harness_->advance(0.6);
    auto stack = harness_->navigationStack();
    while (!stack.empty() && (stack.back()->className() == "AllowCloudUploadsViewController" ||
                              stack.back()->className() == "RandomQuestionsViewController"))
      stack.pop_back();
    return stack.empty() ? nullptr : stack.back();
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::shared_ptr<platform::ui::ViewController> root_;
};

TEST_F(ScreenHelpersReportTest, AnAnsweredQuestionnaireLeadsToThePeriodSelection) {
  storeQuestionnaire("2");
  auto screen =
      std::dynamic_pointer_cast<vantaline::PremiumReportSelectDateViewController>(openReport());
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->viewType, vantaline::ReportsViewType::returning);
  EXPECT_TRUE(screen->isBackButtonVisible);
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("showPremiumReportAfterLogin"));
}

TEST_F(ScreenHelpersReportTest, WithoutAnEthnicityTheInformationScreenOpens) {
  storeQuestionnaire("");
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::PremiumReportInfoViewController>(openReport()));
}

TEST_F(ScreenHelpersReportTest, AnUnusableDatabaseIsLoggedAndTheInformationScreenOpens) {
  ASSERT_TRUE(platform::files::createDirectories(folder()));
  ASSERT_TRUE(platform::files::writeFileAtomically(defaultFile(), platform::Data(4096, 9)));
  platform::db::Configuration::setDefaultConfiguration(manager().defaultConfiguration());
  const size_t before = vantaline::CrashReporter::shared().recordedErrors().size();
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::PremiumReportInfoViewController>(openReport()));
  EXPECT_EQ(vantaline::CrashReporter::shared().recordedErrors().size(), before + 1);
}

// The watches a transfer starts from: the newest of each watch model of this app, in model order.
class ScreenHelpersWatchTest : public RegistryTest {
 protected:
  static std::vector<std::string> watchNames() {
    return names(BaseViewController::pairedWatchesForTransfer());
  }
};

TEST_F(ScreenHelpersWatchTest, TheNewestWatchOfEachModelIsTakenIn336592And80Order) {
  EXPECT_TRUE(watchNames().empty());
  store(kWatch80, platform::Dictionary{{"updatedTimestamp", int64_t{1700000000500}}});
  store("Nodarvix_00000150W1", platform::Dictionary{{"updatedTimestamp", int64_t{1700000000100}}});
  store("Nodarvix_00000150W2", platform::Dictionary{{"updatedTimestamp", int64_t{1700000000900}}});
  store("Nodarvix_00000150W3", platform::Dictionary{{"isActive", 0}});   // not active
  store("Nodarvix_00000150W4", platform::Dictionary{{"app", "other"}});  // another app's
  store(kSampleMonitor);                                                 // not a watch
  EXPECT_EQ(watchNames(), (std::vector<std::string>{"nodarvix_00000150w2", "nodarvix_00000050w1"}));
}

TEST_F(ScreenHelpersWatchTest, AnUnusableDatabaseIsLoggedAndNoTransferStarts) {
  store(kWatch80);
  // A database whose folder cannot be made: a file stands in its place.
  const auto blocked = platform::Sandbox::documents() / "blocked";
  ASSERT_TRUE(platform::files::writeTextAtomically(blocked, "not a folder"));
  auto configuration = platform::db::Configuration::defaultConfiguration();
  configuration.fileURL = blocked / "user.db";
  configuration.encryptionKey.reset();
  platform::db::Configuration::setDefaultConfiguration(configuration);
  const size_t before = vantaline::CrashReporter::shared().recordedErrors().size();
  EXPECT_TRUE(watchNames().empty());
  EXPECT_EQ(vantaline::CrashReporter::shared().recordedErrors().size(), before + 1);
  BaseViewController::startWatchDataTransfer();  // goes on without
}

TEST_F(ScreenHelpersWatchTest, APrimaryKeyIsUnusedUntilAnObjectOfItsKindHoldsIt) {
  vantaline::BloodPressure reading;
  reading.setStartDate(1699800000000);
  EXPECT_TRUE(BaseViewController::isPrimaryKeyUnused(1699800000000, reading, *database_));
  ASSERT_TRUE(database_->write([&] { database_->add(reading); }));
  EXPECT_FALSE(BaseViewController::isPrimaryKeyUnused(1699800000000, reading, *database_));
  EXPECT_TRUE(BaseViewController::isPrimaryKeyUnused(1699800000001, reading, *database_));
}

// The facts the sign-in path asks: a profile without a state, a country with states.
class ScreenHelpersProfileTest : public RegionTest {};

TEST_F(ScreenHelpersProfileTest, AStateIsMissingUntilTheProfileHasOneAndCountriesMayHaveStates) {
  writeCountries({country("US", "NA", false, R"(["Ohio", "Utah"])"), country("DE", "EU")});
  EXPECT_TRUE(BaseViewController::isProfileStateMissing());  // nobody signed in
  signIn("Person@example.com", "US");
  EXPECT_TRUE(BaseViewController::isProfileStateMissing());
  auto stored = vantaline::UserProfile::fetch("person@example.com");
  ASSERT_TRUE(stored);
  vantaline::UserProfile profile(stored->detachedCopy());
  profile.setState("Ohio");
  store(profile);
  EXPECT_FALSE(BaseViewController::isProfileStateMissing());

  auto& region = vantaline::RegionSettingsManager::shared();
  const struct {
    std::optional<std::string> selected;
    bool hasStates;
  } cases[] = {{std::nullopt, false}, {"US", true}, {"DE", false}, {"FR", false}};
  for (const auto& c : cases) {
    region.setSelectedCountry(c.selected);
    EXPECT_EQ(BaseViewController::selectedCountryHasStates(), c.hasStates)
        << c.selected.value_or("none");
  }
}

}  // namespace
}  // namespace apptest
