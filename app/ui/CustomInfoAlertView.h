// CustomInfoAlertView: the app's information pop-up: a close button, a title, a message and an
// optional image, shown centred over a dimmed background with popupConfig until closed. Laid out
// in code. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/MessagePresenter.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class CustomInfoAlertView : public platform::ui::MessageView {
 public:
  CustomInfoAlertView();

  // Texts are shown as given (callers localise them).
  void configure(const std::string& message,
                 const std::string& title,
                 const std::optional<platform::graphics::Image>& image = std::nullopt);

  platform::ui::MessageConfig popupConfig;

  std::shared_ptr<platform::ui::Button> closeButton;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> messageLabel;
  std::shared_ptr<platform::ui::ImageView> imageView;

  void layoutSubviews() override;
};

}  // namespace vantaline
