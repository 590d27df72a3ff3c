#include "medication/AddMedicationPlaceholderView.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

AddMedicationPlaceholderView::AddMedicationPlaceholderView()
    : AddMedicationPlaceholderView(platform::ui::Rect()) {}

AddMedicationPlaceholderView::AddMedicationPlaceholderView(platform::ui::Rect frame) : View(frame) {
  declareOutlet("medicationNotAddedTitleText", medicationNotAddedTitleText);
  declareOutlet("medicationNotAddedDescriptionText", medicationNotAddedDescriptionText);
  declareOutlet("smartCapInstructionText", smartCapInstructionText);
  declareOutlet("addMedicationButtonTitle", addMedicationButtonTitle);
  declareOutlet("addMedicationButton", addMedicationButton);
  declareAction("addMedicationClicked:", [this](platform::Object*) { addMedicationClicked(); });
  setUpView();
}

void AddMedicationPlaceholderView::setUpView() {
  auto content = loadViewFromNib(*this, "AddMedicationPlaceholderView");
  if (!content)
    return;
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  if (medicationNotAddedTitleText)
    medicationNotAddedTitleText->setText(localized("medication_today_empty_view_title"));
  if (medicationNotAddedDescriptionText)
    medicationNotAddedDescriptionText->setText(
        localized("medication_today_empty_view_instruction"));
  if (smartCapInstructionText) {
    smartCapInstructionText->setText(localized("medication_today_empty_view_pair_cap_instruction"));
    smartCapInstructionText->setHidden(true);
  }
  if (addMedicationButtonTitle)
    addMedicationButtonTitle->setText(localized("def_add_medication_label"));
}

void AddMedicationPlaceholderView::setIsFromMyDayView(bool fromMyDay) {
  isFromMyDayView = fromMyDay;
  if (medicationNotAddedTitleText)
    medicationNotAddedTitleText->setText(localized(fromMyDay ? "medication_today_empty_view_title"
                                                             : "my_medications_empty_view_title"));
}

void AddMedicationPlaceholderView::layoutSubviews() {
  View::layoutSubviews();
  // A centred column: 67 % of the screen on a tablet, 16-point margins elsewhere.
  const double margin = padHorizontalMargin(0.67, 16);
  const double width = std::max(0.0, bounds().size.width - 2 * margin);
  for (const std::shared_ptr<platform::ui::View>& part :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           medicationNotAddedTitleText, medicationNotAddedDescriptionText, smartCapInstructionText,
           addMedicationButton})
    if (part) {
      auto frame = part->frame();
      part->setFrame({margin, frame.origin.y, width, frame.size.height});
    }
  if (addMedicationButtonTitle && addMedicationButton)
    addMedicationButtonTitle->setFrame({0, 0, width, addMedicationButton->frame().size.height});
}

void AddMedicationPlaceholderView::addMedicationClicked() {
  WQAnalytics::shared().trackAction(
      "ADD_MEDICATION_TAP_ACTION",
      isFromMyDayView ? "MEDICAITON_MY_DAY_SCREEN" : "MY_MEDICAITON_SCREEN", {});
  if (auto host = delegate.lock())
    host->addMedication();
}

void registerAddMedicationPlaceholderView() {
  platform::ui::ClassRegistry::shared().registerClass<AddMedicationPlaceholderView>(
      "AddMedicationPlaceholderView");
}

}  // namespace vantaline
