// CustomAlertView: the app's standard pop-up: a card over a dimmed background with a title, a
// message (plain, attributed or a numbered list), up to three buttons (positive, destructive,
// close), an optional acknowledgement check box that must be ticked before the positive button
// works, an optional instruction picture, a front-and-back picture panel and a description label.
// A tap records its analytics action, hides the pop-up, then runs the button's handler and tells
// the delegate (held strongly). Set-up runs once, through the virtual setupView() that create<T>()
// calls, so a subclass's override runs; a configure call sets up a view made otherwise. Main
// thread only.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/MessagePresenter.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

// The settings the app's pop-ups share: centred, shown until hidden, over the app's dim (#21223A
// at 0.7); neither a tap on the pop-up or on the dim nor a drag hides it.
platform::ui::MessageConfig modalPopupConfig();

class CustomAlertView;
class CustomCheckBox;

// Receives the button taps. The destructive and close operations are optional: the defaults
// do nothing.
class CustomAlertViewActionDelegate {
 public:
  virtual ~CustomAlertViewActionDelegate() = default;
  virtual void positiveButtonActionInView(CustomAlertView& view) = 0;
  virtual void destructiveButtonActionInView(CustomAlertView&) {}
  virtual void closeButtonActionInView(CustomAlertView&) {}
};

// The owner (a screen or view that is its own alerts' delegate) as that delegate, sharing the
// owner's lifetime.
template <class Owner>
std::shared_ptr<CustomAlertViewActionDelegate> alertDelegateOf(Owner& owner) {
  return {owner.shared_from_this(), static_cast<CustomAlertViewActionDelegate*>(&owner)};
}

enum class CustomAlertButtons { none = 0, positiveOnly = 1, positiveAndDestructive = 2 };

// One row of the numbered list: the number and its text.
class NumberedMessageView : public platform::ui::View {
 public:
  NumberedMessageView();
  std::shared_ptr<platform::ui::Label> orderLabel;
  std::shared_ptr<platform::ui::Label> messageLabel;
  void layoutSubviews() override;
  platform::ui::Size sizeThatFits(platform::ui::Size size) const override;
  // The height the alert's layout gives the row in its list.
  double rowHeight = 20;
  platform::ui::Size intrinsicContentSize() const override;
};

class CustomAlertView : public platform::ui::MessageView {
 public:
  static constexpr double buttonHeight = 40;
  static constexpr double instructionImageHeight = 185;

  // Builds the view with the type's own setupView(): use instead of make_shared.
  template <class T = CustomAlertView>
  static std::shared_ptr<T> create() {
    auto view = std::make_shared<T>();
    view->setupView();
    return view;
  }

  CustomAlertView();

  // Builds the card and its outlets, fills popupConfig and schedules the window-level raise
  // 0.2 s later. Overrides call it first. It runs once: the configure functions call
  // setUpOnce(), so an override's own views are never built twice.
  virtual void setupView();
  void setUpOnce();
  // Fills popupConfig: centred, until hidden, dimmed with the colour at the alpha, a tap on the
  // dim hides only when VoiceOver runs now, no swipe; the card is modal for accessibility.
  void configurePopup(const std::string& dimColorHex, double alpha);

  void configure(const std::string& message,
                 const std::string& positiveTitle,
                 const std::string& negativeTitle,
                 CustomAlertButtons buttons,
                 const std::optional<platform::graphics::Image>& image = std::nullopt,
                 const std::optional<std::string>& acknowledgeText = std::nullopt,
                 const std::optional<std::string>& title = std::nullopt,
                 bool underlineNegative = false);
  void configure(const platform::graphics::AttributedString& attributedMessage,
                 const std::string& positiveTitle,
                 const std::string& negativeTitle,
                 CustomAlertButtons buttons,
                 const std::optional<std::string>& title,
                 const std::optional<platform::graphics::Image>& image);
  void configure(const std::optional<std::vector<std::string>>& orderedMessages,
                 const std::string& positiveTitle,
                 const std::string& negativeTitle,
                 CustomAlertButtons buttons,
                 const std::optional<platform::graphics::Image>& image);
  void showOrderedMessages(const std::vector<std::string>& messages);

  // Lifts the window that holds the view to the alert level plus 1.2; answers it (nullptr when
  // the view is in no window).
  platform::ui::Window* raiseWindowLevel();
  static platform::ui::Window* raiseWindowLevel(platform::ui::View& view);

  // The button actions.
  void closeButtonAction();
  void positiveButtonAction();
  void negetiveButtonAction();
  void checkBoxAction();

  void layoutSubviews() override;

  std::shared_ptr<platform::ui::Label> titleMessageLabel;
  std::shared_ptr<platform::ui::Label> messageLabel;
  std::shared_ptr<platform::ui::Button> destructiveButton;
  std::shared_ptr<platform::ui::Button> closeButton;
  std::shared_ptr<platform::ui::Button> positiveButton;
  double positiveButtonHeight = buttonHeight;
  double destructiveButtonHeight = buttonHeight;
  double closeButtonHeightConstraint = 32;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<CustomCheckBox> checkBox;
  std::shared_ptr<platform::ui::Label> acknowledgeMessageLabel;
  std::shared_ptr<platform::ui::StackView> orderedStackView;
  std::shared_ptr<platform::ui::View> holderView;
  std::shared_ptr<platform::ui::ImageView> instructionImageView;
  double instructionImageViewHeight = instructionImageHeight;
  std::shared_ptr<platform::ui::View> frontAndBackSetupView;
  std::shared_ptr<platform::ui::ImageView> frontDeviceImageView;
  std::shared_ptr<platform::ui::ImageView> backDeviceImageView;
  double frontAndBackViewHeight = 120;

  std::any data;
  std::string retryDeviceLocalName;
  platform::ui::MessageConfig popupConfig;
  platform::ui::MessageConfig config;
  std::shared_ptr<CustomAlertViewActionDelegate> delegate;
  std::function<void()> didCloseTap;
  std::function<void()> didPossitiveTap;
  std::function<void()> didNegetiveTap;
  std::optional<std::vector<std::string>> orderedMessages;

 protected:
  // The positive button above the destructive one (otherwise side by side, destructive first).
  bool buttonsStackedVertically_ = false;
  // The picture below the description at its own height (otherwise above the message).
  bool pictureBelowDescription_ = false;

 private:
  // Side by side, both titles are set in one size: the smaller of the sizes at which each fits
  // its button.
  void matchSideBySideTitleSizes(double titleWidth);
  // The titles' fonts before matchSideBySideTitleSizes scaled them (destructive, positive).
  std::optional<std::pair<platform::graphics::Font, platform::graphics::Font>> buttonTitleFonts_;
  void applyButtons(CustomAlertButtons buttons, bool accessibility);
  void applyImage(const std::optional<platform::graphics::Image>& image);
  // Counts the tap, hides the alert, then runs the handler and the delegate's answer.
  void tapped(const char* action,
              const std::function<void()>& handler,
              void (CustomAlertViewActionDelegate::*answer)(CustomAlertView&));
  bool setUp_ = false;
};

// A CustomAlertView whose picture sits below the description, with a single positive button.
class CustomBottomImageAlert : public CustomAlertView {
 public:
  static constexpr double bottomImageHeight = 120;
  void setupView() override;
  void configure(const std::optional<std::string>& title,
                 const std::string& description,
                 const std::string& positiveTitle,
                 const std::optional<platform::graphics::Image>& image);
  using CustomAlertView::configure;
};

// A CustomAlertView whose positive and destructive buttons are stacked, the destructive one below
// in white with "#0A1F44" text.
class CustomVerticalButtonAlert : public CustomAlertView {
 public:
  void setupView() override;
};

}  // namespace vantaline
