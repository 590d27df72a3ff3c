// PRJMetric and PRJRect: the layout toolkit's rectangle, described by at most two constraints per
// axis (an edge, the centre or the length). Setters store a constraint by the slot rule: the
// first two types stored on an axis win, a constraint of a third type is ignored, and a stored
// type only takes a new value. Getters read an explicit constraint first and otherwise resolve
// the axis from its pair (an axis with fewer than two constraints resolves to 0 and 0). Lengths
// are rounded up to whole device pixels when stored; roundedFrame snaps edges to the pixel grid,
// halves away from zero. Metrics are immutable and shared: a copied rectangle shares them. Main
// thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/Geometry.h"

namespace ritmova {

using platform::graphics::Point;
using platform::graphics::Rect;
using platform::graphics::Size;

using PRJMetricType = uint64_t;
inline constexpr PRJMetricType PRJMetricTypeNull = 1;
inline constexpr PRJMetricType PRJMetricTypeMin = 2;
inline constexpr PRJMetricType PRJMetricTypeMax = 4;
inline constexpr PRJMetricType PRJMetricTypeCenter = 8;
inline constexpr PRJMetricType PRJMetricTypeLength = 16;

using PRJDirection = long;
inline constexpr PRJDirection PRJDirectionHorizontal = 1;
inline constexpr PRJDirection PRJDirectionVertical = 0;

// The largest single-precision float: where hulls and extents start.
inline constexpr double PRJHullLimit = 3.4028234663852886e38;

class PRJMetric {
 public:
  static std::shared_ptr<const PRJMetric> metricWithType(PRJMetricType type, double value);
  PRJMetricType metricType() const { return type_; }
  double value() const { return value_; }
  // "left"/"top", "right"/"bottom", "centerX"/"centerY", "width"/"height" by axis; "null" for
  // every other type.
  std::string typeStringForDirection(PRJDirection direction) const;

 private:
  PRJMetric(PRJMetricType type, double value) : type_(type), value_(value) {}
  PRJMetricType type_;
  double value_;
};

class PRJRect {
 public:
  // All four slots hold the null metric.
  PRJRect();

  void setLeft(double v);
  void setRight(double v);
  void setCenterX(double v);
  void setWidth(double v);
  void setTop(double v);
  void setBottom(double v);
  void setCenterY(double v);
  void setHeight(double v);

  void setTopLeft(Point p);
  void setTopCenter(Point p);
  void setTopRight(Point p);
  void setCenterRight(Point p);
  void setBottomRight(Point p);
  void setBottomCenter(Point p);
  void setBottomLeft(Point p);
  void setCenterLeft(Point p);
  void setCenter(Point p);
  void setSize(Size s);
  void setFrame(const Rect& r);

  double left() const;
  double right() const;
  double centerX() const;
  double width() const;
  double top() const;
  double bottom() const;
  double centerY() const;
  double height() const;
  Point topLeft() const { return {left(), top()}; }
  Point topCenter() const { return {centerX(), top()}; }
  Point topRight() const { return {right(), top()}; }
  Point centerRight() const { return {right(), centerY()}; }
  Point bottomRight() const { return {right(), bottom()}; }
  Point bottomCenter() const { return {centerX(), bottom()}; }
  Point bottomLeft() const { return {left(), bottom()}; }
  Point centerLeft() const { return {left(), centerY()}; }
  Point center() const { return {centerX(), centerY()}; }
  Size size() const { return {width(), height()}; }
  Rect frame() const { return Rect(left(), top(), width(), height()); }
  // Edges snapped to the pixel grid (halves away from zero).
  Rect roundedFrame() const;
  // Top-left (0, 0) and this rectangle's size.
  PRJRect boundsRect() const;
  bool isWidthDefined() const;
  bool isHeightDefined() const;
  bool isSizeDefined() const { return isWidthDefined() && isHeightDefined(); }
  bool isFullyDefined() const;
  // The frame inset by dx and dy on each side; insets beyond half the size give the null
  // rectangle (infinite origin, zero size).
  PRJRect rectWithInset(double dx, double dy) const;
  // "<PRJRect 0x…; left = 10.00; width = 20.00>", or "{no metrics}" in place of the list.
  std::string description() const;

  // The metric of that type in slot 0 or 1 of the axis, or nullptr.
  std::shared_ptr<const PRJMetric> getMetricWithType(PRJMetricType type,
                                                     PRJDirection direction) const;
  void calculateMin(double* min, double* length, PRJDirection direction) const;
  void setHorizontalValue(double value, PRJMetricType type);
  void setVerticalValue(double value, PRJMetricType type);
  static std::shared_ptr<const PRJMetric> nullMetric();

  const std::shared_ptr<const PRJMetric>& horizontalMetric0() const { return slots_[0]; }
  const std::shared_ptr<const PRJMetric>& horizontalMetric1() const { return slots_[1]; }
  const std::shared_ptr<const PRJMetric>& verticalMetric0() const { return slots_[2]; }
  const std::shared_ptr<const PRJMetric>& verticalMetric1() const { return slots_[3]; }

  // The device pixel size: 1 / the main screen's scale, read on first use.
  static double minFloat();
  // Overrides it; -1 makes the next minFloat() read the screen again.
  static void debugSetMinFloat(double value);

 private:
  void store(size_t first, double value, PRJMetricType type);
  double read(PRJMetricType type, PRJDirection direction, int part) const;

  std::array<std::shared_ptr<const PRJMetric>, 4> slots_;
};

}  // namespace ritmova
