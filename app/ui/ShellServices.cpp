#include "ui/ShellServices.h"

#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Window.h"

namespace vantaline {

void openExternalURL(const std::string& url) {
  auto& application = platform::ui::Application::shared();
  if (url.find(':') == std::string::npos || !application.canOpenURL(url))
    return;
  application.openURL(url);
}

bool isTutorialOverlayShown() {
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window)
    return false;
  for (const auto& view : window->subviews())
    if (view->className() == "TutorialOverlayView")
      return true;
  return false;
}

void SwiftCustomMessage::show(const std::shared_ptr<platform::ui::MessageView>& view,
                              std::function<void()> willDismissHandler) {
  platform::ui::MessageConfig config;
  config.position = platform::ui::MessagePosition::center;
  config.duration = std::nullopt;
  config.dimBackground = true;
  config.tapToHide = false;
  config.dimTapHides = false;
  config.didHide = std::move(willDismissHandler);
  platform::ui::MessagePresenter::shared().show(view, config);
}

}  // namespace vantaline
