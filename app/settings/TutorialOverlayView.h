// TutorialOverlayView: the tutorial overlay over a screen. Here: its removal. Without animation
// it leaves its superview and tells its delegate. With animation it needs the app delegate's
// window (nothing happens at all without one): the window stops taking touches, the overlay fades
// out over the duration, then leaves its superview, the window takes touches again and the
// delegate is told. A tap on the overlay and the skip button remove it animated over 0.5 s.
#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace vantaline {

class TutorialOverlayDelegate {
 public:
  virtual ~TutorialOverlayDelegate() = default;
  virtual void didDismissOverlay() {}
  virtual void didDismissOverlayOnSkipTutorialButton() {}
};

class TutorialOverlayView : public platform::ui::View {
 public:
  using View::View;

  std::weak_ptr<TutorialOverlayDelegate> delegate;

  void dismiss(bool animated, double duration);
  void dismissAfterSkip(bool animated, double duration);
  // The overlay's tap and the skip button.
  void removeOnTap();
  void skipTutorialButtonPressed();

 private:
  void remove(bool animated, double duration, void (TutorialOverlayDelegate::*message)());
};

}  // namespace vantaline
