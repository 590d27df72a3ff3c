#include "ui/TopViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace vantaline {

std::shared_ptr<platform::ui::ViewController> topViewController(
    const std::shared_ptr<platform::ui::ViewController>& from) {
  using namespace platform::ui;
  if (!from)
    return nullptr;
  if (auto navigation = std::dynamic_pointer_cast<NavigationController>(from))
    return topViewController(navigation->visibleViewController());
  if (auto tabs = std::dynamic_pointer_cast<TabBarController>(from)) {
    if (auto selected = tabs->selectedViewController())
      return topViewController(selected);
    return from;
  }
  if (auto presented = from->presentedViewController())
    return topViewController(presented);
  return from;
}

std::shared_ptr<platform::ui::ViewController> keyWindowRootViewController() {
  auto window = platform::ui::Application::shared().keyWindow();
  return window ? window->rootViewController() : nullptr;
}

}  // namespace vantaline
