/*
 * Styles the navigation bar when the controller loads, and decides the size classes of child
 * screens from the device kind and the current orientation. The two parts share no state: the bar
 * is set up once per load, while the size classes are worked out again at each request.
 */
#include "screen/BaseNavigationController.h"

#include "platform/ui/Screen.h"
#include "ui/AppHost.h"
#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"

namespace vantaline {

void BaseNavigationController::viewDidLoad() {
  NavigationController::viewDidLoad();
  auto bar = navigationBar();
  bar->shadowImage = platform::graphics::Image();
  bar->backgroundImage = platform::graphics::Image();
  bar->barTintColor = platform::graphics::Color::whiteColor();
  bar->titleTextAttributes = platform::graphics::TextAttributes(WQFonts::latoRegular15(),
                                                                colorFromHexString("#0A1F44", 1));
  bar->applyTitleAttributes();
  // Without a running app host the orientation lock is left as it was.
  if (auto delegate = AppHost::current()) {
    const bool tablet =
        platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
    delegate->setOrientationLock(tablet ? platform::ui::InterfaceOrientationMask::all
                                        : platform::ui::InterfaceOrientationMask::portrait);
  }
}

std::optional<platform::ui::TraitCollection>
BaseNavigationController::overrideTraitCollectionForChild(
    const platform::ui::ViewController& child) {
  const auto& screen = platform::ui::Screen::main();
  const auto orientation = screen.orientation();
  const bool upright = orientation == platform::ui::InterfaceOrientation::portrait ||
                       orientation == platform::ui::InterfaceOrientation::portraitUpsideDown;
  // Both conditions must hold: a tablet in portrait gets compact width and regular height, while
  // the same tablet in landscape, or a phone in portrait, gets the platform's own answer.
  if (screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad && upright)
    return platform::ui::TraitCollection{platform::ui::UserInterfaceIdiom::unspecified,
                                         platform::ui::UserInterfaceSizeClass::compact,
                                         platform::ui::UserInterfaceSizeClass::regular};
  return NavigationController::overrideTraitCollectionForChild(child);
}

}  // namespace vantaline
