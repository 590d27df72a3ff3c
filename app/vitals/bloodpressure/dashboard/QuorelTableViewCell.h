// QuorelTableViewCell: one row of the Quorel pop-up: the measurement's number as an ordinal in the
// device locale ("1st", "2nd" ...), its systolic, diastolic and pulse as whole numbers, and a
// dashed separator under it. Its content comes from the nib "QuorelTableViewCell". Main thread.
#pragma once

#include <memory>

#include "platform/ui/TableView.h"

namespace vantaline {

class BloodPressureWithQuorel;
class DashedView;
class DefaultLabel;

class QuorelTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "QuorelTableViewCell";

  QuorelTableViewCell();

  std::shared_ptr<platform::ui::View> separatorView;
  std::shared_ptr<DefaultLabel> pulseLabel;
  std::shared_ptr<DefaultLabel> diastolicLabel;
  std::shared_ptr<DefaultLabel> systolicLabel;
  std::shared_ptr<DefaultLabel> recordingNumberLabel;

  // Lets `table` dequeue cells built from the nib under reuseIdentifier.
  static void registerIn(platform::ui::TableView& table);
  void configure(const BloodPressureWithQuorel& subReading);
  // The values in the header's columns, under their titles.
  void layoutSubviews() override;
};

}  // namespace vantaline
