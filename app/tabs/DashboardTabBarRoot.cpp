#include "tabs/DashboardTabBarRoot.h"

#include "platform/ui/Window.h"
#include "tabs/DashboardTabBarViewController.h"
#include "ui/AppHost.h"

namespace vantaline {

std::shared_ptr<DashboardTabBarViewController> dashboardTabBarRoot() {
  auto delegate = AppHost::current();
  if (!delegate)
    return nullptr;
  auto window = delegate->window();
  if (!window)
    return nullptr;
  return std::dynamic_pointer_cast<DashboardTabBarViewController>(window->rootViewController());
}

}  // namespace vantaline
