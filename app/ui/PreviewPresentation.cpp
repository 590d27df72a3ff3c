#include "ui/PreviewPresentation.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"

namespace vantaline {

void resetOrientationLock() {
  const bool pad =
      platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
  Utilities::lockOrientation(pad ? platform::ui::InterfaceOrientationMask::all
                                 : platform::ui::InterfaceOrientationMask::portrait,
                             false, false);
}

platform::ui::ViewController& applyPreviewNavigationBarAppearance(
    platform::ui::ViewController& presenter) {
  platform::ui::NavigationBarGlobalAppearance::shared().titleTextAttributes =
      platform::graphics::TextAttributes(fontNamed("Lato-Regular", 15),
                                         colorFromHexString("#0A1F44", 1));
  return presenter;
}

}  // namespace vantaline
