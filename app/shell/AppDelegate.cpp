#include "shell/AppDelegate.h"

namespace vantaline {

platform::ui::InterfaceOrientationMask AppDelegate::supportedInterfaceOrientations(
    platform::ui::Window*) {
  return orientationLock_;
}

}  // namespace vantaline
