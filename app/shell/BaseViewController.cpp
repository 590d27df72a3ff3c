/*
 * Ties a screen's life to the theme broadcast, paints the navigation bar and the status-bar area,
 * and moves between the dashboard's tabs. The screen's own observer lasts from load to
 * destruction, while its views are registered from appearance to disappearance. Both bar styles go
 * through one shared routine for the bar's appearance and colour one tagged view on the key
 * window, so a style set by one screen stays until another is applied. The tab methods first look
 * for the dashboard tab bar and do nothing without one.
 */
#include "shell/BaseViewController.h"

#include "analytics/WQAnalytics.h"
#include "dashboard/DashboardViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shell/ColorHelpers.h"
#include "shell/DashboardTabBarViewController.h"
#include "shell/NotificationExtensions.h"
#include "ui/SharedConstants.h"
#include "ui/ThemeUtility.h"
#include "ui/TopViewController.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace baseviewcontroller {
// The tag is the sole link between calls of statusBarBackgroundView, which keeps no pointer to its
// view; another direct subview of the window with this tag could be taken for it.
constexpr int kStatusBarBackgroundTag = 38482;
}

BaseViewController::~BaseViewController() {
  platform::NotificationCenter::defaultCenter().removeObserver(this,
                                                               notificationname::themeChange());
}

void BaseViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  auto& center = platform::NotificationCenter::defaultCenter();
  // A second load of the view must not register the screen twice, or each broadcast would restyle
  // it twice.
  if (center.isObserving(this, notificationname::themeChange()))
    return;
  // The centre keeps the callback, so a strong pointer in it would keep the screen alive and its
  // destructor, which removes the observer, would not run.
  std::weak_ptr<platform::ui::ViewController> weakSelf = weak_from_this();
  center.addObserver(
      this, notificationname::themeChange(), platform::Value(), nullptr,
      [weakSelf](const platform::Notification&) {
        if (auto self = std::dynamic_pointer_cast<BaseViewController>(weakSelf.lock()))
          self->themeChangeAction();
      });
}

void BaseViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  auto previous = previousViewController(*this);
  WQAnalytics::shared().trackScreenAppearance(className(), previous ? previous->className() : "",
                                              checkRepeatedView);
  ThemeUtility::applyTheme(*view(), *this);
  // Registration comes before the post below so that the broadcast already reaches these views.
  // The screen itself has been listening since viewDidLoad.
  ThemeUtility::addThemeObservers(view());
  platform::NotificationCenter::defaultCenter().post(notificationname::themeChange());
  // The screen on top can differ from this one; it is styled only if it is a BaseViewController
  // too.
  if (auto top = std::dynamic_pointer_cast<BaseViewController>(topMostViewController(
          std::static_pointer_cast<platform::ui::ViewController>(shared_from_this()))))
    ThemeUtility::configureTheme(*top);
}

void BaseViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  // Only the views are unregistered; the screen's own observer stays, so a hidden screen still
  // follows theme changes.
  ThemeUtility::removeThemeObservers(view());
}

void BaseViewController::themeChangeAction() {
  ThemeUtility::applyTheme(*view(), *this);
}

void BaseViewController::configureNavigationBarAppearance() {
  auto white = colorFromHexString("#ffffff", 1);
  platform::graphics::TextAttributes titles(fontNamed("Lato-Regular", 15),
                                            colorFromHexString("#0A1F44", 1));
  if (auto* navigation = navigationController()) {
    auto bar = navigation->navigationBar();
    bar->barTintColor = white;
    bar->shadowImage = platform::graphics::Image();
    bar->backgroundImage = platform::graphics::Image();
    bar->titleTextAttributes = titles;
  }
  // This runs without a navigation controller too, and creates the background view if there is
  // none yet.
  if (auto statusBar = statusBarBackgroundView())
    statusBar->setBackgroundColor(platform::graphics::Color::clear());
  applyNavigationBarAppearance(white, titles);
}

void BaseViewController::setNavigationBarColored(bool) {
  auto blue = colorFromHexString("#0168B5", 1);
  platform::graphics::TextAttributes titles(fontNamed("Lato-Regular", 15),
                                            platform::graphics::Color::whiteColor());
  auto* navigation = navigationController();
  if (navigation) {
    auto bar = navigation->navigationBar();
    // The white style does not touch this flag, so the bar stays opaque when it turns white again.
    bar->isTranslucent = false;
    bar->barTintColor = blue;
  }
  applyNavigationBarAppearance(blue, titles);
  if (auto statusBar = statusBarBackgroundView())
    statusBar->setBackgroundColor(blue);
  if (navigation) {
    auto bar = navigation->navigationBar();
    bar->shadowImage = platform::graphics::Image();
    bar->backgroundImage = platform::graphics::Image();
    bar->titleTextAttributes = titles;
  }
}

void BaseViewController::applyNavigationBarAppearance(
    std::optional<platform::graphics::Color> backgroundColor,
    std::optional<platform::graphics::TextAttributes> titleAttributes) {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  platform::ui::NavigationBarAppearance appearance;
  // An empty optional is passed on as it is, whereas missing title attributes get a default below.
  appearance.backgroundColor = backgroundColor;
  appearance.shadowColor = platform::graphics::Color::clear();
  appearance.shadowImage = platform::graphics::Image();
  appearance.titleTextAttributes =
      titleAttributes ? *titleAttributes
                      : platform::graphics::TextAttributes(fontNamed("Lato-Regular", 15),
                                                           platform::graphics::Color::whiteColor());
  auto bar = navigation->navigationBar();
  bar->standardAppearance = appearance;
  // Both states share one appearance, so the bar looks the same at the scroll edge as over
  // scrolled content.
  bar->scrollEdgeAppearance = bar->standardAppearance;
  bar->applyTitleAttributes();
}

std::shared_ptr<platform::ui::View> statusBarBackgroundView() {
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window)
    return nullptr;
  for (const auto& subview : window->subviews())
    if (subview->tag() == baseviewcontroller::kStatusBarBackgroundTag)
      return subview;
  // The frame is computed once: a 390 wide window with a top inset of 47 gives (0, 0, 390, 47),
  // and later calls return that view without resizing it.
  auto bounds = window->bounds();
  auto made = std::make_shared<platform::ui::View>(
      platform::graphics::Rect(0, 0, bounds.size.width, window->safeAreaInsetsOfScreen().top));
  made->setTag(baseviewcontroller::kStatusBarBackgroundTag);
  window->addSubview(made);
  return made;
}

DashboardTabBarViewController* BaseViewController::dashboardTabBar() const {
  // The nearest enclosing tab bar wins; the key window's root is the fallback for a screen outside
  // its parent chain, such as a presented one. The pointer returned is not owning.
  for (auto screen = parent(); screen; screen = screen->parent())
    if (auto* tabs = dynamic_cast<DashboardTabBarViewController*>(screen.get()))
      return tabs;
  return dynamic_cast<DashboardTabBarViewController*>(keyWindowRootViewController().get());
}

void BaseViewController::openRemindersTab() {
  if (auto* tabs = dashboardTabBar())
    tabs->selectTab("RemindersViewController");
}

void BaseViewController::openMedicationTab(bool showToday) {
  auto* tabs = dashboardTabBar();
  if (!tabs || !tabs->selectTab("MedicationViewController"))
    return;
  if (!showToday)
    return;
  // The base showTodayPage is empty, so a tab root that does not override it just stays as it is.
  if (auto medication =
          std::dynamic_pointer_cast<BaseViewController>(tabs->tabRoot("MedicationViewController")))
    medication->showTodayPage();
}

void BaseViewController::openDashboardTab(
    ReminderType type,
    const std::optional<ReportNotificationInfo>& /*reportInfo*/) {
  auto* tabs = dashboardTabBar();
  if (!tabs || !tabs->selectTab("DashboardViewController"))
    return;
  // The index is dereferenced below on the strength of selectTab having just succeeded with the
  // same name.
  auto index = tabs->tabIndex("DashboardViewController");
  auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      tabs->viewControllers()[*index]);
  if (navigation)
    navigation->popToRootViewController(false);
  tabs->refreshTabBarLook();
  // Read after the pop, so this is the stack's root; a tab without a navigation controller counts
  // as its own top screen.
  auto top = navigation ? navigation->topViewController() : tabs->viewControllers()[*index];
  if (auto dashboard = std::dynamic_pointer_cast<DashboardViewController>(top))
    dashboard->openTab(type);
}

}  // namespace vantaline
