// AddMedicationPlaceholderView: the empty state of the "My day" page and of the my-medications
// page (nib "AddMedicationPlaceholderView"): a title, an instruction and an add-medication button
// that asks the medication screen to add one. Margins: a centred 67 % column on a tablet, 16
// points elsewhere.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class AddMedicationPlaceholderDelegate {
 public:
  virtual ~AddMedicationPlaceholderDelegate() = default;
  virtual void addMedication() = 0;
};

class AddMedicationPlaceholderView : public platform::ui::View {
 public:
  AddMedicationPlaceholderView();
  explicit AddMedicationPlaceholderView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Label> medicationNotAddedTitleText;
  std::shared_ptr<platform::ui::Label> medicationNotAddedDescriptionText;
  std::shared_ptr<platform::ui::Label> smartCapInstructionText;
  std::shared_ptr<platform::ui::Label> addMedicationButtonTitle;
  std::shared_ptr<platform::ui::Button> addMedicationButton;
  std::weak_ptr<AddMedicationPlaceholderDelegate> delegate;
  // Set by the "My day" page; the my-medications page clears it.
  bool isFromMyDayView = false;

  // Marks the page showing the placeholder: "My day" says there is no medication today, the
  // my-medications page that none has been added yet.
  void setIsFromMyDayView(bool fromMyDay);
  void addMedicationClicked();
  void layoutSubviews() override;

 private:
  void setUpView();
};

void registerAddMedicationPlaceholderView();

}  // namespace vantaline
