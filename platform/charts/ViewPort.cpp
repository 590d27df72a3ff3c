/*
 * Keeps a chart's content rectangle, scale and translation consistent, and maps values to chart
 * points through them. Each change to the view port ends in limit(), so the touch state is back in
 * range before it is next read. Transformer stores only the value ranges and reads the view port
 * on every conversion, so a zoom or resize takes effect without preparing it again.
 */
#include "platform/charts/ViewPort.h"

#include <algorithm>
#include <cmath>

namespace platform::charts {

// The right and bottom offsets are derived from the old size, so all four are read before it is
// overwritten. Content from 40 to 280 in a width of 300 has a right offset of 20; at width 400 it
// then runs to 380.
void ViewPort::setChartDimensions(double width, double height) {
  double left = offsetLeft(), top = offsetTop(), right = offsetRight(), bottom = offsetBottom();
  width_ = width;
  height_ = height;
  restrainViewPort(left, top, right, bottom);
}

void ViewPort::restrainViewPort(double left, double top, double right, double bottom) {
  content_ =
      Rect(left, top, std::max(0.0, width_ - left - right), std::max(0.0, height_ - top - bottom));
  limit();
}

void ViewPort::setMinimumScaleX(double s) {
  minScaleX_ = std::max(1.0, s);
  limit();
}

// Zero or a negative value removes the cap. A cap below the minimum scale is stored as given, and
// limit() lets the minimum win.
void ViewPort::setMaximumScaleX(double s) {
  maxScaleX_ = s > 0 ? s : std::numeric_limits<double>::max();
  limit();
}

void ViewPort::setMinimumScaleY(double s) {
  minScaleY_ = std::max(1.0, s);
  limit();
}

void ViewPort::setMaximumScaleY(double s) {
  maxScaleY_ = s > 0 ? s : std::numeric_limits<double>::max();
  limit();
}

void ViewPort::setTouch(double scaleX, double scaleY, double transX, double transY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  transX_ = transX;
  transY_ = transY;
  limit();
}

void ViewPort::zoom(double sx, double sy, double px, double py) {
  double ax = px - content_.minX(), ay = py - content_.minY();
  double newScaleX = std::clamp(scaleX_ * sx, minScaleX_, std::max(minScaleX_, maxScaleX_));
  double newScaleY = std::clamp(scaleY_ * sy, minScaleY_, std::max(minScaleY_, maxScaleY_));
  // The value under the point stays under it.
  double kx = newScaleX / scaleX_, ky = newScaleY / scaleY_;
  // With content starting at 40, doubling about 140 from an unscrolled state gives 100 - 100 * 2 =
  // -100. The ratio comes from the clamped scale, so an axis already at its limit does not drift.
  setTouch(newScaleX, newScaleY, ax - (ax - transX_) * kx, ay - (ay - transY_) * ky);
}

void ViewPort::limit() {
  scaleX_ = std::clamp(scaleX_, minScaleX_, std::max(minScaleX_, maxScaleX_));
  scaleY_ = std::clamp(scaleY_, minScaleY_, std::max(minScaleY_, maxScaleY_));
  // Content 300 wide at scale 2 overflows by 300, so transX_ may run from -300 to 0.
  double maxTransX = -content_.width() * (scaleX_ - 1);
  double maxTransY = -content_.height() * (scaleY_ - 1);
  transX_ = std::min(0.0, std::max(transX_, maxTransX));
  transY_ = std::min(0.0, std::max(transY_, maxTransY));
  if (!std::isfinite(transX_))
    transX_ = 0;
  if (!std::isfinite(transY_))
    transY_ = 0;
}

bool ViewPort::isInBoundsX(double x) const {
  // A point's width of tolerance keeps values on the edges in.
  return x >= content_.minX() - 1 && x <= content_.maxX() + 1;
}

bool ViewPort::isInBoundsY(double y) const {
  return y >= content_.minY() - 1 && y <= content_.maxY() + 1;
}

void Transformer::prepareMatrixValuePx(double xMin, double xRange, double yMin, double yRange) {
  xMin_ = xMin;
  // A zero, negative or non-finite range becomes 1, which keeps pixelsPerX() from dividing by
  // zero.
  xRange_ = xRange > 0 && std::isfinite(xRange) ? xRange : 1;
  yMin_ = yMin;
  yRange_ = yRange > 0 && std::isfinite(yRange) ? yRange : 1;
}

double Transformer::pixelsPerX() const {
  return viewPort_->contentRect().width() / xRange_ * viewPort_->scaleX();
}

double Transformer::pixelsPerY() const {
  return viewPort_->contentRect().height() / yRange_ * viewPort_->scaleY();
}

Point Transformer::pixelForValues(double x, double y) const {
  const Rect& c = viewPort_->contentRect();
  // Values grow upwards but points downwards: 75 on an axis of 0 to 100, drawn 200 high from a top
  // of 20, lands at 20 + 25 * 2 = 70.
  return {c.minX() + viewPort_->transX() + (x - xMin_) * pixelsPerX(),
          c.minY() + viewPort_->transY() + (yMin_ + yRange_ - y) * pixelsPerY()};
}

Point Transformer::valueForTouchPoint(Point p) const {
  const Rect& c = viewPort_->contentRect();
  double ppx = pixelsPerX(), ppy = pixelsPerY();
  // Content without width or height has no inverse, so the axis minimum is answered instead.
  return {ppx > 0 ? xMin_ + (p.x - c.minX() - viewPort_->transX()) / ppx : xMin_,
          ppy > 0 ? yMin_ + yRange_ - (p.y - c.minY() - viewPort_->transY()) / ppy : yMin_};
}

}  // namespace platform::charts
