#include "medication/ReminderTypeView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/PickerPopupLayout.h"
#include "ui/ShellServices.h"
#include "ui/ThemedButtons.h"
#include "ui/WQFonts.h"

namespace vantaline {

std::shared_ptr<ReminderTypeView> ReminderTypeView::create() {
  auto view = std::make_shared<ReminderTypeView>();
  std::weak_ptr<ReminderTypeView> weak = view;
  view->reminderTypePicker->setDataSource(std::weak_ptr<platform::ui::PickerViewDataSource>(view));
  view->reminderTypePicker->setDelegate(std::weak_ptr<platform::ui::PickerViewDelegate>(view));
  onButtonTap(*view->setButton, weak, &ReminderTypeView::setButtonAction, "setButtonAction:");
  onButtonTap(*view->cancelButton, weak, &ReminderTypeView::cancelButtonAction,
              "cancelButtonAction:");
  onViewTap(*view->backgroundArea, weak, &ReminderTypeView::backgroundAction);
  view->setupView();
  return view;
}

ReminderTypeView::ReminderTypeView()
    : reminderTypePicker(std::make_shared<platform::ui::PickerView>()),
      cancelButton(std::make_shared<platform::ui::Button>()),
      setButton(std::make_shared<DayGreenNightBlueButton>()),
      pickerHolderView(pickerpopup::makeHolderView()),
      backgroundArea(std::make_shared<platform::ui::View>()) {
  setFrame(pickerpopup::sheetFrame());
  setBackgroundColor(platform::graphics::Color::clear());
  addSubview(backgroundArea);
  addSubview(pickerHolderView);
  pickerHolderView->addSubview(reminderTypePicker);
  cancelButton->setTitleColor(colorFromHexString("#0168B5", 1));
  for (const auto& button : {cancelButton, std::shared_ptr<platform::ui::Button>(setButton)}) {
    button->titleLabel()->setFont(fontNamed("Lato-Bold", 16));
    pickerHolderView->addSubview(button);
  }
  setButton->layer()->cornerRadius = 4;
}

void ReminderTypeView::setupView() {
  cancelButton->setTitle(localized("def_cancel"));
  setButton->setTitle(localized("def_set"));
  accessibilityElements = {reminderTypePicker, cancelButton, setButton};
}

void ReminderTypeView::selectCurrentReminderType() {
  if (!reminderTypes || !selectedReminderType)
    return;
  const auto& options = *reminderTypes;
  for (size_t row = 0; row < options.size(); ++row)
    if (options[row].id == selectedReminderType->id) {
      reminderTypePicker->selectRow(static_cast<int>(row), 0, false);
      return;
    }
}

int ReminderTypeView::numberOfRowsInComponent(platform::ui::PickerView&, int) {
  return reminderTypes ? static_cast<int>(reminderTypes->size()) : 0;
}

std::shared_ptr<platform::ui::View> ReminderTypeView::viewForRow(
    platform::ui::PickerView& picker,
    int row,
    int,
    std::shared_ptr<platform::ui::View>) {
  if (!reminderTypes || row < 0 || row >= static_cast<int>(reminderTypes->size()))
    return nullptr;
  auto label = std::make_shared<platform::ui::Label>(
      platform::ui::Rect(0, 0, picker.bounds().size.width - 12, rowLabelHeight));
  label->setTextAlignment(platform::graphics::TextAlignment::center);
  label->setNumberOfLines(0);
  label->setLineBreakMode(platform::graphics::LineBreakMode::byWordWrapping);
  label->setFont(fontNamed("Lato-Regular", 21));
  label->setTextColor(colorFromHexString("#0A1F44", 1));
  label->setText(localized((*reminderTypes)[static_cast<size_t>(row)].name));
  return label;
}

void ReminderTypeView::didSelectRow(platform::ui::PickerView&, int row, int) {
  if (reminderTypes && row >= 0 && row < static_cast<int>(reminderTypes->size()))
    selectedReminderType = (*reminderTypes)[static_cast<size_t>(row)];
}

void ReminderTypeView::setButtonAction() {
  if (!selectedReminderType && reminderTypes && !reminderTypes->empty())
    selectedReminderType = reminderTypes->front();
  // The pop-up may hold the last reference to its delegate.
  auto listener = delegate;
  SwiftCustomMessage::dismissCurrent();
  if (listener && selectedReminderType)
    listener->reminderTypeSelected(*selectedReminderType);
}

void ReminderTypeView::cancelButtonAction() {
  SwiftCustomMessage::dismissCurrent();
}

void ReminderTypeView::backgroundAction() {
  SwiftCustomMessage::dismissCurrent();
}

void ReminderTypeView::layoutSubviews() {
  MessageView::layoutSubviews();
  pickerpopup::layoutBarSheet(*this, *backgroundArea, *pickerHolderView, *cancelButton, *setButton,
                              *reminderTypePicker);
  pickerHolderView->isAccessibilityElement = false;
  accessibilityElements = {reminderTypePicker, cancelButton, setButton};
}

}  // namespace vantaline
