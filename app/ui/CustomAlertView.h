// CustomAlertView: the app's alert as a message view: a title, a message, an optional image, a
// positive button and an optional negative one (underlined when asked). The positive button runs
// the stored handler; either button hides the message. Laid out in code; shown with the message
// presenter (see SwiftCustomMessage) or MessagePresenter directly. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/MessagePresenter.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class CustomAlertView : public platform::ui::MessageView {
 public:
  CustomAlertView();

  // Texts are shown as given (callers localise them); configuring puts the views in place. An
  // empty negative title hides that
  // button; `buttons` names extra button titles, which are not shown by this alert.
  void configure(const std::string& message,
                 const std::string& positiveTitle,
                 const std::string& negativeTitle,
                 const std::vector<std::string>& buttons = {},
                 const std::optional<platform::graphics::Image>& image = std::nullopt,
                 const std::string& acknowledgeText = "",
                 const std::string& title = "",
                 bool underlineNegative = false);

  std::function<void()> positiveHandler;

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> messageLabel;
  std::shared_ptr<platform::ui::ImageView> imageView;
  std::shared_ptr<platform::ui::Button> positiveButton;
  std::shared_ptr<platform::ui::Button> negativeButton;

  void layoutSubviews() override;
};

}  // namespace vantaline
