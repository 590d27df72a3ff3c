// MedicationDetailCell: the daily overview's row of one medication dose (nib
// "MedicationDetailCell"): the reminder time, the dose's status in its colour and a separator that
// its host hides on the last row. The row does not light up when touched. Main thread.
#pragma once

#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace vantaline {

class MedicationDetailCell : public platform::ui::TableViewCell {
 public:
  MedicationDetailCell();
  std::shared_ptr<platform::ui::View> medicationSeperatorLineView;
  std::shared_ptr<platform::ui::Label> medicationStatusLabel;
  std::shared_ptr<platform::ui::Label> medicationTimeLabel;
  void awakeFromNib() override;
};

}  // namespace vantaline
