// Finding screens: the screen on top starting from a given one and the key window's root screen
// (the top-most screen and the one below it are in ui/SharedConstants.h). Main thread only.
#pragma once

#include <memory>

#include "ui/PlatformUiForward.h"

namespace vantaline {

// The visible screen of a navigation controller, the selected one of a tab bar controller, and
// what they present, followed down to the screen a person sees; nullptr for nullptr and for a
// navigation controller that shows nothing.
std::shared_ptr<platform::ui::ViewController> topViewController(
    std::shared_ptr<platform::ui::ViewController> from);
// The root screen of the key window, or nullptr.
std::shared_ptr<platform::ui::ViewController> keyWindowRootViewController();

}  // namespace vantaline
