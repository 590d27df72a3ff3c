#include "vitals/temperature/AddManualTemperatureViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/AppLanguage.h"
#include "base/DaylightSavingAdjustedGMTOffset.h"
#include "base/UserLocation.h"
#include "base/VitalDataCategory.h"
#include "data/UserProfile.h"
#include "history/CalendarView.h"
#include "history/HistoryNotesServices.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/FeedbackGenerator.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/DateHelpers.h"
#include "ui/ErrorView.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/NorthAmericaRegion.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace manualtemperature {

using platform::ui::Rect;

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Digits with at most one decimal mark ("." or ",") and at most `places` digits after it.
bool isValidNumber(const std::string& text, int places) {
  int marks = 0;
  int after = 0;
  bool digits = false;
  for (char c : text) {
    if (c == '.' || c == ',') {
      if (++marks > 1)
        return false;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (marks == 1 && ++after > places)
        return false;
    } else {
      return false;
    }
  }
  return digits;
}

std::optional<double> number(const std::string& text) {
  if (!isValidNumber(text, 6))
    return std::nullopt;
  return optionalDecimalDoubleValue(text);
}

std::string entryText(platform::Date date) {
  return DateTextField::entryFormatter(DateTextField::isMonthFirstRegion(), userLocaleIdentifier())
      ->string(date);
}

std::string shortTimeString(platform::Date date) {
  return formattedDate(date, Utilities::localizedTimeFormat());
}

std::string oneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%0.1f", value);
  return text;
}

}  // namespace manualtemperature

// --- View model

AddManualTemperatureViewModel::AddManualTemperatureViewModel()
    : selectedDate(platform::Date::now()),
      selectedTime(manualtemperature::shortTimeString(selectedDate)) {
  if (auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail()))
    temperatureUnit = profile->temperatureUnit();
}

std::string AddManualTemperatureViewModel::unitSymbol() const {
  return localized(temperatureUnit != 0 ? "temperature_fahrenheit_symbol"
                                        : "temperature_celsius_symbol");
}

void AddManualTemperatureViewModel::saveTemperature(const Temperature& reading,
                                                    std::function<void(bool)> completion) {
  Temperature::saveAsync(reading, [completion = std::move(completion)](bool stored) {
    // The reminders hear whether a reading was really saved.
    HistoryNotesServices::shared()->reminderSyncActionCancel(ReminderType::temperature, stored);
    if (completion)
      completion(stored);
    if (stored)
      HistoryNotesServices::shared()->syncVitalData({VitalDataCategory::temperature}, "POST");
  });
}

// --- Screen

std::shared_ptr<AddManualTemperatureViewController> AddManualTemperatureViewController::self() {
  return std::dynamic_pointer_cast<AddManualTemperatureViewController>(shared_from_this());
}

void AddManualTemperatureViewController::loadView() {
  using manualtemperature::Rect;
  auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  root->setBackgroundColor(platform::graphics::Color::whiteColor());
  auto label = [&] {
    auto made = std::make_shared<platform::ui::Label>();
    made->setFont(appFont(FontStyle::bold, 15));
    made->setTextColor(colorFromHexString("#0A1F44", 1));
    root->addSubview(made);
    return made;
  };
  titleLabel = label();
  titleLabel->setFont(appFont(FontStyle::bold, 20));
  dateLabel = label();
  timeLabel = label();
  unitLabelLabel = label();
  dateTextField = std::make_shared<DateTextField>(Rect(0, 0, 200, 40));
  timeTextField = std::make_shared<platform::ui::TextField>(Rect(0, 0, 200, 40));
  temperatureTextField = std::make_shared<platform::ui::TextField>(Rect(0, 0, 200, 40));
  dateErrorView = ErrorView::create();
  timeErrorView = ErrorView::create();
  temperatureErrorView = ErrorView::create();
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           dateTextField, timeTextField, temperatureTextField, dateErrorView, timeErrorView,
           temperatureErrorView})
    root->addSubview(view);
  for (auto* error : {dateErrorView.get(), timeErrorView.get(), temperatureErrorView.get()})
    error->setHidden(true);
  spaceConstraints = std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>{
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::leading, 0),
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::trailing, 0)};
  setView(root);
}

void AddManualTemperatureViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  titleLabel->setText(localized("add_temperature_reading_label"));
  unitLabelLabel->setText(
      Utilities::formatted(localized("add_temperature_label"), {viewModel.unitSymbol()}));
  std::weak_ptr<AddManualTemperatureViewController> weak = self();
  auto cancel =
      std::make_shared<platform::ui::BarButtonItem>(localized("def_cancel"), [weak](auto&) {
        if (auto screen = weak.lock())
          screen->cancelAction();
      });
  for (auto state : {platform::ui::ControlState::normal, platform::ui::ControlState::highlighted})
    cancel->titleTextAttributes[state] =
        platform::graphics::TextAttributes(appFont(FontStyle::regular, 15));
  cancel->tintColor = colorFromHexString("#0A1F44", 1);
  navigationItem().setLeftBarButtonItem(cancel);
  if (auto* navigation = navigationController())
    navigation->navigationBar()->setTintColor(colorFromHexString("#7D94AB", 1));
  view()->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>([weak](auto&) {
    if (auto screen = weak.lock())
      screen->cancelEdit();
  }));
  const bool rightToLeft = platform::ui::View::defaultSemanticContentAttribute() ==
                           platform::ui::SemanticContentAttribute::forceRightToLeft;
  for (auto* field : {static_cast<platform::ui::TextField*>(dateTextField.get()),
                      timeTextField.get(), temperatureTextField.get()}) {
    field->leftView = std::make_shared<platform::ui::View>(
        manualtemperature::Rect(0, 0, viewModel.textPadding, field->frame().height()));
    field->setFont(appFont(FontStyle::light, 15));
    field->textAlignment =
        rightToLeft ? platform::ui::TextAlignment::right : platform::ui::TextAlignment::left;
    field->layer()->borderWidth = 1;
    field->layer()->borderColor = colorFromHexString("#C9CBCF", 1);
  }
  dateTextField->setText(manualtemperature::entryText(viewModel.selectedDate));
  viewModel.initialSelectedDate = viewModel.currentSelectedDate = dateTextField->text();
  timeTextField->setText(currentTimeText());
  viewModel.initialSelectedTime = viewModel.currentSelectedTime = timeTextField->text();
  temperatureTextField->becomeFirstResponder();
  dateTextField->customDelegate = self();
  temperatureTextField->setDelegate(std::weak_ptr<platform::ui::TextFieldDelegate>(self()));
  for (auto* field :
       {static_cast<platform::ui::TextField*>(dateTextField.get()), temperatureTextField.get()})
    field->addTarget(platform::ui::ControlEvent::editingChanged, [weak](platform::ui::Control& c) {
      if (auto screen = weak.lock())
        screen->textFieldDidChange(static_cast<platform::ui::TextField&>(c));
    });
  dateLabel->setText(localized("def_date_label") + " :");
  timeLabel->setText(localized("def_time_label") + " :");
}

void AddManualTemperatureViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  std::weak_ptr<AddManualTemperatureViewController> weak = self();
  saveButton_ = barButtonItem(localized("def_save"), appFont(FontStyle::bold, 15),
                              colorFromHexString("#0168B5", 1), [weak] {
                                if (auto screen = weak.lock())
                                  screen->saveAction();
                              });
  saveButton_->isEnabled = false;
  navigationItem().setRightBarButtonItem(saveButton_);
}

void AddManualTemperatureViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  using manualtemperature::Rect;
  const double margin = padHorizontalMargin(0.5, 0);
  if (spaceConstraints)
    for (const auto& constraint : *spaceConstraints)
      constraint->setConstant(margin);
  const double left = margin + 20;
  const double inner = view()->bounds().width() - 2 * margin - 40;
  double y = 24;
  titleLabel->setFrame(Rect(left, y, inner, 30));
  y += 50;
  struct Row {
    platform::ui::Label* label;
    platform::ui::TextField* field;
    ErrorView* error;
  };
  for (const Row& row :
       {Row{dateLabel.get(), dateTextField.get(), dateErrorView.get()},
        Row{timeLabel.get(), timeTextField.get(), timeErrorView.get()},
        Row{unitLabelLabel.get(), temperatureTextField.get(), temperatureErrorView.get()}}) {
    row.label->setFrame(Rect(left, y, inner * 0.4, 40));
    row.field->setFrame(Rect(left + inner * 0.4, y, inner * 0.6, 40));
    y += 44;
    if (!row.error->isHidden()) {
      row.error->errorLabel->setNumberOfLines(0);
      row.error->setFrame(Rect(left + inner * 0.4, y, inner * 0.6, 56));
      y += 60;
    }
    y += 12;
  }
}

std::string AddManualTemperatureViewController::currentTimeText() const {
  return convertTimeString(manualtemperature::shortTimeString(platform::Date::now()),
                           UserProfileManager::is24HourTime(), appLocalizedLanguage());
}

bool AddManualTemperatureViewController::isSaveEnabled() const {
  return saveButton_ && saveButton_->isEnabled;
}

void AddManualTemperatureViewController::updateSaveEnabled() {
  if (saveButton_)
    saveButton_->isEnabled =
        !dateTextField->text().empty() && !temperatureTextField->text().empty();
}

bool AddManualTemperatureViewController::textFieldShouldChangeCharactersIn(
    platform::ui::TextField& field,
    platform::ui::TextRange range,
    const std::string& replacement) {
  updateSaveEnabled();
  if (&field != temperatureTextField.get())
    return true;
  std::string text = field.text();
  const size_t at = std::min(range.location, text.size());
  text.replace(at, std::min(range.length, text.size() - at), replacement);
  if (text.empty())
    return true;
  const auto value = manualtemperature::number(text);
  return value && *value <= viewModel.maximum() &&
         manualtemperature::isValidNumber(text, viewModel.maxFractionDigitsForTemperature);
}

std::optional<double> AddManualTemperatureViewController::validTemperature() const {
  const auto value =
      manualtemperature::number(manualtemperature::trimmed(temperatureTextField->text()));
  if (!value || *value < viewModel.minimum() || *value > viewModel.maximum())
    return std::nullopt;
  return value;
}

std::optional<platform::Date> AddManualTemperatureViewController::validTypedDate() const {
  const std::string text = manualtemperature::trimmed(dateTextField->text());
  if (text.size() != 10)
    return std::nullopt;
  const auto date = DateTextField::parseEntryDate(text);
  if (!date)
    return std::nullopt;
  const auto now = platform::Date::now();
  const auto oldest =
      platform::Calendar::current().dateByAdding(platform::Calendar::Component::year, -100, now);
  if (date->timeIntervalSince1970 > now.timeIntervalSince1970 ||
      (oldest && date->timeIntervalSince1970 < oldest->timeIntervalSince1970))
    return std::nullopt;
  return date;
}

void AddManualTemperatureViewController::textFieldDidChange(platform::ui::TextField& field) {
  const std::string text = manualtemperature::trimmed(field.text());
  if (&field == temperatureTextField.get()) {
    if (!text.empty() && validTemperature())
      temperatureErrorView->setHidden(true);
  } else if (&field == dateTextField.get()) {
    if (const auto typed = DateTextField::parseEntryDate(text))
      applyChosenDate(*typed);
    if (!text.empty() && validTypedDate())
      dateErrorView->setHidden(true);
  }
  updateSaveEnabled();
  view()->setNeedsLayout();
}

void AddManualTemperatureViewController::dateTextFieldDidChange(DateTextField& field) {
  textFieldDidChange(field);
}

void AddManualTemperatureViewController::applyChosenDate(platform::Date date) {
  viewModel.selectedDate = date;
  const std::string language = appLocalizedLanguage();
  const bool monthFirst = isNorthAmericaRegion();
  if (numericDateString(date, language, monthFirst) ==
          numericDateString(platform::Date::now(), language, monthFirst) &&
      viewModel.resetTime) {
    timeTextField->setText(currentTimeText());
    viewModel.selectedTime = manualtemperature::shortTimeString(platform::Date::now());
    viewModel.currentSelectedTime = timeTextField->text();
  }
  updateSaveEnabled();
}

void AddManualTemperatureViewController::didPressDateSection() {
  auto calendar = CalendarView::create();
  calendar->selectedDate = viewModel.selectedDate;
  std::weak_ptr<AddManualTemperatureViewController> weak = self();
  calendar->didSelectDate = [weak](platform::Date date) {
    auto screen = weak.lock();
    if (!screen)
      return;
    screen->viewModel.currentSelectedDate = screen->dateTextField->text();
    screen->applyChosenDate(date);
    screen->dateTextField->setText(manualtemperature::entryText(screen->viewModel.selectedDate));
    if (auto overlay = CustomMessageOverlay::shared().prepareController())
      overlay->dismissMessage();
    screen->textFieldDidChange(*screen->dateTextField);
  };
  CustomMessageOverlay::show(calendar, viewModel.calendarViewHeight);
}

void AddManualTemperatureViewController::didPressTimeSection() {
  auto picker = TimeSelectionView::create();
  picker->delegate = std::shared_ptr<TimeSelectionViewDelegate>(
      self(), static_cast<TimeSelectionViewDelegate*>(this));
  const bool today =
      platform::Calendar::current().isDate(viewModel.selectedDate, platform::Date::now());
  picker->setMaximumDate(today ? std::optional<platform::Date>(platform::Date::now())
                               : std::nullopt);
  CustomMessageOverlay::show(picker, viewModel.timeSelectionViewHeight);
}

void AddManualTemperatureViewController::timeSelectionView(TimeSelectionView&,
                                                           platform::Date picked) {
  timeTextField->setText(convertTimeString(manualtemperature::shortTimeString(picked),
                                           UserProfileManager::is24HourTime(),
                                           appLocalizedLanguage()));
  selectedDate = picked;
  viewModel.selectedTime = viewModel.currentSelectedTime =
      manualtemperature::shortTimeString(picked);
  updateSaveEnabled();
  viewModel.resetTime = picked.timeIntervalSince1970 > platform::Date::now().timeIntervalSince1970;
}

void AddManualTemperatureViewController::cancelEdit() {
  view()->endEditing(true);
}

void AddManualTemperatureViewController::showError(platform::ui::TextField& field,
                                                   ErrorView& error,
                                                   const std::string& text) {
  error.errorLabel->setText(text);
  error.setHidden(false);
  view()->setNeedsLayout();
  if (isErrorAnnouncementDone)
    return;
  platform::ui::Accessibility::postLayoutChanged(temperatureTextField);
  (void)field;
  announceForAccessibilityAfterDelay(text);
  isErrorAnnouncementDone = true;
}

bool AddManualTemperatureViewController::validateField(platform::ui::TextField& field,
                                                       ErrorView& error) {
  const std::string text = manualtemperature::trimmed(field.text());
  if (&field == dateTextField.get() && text.empty()) {
    error.errorLabel->setText(localized("add_reading_enter_date_validation_message"));
    error.setHidden(false);
    view()->setNeedsLayout();
    return false;
  }
  bool valid = false;
  std::string message;
  if (&field == timeTextField.get()) {
    valid = !text.empty();
    message = localized("def_add_reading_enter_time_validation_message");
  } else if (&field == temperatureTextField.get()) {
    valid = !text.empty() && validTemperature().has_value();
    const std::string unit = viewModel.unitSymbol();
    message = Utilities::formatted(localized("add_temperature_error_message"),
                                   {manualtemperature::oneDecimal(viewModel.minimum()), unit,
                                    manualtemperature::oneDecimal(viewModel.maximum()), unit});
  } else {
    // The date field follows its own rule: a number that happens to be a temperature is no date.
    valid = validTypedDate().has_value();
    message = localized("add_reading_re_enter_date_validation_message");
  }
  if (valid) {
    error.setHidden(true);
    view()->setNeedsLayout();
    return true;
  }
  showError(field, error, message);
  return false;
}

bool AddManualTemperatureViewController::validateAllFields() {
  isErrorAnnouncementDone = false;
  bool valid = validateField(*dateTextField, *dateErrorView);
  valid = validateField(*timeTextField, *timeErrorView) && valid;
  valid = validateField(*temperatureTextField, *temperatureErrorView) && valid;
  return valid;
}

void AddManualTemperatureViewController::cancelAction() {
  view()->endEditing(true);
  dismiss(true);
}

Temperature AddManualTemperatureViewController::makeReading(double value) const {
  Temperature reading;
  reading.setIsManual(true);
  reading.setTemperature(value);
  reading.setTemperatureUnit(viewModel.temperatureUnit);
  reading.setTemperatureInCelsius(viewModel.temperatureUnit != 0 ? (value - 32) * 5 / 9 : value);
  const auto now = platform::Date::now();
  const std::string language = appLocalizedLanguage();
  const bool monthFirst = isNorthAmericaRegion();
  const std::string dateText = numericDateString(viewModel.selectedDate, language, monthFirst);
  const auto moment = parseDate(dateText + " " + viewModel.selectedTime,
                                std::string(monthFirst ? "MM/dd/yyyy" : "dd/MM/yyyy") + " " +
                                    Utilities::localizedTimeFormat(),
                                language, platform::TimeZone::current().secondsFromGMT());
  int64_t start = std::llround(now.timeIntervalSince1970 * 1000);
  if (moment) {
    // The seconds and the fraction of the save moment keep two saves of one minute apart.
    const double intoMinute = std::fmod(now.timeIntervalSince1970, 60.0);
    start = std::llround((moment->timeIntervalSince1970 + intoMinute) * 1000);
  }
  reading.setStartDate(start);
  reading.setTransferDate(start);
  reading.setCreatedDate(std::llround(now.timeIntervalSince1970 * 1000));
  reading.setMeasurementLocalDate(start +
                                  platform::Value(reading.timeZone()).integerValue() * 1000);
  if (const auto offset = daylightSavingAdjustedGMTOffset(start)) {
    reading.setTimeZone(std::to_string(*offset));
    reading.setMeasurementLocalDate(start + *offset * 1000);
  }
  reading.setIsManual(true);
  return reading;
}

void AddManualTemperatureViewController::saveAction() {
  view()->endEditing(true);
  if (!validateAllFields())
    return;
  const auto value =
      manualtemperature::number(manualtemperature::trimmed(temperatureTextField->text()));
  if (!value)
    return;
  platform::ui::NotificationFeedbackGenerator().notificationOccurred(
      platform::ui::NotificationFeedbackType::success);
  std::weak_ptr<AddManualTemperatureViewController> weak = self();
  viewModel.saveTemperature(makeReading(*value), [weak](bool stored) {
    auto screen = weak.lock();
    if (!screen)
      return;
    if (!stored) {
      // The screen stays with what was typed.
      screen->showAlert(localized("def_something_went_wrong"));
      return;
    }
    platform::DispatchQueue::main()->async([weak] {
      auto owner = weak.lock();
      if (!owner)
        return;
      owner->view()->endEditing(true);
      owner->dismiss(true);
      if (auto target = owner->delegate.lock())
        target->didAddManualTemperatureReading();
    });
  });
}

}  // namespace vantaline
