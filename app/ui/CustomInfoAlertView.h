// CustomInfoAlertView: the app's information pop-up: a close button, a title, a message and an
// optional picture on a card, centred over a "#21223A" dim at 0.7 until closed (a tap on the dim
// closes it only when VoiceOver ran at creation). create() also raises its window 0.2 s later.
// Laid out in code. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/MessagePresenter.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomInfoAlertView : public platform::ui::MessageView {
 public:
  static constexpr double imageSpacing = 28;
  static constexpr double messageSpacingWithoutImage = 12;

  static std::shared_ptr<CustomInfoAlertView> create();
  CustomInfoAlertView();

  // Texts are shown as given (callers localise them).
  void configure(const std::string& message,
                 const std::string& title,
                 const std::optional<platform::graphics::Image>& image = std::nullopt);
  // Hides the pop-up; reports nothing.
  void closeButtonAction();

  std::shared_ptr<platform::ui::Label> messageLabel;
  std::shared_ptr<platform::ui::Label> titleTextLabel;
  std::shared_ptr<platform::ui::ImageView> infoImageView;
  double stackViewTopConstraint = imageSpacing;
  double messageLabelTopConstraint = imageSpacing;
  std::shared_ptr<platform::ui::Button> closeButton;
  std::shared_ptr<platform::ui::View> holderView;
  platform::ui::MessageConfig popupConfig;

  void layoutSubviews() override;
  // The accessibility elements in reading order: close, title, message.
  std::vector<std::shared_ptr<platform::ui::View>> accessibilityElements;
};

}  // namespace vantaline
