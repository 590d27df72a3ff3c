// View: a rectangle in the headless view tree. A view has a frame in its superview, bounds (whose
// origin is the scroll offset), a transform applied about its centre, alpha, hidden and
// user-interaction flags, clipping, colours, a tag, ordered subviews, a layer, accessibility
// properties, gesture recognisers and layout constraints. Frames are the source of truth: the
// constraint solver (LayoutSolver) writes frames when layout runs and leaves them alone otherwise.
// Views live in shared_ptrs (a superview holds its subviews; a subview knows its superview
// weakly). Used on the main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutSolver.h"
#include "platform/ui/OutletOwner.h"
#include "platform/ui/UiTypes.h"

namespace platform {
class Value;
}

namespace platform::graphics {
class GraphicsContext;
}

namespace platform::ui {

class GestureRecognizer;
class LayoutConstraint;
class ViewController;
class Window;

class View : public Object, public OutletOwner, public std::enable_shared_from_this<View> {
 public:
  View();
  explicit View(Rect frame);
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  std::string description() const override;
  // The name the class registry knows this view's class by.
  std::string className() const;

  // Geometry.
  Rect frame() const { return frame_; }
  void setFrame(const Rect& frame);
  Rect bounds() const { return Rect(boundsOrigin_, frame_.size); }
  void setBounds(const Rect& bounds);
  Point center() const { return {frame_.midX(), frame_.midY()}; }
  void setCenter(Point center);
  AffineTransform transform() const { return transform_; }
  void setTransform(const AffineTransform& t) { transform_ = t; }
  // Converts a point of this view's coordinates into `view`'s (nullptr: the window's), and back.
  Point convertPointTo(Point p, const View* view) const;
  Point convertPointFrom(Point p, const View* view) const;
  Rect convertRectTo(const Rect& r, const View* view) const;
  // The point of the superview's coordinates in this view's, and back.
  Point pointFromSuperview(Point p) const;
  Point pointToSuperview(Point p) const;

  // Appearance.
  double alpha() const { return alpha_; }
  void setAlpha(double a) { alpha_ = a; }
  bool isHidden() const { return hidden_; }
  virtual void setHidden(bool hidden);
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool on) { userInteractionEnabled_ = on; }
  bool clipsToBounds() const { return layer_->masksToBounds; }
  void setClipsToBounds(bool on) { layer_->masksToBounds = on; }
  std::optional<Color> backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> c) { backgroundColor_ = c; }
  // The tint colour set here, or inherited from the superview (a blue when none is set).
  Color tintColor() const;
  void setTintColor(std::optional<Color> c) {
    tintColor_ = c;
    tintColorDidChange();
  }
  // Called after setTintColor; a view whose look follows its tint brings it up to date.
  virtual void tintColorDidChange() {}
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode m) { contentMode_ = m; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  const std::shared_ptr<Layer>& layer() const { return layer_; }

  SemanticContentAttribute semanticContentAttribute() const { return semantic_; }
  void setSemanticContentAttribute(SemanticContentAttribute s);
  // Right-to-left when forced here or on an ancestor, else the process's default direction.
  UserInterfaceLayoutDirection effectiveUserInterfaceLayoutDirection() const;
  static void setDefaultLayoutDirection(UserInterfaceLayoutDirection d);
  static UserInterfaceLayoutDirection defaultLayoutDirection();
  // The semantic content attribute a new view starts with (the appearance setting of all views;
  // unspecified until set). Views made earlier keep theirs. Reset between tests.
  static void setDefaultSemanticContentAttribute(SemanticContentAttribute s);
  static SemanticContentAttribute defaultSemanticContentAttribute();

  // The tree.
  std::shared_ptr<View> superview() const { return superview_.lock(); }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  void addSubview(std::shared_ptr<View> view);
  void insertSubview(std::shared_ptr<View> view, size_t index);
  void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
  void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
  void bringSubviewToFront(const View* view);
  void sendSubviewToBack(const View* view);
  void removeFromSuperview();
  bool isDescendantOf(const View* view) const;
  // The first view with that tag, this view included, depth first.
  std::shared_ptr<View> viewWithTag(int tag);
  // The window this view is in, or nullptr.
  Window* window() const;
  // Every view of the subtree (this view first) that is a T.
  template <class T>
  std::vector<std::shared_ptr<T>> descendants() {
    std::vector<std::shared_ptr<T>> out;
    collect([&](const std::shared_ptr<View>& v) {
      if (auto t = std::dynamic_pointer_cast<T>(v))
        out.push_back(t);
    });
    return out;
  }
  void collect(const std::function<void(const std::shared_ptr<View>&)>& visit);

  // The screen whose view this is, or nullptr.
  std::shared_ptr<ViewController> owningViewController() const { return owner_.lock(); }

  // Called by a scene or nib once its whole tree is built, its properties set and its outlets
  // and actions connected, on every view it made, in the order they were made.
  virtual void awakeFromNib() {}

  // Called after the view moved into or out of a window or superview.
  virtual void didMoveToSuperview() {}
  virtual void didMoveToWindow() {}

  // Hit testing: the deepest visible, interactive view under the point (this view's
  // coordinates), or nullptr.
  // A touch in the margin of the touch area is taken as one at the nearest point inside the
  // bounds, so that what is drawn there (a segment, a title) gets it.
  virtual std::shared_ptr<View> hitTest(Point point);
  // Inside the touch area.
  virtual bool pointInside(Point point) const;
  // The least size of the area a finger hits (0 x 0: the bounds). The view keeps the size it is
  // drawn at; its bounds grow evenly about their centre to this size for touches. Its
  // superviews still have to take the touch there (it lies inside their own bounds or touch
  // areas; a stack view passes it on).
  Size minimumTouchSize;
  // The bounds grown to minimumTouchSize, in the view's coordinates.
  Rect touchArea() const;
  // A view that only holds others (a row of controls, a card's ground): a touch outside its touch
  // area but inside the touch area of a view within it reaches that view, as a stack view passes
  // such touches on; elsewhere outside it the view takes no touch.
  bool passesTouchesToSubviews = false;

  // Layout.
  void setNeedsLayout() { needsLayout_ = true; }
  bool needsLayout() const { return needsLayout_; }
  // Runs layoutSubviews here and below where needed. A pass that sized a subview from content
  // further down runs again (a few times at most) once that content settled elsewhere.
  void layoutIfNeeded();
  // The default solves the constraints of the subviews (see LayoutSolver).
  virtual void layoutSubviews();
  virtual Size intrinsicContentSize() const { return {noIntrinsicMetric, noIntrinsicMetric}; }
  // Tells layout that the intrinsic size changed: the next pass over the superview reads it again.
  virtual void invalidateIntrinsicContentSize();
  // A subview's intrinsic size changed; the default lays this view out again on the next pass.
  virtual void subviewIntrinsicContentSizeDidChange(View& subview);
  virtual Size sizeThatFits(Size size) const;
  void sizeToFit();
  bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizing_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool on) { translatesAutoresizing_ = on; }
  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
  EdgeInsets safeAreaInsets() const;
  EdgeInsets layoutMargins() const { return layoutMargins_; }
  void setLayoutMargins(EdgeInsets m) { layoutMargins_ = m; }

  // Constraints held by this view (usually by the nearest common ancestor of their items).
  const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }
  void addConstraint(std::shared_ptr<LayoutConstraint> c);
  void removeConstraint(const LayoutConstraint* c);
  // The active constraints that name this view as one of their items, wherever they are held.
  std::vector<std::shared_ptr<LayoutConstraint>> constraintsAffecting();

  // Gestures.
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
    return gestures_;
  }
  void addGestureRecognizer(std::shared_ptr<GestureRecognizer> g);
  void removeGestureRecognizer(const GestureRecognizer* g);

  // First responder.
  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool becomeFirstResponder();
  virtual bool resignFirstResponder();
  bool isFirstResponder() const;
  // Resigns the first responder found in this subtree.
  bool endEditing(bool force);

  // Accessibility.
  bool isAccessibilityElement = false;
  std::string accessibilityLabel;
  std::string accessibilityIdentifier;
  std::string accessibilityHint;
  std::string accessibilityValue;
  uint64_t accessibilityTraits = 0;
  // The screen reader ignores everything outside this view while it is shown.
  bool accessibilityViewIsModal = false;

  // Sets a design-time property that a scene names (the platform's user-defined runtime
  // attributes); false when the view has no property of that name. Views with such properties
  // override it.
  virtual bool setInspectableValue(const std::string& key, const Value& value);

  // Drawing: draw() paints the view's own content in its bounds; the background, border and
  // layer are drawn by drawHierarchy(), which also draws the subviews in order.
  virtual void draw(graphics::GraphicsContext& context, const Rect& rect);
  void drawHierarchy(graphics::GraphicsContext& context);

  // Drawing on demand. setNeedsDisplay marks the whole bounds, setNeedsDisplayInRect a part of
  // them; marks add up to one dirty rectangle until the next render pass. A view that was ever
  // marked keeps its drawing in a retained backing store (at the layer's contents scale, or the
  // main screen's when that is higher): the
  // render pass (displayIfNeeded, which drawHierarchy also runs) erases the dirty rectangle there
  // and calls draw() with it, clipped to it, so everything outside stays as drawn before. A new
  // size redraws the whole bounds. displayCount counts the draw() calls of render passes.
  void setNeedsDisplay();
  void setNeedsDisplayInRect(const Rect& rect);
  std::optional<Rect> dirtyRect() const { return dirty_; }
  void displayIfNeeded();
  // The render pass over this view and everything below it that has a dirty rectangle.
  void displaySubtreeIfNeeded();
  uint64_t displayCount() const { return displayCount_; }

  // Runs `animations` at once and calls `completion(true)` after `duration` on the clock.
  static void animate(double duration,
                      const std::function<void()>& animations,
                      std::function<void(bool)> completion = nullptr);

 protected:
  // Called when the frame's size changed: lays out autoresizing subviews.
  virtual void boundsSizeChanged(Size old);
  // For a view whose own content changed: marks the whole bounds when the view keeps its drawing
  // in the retained store (it was marked before), so the next render pass draws the new content
  // instead of showing the old one; a view drawn afresh each time is left as it is.
  void setNeedsDisplayIfRetained();

 private:
  friend class Window;
  friend class ViewController;
  friend class LayoutSolver;
  void willRemoveSubview(View* view);
  void notifyWindowChange();
  // Points subviews added before this view had an owner at it.
  void adoptPendingSubviews();

  Rect frame_;
  Point boundsOrigin_;
  AffineTransform transform_;
  double alpha_ = 1;
  bool hidden_ = false;
  bool userInteractionEnabled_ = true;
  std::optional<Color> backgroundColor_;
  std::optional<Color> tintColor_;
  ContentMode contentMode_ = ContentMode::scaleToFill;
  int tag_ = 0;
  SemanticContentAttribute semantic_ = SemanticContentAttribute::unspecified;
  std::shared_ptr<Layer> layer_;
  std::weak_ptr<View> superview_;
  std::vector<std::shared_ptr<View>> subviews_;
  bool needsLayout_ = true;
  // What the last constraint pass over the subviews read from content further down.
  std::vector<LayoutSolver::ContentTie> contentTies_;
  bool pendingSubviewLinks_ = false;
  bool translatesAutoresizing_ = true;
  unsigned autoresizingMask_ = autoresizingNone;
  EdgeInsets layoutMargins_{8, 8, 8, 8};
  std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
  std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
  std::weak_ptr<ViewController> owner_;
  std::optional<Rect> dirty_;
  std::shared_ptr<graphics::GraphicsContext> backing_;
  Size backingSize_;
  uint64_t displayCount_ = 0;
};

}  // namespace platform::ui
