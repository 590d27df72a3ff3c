// HistoryWeightExtendedTableHeader: the column titles above the readings list of the extended
// weight (with body composition), temperature, blood-oxygen and sleep histories. configure() shows
// the vital's columns and sets their titles, fonts and the unit text of the signed-in user's
// profile: weight with the segment index s (0 every column, 1 weight with BMI and resting
// metabolism, 2 weight with the body-composition columns; the weight titles are the layout's own),
// the others with 0. Built in code as its layout file would make it. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/VitalDataCategory.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"

namespace vantaline {

class DefaultLabel;

class HistoryWeightExtendedTableHeader : public platform::ui::TableViewHeaderFooterView {
 public:
  static std::shared_ptr<HistoryWeightExtendedTableHeader> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 50));

  std::shared_ptr<platform::ui::View> bodyFatView;
  std::shared_ptr<platform::ui::View> skeletalView;
  std::shared_ptr<platform::ui::View> visceralView;
  std::shared_ptr<platform::ui::View> restingMetabolismView;
  std::shared_ptr<platform::ui::View> BMIView;
  std::shared_ptr<platform::ui::View> weightView;
  std::shared_ptr<DefaultLabel> weightUnitLabel;
  std::shared_ptr<DefaultLabel> timeLabel;
  std::shared_ptr<DefaultLabel> weightLabel;
  std::shared_ptr<DefaultLabel> bmiLabel;
  std::shared_ptr<DefaultLabel> restingMetabolismLabel;
  std::shared_ptr<DefaultLabel> bmiUnitLabel;
  std::shared_ptr<platform::ui::View> deviceIconView;

  // A branch that finds one of its outlets missing is a programming error.
  void configure(int segmentIndex, VitalDataCategory category);

  void layoutSubviews() override;

 private:
  void build();
  // The column of the time title, and how far its title stands in from the column's leading
  // edge (none: centred).
  std::shared_ptr<platform::ui::StackView> timeView_;
  std::optional<double> timeTitleInset_ = 8.0;
};

}  // namespace vantaline
