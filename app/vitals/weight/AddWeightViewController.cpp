/*
 * Runs the manual weight form: it builds the date, time and weight fields, checks them during
 * typing and again on save, and hands the result to the view model. The profile's unit shapes the
 * form: for stones a second field takes the pounds, and enteredWeight joins the two. Valid dates,
 * typed or picked, pass through applyChosenDate, and saving uses selectedDate and selectedTime
 * rather than the field texts. loadView must create the controls before viewDidLoad fills them.
 * After a successful save the screen closes, then asks its delegate to reload.
 */
#include "vitals/weight/AddWeightViewController.h"

#include <cmath>
#include "ui/ControlActions.h"

#include "base/AnalyticsEvents.h"
#include "base/AppLanguage.h"
#include "base/units/Util.h"
#include "data/UploadFields.h"
#include "history/ManualEntryForm.h"
#include "platform/ui/FeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/DateHelpers.h"
#include "ui/ErrorView.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WhileAlive.h"
#include "user/NorthAmericaRegion.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"

namespace vantaline {

namespace addweightscreen {

using platform::ui::Rect;

// textFieldShouldReturn uses these tags to tell the two weight fields apart.
constexpr int kWeightTag = 100;
constexpr int kSecondaryTag = 101;

void track(const char* action) {
  analyticsEvents().trackAction(action, AddWeightViewController::screenName);
}

}  // namespace addweightscreen

AddWeightViewController::AddWeightViewController()
    : ManualEntryScreen(static_cast<manualentry::Moment&>(*this)) {
  // The form opens on the present moment, with the day held at its start and the time of day kept
  // separately; saveReading passes them on as two values.
  selectedDate = platform::Calendar::current().startOfDay(platform::Date::now());
  selectedTime = manualentry::deviceTime(platform::Date::now());
}

void AddWeightViewController::loadView() {
  auto root = manualentry::makeRootView();
  addDateTimeLabels(*root);
  addWeightTitleLabel = manualentry::addLabel(*root);
  addDateTimeFields(*root);
  weightTextfield = manualentry::addField(*root);
  weightSecondaryTextField = manualentry::addField<DefaultTextField>(*root);
  weightTextfield->setTag(addweightscreen::kWeightTag);
  weightSecondaryTextField->setTag(addweightscreen::kSecondaryTag);
  weightSecondaryTextField->setPlaceholder(localized("def_lb"));
  addDateTimeErrors(*root);
  weightErrorView = manualentry::addErrorView(*root);
  // These constraints start at 0 and get their margin in viewDidLayoutSubviews, which uses the
  // same margin for the frames it computes.
  spaceConstraints = {
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::leading, 0),
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::trailing, 0)};
  setView(root);
}

void AddWeightViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  manualentry::onBackgroundTap(
      *this, callWhileAlive(sharedOf(*this), &AddWeightViewController::closeKeyboard));
  addWeightTitleLabel->setText(viewModel.weightLabelText());
  dateTextfield->setText(manualentry::entryText(selectedDate));
  dateTextfield->becomeFirstResponder();
  setUpCancelButton();
  setUpFields();
  setUpLabels();
}

void AddWeightViewController::setUpCancelButton() {
  // A tablet held sideways gets a larger Cancel.
  const bool padLandscape = mainScreenIsPad() && Utilities::isLandscape();
  manualentry::setCancelButton(
      *this, callWhileAlive(sharedOf(*this), &AddWeightViewController::cancelAction),
      padLandscape ? 16 : 15);
}

void AddWeightViewController::setUpFields() {
  weightSecondaryTextField->setHidden(true);
  // Without a profile unit both branches are passed over: the pounds field stays hidden and the
  // weight field keeps the keyboard type it already had.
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
                      static_cast<platform::ui::TextField*>(weightSecondaryTextField.get())})
    manualentry::styleField(*field, textPadding);
  dateTextfield->setText(manualentry::entryText(selectedDate));
  // The initial and current values start out equal, so an untouched form holds no difference
  // between them.
  viewModel.initialSelectedDate = viewModel.currentSelectedDate = dateTextfield->text();
  timeTextField->setText(manualentry::displayedTime(platform::Date::now()));
  viewModel.initialSelectedTime = viewModel.currentSelectedTime = timeTextField->text();
  dateTextfield->customDelegate = sharedOf(*this);
  // The date field reports through its own customDelegate, while the other three share this
  // general text field delegate. It is held weakly, so the fields do not keep the screen alive.
  auto delegate = std::weak_ptr<platform::ui::TextFieldDelegate>(sharedOf(*this));
  weightTextfield->setDelegate(delegate);
  weightSecondaryTextField->setDelegate(delegate);
  timeTextField->setDelegate(delegate);
  if (previousWeightReadingAvailable) {
    const double v = *previousWeightReadingAvailable;
    // For stones the previous weight is taken as pounds and goes through kilograms to be split:
    // 150 pounds show as 10 and 10, since 10 * 14 + 10 = 150. In the other branch the number is
    // shown unconverted, so it must already be in the displayed unit.
    if (unit && *unit == "st") {
      // Both parts to 1 decimal, pounds that round up to 14 carried into a stone, as the
      // dashboard shows the same weight.
      const auto [stones, pounds] =
          HistroyWeightCellViewModel::stonesAndPounds(Util::conversionLbsKg(static_cast<float>(v)));
      auto part = [](double value) {
        return decimalFormatted(shortestDecimalText(value)).value_or("");
      };
      weightTextfield->setText(part(stones));
      weightSecondaryTextField->setText(part(pounds));
    } else {
      weightTextfield->setText(AddWeightViewModel::localeNumber(v));
    }
    // The view model keeps the full value, not the rounded text shown in the fields.
    viewModel.initialSelectedWeight = viewModel.currentSelectedWeight = v;
  }
}

void AddWeightViewController::setUpLabels() {
  dateLabel->setText(localized("def_date_label") + ": ");
  timeLabel->setText(localized("def_time_label") + ": ");
  titleLabel->setText(localized("weight_add_weight_reading_title"));
  for (auto* field : {static_cast<platform::ui::TextField*>(dateTextfield.get()),
                      timeTextField.get(), weightTextfield.get()})
    manualentry::alignToLayoutDirection(*field);
}

void AddWeightViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setUpSaveButton();
}

void AddWeightViewController::setUpSaveButton() {
  // The button is set up again at each appearance, with its state taken from the weight text, so a
  // prefilled weight can be saved without typing.
  saveButton_ = manualentry::setSaveButton(
      *this, callWhileAlive(sharedOf(*this), &AddWeightViewController::saveAction),
      !weightTextfield->text().empty());
}

void AddWeightViewController::setSaveEnabled(bool enabled) {
  // There is no button until the first viewWillAppear; an earlier call does nothing, and
  // setUpSaveButton then works out the state itself.
  if (saveButton_)
    manualentry::setSaveEnabled(*this, *saveButton_, enabled);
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
  // With a view 375 wide and margin 0 the content starts at 20 and is 335 wide. For stones each
  // half is 335 / 2 - 4 = 163.5 wide and the pounds field starts at 191.5, which leaves a gap of
  // 8.
  const double inner = view()->bounds().width() - 2 * margin - 40;
  double y = 24;
  titleLabel->setFrame(Rect(left, y, inner, 30));
  y += 50;
  struct Row {
    platform::ui::Label* label;
    platform::ui::TextField* field;
    ErrorView* error;
  };
  // Rows are stacked by a running y, so a visible error pushes down what follows. The first label
  // sits at 74 and its field at 100; the next row starts at 156, or at 216 when an error takes 60
  // more.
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
  // The field still holds its old text at this point, so the text after the edit is built here:
  // "72.5" with the range 3, 1 replaced by "8" gives "72.8".
  const std::string& current = field.text();
  // The location is tested before it is subtracted, so the unsigned difference cannot wrap, and
  // the replace below cannot throw for a position past the end.
  if (current.empty() || range.location > current.size() ||
      range.length > current.size() - range.location) {
    if (&field == weightTextfield.get())
      setSaveEnabled(!replacement.empty() && !dateTextfield->text().empty());
    return true;
  }
  std::string text = current;
  text.replace(range.location, range.length, replacement);
  // Save depends on the main weight field and the date; edits in the pounds field leave it as it
  // is.
  if (&field == weightTextfield.get())
    setSaveEnabled(!text.empty() && !dateTextfield->text().empty());
  viewModel.currentSelectedWeight = decimalDoubleValue(text);
  return AddWeightViewModel::isValidNumber(
      text, viewModel.weightUnit.second == UnitType::kilogram ? 2 : 1);
}

void AddWeightViewController::dateTextFieldDidChange(DateTextField&) {
  // The call also updates the Save button and stores a valid date. An invalid date leaves the
  // error view unchanged.
  if (dateTextChanged())
    dateErrorView->setHidden(true);
}

void AddWeightViewController::timeSelectionView(TimeSelectionView&, platform::Date picked) {
  showPickedTime(picked);
  viewModel.currentSelectedTime = selectedTime;
}

// --- Dates

bool AddWeightViewController::validateDate(const std::string& text, bool) {
  // This does more than check: a valid text also becomes the chosen date and the view model's
  // current one, while an invalid text changes neither. The region argument is not used.
  const auto date = manualentry::validEntryDate(text);
  if (!date)
    return false;
  applyChosenDate(*date);
  viewModel.currentSelectedDate = text;
  return true;
}

void AddWeightViewController::applyChosenDate(platform::Date date) {
  if (chooseDate(date))
    viewModel.currentSelectedTime = selectedTime;
}

std::optional<std::string> AddWeightViewController::dateErrorMessage() {
  // Trimming only decides whether the field counts as empty, which has its own message;
  // validateDate gets the text as typed.
  const std::string text = manualentry::trimmed(dateTextfield->text());
  if (text.empty())
    return localized("add_reading_enter_date_validation_message");
  if (validateDate(dateTextfield->text(), isNorthAmericaRegion())) {
    dateErrorView->setHidden(true);
    return std::nullopt;
  }
  return localized("add_reading_re_enter_date_validation_message");
}

bool AddWeightViewController::dateTextChanged() {
  const std::string text = manualentry::trimmed(dateTextfield->text());
  // Save needs a weight whatever the date: a day picked after the weight was cleared keeps it
  // disabled.
  setSaveEnabled(!text.empty() && !weightTextfield->text().empty());
  // An empty text stops here without reaching validateDate, so clearing the field keeps the last
  // valid date in selectedDate.
  return !text.empty() && validateDate(dateTextfield->text(), isNorthAmericaRegion());
}

void AddWeightViewController::showCalendar() {
  // The calendar's callbacks hold the screen weakly and do nothing once it is gone. The first
  // applies the picked day; the second reads the date field again, which also refreshes the Save
  // button.
  auto weak = weakOf(*this);
  showDateCalendar(
      [weak](platform::Date date, const std::string&) {
        if (auto screen = weak.lock())
          screen->applyChosenDate(date);
      },
      [weak] {
        auto screen = weak.lock();
        if (screen && screen->dateTextChanged())
          screen->dateErrorView->setHidden(true);
      });
}

// --- Validation and save

std::optional<double> AddWeightViewController::enteredWeight(bool forValidation) const {
  // Both uses read the same fields but treat a missing number differently. Validation gets 0, so
  // the range check has a value to judge; saving a single-field weight gets no value, which
  // saveReading turns into an error. For stones the result is in pounds, otherwise in the unit
  // typed.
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
  // Old errors are hidden first, so a corrected field does not keep its message from the previous
  // attempt.
  for (auto* error : {dateErrorView.get(), timeErrorView.get(), weightErrorView.get()})
    error->setHidden(true);
  isErrorAnnouncementDone = false;
  bool valid = true;
  // A failed date check does not return early, so date, time and weight errors can show together
  // after one tap. The check also stores a valid typed date, which saveReading relies on.
  if (auto message = dateErrorMessage()) {
    manualentry::showError(*this, *dateErrorView, dateTextfield, *message);
    valid = false;
  }
  if (timeTextField->text().empty()) {
    manualentry::showError(*this, *timeErrorView, timeTextField,
                           localized("def_add_reading_enter_time_validation_message"));
    valid = false;
  }
  const auto unit = AddWeightViewModel::profileUnit();
  // With no profile unit there is no range to check against; saveReading still requires a weight
  // above 0.
  if (!unit)
    return valid;
  if (auto message = AddWeightViewModel::validateWeight(*unit, enteredWeight(true).value_or(0))) {
    manualentry::showError(*this, *weightErrorView, weightTextfield, *message);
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
    // The date text is rebuilt from selectedDate in the format of the app's language and region,
    // so it does not depend on how the user typed it.
    const std::string dateText =
        numericDateString(selectedDate, appLocalizedLanguage(), isNorthAmericaRegion());
    saved = viewModel.saveWeight(dateText, selectedTime, *weight);
  }
  // A missing weight, one of 0 or less, and a refusal by the view model end in the same message,
  // and the form stays open with its input.
  if (!saved) {
    isErrorAnnouncementDone = false;
    manualentry::showError(*this, *weightErrorView, weightTextfield,
                           localized("add_weight_error_message"));
    return;
  }
  platform::ui::NotificationFeedbackGenerator().notificationOccurred(
      platform::ui::NotificationFeedbackType::success);
  // The delegate is told only after the closing has finished, and only if the screen still exists
  // then; the weak reference keeps the completion from extending its life.
  auto weak = weakOf(*this);
  dismiss(true, [weak] {
    auto screen = weak.lock();
    if (screen && screen->delegate)
      screen->delegate->reloadWeightAfterManualEntry();
  });
}

}  // namespace vantaline
