#include "vitals/weight/AddWeightViewController.h"

#include <algorithm>
#include <cmath>

#include "base/AnalyticsEvents.h"
#include "base/AppLanguage.h"
#include "base/units/Util.h"
#include "data/UploadFields.h"
#include "history/CalendarView.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/FeedbackGenerator.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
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

namespace addweightscreen {

using platform::ui::Rect;

constexpr int kWeightTag = 100;
constexpr int kSecondaryTag = 101;

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string entryText(platform::Date date) {
  return DateTextField::entryFormatter(DateTextField::isMonthFirstRegion(), userLocaleIdentifier())
      ->string(date);
}

std::string shortTimeString(platform::Date date) {
  return formattedDate(date, Utilities::localizedTimeFormat());
}

std::string userClockTime(platform::Date date) {
  return convertTimeString(shortTimeString(date), UserProfileManager::is24HourTime(),
                           appLocalizedLanguage());
}

void track(const char* action) {
  analyticsEvents().trackAction(action, AddWeightViewController::screenName);
}

}  // namespace addweightscreen

AddWeightViewController::AddWeightViewController()
    : selectedDate(platform::Calendar::current().startOfDay(platform::Date::now())),
      selectedTime(addweightscreen::shortTimeString(platform::Date::now())) {}

std::shared_ptr<AddWeightViewController> AddWeightViewController::self() {
  return std::dynamic_pointer_cast<AddWeightViewController>(shared_from_this());
}

void AddWeightViewController::loadView() {
  using addweightscreen::Rect;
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
  addWeightTitleLabel = label();
  dateTextfield = std::make_shared<DateTextField>(Rect(0, 0, 200, 40));
  timeTextField = std::make_shared<platform::ui::TextField>(Rect(0, 0, 200, 40));
  weightTextfield = std::make_shared<platform::ui::TextField>(Rect(0, 0, 200, 40));
  weightSecondaryTextField = std::make_shared<DefaultTextField>(Rect(0, 0, 200, 40));
  weightTextfield->setTag(addweightscreen::kWeightTag);
  weightSecondaryTextField->setTag(addweightscreen::kSecondaryTag);
  weightSecondaryTextField->setPlaceholder(localized("def_lb"));
  dateErrorView = ErrorView::create();
  timeErrorView = ErrorView::create();
  weightErrorView = ErrorView::create();
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           dateTextfield, timeTextField, weightTextfield, weightSecondaryTextField, dateErrorView,
           timeErrorView, weightErrorView})
    root->addSubview(view);
  for (auto* error : {dateErrorView.get(), timeErrorView.get(), weightErrorView.get()})
    error->setHidden(true);
  spaceConstraints = {
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::leading, 0),
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::trailing, 0)};
  setView(root);
}

void AddWeightViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  std::weak_ptr<AddWeightViewController> weak = self();
  view()->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>([weak](auto&) {
    if (auto screen = weak.lock())
      screen->closeKeyboard();
  }));
  addWeightTitleLabel->setText(viewModel.weightLabelText());
  dateTextfield->setText(addweightscreen::entryText(selectedDate));
  dateTextfield->becomeFirstResponder();
  setUpCancelButton();
  setUpFields();
  setUpLabels();
}

void AddWeightViewController::setUpCancelButton() {
  std::weak_ptr<AddWeightViewController> weak = self();
  auto cancel =
      std::make_shared<platform::ui::BarButtonItem>(localized("def_cancel"), [weak](auto&) {
        if (auto screen = weak.lock())
          screen->cancelAction();
      });
  const bool padLandscape =
      platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad &&
      Utilities::isLandscape();
  for (auto state : {platform::ui::ControlState::normal, platform::ui::ControlState::highlighted})
    cancel->titleTextAttributes[state] =
        platform::graphics::TextAttributes(appFont(FontStyle::regular, padLandscape ? 16 : 15));
  cancel->tintColor = colorFromHexString("#0A1F44", 1);
  navigationItem().setLeftBarButtonItem(cancel);
}

void AddWeightViewController::setUpFields() {
  weightSecondaryTextField->setHidden(true);
  const auto unit = AddWeightViewModel::profileUnit();
  if (unit && *unit == "st") {
    weightTextfield->keyboardType = platform::ui::KeyboardType::numberPad;
    weightTextfield->setPlaceholder(localized("def_stone"));
    weightSecondaryTextField->setHidden(false);
  } else if (unit) {
    weightTextfield->keyboardType = platform::ui::KeyboardType::decimalPad;
  }
  for (auto* field : {static_cast<platform::ui::TextField*>(dateTextfield.get()),
                      timeTextField.get(), weightTextfield.get(),
                      static_cast<platform::ui::TextField*>(weightSecondaryTextField.get())}) {
    field->leftView = std::make_shared<platform::ui::View>(
        addweightscreen::Rect(0, 0, textPadding, field->frame().height()));
    field->setFont(appFont(FontStyle::light, 15));
    field->layer()->borderWidth = 1;
    field->layer()->borderColor = colorFromHexString("#C9CBCF", 1);
  }
  dateTextfield->setText(addweightscreen::entryText(selectedDate));
  viewModel.initialSelectedDate = viewModel.currentSelectedDate = dateTextfield->text();
  timeTextField->setText(addweightscreen::userClockTime(platform::Date::now()));
  viewModel.initialSelectedTime = viewModel.currentSelectedTime = timeTextField->text();
  dateTextfield->customDelegate = self();
  auto delegate = std::weak_ptr<platform::ui::TextFieldDelegate>(self());
  weightTextfield->setDelegate(delegate);
  weightSecondaryTextField->setDelegate(delegate);
  timeTextField->setDelegate(delegate);
  if (previousWeightReadingAvailable) {
    const double v = *previousWeightReadingAvailable;
    if (unit && *unit == "st") {
      const float kilograms = Util::conversionLbsKg(static_cast<float>(v));
      auto part = [&](int wholeStones) {
        const double value = std::round(Util::conversionKgSt(wholeStones, kilograms) * 10.0) / 10.0;
        return decimalFormatted(shortestDecimalText(value)).value_or("");
      };
      weightTextfield->setText(part(1));
      weightSecondaryTextField->setText(part(0));
    } else {
      weightTextfield->setText(AddWeightViewModel::localeNumber(v));
    }
    viewModel.initialSelectedWeight = viewModel.currentSelectedWeight = v;
  }
}

void AddWeightViewController::setUpLabels() {
  dateLabel->setText(localized("def_date_label") + ": ");
  timeLabel->setText(localized("def_time_label") + ": ");
  titleLabel->setText(localized("weight_add_weight_reading_title"));
  const bool rightToLeft = platform::ui::View::defaultSemanticContentAttribute() ==
                           platform::ui::SemanticContentAttribute::forceRightToLeft;
  for (auto* field : {static_cast<platform::ui::TextField*>(dateTextfield.get()),
                      timeTextField.get(), weightTextfield.get()})
    field->textAlignment =
        rightToLeft ? platform::ui::TextAlignment::right : platform::ui::TextAlignment::left;
}

void AddWeightViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setUpSaveButton();
}

void AddWeightViewController::setUpSaveButton() {
  std::weak_ptr<AddWeightViewController> weak = self();
  saveButton_ = barButtonItem(localized("def_save"), appFont(FontStyle::bold, 15),
                              colorFromHexString("#0168B5", 1), [weak] {
                                if (auto screen = weak.lock())
                                  screen->saveAction();
                              });
  saveButton_->isEnabled = !weightTextfield->text().empty();
  navigationItem().setRightBarButtonItem(saveButton_);
}

void AddWeightViewController::setSaveEnabled(bool enabled) {
  if (saveButton_)
    saveButton_->isEnabled = enabled;
}

bool AddWeightViewController::isSaveEnabled() const {
  return saveButton_ && saveButton_->isEnabled;
}

void AddWeightViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  using addweightscreen::Rect;
  const double margin = padHorizontalMargin(0.67, 0);
  for (const auto& constraint : spaceConstraints)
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
       {Row{dateLabel.get(), dateTextfield.get(), dateErrorView.get()},
        Row{timeLabel.get(), timeTextField.get(), timeErrorView.get()},
        Row{addWeightTitleLabel.get(), weightTextfield.get(), weightErrorView.get()}}) {
    row.label->setFrame(Rect(left, y, inner, 22));
    y += 26;
    if (row.field == weightTextfield.get() && !weightSecondaryTextField->isHidden()) {
      row.field->setFrame(Rect(left, y, inner / 2 - 4, 40));
      weightSecondaryTextField->setFrame(Rect(left + inner / 2 + 4, y, inner / 2 - 4, 40));
    } else {
      row.field->setFrame(Rect(left, y, inner, 40));
    }
    y += 44;
    if (!row.error->isHidden()) {
      row.error->errorLabel->setNumberOfLines(0);
      row.error->setFrame(Rect(left, y, inner, 56));
      y += 60;
    }
    y += 12;
  }
}

// --- Actions

void AddWeightViewController::cancelAction() {
  addweightscreen::track("ADD_WEIGHT_READING_CANCEL_ACTION");
  dismiss(true);
}

void AddWeightViewController::saveAction() {
  addweightscreen::track("ADD_WEIGHT_READING_SAVE_ACTION");
  saveReading();
}

void AddWeightViewController::dateButtonAction() {
  addweightscreen::track("ADD_WEIGHT_READING_DATE_ACTION");
  showCalendar();
}

void AddWeightViewController::timeButtonAction() {
  showTimeSelection();
}

void AddWeightViewController::closeKeyboard() {
  view()->endEditing(true);
}

void AddWeightViewController::textFieldDidEndEditing(platform::ui::TextField&) {
  view()->endEditing(true);
}

bool AddWeightViewController::textFieldShouldReturn(platform::ui::TextField& field) {
  if (field.tag() == addweightscreen::kWeightTag)
    weightSecondaryTextField->becomeFirstResponder();
  else if (field.tag() == addweightscreen::kSecondaryTag)
    field.resignFirstResponder();
  return true;
}

bool AddWeightViewController::textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                                                platform::ui::TextRange range,
                                                                const std::string& replacement) {
  if (&field != weightTextfield.get() && &field != weightSecondaryTextField.get())
    return true;
  const std::string& current = field.text();
  if (current.empty() || range.location > current.size() ||
      range.length > current.size() - range.location) {
    if (&field == weightTextfield.get())
      setSaveEnabled(!replacement.empty() && !dateTextfield->text().empty());
    return true;
  }
  std::string text = current;
  text.replace(range.location, range.length, replacement);
  if (&field == weightTextfield.get())
    setSaveEnabled(!text.empty() && !dateTextfield->text().empty());
  viewModel.currentSelectedWeight = decimalDoubleValue(text);
  return AddWeightViewModel::isValidNumber(
      text, viewModel.weightUnit.second == UnitType::kilogram ? 2 : 1);
}

void AddWeightViewController::dateTextFieldDidChange(DateTextField&) {
  if (dateTextChanged())
    dateErrorView->setHidden(true);
}

void AddWeightViewController::timeSelectionView(TimeSelectionView&, platform::Date picked) {
  timeTextField->setText(addweightscreen::userClockTime(picked));
  selectedTime = addweightscreen::shortTimeString(picked);
  viewModel.currentSelectedTime = selectedTime;
}

// --- Dates

bool AddWeightViewController::validateDate(const std::string& text, bool) {
  if (text.size() != 10)
    return false;
  const auto date = DateTextField::parseEntryDate(text);
  if (!date)
    return false;
  const auto now = platform::Date::now();
  const auto oldest =
      platform::Calendar::current().dateByAdding(platform::Calendar::Component::year, -100, now);
  if (date->timeIntervalSince1970 > now.timeIntervalSince1970 ||
      (oldest && date->timeIntervalSince1970 < oldest->timeIntervalSince1970))
    return false;
  selectedDate = *date;
  viewModel.currentSelectedDate = text;
  return true;
}

std::optional<std::string> AddWeightViewController::dateErrorMessage() {
  const std::string text = addweightscreen::trimmed(dateTextfield->text());
  if (text.empty())
    return localized("add_reading_enter_date_validation_message");
  if (validateDate(dateTextfield->text(), isNorthAmericaRegion())) {
    dateErrorView->setHidden(true);
    return std::nullopt;
  }
  return localized("add_reading_re_enter_date_validation_message");
}

bool AddWeightViewController::dateTextChanged() {
  const std::string text = addweightscreen::trimmed(dateTextfield->text());
  if (!text.empty() && validateDate(dateTextfield->text(), isNorthAmericaRegion())) {
    setSaveEnabled(true);
    return true;
  }
  setSaveEnabled(!text.empty() && !weightTextfield->text().empty());
  return false;
}

void AddWeightViewController::showCalendar() {
  auto calendar = CalendarView::create();
  calendar->selectedDate = selectedDate;
  std::weak_ptr<AddWeightViewController> weak = self();
  calendar->didSelectDate = [weak](platform::Date date) {
    auto screen = weak.lock();
    if (!screen)
      return;
    screen->selectedDate = date;
    screen->dateTextfield->setText(addweightscreen::entryText(date));
    if (auto overlay = CustomMessageOverlay::shared().prepareController())
      overlay->dismissMessage();
    if (screen->dateTextChanged())
      screen->dateErrorView->setHidden(true);
  };
  CustomMessageOverlay::show(calendar, calendarViewHeight);
}

void AddWeightViewController::showTimeSelection() {
  auto picker = TimeSelectionView::create();
  picker->delegate = std::shared_ptr<TimeSelectionViewDelegate>(
      self(), static_cast<TimeSelectionViewDelegate*>(this));
  const bool today = platform::Calendar::current().isDate(selectedDate, platform::Date::now());
  picker->setMaximumDate(today ? std::optional<platform::Date>(platform::Date::now())
                               : std::nullopt);
  CustomMessageOverlay::show(picker, timeSelecitonViewHeight);
}

// --- Validation and save

void AddWeightViewController::showError(ErrorView& error,
                                        const std::shared_ptr<platform::ui::View>& field,
                                        const std::string& message) {
  error.errorLabel->setText(message);
  error.setHidden(false);
  view()->setNeedsLayout();
  if (isErrorAnnouncementDone)
    return;
  platform::ui::Accessibility::postLayoutChanged(field);
  announceForAccessibilityAfterDelay(message);
  isErrorAnnouncementDone = true;
}

std::optional<double> AddWeightViewController::enteredWeight(bool forValidation) const {
  const auto unit = AddWeightViewModel::profileUnit();
  const auto typed = optionalDecimalDoubleValue(weightTextfield->text());
  if (unit && *unit == "st") {
    if (forValidation && !typed)
      return 0.0;
    return AddWeightViewModel::stonesToPounds(weightTextfield->text(),
                                              decimalDoubleValue(weightSecondaryTextField->text()));
  }
  if (!typed)
    return forValidation ? std::optional<double>(0.0) : std::nullopt;
  return typed;
}

bool AddWeightViewController::validateInputs() {
  for (auto* error : {dateErrorView.get(), timeErrorView.get(), weightErrorView.get()})
    error->setHidden(true);
  isErrorAnnouncementDone = false;
  bool valid = true;
  if (auto message = dateErrorMessage()) {
    showError(*dateErrorView, dateTextfield, *message);
    valid = false;
  }
  if (timeTextField->text().empty()) {
    showError(*timeErrorView, timeTextField,
              localized("def_add_reading_enter_time_validation_message"));
    valid = false;
  }
  const auto unit = AddWeightViewModel::profileUnit();
  if (!unit)
    return valid;
  if (auto message = AddWeightViewModel::validateWeight(*unit, enteredWeight(true).value_or(0))) {
    showError(*weightErrorView, weightTextfield, *message);
    return false;
  }
  return valid;
}

void AddWeightViewController::saveReading() {
  if (!validateInputs())
    return;
  const auto weight = enteredWeight(false);
  bool saved = false;
  if (weight && *weight > 0) {
    const std::string dateText =
        numericDateString(selectedDate, appLocalizedLanguage(), isNorthAmericaRegion());
    saved = viewModel.saveWeight(dateText, selectedTime, *weight);
  }
  if (!saved) {
    isErrorAnnouncementDone = false;
    showError(*weightErrorView, weightTextfield, localized("add_weight_error_message"));
    return;
  }
  platform::ui::NotificationFeedbackGenerator().notificationOccurred(
      platform::ui::NotificationFeedbackType::success);
  std::weak_ptr<AddWeightViewController> weak = self();
  dismiss(true, [weak] {
    auto screen = weak.lock();
    if (screen && screen->delegate)
      screen->delegate->reloadWeightAfterManualEntry();
  });
}

}  // namespace vantaline
