// MyDayMedicationCell: one dose of the "My day" list (nib "MyDayMedicationCell"): the medicine's
// picture, name and dosage, and the dose's state: a taken dose is a green card with white texts
// and a tick, a skipped one a grey-bordered card with the skipped text, an open one a red-bordered
// card with its reminder time. The three state buttons are set up by the host. A swipe cell.
#pragma once

#include <memory>
#include <optional>

#include "medication/MyDayMedicationCellViewModel.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class DayGreenNightBlueButton;

class MyDayMedicationCell : public platform::ui::SwipeTableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "MyDayMedicationCell";
  MyDayMedicationCell();

  std::shared_ptr<platform::ui::Label> medicineName;
  std::shared_ptr<platform::ui::Label> medicineDosage;
  std::shared_ptr<platform::ui::Label> medicineReminderTime;
  std::shared_ptr<platform::ui::ImageView> medicineImageView;
  std::shared_ptr<platform::ui::View> medicationTakenView;
  std::shared_ptr<platform::ui::View> medicationBackgroundView;
  std::shared_ptr<platform::ui::Label> medicationSkippedLabel;
  std::shared_ptr<platform::ui::ImageView> medicationTickImageView;
  std::shared_ptr<DayGreenNightBlueButton> medicationConsumedButton;
  std::shared_ptr<DayGreenNightBlueButton> medicationSkippedButton;
  std::shared_ptr<DayGreenNightBlueButton> medicationUnConsumedButton;

  // The dose shown; the host sets it before configure().
  std::optional<MyDayMedicationCellViewModel> medicineModel;

  void awakeFromNib() override;
  // Shows medicineModel (nothing without one): texts, picture and the state's card.
  void configure();
  // The row's height for a medicine name in a row of that width, this cell laid out at that
  // width: the name wraps, and the card grows by the lines it takes beyond the first.
  double heightFor(const std::string& medicineName, double rowWidth);
  void layoutSubviews() override;

 private:
  void setupViews();
  void applyTextColours();
};

void registerMyDayMedicationCell();

}  // namespace vantaline
