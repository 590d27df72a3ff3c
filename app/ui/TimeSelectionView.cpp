#include "ui/TimeSelectionView.h"

#include "platform/ui/DatePicker.h"
#include "ui/ComponentContext.h"
#include "ui/ControlActions.h"
#include "ui/DisplayFormat.h"
#include "ui/PickerPopupLayout.h"

namespace vantaline {

std::shared_ptr<TimeSelectionView> TimeSelectionView::create() {
  auto view = std::make_shared<TimeSelectionView>();
  view->configure();
  return view;
}

TimeSelectionView::TimeSelectionView() {
  setFrame(pickerpopup::defaultFrame());
  pickerHolderView = pickerpopup::makeHolderView();
  timePicker = std::make_shared<platform::ui::DatePicker>();
  timePicker->datePickerMode = platform::ui::DatePickerMode::time;
  addSubview(pickerHolderView);
  pickerHolderView->addSubview(timePicker);
}

void TimeSelectionView::configure() {
  timePicker->removeTarget("valueChanged:");
  std::weak_ptr<TimeSelectionView> weakView =
      std::static_pointer_cast<TimeSelectionView>(MessageView::shared_from_this());
  onControlEvent(*timePicker, platform::ui::ControlEvent::valueChanged, weakView,
                 &TimeSelectionView::valueChanged, "valueChanged:");
  // The user's choice; without one the wheel keeps its locale.
  if (auto twentyFourHour = componentContext().is24HourTime())
    timePicker->locale = timeWheelLocale(*twentyFourHour);
  accessibilityElements = {timePicker};
}

void TimeSelectionView::setMaximumDate(std::optional<platform::Date> date) {
  maximumDate_ = date;
  timePicker->maximumDate = date;
}

void TimeSelectionView::setTime(std::optional<platform::Date> date) {
  time_ = date;
  if (date)
    timePicker->setDate(*date);
}

void TimeSelectionView::valueChanged() {
  if (delegate)
    delegate->timeSelectionView(*this, timePicker->date());
}

void TimeSelectionView::backgroundAction() {
  platform::ui::MessagePresenter::shared().hide();
}

void TimeSelectionView::awakeFromNib() {
  configure();
  timePicker->maximumDate = maximumDate_;
}

void TimeSelectionView::layoutSubviews() {
  MessageView::layoutSubviews();
  pickerpopup::layoutHolder(*this, *pickerHolderView, *timePicker, nullptr);
  pickerHolderView->isAccessibilityElement = false;
  timePicker->isAccessibilityElement = true;
  isAccessibilityElement = false;
  accessibilityElements = {timePicker};
}

}  // namespace vantaline
