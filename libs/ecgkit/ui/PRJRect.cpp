/*
 * Keeps a rectangle as at most two metrics per axis, chosen from minimum, maximum, centre and
 * length, and derives the others when they are read. Slots 0 and 1 belong to the horizontal axis,
 * 2 and 3 to the vertical one. The setters all end in store(), which decides whether a value finds
 * a slot; the getters go through read(), which prefers a stored value over a derived one. Lengths
 * are rounded up to whole pixels when stored, while edges are snapped only in roundedFrame().
 */
#include "ui/PRJRect.h"

#include <cmath>
#include <cstdio>

#include "platform/testing/Reset.h"
#include "platform/ui/Screen.h"

namespace ritmova {

namespace {
// The size of one pixel in layout units, shared by all rectangles; -1 means it has not been worked
// out yet.
double gMinFloat = -1;

// Parts of a resolved axis.
enum Part { minimumPart, maximumPart, centrePart, lengthPart };
}  // namespace

std::shared_ptr<const PRJMetric> PRJMetric::metricWithType(PRJMetricType type, double value) {
  return std::shared_ptr<const PRJMetric>(new PRJMetric(type, value));
}

std::string PRJMetric::typeStringForDirection(PRJDirection direction) const {
  bool horizontal = direction == PRJDirectionHorizontal;
  switch (type_) {
    case PRJMetricTypeMin:
      return horizontal ? "left" : "top";
    case PRJMetricTypeMax:
      return horizontal ? "right" : "bottom";
    case PRJMetricTypeCenter:
      return horizontal ? "centerX" : "centerY";
    case PRJMetricTypeLength:
      return horizontal ? "width" : "height";
    default:
      return "null";
  }
}

// Empty slots share this one metric instead of a null pointer, which is why the code can
// dereference a slot without checking it.
std::shared_ptr<const PRJMetric> PRJRect::nullMetric() {
  static const std::shared_ptr<const PRJMetric> shared =
      PRJMetric::metricWithType(PRJMetricTypeNull, 0);
  return shared;
}

PRJRect::PRJRect() {
  auto n = nullMetric();
  slots_ = {n, n, n, n};
}

// The screen scale is read on first use and then kept: a scale of 2 gives 0.5. The registered
// reset puts back -1, so the next call reads the scale again.
double PRJRect::minFloat() {
  if (gMinFloat == -1) {
    platform::testing::registerReset("ritmova.PRJRect.minFloat", [] { gMinFloat = -1; });
    double scale = platform::ui::Screen::main().scale();
    gMinFloat = scale > 0 ? 1 / scale : 1;
  }
  return gMinFloat;
}

// The value must be positive, because store() and roundedFrame() divide by it; -1 would count as
// not worked out yet.
void PRJRect::debugSetMinFloat(double value) {
  platform::testing::registerReset("ritmova.PRJRect.minFloat", [] { gMinFloat = -1; });
  gMinFloat = value;
}

// A type already held is overwritten, otherwise the first empty slot is taken, so an axis does not
// hold one type twice. After left 10 and right 110, a width of 50 is dropped and width() still
// reads 100, while a new left of 20 is taken and width() becomes 90.
void PRJRect::store(size_t first, double value, PRJMetricType type) {
  if (type == PRJMetricTypeLength) {
    double p = minFloat();
    // Rounding up keeps a length from falling below what was asked, as text measured at 40.3
    // needs: with pixels of 0.5 it is stored as 40.5.
    value = p * std::ceil(value / p);
  }
  for (size_t slot = first; slot < first + 2; ++slot) {
    PRJMetricType held = slots_[slot]->metricType();
    if (held == type || held == PRJMetricTypeNull) {
      slots_[slot] = PRJMetric::metricWithType(type, value);
      return;
    }
  }
  // Both slots hold two other types: the first two types stored win.
}

void PRJRect::setHorizontalValue(double value, PRJMetricType type) {
  store(0, value, type);
}

void PRJRect::setVerticalValue(double value, PRJMetricType type) {
  store(2, value, type);
}

void PRJRect::setLeft(double v) {
  setHorizontalValue(v, PRJMetricTypeMin);
}
void PRJRect::setRight(double v) {
  setHorizontalValue(v, PRJMetricTypeMax);
}
void PRJRect::setCenterX(double v) {
  setHorizontalValue(v, PRJMetricTypeCenter);
}
// A negative width becomes 0, but NaN passes through std::max in this argument order and stays
// until prj_apply() replaces the frame by zeros.
void PRJRect::setWidth(double v) {
  setHorizontalValue(std::max(v, 0.0), PRJMetricTypeLength);
}
void PRJRect::setTop(double v) {
  setVerticalValue(v, PRJMetricTypeMin);
}
void PRJRect::setBottom(double v) {
  setVerticalValue(v, PRJMetricTypeMax);
}
void PRJRect::setCenterY(double v) {
  setVerticalValue(v, PRJMetricTypeCenter);
}
void PRJRect::setHeight(double v) {
  setVerticalValue(std::max(v, 0.0), PRJMetricTypeLength);
}

void PRJRect::setTopLeft(Point p) {
  setLeft(p.x);
  setTop(p.y);
}
void PRJRect::setTopCenter(Point p) {
  setCenterX(p.x);
  setTop(p.y);
}
void PRJRect::setTopRight(Point p) {
  setRight(p.x);
  setTop(p.y);
}
void PRJRect::setCenterRight(Point p) {
  setRight(p.x);
  setCenterY(p.y);
}
void PRJRect::setBottomRight(Point p) {
  setRight(p.x);
  setBottom(p.y);
}
void PRJRect::setBottomCenter(Point p) {
  setCenterX(p.x);
  setBottom(p.y);
}
void PRJRect::setBottomLeft(Point p) {
  setLeft(p.x);
  setBottom(p.y);
}
void PRJRect::setCenterLeft(Point p) {
  setLeft(p.x);
  setCenterY(p.y);
}
void PRJRect::setCenter(Point p) {
  setCenterX(p.x);
  setCenterY(p.y);
}
void PRJRect::setSize(Size s) {
  setWidth(s.width);
  setHeight(s.height);
}
// Takes full effect only when the slots are empty or already hold an origin and a size. On a
// rectangle that holds a right edge, the left edge takes the second slot and the width is dropped.
void PRJRect::setFrame(const Rect& r) {
  setTopLeft(r.origin);
  setSize(r.size);
}

std::shared_ptr<const PRJMetric> PRJRect::getMetricWithType(PRJMetricType type,
                                                            PRJDirection direction) const {
  size_t first = direction == PRJDirectionHorizontal ? 0 : 2;
  for (size_t slot = first; slot < first + 2; ++slot)
    if (slots_[slot]->metricType() == type)
      return slots_[slot];
  return nullptr;
}

// The two types combined with | name the pair the axis holds, and each pair has its own formula.
// Both results are worked out even if the caller passes null for one of the pointers.
void PRJRect::calculateMin(double* min, double* length, PRJDirection direction) const {
  size_t first = direction == PRJDirectionHorizontal ? 0 : 2;
  const PRJMetric& a = *slots_[first];
  const PRJMetric& b = *slots_[first + 1];
  auto value = [&](PRJMetricType type) { return a.metricType() == type ? a.value() : b.value(); };
  double m = 0, l = 0;
  switch (a.metricType() | b.metricType()) {
    case PRJMetricTypeMin | PRJMetricTypeMax:
      m = value(PRJMetricTypeMin);
      l = value(PRJMetricTypeMax) - m;
      break;
    case PRJMetricTypeMin | PRJMetricTypeCenter:
      m = value(PRJMetricTypeMin);
      l = (value(PRJMetricTypeCenter) - m) * 2;
      break;
    // Half the length lies between centre and maximum: a right edge of 100 and a centre of 70 give
    // a length of 60 and a left edge of 40.
    case PRJMetricTypeMax | PRJMetricTypeCenter:
      l = (value(PRJMetricTypeMax) - value(PRJMetricTypeCenter)) * 2;
      m = value(PRJMetricTypeMax) - l;
      break;
    case PRJMetricTypeMin | PRJMetricTypeLength:
      m = value(PRJMetricTypeMin);
      l = value(PRJMetricTypeLength);
      break;
    case PRJMetricTypeMax | PRJMetricTypeLength:
      l = value(PRJMetricTypeLength);
      m = value(PRJMetricTypeMax) - l;
      break;
    case PRJMetricTypeCenter | PRJMetricTypeLength:
      l = value(PRJMetricTypeLength);
      m = value(PRJMetricTypeCenter) - l * 0.5;
      break;
    // An axis with fewer than two metrics cannot be resolved and leaves both results at 0.
    default:
      break;
  }
  if (min)
    *min = m;
  if (length)
    *length = l;
}

// The stored value comes first, so a metric reads back even when its axis is unresolved. With only
// a width of 50 set, width() gives 50, but left() and right() both give 0.
double PRJRect::read(PRJMetricType type, PRJDirection direction, int part) const {
  if (auto explicitMetric = getMetricWithType(type, direction))
    return explicitMetric->value();
  double m = 0, l = 0;
  calculateMin(&m, &l, direction);
  switch (part) {
    case minimumPart:
      return m;
    case maximumPart:
      return m + l;
    case centrePart:
      return m + l * 0.5;
    default:
      return l;
  }
}

double PRJRect::left() const {
  return read(PRJMetricTypeMin, PRJDirectionHorizontal, minimumPart);
}
double PRJRect::right() const {
  return read(PRJMetricTypeMax, PRJDirectionHorizontal, maximumPart);
}
double PRJRect::centerX() const {
  return read(PRJMetricTypeCenter, PRJDirectionHorizontal, centrePart);
}
double PRJRect::width() const {
  return read(PRJMetricTypeLength, PRJDirectionHorizontal, lengthPart);
}
double PRJRect::top() const {
  return read(PRJMetricTypeMin, PRJDirectionVertical, minimumPart);
}
double PRJRect::bottom() const {
  return read(PRJMetricTypeMax, PRJDirectionVertical, maximumPart);
}
double PRJRect::centerY() const {
  return read(PRJMetricTypeCenter, PRJDirectionVertical, centrePart);
}
double PRJRect::height() const {
  return read(PRJMetricTypeLength, PRJDirectionVertical, lengthPart);
}

// Snaps the edges and takes the size from them, so rectangles that touch still touch afterwards.
// With pixels of 1, edges at 0.4 and 10.5 become 0 and 11, and a neighbour starting at 10.5 also
// starts at 11; rounding the width of 10.1 to 10 would leave a gap.
Rect PRJRect::roundedFrame() const {
  double p = minFloat();
  auto snap = [p](double v) { return p * std::round(v / p); };
  double l = snap(left()), t = snap(top()), r = snap(right()), b = snap(bottom());
  return Rect(l, t, r - l, b - t);
}

PRJRect PRJRect::boundsRect() const {
  PRJRect r;
  r.setTopLeft({0, 0});
  r.setSize(size());
  return r;
}

// Any two metrics settle the width, as left and right do, and a stored width does so alone, even
// though the position is still open; isFullyDefined() asks for all four slots.
bool PRJRect::isWidthDefined() const {
  return getMetricWithType(PRJMetricTypeLength, PRJDirectionHorizontal) ||
         (slots_[0]->metricType() != PRJMetricTypeNull &&
          slots_[1]->metricType() != PRJMetricTypeNull);
}

bool PRJRect::isHeightDefined() const {
  return getMetricWithType(PRJMetricTypeLength, PRJDirectionVertical) ||
         (slots_[2]->metricType() != PRJMetricTypeNull &&
          slots_[3]->metricType() != PRJMetricTypeNull);
}

bool PRJRect::isFullyDefined() const {
  for (auto& s : slots_)
    if (s->metricType() == PRJMetricTypeNull)
      return false;
  return true;
}

PRJRect PRJRect::rectWithInset(double dx, double dy) const {
  Rect f = frame().standardized();
  Rect inset(f.origin.x + dx, f.origin.y + dy, f.size.width - 2 * dx, f.size.height - 2 * dy);
  // An inset larger than the rectangle gives an infinite origin with no size, which prj_apply()
  // turns into the zero rectangle. For 100 x 40, insets of 10 and 5 leave 80 x 30, but 10 and 25
  // would leave a height of -10 and end here.
  if (inset.size.width < 0 || inset.size.height < 0)
    inset = Rect(INFINITY, INFINITY, 0, 0);
  PRJRect r;
  r.setFrame(inset);
  return r;
}

// Lists only the stored metrics, in slot order, not the derived ones, so it shows which values
// were accepted. A number too long for the buffer is cut short by snprintf.
std::string PRJRect::description() const {
  std::string metrics;
  for (size_t slot = 0; slot < 4; ++slot) {
    const PRJMetric& m = *slots_[slot];
    if (m.metricType() == PRJMetricTypeNull)
      continue;
    char value[64];
    std::snprintf(value, sizeof value, "%.2f", m.value());
    if (!metrics.empty())
      metrics += "; ";
    metrics += m.typeStringForDirection(slot < 2 ? PRJDirectionHorizontal : PRJDirectionVertical) +
               " = " + value;
  }
  char head[64];
  std::snprintf(head, sizeof head, "<PRJRect %p; ", static_cast<const void*>(this));
  return head + (metrics.empty() ? std::string("{no metrics}") : metrics) + ">";
}

}  // namespace ritmova
