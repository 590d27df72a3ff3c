// ProgressView: a bar filled to a fraction from 0 to 1 (values outside are clamped).
#pragma once

#include "platform/ui/View.h"

namespace platform::ui {

class ProgressView : public View {
 public:
  using View::View;
  double progress() const { return progress_; }
  void setProgress(double p, bool animated = false);
  std::optional<Color> progressTintColor;
  std::optional<Color> trackTintColor;

  Size intrinsicContentSize() const override { return {noIntrinsicMetric, 4}; }
  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 private:
  double progress_ = 0;
};

}  // namespace platform::ui
