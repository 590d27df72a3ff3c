// AppDelegate: the application's delegate. It answers the orientations of every window from its
// orientation lock (portrait at first; screens write it through Utilities::lockOrientation) and
// holds the window with the root screen.
#pragma once

#include <memory>

#include "platform/ui/Application.h"

namespace platform::ui {
class Window;
}

namespace vantaline {

class AppDelegate : public platform::ui::ApplicationDelegate {
 public:
  platform::ui::InterfaceOrientationMask orientationLock() const { return orientationLock_; }
  void setOrientationLock(platform::ui::InterfaceOrientationMask mask) { orientationLock_ = mask; }

  std::shared_ptr<platform::ui::Window> window() const { return window_; }
  void setWindow(std::shared_ptr<platform::ui::Window> window) { window_ = std::move(window); }

  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations(
      platform::ui::Window* window) override;

 private:
  platform::ui::InterfaceOrientationMask orientationLock_ =
      platform::ui::InterfaceOrientationMask::portrait;
  std::shared_ptr<platform::ui::Window> window_;
};

}  // namespace vantaline
