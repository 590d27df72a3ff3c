// Path: a drawable outline made of subpaths of lines, cubic curves and circular arcs, built in
// user-space points. A context fills, strokes or clips to it. Arcs join the current point to
// their start with a straight line, as the platform's paths do; "clockwise" is as seen on the
// screen, where y grows downwards.
#pragma once

#include <optional>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace platform::graphics {

class Path {
 public:
  enum class ElementType { moveTo, lineTo, curveTo, arc, closePath };
  struct Element {
    ElementType type = ElementType::moveTo;
    // moveTo, lineTo: points[0]. curveTo: control 1, control 2, end point. arc: points[0] is the
    // centre.
    Point points[3];
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    bool clockwise = true;
  };

  // Corners of a rectangle, to round only some of them.
  enum Corner : unsigned {
    topLeft = 1u << 0,
    topRight = 1u << 1,
    bottomLeft = 1u << 2,
    bottomRight = 1u << 3,
    allCorners = 15,
  };

  Path() = default;
  static Path rect(const Rect& r);
  // Corner radius is clamped to half the shorter side.
  static Path roundedRect(const Rect& r, double cornerRadius);
  // The same with only the corners of the mask rounded; the others stay square.
  static Path roundedRect(const Rect& r, unsigned corners, double cornerRadius);
  // The ellipse inscribed in r.
  static Path ellipse(const Rect& r);

  void moveTo(Point p);
  void lineTo(Point p);
  // A cubic curve from the current point to `to`.
  void addCurve(Point to, Point control1, Point control2);
  // A quadratic curve from the current point, stored as the equivalent cubic.
  void addQuadCurve(Point to, Point control);
  // Angles in radians from the positive x axis. Clockwise is clockwise on screen (y grows
  // downwards): the arc runs from the start angle up to the end angle; otherwise down to it.
  void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
  void closePath();
  void addRect(const Rect& r);
  void addRoundedRect(const Rect& r, double cornerRadius);
  void addRoundedRect(const Rect& r, unsigned corners, double cornerRadius);
  void addEllipse(const Rect& r);
  void append(const Path& other);

  const std::vector<Element>& elements() const { return elements_; }
  bool isEmpty() const { return elements_.empty(); }
  // The end of the last element; nullopt for an empty path.
  std::optional<Point> currentPoint() const { return current_; }
  // The smallest rectangle holding the outline (curves by their extent, not their control
  // points); a straight horizontal or vertical line gives a rectangle of zero height or width.
  Rect bounds() const;

 private:
  std::vector<Element> elements_;
  std::optional<Point> current_;
  Point subpathStart_;
};

}  // namespace platform::graphics
