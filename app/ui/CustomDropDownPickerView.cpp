#include "ui/CustomDropDownPickerView.h"
#include "ui/ControlActions.h"
#include "ui/CustomMessageOverlay.h"

#include "base/AnalyticsEvents.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/PickerPopupLayout.h"
#include "ui/WQFonts.h"

namespace vantaline {

std::shared_ptr<CustomDropDownPickerView> CustomDropDownPickerView::create() {
  auto view = std::make_shared<CustomDropDownPickerView>();
  view->customSelectionPicker->setDataSource(
      std::static_pointer_cast<platform::ui::PickerViewDataSource>(view));
  view->customSelectionPicker->setDelegate(
      std::static_pointer_cast<platform::ui::PickerViewDelegate>(view));
  std::weak_ptr<CustomDropDownPickerView> weakView = view;
  onButtonTap(*view->closeButton, weakView, &CustomDropDownPickerView::closeButtonAction,
              "closeButtonAction:");
  platform::DispatchQueue::main()->asyncAfter(0.2, [weakView] {
    if (auto self = weakView.lock())
      self->assignWindowLevel();
  });
  return view;
}

CustomDropDownPickerView::CustomDropDownPickerView() {
  setFrame(pickerpopup::defaultFrame());
  pickerHolderView = pickerpopup::makeHolderView();
  customSelectionPicker = std::make_shared<platform::ui::PickerView>();
  closeButton = pickerpopup::makeCloseButton();
  addSubview(pickerHolderView);
  pickerHolderView->addSubview(customSelectionPicker);
  pickerHolderView->addSubview(closeButton);
}

CustomDropDownPickerView::ListMode CustomDropDownPickerView::listMode() const {
  if (needsExtension)
    return ListMode::state;
  return needToSendCode ? ListMode::code : ListMode::plain;
}

int CustomDropDownPickerView::rowCount() const {
  return static_cast<int>(listMode() == ListMode::plain ? pickerListArray.size()
                                                        : pickerListArrayExtension.size());
}

namespace dropdownpicker {

// The first entry of a code-mode row: its code and its value (empty texts when missing).
std::pair<std::string, platform::Value> firstEntry(const platform::Value& row) {
  const auto* entries = row.asDictionary();
  if (!entries || entries->empty())
    return {"", platform::Value()};
  return {entries->begin()->first, entries->begin()->second};
}

std::string textOrEmpty(const platform::Value& value) {
  const auto* text = value.asString();
  return text ? *text : std::string();
}

}  // namespace dropdownpicker

std::string CustomDropDownPickerView::rowText(int row) const {
  if (row < 0 || row >= rowCount())
    return "";
  const auto index = static_cast<size_t>(row);
  switch (listMode()) {
    case ListMode::state: {
      const auto& entry = pickerListArrayExtension[index];
      return dropdownpicker::textOrEmpty(entry["stateCode"]) + " - " +
             dropdownpicker::textOrEmpty(entry["stateName"]);
    }
    case ListMode::code:
      return localized(dropdownpicker::textOrEmpty(
          dropdownpicker::firstEntry(pickerListArrayExtension[index]).second));
    case ListMode::plain:
      return localized(pickerListArray[index]);
  }
  return "";
}

void CustomDropDownPickerView::scrollToSelectedRow() {
  std::weak_ptr<CustomDropDownPickerView> weakView =
      std::static_pointer_cast<CustomDropDownPickerView>(MessageView::shared_from_this());
  platform::DispatchQueue::main()->async([weakView] {
    if (auto self = weakView.lock())
      self->customSelectionPicker->selectRow(self->selectedIndex.value_or(0), 0, true);
  });
}

void CustomDropDownPickerView::sendFinalReport() {
  if (listMode() == ListMode::state && !needToSendCode)
    return;
  if (delegate)
    delegate->pickerView(*this, selectedValue.value_or(""), pickerType.value_or(0));
}

void CustomDropDownPickerView::assignWindowLevel() {
  CustomAlertView::raiseWindowLevel(*this);
}

void CustomDropDownPickerView::valueChanged() {
  sendFinalReport();
}

void CustomDropDownPickerView::backgroundAction() {
  platform::ui::MessagePresenter::shared().hide();
  CustomMessageOverlayViewController::dismissCurrent();
}

void CustomDropDownPickerView::closeButtonAction() {
  analyticsEvents().trackAction("CUSTOM_ALERT_CLOSE_ACTION", "CUSTOM_ALERT_POPUP_SCREEN");
  platform::ui::MessagePresenter::shared().hide();
  CustomMessageOverlayViewController::dismissCurrent();
}

int CustomDropDownPickerView::numberOfComponents(platform::ui::PickerView&) {
  return 1;
}

int CustomDropDownPickerView::numberOfRowsInComponent(platform::ui::PickerView&, int) {
  return rowCount();
}

std::string CustomDropDownPickerView::titleForRow(platform::ui::PickerView&, int row, int) {
  return rowText(row);
}

std::shared_ptr<platform::ui::View> CustomDropDownPickerView::viewForRow(
    platform::ui::PickerView& picker,
    int row,
    int,
    std::shared_ptr<platform::ui::View> reusing) {
  auto label = std::dynamic_pointer_cast<platform::ui::Label>(reusing);
  if (!label)
    label = std::make_shared<platform::ui::Label>(
        platform::ui::Rect(0, 0, picker.bounds().size.width, 400));
  label->setAttributedText(platform::graphics::AttributedString(
      rowText(row), {fontNamed("Lato-Regular", 17), platform::graphics::Color::black()}));
  label->setLineBreakMode(platform::ui::LineBreakMode::byWordWrapping);
  label->setNumberOfLines(0);
  label->sizeToFit();
  return label;
}

std::optional<double> CustomDropDownPickerView::rowHeightForComponent(platform::ui::PickerView&,
                                                                      int) {
  return rowHeight;
}

void CustomDropDownPickerView::didSelectRow(platform::ui::PickerView&, int row, int) {
  if (row < 0 || row >= rowCount())
    return;
  auto keep = MessageView::shared_from_this();
  const auto index = static_cast<size_t>(row);
  const auto mode = listMode();
  if (mode == ListMode::plain) {
    selectedValue = localized(pickerListArray[index]);
    platform::ui::MessagePresenter::shared().hide();
    return;
  }
  if (!delegate)
    return;
  const auto& entry = pickerListArrayExtension[index];
  if (mode == ListMode::state) {
    delegate->changedPickerValueWithValue(dropdownpicker::textOrEmpty(entry["stateName"]));
    delegate->changedPickerCodeValueWithCode(dropdownpicker::textOrEmpty(entry["stateCode"]));
  } else {
    auto [code, value] = dropdownpicker::firstEntry(entry);
    delegate->changedPickerValueWithValue(dropdownpicker::textOrEmpty(value));
    delegate->changedPickerCodeValueWithCode(code);
  }
  delegate->changedPickerIndexWithIndex(row);
}

void CustomDropDownPickerView::layoutSubviews() {
  MessageView::layoutSubviews();
  pickerpopup::layoutHolder(*this, *pickerHolderView, *customSelectionPicker, closeButton.get());
  pickerHolderView->isAccessibilityElement = false;
  customSelectionPicker->isAccessibilityElement = true;
  accessibilityElements = {closeButton, customSelectionPicker};
}

void CustomDropDownPickerView::didEndPresentation() {
  sendFinalReport();
}

}  // namespace vantaline
