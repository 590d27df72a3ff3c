// ActivityIndicatorView: a spinner that is animating or not; hidden while stopped unless told
// otherwise.
#pragma once

#include "platform/ui/View.h"

namespace platform::ui {

class ActivityIndicatorView : public View {
 public:
  ActivityIndicatorView() : View(Rect(0, 0, 37, 37)) { setHidden(true); }
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  bool hidesWhenStopped = true;
  std::optional<Color> color;

  Size intrinsicContentSize() const override { return {37, 37}; }
  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 private:
  bool animating_ = false;
};

}  // namespace platform::ui
