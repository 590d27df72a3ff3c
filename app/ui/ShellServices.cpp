#include "ui/ShellServices.h"

#include "platform/testing/Reset.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

namespace shellservices {

struct CurrentMessage {
  std::shared_ptr<platform::ui::MessageView> view;
  SwiftCustomMessage::WillDismissHandler willDismiss;
};

CurrentMessage& slot() {
  static CurrentMessage* current = [] {
    auto* made = new CurrentMessage();
    platform::testing::registerReset("SwiftCustomMessage", [made] { *made = CurrentMessage(); });
    return made;
  }();
  return *current;
}

platform::ui::MessageConfig overlayConfig(std::function<void()> didHide) {
  platform::ui::MessageConfig config;
  config.position = platform::ui::MessagePosition::center;
  config.duration = std::nullopt;
  config.dimBackground = true;
  config.tapToHide = false;
  config.dimTapHides = false;
  config.didHide = std::move(didHide);
  return config;
}

}  // namespace shellservices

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
  if (!view)
    return;
  // Kept in the slot as a message shown with a height is, so that the message's own close
  // control (dismissCurrent) closes it.
  shellservices::slot() = {view, nullptr};
  std::weak_ptr<platform::ui::MessageView> shown = view;
  platform::ui::MessagePresenter::shared().show(
      view, shellservices::overlayConfig([shown, handler = std::move(willDismissHandler)] {
        auto& current = shellservices::slot();
        if (current.view && current.view == shown.lock())
          current = {};
        if (handler)
          handler();
      }));
}

void SwiftCustomMessage::show(const std::shared_ptr<platform::ui::MessageView>& view,
                              std::optional<double> height,
                              WillDismissHandler willDismissHandler) {
  if (!view)
    return;
  if (height) {
    // A phone shows the pop-up as a band from edge to edge; a tablet as a card in the middle of
    // the screen, as wide as the column its screens centre their content in.
    const double screenWidth = platform::ui::Screen::main().bounds().size.width;
    const double margin = padHorizontalMargin(0.67, 0);
    view->setFrame(platform::ui::Rect(0, 0, screenWidth - 2 * margin, *height));
    if (margin > 0) {
      view->layer()->cornerRadius = 8;
      view->setClipsToBounds(true);
    }
  }
  shellservices::slot() = {view, std::move(willDismissHandler)};
  std::weak_ptr<platform::ui::MessageView> shown = view;
  platform::ui::MessagePresenter::shared().show(view, shellservices::overlayConfig([shown] {
                                                  auto& current = shellservices::slot();
                                                  if (current.view && current.view == shown.lock())
                                                    current = {};
                                                }));
}

std::shared_ptr<platform::ui::MessageView> SwiftCustomMessage::current() {
  return shellservices::slot().view;
}

void SwiftCustomMessage::dismissCurrent() {
  auto current = shellservices::slot();
  if (!current.view)
    return;
  if (current.willDismiss)
    current.willDismiss(current.view);
  auto& presenter = platform::ui::MessagePresenter::shared();
  if (presenter.current() == current.view)
    presenter.hide();
  shellservices::slot() = {};
}

}  // namespace vantaline
