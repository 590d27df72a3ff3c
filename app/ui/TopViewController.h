// Finding screens: the screen on top starting from a given one, the top-most screen of a screen,
// and the screen just below one in its navigation stack. Main thread only.
#pragma once

#include <memory>

namespace platform::ui {
class ViewController;
}

namespace vantaline {

// The visible screen of a navigation controller, the selected one of a tab bar controller, and
// what they present, followed down to the screen a person sees; nullptr for nullptr.
std::shared_ptr<platform::ui::ViewController> topViewController(
    const std::shared_ptr<platform::ui::ViewController>& from);
// The top-most screen starting from this one: presented screens first, then the top of a
// navigation controller or the selected screen of a tab bar controller.
std::shared_ptr<platform::ui::ViewController> topMostViewController(
    const std::shared_ptr<platform::ui::ViewController>& from);
// The screen just below this one in its navigation controller's stack; nullptr without a
// navigation controller or with fewer than two screens.
std::shared_ptr<platform::ui::ViewController> previousViewController(
    const platform::ui::ViewController& screen);
// The root screen of the key window, or nullptr.
std::shared_ptr<platform::ui::ViewController> keyWindowRootViewController();

}  // namespace vantaline
