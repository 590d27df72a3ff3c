// HistoricInsightTableViewCell: the row of the historic insights list. Its average area is 200
// points high while it shows an average and collapses to 0 otherwise.
#pragma once

#include <memory>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"

namespace vantaline {

class HistoricInsightTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr double averageViewShownHeight = 200;
  static constexpr double averageViewHiddenHeight = 0;

  HistoricInsightTableViewCell();
  std::shared_ptr<platform::ui::View> averageView;
  // The height constraint of the average area (made with the area on first use).
  std::shared_ptr<platform::ui::LayoutConstraint> averageViewHeightConstant;

  // Sets the average area's height for an average shown or hidden.
  void showAverage(bool shown);
};

}  // namespace vantaline
