/*
 * Walks from the app delegate to its window and root controller; the result is null when a step is
 * missing or the root has another type.
 */
#include "ui/DashboardTabBarRoot.h"

#include "platform/ui/Window.h"
#include "shell/AppDelegate.h"
#include "shell/DashboardTabBarViewController.h"

namespace vantaline {

std::shared_ptr<DashboardTabBarViewController> dashboardTabBarRoot() {
  auto delegate = AppDelegate::current();
  if (!delegate)
    return nullptr;
  auto window = delegate->window();
  if (!window)
    return nullptr;
  return std::dynamic_pointer_cast<DashboardTabBarViewController>(window->rootViewController());
}

}  // namespace vantaline
