/*
 * Keeps a tree of views and carries layout, drawing, touches and text focus through it. A parent
 * owns its subviews and each points back weakly, so window, tint and direction are found by
 * walking up, while hitTest, layoutIfNeeded and drawHierarchy walk down. Changes set needsLayout_
 * or dirty_, and the work is done later by layoutIfNeeded and displayIfNeeded. Insertion orders
 * subviews back to front by their layer's zPosition: drawing goes forward through the list, hit
 * testing backward. Subviews added before a view has a shared owner are linked later by
 * adoptPendingSubviews, which insertion, layout and drawing call.
 */
#include "platform/ui/View.h"

#include "platform/graphics/BitmapContext.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/testing/Reset.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutSolver.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {
std::atomic<int> defaultDirection{0};
// Read when a view is constructed, so a change reaches views made afterwards and leaves existing
// ones as they are.
std::atomic<int> defaultSemanticAttribute{0};

// Inverts the 2 by 2 part, then picks the translation that undoes t's own: scaling by 2 with tx 10
// gives scale 0.5 and tx -5, so 3 goes to 16 and back to 3. A zero determinant yields the default
// transform instead of a division by zero.
AffineTransform inverted(const AffineTransform& t) {
  double det = t.a * t.d - t.b * t.c;
  if (det == 0)
    return AffineTransform();
  AffineTransform r{t.d / det, -t.b / det, -t.c / det, t.a / det, 0, 0};
  r.tx = -(r.a * t.tx + r.c * t.ty);
  r.ty = -(r.b * t.tx + r.d * t.ty);
  return r;
}

// A layer's shadow is its shape blurred by the shadow radius: the darkness falls off across the
// shape's edge, from nothing about a radius outside it to full about a radius inside, as a
// Gaussian of half the radius does. Nested copies of the shape, grown and shrunk by half a point
// at a time, are laid over each other, each with the opacity that brings the sum to the blurred
// value of its band; a radius of zero gives the shape itself.
void fillShadow(graphics::GraphicsContext& ctx,
                const Rect& shape,
                double cornerRadius,
                double radius,
                const Color& color) {
  if (!(radius > 0)) {
    ctx.setFillColor(color);
    ctx.fill(cornerRadius > 0 ? graphics::Path::roundedRect(shape, cornerRadius)
                              : graphics::Path::rect(shape));
    return;
  }
  // Steps of half a point, within limits: radius 4 gives 16 steps of 0.5, while radius 20 would
  // need 80 and is held to 64 steps of 0.625.
  const int steps = std::clamp(static_cast<int>(std::ceil(4 * radius)), 2, 64);
  const double step = 2 * radius / steps;
  const double sigma = radius / 2;
  double covered = 0;  // the opacity the copies laid so far give inside the newest one
  for (int k = 0; k <= steps; ++k) {
    const double inset = -radius + k * step;
    const double target =
        k == steps ? color.alpha
                   : color.alpha * 0.5 * std::erfc(-(inset + step / 2) / (sigma * std::sqrt(2.0)));
    if (target <= covered)
      continue;
    const Rect band = shape.insetBy(inset, inset);
    // Insets only grow, so once a band has shrunk to nothing the later ones have too; a small
    // shape keeps a lighter shadow.
    if (band.size.width <= 0 || band.size.height <= 0)
      break;
    // The opacity that lifts what is already laid to the target: from 0.5 to 0.75 it is 1 - 0.25 /
    // 0.5 = 0.5, as a half-opaque layer covers half of the remaining 0.5.
    const double layerAlpha = 1 - (1 - target) / (1 - covered);
    covered = target;
    const double corner = std::max(0.0, cornerRadius - inset);
    ctx.setFillColor(color.withAlpha(layerAlpha));
    ctx.fill(corner > 0 ? graphics::Path::roundedRect(band, corner) : graphics::Path::rect(band));
  }
}
}  // namespace

View::View() : View(Rect()) {}

View::View(Rect frame)
    : frame_(frame),
      semantic_(defaultSemanticContentAttribute()),
      layer_(std::make_shared<Layer>()) {
  layer_->frame = Rect(Point{}, frame.size);
}

View::~View() = default;

std::string View::description() const {
  return "<" + className() + ">";
}

std::string View::className() const {
  return ClassRegistry::shared().className(*this);
}

void View::setFrame(const Rect& frame) {
  Size old = frame_.size;
  frame_ = frame;
  layer_->frame = Rect(Point{}, frame.size);
  if (!(old == frame.size)) {
    needsLayout_ = true;
    boundsSizeChanged(old);
  }
}

void View::setBounds(const Rect& bounds) {
  boundsOrigin_ = bounds.origin;
  if (!(bounds.size == frame_.size)) {
    // Resizes about the centre: frame (10, 10, 20, 20) given a size of 40 by 20 has centre (20,
    // 20) and becomes (0, 10, 40, 20).
    Point c = center();
    setFrame(Rect(c.x - bounds.size.width / 2, c.y - bounds.size.height / 2, bounds.size.width,
                  bounds.size.height));
  }
  needsLayout_ = true;
}

void View::setCenter(Point c) {
  frame_.origin = {c.x - frame_.size.width / 2, c.y - frame_.size.height / 2};
}

// Shares the change of size among the flexible parts of each subview in proportion to their old
// lengths. When the parent goes from 100 to 130 wide, a subview at x 10 with width 60 and a
// flexible width and right margin splits 30 over 60 + 30: the width gains 20 and the margin 10.
// The far margin's share is not applied, as it follows from the rest. Subviews with
// translatesAutoresizing_ off or no mask bits are left alone.
void View::boundsSizeChanged(Size old) {
  double dw = frame_.size.width - old.width;
  double dh = frame_.size.height - old.height;
  for (auto& sub : subviews_) {
    unsigned m = sub->autoresizingMask_;
    if (!sub->translatesAutoresizing_ || m == autoresizingNone)
      continue;
    Rect f = sub->frame_;
    auto share = [](double delta, bool a, bool b, bool c, double va, double vb, double vc) {
      double total = (a ? va : 0) + (b ? vb : 0) + (c ? vc : 0);
      int count = int(a) + int(b) + int(c);
      struct Out {
        double a, b, c;
      } o{0, 0, 0};
      if (count == 0)
        return o;
      // With no length to be in proportion to, such as in a parent growing from zero, the flexible
      // parts get equal shares.
      if (total <= 0) {
        o.a = a ? delta / count : 0;
        o.b = b ? delta / count : 0;
        o.c = c ? delta / count : 0;
      } else {
        o.a = a ? delta * va / total : 0;
        o.b = b ? delta * vb / total : 0;
        o.c = c ? delta * vc / total : 0;
      }
      return o;
    };
    auto h = share(dw, m & flexibleLeftMargin, m & flexibleWidth, m & flexibleRightMargin,
                   f.origin.x, f.size.width, old.width - f.maxX());
    auto v = share(dh, m & flexibleTopMargin, m & flexibleHeight, m & flexibleBottomMargin,
                   f.origin.y, f.size.height, old.height - f.maxY());
    sub->setFrame(
        Rect(f.origin.x + h.a, f.origin.y + v.a, f.size.width + h.b, f.size.height + v.b));
  }
}

// Goes through the centre, because the transform acts about it. For frame (10, 20, 100, 50) with
// bounds origin (0, 30) and no transform, the point (15, 25) is (-45, -20) from the centre (60,
// 45) and becomes (5, 35). pointToSuperview takes the same steps backward.
Point View::pointFromSuperview(Point p) const {
  Point c = center();
  Point q{p.x - c.x, p.y - c.y};
  if (!transform_.isIdentity())
    q = inverted(transform_).apply(q);
  return {q.x + boundsOrigin_.x + frame_.size.width / 2,
          q.y + boundsOrigin_.y + frame_.size.height / 2};
}

Point View::pointToSuperview(Point p) const {
  Point q{p.x - boundsOrigin_.x - frame_.size.width / 2,
          p.y - boundsOrigin_.y - frame_.size.height / 2};
  if (!transform_.isIdentity())
    q = transform_.apply(q);
  Point c = center();
  return {q.x + c.x, q.y + c.y};
}

// A null view means the root's own coordinates. The climb ends early when the target is an
// ancestor; otherwise p is taken down again from the root, which expects both views to share one.
Point View::convertPointTo(Point p, const View* view) const {
  // Up to the root, then down to the target.
  const View* v = this;
  while (v) {
    if (v == view)
      return p;
    auto parent = v->superview();
    if (!parent)
      break;
    p = v->pointToSuperview(p);
    v = parent.get();
  }
  if (!view)
    return p;
  std::vector<const View*> chain;
  for (const View* t = view; t; t = t->superview().get())
    chain.push_back(t);
  // p is in root coordinates (the root is chain.back() when both share one).
  for (auto it = chain.rbegin() + 1; it < chain.rend(); ++it)
    p = (*it)->pointFromSuperview(p);
  return p;
}

Point View::convertPointFrom(Point p, const View* view) const {
  if (view)
    return view->convertPointTo(p, this);
  std::vector<const View*> chain;
  for (const View* t = this; t; t = t->superview().get())
    chain.push_back(t);
  for (auto it = chain.rbegin() + 1; it < chain.rend(); ++it)
    p = (*it)->pointFromSuperview(p);
  return p;
}

Rect View::convertRectTo(const Rect& r, const View* view) const {
  Point a = convertPointTo(r.origin, view);
  Point b = convertPointTo({r.maxX(), r.maxY()}, view);
  return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void View::setHidden(bool hidden) {
  if (hidden_ == hidden)
    return;
  hidden_ = hidden;
  // A stack sized by what it arranges changes size with it (and its own container with it).
  if (auto s = superview())
    s->subviewIntrinsicContentSizeDidChange(*this);
}

Color View::tintColor() const {
  for (const View* v = this; v; v = v->superview().get())
    if (v->tintColor_)
      return *v->tintColor_;
  return Color::rgba(0, 122 / 255.0, 1);
}

void View::setSemanticContentAttribute(SemanticContentAttribute s) {
  semantic_ = s;
  needsLayout_ = true;
}

UserInterfaceLayoutDirection View::effectiveUserInterfaceLayoutDirection() const {
  // The nearest view that forces a direction decides, this one included; the other attribute
  // values do not stop the climb.
  for (const View* v = this; v; v = v->superview().get()) {
    if (v->semantic_ == SemanticContentAttribute::forceRightToLeft)
      return UserInterfaceLayoutDirection::rightToLeft;
    if (v->semantic_ == SemanticContentAttribute::forceLeftToRight)
      return UserInterfaceLayoutDirection::leftToRight;
  }
  return defaultLayoutDirection();
}

void View::setDefaultLayoutDirection(UserInterfaceLayoutDirection d) {
  defaultDirection = static_cast<int>(d);
}

UserInterfaceLayoutDirection View::defaultLayoutDirection() {
  return static_cast<UserInterfaceLayoutDirection>(defaultDirection.load());
}

void View::setDefaultSemanticContentAttribute(SemanticContentAttribute s) {
  platform::testing::registerReset("ui.View.defaultSemanticContentAttribute", [] {
    defaultSemanticAttribute = static_cast<int>(SemanticContentAttribute::unspecified);
  });
  defaultSemanticAttribute = static_cast<int>(s);
}

SemanticContentAttribute View::defaultSemanticContentAttribute() {
  return static_cast<SemanticContentAttribute>(defaultSemanticAttribute.load());
}

void View::addSubview(std::shared_ptr<View> view) {
  insertSubview(std::move(view), subviews_.size());
}

void View::insertSubview(std::shared_ptr<View> view, size_t index) {
  // Refuses an ancestor as well as the view itself, since that would close the tree into a loop
  // and the walks up it would not end.
  if (!view || view.get() == this || isDescendantOf(view.get()))
    return;
  Window* oldWindow = view->window();
  if (auto old = view->superview()) {
    if (old.get() == this) {
      auto it = std::find(subviews_.begin(), subviews_.end(), view);
      size_t at = static_cast<size_t>(it - subviews_.begin());
      subviews_.erase(it);
      // Taking the view out shifts the later ones down: moving A in [A, B, C] to index 2 becomes
      // index 1 and gives [B, A, C], still just before C.
      if (index > at)
        --index;
    } else {
      old->willRemoveSubview(view.get());
    }
  } else if (auto it = std::find(subviews_.begin(), subviews_.end(), view); it != subviews_.end()) {
    // Added while this view was being made, before it had an owner to point the subview at: it
    // is moved, not added a second time (a title label added twice draws its text twice).
    size_t at = static_cast<size_t>(it - subviews_.begin());
    subviews_.erase(it);
    if (index > at)
      --index;
  }
  adoptPendingSubviews();
  view->adoptPendingSubviews();
  view->superview_ = weak_from_this();
  // A view adding subviews while it is being made has no owner yet to point them at: they are
  // linked once it has one.
  pendingSubviewLinks_ = pendingSubviewLinks_ || view->superview_.expired();
  index = std::min(index, subviews_.size());
  // The asked index holds only among equal zPosition values: with values [0, 0, 1], a view of 0
  // asked for at 3 goes in at 2.
  const double z = view->layer_->zPosition;
  while (index > 0 && subviews_[index - 1]->layer_->zPosition > z)
    --index;
  while (index < subviews_.size() && subviews_[index]->layer_->zPosition < z)
    ++index;
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  needsLayout_ = true;
  view->didMoveToSuperview();
  if (oldWindow != view->window())
    view->notifyWindowChange();
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling) {
  // A sibling that is not found gives the index past the end, which puts the view in front, as far
  // as its zPosition allows.
  auto it =
      std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == sibling; });
  insertSubview(std::move(view), static_cast<size_t>(it - subviews_.begin()));
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling) {
  auto it =
      std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == sibling; });
  size_t at = static_cast<size_t>(it - subviews_.begin());
  insertSubview(std::move(view), it == subviews_.end() ? at : at + 1);
}

void View::bringSubviewToFront(const View* view) {
  auto it =
      std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
  if (it == subviews_.end())
    return;
  auto keep = *it;
  subviews_.erase(it);
  auto at = subviews_.end();
  while (at != subviews_.begin() && (*(at - 1))->layer_->zPosition > keep->layer_->zPosition)
    --at;
  subviews_.insert(at, std::move(keep));
}

void View::sendSubviewToBack(const View* view) {
  auto it =
      std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
  if (it == subviews_.end())
    return;
  auto keep = *it;
  subviews_.erase(it);
  auto at = subviews_.begin();
  while (at != subviews_.end() && (*at)->layer_->zPosition < keep->layer_->zPosition)
    ++at;
  subviews_.insert(at, std::move(keep));
}

// Takes the view out of the list but leaves its superview_ as it was; removeFromSuperview clears
// it and insertSubview overwrites it.
void View::willRemoveSubview(View* view) {
  auto it =
      std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
  if (it == subviews_.end())
    return;
  // Constraints held here that name the leaving view (or a view inside it) go inactive.
  auto copy = constraints_;
  for (auto& c : copy) {
    auto a = c->firstItem();
    auto b = c->secondItem();
    if ((a && a->isDescendantOf(view)) || (b && b->isDescendantOf(view)))
      c->setActive(false);
  }
  // Editing ends while the view still hangs in the tree, because resigning finds the window by
  // climbing through the superviews.
  if (view->isFirstResponder() || (view->window() && view->window()->firstResponder() &&
                                   view->window()->firstResponder()->isDescendantOf(view)))
    view->endEditing(true);
  subviews_.erase(it);
  needsLayout_ = true;
}

void View::removeFromSuperview() {
  auto parent = superview();
  if (!parent)
    return;
  // The parent's list may hold the last reference, so without this one the object could be
  // destroyed before the method ends.
  auto keep = shared_from_this();
  bool hadWindow = window() != nullptr;
  parent->willRemoveSubview(this);
  superview_.reset();
  didMoveToSuperview();
  if (hadWindow)
    notifyWindowChange();
}

void View::notifyWindowChange() {
  collect([](const std::shared_ptr<View>& v) { v->didMoveToWindow(); });
}

bool View::isDescendantOf(const View* view) const {
  for (const View* v = this; v; v = v->superview().get())
    if (v == view)
      return true;
  return false;
}

std::shared_ptr<View> View::viewWithTag(int tag) {
  if (tag_ == tag)
    return shared_from_this();
  for (auto& s : subviews_)
    if (auto found = s->viewWithTag(tag))
      return found;
  return nullptr;
}

Window* View::window() const {
  const View* v = this;
  while (auto p = v->superview())
    v = p.get();
  return dynamic_cast<Window*>(const_cast<View*>(v));
}

void View::collect(const std::function<void(const std::shared_ptr<View>&)>& visit) {
  adoptPendingSubviews();
  visit(shared_from_this());
  // A copy, so that a visitor may add or remove subviews without disturbing the loop.
  auto subs = subviews_;
  for (auto& s : subs)
    s->collect(visit);
}

// Grows the bounds evenly on both sides up to the minimum: 20 by 30 with a minimum of 44 by 44
// gains 12 at the left and right and 7 at the top and bottom. Larger bounds stay as they are.
Rect View::touchArea() const {
  const Rect b = bounds().standardized();
  const double dx = std::max(0.0, minimumTouchSize.width - b.width()) / 2;
  const double dy = std::max(0.0, minimumTouchSize.height - b.height()) / 2;
  return b.insetBy(-dx, -dy);
}

bool View::pointInside(Point p) const {
  return touchArea().contains(p);
}

std::shared_ptr<View> View::hitTest(Point point) {
  if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01)
    return nullptr;
  if (!pointInside(point)) {
    // Outside its own area such a view is never the answer itself, but its subviews may be.
    if (!passesTouchesToSubviews)
      return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
      if (auto hit = (*it)->hitTest((*it)->pointFromSuperview(point)))
        return hit;
    return nullptr;
  }
  // A touch in the added margin is moved to the nearest point in the bounds, so that a subview at
  // the edge can take it. nextafter stops just short of the far edge: for bounds from 0 to 100, x
  // 105 becomes the largest double below 100.
  if (const Rect b = bounds().standardized(); !b.contains(point) && b.width() > 0 && b.height() > 0)
    point = Point{std::clamp(point.x, b.minX(), std::nextafter(b.maxX(), b.minX())),
                  std::clamp(point.y, b.minY(), std::nextafter(b.maxY(), b.minY()))};
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    auto hit = (*it)->hitTest((*it)->pointFromSuperview(point));
    if (hit)
      return hit;
  }
  return shared_from_this();
}

void View::adoptPendingSubviews() {
  if (!pendingSubviewLinks_)
    return;
  // Empty until a shared_ptr owns this view; the flag then stays set and a later call tries again.
  // Subviews that found another parent meanwhile keep it.
  auto self = weak_from_this();
  if (self.expired())
    return;
  pendingSubviewLinks_ = false;
  for (auto& s : subviews_)
    if (s->superview_.expired())
      s->superview_ = self;
}

void View::layoutIfNeeded() {
  adoptPendingSubviews();
  // A subview sized from its own content is placed again once that content has settled; a tie
  // that cannot hold stops after a few rounds and is met again at the next layout.
  constexpr int kRounds = 4;
  for (int round = 0; round < kRounds; ++round) {
    if (needsLayout_) {
      // Cleared before the pass, so that a request made during layout is kept for a later round or
      // call instead of being wiped.
      needsLayout_ = false;
      contentTies_.clear();
      auto owner = owner_.lock();
      if (owner)
        owner->viewWillLayoutSubviews();
      layoutSubviews();
      if (owner)
        owner->viewDidLayoutSubviews();
    }
    auto subs = subviews_;
    for (auto& s : subs)
      s->layoutIfNeeded();
    if (contentTies_.empty() || !LayoutSolver::contentMoved(*this))
      break;
    needsLayout_ = true;
  }
}

void View::invalidateIntrinsicContentSize() {
  needsLayout_ = true;
  if (auto parent = superview_.lock())
    parent->subviewIntrinsicContentSizeDidChange(*this);
}

void View::subviewIntrinsicContentSizeDidChange(View&) {
  setNeedsLayout();
}

void View::layoutSubviews() {
  LayoutSolver::layoutSubviews(*this);
}

// A negative intrinsic length means none along that axis, and the current one is kept: (-1, 20) in
// a frame 80 wide gives 80 by 20. The proposed size is not used.
Size View::sizeThatFits(Size) const {
  Size s = intrinsicContentSize();
  return {s.width < 0 ? frame_.size.width : s.width, s.height < 0 ? frame_.size.height : s.height};
}

void View::sizeToFit() {
  Size s = sizeThatFits(frame_.size);
  setFrame(Rect(frame_.origin, s));
}

// How far the view reaches into the window's inset edges. With a top inset of 47, a view starting
// at y 20 gets 27 and one at 100 gets 0; with a bottom inset of 34 in a height of 800, a view
// ending at 790 gets 24. Without a window all four are zero.
EdgeInsets View::safeAreaInsets() const {
  Window* w = window();
  if (!w)
    return {};
  EdgeInsets in = w->safeAreaInsetsOfScreen();
  Rect r = convertRectTo(bounds(), nullptr);
  Size ws = w->bounds().size;
  return {std::max(0.0, in.top - r.minY()), std::max(0.0, in.left - r.minX()),
          std::max(0.0, r.maxY() - (ws.height - in.bottom)),
          std::max(0.0, r.maxX() - (ws.width - in.right))};
}

void View::addConstraint(std::shared_ptr<LayoutConstraint> c) {
  if (!c)
    return;
  // A constraint has one holder: adding it here again does nothing, and one active elsewhere is
  // released there first.
  if (c->isActive()) {
    if (c->holder_.lock().get() == this)
      return;
    c->setActive(false);
  }
  constraints_.push_back(c);
  c->holder_ = weak_from_this();
  c->active_ = true;
  needsLayout_ = true;
}

void View::removeConstraint(const LayoutConstraint* c) {
  auto it =
      std::find_if(constraints_.begin(), constraints_.end(), [&](auto& x) { return x.get() == c; });
  if (it == constraints_.end())
    return;
  (*it)->active_ = false;
  (*it)->holder_.reset();
  constraints_.erase(it);
  needsLayout_ = true;
}

// Looks here and in the ancestors; a constraint held by a subview is not found even when it names
// this view.
std::vector<std::shared_ptr<LayoutConstraint>> View::constraintsAffecting() {
  std::vector<std::shared_ptr<LayoutConstraint>> out;
  for (View* v = this; v; v = v->superview().get())
    for (auto& c : v->constraints_)
      if (c->firstItem().get() == this || c->secondItem().get() == this)
        out.push_back(c);
  return out;
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> g) {
  if (!g || std::find(gestures_.begin(), gestures_.end(), g) != gestures_.end())
    return;
  if (auto old = g->view())
    old->removeGestureRecognizer(g.get());
  g->setView(weak_from_this());
  gestures_.push_back(std::move(g));
}

void View::removeGestureRecognizer(const GestureRecognizer* g) {
  auto it = std::find_if(gestures_.begin(), gestures_.end(), [&](auto& x) { return x.get() == g; });
  if (it == gestures_.end())
    return;
  (*it)->setView({});
  gestures_.erase(it);
}

bool View::becomeFirstResponder() {
  Window* w = window();
  if (!w || !canBecomeFirstResponder())
    return false;
  return w->makeFirstResponder(shared_from_this());
}

bool View::resignFirstResponder() {
  Window* w = window();
  if (w && w->firstResponder().get() == this)
    w->clearFirstResponder();
  return true;
}

bool View::isFirstResponder() const {
  Window* w = window();
  return w && w->firstResponder().get() == this;
}

bool View::endEditing(bool) {
  Window* w = window();
  if (!w)
    return false;
  auto fr = w->firstResponder();
  if (fr && fr->isDescendantOf(this))
    return fr->resignFirstResponder();
  return false;
}

void View::draw(graphics::GraphicsContext&, const Rect&) {}

// Paint order is shadow, background, own content, sublayers, subviews, border. A shape mask clips
// all of it, while masksToBounds clips just the content, sublayers and subviews, so the shadow can
// still fall outside. Each saveGState has its restoreGState, which keeps clips and transforms from
// leaking to siblings.
void View::drawHierarchy(graphics::GraphicsContext& ctx) {
  adoptPendingSubviews();
  if (hidden_ || alpha_ <= 0)
    return;
  ctx.saveGState();
  // The same mapping as pointToSuperview: after these steps the context takes bounds coordinates,
  // so drawing and touches agree on where things are.
  Point c = center();
  ctx.translateBy(c.x, c.y);
  if (!transform_.isIdentity())
    ctx.concatenate(transform_);
  ctx.translateBy(-frame_.size.width / 2 - boundsOrigin_.x,
                  -frame_.size.height / 2 - boundsOrigin_.y);
  if (alpha_ < 1)
    ctx.setAlpha(alpha_);
  Rect b = bounds();
  const Layer& l = *layer_;
  graphics::Path shape =
      l.cornerRadius > 0 ? graphics::Path::roundedRect(b, l.cornerRadius) : graphics::Path::rect(b);
  bool masked = false;
  if (auto* mask = dynamic_cast<const ShapeLayer*>(l.mask.get()); mask && !mask->path.isEmpty()) {
    ctx.saveGState();
    ctx.translateBy(mask->frame.origin.x, mask->frame.origin.y);
    ctx.clip(mask->path, mask->fillRule);
    ctx.translateBy(-mask->frame.origin.x, -mask->frame.origin.y);
    masked = true;
  }
  if (l.shadowColor && l.shadowOpacity > 0) {
    ctx.saveGState();
    ctx.translateBy(l.shadowOffset.width, l.shadowOffset.height);
    fillShadow(ctx, b, l.cornerRadius, l.shadowRadius,
               l.shadowColor->withAlpha(l.shadowColor->alpha * l.shadowOpacity));
    ctx.restoreGState();
  }
  if (backgroundColor_ && backgroundColor_->alpha > 0) {
    ctx.setFillColor(*backgroundColor_);
    ctx.fill(shape);
  }
  ctx.saveGState();
  if (l.masksToBounds)
    ctx.clip(shape);
  // A view with a bitmap store or a pending redisplay is drawn from the store; the others call
  // draw each time. displayIfNeeded creates the store as a BitmapContext, which the cast relies
  // on.
  if (backing_ || dirty_) {
    displayIfNeeded();
    if (backing_)
      ctx.drawImage(static_cast<graphics::BitmapContext&>(*backing_).image(), b);
  } else {
    draw(ctx, b);
  }
  for (auto& sub : l.sublayers())
    sub->render(ctx);
  for (auto& s : subviews_)
    s->drawHierarchy(ctx);
  ctx.restoreGState();
  // The border lies inside the bounds: a view with no width or no height shows none.
  if (l.borderWidth > 0 && l.borderColor && b.size.width > 0 && b.size.height > 0) {
    ctx.saveGState();
    ctx.clip(shape);
    ctx.setStrokeColor(*l.borderColor);
    ctx.setLineWidth(l.borderWidth);
    // The line's outer edge follows the rounded shape itself, so that it covers the background
    // up to the corners: its centre line rounds by half the width less.
    Rect in = b.insetBy(l.borderWidth / 2, l.borderWidth / 2);
    const double r = l.cornerRadius - l.borderWidth / 2;
    ctx.stroke(r > 0 ? graphics::Path::roundedRect(in, r) : graphics::Path::rect(in));
    ctx.restoreGState();
  }
  if (masked)
    ctx.restoreGState();
  ctx.restoreGState();
}

void View::setNeedsDisplay() {
  setNeedsDisplayInRect(bounds());
}

// Leaves a view that draws directly as it is: setNeedsDisplay would switch it to keeping a bitmap.
void View::setNeedsDisplayIfRetained() {
  if (backing_ || dirty_)
    setNeedsDisplay();
}

void View::setNeedsDisplayInRect(const Rect& rect) {
  Rect r = rect.intersection(bounds());
  if (r.size.width <= 0 || r.size.height <= 0) {
    if (!backing_ && !dirty_)
      dirty_ = Rect();  // the view draws on demand from now on
    return;
  }
  // The empty marker rect is replaced rather than joined, as a union with it could stretch the
  // region to the origin.
  dirty_ = dirty_ && dirty_->size.width > 0 ? dirty_->unionWith(r) : r;
}

void View::displayIfNeeded() {
  if (!dirty_ && backing_ && backingSize_ == frame_.size)
    return;
  Size size = frame_.size;
  if (size.width <= 0 || size.height <= 0) {
    backing_.reset();
    dirty_.reset();
    return;
  }
  if (!backing_ || !(backingSize_ == size)) {
    // As the layers of a screen do, the store keeps the screen's pixels at least.
    const double scale = std::max({1.0, layer_->contentsScale, Screen::main().scale()});
    auto made = graphics::BitmapContext::create(size, scale);
    if (!made) {
      dirty_.reset();
      return;
    }
    backing_ = std::shared_ptr<graphics::GraphicsContext>(std::move(*made));
    backingSize_ = size;
    dirty_ = Rect(Point(), size);
  }
  Rect r = dirty_ ? *dirty_ : Rect();
  // Cleared before draw runs, so that a request made while drawing is not lost.
  dirty_.reset();
  if (r.size.width <= 0 || r.size.height <= 0)
    return;
  graphics::GraphicsContext& ctx = *backing_;
  ctx.saveGState();
  ctx.translateBy(-boundsOrigin_.x, -boundsOrigin_.y);
  ctx.clipToRect(r);
  // Old pixels are erased first, or translucent content would build up with each redraw; the inner
  // save brings the earlier blend mode back for draw.
  ctx.saveGState();
  ctx.setBlendMode(graphics::BlendMode::clear);
  ctx.fillRect(r);
  ctx.restoreGState();
  ++displayCount_;
  draw(ctx, r);
  ctx.restoreGState();
}

void View::displaySubtreeIfNeeded() {
  if (dirty_)
    displayIfNeeded();
  auto children = subviews_;
  for (auto& s : children)
    s->displaySubtreeIfNeeded();
}

bool View::setInspectableValue(const std::string&, const Value&) {
  return false;
}

// Nothing is interpolated: the changes are in place when this returns. The completion comes later
// on the main queue, with true, after the duration; a negative duration counts as zero.
void View::animate(double duration,
                   const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
  if (animations)
    animations();
  if (completion)
    DispatchQueue::main()->asyncAfter(std::max(0.0, duration),
                                      [c = std::move(completion)] { c(true); });
}

}  // namespace platform::ui
