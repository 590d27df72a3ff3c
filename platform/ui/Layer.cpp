#include "platform/ui/Layer.h"

#include <algorithm>
#include <cmath>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/Gradient.h"
#include "platform/graphics/GraphicsContext.h"

namespace platform::ui {

Layer::~Layer() = default;

void Layer::addSublayer(std::shared_ptr<Layer> layer) {
  insertSublayer(std::move(layer), sublayers_.size());
}

void Layer::insertSublayer(std::shared_ptr<Layer> layer, size_t index) {
  if (!layer || layer.get() == this)
    return;
  layer->removeFromSuperlayer();
  layer->superlayer_ = weak_from_this();
  index = std::min(index, sublayers_.size());
  sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), std::move(layer));
}

void Layer::removeFromSuperlayer() {
  auto parent = superlayer_.lock();
  superlayer_.reset();
  if (!parent)
    return;
  auto& subs = parent->sublayers_;
  subs.erase(std::remove_if(subs.begin(), subs.end(), [this](auto& l) { return l.get() == this; }),
             subs.end());
}

std::vector<std::shared_ptr<Layer>> Layer::sublayersNamed(const std::string& wanted) const {
  std::vector<std::shared_ptr<Layer>> out;
  for (auto& l : sublayers_)
    if (l->name == wanted)
      out.push_back(l);
  return out;
}

void Layer::addAnimation(Animation animation, const std::string& key) {
  removeAnimation(key);
  if (animation.applyEndState)
    animation.applyEndState();
  uint64_t serial = nextSerial_++;
  double repeats = animation.repeatCount <= 1 ? 1 : animation.repeatCount;
  double total = animation.duration * repeats;
  animations_[key] =
      Running{std::move(animation), serial, durationToSeconds(Clock::monotonicNow())};
  if (!std::isfinite(total))
    return;
  std::weak_ptr<Layer> weak = weak_from_this();
  auto done = [weak, key, serial] {
    if (auto self = weak.lock())
      self->finish(key, serial);
  };
  if (weak.expired())
    return;  // a layer not held by a shared_ptr cannot be called back later
  DispatchQueue::main()->asyncAfter(std::max(0.0, total), std::move(done));
}

void Layer::finish(const std::string& key, uint64_t serial) {
  auto it = animations_.find(key);
  if (it == animations_.end() || it->second.serial != serial)
    return;
  auto completion = std::move(it->second.animation.completion);
  animations_.erase(it);
  if (completion)
    completion(true);
}

const Animation* Layer::animationForKey(const std::string& key) const {
  auto it = animations_.find(key);
  return it == animations_.end() ? nullptr : &it->second.animation;
}

std::optional<double> Layer::presentationValue(const std::string& key) const {
  auto it = animations_.find(key);
  if (it == animations_.end())
    return std::nullopt;
  const Animation& animation = it->second.animation;
  if (!animation.fromValue || !animation.toValue)
    return std::nullopt;
  const double elapsed = durationToSeconds(Clock::monotonicNow()) - it->second.beganAt;
  double part = 1;
  if (animation.duration > 0 && std::isfinite(elapsed) && elapsed >= 0) {
    const double repeats = animation.repeatCount <= 1 ? 1 : animation.repeatCount;
    const double turns = elapsed / animation.duration;
    part = turns >= repeats ? 1 : turns - std::floor(turns);
  }
  return *animation.fromValue + part * (*animation.toValue - *animation.fromValue);
}

std::vector<std::string> Layer::animationKeys() const {
  std::vector<std::string> keys;
  for (auto& [k, _] : animations_)
    keys.push_back(k);
  return keys;
}

void Layer::removeAnimation(const std::string& key) {
  auto it = animations_.find(key);
  if (it == animations_.end())
    return;
  auto completion = std::move(it->second.animation.completion);
  animations_.erase(it);
  if (completion)
    completion(false);
}

void Layer::removeAllAnimations() {
  while (!animations_.empty())
    removeAnimation(animations_.begin()->first);
}

void Layer::setBounds(const Rect& b) {
  Point p = position();
  boundsOrigin_ = b.origin;
  frame = Rect(p.x - b.size.width * anchorPoint_.x, p.y - b.size.height * anchorPoint_.y,
               b.size.width, b.size.height);
}

Point Layer::position() const {
  return {frame.origin.x + frame.size.width * anchorPoint_.x,
          frame.origin.y + frame.size.height * anchorPoint_.y};
}

void Layer::setPosition(Point p) {
  frame.origin = {p.x - frame.size.width * anchorPoint_.x,
                  p.y - frame.size.height * anchorPoint_.y};
}

void Layer::setAnchorPoint(Point anchor) {
  Point p = position();
  anchorPoint_ = anchor;
  setPosition(p);
}

void Layer::setNeedsDisplayInRect(const Rect& rect) {
  dirty_ = dirty_ ? dirty_->unionWith(rect) : rect;
}

void Layer::render(graphics::GraphicsContext& ctx) const {
  if (hidden || opacity <= 0)
    return;
  if (dirty_) {
    dirty_.reset();
    ++displayCount_;
  }
  ctx.saveGState();
  if (opacity < 1)
    ctx.setAlpha(opacity);
  if (!transform.isIdentity()) {
    Point p = position();
    ctx.translateBy(p.x, p.y);
    ctx.concatenate(transform);
    ctx.translateBy(-p.x, -p.y);
  }
  drawInContext(ctx);
  if (!sublayers_.empty()) {
    ctx.saveGState();
    if (masksToBounds)
      ctx.clip(fillShape());
    ctx.translateBy(frame.origin.x - boundsOrigin_.x, frame.origin.y - boundsOrigin_.y);
    for (auto& sub : sublayers_)
      sub->render(ctx);
    ctx.restoreGState();
  }
  // The border lies inside the frame: a layer with no width or no height shows none.
  if (borderWidth > 0 && borderColor && frame.size.width > 0 && frame.size.height > 0) {
    ctx.setStrokeColor(*borderColor);
    ctx.setLineWidth(borderWidth);
    Rect in = frame.insetBy(borderWidth / 2, borderWidth / 2);
    double r = std::max(0.0, cornerRadius - borderWidth / 2);
    ctx.stroke(r > 0 ? graphics::Path::roundedRect(in, r) : graphics::Path::rect(in));
  }
  ctx.restoreGState();
}

graphics::Path Layer::fillShape() const {
  const bool opaqueBorder = borderWidth > 0 && borderColor && borderColor->alpha >= 1;
  const double inset =
      opaqueBorder ? std::min({borderWidth, frame.size.width, frame.size.height}) / 2 : 0;
  const Rect area = frame.insetBy(inset, inset);
  const double r = std::max(0.0, cornerRadius - inset);
  return r > 0 ? graphics::Path::roundedRect(area, r) : graphics::Path::rect(area);
}

void Layer::drawInContext(graphics::GraphicsContext& context) const {
  if (backgroundColor) {
    context.setFillColor(*backgroundColor);
    if (cornerRadius > 0 || borderWidth > 0)
      context.fill(fillShape());
    else
      context.fillRect(frame);
  }
}

void ShapeLayer::drawInContext(graphics::GraphicsContext& context) const {
  Layer::drawInContext(context);
  context.saveGState();
  context.translateBy(frame.origin.x, frame.origin.y);
  if (fillColor && fillColor->alpha > 0) {
    context.setFillColor(*fillColor);
    context.fill(path, fillRule);
  }
  if (strokeColor && lineWidth > 0) {
    context.setStrokeColor(*strokeColor);
    context.setLineWidth(lineWidth);
    context.setLineJoin(lineJoin);
    context.setLineDash(0, lineDashPattern);
    context.stroke(path);
  }
  context.restoreGState();
}

void GradientLayer::drawInContext(graphics::GraphicsContext& context) const {
  Layer::drawInContext(context);
  if (colors.empty() || frame.isEmpty())
    return;
  graphics::Gradient g;
  if (locations.size() == colors.size()) {
    for (size_t i = 0; i < colors.size(); ++i)
      g.stops.push_back({locations[i], colors[i]});
  } else {
    g = graphics::Gradient::evenly(colors);
  }
  context.saveGState();
  context.clip(fillShape());
  Size s = frame.size;
  context.drawLinearGradient(
      g, {frame.origin.x + startPoint.x * s.width, frame.origin.y + startPoint.y * s.height},
      {frame.origin.x + endPoint.x * s.width, frame.origin.y + endPoint.y * s.height},
      {true, true});
  context.restoreGState();
}

graphics::Font TextLayer::drawingFont() const {
  if (font)
    return font->withSize(fontSize);
  return graphics::FontRegistry::shared().systemFont(fontSize);
}

void TextLayer::drawInContext(graphics::GraphicsContext& context) const {
  Layer::drawInContext(context);
  if (string.empty() || frame.isEmpty())
    return;
  graphics::TextAlignment alignment = graphics::TextAlignment::natural;
  switch (alignmentMode) {
    case TextLayerAlignment::left:
      alignment = graphics::TextAlignment::left;
      break;
    case TextLayerAlignment::right:
      alignment = graphics::TextAlignment::right;
      break;
    case TextLayerAlignment::center:
      alignment = graphics::TextAlignment::center;
      break;
    case TextLayerAlignment::justified:
      alignment = graphics::TextAlignment::justified;
      break;
    case TextLayerAlignment::natural:
      break;
  }
  graphics::AttributedString text(string, graphics::TextAttributes(drawingFont(), foregroundColor));
  text.setParagraphStyle({alignment, isWrapped ? graphics::LineBreakMode::byWordWrapping
                                               : graphics::LineBreakMode::byClipping});
  context.drawText(text, frame);
}

}  // namespace platform::ui
