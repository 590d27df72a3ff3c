// The base screen's ways to the other screens: tabs, profile, reports, migration, pairing,
// location and reminders.
#include "devices/telehealth/ZLTIntroductionViewController.h"
#include "devices/telehealth/ZLTShareDataViewController.h"
#include "screen/BaseViewController.h"

#include "account/LocationPermissionViewController.h"
#include "account/PersonalDetailsViewController.h"
#include "account/ProfileViewController.h"
#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "dashboard/DashboardViewController.h"
#include "devices/pairing/PairingDeviceSelectionViewController.h"
#include "devices/pairing/TDMigratedDevicesListViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderViewModel.h"
#include "migration/HistoryDataMigrateViewController.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "reports/PremiumReportViewControllers.h"
#include "reports/ShareReportOptionsViewController.h"
#include "reports/ShareReportViewController.h"
#include "screen/BaseNavigationController.h"
#include "screen/RoutedScreens.h"
#include "screen/ThemeUtility.h"
#include "settings/TutorialOverlayView.h"
#include "shell/AppDelegate.h"
#include "tabs/DashboardTabBarViewController.h"
#include "ui/BarButtons.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/SharedConstants.h"
#include "ui/ThemedViewSupport.h"
#include "ui/TopViewController.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

// Tabs

void BaseViewController::selectDashboardTab(size_t index, bool animated) {
  // With no key window there is no root controller to look in, so the call ends without moving the
  // selection or the remembered index.
  if (!platform::ui::Application::shared().keyWindow())
    return;
  // Window transitions finish at once, so the animated form selects within the same turn.
  (void)animated;
  // The tabs are looked for as the key window's root, not through this screen's parents. When some
  // other screen is the root, the cast gives null and the request is dropped.
  if (auto tabs =
          std::dynamic_pointer_cast<DashboardTabBarViewController>(keyWindowRootViewController())) {
    tabs->setSelectedIndex(index);
    // The remembered index moves together with the selection, so after this call both name the
    // same tab.
    tabs->lastIndexSelectedBeforeMenu = index;
  }
}

// Reaches the profile in one of two ways. The EXTENDED layout pushes a new profile screen on this
// screen's navigation stack; any other layout switches to the tab that holds the profile. In both,
// identifier is used as a user-defaults key and set to true.
void BaseViewController::navigateToProfileScreen(const std::string& identifier) {
  auto layout = RegionAppDisplaySettingsConfiguration::selected()->navigationFeature;
  auto defaults = platform::UserDefaults::standard();
  if (layout == FeatureType::EXTENDED) {
    auto profile = instantiate<ProfileViewController>("Profile", "ProfileViewController");
    // This return comes before the defaults are written, so on this path the flag is not left set
    // when no profile screen could be made.
    if (!profile)
      return;
    defaults->setBool(true, identifier);
    auto self = std::static_pointer_cast<BaseViewController>(shared_from_this());
    // The push waits 0.6 seconds. The closure holds both screens strongly, so neither can go away
    // in between, and it asks for the navigation controller only when it runs: if this screen has
    // left its stack by then, nothing is pushed.
    platform::DispatchQueue::main()->asyncAfter(0.6, [self, profile] {
      if (auto* navigation = self->navigationController())
        navigation->pushViewController(profile, true);
    });
    return;
  }
  // The last tab's stack goes back to its root without animation before the selection changes, so
  // the tab comes up on its first screen. Indexes count from zero: with five tabs, screens.back()
  // is the tab at index 4 selected below.
  if (auto* tabs = tabBarController()) {
    const auto& screens = tabs->viewControllers();
    if (!screens.empty()) {
      if (auto navigation =
              std::dynamic_pointer_cast<platform::ui::NavigationController>(screens.back()))
        navigation->popToRootViewController(false);
    }
    tabs->setSelectedIndex(4);
  }
  defaults->setBool(true, identifier);
}

// Routing

template <class T>
std::shared_ptr<T> BaseViewController::instantiate(const std::string& storyboard,
                                                   const std::string& className) {
  // Both a missing storyboard and a class the storyboard does not contain end in null, so callers
  // test one result before they set fields. The template's body is in this source file, so a call
  // for a new screen type has to be made here too.
  auto board = platform::ui::Storyboard::named(storyboard);
  if (!board || !board->contains(className))
    return nullptr;
  return board->instantiate<T>(className);
}

// Without a navigation controller the screen is not shown, and it is released once the caller's
// own pointer goes. Callers set the screen's fields before this call, so that it is complete when
// it appears.
void BaseViewController::push(const std::shared_ptr<platform::ui::ViewController>& screen) {
  if (auto* navigation = navigationController())
    navigation->pushViewController(screen, true);
}

void BaseViewController::showShareReport(std::optional<platform::Date> startDate,
                                         std::optional<platform::Date> endDate,
                                         ShareType shareType,
                                         bool showHistory) {
  auto screen = instantiate<ShareReportViewController>("History", "ShareReportViewController");
  if (!screen)
    return;
  screen->selectedShareType = shareType;
  // A date is passed on only when the caller gave one; otherwise the new screen keeps the value it
  // was made with. The end date is unwrapped first, so it must not be read without this test.
  if (startDate)
    screen->startDate = startDate;
  if (endDate)
    screen->endDate = *endDate;
  screen->showHistory = showHistory;
  push(screen);
}

void BaseViewController::showReportOptions(std::optional<platform::Date> startDate,
                                           std::optional<platform::Date> endDate,
                                           ShareType viewType) {
  auto screen = instantiate<ShareReportOptionsViewController>("PremiumReport",
                                                              "ShareReportOptionsViewController");
  if (!screen)
    return;
  screen->viewType = viewType;
  // Unlike showShareReport(), both dates are assigned as they come, so a missing date clears the
  // screen's field instead of leaving its initial value.
  screen->startDate = startDate;
  screen->endDate = endDate;
  push(screen);
}

void BaseViewController::showReportInfo() {
  auto screen = instantiate<PremiumReportInfoViewController>("PremiumReport",
                                                             "PremiumReportInfoViewController");
  if (!screen)
    return;
  screen->isBackButtonVisible = true;
  push(screen);
}

void BaseViewController::showReportDateSelection(bool showHistory) {
  auto screen = instantiate<PremiumReportSelectDateViewController>(
      "PremiumReport", "PremiumReportSelectDateViewController");
  if (!screen)
    return;
  screen->isBackButtonVisible = true;
  screen->showHistory = showHistory;
  // Opened with the history, the screen covers the tab bar; without it, the bar stays. The flag
  // has to be set before the push, because it is read when the screen goes onto the stack.
  screen->hidesBottomBarWhenPushed = showHistory;
  push(screen);
}

void BaseViewController::showMigratedDevicesList(int viewType) {
  auto screen = instantiate<TDMigratedDevicesListViewController>(
      "Pairing", "TDMigratedDevicesListViewController");
  if (!screen)
    return;
  screen->viewType = viewType;
  push(screen);
}

void BaseViewController::showHistoryDataMigrate() {
  if (auto screen = instantiate<HistoryDataMigrateViewController>(
          "Account", "HistoryDataMigrateViewController"))
    push(screen);
}

void BaseViewController::showPersonalDetails() {
  auto screen =
      instantiate<PersonalDetailsViewController>("Profile", "PersonalDetailsViewController");
  if (!screen)
    return;
  auto models = ConnectedDeviceManager::shared().deviceConfigList();
  // Calling front() on an empty vector is undefined behaviour, so an empty device list gives the
  // screen a null model.
  screen->selectedDeviceModel = models.empty() ? nullptr : models.front();
  screen->viewType = InfoViewType::initial;
  push(screen);
}

void BaseViewController::showFirstDeviceSetUp() {
  // Only a list of exactly one device goes straight to the personal details, where front() can
  // then mean just that device. With 0 devices, or with 2 or more, the user gets the selection
  // screen.
  if (ConnectedDeviceManager::shared().deviceConfigList().size() == 1)
    showPersonalDetails();
  else
    showPairingDeviceSelection();
}

void BaseViewController::showPairingDeviceSelection() {
  auto screen = instantiate<PairingDeviceSelectionViewController>(
      "Pairing", "PairingDeviceSelectionViewController");
  if (!screen)
    return;
  // The selection screen is told it was reached from sign-in, whichever screen made this call.
  screen->viewType = PairingFromView::SignIn;
  push(screen);
}

void BaseViewController::showZLTShareData(ZLTShareViewType viewType) {
  auto screen = instantiate<ZLTShareDataViewController>("ZLT", "ZLTShareDataViewController");
  if (!screen)
    return;
  screen->viewType = viewType;
  push(screen);
}

void BaseViewController::showZLTIntroduction() {
  if (auto screen =
          instantiate<ZLTIntroductionViewController>("ZLT", "ZLTIntroductionViewController"))
    push(screen);
}

// Presents the location screen full screen over the current navigation stack instead of pushing
// it. The presentation happens at once when the navigation controller is in a window, and
// otherwise on a later turn of the main queue.
void BaseViewController::showLocationPermission(std::optional<int> viewType) {
  auto screen = instantiate<LocationPermissionViewController>("LocationPermission",
                                                              "LocationPermissionViewController");
  if (!screen)
    return;
  // A number that names no pairing flow leaves the screen's own.
  if (viewType && *viewType >= static_cast<int>(PairingViewType::add) &&
      *viewType <= static_cast<int>(PairingViewType::ppw))
    screen->viewType = static_cast<PairingViewType>(*viewType);
  auto* navigation = navigationController();
  if (!navigation)
    return;
  // The location screen becomes the root of a navigation controller of its own, so whatever it
  // pushes stays inside the presented stack and leaves the caller's stack alone.
  auto wrapper = BaseNavigationController::make(screen);
  wrapper->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  if (navigation->window()) {
    navigation->present(wrapper, true, [] {});
    return;
  }
  // Asked while the calling screen is still loading (the dashboard's load runs this check before
  // its tab bar is in the window): presented on the next turn of the main queue, once it is there.
  std::weak_ptr<platform::ui::ViewController> weakNavigation = navigation->shared_from_this();
  // The navigation controller is held weakly: if it is gone before the task runs, nothing is
  // presented. The wrapper is captured strongly because nothing else owns it until it is
  // presented.
  platform::DispatchQueue::main()->async([weakNavigation, wrapper] {
    if (auto later = weakNavigation.lock())
      later->present(wrapper, true, [] {});
  });
}

// The reminder skip question

void BaseViewController::showReminderSkipPopup(const ReminderNotificationModel& model) {
  // The question appears 1.5 seconds after the request. The model is copied into the closure,
  // since the caller's reference may be gone by then, and the strong self keeps this screen alive
  // until the popup code has run.
  auto self = std::static_pointer_cast<BaseViewController>(shared_from_this());
  platform::DispatchQueue::main()->asyncAfter(
      1.5, [self, model] { self->presentReminderSkipPopup(model); });
}

void BaseViewController::presentReminderSkipPopup(const ReminderNotificationModel& model) {
  auto alert = CustomAlertView::create();
  alert->setTag(reminderPopUpTag);
  alert->data = model;
  // Only the hour and minute are filled in, because the date serves just to format a time of day.
  // Hour 14 and minute 5 come out as 2:05 PM in an English locale. If the calendar can't build a
  // date, no popup is shown.
  platform::DateComponents components;
  components.hour = model.hour;
  components.minute = model.minute;
  auto date = platform::Calendar::current().date(components);
  if (!date)
    return;
  platform::DateFormatter formatter;
  formatter.setDateFormat("h:mm a");
  const std::string time = formatter.string(*date);
  const std::string typeName = ReminderDataManager::localizedTitle(model.type);
  // The values fill the message in the order given: type name, time, then the type name again. A
  // translation has to fit that order.
  const std::string message =
      Utilities::formatted(localized("reminder_popup_message"), {typeName, time, typeName});
  const std::string title = Utilities::formatted(localized("reminder_popup_title"), {time});
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(message, localized("def_dismiss_reminder"), localized("def_keep_reminder"),
                   CustomAlertButtons::positiveAndDestructive, std::nullopt, std::nullopt, title,
                   false);
  alert->delegate = std::make_shared<ReminderViewModel>();
  // The top screen is looked up now, after the delay, and need not be the one that asked. If it is
  // not a BaseViewController, the finished alert is dropped without being shown.
  if (std::dynamic_pointer_cast<BaseViewController>(
          topViewController(keyWindowRootViewController())))
    platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// Tab shortcuts

DashboardTabBarViewController* BaseViewController::dashboardTabBar() const {
  // The nearest tab bar among the parents wins; the key window's root is tried only when the chain
  // has none. The result is null if neither is a dashboard tab bar, and otherwise a borrowed
  // pointer that does not keep the controller alive.
  for (auto screen = parent(); screen; screen = screen->parent())
    if (auto* tabs = dynamic_cast<DashboardTabBarViewController*>(screen.get()))
      return tabs;
  return dynamic_cast<DashboardTabBarViewController*>(keyWindowRootViewController().get());
}

void BaseViewController::openDashboardTab(
    ReminderType type,
    const std::optional<ReportNotificationInfo>& /*reportInfo*/) {
  auto* tabs = dashboardTabBar();
  // A successful selectTab() is what allows the index to be dereferenced below without a further
  // check. With no tab bar, or no such tab, nothing changes.
  if (!tabs || !tabs->selectTab("DashboardViewController"))
    return;
  auto index = tabs->tabIndex("DashboardViewController");
  auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      tabs->viewControllers()[*index]);
  // Popping without animation removes the screens above the root at once, so topViewController()
  // below finds the root and not a detail screen left open earlier.
  if (navigation)
    navigation->popToRootViewController(false);
  tabs->refreshTabBarLook();
  // The tab may hold the dashboard inside a navigation controller or directly, and both cases are
  // handled. If the screen found is not a dashboard, the tab stays selected but no inner tab is
  // opened.
  auto top = navigation ? navigation->topViewController() : tabs->viewControllers()[*index];
  if (auto dashboard = std::dynamic_pointer_cast<DashboardViewController>(top))
    dashboard->openTab(type);
}

}  // namespace vantaline
