/*
 * Runs the form for typing in a blood-oxygen reading, keeps the "%" sign in step with the typing
 * and turns checked input into a stored reading. loadView() creates the views that viewDidLoad()
 * then fills, styles and wires. An edit of the oxygen field first passes
 * textFieldShouldChangeCharactersIn(), which leaves the accepted digits in oxygenInputText, then
 * textFieldDidChange(), which rewrites the field from them. Validation and makeReading() take the
 * oxygen value from those digits. saveAction() validates, builds the reading and passes it to the
 * view model, whose answer closes the screen.
 */
#include "vitals/oxygen/AddManualOxygenViewController.h"

#include <algorithm>
#include <vector>
#include "ui/ControlActions.h"

#include "base/AnalyticsEvents.h"
#include "base/VitalDataCategory.h"
#include "history/HistoryNotesServices.h"
#include "history/ManualEntryForm.h"
#include "platform/ui/FeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "ui/DisplayFormat.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WhileAlive.h"
#include "vitals/oxygen/OxygenManualSave.h"

namespace vantaline {

namespace manualoxygen {

using platform::ui::Rect;

constexpr const char* kScreen = "BP_ADD_MANUAL_READINGS";
// Labels take 35 % of the row, the field the rest.
constexpr manualentry::RowMetrics kRows{0.35, 40, 0, 44, 12};

// Works on its own copy, so the caller's text is unchanged: "98%" gives "98".
std::string withoutPercent(std::string text) {
  std::erase(text, '%');
  return text;
}

// The format with each "%@" replaced by the next value.
std::string filled(const std::string& format, const std::vector<std::string>& values) {
  // With the values 70, %, 100 and %, the format "%@%@ to %@%@" becomes "70% to 100%". Inserted
  // values are not scanned again, a placeholder beyond the last value is copied as it stands, and
  // surplus values are ignored.
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format.compare(i, 2, "%@") == 0 && next < values.size()) {
      out += values[next++];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace manualoxygen

// --- View model

void AddManualOxygenViewModel::save(const BloodOxygen& reading,
                                    std::function<void(bool)> completion) {
  // The callback captures only the completion, not the view model, so it does not depend on the
  // view model still existing when the write ends. An empty completion is allowed.
  saveManualOxygenReading(reading, [completion = std::move(completion)](bool stored) {
    if (completion)
      completion(stored);
    if (stored)
      HistoryNotesServices::shared()->syncVitalData({VitalDataCategory::bloodOxygen}, "POST");
  });
}

// --- Screen

void AddManualOxygenViewController::loadView() {
  auto root = manualentry::makeRootView();
  addDateTimeLabels(*root);
  oxygenLabel = manualentry::addLabel(*root);
  pulseLabel = manualentry::addLabel(*root);
  addDateTimeFields(*root);
  oxygenTextField = manualentry::addField(*root);
  pulseTextField = manualentry::addField(*root);
  addDateTimeErrors(*root);
  oxygenErrorView = manualentry::addErrorView(*root);
  pulseErrorView = manualentry::addErrorView(*root);
  // 375 is only a starting width; viewDidLayoutSubviews() replaces it.
  widthConstraint =
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::width, 375);
  setView(root);
}

void AddManualOxygenViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  titleLabel->setText(localized("oxygen_add_blood_oxygen_reading_label"));
  manualentry::setCancelButton(
      *this, callWhileAlive(sharedOf(*this), &AddManualOxygenViewController::cancelAction));
  manualentry::tintNavigationBar(*this);
  manualentry::onBackgroundTap(
      *this, callWhileAlive(sharedOf(*this), &AddManualOxygenViewController::cancelEdit));
  // The cast gives the braced list one element type, since the date field has a class of its own
  // and the loop needs all entries as TextField pointers.
  for (auto* field : {static_cast<platform::ui::TextField*>(dateTextField.get()),
                      timeTextField.get(), oxygenTextField.get(), pulseTextField.get()}) {
    manualentry::styleField(*field, viewModel.textPadding);
    manualentry::alignToLayoutDirection(*field);
  }
  showMoment();
  // The date field reports through customDelegate, which is why the loop below leaves it out.
  dateTextField->customDelegate = sharedOf(*this);
  for (auto* field : {oxygenTextField.get(), pulseTextField.get(), timeTextField.get()})
    field->setDelegate(std::weak_ptr<platform::ui::TextFieldDelegate>(sharedOf(*this)));
  followEditing({oxygenTextField.get(), pulseTextField.get()});
  oxygenLabel->setText(labelText(localized("def_oxygen")));
  pulseLabel->setText(labelText(localized("def_pulse")));
  oxygenTextField->becomeFirstResponder();
}

void AddManualOxygenViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The button is set anew on each appearance, so its state has to be worked out again from the
  // fields right afterwards.
  saveButton_ = manualentry::setSaveButton(
      *this, callWhileAlive(sharedOf(*this), &AddManualOxygenViewController::saveAction), false);
  updateSaveEnabled();
}

void AddManualOxygenViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const double screenWidth = platform::ui::Screen::main().bounds().width();
  // A 1024-point-wide tablet gives a form of 686.08, so the rows start at 188.96 and are 646.08
  // wide. On a 375-point phone they start at 20 and are 335 wide. The minimum below keeps the form
  // inside a view narrower than the screen.
  widthConstraint->setConstant(mainScreenIsPad() ? 0.67 * screenWidth : screenWidth);
  const double width = std::min(widthConstraint->constant(), view()->bounds().width());
  manualentry::layOutBeside(*titleLabel,
                            {{dateLabel.get(), dateTextField.get(), dateErrorView.get()},
                             {timeLabel.get(), timeTextField.get(), timeErrorView.get()},
                             {oxygenLabel.get(), oxygenTextField.get(), oxygenErrorView.get()},
                             {pulseLabel.get(), pulseTextField.get(), pulseErrorView.get()}},
                            (view()->bounds().width() - width) / 2 + 20, width - 40,
                            manualoxygen::kRows);
}

bool AddManualOxygenViewController::shouldAutorotate() {
  return mainScreenIsPad();
}

void AddManualOxygenViewController::updateSaveEnabled() {
  // There is no button before the first viewWillAppear(), and edits or date changes may ask
  // earlier. The test covers only empty texts; ranges are checked when the user saves.
  if (!saveButton_)
    return;
  manualentry::setSaveEnabled(*this, *saveButton_,
                              !dateTextField->text().empty() && !oxygenTextField->text().empty() &&
                                  !pulseTextField->text().empty());
}

bool AddManualOxygenViewController::textFieldShouldChangeCharactersIn(
    platform::ui::TextField& field,
    platform::ui::TextRange range,
    const std::string& replacement) {
  // The check runs on the text as it would be after the edit. A digit typed behind the sign turns
  // "9%" into "9%8", which is read as "98".
  const std::string stripped =
      manualoxygen::withoutPercent(manualentry::replacedText(field.text(), range, replacement));
  // An empty replacement means a deletion; textFieldDidChange() relies on this to tell deleting
  // from typing.
  oxygenInputLastCharacter = replacement;
  updateSaveEnabled();
  if (stripped.empty())
    return true;
  const auto number = manualentry::wholeNumber(stripped);
  // Only the upper limit applies while typing, because "9" must be let through on the way to "98".
  // A further 5 would make 985, over 100, and is refused.
  const int64_t limit = &field == pulseTextField.get() ? maximumPulse : maximumOxygen;
  if (!number || *number > limit)
    return false;
  if (&field == oxygenTextField.get())
    oxygenInputText = stripped;
  return true;
}

void AddManualOxygenViewController::textFieldDidChange(platform::ui::TextField& field) {
  const bool tracked = &field == oxygenTextField.get() || &field == pulseTextField.get() ||
                       &field == dateTextField.get();
  if (tracked) {
    const std::string text = manualentry::trimmed(field.text());
    ErrorView* error = &field == oxygenTextField.get()  ? oxygenErrorView.get()
                       : &field == pulseTextField.get() ? pulseErrorView.get()
                                                        : dateErrorView.get();
    bool valid = false;
    if (!text.empty()) {
      if (&field == oxygenTextField.get()) {
        // The oxygen text usually carries the sign, so it is removed before the number is read;
        // the pulse text is read as it is.
        const auto value = manualentry::wholeNumber(manualoxygen::withoutPercent(text));
        valid = value && *value >= minimumOxygen && *value <= maximumOxygen;
      } else if (&field == pulseTextField.get()) {
        const auto value = manualentry::wholeNumber(text);
        valid = value && *value >= minimumPulse && *value <= maximumPulse;
      } else {
        valid = validTypedDate().has_value();
      }
    }
    // A date that can be parsed while typing moves the reading's date at once, without waiting for
    // Save.
    if (&field == dateTextField.get())
      if (const auto typed = DateTextField::parseEntryDate(text))
        applyChosenDate(*typed);
    // Typing can only clear an error. A value that is still out of range shows nothing new until
    // validation runs.
    if (valid)
      error->setHidden(true);
    updateSaveEnabled();
  }
  if (&field != oxygenTextField.get() || field.text().empty())
    return;
  // Deleting at the end of "98%" removes just the sign, so the digits are still "98". The last
  // digit is therefore dropped here and the field becomes "9%". The next deletion leaves a single
  // digit and empties the field, so that no lone "%" remains.
  if (oxygenInputLastCharacter.empty()) {
    if (oxygenInputText.size() == 1) {
      oxygenInputText.clear();
      field.setText("");
    } else if (oxygenInputText.size() >= 2) {
      oxygenInputText.pop_back();
      field.setText(oxygenInputText + viewModel.percentageSymbol);
    }
  } else {
    field.setText(oxygenInputText + viewModel.percentageSymbol);
  }
  std::erase(oxygenInputText, '%');
  // The backspace that takes the last digit empties the field only now.
  updateSaveEnabled();
}

void AddManualOxygenViewController::applyChosenDate(platform::Date date) {
  // The time text is copied into selectedTime only when chooseDate() returns true. makeReading()
  // stamps the reading with selectedDate and selectedTime, so the two have to stay in step.
  if (chooseDate(date))
    viewModel.selectedTime = timeTextField->text();
  updateSaveEnabled();
}

void AddManualOxygenViewController::didPressDateSection() {
  // The calendar's callback holds the screen weakly: it does not keep a closed screen alive, and a
  // date that arrives after that is dropped.
  auto weak = weakOf(*this);
  showDateCalendar([weak](platform::Date date, const std::string&) {
    if (auto screen = weak.lock())
      screen->applyChosenDate(date);
  });
}

void AddManualOxygenViewController::didPressTimeSection() {
  showTimeSelection();
}

void AddManualOxygenViewController::timeSelectionView(TimeSelectionView&, platform::Date picked) {
  showPickedTime(picked);
  updateSaveEnabled();
}

bool AddManualOxygenViewController::validateField(platform::ui::TextField& field,
                                                  ErrorView& error) {
  // shared_from_this() requires the field to be owned by a shared_ptr and throws otherwise.
  const auto focus = std::static_pointer_cast<platform::ui::View>(field.shared_from_this());
  if (&field == dateTextField.get())
    return validateDate(focus);
  if (&field == timeTextField.get())
    return validateTime(focus);
  const std::string text = manualentry::trimmed(field.text());
  bool valid = false;
  std::string message;
  if (&field == oxygenTextField.get()) {
    // The number comes from the stored digits, which have no sign; the field's text only decides
    // whether anything was entered.
    const auto value = manualentry::wholeNumber(oxygenInputText);
    valid = !text.empty() && value && *value >= minimumOxygen && *value <= maximumOxygen;
    // Each "%" is passed as a value of its own, so the localized format needs four placeholders to
    // show both limits with their signs.
    message = manualoxygen::filled(
        localized("add_oxygen_error_message"),
        {std::to_string(minimumOxygen), "%", std::to_string(maximumOxygen), "%"});
  } else {
    const auto value = manualentry::wholeNumber(text);
    valid = !text.empty() && value && *value >= minimumPulse && *value <= maximumPulse;
    message = localized("bp_error_message_pulse");
  }
  if (valid) {
    manualentry::hideError(*this, error);
    return true;
  }
  manualentry::showError(*this, error, focus, message);
  return false;
}

bool AddManualOxygenViewController::validateAllFields() {
  // Reset for each pass, so that a second attempt to save can announce its first failure again.
  isErrorAnnouncementDone = false;
  bool valid = validateField(*dateTextField, *dateErrorView);
  // The call stands to the left of "&& valid" so that it runs even after an earlier failure. With
  // the operands swapped, the first invalid field would hide the errors of those after it.
  valid = validateField(*timeTextField, *timeErrorView) && valid;
  valid = validateField(*oxygenTextField, *oxygenErrorView) && valid;
  valid = validateField(*pulseTextField, *pulseErrorView) && valid;
  return valid;
}

// saveAction() also closes the screen through here once a reading is stored, so anything added to
// this method runs after a successful save too.
void AddManualOxygenViewController::cancelAction() {
  analyticsEvents().trackAction("CANCEL_ACTION", manualoxygen::kScreen);
  view()->endEditing(true);
  dismiss(true);
}

BloodOxygen AddManualOxygenViewController::makeReading() const {
  BloodOxygen reading;
  // The fallbacks apply only when a text is not a whole number, which validateAllFields() has
  // ruled out on the way from saveAction(). Called directly on unreadable input, this gives 70 for
  // oxygen and 40 for pulse.
  reading.setOxygenLevel(manualentry::wholeNumber(oxygenInputText).value_or(minimumOxygen));
  reading.setPulse(manualentry::wholeNumber(manualentry::trimmed(pulseTextField->text()))
                       .value_or(minimumPulse));
  reading.setUpdatedTimestamp(
      manualentry::stampManualReading(reading, viewModel.selectedDate, viewModel.selectedTime));
  manualentry::stampUserPlace(reading);
  return reading;
}

void AddManualOxygenViewController::saveAction() {
  analyticsEvents().trackAction("SAVE_ACTION", manualoxygen::kScreen);
  view()->endEditing(true);
  if (!validateAllFields())
    return;
  if (pulseTextField->text().empty())
    return;
  platform::ui::NotificationFeedbackGenerator().notificationOccurred(
      platform::ui::NotificationFeedbackType::success);
  // The reading is built before the write starts, so later edits do not reach it. The callback
  // receives the screen as a parameter and captures nothing itself.
  viewModel.save(makeReading(), manualentry::answerOfSave<AddManualOxygenViewController>(
                                    sharedOf(*this), [](AddManualOxygenViewController& screen) {
                                      // The screen is dismissed before the delegate hears of the
                                      // reading, and the delegate may be null.
                                      screen.cancelAction();
                                      if (screen.delegate)
                                        screen.delegate->manualOxygenReadingSaved();
                                    }));
}

}  // namespace vantaline
