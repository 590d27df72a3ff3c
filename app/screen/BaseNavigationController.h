// BaseNavigationController: the app's navigation controller, around the splash screen at launch,
// every modal flow and each tab. When it loads it gives its bar the white style (no shadow or
// background image, white tint, "#0A1F44" Lato-Regular 15 titles) and sets the app delegate's
// orientation lock: all four orientations on a tablet, portrait on a phone (the latest one loaded
// decides). Rotation and status-bar answers come from the screen shown; on a tablet held upright
// its screens lay out for a phone (compact width, regular height). Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/NavigationController.h"

namespace vantaline {

class BaseNavigationController : public platform::ui::NavigationController {
 public:
  static std::shared_ptr<BaseNavigationController> make(
      const std::shared_ptr<platform::ui::ViewController>& root) {
    auto navigation = std::make_shared<BaseNavigationController>();
    navigation->setViewControllers({root}, false);
    return navigation;
  }

  void viewDidLoad() override;
  std::optional<platform::ui::TraitCollection> overrideTraitCollectionForChild(
      const platform::ui::ViewController& child) override;
};

}  // namespace vantaline
