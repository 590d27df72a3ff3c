// Window: the root of a view tree on the screen. It holds a root view controller whose view fills
// it, shows the screens that controller (and they in turn) present on top, keeps the first
// responder, and has a level: windows are drawn and hit-tested by level, the key window last
// among equals. A window is hidden until makeKeyAndVisible(); a new root drops the screens the
// old root presented.
#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace platform::ui {

class ViewController;

namespace WindowLevel {
inline constexpr double normal = 0;
inline constexpr double statusBar = 1000;
inline constexpr double alert = 2000;
}  // namespace WindowLevel

class Window : public View {
 public:
  // A window over the main screen's bounds.
  Window();
  explicit Window(Rect frame);
  ~Window() override;

  std::shared_ptr<ViewController> rootViewController() const { return root_; }
  void setRootViewController(std::shared_ptr<ViewController> root);

  double windowLevel() const { return level_; }
  void setWindowLevel(double level) { level_ = level; }

  // Shows the window, makes it the key window, and lets its root screen appear.
  void makeKeyAndVisible();
  void makeKey();
  bool isKeyWindow() const;
  void setHidden(bool hidden) override;

  std::shared_ptr<View> firstResponder() const { return firstResponder_.lock(); }
  // Asks the current first responder to resign, then records `view`; false when it refused.
  bool makeFirstResponder(const std::shared_ptr<View>& view);
  // Both post the keyboard's will-show or will-hide when a text input gains or loses the focus
  // (Keyboard.h).
  void clearFirstResponder();

  // The screen's safe-area insets (the window fills the screen).
  EdgeInsets safeAreaInsetsOfScreen() const;

  // The screen on top: the last one presented over the root, or the root.
  std::shared_ptr<ViewController> topViewController() const;

  void layoutSubviews() override;

 private:
  std::shared_ptr<ViewController> root_;
  double level_ = WindowLevel::normal;
  std::weak_ptr<View> firstResponder_;
  bool keyboardShown_ = false;
  void updateKeyboard();
};

}  // namespace platform::ui
