#include "platform/ui/ProgressView.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"

namespace platform::ui {

namespace progressview {

// A part of the bar painted in its bar's current colour. The platform's bar has round ends: both
// parts are painted inside the capsule of the bar's bounds, so the track's ends are round and the
// fill's leading end follows them.
class ProgressPart : public View {
 public:
  ProgressPart(const ProgressView* bar, bool fill) : bar_(bar), fill_(fill) {
    setUserInteractionEnabled(false);
  }
  void draw(graphics::GraphicsContext& ctx, const Rect& rect) override {
    Color c = fill_ ? bar_->progressTintColor.value_or(bar_->tintColor())
                    : bar_->trackTintColor.value_or(Color::white(0.85));
    const Rect barBounds = bar_->bounds();
    const Rect capsule(-frame().origin.x, -frame().origin.y, barBounds.width(), barBounds.height());
    ctx.saveGState();
    ctx.clip(graphics::Path::roundedRect(capsule, barBounds.height() / 2));
    ctx.setFillColor(c);
    ctx.fillRect(rect);
    ctx.restoreGState();
  }

 private:
  const ProgressView* bar_;
  bool fill_;
};

}  // namespace progressview

ProgressView::ProgressView() : ProgressView(Rect()) {}

ProgressView::ProgressView(Rect frame) : View(frame) {
  track_ = std::make_shared<progressview::ProgressPart>(this, false);
  fill_ = std::make_shared<progressview::ProgressPart>(this, true);
  addSubview(track_);
  addSubview(fill_);
  layer()->addSublayer(track_->layer());
  layer()->addSublayer(fill_->layer());
  placeParts();
}

void ProgressView::setProgress(double p, bool) {
  progress_ = std::isnan(p) ? 0 : std::clamp(p, 0.0, 1.0);
  placeParts();
}

void ProgressView::layoutSubviews() {
  View::layoutSubviews();
  placeParts();
}

void ProgressView::boundsSizeChanged(Size old) {
  View::boundsSizeChanged(old);
  placeParts();
}

void ProgressView::placeParts() {
  Rect b = bounds();
  track_->setFrame(Rect(0, 0, b.size.width, b.size.height));
  double w = b.size.width * progress_;
  bool rtl = effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::rightToLeft;
  fill_->setFrame(Rect(rtl ? b.size.width - w : 0, 0, w, b.size.height));
}

void ProgressView::draw(graphics::GraphicsContext&, const Rect&) {}

}  // namespace platform::ui
