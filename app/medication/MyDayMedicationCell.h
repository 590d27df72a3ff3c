// MyDayMedicationCell: one dose of the "My day" list (nib "MyDayMedicationCell"): the medicine's
// picture, name, dosage and reminder time, its state, and the three state buttons its host sets up
// (taken, skip, not taken). A swipe cell.
#pragma once

#include <memory>

#include "medication/MyDayMedicationCellViewModel.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class DayGreenNightBlueButton;

class MyDayMedicationCell : public platform::ui::SwipeTableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "MyDayMedicationCell";
  MyDayMedicationCell();

  std::shared_ptr<platform::ui::ImageView> medicationPictureView;
  std::shared_ptr<platform::ui::Label> medicineNameLabel;
  std::shared_ptr<platform::ui::Label> medicineDosageLabel;
  std::shared_ptr<platform::ui::Label> reminderTimeLabel;
  std::shared_ptr<platform::ui::View> statusView;
  std::shared_ptr<DayGreenNightBlueButton> medicationConsumedButton;
  std::shared_ptr<DayGreenNightBlueButton> medicationSkippedButton;
  std::shared_ptr<DayGreenNightBlueButton> medicationUnConsumedButton;

  MyDayMedicationCellViewModel medicineModel;
  // Shows medicineModel: texts, picture and the state's colour.
  void updateContent();
};

void registerMyDayMedicationCell();

}  // namespace vantaline
