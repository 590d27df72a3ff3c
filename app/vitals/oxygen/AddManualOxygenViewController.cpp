#include "vitals/oxygen/AddManualOxygenViewController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/AnalyticsEvents.h"
#include "base/AppLanguage.h"
#include "base/DaylightSavingAdjustedGMTOffset.h"
#include "base/UserLocation.h"
#include "base/VitalDataCategory.h"
#include "history/CalendarView.h"
#include "history/HistoryNotesServices.h"
#include "platform/dispatch/Clock.h"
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
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/DateHelpers.h"
#include "ui/ErrorView.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/NorthAmericaRegion.h"
#include "user/UserProfileManager.h"
#include "vitals/oxygen/OxygenManualSave.h"

namespace vantaline {

namespace manualoxygen {

using platform::ui::Rect;

constexpr const char* kScreen = "BP_ADD_MANUAL_READINGS";

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string withoutPercent(std::string text) {
  std::erase(text, '%');
  return text;
}

// A whole decimal number, an optional sign allowed.
std::optional<int64_t> wholeNumber(const std::string& text) {
  if (text.empty())
    return std::nullopt;
  size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (i == text.size() || text.size() - i > 9)
    return std::nullopt;
  for (size_t j = i; j < text.size(); ++j)
    if (text[j] < '0' || text[j] > '9')
      return std::nullopt;
  return std::stoll(text);
}

bool isPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

// The format with each "%@" replaced by the next value.
std::string filled(const std::string& format, const std::vector<std::string>& values) {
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

// The date as the date field's entry format writes it (the region's order, the user's locale).
std::string entryText(platform::Date date) {
  return DateTextField::entryFormatter(DateTextField::isMonthFirstRegion(), userLocaleIdentifier())
      ->string(date);
}

std::string shortTimeString(platform::Date date) {
  return formattedDate(date, Utilities::localizedTimeFormat());
}

}  // namespace manualoxygen

// --- View model

AddManualOxygenViewModel::AddManualOxygenViewModel()
    : selectedDate(platform::Date::now()),
      selectedTime(manualoxygen::shortTimeString(selectedDate)) {}

void AddManualOxygenViewModel::save(const BloodOxygen& reading,
                                    std::function<void(bool)> completion) {
  saveManualOxygenReading(reading, [completion = std::move(completion)](bool stored) {
    if (completion)
      completion(stored);
    if (stored)
      HistoryNotesServices::shared()->syncVitalData({VitalDataCategory::bloodOxygen}, "POST");
  });
}

// --- Screen

std::shared_ptr<AddManualOxygenViewController> AddManualOxygenViewController::self() {
  return std::dynamic_pointer_cast<AddManualOxygenViewController>(shared_from_this());
}

void AddManualOxygenViewController::loadView() {
  using manualoxygen::Rect;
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
  oxygenLabel = label();
  pulseLabel = label();
  dateTextField = std::make_shared<DateTextField>(Rect(0, 0, 200, 40));
  timeTextField = std::make_shared<platform::ui::TextField>(Rect(0, 0, 200, 40));
  oxygenTextField = std::make_shared<platform::ui::TextField>(Rect(0, 0, 200, 40));
  pulseTextField = std::make_shared<platform::ui::TextField>(Rect(0, 0, 200, 40));
  dateErrorView = ErrorView::create();
  timeErrorView = ErrorView::create();
  oxygenErrorView = ErrorView::create();
  pulseErrorView = ErrorView::create();
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           dateTextField, timeTextField, oxygenTextField, pulseTextField, dateErrorView,
           timeErrorView, oxygenErrorView, pulseErrorView})
    root->addSubview(view);
  for (auto* error :
       {dateErrorView.get(), timeErrorView.get(), oxygenErrorView.get(), pulseErrorView.get()})
    error->setHidden(true);
  widthConstraint =
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::width, 375);
  setView(root);
}

void AddManualOxygenViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  titleLabel->setText(localized("oxygen_add_blood_oxygen_reading_label"));
  std::weak_ptr<AddManualOxygenViewController> weak = self();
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
                      timeTextField.get(), oxygenTextField.get(), pulseTextField.get()}) {
    field->leftView = std::make_shared<platform::ui::View>(
        manualoxygen::Rect(0, 0, viewModel.textPadding, field->frame().height()));
    field->setFont(appFont(FontStyle::light, 15));
    field->textAlignment =
        rightToLeft ? platform::ui::TextAlignment::right : platform::ui::TextAlignment::left;
    field->layer()->borderWidth = 1;
    field->layer()->borderColor = colorFromHexString("#C9CBCF", 1);
  }
  dateTextField->setText(manualoxygen::entryText(viewModel.selectedDate));
  timeTextField->setText(currentTimeText());
  dateTextField->customDelegate = self();
  for (auto* field : {oxygenTextField.get(), pulseTextField.get(), timeTextField.get()})
    field->setDelegate(std::weak_ptr<platform::ui::TextFieldDelegate>(self()));
  for (auto* field : {static_cast<platform::ui::TextField*>(dateTextField.get()),
                      oxygenTextField.get(), pulseTextField.get()})
    field->addTarget(platform::ui::ControlEvent::editingChanged, [weak](platform::ui::Control& c) {
      if (auto screen = weak.lock())
        screen->textFieldDidChange(static_cast<platform::ui::TextField&>(c));
    });
  dateLabel->setText(localized("def_date_label") + " :");
  timeLabel->setText(localized("def_time_label") + " :");
  oxygenLabel->setText(localized("def_oxygen") + " :");
  pulseLabel->setText(localized("def_pulse") + " :");
  oxygenTextField->becomeFirstResponder();
}

void AddManualOxygenViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  std::weak_ptr<AddManualOxygenViewController> weak = self();
  saveButton_ = barButtonItem(localized("def_save"), appFont(FontStyle::bold, 15),
                              colorFromHexString("#0168B5", 1), [weak] {
                                if (auto screen = weak.lock())
                                  screen->saveAction();
                              });
  saveButton_->isEnabled = false;
  navigationItem().setRightBarButtonItem(saveButton_);
  updateSaveEnabled();
}

void AddManualOxygenViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  using manualoxygen::Rect;
  const double screenWidth = platform::ui::Screen::main().bounds().width();
  widthConstraint->setConstant(manualoxygen::isPad() ? 0.67 * screenWidth : screenWidth);
  const double width = std::min(widthConstraint->constant(), view()->bounds().width());
  const double left = (view()->bounds().width() - width) / 2 + 20;
  const double inner = width - 40;
  double y = 24;
  titleLabel->setFrame(Rect(left, y, inner, 30));
  y += 50;
  struct Row {
    platform::ui::Label* label;
    platform::ui::TextField* field;
    ErrorView* error;
  };
  for (const Row& row : {Row{dateLabel.get(), dateTextField.get(), dateErrorView.get()},
                         Row{timeLabel.get(), timeTextField.get(), timeErrorView.get()},
                         Row{oxygenLabel.get(), oxygenTextField.get(), oxygenErrorView.get()},
                         Row{pulseLabel.get(), pulseTextField.get(), pulseErrorView.get()}}) {
    row.label->setFrame(Rect(left, y, inner * 0.35, 40));
    row.field->setFrame(Rect(left + inner * 0.35, y, inner * 0.65, 40));
    y += 44;
    if (!row.error->isHidden()) {
      row.error->errorLabel->setNumberOfLines(0);
      row.error->setFrame(Rect(left + inner * 0.35, y, inner * 0.65, 56));
      y += 60;
    }
    y += 12;
  }
}

bool AddManualOxygenViewController::shouldAutorotate() {
  return manualoxygen::isPad();
}

std::string AddManualOxygenViewController::currentTimeText() const {
  return convertTimeString(manualoxygen::shortTimeString(platform::Date::now()),
                           UserProfileManager::is24HourTime(), appLocalizedLanguage());
}

void AddManualOxygenViewController::updateSaveEnabled() {
  if (!saveButton_)
    return;
  saveButton_->isEnabled = !dateTextField->text().empty() && !oxygenTextField->text().empty() &&
                           !pulseTextField->text().empty();
}

bool AddManualOxygenViewController::textFieldShouldChangeCharactersIn(
    platform::ui::TextField& field,
    platform::ui::TextRange range,
    const std::string& replacement) {
  std::string text = field.text();
  const size_t at = std::min(range.location, text.size());
  text.replace(at, std::min(range.length, text.size() - at), replacement);
  const std::string stripped = manualoxygen::withoutPercent(text);
  oxygenInputLastCharacter = replacement;
  updateSaveEnabled();
  if (stripped.empty())
    return true;
  const auto number = manualoxygen::wholeNumber(stripped);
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
    const std::string text = manualoxygen::trimmed(field.text());
    ErrorView* error = &field == oxygenTextField.get()  ? oxygenErrorView.get()
                       : &field == pulseTextField.get() ? pulseErrorView.get()
                                                        : dateErrorView.get();
    bool valid = false;
    if (!text.empty()) {
      if (&field == oxygenTextField.get()) {
        const auto value = manualoxygen::wholeNumber(manualoxygen::withoutPercent(text));
        valid = value && *value >= minimumOxygen && *value <= maximumOxygen;
      } else if (&field == pulseTextField.get()) {
        const auto value = manualoxygen::wholeNumber(text);
        valid = value && *value >= minimumPulse && *value <= maximumPulse;
      } else {
        valid = validTypedDate().has_value();
      }
    }
    if (&field == dateTextField.get())
      if (const auto typed = DateTextField::parseEntryDate(text))
        applyChosenDate(*typed);
    if (valid)
      error->setHidden(true);
    updateSaveEnabled();
  }
  if (&field != oxygenTextField.get() || field.text().empty())
    return;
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
}

void AddManualOxygenViewController::dateTextFieldDidChange(DateTextField& field) {
  textFieldDidChange(field);
}

std::optional<platform::Date> AddManualOxygenViewController::validTypedDate() const {
  const std::string text = manualoxygen::trimmed(dateTextField->text());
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

void AddManualOxygenViewController::applyChosenDate(platform::Date date) {
  viewModel.selectedDate = date;
  resetTimeIfToday();
  updateSaveEnabled();
}

void AddManualOxygenViewController::resetTimeIfToday() {
  const std::string language = appLocalizedLanguage();
  const bool monthFirst = isNorthAmericaRegion();
  if (numericDateString(viewModel.selectedDate, language, monthFirst) ==
          numericDateString(platform::Date::now(), language, monthFirst) &&
      viewModel.resetTime) {
    timeTextField->setText(currentTimeText());
    viewModel.selectedTime = timeTextField->text();
  }
}

void AddManualOxygenViewController::didPressDateSection() {
  auto calendar = CalendarView::create();
  calendar->selectedDate = viewModel.selectedDate;
  std::weak_ptr<AddManualOxygenViewController> weak = self();
  calendar->didSelectDate = [weak](platform::Date date) {
    auto screen = weak.lock();
    if (!screen)
      return;
    screen->applyChosenDate(date);
    screen->dateTextField->setText(manualoxygen::entryText(screen->viewModel.selectedDate));
    if (auto overlay = CustomMessageOverlay::shared().prepareController())
      overlay->dismissMessage();
    screen->textFieldDidChange(*screen->dateTextField);
  };
  CustomMessageOverlay::show(calendar, viewModel.calendarViewHeight);
}

void AddManualOxygenViewController::didPressTimeSection() {
  auto picker = TimeSelectionView::create();
  picker->delegate = std::shared_ptr<TimeSelectionViewDelegate>(
      self(), static_cast<TimeSelectionViewDelegate*>(this));
  const bool today =
      platform::Calendar::current().isDate(viewModel.selectedDate, platform::Date::now());
  picker->setMaximumDate(today ? std::optional<platform::Date>(platform::Date::now())
                               : std::nullopt);
  CustomMessageOverlay::show(picker, viewModel.timeSelectionViewHeight);
}

void AddManualOxygenViewController::timeSelectionView(TimeSelectionView&, platform::Date picked) {
  timeTextField->setText(convertTimeString(manualoxygen::shortTimeString(picked),
                                           UserProfileManager::is24HourTime(),
                                           appLocalizedLanguage()));
  viewModel.selectedTime = manualoxygen::shortTimeString(picked);
  updateSaveEnabled();
  viewModel.resetTime = picked.timeIntervalSince1970 > platform::Date::now().timeIntervalSince1970;
}

void AddManualOxygenViewController::cancelEdit() {
  view()->endEditing(true);
}

void AddManualOxygenViewController::showError(platform::ui::TextField& field,
                                              ErrorView& error,
                                              const std::string& text) {
  error.errorLabel->setText(text);
  error.setHidden(false);
  view()->setNeedsLayout();
  if (isErrorAnnouncementDone)
    return;
  platform::ui::Accessibility::postLayoutChanged(
      std::static_pointer_cast<platform::ui::View>(field.shared_from_this()));
  announceForAccessibilityAfterDelay(text);
  isErrorAnnouncementDone = true;
}

bool AddManualOxygenViewController::validateField(platform::ui::TextField& field,
                                                  ErrorView& error) {
  const std::string text = manualoxygen::trimmed(field.text());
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
  } else if (&field == oxygenTextField.get()) {
    const auto value = manualoxygen::wholeNumber(oxygenInputText);
    valid = !text.empty() && value && *value >= minimumOxygen && *value <= maximumOxygen;
    message = manualoxygen::filled(
        localized("add_oxygen_error_message"),
        {std::to_string(minimumOxygen), "%", std::to_string(maximumOxygen), "%"});
  } else if (&field == pulseTextField.get()) {
    const auto value = manualoxygen::wholeNumber(text);
    valid = !text.empty() && value && *value >= minimumPulse && *value <= maximumPulse;
    message = localized("bp_error_message_pulse");
  } else {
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

bool AddManualOxygenViewController::validateAllFields() {
  isErrorAnnouncementDone = false;
  bool valid = validateField(*dateTextField, *dateErrorView);
  valid = validateField(*timeTextField, *timeErrorView) && valid;
  valid = validateField(*oxygenTextField, *oxygenErrorView) && valid;
  valid = validateField(*pulseTextField, *pulseErrorView) && valid;
  return valid;
}

void AddManualOxygenViewController::cancelAction() {
  analyticsEvents().trackAction("CANCEL_ACTION", manualoxygen::kScreen);
  view()->endEditing(true);
  dismiss(true);
}

BloodOxygen AddManualOxygenViewController::makeReading() const {
  BloodOxygen reading;
  reading.setOxygenLevel(manualoxygen::wholeNumber(oxygenInputText).value_or(minimumOxygen));
  reading.setPulse(manualoxygen::wholeNumber(manualoxygen::trimmed(pulseTextField->text()))
                       .value_or(minimumPulse));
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
  const int64_t nowMs = std::llround(now.timeIntervalSince1970 * 1000);
  reading.setStartDate(start);
  reading.setTransferDate(start);
  reading.setCreatedDate(nowMs);
  reading.setUpdatedTimestamp(nowMs);
  reading.setMeasurementLocalDate(start +
                                  platform::Value(reading.timeZone()).integerValue() * 1000);
  // The offset of the reading's own moment, daylight saving included.
  if (const auto offset = daylightSavingAdjustedGMTOffset(start)) {
    reading.setTimeZone(std::to_string(*offset));
    reading.setMeasurementLocalDate(start + *offset * 1000);
  }
  if (const auto place = knownUserLocation()) {
    reading.setLatitude(place->latitude);
    reading.setLongitude(place->longitude);
    reading.setZipCode(place->postal);
  }
  reading.setIsManual(true);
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
  std::weak_ptr<AddManualOxygenViewController> weak = self();
  viewModel.save(makeReading(), [weak](bool stored) {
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
      owner->cancelAction();
      if (owner->delegate)
        owner->delegate->manualOxygenReadingSaved();
    });
  });
}

}  // namespace vantaline
