/*
 * Takes a temperature reading by hand, with its date and time, and stores it. Each keystroke in
 * the temperature field is filtered first, then textFieldDidChange() clears errors that no longer
 * apply and updates the save button. saveAction() checks all three fields, builds the reading from
 * the typed number and the view model's date and time, and hands it to the view model. The store's
 * answer comes back through a callback, which tells the reminders, lets the screen close and syncs
 * a stored reading.
 */
#include "vitals/temperature/AddManualTemperatureViewController.h"

#include <cstdio>
#include "ui/ControlActions.h"

#include "base/VitalDataCategory.h"
#include "data/UserProfile.h"
#include "history/HistoryNotesServices.h"
#include "history/ManualEntryForm.h"
#include "platform/ui/FeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WhileAlive.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace manualtemperature {

using platform::ui::Rect;

// Labels take 42 % of the row, the field the rest: the Arabic temperature label with its unit
// and colon fills nearly all of it on the phone.
constexpr manualentry::RowMetrics kRows{0.42, 40, 0, 44, 12};

// Digits with at most one decimal mark ("." or ",") and at most `places` digits after it.
bool isValidNumber(const std::string& text, int places) {
  // Both marks share one count, so "1,234" is a decimal number and "1,234.5" fails. With one
  // place, "37.25" fails at the 5. "37." passes, since a number being typed goes through that
  // state, while "." alone fails for want of a digit.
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
  // Six places is looser than the limit applied while typing. Signs, exponents and letters are
  // turned away here, before the text reaches the parser.
  if (!isValidNumber(text, 6))
    return std::nullopt;
  return optionalDecimalDoubleValue(text);
}

std::string oneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%0.1f", value);
  return text;
}

}  // namespace manualtemperature

// --- View model

AddManualTemperatureViewModel::AddManualTemperatureViewModel() {
  // Without a stored profile the unit keeps its initial value.
  if (auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail()))
    temperatureUnit = profile->temperatureUnit();
}

std::string AddManualTemperatureViewModel::unitSymbol() const {
  // Zero means Celsius and any other value Fahrenheit. makeReading() uses the same test, so the
  // label and the conversion agree.
  return localized(temperatureUnit != 0 ? "temperature_fahrenheit_symbol"
                                        : "temperature_celsius_symbol");
}

void AddManualTemperatureViewModel::saveTemperature(const Temperature& reading,
                                                    std::function<void(bool)> completion) {
  // The callback captures the completion but not the view model, so it does not depend on the
  // model still existing when the store answers. The completion hears failures too.
  Temperature::saveAsync(reading, [completion = std::move(completion)](bool stored) {
    // The reminders hear whether a reading was really saved.
    HistoryNotesServices::shared()->reminderSyncActionCancel(ReminderType::temperature, stored);
    if (completion)
      completion(stored);
    // A reading that was not stored has nothing to send, so the sync depends on the answer.
    if (stored)
      HistoryNotesServices::shared()->syncVitalData({VitalDataCategory::temperature}, "POST");
  });
}

// --- Screen

void AddManualTemperatureViewController::loadView() {
  auto root = manualentry::makeRootView();
  addDateTimeLabels(*root);
  unitLabelLabel = manualentry::addLabel(*root);
  addDateTimeFields(*root);
  temperatureTextField = manualentry::addField(*root);
  addDateTimeErrors(*root);
  temperatureErrorView = manualentry::addErrorView(*root);
  // Both constraints start at 0 and get the real margin in viewDidLayoutSubviews().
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
  manualentry::setCancelButton(
      *this, callWhileAlive(sharedOf(*this), &AddManualTemperatureViewController::cancelAction));
  manualentry::tintNavigationBar(*this);
  manualentry::onBackgroundTap(
      *this, callWhileAlive(sharedOf(*this), &AddManualTemperatureViewController::cancelEdit));
  for (auto* field : {static_cast<platform::ui::TextField*>(dateTextField.get()),
                      timeTextField.get(), temperatureTextField.get()}) {
    manualentry::styleField(*field, viewModel.textPadding);
    manualentry::alignToLayoutDirection(*field);
  }
  showMoment();
  // The starting values are read back from the fields, so this has to follow showMoment().
  viewModel.initialSelectedDate = viewModel.currentSelectedDate = dateTextField->text();
  viewModel.initialSelectedTime = viewModel.currentSelectedTime = timeTextField->text();
  temperatureTextField->becomeFirstResponder();
  dateTextField->customDelegate = sharedOf(*this);
  temperatureTextField->setDelegate(
      std::weak_ptr<platform::ui::TextFieldDelegate>(sharedOf(*this)));
  followEditing({temperatureTextField.get()});
}

void AddManualTemperatureViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The button is assigned only when the screen is about to appear, which is why isSaveEnabled()
  // and updateSaveEnabled() test for it first.
  saveButton_ = manualentry::setSaveButton(
      *this, callWhileAlive(sharedOf(*this), &AddManualTemperatureViewController::saveAction),
      false);
}

void AddManualTemperatureViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const double margin = padHorizontalMargin(0.5, 0);
  if (spaceConstraints)
    for (const auto& constraint : *spaceConstraints)
      constraint->setConstant(margin);
  // The rows keep 20 points inside the margin on each side: with a margin of 0 and a view 390 wide
  // they start at 20 and are 350 wide.
  manualentry::layOutBeside(
      *titleLabel,
      {{dateLabel.get(), dateTextField.get(), dateErrorView.get()},
       {timeLabel.get(), timeTextField.get(), timeErrorView.get()},
       {unitLabelLabel.get(), temperatureTextField.get(), temperatureErrorView.get()}},
      margin + 20, view()->bounds().width() - 2 * margin - 40, manualtemperature::kRows);
}

bool AddManualTemperatureViewController::isSaveEnabled() const {
  return saveButton_ && saveButton_->isEnabled;
}

void AddManualTemperatureViewController::updateSaveEnabled() {
  // Only the presence of a date and a temperature counts here; whether they are valid is decided
  // in saveAction().
  if (saveButton_)
    manualentry::setSaveEnabled(
        *this, *saveButton_,
        !dateTextField->text().empty() && !temperatureTextField->text().empty());
}

bool AddManualTemperatureViewController::textFieldShouldChangeCharactersIn(
    platform::ui::TextField& field,
    platform::ui::TextRange range,
    const std::string& replacement) {
  updateSaveEnabled();
  if (&field != temperatureTextField.get())
    return true;
  // The field still holds its old text at this point, so the edit is judged on the text it would
  // produce. An empty result is allowed, or the field could not be cleared.
  const std::string text = manualentry::replacedText(field.text(), range, replacement);
  if (text.empty())
    return true;
  const auto value = manualtemperature::number(text);
  // Only the upper limit applies while typing, because a low number may be the start of a valid
  // one: "3" comes before "37". The lower limit is left to validTemperature().
  return value && *value <= viewModel.maximum() &&
         manualtemperature::isValidNumber(text, viewModel.maxFractionDigitsForTemperature);
}

// Both limits are themselves valid. Empty or unreadable text gives no value, just like a number
// out of range.
std::optional<double> AddManualTemperatureViewController::validTemperature() const {
  const auto value = manualtemperature::number(manualentry::trimmed(temperatureTextField->text()));
  if (!value || *value < viewModel.minimum() || *value > viewModel.maximum())
    return std::nullopt;
  return value;
}

// Errors are only hidden here, not shown, so a half-typed entry is not marked wrong before the
// user tries to save.
void AddManualTemperatureViewController::textFieldDidChange(platform::ui::TextField& field) {
  const std::string text = manualentry::trimmed(field.text());
  if (&field == temperatureTextField.get()) {
    if (!text.empty() && validTemperature())
      temperatureErrorView->setHidden(true);
  } else if (&field == dateTextField.get()) {
    // A date is taken over as soon as the text can be read as one; until then the earlier choice
    // stands.
    if (const auto typed = DateTextField::parseEntryDate(text))
      applyChosenDate(*typed);
    if (!text.empty() && validTypedDate())
      dateErrorView->setHidden(true);
  }
  updateSaveEnabled();
  view()->setNeedsLayout();
}

void AddManualTemperatureViewController::applyChosenDate(platform::Date date) {
  // When chooseDate() answers true, the time field's text is copied into the model, because
  // makeReading() takes the time from there and not from the field.
  if (chooseDate(date))
    viewModel.selectedTime = viewModel.currentSelectedTime = timeTextField->text();
  updateSaveEnabled();
}

void AddManualTemperatureViewController::didPressDateSection() {
  // The calendar's callback holds the screen weakly, so it does not keep the screen alive and does
  // nothing once the screen is gone.
  auto weak = weakOf(*this);
  showDateCalendar([weak](platform::Date date, const std::string& previousText) {
    if (auto screen = weak.lock()) {
      screen->viewModel.currentSelectedDate = previousText;
      screen->applyChosenDate(date);
    }
  });
}

void AddManualTemperatureViewController::didPressTimeSection() {
  // The wheel opens at the time picked last.
  showTimeSelection(selectedDate);
}

void AddManualTemperatureViewController::timeSelectionView(TimeSelectionView&,
                                                           platform::Date picked) {
  showPickedTime(picked);
  // Kept for didPressTimeSection(), which hands it to the wheel the next time it opens.
  selectedDate = picked;
  viewModel.currentSelectedTime = viewModel.selectedTime;
  updateSaveEnabled();
}

bool AddManualTemperatureViewController::validateField(platform::ui::TextField& field,
                                                       ErrorView& error) {
  // The screen reader's focus goes to the temperature, whichever field failed first. The date
  // field follows its own rule: a number that happens to be a temperature is no date.
  if (&field == dateTextField.get())
    return validateDate(temperatureTextField);
  if (&field == timeTextField.get())
    return validateTime(temperatureTextField);
  if (!manualentry::trimmed(field.text()).empty() && validTemperature()) {
    manualentry::hideError(*this, error);
    return true;
  }
  const std::string unit = viewModel.unitSymbol();
  // The message takes four values in this order: lowest temperature, unit, highest temperature,
  // unit. Every translation has to fit that order.
  manualentry::showError(
      *this, error, temperatureTextField,
      Utilities::formatted(localized("add_temperature_error_message"),
                           {manualtemperature::oneDecimal(viewModel.minimum()), unit,
                            manualtemperature::oneDecimal(viewModel.maximum()), unit}));
  return false;
}

bool AddManualTemperatureViewController::validateAllFields() {
  isErrorAnnouncementDone = false;
  bool valid = validateField(*dateTextField, *dateErrorView);
  // The check stands to the left of && so that it runs even after an earlier failure, and each
  // wrong field shows its own error. With the operands swapped, the first failure would skip the
  // rest.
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
  reading.setTemperature(value);
  reading.setTemperatureUnit(viewModel.temperatureUnit);
  // 98.6 °F gives 66.6 * 5 / 9 = 37 °C. The multiplication has to come first: 5 / 9 on its own is
  // an integer division and gives 0. The value as typed is kept beside the Celsius one, together
  // with its unit.
  reading.setTemperatureInCelsius(viewModel.temperatureUnit != 0 ? (value - 32) * 5 / 9 : value);
  manualentry::stampManualReading(reading, viewModel.selectedDate, viewModel.selectedTime);
  return reading;
}

void AddManualTemperatureViewController::saveAction() {
  view()->endEditing(true);
  if (!validateAllFields())
    return;
  // validateAllFields() answers only yes or no, so the number is parsed again from the same
  // trimmed text; the test below guards the dereference.
  const auto value = manualtemperature::number(manualentry::trimmed(temperatureTextField->text()));
  if (!value)
    return;
  platform::ui::NotificationFeedbackGenerator().notificationOccurred(
      platform::ui::NotificationFeedbackType::success);
  viewModel.saveTemperature(makeReading(*value),
                            manualentry::answerOfSave<AddManualTemperatureViewController>(
                                sharedOf(*this), [](AddManualTemperatureViewController& screen) {
                                  screen.view()->endEditing(true);
                                  screen.dismiss(true);
                                  // The opener is held weakly and is told only if it still exists,
                                  // after the screen has been asked to close.
                                  if (auto target = screen.delegate.lock())
                                    target->didAddManualTemperatureReading();
                                }));
}

}  // namespace vantaline
