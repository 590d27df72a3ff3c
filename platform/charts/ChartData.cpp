/*
 * Merges the ranges of a chart's data sets into one overall range and one for each y axis. The
 * constructor, addDataSet and removeAll end in notifyDataChanged, which rebuilds the cached bounds
 * from scratch, and the getters only read them. Changing a set directly refreshes that set's range
 * but not this cache, so notifyDataChanged has to be called afterwards.
 */
#include "platform/charts/ChartData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::charts {

// Unlike addDataSet, this does not skip null pointers, so none may be passed: the recomputation
// dereferences each one.
ChartData::ChartData(std::vector<std::shared_ptr<ChartDataSet>> sets) : sets_(std::move(sets)) {
  notifyDataChanged();
}

void ChartData::addDataSet(std::shared_ptr<ChartDataSet> set) {
  if (!set)
    return;
  sets_.push_back(std::move(set));
  notifyDataChanged();
}

void ChartData::removeAll() {
  sets_.clear();
  notifyDataChanged();
}

size_t ChartData::entryCount() const {
  size_t n = 0;
  for (const auto& s : sets_)
    n += s->entryCount();
  return n;
}

void ChartData::notifyDataChanged() {
  constexpr double hi = std::numeric_limits<double>::max();
  // lowest() rather than min(), which is the smallest positive double and would give a wrong
  // maximum for all-negative data.
  constexpr double lo = std::numeric_limits<double>::lowest();
  xMin_ = yMin_ = leftMin_ = rightMin_ = hi;
  xMax_ = yMax_ = leftMax_ = rightMax_ = lo;
  hasLeft_ = hasRight_ = false;
  for (const auto& s : sets_) {
    s->calcMinMax();
    // An empty set reports 0 to 0, which would stretch a range of 50 to 60 down to 0.
    if (s->entryCount() == 0)
      continue;
    xMin_ = std::min(xMin_, s->xMin());
    xMax_ = std::max(xMax_, s->xMax());
    yMin_ = std::min(yMin_, s->yMin());
    yMax_ = std::max(yMax_, s->yMax());
    bool left = s->axisDependency == AxisDependency::left;
    (left ? hasLeft_ : hasRight_) = true;
    double& mn = left ? leftMin_ : rightMin_;
    double& mx = left ? leftMax_ : rightMax_;
    mn = std::min(mn, s->yMin());
    mx = std::max(mx, s->yMax());
  }
  if (xMin_ == hi)
    xMin_ = xMax_ = yMin_ = yMax_ = 0;
  // An axis without sets of its own follows the other one.
  if (!hasLeft_) {
    leftMin_ = hasRight_ ? rightMin_ : 0;
    leftMax_ = hasRight_ ? rightMax_ : 0;
  }
  // Runs after the left side is settled, so with no entries at all both axes end at 0 to 0.
  if (!hasRight_) {
    rightMin_ = leftMin_;
    rightMax_ = leftMax_;
  }
}

double ChartData::yMin(AxisDependency axis) const {
  return axis == AxisDependency::left ? leftMin_ : rightMin_;
}

double ChartData::yMax(AxisDependency axis) const {
  return axis == AxisDependency::left ? leftMax_ : rightMax_;
}

EntryPtr ChartData::entryForHighlight(const Highlight& h) const {
  auto set = dataSet(size_t(h.dataSetIndex));
  if (h.dataSetIndex < 0 || !set)
    return nullptr;
  // Nearest, not exact: a highlight past the last x still resolves to an entry at that last x.
  return set->entryForXValue(h.x, h.y, Rounding::closest);
}

// Like the setters below, this reaches only the sets held now; one added later keeps its own
// settings.
void ChartData::setDrawValues(bool on) {
  for (auto& s : sets_)
    s->drawValuesEnabled = on;
}

void ChartData::setValueTextColor(const graphics::Color& color) {
  for (auto& s : sets_)
    s->valueTextColor = color;
}

void ChartData::setValueFont(const graphics::Font& font) {
  for (auto& s : sets_)
    s->valueFont = font;
}

void ChartData::setHighlightEnabled(bool on) {
  for (auto& s : sets_)
    s->highlightEnabled = on;
}

// A vector of derived pointers does not convert to one of base pointers, so the elements are
// converted one by one.
LineData::LineData(std::vector<std::shared_ptr<LineDataSet>> sets)
    : ChartData(std::vector<std::shared_ptr<ChartDataSet>>(sets.begin(), sets.end())) {}

BarData::BarData(std::vector<std::shared_ptr<BarDataSet>> sets)
    : ChartData(std::vector<std::shared_ptr<ChartDataSet>>(sets.begin(), sets.end())) {}

}  // namespace platform::charts
