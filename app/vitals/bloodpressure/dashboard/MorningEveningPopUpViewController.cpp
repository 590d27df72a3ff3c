#include "vitals/bloodpressure/dashboard/MorningEveningPopUpViewController.h"

#include "base/AppLanguage.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/ErrorView.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace morningeveningpopup {

using platform::ui::Rect;

// A time of day as the user reads it: 12- or 24-hour in the app language.
std::string displayed(platform::Date time) {
  return convertTimeString(formattedDate(time, Utilities::localizedTimeFormat()),
                           UserProfileManager::is24HourTime(), appLocalizedLanguage());
}

// The stored hour and minute as the user reads them; none when the calendar cannot build them.
std::optional<std::string> displayTimeString(int64_t hour, int64_t minute) {
  const auto moment =
      dateForTime(static_cast<int>(hour), static_cast<int>(minute), platform::Clock::now(), false);
  if (!moment)
    return std::nullopt;
  return displayed(*moment);
}

constexpr MorningEveningType kTypes[] = {
    MorningEveningType::morningStartTime, MorningEveningType::morningEndTime,
    MorningEveningType::eveningStartTime, MorningEveningType::eveningEndTime};

}  // namespace morningeveningpopup

MorningEveningPopUpViewController::MorningEveningPopUpViewController()
    : selectedDate(platform::Clock::now()),
      selectedTime(formattedDate(selectedDate, Utilities::localizedTimeFormat())) {
  viewModel.loadTimePreferences();
}

std::shared_ptr<platform::ui::Label> MorningEveningPopUpViewController::label(
    MorningEveningType type) const {
  switch (type) {
    case MorningEveningType::morningStartTime:
      return morningStartTimeLabel;
    case MorningEveningType::morningEndTime:
      return morningEndTimeLabel;
    case MorningEveningType::eveningStartTime:
      return eveningStartTimeLabel;
    case MorningEveningType::eveningEndTime:
      break;
  }
  return eveningEndTimeLabel;
}

void MorningEveningPopUpViewController::loadView() {
  using morningeveningpopup::Rect;
  auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  popupView = std::make_shared<platform::ui::View>(Rect(16, 150, 343, 330));
  popupView->setBackgroundColor(platform::graphics::Color::whiteColor());
  root->addSubview(popupView);
  const auto navy = colorFromHexString("#0A1F44", 1);
  auto makeLabel = [&](platform::ui::View& in, double size, FontStyle style) {
    auto made = std::make_shared<platform::ui::Label>();
    made->setFont(appFont(style, size));
    made->setTextColor(navy);
    in.addSubview(made);
    return made;
  };
  titleMessage = makeLabel(*popupView, 16, FontStyle::bold);
  titleMessage->setNumberOfLines(0);
  titleMessage->setTextAlignment(platform::ui::TextAlignment::center);
  morningLabel = makeLabel(*popupView, 15, FontStyle::bold);
  eveningLabel = makeLabel(*popupView, 15, FontStyle::bold);
  morningToLabel = makeLabel(*popupView, 14, FontStyle::regular);
  eveningToLabel = makeLabel(*popupView, 14, FontStyle::regular);
  for (auto* box :
       {&morningStartTimeView, &morningEndTimeView, &eveningStartTimeView, &eveningEndTimeView}) {
    *box = std::make_shared<platform::ui::View>();
    popupView->addSubview(*box);
  }
  morningStartTimeLabel = makeLabel(*morningStartTimeView, 15, FontStyle::regular);
  morningEndTimeLabel = makeLabel(*morningEndTimeView, 15, FontStyle::regular);
  eveningStartTimeLabel = makeLabel(*eveningStartTimeView, 15, FontStyle::regular);
  eveningEndTimeLabel = makeLabel(*eveningEndTimeView, 15, FontStyle::regular);
  for (const auto type : morningeveningpopup::kTypes) {
    label(type)->setText("--:--");
    label(type)->setTextAlignment(platform::ui::TextAlignment::center);
  }
  timeErrorView = ErrorView::create();
  timeErrorView->setHidden(true);
  timeErrorView->errorLabel->setNumberOfLines(0);
  // On the root, above the card: its own layout keeps the frame given here.
  root->addSubview(timeErrorView);
  saveButton = std::make_shared<platform::ui::Button>();
  saveButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  saveButton->setTitleColor(platform::graphics::Color::whiteColor());
  cancelButton = std::make_shared<platform::ui::Button>();
  cancelButton->setBackgroundColor(colorFromHexString("#E4E9EE", 1));
  cancelButton->setTitleColor(navy);
  popupView->addSubview(saveButton);
  popupView->addSubview(cancelButton);
  setView(root);
}

void MorningEveningPopUpViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  const auto stored = UserTimePref::fetch(UserProfileManager::currentUserEmail());
  for (const auto type : morningeveningpopup::kTypes) {
    const HourMinute time =
        stored ? MorningEveningViewModel::storedTime(*stored, type) : defaultTime(type);
    if (auto text = morningeveningpopup::displayTimeString(time.hour, time.minute))
      label(type)->setText(*text);
  }
  titleMessage->setText(localized("preferred_morning_and_evening_time_period_message"));
  morningLabel->setText(localized("def_morning"));
  eveningLabel->setText(localized("def_evening"));
  morningToLabel->setText(localized("def_to_label"));
  eveningToLabel->setText(localized("def_to_label"));
  saveButton->setTitle(localized("def_save"));
  cancelButton->setTitle(localized("def_cancel"));

  for (auto* rounded : {popupView.get(), static_cast<platform::ui::View*>(saveButton.get()),
                        static_cast<platform::ui::View*>(cancelButton.get())})
    roundCorners(*rounded, 8, 0, platform::graphics::Color::clear());
  auto weak = weakOf(*this);
  for (const auto type : morningeveningpopup::kTypes) {
    auto box = label(type)->superview();
    roundCorners(*box, 5, 1, colorFromHexString("#C9CBCF", 1));
    box->setUserInteractionEnabled(true);
    box->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
        [weak, type](platform::ui::GestureRecognizer&) {
          if (auto screen = weak.lock())
            screen->didPressTime(type);
        }));
  }
  onButtonTap(*saveButton, weak, &MorningEveningPopUpViewController::positiveButton);
  onButtonTap(*cancelButton, weak, &MorningEveningPopUpViewController::destructiveButton);
}

void MorningEveningPopUpViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  view()->setBackgroundColor(platform::graphics::Color::black().withAlpha(0.7));
}

void MorningEveningPopUpViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  using morningeveningpopup::Rect;
  const double width = std::min(view()->bounds().width() - 32, 400.0);
  const double inner = width - 32;
  // The card first, so that its content keeps the frames given here.
  // The error box is as tall as its message's lines (at least 60 points).
  const double errorHeight =
      timeErrorView->isHidden() ? 0 : timeErrorView->heightFitting(inner, 60);
  const double height = 304 + (timeErrorView->isHidden() ? 0 : errorHeight + 10);
  popupView->setFrame(Rect((view()->bounds().width() - width) / 2,
                           (view()->bounds().height() - height) / 2, width, height));
  double y = 20;
  titleMessage->setFrame(Rect(16, y, inner, 48));
  y += 60;
  const double box = (inner - 40) / 2;
  for (const bool morning : {true, false}) {
    (morning ? morningLabel : eveningLabel)->setFrame(Rect(16, y, inner, 22));
    y += 28;
    const auto first = morning ? morningStartTimeView : eveningStartTimeView;
    const auto second = morning ? morningEndTimeView : eveningEndTimeView;
    // "from [start] to [end]" in reading order: the start box on the leading side, the right in
    // a right-to-left appearance.
    first->setFrame(mirroredForLayoutDirection(Rect(16, y, box, 40), width));
    (morning ? morningToLabel : eveningToLabel)
        ->setFrame(mirroredForLayoutDirection(Rect(16 + box, y, 40, 40), width));
    (morning ? morningToLabel : eveningToLabel)
        ->setTextAlignment(platform::ui::TextAlignment::center);
    second->setFrame(mirroredForLayoutDirection(Rect(16 + box + 40, y, box, 40), width));
    for (const auto& holder : {first, second})
      holder->subviews().front()->setFrame(Rect(0, 0, box, 40));
    y += 52;
  }
  if (!timeErrorView->isHidden()) {
    const auto card = popupView->frame().origin;
    timeErrorView->setFrame(Rect(card.x + 16, card.y + y, inner, errorHeight));
    y += errorHeight + 10;
  }
  // Cancel on the leading side, Save on the trailing one, as every button pair of the app.
  cancelButton->setFrame(mirroredForLayoutDirection(Rect(16, y, (inner - 12) / 2, 44), width));
  saveButton->setFrame(
      mirroredForLayoutDirection(Rect(16 + (inner + 12) / 2, y, (inner - 12) / 2, 44), width));
}

void MorningEveningPopUpViewController::didPressMorningStart() {
  didPressTime(MorningEveningType::morningStartTime);
}

void MorningEveningPopUpViewController::didPressMorningEnd() {
  didPressTime(MorningEveningType::morningEndTime);
}

void MorningEveningPopUpViewController::didPressEveningStart() {
  didPressTime(MorningEveningType::eveningStartTime);
}

void MorningEveningPopUpViewController::didPressEveningEnd() {
  didPressTime(MorningEveningType::eveningEndTime);
}

void MorningEveningPopUpViewController::didPressTime(MorningEveningType type) {
  timeErrorView->setHidden(true);
  view()->setNeedsLayout();
  selectedTimeField = type;
  openTimePicker(viewModel.time(type), defaultTime(type));
}

void MorningEveningPopUpViewController::openTimePicker(const std::optional<platform::Date>& current,
                                                       HourMinute fallback) {
  std::optional<platform::Date> start;
  if (viewModel.userTimePref)
    start = current.value_or(platform::Clock::now());
  else
    start = dateForTime(fallback.hour, fallback.minute, platform::Clock::now(), false);
  if (!start)
    return;
  auto picker = CustomTimeSelectionView::create();
  if (timePickerView)
    picker->tag = timePickerView->tag;
  picker->delegate = std::static_pointer_cast<CustomTimeSelectionViewDelegate>(sharedOf(*this));
  picker->setTime(*start);
  timePickerView = picker;
  CustomMessageOverlay::show(picker, timeSelectionViewHeight);
}

void MorningEveningPopUpViewController::timeSelected(platform::Date time) {
  isDateSelectedFromPicker = true;
  viewModel.time(selectedTimeField) = time;
  label(selectedTimeField)->setText(morningeveningpopup::displayed(time));
  selectedTime = formattedDate(time, Utilities::localizedTimeFormat());
  currentSelectedTime = selectedTime;
  resetTime = time > platform::Clock::now();
}

UserTimePref MorningEveningPopUpViewController::collectTimePreference() const {
  return viewModel.collectTimePreference();
}

void MorningEveningPopUpViewController::positiveButton() {
  auto preference = collectTimePreference();
  validateAndSave(preference);
}

bool MorningEveningPopUpViewController::validateAndSave(UserTimePref& preference) {
  const auto valid = MorningEveningViewModel::windowsAreValid(preference, platform::Clock::now());
  if (!valid)
    return false;
  if (!*valid) {
    timeErrorView->errorLabel->setText(localized("def_invalid_time_label"));
    timeErrorView->setHidden(false);
    view()->setNeedsLayout();
    return false;
  }
  // A store that fails keeps the pop-up with the chosen times.
  if (!viewModel.saveTimePreferences(preference))
    return false;
  dismiss(true);
  return true;
}

void MorningEveningPopUpViewController::closeButton() {
  dismiss(true);
}

void MorningEveningPopUpViewController::destructiveButton() {
  dismiss(true);
}

}  // namespace vantaline
