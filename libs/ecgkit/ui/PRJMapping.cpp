/*
 * Turns a table of rectangles into geometry on views, layers and screens. A layout is described
 * first and applied last: PRJProjectableView asks mappingInBounds() for a table both to lay out,
 * when it applies it, and to measure, when it only takes the hull. The projection functions do the
 * describing through a callback instead of an override. Applying ends in the prj_apply()
 * overloads, which round to pixels and replace unusable numbers by zeros.
 */
#include "ui/PRJMapping.h"

#include <cmath>
#include <cstdio>

namespace ritmova {

using platform::ui::Layer;
using platform::ui::View;
using platform::ui::ViewController;

std::shared_ptr<PRJMapping> PRJMapping::mappingWithBounds(const Rect& bounds) {
  if (bounds == Rect())
    return nullptr;
  auto mapping = std::make_shared<PRJMapping>();
  PRJRect b;
  b.setFrame(bounds);
  mapping->bounds_ = b;
  return mapping;
}

void PRJMapping::setObject(const PRJRect& rect, const PRJProjectable& key) {
  table_.insert_or_assign(key, rect);
}

// The reference stays valid while other keys are added, since std::map does not move its elements;
// layoutTitleLabels() holds one across such a read.
PRJRect& PRJMapping::operator[](const PRJProjectable& key) {
  return table_[key];
}

std::vector<PRJProjectable> PRJMapping::keys() const {
  std::vector<PRJProjectable> out;
  out.reserve(table_.size());
  for (auto& [key, rect] : table_)
    out.push_back(key);
  return out;
}

// Keys compare by kind before pointer, so views come first, then layers, then controllers: a
// controller's rectangle overrides one given directly to its view. Null pointers are skipped.
void PRJMapping::apply() const {
  for (auto& [key, rect] : table_)
    std::visit(
        [&rect](const auto& object) {
          if (object)
            prj_apply(*object, rect);
        },
        key);
}

PRJRect PRJMapping::convexHull() const {
  double minLeft = PRJHullLimit, minTop = PRJHullLimit;
  double maxRight = -PRJHullLimit, maxBottom = -PRJHullLimit;
  // An entry made by merely reading an unknown key counts too: it reads as empty at (0, 0) and
  // stretches the hull to the origin.
  for (auto& [key, rect] : table_) {
    minLeft = std::min(minLeft, rect.left());
    maxRight = std::max(maxRight, rect.right());
    minTop = std::min(minTop, rect.top());
    maxBottom = std::max(maxBottom, rect.bottom());
  }
  PRJRect hull;
  hull.setLeft(minLeft);
  hull.setRight(maxRight);
  hull.setTop(minTop);
  hull.setBottom(maxBottom);
  return hull;
}

std::string PRJMapping::description() const {
  char head[64];
  std::snprintf(head, sizeof head, "<PRJMapping %p; contents = {", static_cast<const void*>(this));
  std::string out = head;
  for (auto& [key, rect] : table_) {
    const void* object = std::visit([](const auto& o) -> const void* { return o.get(); }, key);
    char k[32];
    std::snprintf(k, sizeof k, "%p", object);
    out += std::string("\n    ") + k + " -> " + rect.description();
  }
  return out + (table_.empty() ? "}>" : "\n}>");
}

bool isFloatANonNumber(double value) {
  return std::isnan(value) || std::isinf(value);
}

bool rectHasNonNumbers(const Rect& r) {
  return isFloatANonNumber(r.origin.x) || isFloatANonNumber(r.origin.y) ||
         isFloatANonNumber(r.size.width) || isFloatANonNumber(r.size.height);
}

void prj_apply(View& view, const PRJRect& rect) {
  Rect f = rect.roundedFrame();
  // Rounding lets NaN and infinity through, so the test after it also catches a NaN that came from
  // subtracting infinite edges.
  if (rectHasNonNumbers(f))
    f = Rect();
  Point a = view.layer()->anchorPoint();
  view.setBounds(Rect(view.bounds().origin, f.size));
  // The centre is where the anchor point falls in the frame: (10, 20, 100, 40) with an anchor of
  // (0.5, 0.5) gives (60, 40).
  view.setCenter({f.origin.x + f.size.width * a.x, f.origin.y + f.size.height * a.y});
}

void prj_apply(Layer& layer, const PRJRect& rect) {
  Rect f = rect.roundedFrame();
  // A layer takes the zero rectangle for non-numbers too, as a view does.
  if (rectHasNonNumbers(f))
    f = Rect();
  Point a = layer.anchorPoint();
  layer.setBounds(Rect(layer.bounds().origin, f.size));
  layer.setPosition({f.origin.x + f.size.width * a.x, f.origin.y + f.size.height * a.y});
}

void prj_apply(ViewController& controller, const PRJRect& rect) {
  if (auto v = controller.view())
    prj_apply(*v, rect);
}

Rect safeAreaInsetsFrame(const View& view) {
  // Bounds of 400 x 800 with insets of 40 at the top and 30 at the bottom give (0, 40, 400, 730).
  Rect b = view.bounds();
  auto in = view.safeAreaInsets();
  return Rect(b.origin.x + in.left, b.origin.y + in.top, b.size.width - (in.left + in.right),
              b.size.height - (in.top + in.bottom));
}

void prj_applyProjectionWithBounds(const Rect& bounds, const PRJConfiguration& configuration) {
  PRJMapping mapping;
  PRJRect rect;
  rect.setFrame(bounds);
  // The callback must hold a function, since calling an empty std::function throws.
  configuration(mapping, rect);
  mapping.apply();
}

void prj_applyProjection(const View& view, const PRJConfiguration& configuration) {
  prj_applyProjectionWithBounds(view.bounds(), configuration);
}

void prj_applyProjectionWithSize(const View& view,
                                 Size size,
                                 const PRJConfiguration& configuration) {
  Rect b = view.bounds();
  prj_applyProjectionWithBounds(Rect(b.minX(), b.minY(), size.width, size.height), configuration);
}

PRJRect fittingRectWithSize(const View& view, Size size) {
  PRJRect r;
  r.setSize(view.sizeThatFits(size));
  return r;
}

PRJRect fittingRectWithWidth(const View& view, double width) {
  return fittingRectWithSize(view, {width, 0});
}

PRJRect fittingRect(const View& view) {
  return fittingRectWithSize(view, {0, 0});
}

void PRJProjectableView::layoutSubviews() {
  View::layoutSubviews();
  if (bounds() == Rect())
    return;
  if (auto mapping = mappingInBounds(laysOutInSafeArea_ ? safeAreaInsetsFrame(*this) : bounds()))
    mapping->apply();
}

// The mapping is not applied, so measuring sets no frames. The hull leaves out the margin before
// the first view: a single view at left 16 and 100 wide gives a width of 100, not 116.
Size PRJProjectableView::sizeThatFits(Size size) const {
  auto mapping = mappingInBounds(Rect(0, 0, size.width, size.height));
  if (!mapping)
    return {0, 0};
  return mapping->convexHull().size();
}

}  // namespace ritmova
