/*
 * Finds the front screen by moving one pointer a step per pass: a container is asked for its shown
 * child first, and a screen that yields none for what it presents.
 */
#include "ui/TopViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace vantaline {

std::shared_ptr<platform::ui::ViewController> topViewController(
    std::shared_ptr<platform::ui::ViewController> from) {
  while (from) {
    if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(from)) {
      auto visible = navigation->visibleViewController();
      if (visible == from)
        return from;
      // A null visible screen ends the loop, so the result is nullptr and not the navigation
      // controller.
      from = visible;
      continue;
    }
    if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(from)) {
      // With no other screen selected, the tab bar controller falls through and is followed like a
      // plain screen.
      if (auto selected = tabs->selectedViewController(); selected && selected != from) {
        from = selected;
        continue;
      }
    }
    auto presented = from->presentedViewController();
    if (!presented)
      return from;
    from = presented;
  }
  return from;
}

std::shared_ptr<platform::ui::ViewController> keyWindowRootViewController() {
  auto window = platform::ui::Application::shared().keyWindow();
  return window ? window->rootViewController() : nullptr;
}

}  // namespace vantaline
