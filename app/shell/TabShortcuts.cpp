// The base screen's shortcuts to the reminders and medication screens, wherever the user's tab
// layout holds them: a tab of the root tab bar, or an entry of the side menu.
#include <algorithm>

#include "dashboard/DashboardViewController.h"
#include "medication/MedicationViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "screen/BaseViewController.h"
#include "screen/ScreenFlows.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/SharedConstants.h"
#include "ui/TopViewController.h"

namespace vantaline {

namespace tabshortcuts {

// Null when the window's root is another kind of screen or there is none. The functions below that
// ask for it then return without doing anything.
std::shared_ptr<DashboardTabBarViewController> rootTabBar() {
  return std::dynamic_pointer_cast<DashboardTabBarViewController>(keyWindowRootViewController());
}

// Asks the medication screen for its today page: at once when its view is loaded, else through
// the user default it reads when it sets up its pages.
void showMedicationToday(const std::shared_ptr<platform::ui::ViewController>& screen) {
  // A null screen or one of another type fails the cast and also takes the user default path, so
  // the request waits for the next medication screen.
  auto medication = std::dynamic_pointer_cast<MedicationViewController>(screen);
  if (medication && medication->isViewLoaded()) {
    medication->showTodayPage();
    return;
  }
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "showMedicationTodayTab");
  defaults->synchronize();
}

enum class ShortcutKind { reminders, medication };

void selectMedicationTab(size_t index, bool showToday);
void selectTab(size_t index);

// Tries the tab bar first and falls back to the side menu. The tab route needs both an entry among
// the primary menu entries and a tab with the localized title; if either is missing, index stays
// empty and the menu is searched.
void openShortcut(BaseViewController& screen, ShortcutKind kind, bool showToday) {
  auto tabs = rootTabBar();
  if (!tabs)
    return;
  const bool medication = kind == ShortcutKind::medication;
  const std::string name = medication ? "MedicationViewController" : "MyRemindersViewController";
  std::optional<size_t> index;
  if (!primaryMenuEntries(tabs->tabBarItems(), name).empty())
    index = BaseViewController::tabIndex(
        tabs->localizedTabTitle(medication ? "Medication" : "MYREMINDERS"));
  if (index) {
    if (medication)
      tabs->clearMedicationBadge();
    // The selection may run as the completion of a dismissal, so it holds the screen weakly and
    // does nothing once the screen is gone.
    std::weak_ptr<platform::ui::ViewController> weak = screen.weak_from_this();
    auto select = [weak, medication, showToday, at = *index] {
      auto self = std::dynamic_pointer_cast<BaseViewController>(weak.lock());
      if (!self)
        return;
      if (medication)
        selectMedicationTab(at, showToday);
      else
        selectTab(at);
    };
    // A navigation controller that was itself presented covers the tab bar, so it is dismissed
    // without animation and the tab is selected in the completion. Otherwise the selection runs at
    // once.
    auto top = topViewController(keyWindowRootViewController());
    auto* navigation = top ? top->navigationController() : nullptr;
    if (navigation && navigation->presentingViewController())
      tabs->dismiss(false, select);
    else
      select();
    return;
  }
  auto position = tabs->menuIndex(name, false);
  if (!position)
    return;
  // The bar's colour is read before the menu action below and put back after it, so the order
  // matters. The today request is also left before didSelectMenuItem, in time for a medication
  // screen set up by that call.
  bool wasBlue = false;
  if (medication) {
    auto top = topMostViewController(screen.shared_from_this());
    auto* navigation = top ? top->navigationController() : nullptr;
    if (navigation)
      if (const auto& tint = navigation->navigationBar()->barTintColor)
        wasBlue = *tint == colorFromHexString("#0168B5", 1);
    showMedicationToday(top);
  }
  // A negative disableTabIndex becomes 0: cast directly to size_t, -1 would turn into a huge
  // index.
  tabs->lastIndexSelectedBeforeMenu = static_cast<size_t>(std::max(tabs->disableTabIndex, 0));
  tabs->isMoreMenuButtonActive = true;
  tabs->moreMenuButtonActionWithMenuItemSelected(false);
  if (wasBlue)
    screen.setNavigationBarColored(true);
  tabs->didSelectMenuItem(*position);
}

// Shares the tab change, the pop to the root and the bar update with the medication shortcut,
// asking for no today page, then adds the title colour and the menu button's state.
void selectTab(size_t index) {
  auto tabs = rootTabBar();
  if (!tabs)
    return;
  selectMedicationTab(index, false);
  tabs->setSelectedTitleColor("#ffffff");
  tabs->deselectMoreMenuButton();
}

void showDashboardTab(ReminderType forNotificationType) {
  auto tabs = rootTabBar();
  if (!tabs)
    return;
  auto index = BaseViewController::tabIndex(tabs->localizedTabTitle("Dashboard"));
  if (!index)
    return;
  tabs->setSelectedIndex(*index);
  tabs->deselectMoreMenuButton();
  auto top = topMostViewController(tabs);
  if (auto* navigation = top ? top->navigationController() : nullptr)
    navigation->popToRootViewController(false);
  tabs->styleMoreNavigationController();
  tabs->deselectMoreMenuButton();
  tabs->updateTabBarUI();
  tabs->setSelectedTitleColor("#ffffff");
  // The top screen is looked up again after the tab change and the pop. Anything other than a
  // dashboard there leaves the notification type unused.
  if (auto dashboard = std::dynamic_pointer_cast<DashboardViewController>(
          topViewController(keyWindowRootViewController())))
    dashboard->openTab(forNotificationType);
}

void selectMedicationTab(size_t index, bool showToday) {
  auto tabs = rootTabBar();
  if (!tabs)
    return;
  tabs->setSelectedIndex(index);
  auto top = topMostViewController(tabs);
  if (auto* navigation = top ? top->navigationController() : nullptr)
    navigation->popToRootViewController(false);
  tabs->updateTabBarUI();
  if (!showToday)
    return;
  // Looked up afresh because the pop may have changed the top screen. The type check keeps a today
  // request from being stored when another screen is showing.
  auto shown = topViewController(keyWindowRootViewController());
  if (std::dynamic_pointer_cast<MedicationViewController>(shown))
    showMedicationToday(shown);
}

// Holds no state: its methods work on the screen passed in or on the tab bar found at the time of
// the call.
class TabShortcuts final : public TabShortcutFlow {
 public:
  void openReminders(BaseViewController& screen) override {
    openShortcut(screen, ShortcutKind::reminders, false);
  }
  void openMedication(BaseViewController& screen, bool showToday) override {
    openShortcut(screen, ShortcutKind::medication, showToday);
  }
  // The namespace qualification is needed: inside the class the plain name finds this method,
  // which would call itself without end.
  void selectTab(size_t index) override { tabshortcuts::selectTab(index); }
  void selectMedicationTab(size_t index, bool showToday) override {
    tabshortcuts::selectMedicationTab(index, showToday);
  }
  void showDashboardTab(ReminderType forNotificationType) override {
    tabshortcuts::showDashboardTab(forNotificationType);
  }
  void layoutMoreMenuButton() override {
    if (auto tabs = dashboardTabBarRoot())
      tabs->moreMenuButtonResize();
  }
  // No value means the screen is not inside the dashboard tab bar; a tab bar without a count yet
  // gives "0".
  std::optional<std::string> medicationBadgeCount(BaseViewController& screen) override {
    auto* tabs = dynamic_cast<DashboardTabBarViewController*>(screen.tabBarController());
    if (!tabs)
      return std::nullopt;
    return tabs->medicationBadgesCount.value_or("0");
  }
  void clearMedicationBadge(BaseViewController& screen) override {
    if (auto* tabs = dynamic_cast<DashboardTabBarViewController*>(screen.tabBarController()))
      tabs->clearMedicationBadge();
  }
};

// The constant exists for its initialiser, which installs the flow during the program's static
// initialisation.
const bool tabShortcutsInstalled = [] {
  screenFlows().tabShortcuts = std::make_shared<TabShortcuts>();
  return true;
}();

}  // namespace tabshortcuts

}  // namespace vantaline
