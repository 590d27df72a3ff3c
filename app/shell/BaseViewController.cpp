#include "shell/BaseViewController.h"

#include "analytics/WQAnalytics.h"
#include "dashboard/DashboardViewController.h"
#include "platform/ui/NavigationController.h"
#include "shell/DashboardTabBarViewController.h"
#include "ui/SharedConstants.h"
#include "ui/TopViewController.h"

namespace vantaline {

void BaseViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  auto previous = previousViewController(*this);
  WQAnalytics::shared().trackScreenAppearance(className(), previous ? previous->className() : "",
                                              checkRepeatedView);
}

DashboardTabBarViewController* BaseViewController::dashboardTabBar() const {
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
  auto index = tabs->tabIndex("DashboardViewController");
  auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      tabs->viewControllers()[*index]);
  if (navigation)
    navigation->popToRootViewController(false);
  tabs->refreshTabBarLook();
  auto top = navigation ? navigation->topViewController() : tabs->viewControllers()[*index];
  if (auto dashboard = std::dynamic_pointer_cast<DashboardViewController>(top))
    dashboard->openTab(type);
}

}  // namespace vantaline
