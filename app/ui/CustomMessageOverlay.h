// CustomMessageOverlay: the app-wide overlay for a screen's own pop-up view: the view is shown
// centred across the full width over a dimmed full-screen layer
// (CustomMessageOverlayViewController) presented over the top-most screen. A tap on the dimmed area
// closes it; taps inside the view never do. The shared holder remembers at most one overlay:
// showing another first closes the remembered one. Closing runs the overlay's will-dismiss handler
// with its view, once per overlay, however it is closed (a tap, a new show, dismissCurrent() or
// dismissMessage()), and the holder forgets an overlay once it is closed. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/graphics/Color.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomMessageOverlayViewController;

class CustomMessageOverlay {
 public:
  using WillDismissHandler = std::function<void(const std::shared_ptr<platform::ui::View>&)>;

  static CustomMessageOverlay& shared();

  static void show(const std::shared_ptr<platform::ui::View>& view,
                   WillDismissHandler willDismissHandler = nullptr);
  // With a fixed height for the view (none: its own).
  static void show(const std::shared_ptr<platform::ui::View>& view,
                   std::optional<double> height,
                   WillDismissHandler willDismissHandler = nullptr);

  // Closes the remembered overlay, if any, and answers a fresh controller, now remembered.
  std::shared_ptr<CustomMessageOverlayViewController> prepareController();

  // The overlay shown, or nothing.
  std::shared_ptr<CustomMessageOverlayViewController> viewController;

  void reset();

 private:
  CustomMessageOverlay() = default;
};

class CustomMessageOverlayViewController : public platform::ui::ViewController,
                                           public platform::ui::GestureRecognizerDelegate {
 public:
  static constexpr double appearDelay = 0.1;
  static constexpr double appearStepDuration = 0.1;
  static constexpr double appearScale = 1.05;
  // The resting dim, the darker dim from the appear animation on, and the tint from then on; each
  // made once, on first use.
  static const platform::graphics::Color& overlayBackgroundColor();
  static const platform::graphics::Color& overlayShownBackgroundColor();
  static const platform::graphics::Color& overlayTintColor();

  std::shared_ptr<platform::ui::Button> backButton;
  std::shared_ptr<platform::ui::View> childView;
  std::optional<double> height;
  bool isFirstLoad = true;
  CustomMessageOverlay::WillDismissHandler willDismissHandler;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void buildViews();
  void animateInOnFirstAppearance();
  void runAppearAnimation();
  void buttonTap();
  void gestureTap();
  // Taps inside the shown view are refused; others (the dimmed area) are let in.
  bool gestureRecognizerShouldReceiveTouch(platform::ui::GestureRecognizer& recognizer,
                                           platform::ui::Point inView) override;

  // Runs the will-dismiss handler with the shown view (only the first time), forgets this overlay
  // when the holder remembers it, and takes it down without animation.
  void dismissMessage();
  // Closes the overlay the shared holder remembers, if any, and forgets it.
  static void dismissCurrent();

  bool isDismissed() const { return dismissed_; }

 private:
  bool dismissed_ = false;
  std::shared_ptr<platform::ui::TapGestureRecognizer> tapRecognizer_;
};

// A plain view class for overlay content.
class CustomMessageOverlayView : public platform::ui::View {
 public:
  using View::View;
};

}  // namespace vantaline
