// The kit's presentation helpers besides the navigation bar: the in-app browser
// (ZQSafariViewController: a browser screen tinted grey and teal, always presented animated from
// the top screen), the dimmed modal container ZRVPopoverViewController (its content at 0.8 x 0.6
// of the screen, centred, with rounded corners; a tap on the dimmed area, never on the content,
// calls the cancel handler, which decides whether to close it) and the kit's progress overlay.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/BrowserViewController.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ViewController.h"

namespace ritmova {

using platform::ui::BrowserViewController;
using platform::ui::BrowserViewControllerDelegate;

class ZQSafariViewController {
 public:
  static std::shared_ptr<BrowserViewController> viewControllerForURLString(
      const std::string& url,
      std::weak_ptr<BrowserViewControllerDelegate> delegate = {});
  static std::shared_ptr<BrowserViewController> showViewControllerForURLString(
      const std::string& url,
      bool animated,
      std::weak_ptr<BrowserViewControllerDelegate> delegate = {});
  // Presents the browser from the top screen, animated whatever is asked.
  static void showAnimated(const std::shared_ptr<BrowserViewController>& browser, bool animated);
  // The key window's root screen, followed through what each presents.
  static std::shared_ptr<platform::ui::ViewController> topViewController();
};

// The dimmed background of a popover.
class ZRVPopoverView : public platform::ui::View {
 public:
  explicit ZRVPopoverView(const platform::graphics::Rect& frame);
};

class ZRVPopoverViewController : public platform::ui::ViewController,
                                 public platform::ui::GestureRecognizerDelegate {
 public:
  static constexpr int kBackgroundTag = 26;
  // Cross-dissolve, as the platform numbers transition styles.
  static constexpr int kTransitionStyle = 2;

  static std::shared_ptr<ZRVPopoverViewController> create(
      std::shared_ptr<platform::ui::ViewController> content,
      std::function<void()> backgroundCancelTapHandler);
  ZRVPopoverViewController() = default;

  const std::shared_ptr<platform::ui::ViewController>& viewController() const { return content_; }
  std::shared_ptr<ZRVPopoverView> popoverView() const { return popoverView_.lock(); }
  void setCancelTapHandler(std::function<void()> handler) {
    cancelTapHandler_ = std::move(handler);
  }
  void setCancelBackgroundTapHandler(std::function<void()> handler) {
    setCancelTapHandler(std::move(handler));
  }
  int modalTransitionStyle() const { return kTransitionStyle; }

  void loadView() override;
  void viewDidLoad() override;
  void displayContentController(const std::shared_ptr<platform::ui::ViewController>& content);
  bool gestureRecognizerShouldReceiveTouch(platform::ui::GestureRecognizer& recognizer,
                                           platform::graphics::Point inView) override;
  void didPressBackground();

 private:
  std::shared_ptr<platform::ui::ViewController> content_;
  std::weak_ptr<ZRVPopoverView> popoverView_;
  std::function<void()> cancelTapHandler_;
};

// The kit's progress overlay: it never moves with the device's tilt.
class KVQProgressHUD : public platform::ui::ProgressHud {
 public:
  bool areDefaultMotionEffectsEnabled() const override { return false; }
};

}  // namespace ritmova
