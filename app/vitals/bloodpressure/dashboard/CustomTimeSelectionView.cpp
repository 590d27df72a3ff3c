#include "vitals/bloodpressure/dashboard/CustomTimeSelectionView.h"

#include "analytics/WQAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/DisplayFormat.h"
#include "ui/Localization.h"
#include "ui/PickerPopupLayout.h"
#include "ui/ShellServices.h"
#include "ui/ThemedViewSupport.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

std::shared_ptr<CustomTimeSelectionView> CustomTimeSelectionView::create() {
  auto view = std::make_shared<CustomTimeSelectionView>();
  view->wire();
  return view;
}

CustomTimeSelectionView::CustomTimeSelectionView() {
  setFrame(pickerpopup::defaultFrame());
  setBackgroundColor(platform::graphics::Color::whiteColor());
  timePicker = std::make_shared<platform::ui::DatePicker>();
  timePicker->datePickerMode = platform::ui::DatePickerMode::time;
  // The user's clock (a paired watch's setting) decides the wheel; without one it follows the
  // phone's locale.
  if (auto twentyFourHour = UserProfileManager::is24HourTime())
    timePicker->locale = timeWheelLocale(*twentyFourHour);
  addSubview(timePicker);
  for (auto* button : {&setButton, &cancelButton}) {
    *button = std::make_shared<platform::ui::Button>();
    (*button)->setTitleColor(colorFromHexString("#0168B5", 1));
    addSubview(*button);
  }
  setButton->setTitle(localized("def_set"));
  cancelButton->setTitle(localized("def_cancel"));
  accessibilityElements = {timePicker, cancelButton, setButton};
}

void CustomTimeSelectionView::wire() {
  std::weak_ptr<CustomTimeSelectionView> weak =
      std::static_pointer_cast<CustomTimeSelectionView>(MessageView::shared_from_this());
  timePicker->addTarget(platform::ui::ControlEvent::valueChanged, [weak](auto&) {
    if (auto view = weak.lock())
      view->moved_ = true;
  });
  onButtonTap(*setButton, weak, &CustomTimeSelectionView::setAction);
  onButtonTap(*cancelButton, weak, &CustomTimeSelectionView::cancelAction);
}

void CustomTimeSelectionView::setTime(platform::Date time) {
  timePicker->setDate(time);
  moved_ = false;
}

const std::optional<platform::Date>& CustomTimeSelectionView::maximumDate() const {
  return timePicker->maximumDate;
}

void CustomTimeSelectionView::setMaximumDate(std::optional<platform::Date> date) {
  timePicker->maximumDate = date;
}

platform::Date CustomTimeSelectionView::time() const {
  return timePicker->date();
}

void CustomTimeSelectionView::setAction() {
  WQAnalytics::shared().trackAction("REMINDER_POP_UP_SET_ACTION", kScreen, {});
  dismissShown();
  if (moved_) {
    if (auto owner = delegate.lock())
      owner->timeSelected(timePicker->date());
    return;
  }
  if (auto owner = delegateToHideSelectionView.lock())
    owner->hideTimeSelection(false);
}

void CustomTimeSelectionView::cancelAction() {
  WQAnalytics::shared().trackAction("REMINDER_POP_UP_CANCEL_ACTION", kScreen, {});
  dismissShown();
  if (auto owner = delegateToHideSelectionView.lock())
    owner->cancelTimeSelection();
}

void CustomTimeSelectionView::dismissShown() {
  if (SwiftCustomMessage::current().get() == this) {
    SwiftCustomMessage::dismissCurrent();
    return;
  }
  if (auto overlay = CustomMessageOverlay::shared().viewController;
      overlay && overlay->childView.get() == this)
    overlay->dismissMessage();
}

void CustomTimeSelectionView::layoutSubviews() {
  MessageView::layoutSubviews();
  const auto size = bounds().size;
  pickerpopup::layoutButtonBar(size.width, *cancelButton, *setButton);
  timePicker->setFrame(platform::ui::Rect(0, pickerpopup::kButtonBarHeight, size.width,
                                          size.height - pickerpopup::kButtonBarHeight));
  // Hours, minutes and the half of the day stay in reading order in a right-to-left app. The
  // wheel draws its columns itself, so it is turned along with any parts it holds.
  if (themedviews::appearanceIsRightToLeft()) {
    timePicker->setSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::forceLeftToRight);
    for (const auto& part : timePicker->subviews())
      part->setSemanticContentAttribute(platform::ui::SemanticContentAttribute::forceLeftToRight);
  }
  timePicker->isAccessibilityElement = true;
  accessibilityElements = {timePicker, cancelButton, setButton};
}

}  // namespace vantaline
