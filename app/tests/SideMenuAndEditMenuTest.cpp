// The side menu and the edit-menu screen in the app harness, on a notched and a small phone: the
// grid's rows and insets, the cells' separators and badge, choosing an entry and closing on the
// background; the edit list, edit mode, saving and cancelling. The open menu and the edit list
// in edit mode are drawn to build/app/gallery/SideMenu-<profile>.png and EditMenu-<profile>.png,
// the Arabic edit list to EditMenu-ar-<profile>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/NotificationExtensions.h"
#include "data/DataManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "settings/EditMenuTutorialManager.h"
#include "settings/TutorialOverlayView.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/EditMenuViewController.h"
#include "tabs/MenuViewController.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "tests/TabBarTestSupport.h"
#include "ui/BarButtons.h"
#include "ui/Localization.h"

namespace apptest::sidemenutest {
namespace {

using namespace vantaline;
using platform::ui::IndexPath;

// The shipped entry of the id (its texts and pictures, so the screens show what the app shows).
Menu entry(const std::string& id) {
  Menu menu;
  menu.id = id;
  if (auto path = platform::Bundle::main().pathForResource("DashboardTabBarItems", "plist"))
    if (auto shipped = platform::PropertyList::parseFile(*path); shipped && shipped->isArray())
      for (const auto& item : *shipped->asArray())
        if (item["id"].stringOr("") == id)
          if (auto decoded = Menu::decode(item)) {
            menu = *decoded;
            menu.isPrimary = false;
          }
  EXPECT_FALSE(menu.name.empty()) << "no shipped entry " << id;
  return menu;
}

// The menu view model's rules over a stored order: the saved arrangement when there is one
// (entries found by id), else the given list; the first four entries are the tabs.
class ListModel : public MenuListModel {
 public:
  explicit ListModel(std::vector<Menu> shipped) : shipped_(std::move(shipped)) {}
  void prepareMenu() override {
    std::vector<Menu> all = shipped_;
    if (auto data = platform::UserDefaults::standard()->dataForKey("tabBarRearrangeList")) {
      all.clear();
      auto json = platform::Json::parse(data->toString());
      for (const auto& item : *json->asArray())
        if (auto decoded = Menu::decode(item))
          all.push_back(entry(decoded->id));
    }
    for (size_t i = 0; i < all.size(); ++i)
      all[i].isPrimary = i < 4;
    tabs_ = all;
    menu_.clear();
    for (const auto& item : all)
      if (!item.isPrimary)
        menu_.push_back(item);
    edited_.assign(tabs_.begin() + 1, tabs_.end() - 1);
  }
  std::vector<Menu>& menuList() override { return menu_; }
  std::vector<Menu>& tabBarItemList() override { return tabs_; }
  std::vector<Menu>& editedTabBarItemList() override { return edited_; }
  bool hasEditedChanges() override {
    for (size_t i = 0; i < edited_.size(); ++i)
      if (edited_[i].id != tabs_[i + 1].id)
        return true;
    return false;
  }
  void commitEditedOrder() override {
    std::vector<Menu> all{tabs_.front()};
    all.insert(all.end(), edited_.begin(), edited_.end());
    all.push_back(tabs_.back());
    tabs_ = all;
  }

 private:
  std::vector<Menu> shipped_, menu_, tabs_, edited_;
};

// The main tab bar's side of the menu: four tabs and a placeholder; an entry chosen is pushed
// in the placeholder's stack.
class MenuTabBar : public DashboardTabBarViewController {
 public:
  static constexpr size_t placeholder = 4;
  int rebuilt = 0;
  std::vector<size_t> chosen;
  std::optional<std::string> badge;

  void rebuildTabs() override { ++rebuilt; }
  double sideMenuTitleFontSize() const override { return 9; }
  std::optional<std::string> sideMenuMedicationBadgeText() const override { return badge; }
  void sideMenuClosedWithoutChoice() override { setSelectedIndex(lastIndexSelectedBeforeMenu); }
  void sideMenuClosedWithChoice() override {
    lastIndexSelectedBeforeMenu = placeholder;
    setSelectedIndex(placeholder);
    dismiss(true, [] {
      platform::NotificationCenter::defaultCenter().post(notificationname::menuDismissed());
    });
  }
  void didSelectMenuItem(size_t index) override {
    chosen.push_back(index);
    auto screen = std::make_shared<BaseViewController>();
    screen->setTitle("entry " + std::to_string(index));
    if (auto* nav =
            dynamic_cast<platform::ui::NavigationController*>(viewControllers()[placeholder].get()))
      nav->pushViewController(screen, false);
  }
  // The user taps "More": the tab bar opens the side menu as the app does.
  std::shared_ptr<MenuViewController> openMenu() {
    moreMenuButtonClicked();
    std::shared_ptr<platform::ui::ViewController> shown = shared_from_this();
    while (shown->presentedViewController())
      shown = shown->presentedViewController();
    return std::dynamic_pointer_cast<MenuViewController>(shown);
  }
};

class SideMenuTest : public AnalyticsAppTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    harness_.reset();
    harness_.emplace(GetParam());
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    registerAppClasses();
    // A country whose tab bar has the side menu under "More".
    auto& regions = RegionSettingsManager::shared();
    regions.saveCountrySelection(std::string("DE"));
    regions.setSelectedCountry(std::string("DE"));
    // The user keeps data in the cloud: the screens under the tabs open without the cloud opt-in.
    auto cloud =
        std::dynamic_pointer_cast<CloudUser>(FeatureManager::shared().feature<CloudUser>());
    ASSERT_TRUE(cloud);
    cloud->isRegionCloudCapable = true;
    cloud->cloudUserFromProfile = true;
    // A user who has been through the tutorials: no step of a tab's screen covers the menu.
    markTutorialsSeen();
    // The tab bar works out its entries from the app's database (paired devices, profile).
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    delegate_ = std::make_shared<AppDelegate>();
    platform::ui::Application::shared().setDelegate(delegate_);
    delegate_->setWindow(app().window());
    useEntries({"DASHBOARD", "MYREMINDERS", "MEDICATION", "INSIGHTS", "HEART_EDUCATION", "SHOP",
                "IDEAS", "SIVARO", "EditMenu"});
  }
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate_.reset();
    AnalyticsAppTest::TearDown();
  }
  static void useEntries(std::vector<std::string> ids) {
    std::vector<Menu> list;
    for (auto& id : ids)
      list.push_back(entry(id));
    MenuListModel::setFactory([list] { return std::make_shared<ListModel>(list); });
  }
  // The tab bar as the app builds it from the stored order the menu screens read: the first
  // four entries are the tabs, the placeholder under "More" follows them.
  std::shared_ptr<MenuTabBar> showTabBar() {
    auto tabs = std::make_shared<MenuTabBar>();
    EXPECT_EQ(tabs->disableTabIndex, static_cast<int>(MenuTabBar::placeholder))
        << "the region's layout has the side menu";
    auto model = MenuListModel::make();
    model->prepareMenu();
    std::vector<Menu> configs = model->tabBarItemList();
    std::erase_if(configs, [](const Menu& menu) { return !menu.isEnabled; });
    configs.insert(configs.begin() + MenuTabBar::placeholder, configs[MenuTabBar::placeholder - 1]);
    tabs->tabBarConfigs = configs;
    tabs->setUpTabs();
    app().show(tabs);
    app().settle();
    return tabs;
  }
  static std::vector<std::shared_ptr<MenuCollectionViewCell>> cells(MenuViewController& menu) {
    std::vector<std::shared_ptr<MenuCollectionViewCell>> found;
    for (int s = 0; s < menu.menuCollectionView->numberOfSections(); ++s)
      for (int i = 0; i < menu.menuCollectionView->numberOfItemsInSection(s); ++i)
        found.push_back(std::dynamic_pointer_cast<MenuCollectionViewCell>(
            menu.menuCollectionView->cellForItem(IndexPath{s, i})));
    return found;
  }

  std::shared_ptr<AppDelegate> delegate_;
};

TEST_P(SideMenuTest, FiveEntriesMakeTwoRowsWithTheShortRowCentred) {
  useEntries({"DASHBOARD", "MYREMINDERS", "INSIGHTS", "SHOP", "HEART_EDUCATION", "MEDICATION",
              "IDEAS", "SIVARO", "EditMenu"});
  auto tabs = showTabBar();
  tabs->badge = "3";
  platform::ui::Application::shared().setApplicationIconBadgeNumber(3);
  auto menu = tabs->openMenu();
  app().settle();

  ASSERT_EQ(app().presented(), menu);
  EXPECT_EQ(menu->modalPresentationStyle, platform::ui::ModalPresentationStyle::overFullScreen);
  EXPECT_EQ(menu->viewModel->menuList().size(), 5u);
  ASSERT_EQ(menu->menuCollectionView->numberOfSections(), 2);
  EXPECT_EQ(menu->menuCollectionView->numberOfItemsInSection(0), 4);
  EXPECT_EQ(menu->menuCollectionView->numberOfItemsInSection(1), 1);

  double width = menu->menuCollectionView->bounds().width();
  int size = static_cast<int>(width / 4);
  EXPECT_EQ(menu->cellSize, size);
  EXPECT_EQ(menu->collectionViewHeightConstant->constant(), 2 * size);
  EXPECT_EQ(menu->sectionInsets(0), platform::ui::EdgeInsets{});
  int side = (3 * size) / 2;
  EXPECT_EQ(menu->sectionInsets(1), (platform::ui::EdgeInsets{0, double(side), 0, double(side)}));

  auto shown = cells(*menu);
  ASSERT_EQ(shown.size(), 5u);
  for (auto& cell : shown)
    ASSERT_TRUE(cell);
  EXPECT_EQ(shown[4]->frame().minX(), side);
  EXPECT_EQ(shown[4]->frame().width(), size);
  // Separators: full row bottoms shown, the fourth without its right one; the short row's single
  // cell keeps its left and right and loses its bottom.
  EXPECT_FALSE(shown[0]->bottomSpacingImageView->isHidden());
  EXPECT_TRUE(shown[0]->leftSpacingImageView->isHidden());
  EXPECT_FALSE(shown[2]->rightSpacingImageView->isHidden());
  EXPECT_TRUE(shown[3]->rightSpacingImageView->isHidden());
  EXPECT_TRUE(shown[4]->bottomSpacingImageView->isHidden());
  EXPECT_FALSE(shown[4]->leftSpacingImageView->isHidden());
  EXPECT_FALSE(shown[4]->rightSpacingImageView->isHidden());
  // The full row's dividers run on to the screen's trailing edge, past the whole-point cells.
  {
    auto& line = *shown[3]->bottomSpacingImageView;
    const auto drawn = line.convertRectTo(line.bounds(), nullptr);
    EXPECT_DOUBLE_EQ(drawn.maxX(), app().window()->bounds().width());
    EXPECT_DOUBLE_EQ(shown[0]->frame().width(), size) << "the others keep the whole-point size";
  }
  // Titles, and the medication badge from the tab bar while the icon has one.
  EXPECT_EQ(shown[0]->menuLabel->text(), localized(entry("HEART_EDUCATION").name));
  EXPECT_FALSE(shown[1]->badgesCountLabel->isHidden());
  EXPECT_EQ(shown[1]->badgesCountLabel->text(), "3");
  EXPECT_TRUE(shown[0]->badgesCountLabel->isHidden());
  // The image's top spacing: a ninth of the cell on the 1136-pixel phone, else a quarter.
  int top = std::string(GetParam()) == "phone-small" ? size / 9 : size / 4;
  EXPECT_EQ(shown[0]->menuImageTopSpacingConstant->constant(), top);

  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_EQ(blankTabs(*tabs), std::vector<size_t>{}) << "every tab shows its title and picture";
  EXPECT_EQ(slotsLookingSelected(*tabs), std::vector<size_t>{MenuTabBar::placeholder})
      << "the open menu lights \"More\" alone";
  EXPECT_TRUE(platform::ui::snapshot(folder / (std::string("SideMenu-") + GetParam() + ".png")));
  // The sheet's More button, in the tab bar's place, shows its dots clear of the sheet's edge
  // and its title under them inside the bar.
  ASSERT_TRUE(menu->moreButton);
  auto& more = *menu->moreButton;
  auto box = [](platform::ui::View& part) { return part.convertRectTo(part.bounds(), nullptr); };
  const auto bar = box(more);
  const auto dots = box(*more.imageView());
  const auto title = box(*more.titleLabel());
  EXPECT_GE(dots.midY(), bar.minY() + 6);
  EXPECT_LT(dots.midY(), title.minY());
  EXPECT_GT(title.height(), 0);
  EXPECT_LE(title.maxY(), bar.maxY());

  // No badge while the app icon has none.
  platform::ui::Application::shared().setApplicationIconBadgeNumber(0);
  shown[1]->updateBadge(menu->viewModel->menuList()[1]);
  EXPECT_TRUE(shown[1]->badgesCountLabel->isHidden());
}

// A short row of whole cells stands on the grid above it: its leading divider is drawn in the
// pixel column of the divider between the full row's cells, left to right and right to left.
TEST_P(SideMenuTest, AShortRowsLeadingDividerLinesUpWithTheDividersAbove) {
  using platform::ui::UserInterfaceLayoutDirection;
  for (auto direction :
       {UserInterfaceLayoutDirection::leftToRight, UserInterfaceLayoutDirection::rightToLeft}) {
    const bool rightToLeft = direction == UserInterfaceLayoutDirection::rightToLeft;
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    platform::ui::View::setDefaultLayoutDirection(direction);
    useEntries({"DASHBOARD", "MYREMINDERS", "MEDICATION", "HISTORY", "INSIGHTS", "SHOP", "IDEAS",
                "SIVARO", "HEART_EDUCATION", "EditMenu"});
    auto tabs = showTabBar();
    auto menu = tabs->openMenu();
    app().settle();
    platform::ui::View::setDefaultLayoutDirection(UserInterfaceLayoutDirection::leftToRight);
    auto shown = cells(*menu);
    ASSERT_EQ(shown.size(), 6u);
    for (auto& cell : shown)
      ASSERT_TRUE(cell);
    // The divider between the first two cells of the full row, and the short row's first cell's
    // leading divider, in the window's points.
    auto box = [](platform::ui::View& line) { return line.convertRectTo(line.bounds(), nullptr); };
    ASSERT_FALSE(shown[0]->rightSpacingImageView->isHidden());
    ASSERT_FALSE(shown[4]->leftSpacingImageView->isHidden());
    const auto above = box(*shown[0]->rightSpacingImageView);
    const auto leading = box(*shown[4]->leftSpacingImageView);
    EXPECT_DOUBLE_EQ(leading.minX(), above.minX());
    EXPECT_DOUBLE_EQ(leading.width(), above.width());
    // And it is drawn there: the picture's pixel column of the divider carries the line in both
    // rows.
    auto picture = platform::ui::snapshotImage(*app().window(), 1);
    ASSERT_TRUE(picture);
    const int column = static_cast<int>(above.minX());
    auto lineAt = [&](double y) {
      auto p = *picture->pixel(column, static_cast<int>(y));
      return p.red < 245 && p.red > 150 && std::abs(int(p.red) - int(p.blue)) < 40;
    };
    EXPECT_TRUE(lineAt(above.midY()));
    EXPECT_TRUE(lineAt(leading.midY())) << "the short row's divider in the column above";
  }
}

// Right to left the grid is mirrored, as the platform's flow layout mirrors: the first entry
// at the right end of the first row, the next to its left; the short row stays centred.
TEST_P(SideMenuTest, RightToLeftTheGridReadsFromTheRight) {
  using platform::ui::UserInterfaceLayoutDirection;
  platform::ui::View::setDefaultLayoutDirection(UserInterfaceLayoutDirection::rightToLeft);
  useEntries({"DASHBOARD", "MYREMINDERS", "INSIGHTS", "SHOP", "HEART_EDUCATION", "MEDICATION",
              "IDEAS", "SIVARO", "EditMenu"});
  auto tabs = showTabBar();
  auto menu = tabs->openMenu();
  app().settle();
  platform::ui::View::setDefaultLayoutDirection(UserInterfaceLayoutDirection::leftToRight);
  auto shown = cells(*menu);
  ASSERT_EQ(shown.size(), 5u);
  for (auto& cell : shown)
    ASSERT_TRUE(cell);
  const double width = menu->menuCollectionView->bounds().width();
  const double size = menu->cellSize;
  EXPECT_NEAR(shown[0]->frame().maxX(), width, 4) << "the first entry at the right end";
  for (size_t i = 1; i < 4; ++i)
    EXPECT_NEAR(shown[i]->frame().maxX(), shown[i - 1]->frame().minX(), 0.01) << i;
  EXPECT_NEAR(shown[4]->frame().midX(), width / 2, 2.5) << "the short row centred (whole points)";
  EXPECT_EQ(shown[4]->frame().width(), size);
}

TEST_P(SideMenuTest, ChoosingAnEntryHandsItToTheTabBarsPlaceholder) {
  auto tabs = showTabBar();
  auto menu = tabs->openMenu();
  app().settle();
  auto shown = cells(*menu);
  ASSERT_EQ(shown.size(), 5u);
  auto before = menu->menuCollectionView->indexPathForCell(*shown[4]);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->section, 1);
  app().settle();
  before = menu->menuCollectionView->indexPathForCell(*shown[4]);
  EXPECT_EQ(before->section, 1);
  auto tapped = app().tap(shown[4]);
  ASSERT_TRUE(tapped) << tapped.error().description();
  app().advance(1);

  EXPECT_EQ(menu->indexValue, 4);
  EXPECT_EQ(tabs->chosen, std::vector<size_t>{4});
  EXPECT_EQ(tabs->selectedIndex(), MenuTabBar::placeholder);
  EXPECT_FALSE(app().presented());
  EXPECT_EQ(app().topViewController()->title(), "entry 4");
  EXPECT_TRUE(menu->moreButton->isHidden());
}

TEST_P(SideMenuTest, BackgroundTapReturnsToThePreviousTabAndPostsMenuDismissed) {
  auto tabs = showTabBar();
  tabs->setSelectedIndex(2);
  tabs->lastIndexSelectedBeforeMenu = 2;
  auto menu = tabs->openMenu();
  app().settle();
  tabs->setSelectedIndex(1);
  ASSERT_TRUE(app().tapAt(menu->backgroundView, {10, 10}));
  app().advance(1);

  EXPECT_FALSE(app().presented());
  EXPECT_EQ(tabs->selectedIndex(), 2u);
  EXPECT_TRUE(tabs->chosen.empty());
  auto posted = app().notificationsPosted();
  EXPECT_EQ(std::count(posted.begin(), posted.end(), "menuDismissed"), 1);
}

// A title keeps clear of its cell's dividers: the longest ones break onto a second line
// instead of running from one divider to the next.
TEST_P(SideMenuTest, TitlesKeepClearOfTheirCellsDividers) {
  useEntries({"DASHBOARD", "MYREMINDERS", "MEDICATION", "HISTORY", "INSIGHTS", "PREMIUM_REPORTS",
              "REWARDS", "CARE_TEAM", "AFIB_REPORT", "EditMenu"});
  auto tabs = showTabBar();
  auto menu = tabs->openMenu();
  app().settle();
  auto shown = cells(*menu);
  const std::string premium = localized(entry("PREMIUM_REPORTS").name);
  ASSERT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const auto& cell) {
    return cell && cell->menuLabel && cell->menuLabel->text() == premium;
  })) << "the longest title is in the grid";
  auto picture = platform::ui::snapshotImage(*app().window(), 1);
  ASSERT_TRUE(picture);
  for (auto& cell : shown) {
    ASSERT_TRUE(cell && cell->menuLabel);
    SCOPED_TRACE(cell->menuLabel->text());
    const auto box = cell->convertRectTo(cell->bounds(), nullptr);
    const auto title = cell->menuLabel->convertRectTo(cell->menuLabel->bounds(), nullptr);
    // The title's ink: the dark text, apart from the light grey dividers.
    int first = -1, last = -1;
    for (int y = int(title.minY()); y < int(title.maxY()); ++y)
      for (int x = int(box.minX()); x < int(box.maxX()); ++x)
        if (auto p = picture->pixel(x, y); p && p->red < 150) {
          first = first < 0 ? x : std::min(first, x);
          last = std::max(last, x);
        }
    ASSERT_GE(first, 0) << "the title shows";
    EXPECT_GE(first - box.minX(), 8) << "clear of the leading divider";
    EXPECT_GE(box.maxX() - 1 - last, 8) << "clear of the trailing divider";
  }
}

TEST_P(SideMenuTest, StaleCellIndexGivesAnEmptyCell) {
  auto tabs = showTabBar();
  auto menu = tabs->openMenu();
  app().settle();
  auto cell = cells(*menu)[4];
  cell->configure(IndexPath{3, 2}, *menu->viewModel, 4);
  EXPECT_EQ(cell->menuLabel->text(), "");
  EXPECT_TRUE(cell->badgesCountLabel->isHidden());
}

// --- Edit menu ---

class EditMenuTest : public SideMenuTest {
 protected:
  // The first-use tutorial is already seen, so that its overlays take no taps; its own test
  // clears the marks.
  void SetUp() override {
    SideMenuTest::SetUp();
    markTutorialSeen(true);
  }
  static void markTutorialSeen(bool seen) {
    for (const char* key : {"TUTORIAL_OVERLAY_EDIT", "TUTORIAL_OVERLAY_DRAG_MENU"})
      platform::UserDefaults::standard()->setBool(seen, key);
  }
  // The edit menu as the tab bar opens its side-menu entry: the only screen of the placeholder's
  // stack, under the lit "More".
  std::shared_ptr<EditMenuViewController> showEditMenu(const std::shared_ptr<MenuTabBar>& tabs) {
    tabs->setSelectedIndex(MenuTabBar::placeholder);
    tabs->selectMoreMenuButton();
    tabs->openMenuItem(entry("EditMenu"));
    app().settle();
    auto* nav = dynamic_cast<platform::ui::NavigationController*>(
        tabs->viewControllers()[MenuTabBar::placeholder].get());
    EXPECT_TRUE(nav && nav->viewControllers().size() == 1u);
    return nav ? std::dynamic_pointer_cast<EditMenuViewController>(nav->topViewController())
               : nullptr;
  }
  static std::vector<std::string> stored() {
    std::vector<std::string> names;
    auto data = platform::UserDefaults::standard()->dataForKey("tabBarRearrangeList");
    if (!data)
      return names;
    auto json = platform::Json::parse(data->toString());
    if (!json || !json->asArray())
      return names;
    for (const auto& item : *json->asArray())
      if (auto decoded = Menu::decode(item))
        names.push_back(decoded->id);
    return names;
  }
};

// Six entries, the first four the tabs: the list shows the four between the fixed ends, in the
// order the tab bar shows them, and a move saved is stored.
TEST_P(EditMenuTest, SixItemsShowFourRowsAndSavingAMoveStoresTheOrder) {
  useEntries({"DASHBOARD", "MYREMINDERS", "MEDICATION", "HISTORY", "HEART_EDUCATION", "EditMenu"});
  auto tabs = showTabBar();
  auto screen = showEditMenu(tabs);
  ASSERT_TRUE(screen);

  // The tabs are the list's first four, whole in their items, the placeholder under "More"
  // after them; the rows are the entries after the fixed first one.
  const std::vector<std::string> ids = {"DASHBOARD", "MYREMINDERS",     "MEDICATION",
                                        "HISTORY",   "HEART_EDUCATION", "EditMenu"};
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(tabs->viewControllers().at(i)->tabBarItem().title, localized(entry(ids[i]).name))
        << "tab " << i;
  EXPECT_EQ(tabs->viewControllers().at(MenuTabBar::placeholder)->tabBarItem().title, "");
  EXPECT_EQ(blankTabs(*tabs), std::vector<size_t>{}) << "every tab shows its title and picture";
  tabs->tabBarView()->layoutIfNeeded();
  for (const auto& finding : platform::ui::auditViews({tabs->tabBarView()}))
    EXPECT_NE(finding.kind, platform::ui::AuditKind::clippedText) << finding.view;
  ASSERT_EQ(screen->tableView->numberOfRowsInSection(0), 4);
  for (int row = 0; row < 4; ++row) {
    auto cell = std::dynamic_pointer_cast<EditMenuTableCell>(
        screen->tableView->cellForRow(IndexPath{0, row}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->cellTitleLabel->text(), localized(entry(ids[row + 1]).name)) << row;
  }
  // Opened from the side menu the screen is its tab's root: no back control, "More" lit.
  EXPECT_FALSE(screen->navigationItem().leftBarButtonItem());
  EXPECT_EQ(slotsLookingSelected(*tabs), std::vector<size_t>{MenuTabBar::placeholder});
  EXPECT_EQ(screen->rightButton()->title(), "Edit");

  // Edit mode: save disabled until the order differs; a move and its undo disable it again.
  ASSERT_TRUE(app().tap(screen->rightButton()));
  EXPECT_TRUE(screen->editModeEnabled);
  EXPECT_TRUE(screen->tableView->isEditing());
  ASSERT_TRUE(screen->navigationItem().leftBarButtonItem());
  EXPECT_EQ(screen->rightButton()->title(), "Save");
  EXPECT_FALSE(screen->rightButton()->isEnabled());
  EXPECT_EQ(screen->rightButton()->alpha(), 0.5);
  // The instructions stay true while editing: they name the Save the bar now shows, not only Edit.
  for (const char* button : {"Edit", "Save"})
    EXPECT_NE(screen->editMenuDescriptionLabel->text().find(button), std::string::npos) << button;
  ASSERT_TRUE(screen->tableView->userMoveRow(IndexPath{0, 3}, IndexPath{0, 0}));
  EXPECT_TRUE(screen->rightButton()->isEnabled());
  app().settle();
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / (std::string("EditMenu-") + GetParam() + ".png")));
  ASSERT_TRUE(screen->tableView->userMoveRow(IndexPath{0, 0}, IndexPath{0, 3}));
  EXPECT_FALSE(screen->rightButton()->isEnabled());
  ASSERT_TRUE(screen->tableView->userMoveRow(IndexPath{0, 3}, IndexPath{0, 0}));
  ASSERT_TRUE(app().tap(screen->rightButton()));

  EXPECT_FALSE(screen->editModeEnabled);
  EXPECT_EQ(platform::UserDefaults::standard()->integerForKey("heartEducationIndex"), 1);
  EXPECT_EQ(stored(), (std::vector<std::string>{"DASHBOARD", "HEART_EDUCATION", "MYREMINDERS",
                                                "MEDICATION", "HISTORY", "EditMenu"}));
  const auto& list = screen->viewModel->tabBarItemList();
  ASSERT_EQ(list.size(), 6u);
  for (size_t i = 0; i < list.size(); ++i)
    EXPECT_EQ(list[i].isPrimary, i < 4) << i;
  app().advance(0.5);
  EXPECT_EQ(tabs->rebuilt, 1);
  EXPECT_EQ(tabs->lastIndexSelectedBeforeMenu, 0u);
}

// In edit mode each row's drag handle stands at the row's trailing end, clear of the row's picture
// and title: at the right in English and German, at the left in Arabic, where the row reads from
// the right and its picture stands at the right end.
TEST_P(EditMenuTest, TheDragHandlesStandClearOfTheRowsInEveryLanguage) {
  useEntries({"DASHBOARD", "MYREMINDERS", "MEDICATION", "HISTORY", "HEART_EDUCATION", "EditMenu"});
  for (const char* language : {"en-US", "de-DE", "ar"}) {
    SCOPED_TRACE(language);
    const bool arabic = std::string(language) == "ar";
    speakArabic(arabic);
    if (!arabic)
      RegionSettingsManager::shared().setAppLanguage(language);
    auto tabs = showTabBar();
    auto screen = showEditMenu(tabs);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(app().tap(screen->rightButton()));
    app().settle();
    ASSERT_EQ(screen->tableView->numberOfRowsInSection(0), 4);
    for (int row = 0; row < 4; ++row) {
      SCOPED_TRACE(row);
      auto cell = std::dynamic_pointer_cast<EditMenuTableCell>(
          screen->tableView->cellForRow(IndexPath{0, row}));
      ASSERT_TRUE(cell);
      cell->layoutIfNeeded();
      std::shared_ptr<platform::ui::View> handle;
      for (const auto& subview : cell->subviews())
        if (subview->className() == "TableViewCellReorderControl")
          handle = subview;
      ASSERT_TRUE(handle) << "a row shows its drag handle in edit mode";
      const auto grip = handle->frame();
      const auto bounds = cell->bounds();
      if (arabic)
        EXPECT_DOUBLE_EQ(grip.minX(), bounds.minX());
      else
        EXPECT_DOUBLE_EQ(grip.maxX(), bounds.maxX());
      for (const auto& shown :
           {std::static_pointer_cast<platform::ui::View>(cell->cellImageView),
            std::static_pointer_cast<platform::ui::View>(cell->cellTitleLabel)}) {
        const auto at = shown->convertRectTo(shown->bounds(), cell.get());
        EXPECT_TRUE(at.intersection(grip).isEmpty()) << shown->className() << " under the handle";
      }
      const auto text =
          cell->cellTitleLabel->convertRectTo(cell->cellTitleLabel->drawnTextRect(), cell.get());
      EXPECT_TRUE(text.intersection(grip).isEmpty()) << cell->cellTitleLabel->text();
    }
    if (arabic) {
      auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
      std::filesystem::create_directories(folder);
      EXPECT_TRUE(
          platform::ui::snapshot(folder / (std::string("EditMenu-ar-") + GetParam() + ".png")));
    }
  }
  speakArabic(false);
  RegionSettingsManager::shared().setAppLanguage("en-US");
}

// The right button is set in the bar's type, as Cancel beside it is, and stands whole on the
// bar in either mode, in English and in the longer German words.
TEST_P(EditMenuTest, TheRightButtonIsSetLikeCancelAndStandsWholeOnTheBar) {
  useEntries({"DASHBOARD", "MYREMINDERS", "MEDICATION", "HISTORY", "HEART_EDUCATION", "EditMenu"});
  for (const char* language : {"en-US", "de-DE"}) {
    SCOPED_TRACE(language);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{language});
    auto tabs = showTabBar();
    auto screen = showEditMenu(tabs);
    auto bar = screen->navigationController()->navigationBar();
    auto expectWholeOnTheBar = [&](const std::string& key) {
      SCOPED_TRACE(key);
      const auto& button = screen->rightButton();
      EXPECT_EQ(button->currentTitle(), localized(key));
      const auto& font = button->titleLabel()->font();
      EXPECT_EQ(font.pointSize(), 15);
      EXPECT_EQ(font.name(), "Lato-Bold");
      EXPECT_FALSE(button->titleLabel()->textIsCut());
      const auto inBar = button->convertRectTo(button->bounds(), bar.get());
      EXPECT_GE(inBar.minX(), 0);
      EXPECT_LE(inBar.maxX(), bar->bounds().width());
      EXPECT_GE(inBar.minY(), 0);
      EXPECT_LE(inBar.maxY(), bar->bounds().height());
    };
    expectWholeOnTheBar("def_edit");
    ASSERT_TRUE(app().tap(screen->rightButton()));
    app().settle();
    EXPECT_TRUE(screen->tableView->isEditing());
    expectWholeOnTheBar("def_save");
    ASSERT_EQ(bar->leftButtons().size(), 1u);
    const auto& cancel = *bar->leftButtons().front()->titleLabel();
    EXPECT_EQ(cancel.text(), localized("def_cancel"));
    EXPECT_EQ(cancel.font().pointSize(), screen->rightButton()->titleLabel()->font().pointSize());
  }
}

TEST_P(EditMenuTest, CancelLeavesTheStoredArrangementUntouched) {
  useEntries({"DASHBOARD", "MYREMINDERS", "MEDICATION", "HISTORY", "HEART_EDUCATION", "EditMenu"});
  auto tabs = showTabBar();
  auto screen = showEditMenu(tabs);
  ASSERT_TRUE(app().tap(screen->rightButton()));
  ASSERT_TRUE(screen->tableView->userMoveRow(IndexPath{0, 2}, IndexPath{0, 0}));
  ASSERT_TRUE(app().tapBarButton("Cancel"));
  app().advance(1);

  EXPECT_FALSE(screen->editModeEnabled);
  EXPECT_FALSE(platform::UserDefaults::standard()->dataForKey("tabBarRearrangeList"));
  EXPECT_EQ(platform::UserDefaults::standard()->objectForKey("heartEducationIndex"),
            platform::Value());
  auto first =
      std::dynamic_pointer_cast<EditMenuTableCell>(screen->tableView->cellForRow(IndexPath{0, 0}));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->cellTitleLabel->text(), localized(entry("MYREMINDERS").name));
  EXPECT_EQ(tabs->rebuilt, 0);
}

TEST_P(EditMenuTest, LeavingTheScreenWhileEditingDiscardsTheMoves) {
  useEntries({"DASHBOARD", "MYREMINDERS", "MEDICATION", "HISTORY", "HEART_EDUCATION", "EditMenu"});
  auto tabs = showTabBar();
  auto screen = showEditMenu(tabs);
  ASSERT_TRUE(app().tap(screen->rightButton()));
  ASSERT_TRUE(screen->tableView->userMoveRow(IndexPath{0, 2}, IndexPath{0, 0}));
  // The user taps another tab.
  tabs->tabBarDidSelectItem(0);
  app().advance(1);

  EXPECT_FALSE(screen->editModeEnabled);
  EXPECT_EQ(screen->viewModel->editedTabBarItemList().front().id, "MYREMINDERS");
  EXPECT_FALSE(platform::UserDefaults::standard()->dataForKey("tabBarRearrangeList"));
}

TEST_P(EditMenuTest, SavingWithoutTheTabBarAsRootStoresNothing) {
  useEntries({"DASHBOARD", "REMINDERS", "MEDICATION", "HEART_EDUCATION", "EditMenu"});
  auto screen = platform::ui::Storyboard::named("MenuStoryBoard")
                    ->instantiate<EditMenuViewController>("EditMenuViewController");
  app().show(BaseNavigationController::make(screen));
  app().settle();
  ASSERT_TRUE(app().tap(screen->rightButton()));
  ASSERT_TRUE(screen->tableView->userMoveRow(IndexPath{0, 2}, IndexPath{0, 0}));
  ASSERT_TRUE(app().tap(screen->rightButton()));
  app().advance(1);
  EXPECT_FALSE(platform::UserDefaults::standard()->dataForKey("tabBarRearrangeList"));
  EXPECT_EQ(screen->viewModel->tabBarItemList()[1].id, "HEART_EDUCATION");
}

// The overlay of the tutorial on the key window, if any.
std::shared_ptr<TutorialOverlayView> shownOverlay(platform::ui::AppHarness& app) {
  for (const auto& view : app.window()->subviews())
    if (auto overlay = std::dynamic_pointer_cast<TutorialOverlayView>(view))
      return overlay;
  return nullptr;
}

TEST_P(EditMenuTest, TutorialShowsTheEditStepOnceThenTheDragStepAtAReorderControl) {
  auto defaults = platform::UserDefaults::standard();
  markTutorialSeen(false);
  useEntries({"DASHBOARD", "MYREMINDERS", "MEDICATION", "HISTORY", "HEART_EDUCATION", "EditMenu"});
  auto tabs = showTabBar();
  auto screen = showEditMenu(tabs);
  EXPECT_FALSE(shownOverlay(app()));

  // The side menu closing starts the tutorial: the edit step points at the right bar button.
  postNotification(notificationname::menuDismissed());
  app().advance(0.5);
  auto overlay = shownOverlay(app());
  ASSERT_TRUE(overlay);
  EXPECT_EQ(screen->tutorialOverlayView, overlay);
  ASSERT_TRUE(screen->currentTutorialOverlayItem);
  EXPECT_EQ(screen->currentTutorialOverlayItem->name, "TUTORIAL_OVERLAY_EDIT");
  EXPECT_EQ(screen->currentTutorialOverlayItem->cornerRadius, 5);
  const auto button =
      screen->rightButton()->convertRectTo(screen->rightButton()->bounds(), app().window().get());
  EXPECT_EQ(overlay->visibleFrame, button);
  EXPECT_EQ(overlay->arrowDirection, ArrowDirection::topLeft);
  EXPECT_EQ(overlay->alpha(), 1);
  auto text = std::dynamic_pointer_cast<platform::ui::Label>(overlay->messageBlock->subviews()[0]);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "Tap Edit to choose which features appear as tabs and in which order.");
  EXPECT_FALSE(overlay->skipButton);
  // The tip and its arrow stand below the status bar (the notch's strip) and keep off the bar's
  // title, also on a chip.
  const double safeTop = app().window()->safeAreaInsetsOfScreen().top;
  auto title = screen->navigationController()->navigationBar()->titleLabel();
  const auto titleInk = title->convertRectTo(title->drawnTextRect(), app().window().get());
  ASSERT_FALSE(titleInk.isEmpty());
  std::vector<std::pair<const char*, platform::graphics::Rect>> tip = {
      {"text", overlay->messageBlock->frame()}, {"arrow", overlay->pointerArrowFrame}};
  if (overlay->messageBacking)
    tip.emplace_back("chip", overlay->messageBacking->frame());
  for (const auto& [part, frame] : tip) {
    EXPECT_GE(frame.minY(), safeTop) << part;
    EXPECT_TRUE(frame.intersection(titleInk).isEmpty()) << part;
  }
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(
      platform::ui::snapshot(folder / (std::string("EditMenuTutorial-") + GetParam() + ".png")));

  // A tap anywhere closes it and marks the step as shown; it is not offered again.
  ASSERT_TRUE(app().tapAt(overlay, {10, 10}));
  app().advance(0.5);
  EXPECT_FALSE(shownOverlay(app()));
  EXPECT_TRUE(defaults->boolForKey("TUTORIAL_OVERLAY_EDIT"));
  EXPECT_FALSE(screen->currentTutorialOverlayItem);
  postNotification(notificationname::menuDismissed());
  app().advance(0.5);
  EXPECT_FALSE(shownOverlay(app()));

  // In edit mode the rows show their reorder controls; one leaving the display offers the drag
  // step, pointing at it with square corners.
  ASSERT_TRUE(app().tap(screen->rightButton()));
  app().advance(0.5);
  overlay = shownOverlay(app());
  ASSERT_TRUE(overlay);
  ASSERT_TRUE(screen->dragMenuView);
  EXPECT_EQ(screen->dragMenuView->className(), "TableViewCellReorderControl");
  EXPECT_EQ(screen->currentTutorialOverlayItem->name, "TUTORIAL_OVERLAY_DRAG_MENU");
  EXPECT_EQ(screen->currentTutorialOverlayItem->cornerRadius, 0);
  EXPECT_EQ(overlay->visibleFrame.size, screen->dragMenuView->bounds().size);
  EXPECT_TRUE(platform::ui::snapshot(folder /
                                     (std::string("EditMenuDragTutorial-") + GetParam() + ".png")));
  ASSERT_TRUE(app().tapAt(overlay, {10, 10}));
  app().advance(0.5);
  EXPECT_TRUE(defaults->boolForKey("TUTORIAL_OVERLAY_DRAG_MENU"));
  screen->tableView->reloadData();
  app().advance(0.5);
  EXPECT_FALSE(shownOverlay(app()));
}

TEST_P(EditMenuTest, TheTutorialManagerOffersTheStepOfTheModeUnlessShown) {
  auto& manager = EditMenuTutorialManager::shared();
  struct Case {
    bool editMode;
    bool onlyUnseen;
    bool marked;
    const char* expected;
  } cases[] = {{false, true, false, "TUTORIAL_OVERLAY_EDIT"},
               {true, true, false, "TUTORIAL_OVERLAY_DRAG_MENU"},
               {true, true, true, nullptr},
               {true, false, true, "TUTORIAL_OVERLAY_DRAG_MENU"}};
  for (const auto& c : cases) {
    const std::string key = c.editMode ? "TUTORIAL_OVERLAY_DRAG_MENU" : "TUTORIAL_OVERLAY_EDIT";
    platform::UserDefaults::standard()->setBool(c.marked, key);
    manager.editModeEnabled = c.editMode;
    auto steps = manager.prepareOverlays(c.onlyUnseen);
    if (!c.expected) {
      EXPECT_FALSE(steps) << key;
      continue;
    }
    ASSERT_TRUE(steps) << key;
    ASSERT_EQ(steps->size(), 1u);
    EXPECT_EQ(steps->front().name, c.expected);
    EXPECT_EQ(steps->front().serialNumber, 0);
  }
}

TEST(MenuStoryBoardTest, ScenesConnectEveryOutlet) {
  platform::ui::AppHarness harness;
  registerAppClasses();
  EXPECT_EQ(platform::ui::Storyboard::named("MenuStoryBoard")->lint(), std::vector<std::string>{});
  EXPECT_EQ(platform::ui::Storyboard::nibNamed("MenuCollectionViewCell")->lint(),
            std::vector<std::string>{});
  platform::testing::resetAll();
}

INSTANTIATE_TEST_SUITE_P(Phones, SideMenuTest, ::testing::Values("phone-notch", "phone-small"));
INSTANTIATE_TEST_SUITE_P(Phones, EditMenuTest, ::testing::Values("phone-notch", "phone-small"));

}  // namespace
}  // namespace apptest::sidemenutest
