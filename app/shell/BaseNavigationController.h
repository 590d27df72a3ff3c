// BaseNavigationController: the app's navigation controller.
#pragma once

#include <memory>

#include "platform/ui/NavigationController.h"

namespace vantaline {

// Its factory builds the stack with the given root as the sole entry, set without animation; the
// root is handed on unchecked, so callers must pass a real screen.
class BaseNavigationController : public platform::ui::NavigationController {
 public:
  static std::shared_ptr<BaseNavigationController> make(
      const std::shared_ptr<platform::ui::ViewController>& root) {
    auto navigation = std::make_shared<BaseNavigationController>();
    navigation->setViewControllers({root}, false);
    return navigation;
  }
};

}  // namespace vantaline
