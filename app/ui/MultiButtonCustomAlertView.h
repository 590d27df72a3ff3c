// Two more pop-ups of the alert family, laid out in code, centred over a "#21223A" dim at 0.7 until
// closed; a tap on the dim never closes them. Main thread only.
// - CustomMultipleMessageAlertView: a title, two messages each with a picture and one button;
//   the button and the close button hide it.
// - MultiButtonCustomAlertView: a title, a message and two equal buttons that hide it, then tell
//   the delegate (held strongly); create() raises its window 0.2 s later while it still exists.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/MessagePresenter.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class DayGreenNightBlueButton;

class CustomMultipleMessageAlertView : public platform::ui::MessageView {
 public:
  CustomMultipleMessageAlertView();
  void configure(const std::optional<std::string>& title,
                 const std::string& positiveTitle,
                 const std::optional<std::string>& topMessage,
                 const std::optional<std::string>& bottomMessage,
                 const std::optional<platform::graphics::Image>& topImage,
                 const std::optional<platform::graphics::Image>& bottomImage);
  void closeButtonAction();
  void layoutSubviews() override;

  std::shared_ptr<platform::ui::Label> titleMessageLabel;
  std::shared_ptr<platform::ui::Label> topMessageLabel;
  std::shared_ptr<platform::ui::Label> bottomMessageLabel;
  std::shared_ptr<platform::ui::ImageView> topImageView;
  std::shared_ptr<platform::ui::ImageView> bottomImageView;
  std::shared_ptr<platform::ui::Button> positiveButton;
  std::shared_ptr<platform::ui::Button> closeButton;
  platform::ui::MessageConfig popupConfig;
};

class MultiButtonAlertViewDelegate {
 public:
  virtual ~MultiButtonAlertViewDelegate() = default;
  virtual void didTapFirstPositiveButton() = 0;
  virtual void didTapSecondPositiveButton() = 0;
};

class MultiButtonCustomAlertView : public platform::ui::MessageView {
 public:
  static std::shared_ptr<MultiButtonCustomAlertView> create();
  MultiButtonCustomAlertView();
  void configure(const std::optional<std::string>& title,
                 const std::optional<std::string>& message,
                 const std::string& firstButtonTitle,
                 const std::string& secondButtonTitle);
  void closeButtonAction();
  void firstPositiveButtonAction();
  void secondPositiveButtonAction();
  void layoutSubviews() override;

  std::shared_ptr<platform::ui::Label> titleMessageLabel;
  std::shared_ptr<platform::ui::Label> messageLabel;
  std::shared_ptr<DayGreenNightBlueButton> firstPositiveButton;
  std::shared_ptr<DayGreenNightBlueButton> secondPositiveButton;
  std::shared_ptr<platform::ui::Button> closeButton;
  platform::ui::MessageConfig popupConfig;
  std::shared_ptr<MultiButtonAlertViewDelegate> delegate;
};

}  // namespace vantaline
