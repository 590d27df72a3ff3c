// DayMedicationHistoryTableViewCell: one dose of the day medication screen (nib
// "DayMedicationHistoryTableViewCell"): the medicine's name, its state's picture ("Consumed" with
// the time taken, "UnconsumedRed") or the skipped mark, and the three state buttons its screen
// sets up. A swipe cell.
#pragma once

#include <memory>
#include <optional>

#include "medication/history/DayMedicationHistoryViewModel.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class DayGreenNightBlueButton;

class DayMedicationHistoryTableViewCell : public platform::ui::SwipeTableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "DayMedicationHistoryTableViewCell";
  DayMedicationHistoryTableViewCell();

  std::optional<DayMedicationHistoryCellViewModel> viewModel;
  std::shared_ptr<platform::ui::Label> medicineNameLabel;
  std::shared_ptr<platform::ui::Label> consumedAtLabel;
  std::shared_ptr<platform::ui::ImageView> medicationPictureView;
  std::shared_ptr<platform::ui::Label> medicationSkippedLabel;
  std::shared_ptr<DayGreenNightBlueButton> medicationConsumedButton;
  std::shared_ptr<DayGreenNightBlueButton> medicationSkippedButton;
  std::shared_ptr<DayGreenNightBlueButton> medicationUnConsumedButton;

  void awakeFromNib() override;
  void configure();
};

void registerDayMedicationHistoryTableViewCell();

}  // namespace vantaline
