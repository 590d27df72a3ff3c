// AlertController: an alert or action sheet with a title, a message, text fields and actions.
// It shows over its presenter without taking it off screen. Each action is a button; tapping one
// dismisses the alert and then runs the action's handler, once, even if tapped again meanwhile.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

enum class AlertControllerStyle { actionSheet = 0, alert = 1 };
enum class AlertActionStyle { default_ = 0, cancel = 1, destructive = 2 };
// The directions a popover's arrow may point, combinable.
struct PopoverArrowDirection {
  static constexpr unsigned up = 1u << 0;
  static constexpr unsigned down = 1u << 1;
  static constexpr unsigned left = 1u << 2;
  static constexpr unsigned right = 1u << 3;
  static constexpr unsigned any = 0xFu;
};

class AlertAction {
 public:
  AlertAction(std::string title,
              AlertActionStyle style,
              std::function<void(AlertAction&)> handler = nullptr)
      : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}
  static std::shared_ptr<AlertAction> create(std::string title,
                                             AlertActionStyle style,
                                             std::function<void(AlertAction&)> handler = nullptr) {
    return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
  }
  const std::string& title() const { return title_; }
  AlertActionStyle style() const { return style_; }
  bool isEnabled = true;
  const std::function<void(AlertAction&)>& handler() const { return handler_; }

 private:
  std::string title_;
  AlertActionStyle style_;
  std::function<void(AlertAction&)> handler_;
};

class AlertController : public ViewController {
 public:
  AlertController();
  static std::shared_ptr<AlertController> create(std::string title,
                                                 std::string message,
                                                 AlertControllerStyle style);

  std::string message;
  AlertControllerStyle preferredStyle = AlertControllerStyle::alert;
  std::shared_ptr<AlertAction> preferredAction;

  void addAction(std::shared_ptr<AlertAction> action);
  const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
  void addTextField(std::function<void(TextField&)> configure = nullptr);
  const std::vector<std::shared_ptr<TextField>>& textFields() const { return textFields_; }
  // The button of an action, once the view is loaded.
  std::shared_ptr<Button> buttonForAction(const AlertAction* action);

  // --- Popover anchor ---
  // Where an action sheet presented in the popover style points: a rectangle in the source
  // view's coordinates and the directions its arrow may take. With the arrow up the sheet sits
  // below the rectangle; any other anchor, or none, leaves it at the bottom of the screen.
  struct PopoverAnchor {
    std::weak_ptr<View> sourceView;
    Rect sourceRect;
    unsigned permittedArrowDirections = PopoverArrowDirection::any;
  };
  std::optional<PopoverAnchor> popoverAnchor;
  // --- End of the popover anchor ---

  void loadView() override;

  // The app's rotation rule for every alert and action sheet, set once at start: how they answer
  // shouldAutorotate() and supportedInterfaceOrientations(). Without one they answer as any screen.
  struct RotationRule {
    std::function<bool()> shouldAutorotate;
    std::function<InterfaceOrientationMask()> supportedInterfaceOrientations;
  };
  static void setRotationRule(RotationRule rule);
  bool shouldAutorotate() override;
  InterfaceOrientationMask supportedInterfaceOrientations() override;

 private:
  void layoutCard();
  // The anchor rectangle in the alert's view when the sheet sits below it as a popover.
  std::optional<Rect> popoverSourceRect();
  void tapped(const std::shared_ptr<AlertAction>& action);

  std::vector<std::shared_ptr<AlertAction>> actions_;
  std::vector<std::shared_ptr<TextField>> textFields_;
  std::vector<std::shared_ptr<Button>> buttons_;
  std::shared_ptr<View> card_;
  // An action sheet's cancel action stands in a card of its own under the others.
  std::shared_ptr<View> cancelCard_;
  // The hairlines between the header and the buttons, and between buttons.
  std::vector<std::shared_ptr<View>> separators_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<Label> messageLabel_;
  bool handled_ = false;
};

}  // namespace platform::ui
