#include "platform/ui/WebVideoPlayerView.h"

#include <algorithm>
#include <cmath>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchTime.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"

namespace platform::ui {

bool WebVideoPlayerView::loadWithVideoId(const std::string& videoId, const Dictionary& playerVars) {
  if (videoId.empty())
    return false;
  videoId_ = videoId;
  playerVars_ = playerVars;
  ready_ = false;
  playing_ = false;
  const uint64_t load = ++loads_;
  std::weak_ptr<View> weak = weak_from_this();
  DispatchQueue::main()->asyncAfter(DispatchTime::now() + kReadyDelay, [weak, load] {
    auto self = std::static_pointer_cast<WebVideoPlayerView>(weak.lock());
    if (self && self->loads_ == load && !self->ready_)
      self->reportReady();
  });
  setNeedsDisplay();
  return true;
}

void WebVideoPlayerView::playVideo() {
  commands_.push_back("play");
  playing_ = true;
  setNeedsDisplay();
}

void WebVideoPlayerView::pauseVideo() {
  commands_.push_back("pause");
  playing_ = false;
  setNeedsDisplay();
}

void WebVideoPlayerView::stopVideo() {
  commands_.push_back("stop");
  playing_ = false;
  setNeedsDisplay();
}

void WebVideoPlayerView::seekToSeconds(double seconds, bool allowSeekAhead) {
  const double whole = std::round(seconds);
  const std::string at =
      whole == seconds ? std::to_string(static_cast<long long>(whole)) : std::to_string(seconds);
  commands_.push_back((allowSeekAhead ? "seek-ahead " : "seek ") + at);
}

void WebVideoPlayerView::reportReady() {
  ready_ = true;
  setNeedsDisplay();
  if (auto d = delegate.lock())
    d->playerViewDidBecomeReady(*this);
}

void WebVideoPlayerView::reportState(WebVideoPlayerState state) {
  if (auto d = delegate.lock())
    d->playerViewDidChangeToState(*this, state);
}

void WebVideoPlayerView::reportError(WebVideoPlayerError error) {
  // The loads of this video stop here: nothing becomes ready afterwards.
  ++loads_;
  if (auto d = delegate.lock())
    d->playerViewReceivedError(*this, error);
}

// In whole points, so that a player within half a point of the video's shape shows no seam of
// black along its edges.
Rect WebVideoPlayerView::videoFrame() const {
  const Rect b = bounds();
  const double width = std::min(b.size.width, std::round(b.size.height * kVideoAspect));
  const double height = std::min(b.size.height, std::round(width / kVideoAspect));
  return Rect(b.minX() + std::round((b.size.width - width) / 2),
              b.minY() + std::round((b.size.height - height) / 2), width, height);
}

void WebVideoPlayerView::draw(graphics::GraphicsContext& context, const Rect& rect) {
  View::draw(context, rect);
  const Rect b = bounds();
  if (!videoId_ || b.size.width <= 0 || b.size.height <= 0)
    return;
  // The frame of the video: dark while it loads; once ready its first frame: a room, a table
  // with a monitor and an arm in its cuff, and the title along the top. The video keeps its
  // shape: it stands as large as fits in the middle of the player and the player's black fills
  // the rest (above and below it in a tall player, at its sides in a wide one).
  context.setFillColor(graphics::Color::rgba(0.07, 0.08, 0.12));
  context.fillRect(b);
  if (!ready_)
    return;
  context.setFillColor(graphics::Color::rgba(0, 0, 0));
  context.fillRect(b);
  const Rect v = videoFrame();
  const double x0 = v.minX(), y0 = v.minY(), w = v.size.width, h = v.size.height;
  context.saveGState();
  context.clip(graphics::Path::rect(v));
  context.setFillColor(graphics::Color::rgba(0.85, 0.89, 0.94));
  context.fillRect(Rect(x0, y0, w, h * 0.62));
  context.setFillColor(graphics::Color::rgba(0.55, 0.42, 0.32));
  context.fillRect(Rect(x0, y0 + h * 0.62, w, h * 0.38));
  context.setFillColor(graphics::Color::rgba(0.45, 0.34, 0.26));
  context.fillRect(Rect(x0, y0 + h * 0.62, w, std::max(2.0, h * 0.02)));
  const auto ink = graphics::Color::rgba(0.04, 0.12, 0.27);
  const double unit = std::min(w, h) / 10;
  // The monitor on the table: body, display and button.
  const Rect body(x0 + w * 0.14, y0 + h * 0.62 - unit * 2.6, unit * 3.4, unit * 2.6);
  context.setFillColor(graphics::Color::whiteColor());
  context.fill(graphics::Path::roundedRect(body, unit * 0.4));
  context.setStrokeColor(ink);
  context.setLineWidth(std::max(1.0, unit * 0.12));
  context.stroke(graphics::Path::roundedRect(body, unit * 0.4));
  const Rect display(body.minX() + unit * 0.4, body.minY() + unit * 0.35,
                     body.size.width - unit * 0.8, unit * 1.2);
  context.setFillColor(graphics::Color::rgba(0.84, 0.9, 0.96));
  context.fill(graphics::Path::roundedRect(display, unit * 0.15));
  context.stroke(graphics::Path::roundedRect(display, unit * 0.15));
  context.setFillColor(graphics::Color::rgba(0.0, 0.41, 0.71));
  context.fillEllipse(
      Rect(body.midX() - unit * 0.25, body.maxY() - unit * 0.8, unit * 0.5, unit * 0.5));
  // The arm resting on the table, the cuff around it, the tube to the monitor.
  const Rect arm(x0 + w * 0.5, y0 + h * 0.62 - unit * 1.2, w * 0.5, unit * 1.2);
  context.setFillColor(graphics::Color::rgba(0.93, 0.76, 0.64));
  context.fill(graphics::Path::roundedRect(arm, unit * 0.6));
  const Rect cuff(x0 + w * 0.62, arm.minY() - unit * 0.2, unit * 1.8, unit * 1.6);
  context.setFillColor(graphics::Color::rgba(0.84, 0.9, 0.96));
  context.fill(graphics::Path::roundedRect(cuff, unit * 0.3));
  context.stroke(graphics::Path::roundedRect(cuff, unit * 0.3));
  graphics::Path tube;
  tube.moveTo(Point(body.maxX(), body.midY()));
  tube.addCurve(Point(cuff.minX(), cuff.midY()), Point(body.maxX() + unit, body.midY()),
                Point(cuff.minX() - unit, cuff.midY()));
  context.stroke(tube);
  context.restoreGState();
  if (!title.empty()) {
    const double band = std::min(44.0, b.size.height * 0.25);
    context.setFillColor(graphics::Color::rgba(0, 0, 0, 0.6));
    context.fillRect(Rect(0, 0, b.size.width, band));
    graphics::TextAttributes attributes(
        graphics::FontRegistry::shared().systemFont(15, graphics::SystemFontWeight::semibold),
        graphics::Color::whiteColor());
    graphics::AttributedString text(title, attributes);
    graphics::ParagraphStyle oneLine;
    oneLine.lineBreakMode = graphics::LineBreakMode::byTruncatingTail;
    text.setParagraphStyle(oneLine);
    const double textHeight = text.size().height;
    context.drawText(text, Rect(12, (band - textHeight) / 2, b.size.width - 24, textHeight));
  }
  if (playing_)
    return;
  // The play button: a white disc with a dark triangle, in the middle.
  const double side = std::min(68.0, std::min(b.size.width, b.size.height) * 0.4);
  const Rect disc(b.midX() - side / 2, b.midY() - side / 2, side, side);
  context.setFillColor(graphics::Color::rgba(1, 1, 1, 0.92));
  context.fillEllipse(disc);
  graphics::Path triangle;
  triangle.moveTo(Point(disc.minX() + side * 0.38, disc.minY() + side * 0.28));
  triangle.lineTo(Point(disc.minX() + side * 0.38, disc.minY() + side * 0.72));
  triangle.lineTo(Point(disc.minX() + side * 0.74, disc.midY()));
  triangle.closePath();
  context.setFillColor(graphics::Color::rgba(0.07, 0.08, 0.12));
  context.fill(triangle);
}

}  // namespace platform::ui
