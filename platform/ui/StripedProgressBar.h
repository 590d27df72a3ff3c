// StripedProgressBar: a progress bar whose fill carries diagonal stripes. Settings: stripe colour
// and width, track and progress colours, a gloss over the upper half and an inner shadow along
// the top edge (each can be hidden), moving stripes (the stripes' phase follows the clock while
// on; the stand-in draws them at phase 0), a bar type (0: rounded ends, 1: square ends) and an
// indicator-text mode (0: no text; otherwise the percentage drawn in the bar's middle). Progress
// runs from 0 to 1 (values outside are clamped). The fill starts at the leading edge, the right one
// in a right-to-left layout.
#pragma once

#include "platform/ui/View.h"

namespace platform::ui {

class StripedProgressBar : public View {
 public:
  StripedProgressBar();
  explicit StripedProgressBar(Rect frame);

  double progress() const { return progress_; }
  void setProgress(double progress, bool animated = false);

  Color stripeColor = Color::white(1, 0.3);
  double stripeWidth = 7;
  Color trackColor = Color::white(0.9);
  Color progressColor = Color::white(0.5);
  bool hidesGloss = false;
  bool hidesInnerShadow = false;
  bool stripesAnimated = true;
  int barType = 0;
  int indicatorTextDisplayMode = 0;

  Size intrinsicContentSize() const override { return {noIntrinsicMetric, 20}; }
  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 private:
  double progress_ = 0;
};

}  // namespace platform::ui
