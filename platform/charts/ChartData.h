// ChartData: the data sets of a chart, in order (a set's index is its place here), with the
// range of all their entries, recomputed by notifyDataChanged() after entries change. Settings
// made here apply to every set. LineData holds line sets, BarData bar sets and the bar width (in
// x units; sets at one x are drawn over each other in set order).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/charts/ChartDataSet.h"

namespace platform::charts {

class ChartData {
 public:
  explicit ChartData(std::vector<std::shared_ptr<ChartDataSet>> sets = {});
  virtual ~ChartData() = default;

  const std::vector<std::shared_ptr<ChartDataSet>>& dataSets() const { return sets_; }
  size_t dataSetCount() const { return sets_.size(); }
  std::shared_ptr<ChartDataSet> dataSet(size_t index) const {
    return index < sets_.size() ? sets_[index] : nullptr;
  }
  void addDataSet(std::shared_ptr<ChartDataSet> set);
  void removeAll();
  size_t entryCount() const;

  // Recomputes the ranges from the sets' entries.
  void notifyDataChanged();
  double xMin() const { return xMin_; }
  double xMax() const { return xMax_; }
  // Over the sets of one y axis; 0 when it has none.
  double yMin(AxisDependency axis) const;
  double yMax(AxisDependency axis) const;
  double yMin() const { return yMin_; }
  double yMax() const { return yMax_; }

  // The entry a highlight names, or nullptr.
  EntryPtr entryForHighlight(const Highlight& h) const;

  void setDrawValues(bool on);
  void setValueTextColor(const graphics::Color& color);
  void setValueFont(const graphics::Font& font);
  void setHighlightEnabled(bool on);

 private:
  std::vector<std::shared_ptr<ChartDataSet>> sets_;
  double xMin_ = 0, xMax_ = 0, yMin_ = 0, yMax_ = 0;
  double leftMin_ = 0, leftMax_ = 0, rightMin_ = 0, rightMax_ = 0;
  bool hasLeft_ = false, hasRight_ = false;
};

class LineData : public ChartData {
 public:
  explicit LineData(std::vector<std::shared_ptr<LineDataSet>> sets = {});
};

class BarData : public ChartData {
 public:
  explicit BarData(std::vector<std::shared_ptr<BarDataSet>> sets = {});
  double barWidth = 0.85;
};

}  // namespace platform::charts
