// Layer: what a view shows besides its content: corner radius, border, shadow, an optional mask (a
// shape layer's path, in the layer's coordinates, clips the view's background and content),
// named sublayers (a shape layer draws a path), and keyed animations. The stand-in does not
// draw animations: adding an animation applies its end state at once; the animation stays listed
// under its key for its duration (times its repeat count) on the clock and then completes, unless
// it repeats forever or is removed first; presentationValue() tells where a from-to animation is. A
// removed or replaced animation completes as unfinished. Geometry: `frame` is the layer's
// untransformed rectangle in its superlayer; bounds (whose origin shifts the sublayers), position
// and anchor point are read and written through it, and the transform turns the layer about its
// position. A gradient layer fills its bounds with colours along a line; a text layer draws one
// string at the top of its bounds. render() draws a layer with its opacity, transform, border,
// clipping and sublayers.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/DrawingOperation.h"
#include "platform/graphics/Path.h"
#include "platform/ui/UiTypes.h"

namespace platform::graphics {
class GraphicsContext;
}

namespace platform::ui {

struct Animation {
  std::string keyPath;
  double duration = 0.25;
  // 0 and 1 run once; infinity repeats until removed.
  double repeatCount = 0;
  // Applied when the animation is added: the state the animation ends in.
  std::function<void()> applyEndState;
  // Called once: true when the animation ran its time, false when it was removed or replaced.
  std::function<void(bool finished)> completion;
  // The animated value's start and end (an angle in radians for "transform.rotation"); each
  // repetition runs from the one to the other.
  std::optional<double> fromValue = std::nullopt;
  std::optional<double> toValue = std::nullopt;
};

class Layer : public std::enable_shared_from_this<Layer> {
 public:
  Layer() = default;
  virtual ~Layer();

  std::string name;
  Rect frame;
  std::optional<Color> backgroundColor;
  double cornerRadius = 0;
  double borderWidth = 0;
  std::optional<Color> borderColor;
  std::optional<Color> shadowColor;
  double shadowOpacity = 0;
  double shadowRadius = 3;
  Size shadowOffset{0, -3};
  bool masksToBounds = false;
  // Stacking among the sibling views: a view stays above every sibling of a lower z-position,
  // whatever is added or brought to the front later (the stand-in keeps the subviews in that
  // order).
  double zPosition = 0;
  double opacity = 1;
  bool hidden = false;
  std::shared_ptr<Layer> mask;
  // The transform about the position (the platform's affine transform of a layer).
  AffineTransform transform;
  // Pixels per point of the layer's own drawing.
  double contentsScale = 1;

  Rect bounds() const { return Rect(boundsOrigin_, frame.size); }
  // Keeps the position: the frame grows or shrinks about the anchor point.
  void setBounds(const Rect& bounds);
  Point position() const;
  void setPosition(Point position);
  Point anchorPoint() const { return anchorPoint_; }
  // Keeps the position, moving the frame.
  void setAnchorPoint(Point anchor);

  const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
  std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
  void addSublayer(std::shared_ptr<Layer> layer);
  void insertSublayer(std::shared_ptr<Layer> layer, size_t index);
  void removeFromSuperlayer();
  // Every sublayer carrying that name, in order.
  std::vector<std::shared_ptr<Layer>> sublayersNamed(const std::string& name) const;

  void addAnimation(Animation animation, const std::string& key);
  const Animation* animationForKey(const std::string& key) const;
  std::vector<std::string> animationKeys() const;
  // The value the animation under the key shows now on the clock: fromValue plus the part of the
  // current repetition that has run times (toValue - fromValue); an animation added again starts
  // over at fromValue. None without such an animation or without both values.
  std::optional<double> presentationValue(const std::string& key) const;
  void removeAnimation(const std::string& key);
  void removeAllAnimations();

  // Drawing on demand: marks the bounds (or a part of them, in the layer's bounds coordinates)
  // for the next render pass; marks add up to one dirty rectangle. render() draws the content
  // (subclasses draw in drawInContext) and clears the mark; displayCount counts the renders that
  // found a mark.
  void setNeedsDisplay() { setNeedsDisplayInRect(bounds()); }
  void setNeedsDisplayInRect(const Rect& rect);
  bool needsDisplay() const { return dirty_.has_value(); }
  std::optional<Rect> dirtyRect() const { return dirty_; }
  uint64_t displayCount() const { return displayCount_; }

  // Draws the layer's own content (a shape layer's path) in its frame; sublayers follow.
  virtual void drawInContext(graphics::GraphicsContext& context) const;
  // Draws the layer in its superlayer's coordinates: opacity and transform, the content, the
  // sublayers (clipped to the bounds when the layer masks), then the border.
  void render(graphics::GraphicsContext& context) const;

 protected:
  // Where the layer's own fill (background, gradient) and its clipped sublayers are painted: the
  // rounded frame, less the outer half of an opaque border. The border hides what lies beneath
  // it anyway; a fill reaching the border's outer edge would show through that edge's smoothing
  // as a faint ring of its colour round the line.
  graphics::Path fillShape() const;

 private:
  struct Running {
    Animation animation;
    uint64_t serial = 0;
    // Monotonic seconds on the clock when the animation was added.
    double beganAt = 0;
  };
  void finish(const std::string& key, uint64_t serial);

  std::vector<std::shared_ptr<Layer>> sublayers_;
  std::weak_ptr<Layer> superlayer_;
  std::map<std::string, Running> animations_;
  uint64_t nextSerial_ = 1;
  Point boundsOrigin_;
  Point anchorPoint_{0.5, 0.5};
  mutable std::optional<Rect> dirty_;
  mutable uint64_t displayCount_ = 0;
};

class ShapeLayer : public Layer {
 public:
  graphics::Path path;
  // How the path's inside is found when it is filled or masks a view: evenOdd lets an inner
  // shape cut a hole in an outer one.
  graphics::FillRule fillRule = graphics::FillRule::winding;
  std::optional<Color> fillColor = Color::black();
  std::optional<Color> strokeColor;
  double lineWidth = 1;
  graphics::LineJoin lineJoin = graphics::LineJoin::miter;
  std::vector<double> lineDashPattern;

  void drawInContext(graphics::GraphicsContext& context) const override;
};

// Colours along the line from startPoint to endPoint (unit coordinates of the bounds; top to bottom
// by default), evenly spaced unless locations are given.
class GradientLayer : public Layer {
 public:
  std::vector<Color> colors;
  std::vector<double> locations;
  Point startPoint{0.5, 0};
  Point endPoint{0.5, 1};

  void drawInContext(graphics::GraphicsContext& context) const override;
};

enum class TextLayerAlignment { natural, left, right, center, justified };

// One string drawn from the top of the bounds, in the font (the system font at 36 points when
// none), colour and alignment.
class TextLayer : public Layer {
 public:
  std::string string;
  std::optional<graphics::Font> font;
  double fontSize = 36;
  Color foregroundColor = Color::white(1, 1);
  TextLayerAlignment alignmentMode = TextLayerAlignment::natural;
  bool isWrapped = false;

  // The font the text is drawn in: `font` at fontSize.
  graphics::Font drawingFont() const;
  void drawInContext(graphics::GraphicsContext& context) const override;
};

}  // namespace platform::ui
