#include "shell/SplashViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace vantaline {

void SplashViewController::show(const std::shared_ptr<platform::ui::ViewController>& next) {
  if (!next)
    return;
  platform::ui::Window* shown = window();
  std::shared_ptr<platform::ui::Window> key = platform::ui::Application::shared().keyWindow();
  if (!shown)
    shown = key.get();
  if (shown)
    shown->setRootViewController(next);
}

}  // namespace vantaline
