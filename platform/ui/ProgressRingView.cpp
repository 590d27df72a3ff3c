/*
 * Draws a ring for a value within a range and moves that value at once or over time. A timed move
 * has two parts: a display link that interpolates value_ on each refresh, and a delayed block on
 * the main queue that sets the exact target and runs the completion. The block is not cancelled
 * when a move is replaced, so moves_ tells it whether its move is still the current one.
 */
#include "platform/ui/ProgressRingView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"
#include "platform/ui/DisplayLink.h"

namespace platform::ui {

ProgressRingView::ProgressRingView() : ProgressRingView(Rect()) {}

ProgressRingView::ProgressRingView(Rect frame) : View(frame) {
  setBackgroundColor(Color::clear());
}

ProgressRingView::~ProgressRingView() {
  if (link_)
    link_->invalidate();
}

double ProgressRingView::clamped(double value) const {
  if (std::isnan(value))
    return minValue;
  // std::clamp needs its lower bound not to exceed the upper; with minValue 10 and maxValue 5,
  // each value becomes 10.
  return std::clamp(value, minValue, std::max(minValue, maxValue));
}

void ProgressRingView::stopAnimation() {
  if (link_)
    link_->invalidate();
  link_.reset();
}

void ProgressRingView::setValue(double value) {
  stopAnimation();
  // Makes the pending end of a replaced move return early, so its completion never runs.
  ++moves_;
  value_ = clamped(value);
  setNeedsDisplay();
}

void ProgressRingView::startProgress(double to, double duration, std::function<void()> completion) {
  stopAnimation();
  const double from = value_;
  const double target = clamped(to);
  const double start = durationToSeconds(Clock::monotonicNow());
  const uint64_t move = ++moves_;
  // Held weakly, so neither the link nor the queued block keeps the view alive.
  std::weak_ptr<View> weak = shared_from_this();
  auto view = [weak] { return std::static_pointer_cast<ProgressRingView>(weak.lock()); };
  // The screen's refreshes move the value in between; the end comes on time, exactly on target.
  link_ = DisplayLink::create([view, from, target, start, duration](DisplayLink& link) {
    auto ring = view();
    if (!ring) {
      link.invalidate();
      return;
    }
    // A move from 20 to 80 over 2 seconds, 0.5 seconds in, has share 0.25 and value 35.
    const double share = std::clamp((link.timestamp() - start) / duration, 0.0, 1.0);
    ring->value_ = from + (target - from) * share;
    ring->setNeedsDisplay();
  });
  auto finish = [view, move, target, completion = std::move(completion)] {
    auto ring = view();
    if (!ring || ring->moves_ != move)
      return;
    ring->stopAnimation();
    ring->value_ = target;
    ring->setNeedsDisplay();
    // Runs after the state has settled, so the completion may start another move.
    if (completion)
      completion();
  };
  // Written this way to catch NaN as well as zero and negative durations; the completion then runs
  // before startProgress() returns.
  if (!(duration > 0)) {
    finish();
    return;
  }
  link_->addToMainRunLoop();
  DispatchQueue::main()->asyncAfter(duration, std::move(finish));
}

std::string ProgressRingView::valueText() const {
  return std::to_string(static_cast<long long>(std::floor(value_))) + "%";
}

void ProgressRingView::draw(graphics::GraphicsContext& context, const Rect& rect) {
  View::draw(context, rect);
  const Rect b = bounds();
  const double widest = std::max(innerRingWidth, outerRingWidth);
  // Half the wider stroke is taken off so that both rings fit: 100 x 60 bounds with widths of 5
  // give 30 - 2.5 = 27.5.
  const double radius = std::min(b.size.width, b.size.height) / 2 - widest / 2;
  if (radius <= 0)
    return;
  const graphics::Point center{b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
  context.saveGState();
  graphics::Path track;
  track.addArc(center, radius, 0, 2 * std::numbers::pi, true);
  context.setStrokeColor(outerRingColor);
  context.setLineWidth(outerRingWidth);
  context.stroke(track);
  const double span = maxValue - minValue;
  const double share = span > 0 ? (value_ - minValue) / span : 0;
  if (share > 0) {
    // Angle 0 points right, so the arc starts a quarter turn earlier; a share of 0.25 ends at 0.
    const double top = -std::numbers::pi / 2;
    graphics::Path progress;
    progress.addArc(center, radius, top, top + 2 * std::numbers::pi * share, true);
    context.setStrokeColor(innerRingColor);
    context.setLineWidth(innerRingWidth);
    context.setLineCap(graphics::LineCap::round);
    context.stroke(progress);
  }
  context.restoreGState();
  if (!showsValueText)
    return;
  graphics::ParagraphStyle centred;
  centred.alignment = graphics::TextAlignment::center;
  graphics::AttributedString text(valueText(), graphics::TextAttributes(font, fontColor), centred);
  const graphics::Size size = text.size();
  context.drawText(text, Rect(b.origin.x, center.y - size.height / 2, b.size.width, size.height));
}

}  // namespace platform::ui
