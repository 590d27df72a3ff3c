#include "ui/PreviewPresentation.h"

#include "platform/ui/Screen.h"
#include "ui/Utilities.h"

namespace vantaline {

void resetOrientationLock() {
  const bool pad =
      platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
  Utilities::lockOrientation(pad ? platform::ui::InterfaceOrientationMask::all
                                 : platform::ui::InterfaceOrientationMask::portrait,
                             false, false);
}

}  // namespace vantaline
