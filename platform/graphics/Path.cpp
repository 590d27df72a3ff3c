#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/CairoBridge.h"

namespace platform::graphics {

namespace {
// Control-point distance of a cubic that approximates a quarter of a circle of radius 1.
constexpr double kQuarterCircle = 0.5522847498307936;
}  // namespace

Path Path::rect(const Rect& r) {
  Path p;
  p.addRect(r);
  return p;
}

Path Path::roundedRect(const Rect& r, double cornerRadius) {
  Path p;
  p.addRoundedRect(r, cornerRadius);
  return p;
}

Path Path::roundedRect(const Rect& r, unsigned corners, double cornerRadius) {
  Path p;
  p.addRoundedRect(r, corners, cornerRadius);
  return p;
}

Path Path::ellipse(const Rect& r) {
  Path p;
  p.addEllipse(r);
  return p;
}

void Path::moveTo(Point p) {
  Element e;
  e.type = ElementType::moveTo;
  e.points[0] = p;
  elements_.push_back(e);
  current_ = p;
  subpathStart_ = p;
}

void Path::lineTo(Point p) {
  if (!current_) {
    moveTo(p);
    return;
  }
  Element e;
  e.type = ElementType::lineTo;
  e.points[0] = p;
  elements_.push_back(e);
  current_ = p;
}

void Path::addCurve(Point to, Point control1, Point control2) {
  if (!current_)
    moveTo(control1);
  Element e;
  e.type = ElementType::curveTo;
  e.points[0] = control1;
  e.points[1] = control2;
  e.points[2] = to;
  elements_.push_back(e);
  current_ = to;
}

void Path::addQuadCurve(Point to, Point control) {
  if (!current_)
    moveTo(control);
  Point from = *current_;
  Point c1{from.x + 2.0 / 3.0 * (control.x - from.x), from.y + 2.0 / 3.0 * (control.y - from.y)};
  Point c2{to.x + 2.0 / 3.0 * (control.x - to.x), to.y + 2.0 / 3.0 * (control.y - to.y)};
  addCurve(to, c1, c2);
}

void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
  Element e;
  e.type = ElementType::arc;
  e.points[0] = center;
  e.radius = std::abs(radius);
  e.startAngle = startAngle;
  e.endAngle = endAngle;
  e.clockwise = clockwise;
  Point start{center.x + e.radius * std::cos(startAngle),
              center.y + e.radius * std::sin(startAngle)};
  if (!current_)
    subpathStart_ = start;
  elements_.push_back(e);
  current_ =
      Point{center.x + e.radius * std::cos(endAngle), center.y + e.radius * std::sin(endAngle)};
}

void Path::closePath() {
  if (!current_)
    return;
  Element e;
  e.type = ElementType::closePath;
  elements_.push_back(e);
  current_ = subpathStart_;
}

void Path::addRect(const Rect& r) {
  Rect s = r.standardized();
  moveTo({s.minX(), s.minY()});
  lineTo({s.maxX(), s.minY()});
  lineTo({s.maxX(), s.maxY()});
  lineTo({s.minX(), s.maxY()});
  closePath();
}

void Path::addRoundedRect(const Rect& r, double cornerRadius) {
  addRoundedRect(r, allCorners, cornerRadius);
}

void Path::addRoundedRect(const Rect& r, unsigned corners, double cornerRadius) {
  Rect s = r.standardized();
  double radius = std::clamp(cornerRadius, 0.0, std::min(s.width(), s.height()) / 2);
  if (radius <= 0 || (corners & allCorners) == 0) {
    addRect(s);
    return;
  }
  const double pi = M_PI;
  auto round = [&](Corner corner) { return (corners & corner) != 0; };
  moveTo({s.minX() + (round(topLeft) ? radius : 0), s.minY()});
  if (round(topRight))
    addArc({s.maxX() - radius, s.minY() + radius}, radius, -pi / 2, 0, true);
  else
    lineTo({s.maxX(), s.minY()});
  if (round(bottomRight))
    addArc({s.maxX() - radius, s.maxY() - radius}, radius, 0, pi / 2, true);
  else
    lineTo({s.maxX(), s.maxY()});
  if (round(bottomLeft))
    addArc({s.minX() + radius, s.maxY() - radius}, radius, pi / 2, pi, true);
  else
    lineTo({s.minX(), s.maxY()});
  if (round(topLeft))
    addArc({s.minX() + radius, s.minY() + radius}, radius, pi, 3 * pi / 2, true);
  else
    lineTo({s.minX(), s.minY()});
  closePath();
}

void Path::addEllipse(const Rect& r) {
  Rect s = r.standardized();
  double rx = s.width() / 2, ry = s.height() / 2;
  double cx = s.midX(), cy = s.midY();
  double kx = rx * kQuarterCircle, ky = ry * kQuarterCircle;
  moveTo({cx + rx, cy});
  addCurve({cx, cy + ry}, {cx + rx, cy + ky}, {cx + kx, cy + ry});
  addCurve({cx - rx, cy}, {cx - kx, cy + ry}, {cx - rx, cy + ky});
  addCurve({cx, cy - ry}, {cx - rx, cy - ky}, {cx - kx, cy - ry});
  addCurve({cx + rx, cy}, {cx + kx, cy - ry}, {cx + rx, cy - ky});
  closePath();
}

void Path::append(const Path& other) {
  if (other.elements_.empty())
    return;
  elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
  current_ = other.current_;
  subpathStart_ = other.subpathStart_;
}

Rect Path::bounds() const {
  if (elements_.empty())
    return Rect();
  cairo_t* cr = bridge::scratchContext();
  cairo_new_path(cr);
  bridge::appendPath(cr, *this);
  double x0, y0, x1, y1;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  cairo_new_path(cr);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace platform::graphics
