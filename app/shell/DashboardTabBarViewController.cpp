/*
 * Finds tabs by the class name of their root screen and counts delivered medication reminders into
 * a badge. Selecting a tab, fetching its root and updating the badge all rest on tabIndex. The
 * count passes through two callbacks and then the main queue, where the controller and the tab are
 * looked up afresh before the badge is written.
 */
#include "shell/DashboardTabBarViewController.h"

#include <algorithm>

#include "analytics/WQNotifications.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "ui/TopViewController.h"

namespace vantaline {

namespace tabbar {

std::shared_ptr<platform::ui::ViewController> rootOf(
    const std::shared_ptr<platform::ui::ViewController>& tab) {
  // A navigation controller without screens gives nullptr, which tabIndex skips. A tab that is not
  // a navigation controller counts as its own root.
  if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(tab))
    return navigation->viewControllers().empty() ? nullptr : navigation->viewControllers().front();
  return tab;
}

}  // namespace tabbar

std::optional<size_t> DashboardTabBarViewController::tabIndex(
    const std::string& rootClassName) const {
  const auto& tabs = viewControllers();
  for (size_t i = 0; i < tabs.size(); ++i) {
    auto root = tabbar::rootOf(tabs[i]);
    // The first match wins, so a second tab with the same root class cannot be reached by name.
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

void DashboardTabBarViewController::refreshMedicationBadge(bool clear) {
  auto index = tabIndex("MedicationViewController");
  if (!index)
    return;
  auto shown = topViewController(selectedViewController());
  // A clear request takes effect only with the medication screen on top. In the other cases it
  // falls through to the recount, so unseen reminders keep their badge.
  if (clear && shown && shown->className() == "MedicationViewController") {
    viewControllers()[*index]->tabBarItem().badgeValue.reset();
    return;
  }
  // A weak pointer keeps the pending request from holding the controller alive.
  std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
  platform::UserNotificationCenter::current().getDeliveredNotifications([weak](auto delivered) {
    WQNotifications::shared().deliveredNotificationIdentifiers(
        delivered, false, [weak](const std::vector<std::string>& identifiers) {
          // Only the number travels on to the main queue, so the identifiers need not outlive this
          // callback.
          const size_t count = identifiers.size();
          platform::DispatchQueue::main()->async([weak, count] {
            auto self = std::dynamic_pointer_cast<DashboardTabBarViewController>(weak.lock());
            if (!self)
              return;
            // The tabs may have changed while the count was under way, so the index found at the
            // start could now name another tab or lie past the end.
            auto at = self->tabIndex("MedicationViewController");
            if (!at)
              return;
            auto& badge = self->viewControllers()[*at]->tabBarItem().badgeValue;
            // Zero removes the badge instead of showing "0"; three reminders show "3".
            if (count == 0)
              badge.reset();
            else
              badge = std::to_string(count);
          });
        });
  });
}

}  // namespace vantaline
