/*
 * Runs the manual blood-pressure entry screen: builds its views in code, checks what is typed and
 * stores one reading for each completed save. fieldOf() ties a text field to its error view,
 * bounds and message, and both the check while typing and the check on save go through it. Typed
 * and picked dates meet in applyChosenDate(), picked times in timeChosen(). A save runs from
 * saveAction() through validateAllFields() and makeReading() to the write, whose result comes back
 * to readingSaved().
 */
#include "vitals/bloodpressure/dashboard/AddReadingViewController.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include "ui/ControlActions.h"

#include "base/AnalyticsEvents.h"
#include "base/VitalDataCategory.h"
#include "history/HistoryNotesServices.h"
#include "history/ManualEntryForm.h"
#include "platform/foundation/TextCase.h"
#include "platform/ui/Button.h"
#include "platform/ui/FeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "ui/DisplayFormat.h"
#include "ui/ErrorView.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WhileAlive.h"
#include "vitals/bloodpressure/dashboard/TypedReadingSave.h"

namespace vantaline {

// One checked field: its text field, error view, bounds (none for date and time) and message.
struct AddReadingViewController::Field {
  // The pointers borrow views that the controller owns, so a Field is made for one check and not
  // kept.
  platform::ui::TextField* text;
  ErrorView* error;
  // Both ends are allowed values. isValid() takes the presence of bounds as the sign that the text
  // must be a whole number.
  std::optional<std::pair<int64_t, int64_t>> bounds;
  const char* messageKey;
};

namespace addreading {

using platform::ui::Rect;

// Labels of two lines take 40 % of the row, the field the rest, two points lower.
constexpr manualentry::RowMetrics kRows{0.4, 44, 2, 48, 10};

// Each word's first letter upper case, the rest lower case.
std::string capitalizedEachWord(const std::string& text) {
  // Works on UTF-8 bytes and splits at spaces: "upper NUMBER" becomes "Upper Number", and a run of
  // several spaces is kept as it is.
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    // For the last word find() gives npos, which the minimum turns into the end of the text.
    const size_t wordEnd = std::min(text.find(' ', i), text.size());
    if (wordEnd > i) {
      const unsigned char lead = static_cast<unsigned char>(text[i]);
      // The lead byte tells how many bytes the first letter has, so a letter such as "é" (0xC3
      // 0xA9) goes to uppercased() whole, as 2 bytes, and is not cut in half. The minimum below
      // keeps a sequence broken off at the end of a word from reaching into the next one.
      const size_t first = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      const size_t split = std::min(i + first, wordEnd);
      out += platform::uppercased(std::string_view(text).substr(i, split - i));
      out += platform::lowercased(std::string_view(text).substr(split, wordEnd - split));
    }
    // The space is put back only where one was found, so the result gains none at the end. After
    // the last word i passes the size and the loop stops.
    if (wordEnd < text.size())
      out += ' ';
    i = wordEnd + 1;
  }
  return out;
}

}  // namespace addreading

AddReadingViewController::AddReadingViewController()
    : ManualEntryScreen(static_cast<manualentry::Moment&>(*this)) {}

void AddReadingViewController::loadView() {
  auto root = manualentry::makeRootView();
  auto makeLabel = [&](double size) {
    auto label = manualentry::addLabel(*root, size);
    // Zero means no limit on lines, so the two-line labels and long translations wrap instead of
    // being cut off.
    label->setNumberOfLines(0);
    return label;
  };
  addDateTimeLabels(*root);
  for (auto* label : {titleLabel.get(), dateLabel.get(), timeLabel.get()})
    label->setNumberOfLines(0);
  systolicLabel = makeLabel(15);
  diastolicLabel = makeLabel(15);
  pulseLabel = makeLabel(15);
  dateFieldBackButton = std::make_shared<platform::ui::Button>();
  timeFieldBackButton = std::make_shared<platform::ui::Button>();
  root->addSubview(dateFieldBackButton);
  root->addSubview(timeFieldBackButton);
  addDateTimeFields(*root);
  systolicTextField = manualentry::addField(*root);
  diastolicTextField = manualentry::addField(*root);
  pulseTextField = manualentry::addField(*root);
  // The time is only picked: its button lies over the field.
  timeTextField->setUserInteractionEnabled(false);
  addDateTimeErrors(*root);
  for (auto* error : {&systolicErrorView, &diastolicErrorView, &pulseErrorView})
    *error = manualentry::addErrorView(*root);
  for (auto* error :
       {&dateErrorView, &timeErrorView, &systolicErrorView, &diastolicErrorView, &pulseErrorView})
    (*error)->errorLabel->setNumberOfLines(0);
  // Only a starting width: viewDidLayoutSubviews() sets the constant anew at each layout.
  widthConstraint =
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::width, 375);
  setView(root);
}

void AddReadingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  titleLabel->setText(localized("bp_add_blood_pressure_reading_label"));
  systolicLabel->setText(
      localized("def_systolic") + "\n" +
      labelText(addreading::capitalizedEachWord(localized("understand_reading_upper_number"))));
  diastolicLabel->setText(
      localized("def_diastolic") + "\n" +
      labelText(addreading::capitalizedEachWord(localized("understand_reading_lower_number"))));
  pulseLabel->setText(labelText(localized("def_pulse")));
  for (auto* label : {titleLabel.get(), dateLabel.get(), timeLabel.get(), systolicLabel.get(),
                      diastolicLabel.get(), pulseLabel.get()})
    setLocalizedTextAlignment(*label, platform::ui::TextAlignment::left);
  dateFieldBackButton->isAccessibilityElement = false;
  timeFieldBackButton->isAccessibilityElement = false;

  // The handlers are stored by the screen's own controls, so a strong capture of the screen in
  // them would form a cycle and keep it from being freed. callWhileAlive() is used for that reason
  // here and for the handlers below.
  manualentry::setCancelButton(
      *this, callWhileAlive(sharedOf(*this), &AddReadingViewController::cancelAction));
  manualentry::tintNavigationBar(*this);
  manualentry::onBackgroundTap(
      *this, callWhileAlive(sharedOf(*this), &AddReadingViewController::cancelEdit));
  const auto pickDate =
      callWhileAlive(sharedOf(*this), &AddReadingViewController::didPressDateSection);
  const auto pickTime =
      callWhileAlive(sharedOf(*this), &AddReadingViewController::didPressTimeSection);
  dateFieldBackButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                                 [pickDate](auto&) { pickDate(); });
  timeFieldBackButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                                 [pickTime](auto&) { pickTime(); });

  for (auto* field :
       {static_cast<platform::ui::TextField*>(dateTextField.get()), timeTextField.get(),
        systolicTextField.get(), diastolicTextField.get(), pulseTextField.get()}) {
    manualentry::styleField(*field, textPadding);
    manualentry::alignToLayoutDirection(*field);
  }
  // Has to come before the four copies below, which read the starting date and time back from the
  // text fields.
  showMoment();
  initialSelectedDate = currentSelectedDate = dateTextField->text();
  initialSelectedTime = currentSelectedTime = timeTextField->text();
  systolicTextField->becomeFirstResponder();
  dateTextField->customDelegate = sharedOf(*this);
  // Only the number fields report to textFieldShouldChangeCharactersIn(). The date field has its
  // own delegate hook, and the time is not typed.
  for (auto* field : {systolicTextField.get(), diastolicTextField.get(), pulseTextField.get()})
    field->setDelegate(std::weak_ptr<platform::ui::TextFieldDelegate>(sharedOf(*this)));
  followEditing({systolicTextField.get(), diastolicTextField.get(), pulseTextField.get()});
}

void AddReadingViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  saveButton_ = manualentry::setSaveButton(
      *this, callWhileAlive(sharedOf(*this), &AddReadingViewController::saveAction), false);
}

void AddReadingViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  using addreading::Rect;
  const double screenWidth = platform::ui::Screen::main().bounds().width();
  widthConstraint->setConstant(mainScreenIsPad() ? 0.67 * screenWidth : screenWidth);
  // The view can be narrower than the screen, as in iPad multitasking, so the smaller width wins.
  // With a 1000-point iPad screen and a 500-point view, 670 gives way to 500, left is 20 and inner
  // is 460.
  const double width = std::min(widthConstraint->constant(), view()->bounds().width());
  const double left = (view()->bounds().width() - width) / 2 + 20;
  const double inner = width - 40;
  manualentry::layOutBeside(
      *titleLabel,
      {{dateLabel.get(), dateTextField.get(), dateErrorView.get()},
       {timeLabel.get(), timeTextField.get(), timeErrorView.get()},
       {systolicLabel.get(), systolicTextField.get(), systolicErrorView.get()},
       {diastolicLabel.get(), diastolicTextField.get(), diastolicErrorView.get()},
       {pulseLabel.get(), pulseTextField.get(), pulseErrorView.get()}},
      left, inner, addreading::kRows);
  // The date's and the time's buttons lie over the end of their fields.
  using ButtonOver = std::pair<platform::ui::Button*, platform::ui::TextField*>;
  // Runs after layOutBeside(), because the buttons are placed from the frames the fields have just
  // been given.
  for (const auto& [button, field] : {ButtonOver{dateFieldBackButton.get(), dateTextField.get()},
                                      ButtonOver{timeFieldBackButton.get(), timeTextField.get()}}) {
    const double fieldWidth = field->frame().width();
    // With an inner width of 350 the button is 52.5 wide. On a field 210 wide it covers 157.5 to
    // 210, or 0 to 52.5 when the layout runs right to left.
    const Rect end = mirroredForLayoutDirection(
        Rect(fieldWidth - inner * 0.15, 0, inner * 0.15, 40), fieldWidth);
    button->setFrame(Rect(field->frame().origin.x + end.origin.x, field->frame().origin.y,
                          end.width(), end.height()));
  }
}

bool AddReadingViewController::shouldAutorotate() {
  return mainScreenIsPad();
}

// --- Fields

std::optional<AddReadingViewController::Field> AddReadingViewController::fieldOf(
    const platform::ui::TextField& field) const {
  // Fields are told apart by address. A field that is none of the five gives no value, which
  // textFieldDidChange() ignores.
  Field found;
  if (&field == dateTextField.get())
    found = {dateTextField.get(), dateErrorView.get(), std::nullopt,
             "add_reading_re_enter_date_validation_message"};
  else if (&field == timeTextField.get())
    found = {timeTextField.get(), timeErrorView.get(), std::nullopt,
             "def_add_reading_enter_time_validation_message"};
  else if (&field == systolicTextField.get())
    found = {systolicTextField.get(), systolicErrorView.get(),
             std::pair{minimumSystolic, maximumSystolic}, "bp_error_message_systolic"};
  else if (&field == diastolicTextField.get())
    found = {diastolicTextField.get(), diastolicErrorView.get(),
             std::pair{minimumDiastolic, maximumDiastolic}, "bp_error_message_diastolic"};
  else if (&field == pulseTextField.get())
    found = {pulseTextField.get(), pulseErrorView.get(), std::pair{minimumPulse, maximumPulse},
             "bp_error_message_pulse"};
  else
    return std::nullopt;
  return found;
}

// Whether a field's non-empty text passes; a valid typed date becomes the chosen date.
bool AddReadingViewController::isValid(const Field& field) const {
  const std::string text = manualentry::trimmed(field.text->text());
  // Text of spaces alone counts as empty and fails for all fields, the time included.
  if (text.empty())
    return false;
  if (field.bounds) {
    const auto number = manualentry::wholeNumber(text);
    return number && *number >= field.bounds->first && *number <= field.bounds->second;
  }
  // The time comes from the picker, so being non-empty is enough.
  if (field.text != dateTextField.get())
    return true;
  // This only tests the date; textFieldDidChange() and validate() then hand it to
  // applyChosenDate().
  return manualentry::validEntryDate(text).has_value();
}

bool AddReadingViewController::areAllFieldsFilled() const {
  // Asks only whether there is text, not whether it is in range, so Save can be enabled with a
  // value that validateAllFields() then rejects. The time is left out because it is picked, not
  // typed.
  return !dateTextField->text().empty() && !systolicTextField->text().empty() &&
         !diastolicTextField->text().empty() && !pulseTextField->text().empty();
}

void AddReadingViewController::updateSaveButton() {
  // There is no button before viewWillAppear() has made one, while viewDidLoad() already starts
  // editing.
  if (saveButton_)
    manualentry::setSaveEnabled(*this, *saveButton_, areAllFieldsFilled());
}

bool AddReadingViewController::textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                                                 platform::ui::TextRange range,
                                                                 const std::string& replacement) {
  const std::string proposed = manualentry::replacedText(field.text(), range, replacement);
  updateSaveButton();
  // Clearing the field must stay possible, and an empty text is let through before the number
  // check could refuse it.
  if (proposed.empty())
    return true;
  const auto number = manualentry::wholeNumber(proposed);
  if (!number)
    return false;
  // Only the upper bound is enforced while typing, because the first digits of a valid value can
  // lie below the minimum: "1" and "12" have to pass on the way to "120". The minimum is checked
  // by isValid().
  const int64_t cap = &field == diastolicTextField.get() ? maximumDiastolic
                      : &field == pulseTextField.get()   ? maximumPulse
                                                         : maximumSystolic;
  return *number <= cap;
}

void AddReadingViewController::textFieldDidChange(platform::ui::TextField& field) {
  const auto checked = fieldOf(field);
  // The time has no typed text to follow.
  if (!checked || checked->text == timeTextField.get())
    return;
  const Field& copy = *checked;
  // Typing can clear an error but not raise one, so a half-typed value is not marked as wrong;
  // errors appear when validate() runs on save.
  if (isValid(copy)) {
    if (copy.text == dateTextField.get())
      applyChosenDate(*DateTextField::parseEntryDate(manualentry::trimmed(field.text())),
                      field.text());
    copy.error->setHidden(true);
    // The hidden error view changes the height of its row, so the rows have to be placed again.
    view()->setNeedsLayout();
  }
  updateSaveButton();
}

// --- Date and time

void AddReadingViewController::applyChosenDate(platform::Date date, const std::string& text) {
  currentSelectedDate = text;
  // When chooseDate() reports true, the time is read back from its field, so both stored copies
  // match what the user sees.
  if (chooseDate(date))
    currentSelectedTime = selectedTime = timeTextField->text();
  updateSaveButton();
}

void AddReadingViewController::didPressDateSection() {
  analyticsEvents().trackAction("SELECT_DATE_ACTION", screenName);
  // The calendar's callback holds the screen weakly: a date chosen after the screen has gone is
  // dropped.
  auto weak = weakOf(*this);
  showDateCalendar([weak](platform::Date date, const std::string& previousText) {
    if (auto screen = weak.lock())
      screen->applyChosenDate(date, previousText);
  });
}

void AddReadingViewController::didPressTimeSection() {
  analyticsEvents().trackAction("SELECT_TIME_ACTION", screenName);
  showTimeSelection();
}

void AddReadingViewController::timeSelectionView(TimeSelectionView&, platform::Date didSelect) {
  timeChosen(didSelect);
}

void AddReadingViewController::timeChosen(platform::Date time) {
  showPickedTime(time);
  // Copies selectedTime, so it must follow showPickedTime(), which is what receives the new time.
  currentSelectedTime = selectedTime;
  updateSaveButton();
}

// --- Checks

void AddReadingViewController::showError(const Field& field) {
  manualentry::showError(
      *this, *field.error,
      std::static_pointer_cast<platform::ui::View>(field.text->shared_from_this()),
      localized(field.messageKey));
}

bool AddReadingViewController::validate(const Field& field) {
  // An empty date has its own message and a quiet error. It is caught before isValid(), which
  // would also fail it but lead to the message for a wrong date.
  if (field.text == dateTextField.get() && manualentry::trimmed(field.text->text()).empty()) {
    manualentry::showQuietError(*this, *field.error,
                                localized("add_reading_enter_date_validation_message"));
    return false;
  }
  if (!isValid(field)) {
    showError(field);
    return false;
  }
  // makeReading() takes the date from selectedDate, not from the field, so the text that passed is
  // applied once more before the reading is built.
  if (field.text == dateTextField.get())
    applyChosenDate(*DateTextField::parseEntryDate(manualentry::trimmed(field.text->text())),
                    field.text->text());
  manualentry::hideError(*this, *field.error);
  return true;
}

bool AddReadingViewController::validateAllFields() {
  isErrorAnnouncementDone = false;
  bool valid = true;
  for (auto* text :
       {static_cast<platform::ui::TextField*>(dateTextField.get()), timeTextField.get(),
        systolicTextField.get(), diastolicTextField.get(), pulseTextField.get()}) {
    const Field field = *fieldOf(*text);
    // validate() stands on the left of && so that it runs for each field. The other way round, a
    // wrong date would stop the checks, and a wrong pulse would show its error only on the next
    // save.
    valid = validate(field) && valid;
  }
  return valid;
}

// --- Save

BloodPressure AddReadingViewController::makeReading() const {
  BloodPressure reading;
  const auto number = [](const platform::ui::TextField& field) {
    // The fallback of 0 only satisfies the type here: saveAction() builds the reading after
    // validateAllFields() has passed, and that demands a whole number in each of these fields.
    return manualentry::wholeNumber(manualentry::trimmed(field.text())).value_or(0);
  };
  reading.setSystolic(number(*systolicTextField));
  reading.setDiastolic(number(*diastolicTextField));
  reading.setPulse(number(*pulseTextField));

  reading.setUpdatedTimestamp(manualentry::stampManualReading(reading, selectedDate, selectedTime));
  manualentry::stampUserPlace(reading);
  return reading;
}

void AddReadingViewController::saveAction() {
  // The reading of an earlier tap is still being written: one entry stores one reading.
  if (isSaving_)
    return;
  analyticsEvents().trackAction("SAVE_ACTION", screenName);
  // Ends editing before the check, so that validation sees the text as the fields finally hold it.
  view()->endEditing(true);
  if (!validateAllFields())
    return;
  // Set only once the fields have passed; set earlier, a failed check would leave it true and
  // block all later saves.
  isSaving_ = true;
  auto weak = weakOf(*this);
  saveTypedReading(makeReading(), [weak](bool stored) {
    // The write can finish after the screen is gone; its result is then ignored.
    if (auto screen = weak.lock())
      screen->readingSaved(stored);
  });
}

void AddReadingViewController::readingSaved(bool stored) {
  // Cleared for both results: after a failed write the screen stays open with its values, and Save
  // can be tapped again.
  isSaving_ = false;
  if (!stored)
    return;
  platform::ui::NotificationFeedbackGenerator().notificationOccurred(
      platform::ui::NotificationFeedbackType::success);
  cancelAction();
  // The listener is held weakly, so a presenter that has gone is skipped while the sync below
  // still runs.
  if (auto listener = delegate.lock())
    listener->didAddReading();
  HistoryNotesServices::shared()->syncVitalData({VitalDataCategory::bloodPressure}, "POST");
}

void AddReadingViewController::cancelAction() {
  analyticsEvents().trackAction("CANCEL_ACTION", screenName);
  view()->endEditing(true);
  dismiss(true);
}

}  // namespace vantaline
