#include "tabs/DashboardTabBarRoot.h"

#include "platform/ui/Window.h"
#include "screen/AppHost.h"
#include "tabs/DashboardTabBarViewController.h"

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
