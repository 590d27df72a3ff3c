#include "tabs/DashboardTabBarViewController.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "base/NotificationExtensions.h"
#include "insights/InsightsNavigation.h"
#include "logging/LogManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/AppIconsManager.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/UserFeatureChecks.h"
#include "reports/CareTeamManager.h"
#include "reports/DailyReportManager.h"
#include "rewards/RewardsBenefitsViewController.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "screen/ThemeUtility.h"
#include "tabs/MenuViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/SharedConstants.h"
#include "ui/TopViewController.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"

namespace vantaline {

std::vector<Menu> primaryMenuEntries(const std::vector<Menu>& list,
                                     const std::string& rootViewController) {
  std::vector<Menu> out;
  for (const auto& entry : list)
    if (entry.isPrimary && entry.rootViewController == rootViewController)
      out.push_back(entry);
  return out;
}

int DashboardTabBarViewController::lastSelectedTabIndex = 0;
// No side-menu entry is chosen until the user chooses one.
int DashboardTabBarViewController::lastSelectedMenuIndex = -1;

namespace tabbar {

// The last choice is the process's: each test starts as a fresh process does.
const bool kLastChoiceReset = [] {
  platform::testing::registerReset("vantaline.DashboardTabBarLastChoice", [] {
    DashboardTabBarViewController::lastSelectedTabIndex = 0;
    DashboardTabBarViewController::lastSelectedMenuIndex = -1;
  });
  return true;
}();

constexpr const char* kMedicationClass = "MedicationViewController";
constexpr const char* kMenuScreenName = "MENU_SCREEN";
// The title colour of a tab that is not selected; the "More" button takes it while it is not
// selected, so that the selected tab alone stands out.
constexpr const char* kUnselectedTitleColor = "#7B92AA";

std::shared_ptr<platform::ui::ViewController> rootOf(
    const std::shared_ptr<platform::ui::ViewController>& tab) {
  if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(tab))
    return navigation->viewControllers().empty() ? nullptr : navigation->viewControllers().front();
  return tab;
}

FeatureType navigationLayout() {
  return RegionAppDisplaySettingsConfiguration::selected()->navigationFeature;
}

platform::graphics::Color hex(const std::string& text) {
  return colorFromHexString(text, 1);
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The app's appearance forced right to left (set with the app's language), or a right-to-left
// layout of every view.
bool rightToLeft() {
  return platform::ui::View::defaultSemanticContentAttribute() ==
             platform::ui::SemanticContentAttribute::forceRightToLeft ||
         platform::ui::View::defaultLayoutDirection() ==
             platform::ui::UserInterfaceLayoutDirection::rightToLeft;
}

bool onPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

// The key window's bottom safe-area inset; 0 without a key window.
double keyWindowBottomInset() {
  auto window = platform::ui::Application::shared().keyWindow();
  return window ? window->safeAreaInsetsOfScreen().bottom : 0;
}

bool hasPrimary(const std::vector<Menu>& list, const std::string& rootViewController) {
  return !primaryMenuEntries(list, rootViewController).empty();
}

// The analytics action of a screen opened from the menu, by its class; "" for none.
std::string actionForScreen(const std::string& className) {
  static const std::pair<const char*, const char*> table[] = {
      {"RemindersViewController", "REMINDERS_MENU_ACTION"},
      {"HelpViewController", "HELP_MENU_ACTION"},
      {"ProfileViewController", "PROFILE_MENU_ACTION"},
      {"PremiumReportInfoViewController", "PREMIUM_REPORT_MENU_ACTION"},
      {"HistoricInsightViewController", "HISTORIC_INSIGHT_MENU_ACTION"},
      {"ShopViewController", "SHOP_MENU_ACTION"},
      {"HeartEducationViewController", "HEART_EDUCATION_MENU_ACTION"},
      {"CardiogramViewController", "SIVARO_MENU_ACTION"}};
  for (auto [name, action] : table)
    if (className == name)
      return action;
  return "";
}

void track(const std::string& action, const std::string& screen) {
  WQAnalytics::shared().trackAction(action, screen, {});
}

std::shared_ptr<platform::ui::ViewController> instantiate(const Menu& entry) {
  return platform::ui::Storyboard::named(entry.storyBoard)
      ->instantiateViewController(entry.rootViewController);
}

// The view of one tab: its image, its title and its badge.
class TabItemView : public platform::ui::View {
 public:
  std::shared_ptr<platform::ui::Label> title = std::make_shared<platform::ui::Label>();
  std::shared_ptr<platform::ui::Label> badge = std::make_shared<platform::ui::Label>();
  std::shared_ptr<platform::ui::ImageView> icon = std::make_shared<platform::ui::ImageView>();

  TabItemView() {
    title->setTextAlignment(platform::graphics::TextAlignment::center);
    badge->setTextAlignment(platform::graphics::TextAlignment::center);
    badge->setBackgroundColor(hex("#E5243B"));
    badge->setTextColor(hex("#ffffff"));
    badge->setFont(appFont(FontStyle::bold, 11));
    badge->layer()->cornerRadius = 9;
    badge->setClipsToBounds(true);
    addSubview(icon);
    addSubview(title);
    addSubview(badge);
  }
  // The picture and the title on the bar's item lines, which the "More" button shares.
  void layoutSubviews() override {
    auto b = bounds();
    icon->setFrame(platform::ui::TabBarController::itemPictureFrame(b, {24, 24}));
    title->setFrame(platform::ui::TabBarController::itemTitleFrame(b, title->font()));
    badge->setFrame(
        {b.size.width / 2 + 6, 2, 18 + 6.0 * std::max<double>(0, badge->text().size() - 1.0), 18});
  }
};

}  // namespace tabbar

DashboardTabBarViewController::DashboardTabBarViewController() {
  disableTabIndex = tabbar::navigationLayout() == FeatureType::STANDARD ? -1 : 4;
}

DashboardTabBarViewController::~DashboardTabBarViewController() {
  if (themeObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(themeObserver_);
  if (activeObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(activeObserver_);
}

// ---------------------------------------------------------------------------------------------
// Lookups

std::optional<size_t> DashboardTabBarViewController::tabIndex(
    const std::string& rootClassName) const {
  const auto& tabs = viewControllers();
  for (size_t i = 0; i < tabs.size(); ++i) {
    auto root = tabbar::rootOf(tabs[i]);
    if (root && root->className() == rootClassName)
      return i;
  }
  return std::nullopt;
}

bool DashboardTabBarViewController::selectTab(const std::string& rootClassName) {
  auto index = tabIndex(rootClassName);
  if (!index)
    return false;
  setSelectedIndex(*index);
  return true;
}

std::shared_ptr<platform::ui::ViewController> DashboardTabBarViewController::tabRoot(
    const std::string& rootClassName) const {
  auto index = tabIndex(rootClassName);
  return index ? tabbar::rootOf(viewControllers()[*index]) : nullptr;
}

const std::vector<Menu>& DashboardTabBarViewController::tabBarItems() {
  if (!tabBarItems_)
    tabBarItems_ = menuViewModel.menuItems(false);
  return *tabBarItems_;
}

const std::vector<Menu>& DashboardTabBarViewController::menuItems() {
  if (!menuItems_)
    menuItems_ = menuViewModel.menuItems(true);
  return *menuItems_;
}

std::string DashboardTabBarViewController::rootViewController(const std::string& forId) {
  for (const auto& entry : tabBarItems())
    if (tabbar::lower(entry.id) == tabbar::lower(forId))
      return entry.rootViewController;
  return "";
}

std::string DashboardTabBarViewController::localizedTabTitle(const std::string& forId) {
  for (const auto& entry : tabBarItems())
    if (tabbar::lower(entry.id) == tabbar::lower(forId))
      return localized(entry.screenTitle);
  return "";
}

std::optional<size_t> DashboardTabBarViewController::menuIndex(const std::string& name,
                                                               bool inTabs) {
  if (inTabs) {
    const auto& tabs = viewControllers();
    for (size_t i = 0; i < tabs.size(); ++i) {
      if (!std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs[i]))
        continue;
      auto root = tabbar::rootOf(tabs[i]);
      if (root && (root->storyboardIdentifier().empty() ? root->className()
                                                        : root->storyboardIdentifier()) == name)
        return i;
    }
    return std::nullopt;
  }
  const auto& list = menuItems();
  for (size_t i = 0; i < list.size(); ++i)
    if (tabbar::lower(list[i].rootViewController) == tabbar::lower(name))
      return i;
  return std::nullopt;
}

std::shared_ptr<platform::ui::NavigationController>
DashboardTabBarViewController::selectedNavigation() const {
  return std::dynamic_pointer_cast<BaseNavigationController>(selectedViewController());
}

// ---------------------------------------------------------------------------------------------
// Building the tabs

std::shared_ptr<platform::ui::NavigationController> DashboardTabBarViewController::tabNavigation(
    const std::shared_ptr<platform::ui::ViewController>& screen,
    const std::string& screenTitle) {
  screen->setTitle(screenTitle);
  auto navigation = BaseNavigationController::make(screen);
  auto bar = navigation->navigationBar();
  bar->barTintColor = tabbar::hex("#ffffff");
  bar->shadowImage = platform::graphics::Image();
  bar->backgroundImage = platform::graphics::Image();
  bar->titleTextAttributes = {WQFonts::latoRegular15(), tabbar::hex("#0A1F44")};
  return navigation;
}

std::shared_ptr<platform::ui::ViewController>
DashboardTabBarViewController::buildTab(const Menu& entry, size_t position, bool regionImages) {
  const bool placeholder = static_cast<int>(position) == disableTabIndex;
  const std::string title = placeholder ? "" : localized(entry.name);
  const std::string screenTitle = placeholder ? "" : localized(entry.screenTitle);
  auto navigation = tabNavigation(tabbar::instantiate(entry), screenTitle);
  auto& item = navigation->tabBarItem();
  item.title = title;
  item.tag = static_cast<int>(position);
  if (!placeholder) {
    // The first build prefers the region's own pictures of the tab bar.
    auto image = [regionImages](const std::string& name) {
      return regionImages ? AppIconsManager::shared().image(name, RegionImageFolder::tabBar)
                          : platform::ui::imageNamed(name);
    };
    item.image = image(entry.deselectedImage);
    item.selectedImage = image(entry.image);
  }
  item.isEnabled = !placeholder;
  return navigation;
}

void DashboardTabBarViewController::setUpTabs() {
  applyTabBarColors();
  if (tabBarConfigs) {
    std::vector<std::shared_ptr<platform::ui::ViewController>> list;
    for (size_t p = 0; p < tabBarConfigs->size(); ++p) {
      const Menu& entry = (*tabBarConfigs)[p];
      if (entry.isEnabled)
        list.push_back(buildTab(entry, p, true));
    }
    if (list.empty())
      LogManager::addError(
          platform::Error("TabBarItemError", 0,
                          platform::Value(platform::Dictionary{
                              {"errorCode", platform::Value("TAB_BAR_ITEM_NIL")},
                              {"message", platform::Value("Tab bar item is nil for view "
                                                          "controller at index ")}})),
          "");
    setViewControllers(list, false);
  }
  layoutTabItems();
  styleMoreNavigationController();
}

void DashboardTabBarViewController::rebuildTabs() {
  tabBarConfigs = menuViewModel.tabBarConfigs(disableTabIndex);
  if (viewControllers().empty()) {
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    platform::DispatchQueue::main()->async([weak] {
      if (auto self = std::dynamic_pointer_cast<DashboardTabBarViewController>(weak.lock()))
        self->setUpTabs();
    });
    return;
  }
  auto old = viewControllers();
  // The placeholder keeps its stack (what the side menu opened there); an old list without a tab
  // at its position gets a new placeholder.
  std::shared_ptr<platform::ui::ViewController> oldPlaceholder;
  if (disableTabIndex >= 0 && static_cast<size_t>(disableTabIndex) < old.size()) {
    oldPlaceholder = old[static_cast<size_t>(disableTabIndex)];
    old.erase(old.begin() + disableTabIndex);
  }
  setViewControllers({}, false);
  tabBarItems_ = menuViewModel.menuItems(false);
  menuItems_ = menuViewModel.menuItems(true);
  std::vector<std::shared_ptr<platform::ui::ViewController>> list;
  for (size_t p = 0; p < tabBarConfigs->size(); ++p) {
    const Menu& entry = (*tabBarConfigs)[p];
    if (static_cast<int>(p) == disableTabIndex) {
      list.push_back(oldPlaceholder ? oldPlaceholder : buildTab(entry, p, false));
      continue;
    }
    std::shared_ptr<platform::ui::ViewController> kept;
    for (const auto& tab : old) {
      if (!std::dynamic_pointer_cast<BaseNavigationController>(tab))
        continue;
      auto root = tabbar::rootOf(tab);
      if (root && root->className() == entry.rootViewController) {
        kept = tab;
        break;
      }
    }
    if (kept) {
      old.erase(std::find(old.begin(), old.end(), kept));
      list.push_back(kept);
    } else if (entry.isEnabled) {
      auto tab = buildTab(entry, p, false);
      // The entry's key, not its shown title: that is the user's language's word.
      if (tabbar::lower(entry.screenTitle) == "medication")
        tab->tabBarItem().badgeValue = medicationBadgesCount;
      list.push_back(tab);
    }
  }
  setViewControllers(list, false);
  styleMoreNavigationController();
  deselectMoreMenuButton();
  updateTabBarUI();
  setSelectedTitleColor("#ffffff");
}

void DashboardTabBarViewController::styleMoreNavigationController() {
  auto more = moreListViewController();
  if (!more)
    return;
  more->view()->setTintColor(tabbar::hex("#7B92AA"));
  if (auto* navigation = more->navigationController())
    navigation->navigationBar()->titleTextAttributes = {WQFonts::latoRegular15(),
                                                        tabbar::hex("#0A1F44")};
}

void DashboardTabBarViewController::showDailyReport() {
  DailyReportManager::shared().showDailyReport();
}

void DashboardTabBarViewController::applyTabBarColors() {
  if (tabBar_)
    tabBar_->setBackgroundColor(tabbar::hex("#ffffff"));
}

// ---------------------------------------------------------------------------------------------
// View and layout

void DashboardTabBarViewController::viewDidLoad() {
  TabBarController::viewDidLoad();
  const auto& screen = platform::ui::Screen::main();
  if (screen.nativeBounds().size.height == 1136)
    tabBarTitleFontSize = 9;
  else
    tabBarTitleFontSize = screen.nativeScale() > screen.scale() ? 10 : 11;
  tabBar_ = std::make_shared<platform::ui::View>();
  selectionIndicator_ = std::make_shared<platform::ui::View>();
  selectionIndicator_->setBackgroundColor(tabbar::hex("#0168B5"));
  tabBar_->addSubview(selectionIndicator_);
  view()->addSubview(tabBar_);
  std::weak_ptr<platform::ui::ViewController> weakSelf = weak_from_this();
  // The rewards screen the introduction opens is the one the rewards entry shows afterwards.
  rewardsScreenRegistrar() =
      [weakSelf](const std::shared_ptr<platform::ui::ViewController>& screen) {
        if (auto self = std::static_pointer_cast<DashboardTabBarViewController>(weakSelf.lock()))
          self->rewardsViewController = screen;
      };
  setDelegate(
      std::dynamic_pointer_cast<platform::ui::TabBarControllerDelegate>(shared_from_this()));
  // Tabs set before the view loaded stay; otherwise the menu list builds them.
  if (viewControllers().empty()) {
    tabBarConfigs = menuViewModel.tabBarConfigs(disableTabIndex);
    setUpTabs();
  }
  themeObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      notificationname::themeChange(), [weakSelf](const platform::Notification&) {
        if (auto self = std::dynamic_pointer_cast<DashboardTabBarViewController>(weakSelf.lock())) {
          ThemeUtility::applyTabBarTheme(*self->view(), *self);
          self->applyTabBarColors();
        }
      });
  if (tabbar::navigationLayout() == FeatureType::EXTENDED)
    addMoreMenuButton();
  updateTabBarUI();
}

void DashboardTabBarViewController::viewWillAppear(bool animated) {
  TabBarController::viewWillAppear(animated);
  ThemeUtility::applyTabBarTheme(*view(), *this);
  ThemeUtility::addThemeObservers(view());
  postNotification(notificationname::themeChange());
  recountMedicationBadge();
  std::weak_ptr<platform::ui::ViewController> weakSelf = weak_from_this();
  activeObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      "NSExtensionHostDidBecomeActiveNotification", [weakSelf](const platform::Notification&) {
        if (auto self = std::dynamic_pointer_cast<DashboardTabBarViewController>(weakSelf.lock()))
          self->refreshMedicationBadge(false);
      });
}

void DashboardTabBarViewController::viewWillDisappear(bool animated) {
  TabBarController::viewWillDisappear(animated);
  ThemeUtility::removeThemeObservers(view());
  if (activeObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(activeObserver_);
  activeObserver_.reset();
}

void DashboardTabBarViewController::viewWillLayoutSubviews() {
  TabBarController::viewWillLayoutSubviews();
  updateTabBarUI();
}

bool DashboardTabBarViewController::shouldAutorotate() {
  auto tab = selectedViewController();
  if (tab && !tab->children().empty())
    return tab->children().back()->shouldAutorotate();
  return TabBarController::shouldAutorotate();
}

platform::ui::InterfaceOrientationMask
DashboardTabBarViewController::supportedInterfaceOrientations() {
  auto tab = selectedViewController();
  if (tab && !tab->children().empty())
    return tab->children().back()->supportedInterfaceOrientations();
  return TabBarController::supportedInterfaceOrientations();
}

void DashboardTabBarViewController::resetViewFrame() {
  const auto screen = platform::ui::Screen::main().bounds();
  const platform::graphics::Rect frame(0, tabbarTopMargin, screen.size.width,
                                       screen.size.height - tabbarTopMargin);
  if (!(view()->frame() == frame))
    view()->setFrame(frame);
}

std::shared_ptr<platform::ui::View> DashboardTabBarViewController::tabItemView(size_t index) const {
  return index < itemViews_.size() ? itemViews_[index] : nullptr;
}

void DashboardTabBarViewController::updateTabBarUI() {
  if (!tabBar_)
    return;
  resetViewFrame();
  const auto frame = view()->frame();
  if (!defaultTabBarHeight_)
    defaultTabBarHeight_ =
        TabBarController::tabBarHeight + platform::ui::Screen::main().safeAreaInsets().bottom;
  const double h = *defaultTabBarHeight_ < REQUIRED_TABBAR_HEIGHT ? REQUIRED_TABBAR_HEIGHT
                                                                  : *defaultTabBarHeight_;
  tabBar_->setFrame({-2, frame.size.height - h, frame.size.width + 4, h});
  // A full-screen graph hides the bar; a turn fades it until the turn ends.
  tabBar_->setHidden(isTabBarHidden);
  tabBar_->setAlpha(tabBarAlpha);
  view()->bringSubviewToFront(tabBar_.get());
  showsSelectionIndicator_ =
      !viewControllers().empty() && static_cast<int>(selectedIndex()) != disableTabIndex;
  if (!viewControllers().empty() && static_cast<int>(selectedIndex()) == disableTabIndex &&
      static_cast<size_t>(disableTabIndex) < viewControllers().size())
    viewControllers()[static_cast<size_t>(disableTabIndex)]->tabBarItem().title = "";
  if (tabBarHeight != h) {
    tabBarHeight = h;
    view()->setNeedsLayout();
  }
  layoutTabItems();
  // The platform makes its "More" list when it is first shown.
  styleMoreNavigationController();
}

double DashboardTabBarViewController::tabBarRoom() const {
  return tabBar_ && tabBarHeight > 0 ? tabBarHeight : TabBarController::tabBarRoom();
}

void DashboardTabBarViewController::layoutTabItems() {
  if (!tabBar_)
    return;
  const auto& tabs = viewControllers();
  const size_t shown = std::min(tabs.size(), maximumVisibleTabs);
  // Each layout pass redraws the items in place: a finger that landed on an item before the
  // pass (a badge refresh, a change of the screen shown) still chooses its tab when it lifts.
  // The items are made afresh only when their number changes.
  if (itemViews_.size() != shown) {
    for (auto& v : itemViews_)
      v->removeFromSuperview();
    itemViews_.clear();
  }
  if (shown == 0) {
    selectionIndicator_->setHidden(true);
    return;
  }
  const bool fresh = itemViews_.empty();
  const double width = tabBar_->bounds().size.width / static_cast<double>(shown);
  // A right-to-left bar is the mirror image: the first tab at the right, the last (the "More"
  // slot, under the more-menu button) at the left.
  const bool rtl = tabbar::rightToLeft();
  auto slot = [&](size_t i) { return static_cast<double>(rtl ? shown - 1 - i : i); };
  const double itemHeight = std::min(tabBar_->bounds().size.height, REQUIRED_TABBAR_HEIGHT);
  // One item looks selected at a time: the "More" button while it is drawn selected (the side
  // menu is open, or shows its choice), the platform's "More" slot while its list is shown, the
  // selected tab otherwise.
  // A screen chosen from that list lights the "More" slot too: it has no slot of its own.
  const size_t moreSlotIndex = maximumVisibleTabs - 1;
  const bool moreListShown = isShowingMoreList() && shown == maximumVisibleTabs;
  const bool underMore = hasMoreTab() && selectedIndex() >= moreSlotIndex;
  const bool tabLooksSelected = showsSelectionIndicator_ && !moreMenuButtonSelected_;
  const size_t looksSelected = moreListShown || underMore ? moreSlotIndex : selectedIndex();
  for (size_t i = 0; i < shown; ++i) {
    auto& item = tabs[i]->tabBarItem();
    const bool placeholder = static_cast<int>(i) == disableTabIndex;
    const bool selected = tabLooksSelected && i == looksSelected;
    auto cell = fresh ? std::make_shared<tabbar::TabItemView>()
                      : std::static_pointer_cast<tabbar::TabItemView>(itemViews_[i]);
    cell->setFrame({width * slot(i), 0, width, itemHeight});
    // The fifth slot of a longer list is the platform's "More" unless the placeholder holds it.
    const bool moreSlot = hasMoreTab() && i == moreSlotIndex && !placeholder;
    cell->title->setText(moreSlot ? localized("help_faq_more") : item.title);
    if (placeholder) {
      cell->title->setTextColor(platform::graphics::Color::clear());
      cell->title->setFont(appFont(FontStyle::bold, 11));
    } else if (selected) {
      cell->title->setTextColor(tabbar::hex(selectedTitleColor_));
      cell->title->setFont(appFont(FontStyle::bold, 11));
    } else {
      cell->title->setTextColor(tabbar::hex(tabbar::kUnselectedTitleColor));
      cell->title->setFont(appFont(FontStyle::bold, tabBarTitleFontSize));
    }
    cell->badge->setText(item.badgeValue.value_or(""));
    cell->badge->setHidden(!item.badgeValue);
    // The "More" slot shows the More picture, not that of the fifth tab it stands in for.
    if (moreSlot)
      cell->icon->setImage(platform::ui::imageNamed(selected ? "MoreSelected" : "MoreUnselected"));
    else
      cell->icon->setImage(selected ? item.selectedImage : item.image);
    // The placeholder names no picture: no empty picture frame under the "More" button.
    cell->icon->setHidden(!cell->icon->image() || cell->icon->image()->isEmpty());
    cell->setNeedsLayout();
    // A finger on an item chooses its tab as the platform's bar does; the placeholder takes no
    // touch, and the "More" slot's own button lies over its item.
    cell->setUserInteractionEnabled(!placeholder);
    if (fresh && !placeholder) {
      std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
      cell->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
          [weak, i](platform::ui::GestureRecognizer&) {
            if (auto self = std::dynamic_pointer_cast<DashboardTabBarViewController>(weak.lock()))
              self->userSelectTab(i);
          }));
    }
    if (fresh) {
      tabBar_->insertSubviewAbove(cell, selectionIndicator_.get());
      itemViews_.push_back(cell);
    }
  }
  selectionIndicator_->setHidden(!tabLooksSelected || looksSelected >= shown);
  selectionIndicator_->setFrame({std::round(width) * slot(std::min(looksSelected, shown - 1)), 0,
                                 std::round(width), tabBar_->bounds().size.height});
  if (moreMenuButtonView)
    tabBar_->bringSubviewToFront(moreMenuButtonView.get());
  // The "More" button draws its picture and title on the item lines of the slot it covers.
  if (moreMenuButton)
    moreMenuButton->setTabBarItemSlot(tabBar_, itemViews_[shown - 1]->frame());
}

// ---------------------------------------------------------------------------------------------
// More-menu button and side menu

void DashboardTabBarViewController::addMoreMenuButton() {
  if (!tabBar_)
    return;
  if (tabBar_->viewWithTag(moreMenuButtonTagValue)) {
    tabBar_->bringSubviewToFront(moreMenuButtonView.get());
    return;
  }
  const size_t count = std::min(viewControllers().size(), maximumVisibleTabs);
  if (count == 0)
    return;
  updateTabBarUI();
  const double barWidth = tabBar_->bounds().size.width;
  const double w = barWidth / static_cast<double>(count);
  const double g = std::round(w);
  const double h = tabBar_->bounds().size.height;
  const bool rtl = tabbar::rightToLeft();
  platform::graphics::Rect container;
  if (tabbar::keyWindowBottomInset() > 0)
    container = rtl ? platform::graphics::Rect(0, 0, w, 2 * h + 5)
                    : platform::graphics::Rect(barWidth - g, 0, w, 2 * h);
  else
    container = rtl ? platform::graphics::Rect(2, 0, w, h)
                    : platform::graphics::Rect(barWidth - g, 0, g, h);
  moreMenuButtonView = std::make_shared<platform::ui::View>(container);
  moreMenuButtonView->setBackgroundColor(tabbar::hex("#ffffff"));
  moreMenuButtonView->setTag(moreMenuButtonTagValue);
  tabBar_->addSubview(moreMenuButtonView);
  // On a tablet the button keeps its frame until moreMenuButtonResize().
  if (!moreMenuButton || !tabbar::onPad())
    moreMenuButton = std::make_shared<platform::ui::Button>(
        tabbar::onPad() ? platform::graphics::Rect()
                        : platform::graphics::Rect(0, 0, container.width(), container.height()));
  std::weak_ptr<platform::ui::ViewController> weakSelf = weak_from_this();
  moreMenuButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weakSelf](platform::ui::Control&) {
        if (auto self = std::dynamic_pointer_cast<DashboardTabBarViewController>(weakSelf.lock()))
          self->moreMenuButtonClicked();
      },
      "moreMenuButtonClicked");
  moreMenuButton->setImage(platform::ui::imageNamed("MoreUnselected"));
  moreMenuButton->setTitle(localized("help_faq_more"));
  moreMenuButton->setUserInteractionEnabled(true);
  moreMenuButton->titleLabel()->setFont(appFont(FontStyle::bold, tabBarTitleFontSize));
  layoutMoreMenuButtonContent(*moreMenuButton);
  moreMenuButton->setTitleColor(tabbar::hex(tabbar::kUnselectedTitleColor));
  moreMenuButtonView->addSubview(moreMenuButton);
  layoutTabItems();
}

void DashboardTabBarViewController::layoutMoreMenuButtonContent(platform::ui::Button& button) {
  using platform::ui::EdgeInsets;
  const auto image = button.imageView()->intrinsicContentSize();
  const double a = std::max(0.0, image.width);
  const double ih = std::max(0.0, image.height);
  const double t = button.currentTitle().empty()
                       ? 0
                       : std::max(0.0, button.titleLabel()->intrinsicContentSize().height);
  const double b = -(ih + 5);
  const bool rtl = tabbar::rightToLeft();
  const bool pad = tabbar::onPad();
  EdgeInsets title, picture;
  if (tabbar::keyWindowBottomInset() > 0) {
    title = {-32, -a, b, 0};
    picture = {-52, a + 5, 0, 0};
    if (rtl) {
      title = {-32, a + 5, b, -15};
      picture = {-52, 0, 0, 0};
    }
    if (pad) {
      title = {10, -(a + 45), b, 0};
      picture = {-t, a + 5, 0, 0};
    }
  } else {
    title = {10, -a, b, 0};
    picture = {-(t - 4), a + 5, 0, 0};
    if (rtl) {
      title = {10, a + 15, b, -5};
      picture = {-(t - 4), 0, 0, 0};
    }
    if (pad) {
      title = {10, -(a + 45), b, 0};
      picture = {-t, a + 5, 0, 0};
    }
    if (pad && rtl) {
      title = {0, a + 30, b, 0};
      picture = {t * 0.5 - 4, a + 50, 0, 0};
    }
  }
  button.titleEdgeInsets = title;
  button.imageEdgeInsets = picture;
  button.setNeedsLayout();
}

void DashboardTabBarViewController::moreMenuButtonResize() {
  if (!tabBar_ || !moreMenuButtonView || viewControllers().empty())
    return;
  const size_t count = std::min(viewControllers().size(), maximumVisibleTabs);
  const double barWidth = tabBar_->bounds().size.width;
  const double slot = barWidth / static_cast<double>(count);
  const double w = std::round(slot);
  const double h = tabBar_->bounds().size.height;
  const bool rtl = tabbar::rightToLeft();
  // Over the bar's last slot from its start, flush with the outer edge: the bar lays a tablet's
  // tabs out in equal slots as a phone's, so a container reaching past the edge would light only
  // part of the slot.
  moreMenuButtonView->setFrame({rtl ? 0 : barWidth - slot, 0, w, h});
  if (moreMenuButton)
    moreMenuButton->setFrame({0, 0, w, h});
}

void DashboardTabBarViewController::moreMenuButtonClicked() {
  tabbar::track("PLUS_MENU_BUTTON_ACTION", "MAIN_TAB_BAR");
  // The care-team screen keeps the user while it has unsaved edits (it shows its pop-up).
  if (CareTeamManager::shared().hasUnsavedCareTeamChanges())
    return;
  setSelectedTitleColor("#0168B5");
  showsSelectionIndicator_ = false;
  moreMenuButtonActionWithMenuItemSelected(false);
}

void DashboardTabBarViewController::moreMenuButtonActionWithMenuItemSelected(
    bool menuItemSelected) {
  isMoreMenuButtonActive = !isMoreMenuButtonActive;
  if (!isMoreMenuButtonActive) {
    restoreSelectionAfterMenu(menuItemSelected);
    selectMoreMenuButton();
    auto top = topMostViewController(shared_from_this());
    if (top && top.get() != this)
      top->dismiss(true, [] { postNotification(notificationname::menuDismissed()); });
    return;
  }
  setSelectedTitleColor("#0168B5");
  selectMoreMenuButton();
  auto menu = platform::ui::Storyboard::named("MenuStoryBoard")
                  ->instantiate<MenuViewController>("MenuViewController");
  if (!menu)
    return;
  menu->modalPresentationStyle = platform::ui::ModalPresentationStyle::overFullScreen;
  menu->delegate = std::static_pointer_cast<DashboardTabBarViewController>(shared_from_this());
  auto top = topMostViewController(shared_from_this());
  auto* topNavigation = top ? top->navigationController() : nullptr;
  auto tint = topNavigation ? topNavigation->navigationBar()->barTintColor : std::nullopt;
  menu->showBlueNavigationBarOnDismiss = tint && *tint == tabbar::hex("#0168B5");
  if (menu->menuCollectionView) {
    menu->menuCollectionView->collectionViewLayout()->invalidateLayout();
    menu->menuCollectionView->reloadData();
  }
  (top ? top : shared_from_this())->present(menu, true);
}

void DashboardTabBarViewController::sideMenuClosedWithoutChoice() {
  setSelectedTitleColor("#FFFFFF");
  deselectMoreMenuButton();
  restoreSelectionAfterMenu(false);
  isMoreMenuButtonActive = !isMoreMenuButtonActive;
}

void DashboardTabBarViewController::sideMenuClosedWithChoice() {
  if (disableTabIndex >= 0)
    lastIndexSelectedBeforeMenu = static_cast<size_t>(disableTabIndex);
  moreMenuButtonActionWithMenuItemSelected(true);
}

void DashboardTabBarViewController::sideMenuDisappeared() {
  // Left without its own close: the "More" button would stay lit over the tab shown again, and
  // its next tap would close a menu that is not there.
  if (isMoreMenuButtonActive)
    sideMenuClosedWithoutChoice();
}

void DashboardTabBarViewController::restoreSelectionAfterMenu(bool menuItemSelected) {
  if (menuItemSelected) {
    if (disableTabIndex >= 0)
      setSelectedIndex(static_cast<size_t>(disableTabIndex));
  } else {
    setSelectedIndex(lastIndexSelectedBeforeMenu);
  }
  updateTabBarUI();
  auto self = std::static_pointer_cast<DashboardTabBarViewController>(shared_from_this());
  platform::DispatchQueue::main()->asyncAfter(0.5, [self] { self->recountMedicationBadge(); });
}

void DashboardTabBarViewController::selectMoreMenuButton() {
  if (!moreMenuButtonView || !moreMenuButton)
    return;
  moreMenuButtonView->setBackgroundColor(tabbar::hex("#0168B5"));
  moreMenuButton->setTitleColor(tabbar::hex("#ffffff"));
  moreMenuButton->setTintColor(platform::graphics::Color::clear());
  moreMenuButton->setImage(platform::ui::imageNamed("MoreSelected"));
  moreMenuButtonSelected_ = true;
  layoutTabItems();
}

void DashboardTabBarViewController::deselectMoreMenuButton() {
  if (!moreMenuButtonView || !moreMenuButton)
    return;
  moreMenuButtonView->setBackgroundColor(tabbar::hex("#ffffff"));
  moreMenuButton->setTitleColor(tabbar::hex(tabbar::kUnselectedTitleColor));
  moreMenuButton->setTintColor(platform::graphics::Color::clear());
  moreMenuButton->setImage(platform::ui::imageNamed("MoreUnselected"));
  moreMenuButtonSelected_ = false;
  layoutTabItems();
}

void DashboardTabBarViewController::setSelectedTitleColor(const std::string& hex) {
  selectedTitleColor_ = hex;
  layoutTabItems();
}

void DashboardTabBarViewController::setSelectedTitlesWhite() {
  setSelectedTitleColor("#ffffff");
}

const std::vector<Menu>& DashboardTabBarViewController::rebuildMenuItems() {
  menuItems_ = menuViewModel.menuItems(true);
  return *menuItems_;
}

// ---------------------------------------------------------------------------------------------
// Tab selection and opening screens

void DashboardTabBarViewController::didSelect(platform::ui::TabBarController&,
                                              platform::ui::ViewController& tab) {
  const auto& tabs = viewControllers();
  for (size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i].get() == &tab)
      return tabBarDidSelectItem(i);
}

void DashboardTabBarViewController::tabBarDidSelectItem(size_t index) {
  if (CareTeamManager::shared().hasUnsavedCareTeamChanges())
    return;
  if (tabbar::navigationLayout() == FeatureType::EXTENDED && index < viewControllers().size()) {
    auto self = std::static_pointer_cast<DashboardTabBarViewController>(shared_from_this());
    if (tabbar::lower(viewControllers()[index]->tabBarItem().title) ==
        tabbar::lower(localized("Medication")))
      platform::DispatchQueue::main()->asyncAfter(0.5,
                                                  [self] { self->resetMedicationBadgeFlag(); });
    if (auto navigation = selectedNavigation())
      navigation->popToRootViewController(false);
    lastIndexSelectedBeforeMenu = index;
    setSelectedIndex(index);
    lastSelectedTabIndex = static_cast<int>(selectedIndex());
    lastSelectedMenuIndex = -1;
    showsSelectionIndicator_ = true;
    updateTabBarUI();
    postNotification(notificationname::dashboardTabbarOptionChange());
    const auto& items = tabBarItems();
    if (tabbar::hasPrimary(items, "RewardsBenefitsViewController") &&
        menuIndex("RewardsBenefitsViewController", true) == index)
      openRewards();
    if (tabbar::hasPrimary(items, "PremiumReportInfoViewController")) {
      auto at = menuIndex("PremiumReportInfoViewController", true);
      if (at == index && isHealthQuestionnaireAnswered())
        if (auto navigation =
                std::dynamic_pointer_cast<BaseNavigationController>(viewControllers()[*at]))
          navigation->setViewControllers(
              {platform::ui::Storyboard::named("PremiumReport")
                   ->instantiateViewController("PremiumReportSelectDateViewController")},
              false);
    }
  }
  deselectMoreMenuButton();
  setSelectedTitleColor("#ffffff");
  selectedMenuIndex = -1;
}

void DashboardTabBarViewController::openMenuItem(const Menu& entry) {
  auto tab = selectedViewController();
  if (!tab)
    return;
  auto last = tab->children().empty() ? nullptr : tab->children().back();
  if (!last || last->className() == entry.rootViewController)
    return;
  auto screen = tabbar::instantiate(entry);
  if (auto base = std::dynamic_pointer_cast<BaseViewController>(screen))
    base->isFromExtendedMenu = true;
  const auto layout = tabbar::navigationLayout();
  if (entry.id == "PROFILE") {
    tabbar::track("PROFILE_MENU_ACTION", tabbar::kMenuScreenName);
    if (layout == FeatureType::EXTENDED) {
      auto defaults = platform::UserDefaults::standard();
      defaults->setBool(false, "canMoveToAppSettings");
      defaults->setBool(false, "canMoveToConnectedDevices");
      defaults->synchronize();
    }
  } else if (entry.id == "INSIGHTS") {
    tabbar::track("INSIGHT_MENU_ACTION", tabbar::kMenuScreenName);
    if (layout == FeatureType::EXTENDED)
      if (auto insights = std::dynamic_pointer_cast<HistoricInsightViewController>(screen))
        insights->isMenuCollectiontem = true;
  }
  if (layout == FeatureType::STANDARD) {
    auto self = std::static_pointer_cast<DashboardTabBarViewController>(shared_from_this());
    platform::DispatchQueue::main()->asyncAfter(0.6, [self, screen] {
      auto top = topMostViewController(self);
      if (auto* navigation = top ? top->navigationController() : nullptr)
        navigation->pushViewController(screen, true);
    });
    return;
  }
  if (auto navigation = selectedNavigation()) {
    auto action = tabbar::actionForScreen(screen->className());
    if (!action.empty())
      tabbar::track(action, tabbar::kMenuScreenName);
    navigation->setViewControllers({screen}, false);
  }
}

void DashboardTabBarViewController::didSelectMenuItem(size_t position) {
  rebuildMenuItems();
  isMoreMenuButtonActive = false;
  selectedMenuIndex = static_cast<int>(position);
  lastSelectedMenuIndex = static_cast<int>(position);
  lastSelectedTabIndex = static_cast<int>(selectedIndex());
  selectMoreMenuButton();
  if (position >= menuItems_->size())
    return;
  const Menu entry = (*menuItems_)[position];
  if (entry.isPremium && !isCloudSyncEnabledForUser()) {
    // Premium entries work on cloud data: a user without it is taken to the cloud opt-in.
    if (auto navigation = selectedNavigation()) {
      auto screen = entry.id == "SIVARO"
                        ? platform::ui::Storyboard::named("Cardiogram")
                              ->instantiateViewController("CardiogramViewController")
                        : platform::ui::Storyboard::named("CloudNonCloud")
                              ->instantiateViewController("AllowCloudUploadsViewController");
      navigation->setViewControllers({screen}, false);
    }
    return;
  }
  if (entry.id == "PREMIUM_REPORTS") {
    tabbar::track("PREMIUM_REPORT_MENU_ACTION", tabbar::kMenuScreenName);
    if (isHealthQuestionnaireAnswered()) {
      // Put up over a screen of the tab only: a tab without screens, or one already showing the
      // date selection, stays as it is.
      auto tab = selectedViewController();
      auto last = tab && !tab->children().empty() ? tab->children().back() : nullptr;
      auto navigation = selectedNavigation();
      if (navigation && last && last->className() != "PremiumReportSelectDateViewController")
        navigation->setViewControllers(
            {platform::ui::Storyboard::named("PremiumReport")
                 ->instantiateViewController("PremiumReportSelectDateViewController")},
            false);
      return;
    }
    openMenuItem(entry);
    return;
  }
  if (entry.id == "REWARDS") {
    // Until the user is done with the introduction the entry opens it; afterwards the rewards
    // screen.
    if (!platform::UserDefaults::standard()->boolForKey("rewardsBenefitsIntroduction"))
      openMenuItem(entry);
    else
      showRewardsScreen();
    return;
  }
  openMenuItem(entry);
}

void DashboardTabBarViewController::showRewardsScreen() {
  openRewards();
}

void DashboardTabBarViewController::openRewards() {
  if (!platform::UserDefaults::standard()->boolForKey("rewardsBenefitsIntroduction"))
    return;
  auto tab = selectedViewController();
  auto last = tab && !tab->children().empty() ? tab->children().back() : nullptr;
  if (!last || last->className() == "RewardsViewController")
    return;
  auto navigation = selectedNavigation();
  if (!navigation)
    return;
  if (!rewardsViewController)
    rewardsViewController = platform::ui::Storyboard::named("Rewards")->instantiateViewController(
        "RewardsViewController");
  navigation->setViewControllers({rewardsViewController}, false);
}

void DashboardTabBarViewController::openScreen(const std::string& rootViewController,
                                               const std::string& id) {
  menuItems_ = menuViewModel.menuItems(true);
  auto top = topMostViewController(shared_from_this());
  if (std::dynamic_pointer_cast<BaseViewController>(top) &&
      tabbar::hasPrimary(tabBarItems(), rootViewController)) {
    auto index = BaseViewController::tabIndex(localizedTabTitle(id));
    if (!index)
      return;
    auto self = std::static_pointer_cast<DashboardTabBarViewController>(shared_from_this());
    auto shown = topViewController(keyWindowRootViewController());
    auto* navigation = shown ? shown->navigationController() : nullptr;
    if (navigation && navigation->presentingViewController()) {
      dismiss(false, [self, index] { self->tabBarDidSelectItem(*index); });
      return;
    }
    tabBarDidSelectItem(*index);
    return;
  }
  if (auto position = menuIndex(rootViewController, false)) {
    lastIndexSelectedBeforeMenu = static_cast<size_t>(std::max(disableTabIndex, 0));
    isMoreMenuButtonActive = true;
    moreMenuButtonActionWithMenuItemSelected(false);
    didSelectMenuItem(*position);
  }
}

// ---------------------------------------------------------------------------------------------
// Medication badge

bool DashboardTabBarViewController::isScreenShowing(const std::string& name) {
  // The name is an entry's screen class (as the badge asks) or an entry's id.
  const std::string byId = rootViewController(name);
  const std::string root = byId.empty() ? name : byId;
  if (tabbar::hasPrimary(tabBarItems(), root)) {
    auto navigation = selectedNavigation();
    if (!navigation || navigation->viewControllers().empty())
      return false;
    return navigation->viewControllers().front()->className() == root;
  }
  auto position = menuIndex(name, false);
  return position && static_cast<int>(*position) == selectedMenuIndex;
}

namespace tabbar {

bool menuOnTop() {
  return std::dynamic_pointer_cast<MenuViewController>(
             topViewController(keyWindowRootViewController())) != nullptr;
}

// An open side menu shows the new medication count on its entry.
void reloadSideMenu() {
  auto menu = std::dynamic_pointer_cast<MenuViewController>(
      topViewController(keyWindowRootViewController()));
  if (!menu || !menu->menuCollectionView)
    return;
  if (const auto& layout = menu->menuCollectionView->collectionViewLayout())
    layout->invalidateLayout();
  menu->menuCollectionView->reloadData();
}

}  // namespace tabbar

void DashboardTabBarViewController::refreshMedicationBadge(bool clear) {
  if (clear && isScreenShowing(tabbar::kMedicationClass)) {
    if (!tabbar::menuOnTop())
      clearMedicationBadge();
    return;
  }
  std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
  platform::UserNotificationCenter::current().getDeliveredNotifications(
      [weak, clear](auto delivered) {
        WQNotifications::shared().deliveredNotificationIdentifiers(
            delivered, false, [weak, clear](const std::vector<std::string>& identifiers) {
              const std::string countText = std::to_string(identifiers.size());
              platform::DispatchQueue::main()->async([weak, clear, countText, identifiers] {
                auto self = std::dynamic_pointer_cast<DashboardTabBarViewController>(weak.lock());
                if (!self)
                  return;
                self->medicationBadgesCount = countText;
                self->applyMedicationBadge(countText, identifiers, clear);
              });
            });
      });
}

void DashboardTabBarViewController::applyMedicationBadge(
    const std::string& countText,
    const std::vector<std::string>& identifiers,
    bool clear) {
  const auto c = static_cast<int64_t>(identifiers.size());
  const int64_t f =
      platform::UserDefaults::standard()->boolForKey("showMedicationNotificationBadge") ? 1 : 0;
  auto& app = platform::ui::Application::shared();
  const bool hasTab = tabbar::hasPrimary(tabBarItems(), tabbar::kMedicationClass);
  auto setTabBadge = [&](int64_t value) {
    if (!hasTab) {
      tabbar::reloadSideMenu();
      return;
    }
    auto index = menuIndex(tabbar::kMedicationClass, true);
    if (!index)
      return;
    auto& badge = viewControllers()[*index]->tabBarItem().badgeValue;
    if (value == 0)
      badge.reset();
    else
      badge = std::to_string(value);
  };
  const bool shown = isScreenShowing(tabbar::kMedicationClass);
  if (shown || clear) {
    app.setApplicationIconBadgeNumber(c);
    int64_t m = c;
    if (clear) {
      m = c + f;
      setTabBadge(m);
      app.setApplicationIconBadgeNumber(m);
    }
    medicationBadgesCount = std::to_string(m);
    if (shown && !tabbar::menuOnTop())
      clearMedicationBadge();
  } else {
    medicationBadgesCount = countText == "0" ? std::nullopt : std::optional(countText);
    setTabBadge(c + f);
    app.setApplicationIconBadgeNumber(c);
  }
  layoutTabItems();
}

void DashboardTabBarViewController::clearMedicationBadge() {
  platform::ui::Application::shared().setApplicationIconBadgeNumber(0);
  if (tabbar::hasPrimary(tabBarItems(), tabbar::kMedicationClass))
    if (auto index = menuIndex(tabbar::kMedicationClass, true))
      viewControllers()[*index]->tabBarItem().badgeValue.reset();
  medicationBadgesCount.reset();
  // Every delivered notification the badge counts goes, so the next count starts from nothing.
  auto& center = WQNotifications::shared().notificationCenter;
  center.getDeliveredNotifications([&center](auto delivered) {
    WQNotifications::shared().deliveredNotificationIdentifiers(
        delivered, false, [&center](const std::vector<std::string>& identifiers) {
          center.removeDeliveredNotifications(identifiers);
        });
  });
  // The one the notification handling added is seen too: every layout clears it here, not only
  // the one whose medication tab tap resets it.
  auto defaults = platform::UserDefaults::standard();
  defaults->removeObjectForKey("localNotificationCount");
  defaults->setBool(false, "showMedicationNotificationBadge");
  defaults->synchronize();
  layoutTabItems();
}

void DashboardTabBarViewController::resetMedicationBadgeFlag() {
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(false, "showMedicationNotificationBadge");
  defaults->synchronize();
  recountMedicationBadge();
}

}  // namespace vantaline
