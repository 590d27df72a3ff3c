// Data sets: the entries of one series, in ascending x, with how they are drawn. ChartDataSet
// holds what every series has (label, y axis, colours, value texts, icons, highlighting) and the
// lookups the chart needs: the entry at or nearest an x, and the range of the entries within an x
// range, found by binary search so that a window over a long series costs no more than its width.
// LineDataSet adds the line, its circles and fill; BarDataSet the bars' colours.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/charts/ChartEntry.h"
#include "platform/charts/Highlight.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

namespace platform::charts {

// Which entry a lookup by x answers when no entry sits exactly at that x.
enum class Rounding { up, down, closest };

class ChartDataSet {
 public:
  explicit ChartDataSet(std::vector<EntryPtr> entries = {}, std::string label = "");
  virtual ~ChartDataSet() = default;

  std::string label;
  AxisDependency axisDependency = AxisDependency::left;
  // Colours used in turn by the entries (or segments); never empty.
  std::vector<graphics::Color> colors;
  bool drawValuesEnabled = true;
  graphics::Color valueTextColor = graphics::Color::black();
  std::optional<graphics::Font> valueFont;  // absent: the system font at 7 points
  bool drawIconsEnabled = true;
  bool highlightEnabled = true;
  graphics::Color highlightColor = graphics::Color::rgba(1, 187 / 255.0, 115 / 255.0);
  bool visible = true;

  void setColor(const graphics::Color& color) { colors = {color}; }
  const graphics::Color& color(size_t index) const { return colors[index % colors.size()]; }

  const std::vector<EntryPtr>& entries() const { return entries_; }
  size_t entryCount() const { return entries_.size(); }
  EntryPtr entryForIndex(size_t i) const { return i < entries_.size() ? entries_[i] : nullptr; }
  void setEntries(std::vector<EntryPtr> entries);
  void addEntry(EntryPtr entry);
  bool removeEntry(const ChartEntry* entry);
  void clear();
  // Index of the entry (by identity), or -1.
  int entryIndex(const ChartEntry* entry) const;

  double xMin() const { return xMin_; }
  double xMax() const { return xMax_; }
  double yMin() const { return yMin_; }
  double yMax() const { return yMax_; }
  void calcMinMax();

  // The index of the entry at x, or of the nearest one as `rounding` says; among entries with the
  // same x the one whose y is closest to closestToY (NAN: the first). -1 for an empty set.
  int entryIndex(double x, double closestToY, Rounding rounding) const;
  EntryPtr entryForXValue(double x, double closestToY, Rounding rounding = Rounding::closest) const;
  // Every entry whose x is exactly x.
  std::vector<EntryPtr> entriesForXValue(double x) const;
  // The indices [first, last] of the entries with from <= x <= to, widened by `neighbours` on
  // each side (clamped to the set); nullopt when there are none.
  std::optional<std::pair<size_t, size_t>> indexRange(double from,
                                                      double to,
                                                      size_t neighbours = 0) const;

 private:
  std::vector<EntryPtr> entries_;
  double xMin_ = 0, xMax_ = 0, yMin_ = 0, yMax_ = 0;
};

enum class LineMode { linear, stepped, cubicBezier, horizontalBezier };

// A fill that runs from the first colour to the last along the angle, in degrees: 0 left to
// right, 90 bottom to top.
struct LinearGradientFill {
  std::vector<graphics::Color> colors;
  double angle = 0;
};

class LineDataSet : public ChartDataSet {
 public:
  explicit LineDataSet(std::vector<EntryPtr> entries = {}, std::string label = "");

  LineMode mode = LineMode::linear;
  double lineWidth = 1;
  // On and off lengths; empty for a solid line.
  std::vector<double> lineDashLengths;
  double lineDashPhase = 0;
  // A picture the line takes its colour from at each height (a vertical gradient), the picture's
  // row at the line's y; absent: the colours.
  std::optional<graphics::Image> patternImage;
  void setPatternColor(graphics::Image image) { patternImage = std::move(image); }
  double cubicIntensity = 0.2;

  bool drawCirclesEnabled = true;
  double circleRadius = 8;
  std::vector<graphics::Color> circleColors{graphics::Color::rgba(140 / 255.0, 234 / 255.0, 1)};
  void setCircleColor(const graphics::Color& color) { circleColors = {color}; }
  bool drawCircleHoleEnabled = true;
  graphics::Color circleHoleColor = graphics::Color::whiteColor();
  double circleHoleRadius = 4;

  bool drawFilledEnabled = false;
  graphics::Color fillColor = graphics::Color::rgba(140 / 255.0, 234 / 255.0, 1);
  double fillAlpha = 85 / 255.0;
  std::optional<LinearGradientFill> fill;

  bool drawVerticalHighlightIndicatorEnabled = true;
  bool drawHorizontalHighlightIndicatorEnabled = true;
  double highlightLineWidth = 0.5;
  void setDrawHighlightIndicators(bool on) {
    drawVerticalHighlightIndicatorEnabled = drawHorizontalHighlightIndicatorEnabled = on;
  }
};

class BarDataSet : public ChartDataSet {
 public:
  explicit BarDataSet(std::vector<EntryPtr> entries = {}, std::string label = "");
  // How much of the bar colour a highlighted bar keeps over its highlight colour.
  double highlightAlpha = 120 / 255.0;
};

}  // namespace platform::charts
