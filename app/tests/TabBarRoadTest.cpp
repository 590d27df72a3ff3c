// The main tab bar and the dashboard's tile bar on the app as `vantaline` starts it (web-service
// stand-in on loopback, simulated radio, virtual clock), for a signed-in user: the item that looks
// selected and the "More" slot's picture, in a region whose extra tabs are listed under the
// platform's "More" and in one with the side menu; the tile bar's frames and the edit menu's drag
// handles on an Arabic tablet.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dashboard/DashboardTilesView.h"
#include "dashboard/DashboardViewController.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "rewards/ShopCells.h"
#include "rewards/ShopViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/EditMenuViewController.h"
#include "tabs/MenuViewController.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "tests/TabBarTestSupport.h"
#include "ui/BarButtons.h"
#include "ui/Localization.h"

namespace apptest::tabbarroad {
namespace {

using platform::ui::TabBarController;
using vantaline::localized;

constexpr const char* kPassword = "Tabs#Road-552";
constexpr size_t kMoreSlot = TabBarController::maximumVisibleTabs - 1;

class TabBarRoadTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    platform::ui::View::setDefaultLayoutDirection(
        platform::ui::UserInterfaceLayoutDirection::leftToRight);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    radio_.reset();
    standIn_.reset();
    AnalyticsAppTest::TearDown();
  }

  // A user of `country` signed in at the stand-in, the phone in `language`; the app starts and
  // settles on the home.
  void launchSignedIn(const std::string& email,
                      const std::string& country,
                      const std::string& language = "en-US",
                      bool withDevices = false) {
    platform::Locale::setPreferredLanguages(std::vector<std::string>{language});
    signInAtStandIn(*standIn_, email, kPassword);
    markUserSignedIn(email);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(country);
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(email);
    profile.setCountry(country);
    profile.setLocale(language);
    profile.setIsSynced(true);
    storeRecord(profile);
    // A blood-pressure monitor, one that records an ECG with it, a scale, a thermometer and a
    // watch: a tile for each of their readings, more than a tablet's width holds.
    if (withDevices) {
      struct Paired {
        const char* localName;
        const char* uuid;
      } devices[] = {{"blesmart_00000200a1b2", "tabs-monitor"},
                     {"blesmart_00000251e5f6", "tabs-combined-monitor"},
                     {"scale_00010110_bb", "tabs-scale"},
                     {vantaline::ConnectedDevice::thermometerLocalName, "tabs-thermometer"},
                     {"watch_00000050_c", "tabs-watch"}};
      for (const auto& paired : devices) {
        vantaline::ConnectedDevice device;
        device.setDeviceLocalName(paired.localName);
        device.setUuid(paired.uuid);
        device.setIsActive(1);
        device.setApp("TDM");
        device.setUserNumberInDevice(1);
        // Synchronised by hand only: no transfer in the background while the test looks.
        device.setAutoSync(0);
        storeRecord(device);
      }
    }
    markTutorialsSeen();
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    vantaline::launchApplication();
    settleRunLoop(app());
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
    tabs_ = vantaline::dashboardTabBarRoot();
    ASSERT_TRUE(tabs_) << "the signed-in home, not " << topName();
  }

  // The top screen of the app's window, through presentations, tabs and navigation.
  static std::shared_ptr<platform::ui::ViewController> topScreen() {
    auto delegate = vantaline::AppDelegate::current();
    auto window = delegate ? delegate->window() : nullptr;
    auto shown = window ? window->topViewController() : nullptr;
    while (shown) {
      if (auto tabs = std::dynamic_pointer_cast<TabBarController>(shown))
        shown = tabs->selectedViewController();
      else if (auto stack = std::dynamic_pointer_cast<platform::ui::NavigationController>(shown))
        shown = stack->topViewController();
      else
        break;
    }
    return shown;
  }
  static std::string topName() {
    auto shown = topScreen();
    return shown ? shown->className() : "nothing";
  }
  static void draw(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto written = platform::ui::snapshot(folder / ("TabBarRoad-" + name + ".png"));
    EXPECT_TRUE(written) << written.error().description();
  }

  // The picture the bar's item at `index` shows.
  std::optional<platform::graphics::Image> itemPicture(size_t index) const {
    auto cell = tabs_->tabItemView(index);
    if (!cell)
      return std::nullopt;
    for (const auto& sub : cell->subviews())
      if (auto picture = std::dynamic_pointer_cast<platform::ui::ImageView>(sub))
        return picture->image();
    return std::nullopt;
  }
  std::string itemTitle(size_t index) const {
    auto cell = tabs_->tabItemView(index);
    if (cell)
      for (const auto& sub : cell->subviews())
        if (auto title = std::dynamic_pointer_cast<platform::ui::Label>(sub))
          return title->text();
    return "";
  }
  // Whether the item at `index` shows the named picture of the app's catalogue.
  bool showsPicture(size_t index, const std::string& name) const {
    auto shown = itemPicture(index);
    auto wanted = platform::ui::imageNamed(name);
    if (!shown || !wanted || shown->isEmpty())
      return false;
    auto a = shown->pngData();
    auto b = wanted->pngData();
    return a && b && *a == *b;
  }

  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::shared_ptr<vantaline::DashboardTabBarViewController> tabs_;
};

// Japan's tabs are more than five: the fifth slot is the platform's "More", listing the rest.
TEST_F(TabBarRoadTest, TheMoreSlotShowsTheMorePictureAndLightsForEveryScreenListedUnderIt) {
  launchSignedIn("tabs.japan@example.org", "JP");
  ASSERT_TRUE(tabs_->hasMoreTab());
  EXPECT_EQ(itemTitle(kMoreSlot), localized("help_faq_more"));
  // Its own picture, not that of the first tab it lists.
  EXPECT_TRUE(showsPicture(kMoreSlot, "MoreUnselected"));
  EXPECT_EQ(slotsLookingSelected(*tabs_), std::vector<size_t>{0});

  // The list, then a screen chosen from it: "More" alone lit, in its selected picture.
  ASSERT_TRUE(app().tap(tabs_->tabItemView(kMoreSlot)));
  app().settle();
  ASSERT_TRUE(tabs_->isShowingMoreList());
  EXPECT_EQ(slotsLookingSelected(*tabs_), std::vector<size_t>{kMoreSlot});
  EXPECT_TRUE(showsPicture(kMoreSlot, "MoreSelected"));
  const auto listed = tabs_->moreViewControllers();
  std::optional<size_t> shopRow;
  for (size_t row = 0; row < listed.size(); ++row) {
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(listed[row]);
    auto root = navigation && !navigation->viewControllers().empty()
                    ? navigation->viewControllers().front()
                    : listed[row];
    if (root->className() == "ShopViewController")
      shopRow = row;
  }
  ASSERT_TRUE(shopRow) << "the More list offers the shop";
  ASSERT_TRUE(tabs_->userSelectFromMoreList(*shopRow));
  settleRunLoop(app(), 1);
  ASSERT_EQ(topName(), "ShopViewController");
  // The first product card shows its picture from the web service, not an empty grey box.
  auto shop = std::dynamic_pointer_cast<vantaline::ShopViewController>(innermostAppScreen());
  ASSERT_TRUE(shop);
  auto product = std::dynamic_pointer_cast<vantaline::ShopItemTableViewCell>(
      shop->shopTableView->cellForRow({0, 1}));
  ASSERT_TRUE(product);
  platform::RunLoop::main().runUntil([&] { return product->productImageView->image().has_value(); },
                                     platform::secondsToDuration(5));
  app().settle();
  EXPECT_TRUE(product->productImageView->image()) << "the product's picture arrives";
  draw("japan-shop");
  EXPECT_EQ(slotsLookingSelected(*tabs_), std::vector<size_t>{kMoreSlot});
  EXPECT_EQ(itemTitle(kMoreSlot), localized("help_faq_more"));
  EXPECT_TRUE(showsPicture(kMoreSlot, "MoreSelected"));

  // A tab of its own again: that tab alone, "More" back to its plain picture.
  ASSERT_TRUE(app().tap(tabs_->tabItemView(1)));
  app().settle();
  EXPECT_EQ(slotsLookingSelected(*tabs_), std::vector<size_t>{1});
  EXPECT_TRUE(showsPicture(kMoreSlot, "MoreUnselected"));
}

// A page chosen in the side menu becomes the only screen of the tab under "More": it has nothing
// to go back to, so it shows no back control, and "More" alone is lit while it is shown.
TEST_F(TabBarRoadTest, ASidePageOpensAsTheMoreTabsOnlyScreenWithoutABackControl) {
  launchSignedIn("tabs.pages@example.org", "DE");
  ASSERT_TRUE(tabs_->moreMenuButton);
  const size_t placeholder = static_cast<size_t>(tabs_->disableTabIndex);
  struct Case {
    const char* id;
    const char* screen;
  } cases[] = {{"REMINDERS", "RemindersViewController"},
               {"CARE_TEAM", "CareTeamViewController"},
               {"EditMenu", "EditMenuViewController"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const auto& entries = tabs_->menuItems();
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const vantaline::Menu& e) { return e.id == c.id; });
    ASSERT_NE(entry, entries.end()) << "the side menu lists it";
    const std::string name = localized(entry->name);
    auto opened = app().tapAt(tabs_->moreMenuButton, {10, 10});
    ASSERT_TRUE(opened) << opened.error().description();
    settleRunLoop(app());
    auto menu = std::dynamic_pointer_cast<vantaline::MenuViewController>(
        vantaline::AppDelegate::current()->window()->topViewController());
    ASSERT_TRUE(menu) << "the side menu is open";
    std::shared_ptr<platform::ui::View> cell;
    for (const auto& shown : menu->menuCollectionView->visibleCells())
      if (auto item = std::dynamic_pointer_cast<vantaline::MenuCollectionViewCell>(shown))
        if (item->menuLabel && item->menuLabel->text() == name)
          cell = item;
    ASSERT_TRUE(cell) << name;
    ASSERT_TRUE(app().tap(cell));
    settleRunLoop(app(), 1);

    ASSERT_EQ(topName(), c.screen);
    EXPECT_EQ(tabs_->selectedIndex(), placeholder);
    auto stack = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        tabs_->viewControllers().at(placeholder));
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_FALSE(topScreen()->navigationItem().leftBarButtonItem());
    EXPECT_TRUE(stack->navigationBar()->leftButtons().empty());
    EXPECT_EQ(slotsLookingSelected(*tabs_), std::vector<size_t>{placeholder});
  }
}

class TabBarTabletRoadTest : public TabBarRoadTest {
 protected:
  TabBarTabletRoadTest() { deviceProfile = "tablet"; }
};

// The side menu put away by something else than its own close (a screen that takes its place):
// the tab shown again is lit, not "More", and the next tap on "More" opens the menu again.
TEST_F(TabBarTabletRoadTest, TheSideMenuLeftAnyWayLeavesTheShownTabLitAndOpensAgain) {
  launchSignedIn("tabs.menu@example.org", "DE", "ar");
  ASSERT_TRUE(tabs_->moreMenuButton);
  EXPECT_EQ(slotsLookingSelected(*tabs_), std::vector<size_t>{0});
  auto openMenu = [&] {
    // A tablet's more button has no size of its own until the bar resizes it: its action.
    tabs_->moreMenuButtonClicked();
    settleRunLoop(app(), 1);
    return std::dynamic_pointer_cast<vantaline::MenuViewController>(
        vantaline::AppDelegate::current()->window()->topViewController());
  };
  auto menu = openMenu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(slotsLookingSelected(*tabs_), std::vector<size_t>{kMoreSlot});
  ASSERT_TRUE(menu->presentingViewController());
  menu->presentingViewController()->dismiss(false);
  settleRunLoop(app(), 1);
  ASSERT_FALSE(std::dynamic_pointer_cast<vantaline::MenuViewController>(
      vantaline::AppDelegate::current()->window()->topViewController()));
  EXPECT_EQ(topName(), "DashboardViewController");
  draw("menu-left-ar-tablet");
  EXPECT_EQ(slotsLookingSelected(*tabs_), std::vector<size_t>{0});
  EXPECT_TRUE(openMenu()) << "the next tap on More opens the menu";
  EXPECT_EQ(slotsLookingSelected(*tabs_), std::vector<size_t>{kMoreSlot});
}

// The tablet turned while another tab than the dashboard is shown (the dashboard fades the bar
// for the turn): after each turn the bar is drawn again and its tabs take the finger.
TEST_F(TabBarTabletRoadTest, AfterATurnTheBarIsDrawnAndItsTabsTakeTheFinger) {
  launchSignedIn("tabs.turn@example.org", "DE", "de-DE");
  ASSERT_TRUE(app().tap(tabs_->tabItemView(1)));
  settleRunLoop(app(), 1);
  ASSERT_EQ(topName(), "MyRemindersViewController");
  const struct {
    platform::ui::InterfaceOrientation orientation;
    size_t tab;
    const char* name;
  } turns[] = {{platform::ui::InterfaceOrientation::landscapeLeft, 3, "landscape-left"},
               {platform::ui::InterfaceOrientation::landscapeRight, 1, "landscape-right"},
               {platform::ui::InterfaceOrientation::portrait, 3, "portrait"}};
  for (const auto& turn : turns) {
    SCOPED_TRACE(turn.name);
    ASSERT_TRUE(app().turnDevice(turn.orientation)) << "the shown screen turns with the tablet";
    settleRunLoop(app(), 1);
    draw(std::string("turned-") + turn.name);
    EXPECT_TRUE(blankTabs(*tabs_).empty());
    ASSERT_TRUE(app().tap(tabs_->tabItemView(turn.tab))) << "the bar takes the finger";
    settleRunLoop(app(), 1);
    EXPECT_EQ(tabs_->selectedIndex(), turn.tab);
    EXPECT_EQ(slotsLookingSelected(*tabs_), std::vector<size_t>{turn.tab});
  }
}

// A right-to-left tile bar at a tablet's width: the first tile at the right, the bar filled to the
// left edge.
// An Arabic user on a tablet opens the edit menu from the side menu and taps Edit: each row's drag
// handle stands at the row's left end, the row's trailing end in Arabic, clear of the picture and
// the title at its right.
TEST_F(TabBarTabletRoadTest, TheArabicEditMenusDragHandlesStandClearOfTheRows) {
  launchSignedIn("tabs.edit@example.org", "DE", "ar");
  ASSERT_TRUE(tabs_->moreMenuButton);
  const auto& entries = tabs_->menuItems();
  auto entry = std::find_if(entries.begin(), entries.end(),
                            [](const vantaline::Menu& e) { return e.id == "EditMenu"; });
  ASSERT_NE(entry, entries.end()) << "the side menu lists the edit menu";
  auto opened = app().tapAt(tabs_->moreMenuButton, {10, 10});
  ASSERT_TRUE(opened) << opened.error().description();
  settleRunLoop(app());
  auto menu = std::dynamic_pointer_cast<vantaline::MenuViewController>(
      vantaline::AppDelegate::current()->window()->topViewController());
  ASSERT_TRUE(menu) << "the side menu is open";
  std::shared_ptr<platform::ui::View> cell;
  for (const auto& shown : menu->menuCollectionView->visibleCells())
    if (auto item = std::dynamic_pointer_cast<vantaline::MenuCollectionViewCell>(shown))
      if (item->menuLabel && item->menuLabel->text() == localized(entry->name))
        cell = item;
  ASSERT_TRUE(cell) << localized(entry->name);
  ASSERT_TRUE(app().tap(cell));
  settleRunLoop(app(), 1);
  auto screen = std::dynamic_pointer_cast<vantaline::EditMenuViewController>(topScreen());
  ASSERT_TRUE(screen) << topName();
  ASSERT_TRUE(app().tap(screen->rightButton()));
  settleRunLoop(app(), 1);
  const int rows = screen->tableView->numberOfRowsInSection(0);
  ASSERT_GE(rows, 2);
  for (int row = 0; row < rows; ++row) {
    SCOPED_TRACE(row);
    auto shown = std::dynamic_pointer_cast<vantaline::EditMenuTableCell>(
        screen->tableView->cellForRow(platform::ui::IndexPath{0, row}));
    ASSERT_TRUE(shown);
    shown->layoutIfNeeded();
    std::shared_ptr<platform::ui::View> handle;
    for (const auto& subview : shown->subviews())
      if (subview->className() == "TableViewCellReorderControl")
        handle = subview;
    ASSERT_TRUE(handle) << "the row shows its drag handle";
    const auto grip = handle->frame();
    EXPECT_DOUBLE_EQ(grip.minX(), 0);
    const auto picture =
        shown->cellImageView->convertRectTo(shown->cellImageView->bounds(), shown.get());
    const auto title =
        shown->cellTitleLabel->convertRectTo(shown->cellTitleLabel->drawnTextRect(), shown.get());
    EXPECT_TRUE(picture.intersection(grip).isEmpty()) << "the picture under the handle";
    EXPECT_TRUE(title.intersection(grip).isEmpty()) << shown->cellTitleLabel->text();
    EXPECT_GT(picture.minX(), title.maxX()) << "the picture leads at the right";
  }
  draw("edit-menu-ar-tablet");
}

TEST_F(TabBarTabletRoadTest, TheArabicTileBarStartsAtTheRightEdgeAndFillsTheTabletsWidth) {
  launchSignedIn("tabs.tiles@example.org", "DE", "ar", true);
  auto dashboard = std::dynamic_pointer_cast<vantaline::DashboardViewController>(topScreen());
  ASSERT_TRUE(dashboard) << topName();
  ASSERT_TRUE(dashboard->dashBoardTilesView);
  const auto& bar = *dashboard->dashBoardTilesView;
  draw("tiles-ar-tablet");
  const double width = platform::ui::Screen::main().bounds().width();
  ASSERT_EQ(width, 768);
  const auto barFrame = bar.convertRectTo(bar.bounds(), nullptr);
  EXPECT_DOUBLE_EQ(barFrame.width(), width);
  std::string tags;
  for (const auto& tile : bar.tiles)
    tags += " " + std::to_string(tile->tag());
  // More tiles than the bar's width holds: it scrolls.
  ASSERT_GT(bar.contentSize().width, width) << "tiles" << tags;
  auto inWindow = [](const vantaline::CustomTileButton& tile) {
    return tile.convertRectTo(tile.bounds(), nullptr);
  };
  // The first tile (the overview) at the right, 16 points in from the edge as the screen's other
  // content, the next ones to its left.
  EXPECT_NEAR(inWindow(*bar.tiles.front()).maxX(), width - 16, 0.5);
  EXPECT_LT(inWindow(*bar.tiles[1]).maxX(), inWindow(*bar.tiles.front()).minX());
  // Tiles under every part of the bar, and the row seen to go on: the left edge cuts a tile, at
  // least a quarter of which shows, rather than falling in a gap as if the row ended there.
  double leftmost = width, cutShown = 0;
  for (const auto& tile : bar.tiles) {
    const auto frame = inWindow(*tile);
    if (frame.maxX() > 0)
      leftmost = std::min(leftmost, frame.minX());
    if (frame.minX() < 0 && frame.maxX() > 0)
      cutShown = frame.maxX() / frame.width();
  }
  EXPECT_LT(leftmost, 0);
  EXPECT_GE(cutShown, 0.25 - 1e-9);
}

}  // namespace
}  // namespace apptest::tabbarroad
