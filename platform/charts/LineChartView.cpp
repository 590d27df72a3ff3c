/*
 * Draws the line sets of a chart as four passes over the same data: fills and lines, then circles
 * and icons, value texts, and highlight lines. For the first pass, the entries in range become
 * view points, linePieces turns the points into segments for the set's mode, and fill and stroke
 * are both built from those segments, so their edges match. The passes share no stored state: each
 * one works out positions again through pixelForEntry and skips sets that are not LineDataSet.
 */
#include "platform/charts/LineChartView.h"

#include <algorithm>
#include <cmath>

#include "platform/charts/ChartDrawing.h"
#include "platform/graphics/GraphicsContext.h"

namespace platform::charts {

using graphics::Color;
using graphics::GraphicsContext;
using graphics::Path;

namespace {

// One step of a line between two entries: straight, or a cubic curve.
struct Piece {
  // The control points are read only when curve is true; straight pieces leave them at their
  // defaults.
  Point from, control1, control2, to;
  bool curve = false;
  size_t segment = 0;  // index of the segment's first entry among the drawn points
};

// Pieces come out in order, each starting where the one before ended, which lets callers chain
// them into one path. Fewer than two points give no pieces. Three points give two pieces, or four
// when stepped.
std::vector<Piece> linePieces(const std::vector<Point>& p, LineMode mode, double intensity) {
  std::vector<Piece> out;
  if (p.size() < 2)
    return out;
  out.reserve(p.size() * (mode == LineMode::stepped ? 2 : 1));
  size_t last = p.size() - 1;
  for (size_t i = 1; i <= last; ++i) {
    const Point& prev = p[i - 1];
    const Point& cur = p[i];
    switch (mode) {
      case LineMode::linear:
        out.push_back({prev, {}, {}, cur, false, i - 1});
        break;
      case LineMode::stepped:
        // Runs level to the new x, then straight up or down to the new y. Both halves carry the
        // same segment, so they get the same colour.
        out.push_back({prev, {}, {}, {cur.x, prev.y}, false, i - 1});
        out.push_back({{cur.x, prev.y}, {}, {}, cur, false, i - 1});
        break;
      case LineMode::horizontalBezier: {
        // Each control point lies level with its own end, so the curve is flat at every entry and
        // stays between the two y values.
        double mid = prev.x + (cur.x - prev.x) / 2;
        out.push_back({prev, {mid, prev.y}, {mid, cur.y}, cur, true, i - 1});
        break;
      }
      case LineMode::cubicBezier: {
        // The direction at an entry follows the line between its two neighbours, so adjoining
        // curves meet without a corner. At either end the missing neighbour is replaced by the end
        // point itself. With (0,0), (10,10), (20,0) and intensity 0.2, the first piece has
        // controls (2,2) and (6,10) and the second starts with (14,10): level on both sides of the
        // peak.
        const Point& before = p[i >= 2 ? i - 2 : 0];
        const Point& next = p[std::min(i + 1, last)];
        Point c1{prev.x + (cur.x - before.x) * intensity, prev.y + (cur.y - before.y) * intensity};
        Point c2{cur.x - (next.x - prev.x) * intensity, cur.y - (next.y - prev.y) * intensity};
        out.push_back({prev, c1, c2, cur, true, i - 1});
        break;
      }
    }
  }
  return out;
}

// Relies on the path already standing at piece.from, so a moveTo or the previous piece must come
// first.
void appendPiece(Path& path, const Piece& piece) {
  if (piece.curve)
    path.addCurve(piece.to, piece.control1, piece.control2);
  else
    path.lineTo(piece.to);
}

// The y value the fill reaches down (or up) to.
double fillLineValue(const LineDataSet& set, const YAxis& axis, const ChartData& data) {
  // A set on both sides of zero fills to zero. Otherwise the range of the data as a whole decides:
  // a set of 5 to 20 fills down to the axis minimum, but to zero if the data's minimum is -3. A
  // set of -8 to -2 fills up to the axis maximum unless the data's maximum is above zero.
  if (set.yMax() > 0 && set.yMin() < 0)
    return 0;
  double max = data.yMax() > 0 ? 0 : axis.axisMaximum();
  double min = data.yMin() < 0 ? 0 : axis.axisMinimum();
  return set.yMin() >= 0 ? min : max;
}

}  // namespace

void LineChartView::drawData(GraphicsContext& context, double fromX, double toX) {
  if (!data())
    return;
  for (const auto& s : data()->dataSets()) {
    auto set = std::dynamic_pointer_cast<LineDataSet>(s);
    if (set && set->visible && set->entryCount() > 0)
      drawLineSet(context, *set, fromX, toX);
  }
}

void LineChartView::drawLineSet(GraphicsContext& context,
                                const LineDataSet& set,
                                double fromX,
                                double toX) {
  // The entries in view and one neighbour on each side, so lines run to the edges.
  auto range = set.indexRange(fromX, toX, 1);
  if (!range)
    return;
  const auto& entries = set.entries();
  std::vector<Point> points;
  points.reserve(range->second - range->first + 1);
  for (size_t i = range->first; i <= range->second; ++i)
    points.push_back(pixelForEntry(set, *entries[i]));
  auto pieces = linePieces(points, set.mode, set.cubicIntensity);

  if (set.drawFilledEnabled && points.size() >= 2) {
    // Only the y of the result is used, so the x passed in is arbitrary.
    double fillY = pixelForValues(0, fillLineValue(set, *axis(set.axisDependency), *data()),
                                  set.axisDependency)
                       .y;
    Path fill;
    fill.moveTo({points.front().x, fillY});
    fill.lineTo(points.front());
    for (const auto& piece : pieces)
      appendPiece(fill, piece);
    fill.lineTo({points.back().x, fillY});
    fill.closePath();
    // The saved state keeps the fill's alpha and clip from reaching the line, which is stroked
    // afterwards on top of the fill.
    context.saveGState();
    context.setAlpha(set.fillAlpha);
    if (set.fill && !set.fill->colors.empty()) {
      context.clip(fill);
      Rect b = fill.bounds();
      // The gradient's axis passes through the centre of the fill's bounds, half the longer side
      // each way. View y grows downwards, hence the opposite signs on the sine: 0 degrees runs
      // left to right, 90 bottom to top. For bounds of 200 by 100, r is 100, so at 90 degrees the
      // axis reaches 50 points beyond the top and bottom.
      double a = set.fill->angle * M_PI / 180, r = std::max(b.width(), b.height()) / 2;
      Point centre{b.midX(), b.midY()};
      context.drawLinearGradient(graphics::Gradient::evenly(set.fill->colors),
                                 {centre.x - std::cos(a) * r, centre.y + std::sin(a) * r},
                                 {centre.x + std::cos(a) * r, centre.y - std::sin(a) * r},
                                 {true, true});
    } else {
      context.setFillColor(set.fillColor);
      context.fill(fill);
    }
    context.restoreGState();
  }

  if (!pieces.empty()) {
    context.saveGState();
    context.setLineWidth(set.lineWidth);
    context.setLineDash(set.lineDashPhase, set.lineDashLengths);
    context.setLineCap(graphics::LineCap::butt);
    if (set.patternImage) {
      // The colour changes with height: the picture, repeated from the chart's origin, paints
      // the whole line in one stroke.
      Path p;
      p.moveTo(points.front());
      for (const auto& piece : pieces)
        appendPiece(p, piece);
      context.setStrokeColor(graphics::Color::patternImage(*set.patternImage));
      context.stroke(p);
    } else if (set.colors.size() > 1) {
      // A stroke has a single colour, so each piece gets its own path, and the dash pattern starts
      // again with each.
      for (const auto& piece : pieces) {
        Path p;
        p.moveTo(piece.from);
        appendPiece(p, piece);
        // segment counts from the first point drawn, so range->first is added to get the entry's
        // index in the set. With a range starting at 40, segment 2 takes colour 42, and an entry's
        // colour stays put while the chart scrolls.
        context.setStrokeColor(set.color(range->first + piece.segment));
        context.stroke(p);
      }
    } else {
      Path p;
      p.moveTo(points.front());
      for (const auto& piece : pieces)
        appendPiece(p, piece);
      context.setStrokeColor(set.color(0));
      context.stroke(p);
    }
    context.restoreGState();
  }
}

void LineChartView::drawExtras(GraphicsContext& context, double fromX, double toX) {
  if (!data())
    return;
  const Rect& c = viewPortHandler()->contentRect();
  for (const auto& s : data()->dataSets()) {
    auto set = std::dynamic_pointer_cast<LineDataSet>(s);
    if (!set || !set->visible || set->entryCount() == 0)
      continue;
    auto range = set->indexRange(fromX, toX, 1);
    if (!range)
      continue;
    const auto& entries = set->entries();
    for (size_t index = range->first; index <= range->second; ++index) {
      const Point p = pixelForEntry(*set, *entries[index]);
      // Nothing clips this pass, so the neighbours fetched outside the range must be dropped here.
      // The one point of slack keeps entries lying on the edge itself.
      if (p.x < c.minX() - 1 || p.x > c.maxX() + 1 || p.y < c.minY() - 1 || p.y > c.maxY() + 1)
        continue;
      if (set->drawCirclesEnabled && set->circleRadius > 0) {
        double r = set->circleRadius;
        context.setFillColor(set->circleColors.empty()
                                 ? set->color(0)
                                 : set->circleColors[index % set->circleColors.size()]);
        context.fillEllipse(Rect(p.x - r, p.y - r, 2 * r, 2 * r));
        double h = set->circleHoleRadius;
        // The hole is painted over the disc, so one as large as the circle would hide it; such a
        // hole is skipped.
        if (set->drawCircleHoleEnabled && h > 0 && h < r) {
          context.setFillColor(set->circleHoleColor);
          context.fillEllipse(Rect(p.x - h, p.y - h, 2 * h, 2 * h));
        }
      }
      const auto& icon = entries[index]->icon;
      if (set->drawIconsEnabled && icon && !icon->isEmpty()) {
        Size size = icon->size();
        context.drawImage(
            *icon, Rect(p.x - size.width / 2, p.y - size.height / 2, size.width, size.height));
      }
    }
  }
}

void LineChartView::drawValues(GraphicsContext& context, double fromX, double toX) {
  if (!data() || !drawingValuesAllowed())
    return;
  for (const auto& s : data()->dataSets()) {
    auto set = std::dynamic_pointer_cast<LineDataSet>(s);
    if (!set || !set->visible || !set->drawValuesEnabled)
      continue;
    auto range = set->indexRange(fromX, toX);
    if (!range)
      continue;
    graphics::Font font = set->valueFont ? *set->valueFont : chartFont(7);
    // Raises the text clear of the circle: a radius of 4 lifts it 7 points, or 3.5 when circles
    // are off.
    double lift = set->circleRadius * 1.75 / (set->drawCirclesEnabled ? 1 : 2);
    for (size_t i = range->first; i <= range->second; ++i) {
      const auto& e = *set->entries()[i];
      Point p = pixelForEntry(*set, e);
      drawValueText(context, e.y, p.x, p.y - lift, font, set->valueTextColor);
    }
  }
}

void LineChartView::drawHighlighted(GraphicsContext& context) {
  if (!data())
    return;
  const Rect& c = viewPortHandler()->contentRect();
  for (const auto& h : highlighted()) {
    auto set = std::dynamic_pointer_cast<LineDataSet>(data()->dataSet(size_t(h.dataSetIndex)));
    auto entry = data()->entryForHighlight(h);
    if (!set || !entry || !set->highlightEnabled)
      continue;
    // The position comes from the entry as it is now, not from the highlight's stored pixel, so
    // the lines follow the entry when the chart is dragged or zoomed.
    Point p = pixelForEntry(*set, *entry);
    if (!viewPortHandler()->isInBoundsX(p.x))
      continue;
    if (set->drawVerticalHighlightIndicatorEnabled)
      strokeLine(context, {p.x, c.minY()}, {p.x, c.maxY()}, set->highlightColor,
                 set->highlightLineWidth);
    if (set->drawHorizontalHighlightIndicatorEnabled)
      strokeLine(context, {c.minX(), p.y}, {c.maxX(), p.y}, set->highlightColor,
                 set->highlightLineWidth);
  }
}

}  // namespace platform::charts
