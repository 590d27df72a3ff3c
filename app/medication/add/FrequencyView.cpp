/*
 * Builds the frequency pop-up, keeps the picker's current choice as a count and reports it when
 * the user confirms. show() creates and wires the view, preselects the count and hands it to the
 * message presenter; from then on the picker callbacks update frequencyValue, and the Set action
 * reads it. Picker rows start at 0 and counts at 1, so each crossing between them shifts by one.
 */
#include "medication/add/FrequencyView.h"

#include "analytics/WQAnalytics.h"
#include "platform/ui/Button.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/PickerPopupLayout.h"
#include "ui/ShellServices.h"
#include "ui/ThemedButtons.h"
#include "ui/WQFonts.h"

namespace vantaline {

std::shared_ptr<FrequencyView> FrequencyView::create() {
  auto view = std::make_shared<FrequencyView>();
  view->wire();
  return view;
}

// Only assembles the views; their frames come from layoutSubviews. The background area is added
// first so that the panel lies above it.
FrequencyView::FrequencyView()
    : FrequencyPicker(std::make_shared<platform::ui::PickerView>()),
      cancelButton(std::make_shared<platform::ui::Button>()),
      setButton(std::make_shared<DayGreenNightBlueButton>()),
      pickerHolderView(pickerpopup::makeHolderView()),
      backgroundArea(std::make_shared<platform::ui::View>()) {
  setFrame(pickerpopup::sheetFrame());
  setBackgroundColor(platform::graphics::Color::clear());
  addSubview(backgroundArea);
  addSubview(pickerHolderView);
  pickerHolderView->addSubview(FrequencyPicker);
  cancelButton->setTitleColor(colorFromHexString("#0168B5", 1));
  for (const auto& button : {cancelButton, setButton}) {
    button->titleLabel()->setFont(fontNamed("Lato-Bold", 16));
    pickerHolderView->addSubview(button);
  }
  setButton->layer()->cornerRadius = 4;
}

// Kept out of the constructor because shared_from_this works only once a shared_ptr owns the
// object, which create() ensures. The handlers get a weak pointer, so the view's own buttons and
// picker do not keep it alive.
void FrequencyView::wire() {
  std::weak_ptr<FrequencyView> weak =
      std::static_pointer_cast<FrequencyView>(MessageView::shared_from_this());
  FrequencyPicker->setDataSource(std::weak_ptr<platform::ui::PickerViewDataSource>(weak.lock()));
  FrequencyPicker->setDelegate(std::weak_ptr<platform::ui::PickerViewDelegate>(weak.lock()));
  onButtonTap(*setButton, weak, &FrequencyView::setButtonAction, "setButtonAction:");
  onButtonTap(*cancelButton, weak, &FrequencyView::cancelButtonAction, "cancelButtonAction:");
  onViewTap(*backgroundArea, weak, &FrequencyView::backgroundAction);
}

std::shared_ptr<FrequencyView> FrequencyView::show(int count,
                                                   std::weak_ptr<FrequencyViewDelegate> to) {
  auto view = create();
  view->delegate = std::move(to);
  view->FrequencyPicker->reloadAllComponents();
  // A count of 3 selects row 2. The count has to be within 1 to 10 to match a row.
  view->FrequencyPicker->selectRow(count - 1, 0, false);
  // Set directly so that pressing Set without turning the wheel returns the preselected count, not
  // the default of 1.
  view->frequencyValue = count;
  view->cancelButton->setTitle(localized("def_cancel"));
  view->setButton->setTitle(localized("def_set"));
  WQAnalytics::shared().trackScreen(kScreen);
  SwiftCustomMessage::show(view);
  return view;
}

std::string FrequencyView::titleForRow(platform::ui::PickerView&, int row, int) {
  return std::to_string(row + 1);
}

// Moving the wheel only records the choice; the delegate hears nothing until Set is pressed.
void FrequencyView::didSelectRow(platform::ui::PickerView&, int row, int) {
  frequencyValue = row + 1;
}

void FrequencyView::setButtonAction() {
  WQAnalytics::shared().trackAction("FREQUENCY_POP_UP_SET_ACTION", kScreen, {});
  SwiftCustomMessage::dismissCurrent();
  // The delegate is held weakly, so if its owner has gone the choice is dropped silently.
  if (auto owner = delegate.lock())
    owner->didSetFrequency(frequencyValue);
}

void FrequencyView::cancelButtonAction() {
  WQAnalytics::shared().trackAction("FREQUENCY_POP_UP_CANCEL_ACTION", kScreen, {});
  SwiftCustomMessage::dismissCurrent();
}

void FrequencyView::backgroundAction() {
  WQAnalytics::shared().trackAction("FREQUENCY_POP_UP_HIDE_ACTION", kScreen, {});
  SwiftCustomMessage::dismissCurrent();
}

void FrequencyView::layoutSubviews() {
  MessageView::layoutSubviews();
  pickerpopup::layoutBarSheet(*this, *backgroundArea, *pickerHolderView, *cancelButton, *setButton,
                              *FrequencyPicker);
  // The panel itself is not an accessibility element, so assistive technologies reach the picker
  // and the buttons inside it, in the order listed next.
  pickerHolderView->isAccessibilityElement = false;
  accessibilityElements = {FrequencyPicker, cancelButton, setButton};
}

}  // namespace vantaline
