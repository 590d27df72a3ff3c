/*
 * Shows a countdown as a dial built from stacked views, with a pie slice underneath whose middle
 * is covered by a white face. setElapsedTime drives it all: it moves the slice's end angle, writes
 * the remaining time and swaps the label for the check mark at the end. The slice layer keeps a
 * target for each angle and works out the drawn angle from the clock whenever it draws. Sizes come
 * from mappingInBounds, which also reads whether the check mark is hidden, so that flag has to be
 * set before a layout.
 */
#include "screens/ZQHeartTimerProgressView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Screen.h"
#include "ui/ZQColor.h"
#include "ui/ZQImage.h"
#include "ui/ZQLabel.h"

namespace ritmova {

using platform::graphics::Point;

// Interpolates linearly by elapsed time: a sweep from 0 to 4 stands at 2 after 1 s. Once 2 s have
// passed, or if the start lies in the future, the result is the target itself.
double PieSliceLayer::Sweep::now() const {
  double t = platform::durationToSeconds(platform::Clock::monotonicNow() - since);
  if (t >= kSweepSeconds || t < 0)
    return target;
  return from + (target - from) * t / kSweepSeconds;
}

void PieSliceLayer::Sweep::moveTo(double angle) {
  // The drawn angle has to be read first, since now() depends on target and since. A sweep from 0
  // to 4 interrupted after 1 s therefore goes on from 2 without a jump.
  from = now();
  target = angle;
  since = platform::Clock::monotonicNow();
}

PieSliceLayer::PieSliceLayer() : fillColor(ZQColor::greyOne()), strokeColor(ZQColor::greyOne()) {
  startAngle_.since = endAngle_.since = platform::Clock::monotonicNow();
  // Dating the start back by a full sweep makes now() return the target at once, so a new layer
  // isn't animating.
  startAngle_.since -= platform::secondsToDuration(kSweepSeconds);
  endAngle_.since = startAngle_.since;
  contentsScale = platform::ui::Screen::main().scale();
  setNeedsDisplay();
}

void PieSliceLayer::setStartAngle(double angle) {
  startAngle_.moveTo(angle);
  setNeedsDisplay();
}

void PieSliceLayer::setEndAngle(double angle) {
  endAngle_.moveTo(angle);
  setNeedsDisplay();
}

void PieSliceLayer::drawInContext(platform::graphics::GraphicsContext& ctx) const {
  double w = frame.size.width, h = frame.size.height;
  Point c{frame.origin.x + w / 2, frame.origin.y + h / 2};
  double r = std::min(w / 2, h / 2);
  double start = presentationStartAngle(), end = presentationEndAngle();
  platform::graphics::Path path;
  // Centre, first rim point, arc and closing line together give a sector with two straight edges.
  path.moveTo(c);
  path.lineTo(
      Point{c.x + r * double(std::cos(float(start))), c.y + r * double(std::sin(float(start)))});
  // The sector runs from the start to the end angle whichever way that is: up the angles (our
  // path's clockwise, with y downwards) unless the end lies below the start.
  path.addArc(c, r, start, end, start <= end);
  path.closePath();
  ctx.saveGState();
  ctx.setFillColor(fillColor);
  ctx.fill(path);
  if (strokeWidth > 0) {
    ctx.setStrokeColor(strokeColor);
    ctx.setLineWidth(strokeWidth);
    ctx.stroke(path);
  }
  ctx.restoreGState();
}

std::shared_ptr<ZQHeartTimerProgressView> ZQHeartTimerProgressView::create(const Rect& frame) {
  auto view = std::shared_ptr<ZQHeartTimerProgressView>(new ZQHeartTimerProgressView(frame));
  // Subviews are added from back to front: shadow, slice, white face, label, check mark. The face
  // hides all but the rim of the slice, which is what makes it look like a ring.
  view->outerShadowCircle = std::make_shared<platform::ui::View>();
  view->outerShadowCircle->setBackgroundColor(platform::graphics::Color::rgba(0, 0, 0, 0.07));
  view->addSubview(view->outerShadowCircle);
  view->colorView = std::make_shared<platform::ui::View>();
  view->colorView->setBackgroundColor(platform::graphics::Color::clear());
  view->colorLayer = std::make_shared<PieSliceLayer>();
  view->colorLayer->fillColor = ZQColor::teal();
  view->colorLayer->strokeColor = ZQColor::teal();
  view->colorLayer->strokeWidth = 0;
  // With y downwards, 3π/2 is the top of the circle: its cosine is 0 and its sine is -1. Both
  // angles get this target, so the slice starts without any width.
  const double top = 3 * std::numbers::pi / 2;
  view->colorLayer->setStartAngle(top);
  view->colorLayer->setEndAngle(top);
  view->colorView->layer()->addSublayer(view->colorLayer);
  view->addSubview(view->colorView);
  view->whiteInnerCircle = std::make_shared<platform::ui::View>();
  view->whiteInnerCircle->setBackgroundColor(platform::graphics::Color::whiteColor());
  view->whiteInnerCircle->layer()->borderColor = ZQColor::greyTwo();
  view->whiteInnerCircle->layer()->borderWidth = 1;
  view->addSubview(view->whiteInnerCircle);
  view->timerLabel = ZQLabel::h1Dark();
  view->timerLabel->setFont(platform::graphics::FontRegistry::shared().systemFont(
      view->timerLabel->font().pointSize(), platform::graphics::SystemFontWeight::bold));
  view->timerLabel->adjustsFontSizeToFitWidth = true;
  view->timerLabel->setText(stringForTimeDisplay(view->maxTime_));
  view->addSubview(view->timerLabel);
  view->checkmark =
      std::make_shared<platform::ui::ImageView>(kvq_imageNamed("icon_timer_checkmark"));
  view->checkmark->setHidden(true);
  view->addSubview(view->checkmark);
  return view;
}

std::string ZQHeartTimerProgressView::stringForTimeDisplay(int64_t seconds) {
  // The value is treated as unsigned, so callers must pass 0 or more; setElapsedTime passes only 1
  // and up. 59 gives "59", 65 gives "1:05" and 3600 gives "60:00", as there is no hours part.
  auto s = uint64_t(seconds);
  char text[48];
  if (s < 60)
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(s));
  else
    std::snprintf(text, sizeof text, "%lu:%02lu", static_cast<unsigned long>(s / 60),
                  static_cast<unsigned long>(s % 60));
  return text;
}

// Also rewrites the label at once, whereas setMaxTime only stores the value for the next
// setElapsedTime.
void ZQHeartTimerProgressView::setStartMaxTime(int64_t seconds) {
  maxTime_ = seconds;
  timerLabel->setText(stringForTimeDisplay(seconds));
}

void ZQHeartTimerProgressView::setElapsedTime(int64_t t) {
  const double twoPi = 2 * std::numbers::pi;
  int64_t m = maxTime_;
  // The sweep divides by the maximum less 2 s: a maximum that short shows the whole ring.
  double turn = m > 2 ? double(float(double(t) / double(m - 2))) : 1.0;
  // With a maximum of 30, an elapsed time of 14 gives 14 / 28, half a turn, and 28 gives the full
  // turn. startAngle() returns the target, so the result doesn't depend on a sweep still running.
  colorLayer->setEndAngle(colorLayer->startAngle() + twoPi * turn);
  int64_t rem = m - t;
  if (rem >= 1) {
    timerLabel->setText(stringForTimeDisplay(rem));
    // If the time goes back after the end, the check mark is hidden again. Its size depends on
    // that flag, so a layout is needed only when the flag changes.
    if (!checkmark->isHidden()) {
      checkmark->setHidden(true);
      setNeedsLayout();
    }
  } else {
    timerLabel->setText("");
    // Unhiding comes first because mappingInBounds picks the larger size from isHidden(). The
    // layout is forced inside the block so that the growth happens within the 1 s animation.
    checkmark->setHidden(false);
    View::animate(1.0, [this] {
      setNeedsLayout();
      layoutIfNeeded();
    });
  }
  elapsedTime_ = t;
}

std::shared_ptr<PRJMapping> ZQHeartTimerProgressView::mappingInBounds(const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  PRJRect& outer = (*mapping)[outerShadowCircle];
  outer.setFrame(b);
  // The corner radii are set on the layers as a side effect of computing the mapping. Half the
  // width gives a circle only when the bounds are square.
  outerShadowCircle->layer()->cornerRadius = b.size.width / 2;
  // The face is inset by 12 and the slice by 4, which leaves a ring 8 wide around the face.
  Rect face = b.insetBy(12, 12);
  (*mapping)[whiteInnerCircle].setFrame(face);
  whiteInnerCircle->layer()->cornerRadius = face.size.width / 2;
  (*mapping)[colorView].setFrame(b.insetBy(4, 4));
  PRJRect& label = (*mapping)[timerLabel];
  label.setSize({face.size.width - 16, face.size.height - 16});
  label.setCenter({b.midX(), b.midY()});
  PRJRect& check = (*mapping)[checkmark];
  // For bounds 200 wide the face is 176, so the check mark is 88 wide when shown and 1.76 when
  // hidden. The tiny size is where its growth begins.
  double f = checkmark->isHidden() ? 0.01 : 0.5;
  check.setSize({face.size.width * f, face.size.height * f});
  check.setCenter({b.midX(), b.midY()});
  return mapping;
}

void ZQHeartTimerProgressView::layoutSubviews() {
  PRJProjectableView::layoutSubviews();
  // The slice is a layer and has no entry in the mapping, so it takes its frame from colorView
  // after the base class has done its layout.
  colorLayer->frame = colorView->bounds();
}

}  // namespace ritmova
