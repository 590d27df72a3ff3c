// Geometry: the plain values that drawing is described in. Lengths are doubles in points;
// the origin is the top left corner and y grows downwards, as in every context of this layer.
#pragma once

#include <algorithm>
#include <cmath>

namespace platform::graphics {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  double width = 0;
  double height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
  Rect(Point o, Size s) : origin(o), size(s) {}

  double minX() const { return std::min(origin.x, origin.x + size.width); }
  double minY() const { return std::min(origin.y, origin.y + size.height); }
  double maxX() const { return std::max(origin.x, origin.x + size.width); }
  double maxY() const { return std::max(origin.y, origin.y + size.height); }
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  double width() const { return std::abs(size.width); }
  double height() const { return std::abs(size.height); }
  bool isEmpty() const { return size.width == 0 || size.height == 0; }

  // The same rectangle with non-negative width and height.
  Rect standardized() const { return Rect(minX(), minY(), width(), height()); }
  // Moves every edge inwards by dx and dy (outwards for negative values).
  Rect insetBy(double dx, double dy) const {
    Rect r = standardized();
    return Rect(r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy);
  }
  bool contains(Point p) const {
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
  }
  // The common part of two rectangles; an empty rectangle at the origin when they do not meet.
  Rect intersection(const Rect& other) const {
    double x0 = std::max(minX(), other.minX());
    double y0 = std::max(minY(), other.minY());
    double x1 = std::min(maxX(), other.maxX());
    double y1 = std::min(maxY(), other.maxY());
    if (x1 <= x0 || y1 <= y0)
      return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
  // The smallest rectangle holding both; an empty rectangle does not count.
  Rect unionWith(const Rect& other) const {
    if (isEmpty())
      return other;
    if (other.isEmpty())
      return *this;
    double x0 = std::min(minX(), other.minX());
    double y0 = std::min(minY(), other.minY());
    return Rect(x0, y0, std::max(maxX(), other.maxX()) - x0, std::max(maxY(), other.maxY()) - y0);
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// An affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform identity() { return {}; }
  static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Turns by angle radians; with y growing downwards a positive angle turns clockwise.
  static AffineTransform rotation(double angle) {
    double s = std::sin(angle), co = std::cos(angle);
    return {co, s, -s, co, 0, 0};
  }
  // This transform followed by other.
  AffineTransform concatenating(const AffineTransform& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
            c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
  }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  bool isIdentity() const { return *this == AffineTransform(); }
  friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

// Whether the straight piece from a to b meets the rectangle (its inside or edge), and how long a
// stretch of it runs inside (0 for a piece that only touches it).
struct SegmentInRect {
  bool meets = false;
  double length = 0;
};
inline SegmentInRect segmentInRect(Point a, Point b, const Rect& r) {
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - r.minX(), r.maxX() - a.x, a.y - r.minY(), r.maxY() - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0)
        return {};
      continue;
    }
    const double at = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, at);
    else
      t1 = std::min(t1, at);
    if (t0 > t1)
      return {};
  }
  return {true, (t1 - t0) * std::hypot(dx, dy)};
}

}  // namespace platform::graphics
