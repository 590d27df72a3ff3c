// ProgressView: a bar filled to a fraction from 0 to 1 (values outside are clamped). As on the
// platform, the bar is two subviews, the track first and the fill second, and the layer's
// sublayers are their layers in the same order; the fill spans the progress's share of the width
// from the leading edge. Both parts are painted inside the capsule of the bar's bounds, so the
// bar's ends are round; rounding or clipping either part further shows when the bar is drawn.
#pragma once

#include "platform/ui/View.h"

namespace platform::ui {

class ProgressView : public View {
 public:
  ProgressView();
  explicit ProgressView(Rect frame);

  double progress() const { return progress_; }
  void setProgress(double p, bool animated = false);
  std::optional<Color> progressTintColor;
  std::optional<Color> trackTintColor;

  const std::shared_ptr<View>& trackView() const { return track_; }
  const std::shared_ptr<View>& fillView() const { return fill_; }

  Size intrinsicContentSize() const override { return {noIntrinsicMetric, 4}; }
  void layoutSubviews() override;
  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 protected:
  void boundsSizeChanged(Size old) override;

 private:
  void placeParts();

  double progress_ = 0;
  std::shared_ptr<View> track_;
  std::shared_ptr<View> fill_;
};

}  // namespace platform::ui
