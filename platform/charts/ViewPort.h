// ViewPort and Transformer: where a chart's content sits and how values map to points.
// The view port knows the chart's size, the content rectangle inside the offsets, and the touch
// state: a scale and a translation along each axis. Translation runs from 0 (the start of the
// axis at the content's left or top edge) to minus the content's overflow, so a drag can never
// move the data off its axis range; scales are kept within their minima and maxima.
// A Transformer turns values of one y axis (and the x axis) into chart points and back:
//   x px = contentLeft + transX + (x - xMin) * contentWidth / xRange * scaleX
//   y px = contentTop + transY + (yMax - y) * contentHeight / yRange * scaleY
#pragma once

#include <limits>
#include <memory>

#include "platform/graphics/Geometry.h"

namespace platform::charts {

using graphics::Point;
using graphics::Rect;
using graphics::Size;

class ViewPort {
 public:
  double chartWidth() const { return width_; }
  double chartHeight() const { return height_; }
  const Rect& contentRect() const { return content_; }
  double offsetLeft() const { return content_.minX(); }
  double offsetTop() const { return content_.minY(); }
  double offsetRight() const { return width_ - content_.maxX(); }
  double offsetBottom() const { return height_ - content_.maxY(); }
  bool hasChartDimensions() const { return width_ > 0 && height_ > 0; }

  void setChartDimensions(double width, double height);
  void restrainViewPort(double left, double top, double right, double bottom);

  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  double transX() const { return transX_; }
  double transY() const { return transY_; }
  double minScaleX() const { return minScaleX_; }
  double maxScaleX() const { return maxScaleX_; }
  void setMinimumScaleX(double s);
  void setMaximumScaleX(double s);
  void setMinimumScaleY(double s);
  void setMaximumScaleY(double s);
  // Sets the touch state, then keeps it within the limits.
  void setTouch(double scaleX, double scaleY, double transX, double transY);
  // Scales by the factors about a point of the chart.
  void zoom(double sx, double sy, double px, double py);

  // True when the whole axis ranges fit the content, so there is nothing to scroll to.
  bool isFullyZoomedOut() const { return scaleX_ <= 1 && scaleY_ <= 1; }
  bool canZoomOutMoreX() const { return scaleX_ > minScaleX_; }
  bool canZoomInMoreX() const { return scaleX_ < maxScaleX_; }
  bool isInBoundsX(double x) const;
  bool isInBoundsY(double y) const;

 private:
  void limit();

  double width_ = 0, height_ = 0;
  Rect content_;
  double scaleX_ = 1, scaleY_ = 1, transX_ = 0, transY_ = 0;
  double minScaleX_ = 1, maxScaleX_ = std::numeric_limits<double>::max();
  double minScaleY_ = 1, maxScaleY_ = std::numeric_limits<double>::max();
};

class Transformer {
 public:
  explicit Transformer(std::shared_ptr<const ViewPort> viewPort) : viewPort_(std::move(viewPort)) {}
  // The value ranges mapped onto the content rectangle.
  void prepareMatrixValuePx(double xMin, double xRange, double yMin, double yRange);
  Point pixelForValues(double x, double y) const;
  Point valueForTouchPoint(Point p) const;
  // Points per x unit and per y unit at the current scale.
  double pixelsPerX() const;
  double pixelsPerY() const;

 private:
  std::shared_ptr<const ViewPort> viewPort_;
  double xMin_ = 0, xRange_ = 1, yMin_ = 0, yRange_ = 1;
};

}  // namespace platform::charts
