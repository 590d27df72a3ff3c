#include "vitals/bloodpressure/dashboard/AddReadingViewController.h"

#include <charconv>
#include <cmath>

#include "base/AnalyticsEvents.h"
#include "base/AppLanguage.h"
#include "base/DaylightSavingAdjustedGMTOffset.h"
#include "base/UserLocation.h"
#include "base/VitalDataCategory.h"
#include "history/CalendarView.h"
#include "history/HistoryNotesServices.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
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
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/NorthAmericaRegion.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/dashboard/TypedReadingSave.h"

namespace vantaline {

// One checked field: its text field, error view, bounds (none for date and time) and message.
struct AddReadingViewController::Field {
  platform::ui::TextField* text;
  ErrorView* error;
  std::optional<std::pair<int64_t, int64_t>> bounds;
  const char* messageKey;
};

namespace addreading {

using platform::ui::Rect;

std::string trimmedText(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos)
    return {};
  const auto end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// A whole decimal number (an optional sign, then digits only), none for anything else and for a
// value beyond 64 bits.
std::optional<int64_t> decimalNumber(const std::string& text) {
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
    digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  int64_t value = 0;
  const char* first = text.data() + (text.front() == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

// Each word's first letter upper case, the rest lower case.
std::string capitalizedEachWord(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t wordEnd = std::min(text.find(' ', i), text.size());
    if (wordEnd > i) {
      const unsigned char lead = static_cast<unsigned char>(text[i]);
      const size_t first = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      const size_t split = std::min(i + first, wordEnd);
      out += platform::uppercased(std::string_view(text).substr(i, split - i));
      out += platform::lowercased(std::string_view(text).substr(split, wordEnd - split));
    }
    if (wordEnd < text.size())
      out += ' ';
    i = wordEnd + 1;
  }
  return out;
}

std::string deviceShortTime(platform::Date date) {
  return formattedDate(date, Utilities::localizedTimeFormat());
}

// A time of day as the time field shows it: the user's 12- or 24-hour form in the app language.
std::string displayedTime(platform::Date date) {
  return convertTimeString(deviceShortTime(date), UserProfileManager::is24HourTime(),
                           appLocalizedLanguage());
}

bool isPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

int64_t milliseconds(double seconds) {
  return std::llround(seconds * 1000);
}

}  // namespace addreading

AddReadingViewController::AddReadingViewController()
    : selectedDate(platform::Date::now()),
      selectedTime(addreading::deviceShortTime(selectedDate)) {}

std::shared_ptr<AddReadingViewController> AddReadingViewController::self() {
  return std::dynamic_pointer_cast<AddReadingViewController>(shared_from_this());
}

void AddReadingViewController::loadView() {
  using addreading::Rect;
  auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  root->setBackgroundColor(platform::graphics::Color::whiteColor());
  const auto navy = colorFromHexString("#0A1F44", 1);
  auto makeLabel = [&](double size) {
    auto label = std::make_shared<platform::ui::Label>();
    label->setFont(appFont(FontStyle::bold, size));
    label->setTextColor(navy);
    label->setNumberOfLines(0);
    root->addSubview(label);
    return label;
  };
  titleLabel = makeLabel(20);
  dateLabel = makeLabel(15);
  timeLabel = makeLabel(15);
  systolicLabel = makeLabel(15);
  diastolicLabel = makeLabel(15);
  pulseLabel = makeLabel(15);
  dateTextField = std::make_shared<DateTextField>(Rect(0, 0, 200, 40));
  timeTextField = std::make_shared<platform::ui::TextField>(Rect(0, 0, 200, 40));
  systolicTextField = std::make_shared<platform::ui::TextField>(Rect(0, 0, 200, 40));
  diastolicTextField = std::make_shared<platform::ui::TextField>(Rect(0, 0, 200, 40));
  pulseTextField = std::make_shared<platform::ui::TextField>(Rect(0, 0, 200, 40));
  dateFieldBackButton = std::make_shared<platform::ui::Button>();
  timeFieldBackButton = std::make_shared<platform::ui::Button>();
  root->addSubview(dateFieldBackButton);
  root->addSubview(timeFieldBackButton);
  for (const std::shared_ptr<platform::ui::TextField>& field :
       {std::static_pointer_cast<platform::ui::TextField>(dateTextField), timeTextField,
        systolicTextField, diastolicTextField, pulseTextField}) {
    field->layer()->borderWidth = 1;
    field->layer()->borderColor = colorFromHexString("#C9CBCF", 1);
    root->addSubview(field);
  }
  // The time is only picked: its button lies over the field.
  timeTextField->setUserInteractionEnabled(false);
  for (auto* error :
       {&dateErrorView, &timeErrorView, &systolicErrorView, &diastolicErrorView, &pulseErrorView}) {
    *error = ErrorView::create();
    (*error)->setHidden(true);
    (*error)->errorLabel->setNumberOfLines(0);
    root->addSubview(*error);
  }
  widthConstraint =
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::width, 375);
  setView(root);
}

void AddReadingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  titleLabel->setText(localized("bp_add_blood_pressure_reading_label"));
  dateLabel->setText(localized("def_date_label") + " :");
  timeLabel->setText(localized("def_time_label") + " :");
  systolicLabel->setText(
      localized("def_systolic") + "\n" +
      addreading::capitalizedEachWord(localized("understand_reading_upper_number")) + " :");
  diastolicLabel->setText(
      localized("def_diastolic") + "\n" +
      addreading::capitalizedEachWord(localized("understand_reading_lower_number")) + " :");
  pulseLabel->setText(localized("def_pulse") + " :");
  for (auto* label : {titleLabel.get(), dateLabel.get(), timeLabel.get(), systolicLabel.get(),
                      diastolicLabel.get(), pulseLabel.get()})
    setLocalizedTextAlignment(*label, platform::ui::TextAlignment::left);
  dateFieldBackButton->isAccessibilityElement = false;
  timeFieldBackButton->isAccessibilityElement = false;

  std::weak_ptr<AddReadingViewController> weak = self();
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
  dateFieldBackButton->addTarget(platform::ui::ControlEvent::touchUpInside, [weak](auto&) {
    if (auto screen = weak.lock())
      screen->didPressDateSection();
  });
  timeFieldBackButton->addTarget(platform::ui::ControlEvent::touchUpInside, [weak](auto&) {
    if (auto screen = weak.lock())
      screen->didPressTimeSection();
  });

  const bool rightToLeft = platform::ui::View::defaultSemanticContentAttribute() ==
                           platform::ui::SemanticContentAttribute::forceRightToLeft;
  for (auto* field :
       {static_cast<platform::ui::TextField*>(dateTextField.get()), timeTextField.get(),
        systolicTextField.get(), diastolicTextField.get(), pulseTextField.get()}) {
    field->leftView = std::make_shared<platform::ui::View>(
        addreading::Rect(0, 0, textPadding, field->frame().height()));
    field->setFont(appFont(FontStyle::light, 15));
    field->textAlignment =
        rightToLeft ? platform::ui::TextAlignment::right : platform::ui::TextAlignment::left;
  }
  dateTextField->setText(
      DateTextField::entryFormatter(DateTextField::isMonthFirstRegion(), userLocaleIdentifier())
          ->string(selectedDate));
  timeTextField->setText(addreading::displayedTime(platform::Date::now()));
  initialSelectedDate = currentSelectedDate = dateTextField->text();
  initialSelectedTime = currentSelectedTime = timeTextField->text();
  systolicTextField->becomeFirstResponder();
  dateTextField->customDelegate = self();
  for (auto* field : {systolicTextField.get(), diastolicTextField.get(), pulseTextField.get()})
    field->setDelegate(std::weak_ptr<platform::ui::TextFieldDelegate>(self()));
  for (auto* field : {static_cast<platform::ui::TextField*>(dateTextField.get()),
                      systolicTextField.get(), diastolicTextField.get(), pulseTextField.get()})
    field->addTarget(platform::ui::ControlEvent::editingChanged, [weak](platform::ui::Control& c) {
      if (auto screen = weak.lock())
        screen->textFieldDidChange(static_cast<platform::ui::TextField&>(c));
    });
}

void AddReadingViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  std::weak_ptr<AddReadingViewController> weak = self();
  saveButton_ = barButtonItem(localized("def_save"), appFont(FontStyle::bold, 15),
                              colorFromHexString("#0168B5", 1), [weak] {
                                if (auto screen = weak.lock())
                                  screen->saveAction();
                              });
  saveButton_->isEnabled = false;
  navigationItem().setRightBarButtonItem(saveButton_);
}

void AddReadingViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  using addreading::Rect;
  const double screenWidth = platform::ui::Screen::main().bounds().width();
  widthConstraint->setConstant(addreading::isPad() ? 0.67 * screenWidth : screenWidth);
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
    platform::ui::Button* back;
  };
  for (const Row& row :
       {Row{dateLabel.get(), dateTextField.get(), dateErrorView.get(), dateFieldBackButton.get()},
        Row{timeLabel.get(), timeTextField.get(), timeErrorView.get(), timeFieldBackButton.get()},
        Row{systolicLabel.get(), systolicTextField.get(), systolicErrorView.get(), nullptr},
        Row{diastolicLabel.get(), diastolicTextField.get(), diastolicErrorView.get(), nullptr},
        Row{pulseLabel.get(), pulseTextField.get(), pulseErrorView.get(), nullptr}}) {
    row.label->setFrame(Rect(left, y, inner * 0.4, 44));
    row.field->setFrame(Rect(left + inner * 0.4, y + 2, inner * 0.6, 40));
    if (row.back)
      row.back->setFrame(Rect(left + inner * 0.4 + inner * 0.45, y + 2, inner * 0.15, 40));
    y += 48;
    if (!row.error->isHidden()) {
      row.error->setFrame(Rect(left + inner * 0.4, y, inner * 0.6, 56));
      y += 60;
    }
    y += 10;
  }
}

bool AddReadingViewController::shouldAutorotate() {
  return addreading::isPad();
}

// --- Fields

std::optional<AddReadingViewController::Field> AddReadingViewController::fieldOf(
    const platform::ui::TextField& field) const {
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
  const std::string text = addreading::trimmedText(field.text->text());
  if (text.empty())
    return false;
  if (field.bounds) {
    const auto number = addreading::decimalNumber(text);
    return number && *number >= field.bounds->first && *number <= field.bounds->second;
  }
  if (field.text != dateTextField.get())
    return true;
  if (text.size() != 10)
    return false;
  const auto date = DateTextField::parseEntryDate(text);
  if (!date)
    return false;
  const auto now = platform::Date::now();
  const auto oldest =
      platform::Calendar::current().dateByAdding(platform::Calendar::Component::year, -100, now);
  return date->timeIntervalSince1970 <= now.timeIntervalSince1970 &&
         (!oldest || date->timeIntervalSince1970 >= oldest->timeIntervalSince1970);
}

bool AddReadingViewController::areAllFieldsFilled() const {
  return !dateTextField->text().empty() && !systolicTextField->text().empty() &&
         !diastolicTextField->text().empty() && !pulseTextField->text().empty();
}

void AddReadingViewController::updateSaveButton() {
  if (saveButton_)
    saveButton_->isEnabled = areAllFieldsFilled();
}

bool AddReadingViewController::textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                                                 platform::ui::TextRange range,
                                                                 const std::string& replacement) {
  std::string proposed = field.text();
  const size_t at = std::min(range.location, proposed.size());
  proposed.replace(at, std::min(range.length, proposed.size() - at), replacement);
  updateSaveButton();
  if (proposed.empty())
    return true;
  const auto number = addreading::decimalNumber(proposed);
  if (!number)
    return false;
  const int64_t cap = &field == diastolicTextField.get() ? maximumDiastolic
                      : &field == pulseTextField.get()   ? maximumPulse
                                                         : maximumSystolic;
  return *number <= cap;
}

void AddReadingViewController::textFieldDidChange(platform::ui::TextField& field) {
  const auto checked = fieldOf(field);
  if (!checked || checked->text == timeTextField.get())
    return;
  const Field& copy = *checked;
  if (isValid(copy)) {
    if (copy.text == dateTextField.get())
      applyChosenDate(*DateTextField::parseEntryDate(addreading::trimmedText(field.text())),
                      field.text());
    copy.error->setHidden(true);
    view()->setNeedsLayout();
  }
  updateSaveButton();
}

void AddReadingViewController::dateTextFieldDidChange(DateTextField& field) {
  textFieldDidChange(field);
}

// --- Date and time

void AddReadingViewController::applyChosenDate(platform::Date date, const std::string& text) {
  selectedDate = date;
  currentSelectedDate = text;
  resetTimeIfNeeded();
  updateSaveButton();
}

void AddReadingViewController::resetTimeIfNeeded() {
  const std::string language = appLocalizedLanguage();
  const bool monthFirst = isNorthAmericaRegion();
  if (!resetTime || numericDateString(selectedDate, language, monthFirst) !=
                        numericDateString(platform::Date::now(), language, monthFirst))
    return;
  timeTextField->setText(addreading::displayedTime(platform::Date::now()));
  selectedTime = timeTextField->text();
  currentSelectedTime = selectedTime;
}

void AddReadingViewController::didPressDateSection() {
  analyticsEvents().trackAction("SELECT_DATE_ACTION", screenName);
  auto calendar = CalendarView::create();
  calendar->selectedDate = selectedDate;
  std::weak_ptr<AddReadingViewController> weak = self();
  calendar->didSelectDate = [weak](platform::Date date) {
    auto screen = weak.lock();
    if (!screen)
      return;
    screen->applyChosenDate(date, screen->dateTextField->text());
    screen->dateTextField->setText(
        DateTextField::entryFormatter(DateTextField::isMonthFirstRegion(), userLocaleIdentifier())
            ->string(screen->selectedDate));
    if (auto overlay = CustomMessageOverlay::shared().prepareController())
      overlay->dismissMessage();
    screen->textFieldDidChange(*screen->dateTextField);
  };
  CustomMessageOverlay::show(calendar, calendarViewHeight);
}

void AddReadingViewController::didPressTimeSection() {
  analyticsEvents().trackAction("SELECT_TIME_ACTION", screenName);
  auto picker = TimeSelectionView::create();
  picker->delegate = std::shared_ptr<TimeSelectionViewDelegate>(
      self(), static_cast<TimeSelectionViewDelegate*>(this));
  const auto now = platform::Date::now();
  picker->setMaximumDate(platform::Calendar::current().isDate(selectedDate, now)
                             ? std::optional<platform::Date>(now)
                             : std::nullopt);
  CustomMessageOverlay::show(picker, timeSelecitonViewHeight);
}

void AddReadingViewController::timeSelectionView(TimeSelectionView&, platform::Date didSelect) {
  timeChosen(didSelect);
}

void AddReadingViewController::timeChosen(platform::Date time) {
  timeTextField->setText(addreading::displayedTime(time));
  selectedTime = addreading::deviceShortTime(time);
  currentSelectedTime = selectedTime;
  updateSaveButton();
  resetTime = time.timeIntervalSince1970 > platform::Date::now().timeIntervalSince1970;
}

// --- Checks

void AddReadingViewController::showError(const Field& field) {
  const std::string message = localized(field.messageKey);
  field.error->errorLabel->setText(message);
  field.error->setHidden(false);
  view()->setNeedsLayout();
  if (isErrorAnnouncementDone)
    return;
  platform::ui::Accessibility::postLayoutChanged(
      std::static_pointer_cast<platform::ui::View>(field.text->shared_from_this()));
  announceForAccessibilityAfterDelay(message);
  isErrorAnnouncementDone = true;
}

bool AddReadingViewController::validate(const Field& field) {
  if (field.text == dateTextField.get() && addreading::trimmedText(field.text->text()).empty()) {
    field.error->errorLabel->setText(localized("add_reading_enter_date_validation_message"));
    field.error->setHidden(false);
    view()->setNeedsLayout();
    return false;
  }
  if (!isValid(field)) {
    showError(field);
    return false;
  }
  if (field.text == dateTextField.get())
    applyChosenDate(*DateTextField::parseEntryDate(addreading::trimmedText(field.text->text())),
                    field.text->text());
  field.error->setHidden(true);
  view()->setNeedsLayout();
  return true;
}

bool AddReadingViewController::validateAllFields() {
  isErrorAnnouncementDone = false;
  bool valid = true;
  for (auto* text :
       {static_cast<platform::ui::TextField*>(dateTextField.get()), timeTextField.get(),
        systolicTextField.get(), diastolicTextField.get(), pulseTextField.get()}) {
    const Field field = *fieldOf(*text);
    valid = validate(field) && valid;
  }
  return valid;
}

// --- Save

BloodPressure AddReadingViewController::makeReading() const {
  BloodPressure reading;
  const auto number = [](const platform::ui::TextField& field) {
    return addreading::decimalNumber(addreading::trimmedText(field.text())).value_or(0);
  };
  reading.setSystolic(number(*systolicTextField));
  reading.setDiastolic(number(*diastolicTextField));
  reading.setPulse(number(*pulseTextField));

  const double now = platform::Date::now().timeIntervalSince1970;
  const std::string language = appLocalizedLanguage();
  const bool monthFirst = isNorthAmericaRegion();
  const auto chosen = parseDate(
      numericDateString(selectedDate, language, monthFirst) + " " + selectedTime,
      std::string(monthFirst ? "MM/dd/yyyy " : "dd/MM/yyyy ") + Utilities::localizedTimeFormat(),
      language, platform::TimeZone::current().secondsFromGMT());
  // The chosen minute takes the seconds and the fraction of the moment Save was pressed.
  const double moment =
      chosen ? chosen->timeIntervalSince1970 + (now - std::floor(now / 60) * 60) : now;
  const int64_t start = addreading::milliseconds(moment);
  reading.setStartDate(start);
  reading.setTransferDate(start);
  reading.setCreatedDate(addreading::milliseconds(now));
  reading.setUpdatedTimestamp(addreading::milliseconds(now));
  int64_t offset = platform::Value(reading.timeZone()).integerValue();
  if (const auto adjusted = daylightSavingAdjustedGMTOffset(start)) {
    offset = *adjusted;
    reading.setTimeZone(std::to_string(offset));
  }
  reading.setMeasurementLocalDate(start + offset * 1000);
  if (const auto place = knownUserLocation()) {
    reading.setLatitude(place->latitude);
    reading.setLongitude(place->longitude);
    reading.setZipCode(place->postal);
  }
  reading.setIsManual(true);
  return reading;
}

void AddReadingViewController::saveAction() {
  analyticsEvents().trackAction("SAVE_ACTION", screenName);
  view()->endEditing(true);
  if (!validateAllFields())
    return;
  std::weak_ptr<AddReadingViewController> weak = self();
  saveTypedReading(makeReading(), [weak](bool stored) {
    if (auto screen = weak.lock())
      screen->readingSaved(stored);
  });
}

void AddReadingViewController::readingSaved(bool stored) {
  if (!stored)
    return;
  platform::ui::NotificationFeedbackGenerator().notificationOccurred(
      platform::ui::NotificationFeedbackType::success);
  cancelAction();
  if (auto listener = delegate.lock())
    listener->didAddReading();
  HistoryNotesServices::shared()->syncVitalData({VitalDataCategory::bloodPressure}, "POST");
}

void AddReadingViewController::cancelAction() {
  analyticsEvents().trackAction("CANCEL_ACTION", screenName);
  view()->endEditing(true);
  dismiss(true);
}

void AddReadingViewController::cancelEdit() {
  view()->endEditing(true);
}

}  // namespace vantaline
