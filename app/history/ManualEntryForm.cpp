/*
 * Builds and lays out the shared pieces of an entry form and turns typed text into dates, numbers
 * and milliseconds. validEntryDate and wholeNumber answer bad text with an empty optional, while
 * readingStart falls back to the current moment. A time of day travels as the text deviceTime
 * writes, because readingStart parses it with the same localizedTimeFormat; displayedTime is for
 * showing. The functions keep no state of their own: they work on the screen, field or error view
 * passed in and on the shared message overlay. layOutBeside gives room to visible errors alone, so
 * showQuietError and hideError both ask for a new layout pass.
 */
#include "history/ManualEntryForm.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "base/AppLanguage.h"
#include "history/CalendarView.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screen/BaseViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/DateHelpers.h"
#include "ui/DateTextField.h"
#include "ui/ErrorView.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/TimeSelectionView.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/NorthAmericaRegion.h"
#include "user/UserProfileManager.h"

namespace vantaline::manualentry {

using platform::ui::Rect;

namespace {

// Shared by the form's labels and the Cancel button, so that both change together.
constexpr const char* kNavy = "#0A1F44";

}  // namespace

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Text of blanks alone ends here, so the search for the last character below always finds one. "
  // 7 \n" has its first and last kept character at index 2 and gives a length of 1.
  if (first == std::string::npos)
    return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<int64_t> wholeNumber(const std::string& text) {
  std::string_view digits = text;
  // Only one sign is taken off: "+-5" leaves "-5", whose minus then fails the digit check.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
    digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  int64_t value = 0;
  // from_chars reads a leading minus but not a plus, so a plus is stepped over and a minus is left
  // for it. The text has at least one digit by now, which makes front() valid.
  const char* first = text.data() + (text.front() == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  // The characters are already known to be digits, so an error here means the value does not fit
  // in 64 bits.
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

std::string replacedText(const std::string& text,
                         platform::ui::TextRange range,
                         const std::string& replacement) {
  std::string out = text;
  // std::string::replace throws when the position lies past the end, so the start is clamped first
  // and the length is then cut to what remains. For "123" with location 5 and length 2, the start
  // becomes 3 and the length 0, and the replacement is appended.
  const size_t at = std::min(range.location, out.size());
  out.replace(at, std::min(range.length, out.size() - at), replacement);
  return out;
}

std::string entryText(platform::Date date) {
  return DateTextField::entryFormatter(DateTextField::isMonthFirstRegion(), userLocaleIdentifier())
      ->string(date);
}

// This is the form to keep and to hand to readingStart. The output of displayedTime may follow
// another clock form or language and need not parse there.
std::string deviceTime(platform::Date date) {
  return formattedDate(date, Utilities::localizedTimeFormat());
}

std::string displayedTime(platform::Date date) {
  return convertTimeString(deviceTime(date), UserProfileManager::is24HourTime(),
                           appLocalizedLanguage());
}

std::optional<platform::Date> validEntryDate(const std::string& text) {
  // The length is counted in bytes and before parsing, so a half-typed date is turned down without
  // reaching the parser. Blanks count too, which is why callers trim first.
  if (text.size() != 10)
    return std::nullopt;
  const auto date = DateTextField::parseEntryDate(text);
  if (!date)
    return std::nullopt;
  const auto now = platform::Date::now();
  const auto oldest =
      platform::Calendar::current().dateByAdding(platform::Calendar::Component::year, -100, now);
  // Both limits are inclusive. If the calendar cannot work out the day 100 years back, the lower
  // limit is skipped and the date is still checked against now.
  if (date->timeIntervalSince1970 > now.timeIntervalSince1970 ||
      (oldest && date->timeIntervalSince1970 < oldest->timeIntervalSince1970))
    return std::nullopt;
  return date;
}

// Compares the two days as text written with one language and one field order, so the time of day
// plays no part. Reading the language and region once keeps both sides in the same form.
bool isToday(platform::Date date) {
  const std::string language = appLocalizedLanguage();
  const bool monthFirst = isNorthAmericaRegion();
  return numericDateString(date, language, monthFirst) ==
         numericDateString(platform::Date::now(), language, monthFirst);
}

bool isFuture(platform::Date date) {
  return date.timeIntervalSince1970 > platform::Date::now().timeIntervalSince1970;
}

// --- Parts of the form

std::shared_ptr<platform::ui::View> makeRootView() {
  auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  root->setBackgroundColor(platform::graphics::Color::whiteColor());
  return root;
}

std::shared_ptr<platform::ui::Label> addLabel(platform::ui::View& root, double size) {
  auto label = std::make_shared<platform::ui::Label>();
  label->setFont(appFont(FontStyle::bold, size));
  label->setTextColor(colorFromHexString(kNavy, 1));
  root.addSubview(label);
  return label;
}

std::shared_ptr<ErrorView> addErrorView(platform::ui::View& root) {
  auto error = ErrorView::create();
  // Starts hidden so that layOutBeside leaves no gap for it until a check fails.
  error->setHidden(true);
  root.addSubview(error);
  return error;
}

void styleField(platform::ui::TextField& field, double padding) {
  field.leftView =
      std::make_shared<platform::ui::View>(Rect(0, 0, padding, field.frame().height()));
  field.setFont(appFont(FontStyle::light, 15));
  field.layer()->borderWidth = 1;
  field.layer()->borderColor = colorFromHexString("#C9CBCF", 1);
}

void alignToLayoutDirection(platform::ui::TextField& field) {
  const bool rightToLeft = themedviews::appearanceIsRightToLeft();
  field.textAlignment =
      rightToLeft ? platform::ui::TextAlignment::right : platform::ui::TextAlignment::left;
}

void onEditingChanged(platform::ui::TextField& field,
                      std::function<void(platform::ui::TextField&)> changed) {
  field.addTarget(platform::ui::ControlEvent::editingChanged,
                  [changed = std::move(changed)](platform::ui::Control& control) {
                    // The cast holds because the handler is registered on a TextField just above,
                    // and the control handed back is that field.
                    changed(static_cast<platform::ui::TextField&>(control));
                  });
}

// --- Navigation bar and taps

void setCancelButton(BaseViewController& screen, std::function<void()> action, double fontSize) {
  auto cancel = std::make_shared<platform::ui::BarButtonItem>(
      localized("def_cancel"), [action = std::move(action)](auto&) { action(); });
  for (auto state : {platform::ui::ControlState::normal, platform::ui::ControlState::highlighted})
    cancel->titleTextAttributes[state] =
        platform::graphics::TextAttributes(appFont(FontStyle::regular, fontSize));
  cancel->tintColor = colorFromHexString(kNavy, 1);
  screen.navigationItem().setLeftBarButtonItem(cancel);
}

std::shared_ptr<platform::ui::BarButtonItem> setSaveButton(BaseViewController& screen,
                                                           std::function<void()> action,
                                                           bool enabled) {
  auto save = screen.barButtonItem(localized("def_save"), appFont(FontStyle::bold, 15),
                                   colorFromHexString("#0168B5", 1), std::move(action));
  // Set before the item goes on the bar, so that showBarItems draws the button in its right state
  // from the start.
  save->isEnabled = enabled;
  screen.navigationItem().setRightBarButtonItem(save);
  showBarItems(screen);
  return save;
}

void setSaveEnabled(BaseViewController& screen, platform::ui::BarButtonItem& save, bool enabled) {
  // Callers may run this on every keystroke; the bar is rebuilt only when the state really
  // changes.
  if (save.isEnabled == enabled)
    return;
  save.isEnabled = enabled;
  showBarItems(screen);
}

void showBarItems(BaseViewController& screen) {
  auto* navigation = screen.navigationController();
  // A screen that is covered, or not yet on top, leaves the bar alone, since the bar then belongs
  // to another screen.
  if (navigation && navigation->topViewController().get() == &screen)
    navigation->updateNavigationBar();
}

void tintNavigationBar(BaseViewController& screen) {
  if (auto* navigation = screen.navigationController())
    navigation->navigationBar()->setTintColor(colorFromHexString("#7D94AB", 1));
}

// Each call adds one more recognizer, so a second call on the same screen would make a tap run
// both actions.
void onBackgroundTap(BaseViewController& screen, std::function<void()> action) {
  screen.view()->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [action = std::move(action)](auto&) { action(); }));
}

void sayNotSaved(BaseViewController& screen) {
  screen.showAlert(localized("def_something_went_wrong"));
}

void onMainQueue(std::function<void()> work) {
  platform::DispatchQueue::main()->async(std::move(work));
}

// --- Pickers

void showCalendar(platform::Date selected,
                  double height,
                  std::function<void(platform::Date)> picked,
                  std::function<void()> then) {
  auto calendar = CalendarView::create();
  calendar->selectedDate = selected;
  calendar->didSelectDate = [picked = std::move(picked),
                             then = std::move(then)](platform::Date date) {
    // The order matters: the day is stored first, then the overlay closes, and `then` runs last,
    // so it sees the new day. `then` runs even when there is no overlay controller to dismiss.
    picked(date);
    if (auto overlay = CustomMessageOverlay::shared().prepareController())
      overlay->dismissMessage();
    then();
  };
  CustomMessageOverlay::show(calendar, height);
  // The calendar opens on the month of the day the field holds.
  calendar->calendarCollectionView->scrollToDate(selected, true, false);
}

void showTimePicker(std::shared_ptr<TimeSelectionViewDelegate> delegate,
                    platform::Date selectedDate,
                    double height,
                    std::optional<platform::Date> preset) {
  auto picker = TimeSelectionView::create();
  picker->delegate = std::move(delegate);
  if (preset)
    picker->setTime(preset);
  const auto now = platform::Date::now();
  // Today's picker stops at the current time. Any other day gets no maximum, so a late hour can be
  // picked for yesterday; ManualEntryScreen::chooseDate deals with that hour if the day is later
  // changed to today.
  picker->setMaximumDate(platform::Calendar::current().isDate(selectedDate, now)
                             ? std::optional<platform::Date>(now)
                             : std::nullopt);
  CustomMessageOverlay::show(picker, height);
}

// --- Errors

void showError(BaseViewController& screen,
               ErrorView& error,
               const std::shared_ptr<platform::ui::View>& focus,
               const std::string& message) {
  showQuietError(screen, error, message);
  // The message is shown every time, but focus and speech move only for the first error while the
  // flag is unset. With two failing rows the reader stays on the first. Whoever wants the next
  // round announced has to clear the flag beforehand.
  if (screen.isErrorAnnouncementDone)
    return;
  platform::ui::Accessibility::postLayoutChanged(focus);
  announceForAccessibilityAfterDelay(message);
  screen.isErrorAnnouncementDone = true;
}

void showQuietError(BaseViewController& screen, ErrorView& error, const std::string& message) {
  error.errorLabel->setText(message);
  error.setHidden(false);
  screen.view()->setNeedsLayout();
}

void hideError(BaseViewController& screen, ErrorView& error) {
  error.setHidden(true);
  screen.view()->setNeedsLayout();
}

// --- Layout

void layOutBeside(platform::ui::Label& title,
                  std::initializer_list<Row> rows,
                  double left,
                  double inner,
                  const RowMetrics& metrics) {
  // The form stands in the middle of its screen: under right-to-left the label comes first from
  // the right and its field after it.
  const double width = 2 * left + inner;
  double y = 24;
  title.setFrame(Rect(left, y, inner, 30));
  y += 50;
  // A label may fill its column to the last point: its field keeps a blank's width from it.
  constexpr double kLabelToField = 8;
  // With left 20, inner 300 and a label share of 0.4, the label spans 20 to 140, the field starts
  // at 148 and is 172 wide, so it ends at 320, the right edge of the inner column.
  const double fieldLeft = left + inner * metrics.labelShare + kLabelToField;
  const double fieldWidth = inner * (1 - metrics.labelShare) - kLabelToField;
  for (const Row& row : rows) {
    row.label->setFrame(mirroredForLayoutDirection(
        Rect(left, y, inner * metrics.labelShare, metrics.labelHeight), width));
    row.field->setFrame(mirroredForLayoutDirection(
        Rect(fieldLeft, y + metrics.fieldOffset, fieldWidth, 40), width));
    // Advanced before the error is placed, so the error starts at the row's bottom edge and later
    // rows move down by its height plus 4.
    y += metrics.rowHeight;
    if (!row.error->isHidden()) {
      // Has to come before the measurement below, or the height would be worked out for a limited
      // number of lines.
      row.error->errorLabel->setNumberOfLines(0);
      // As tall as its message needs: a range that wraps to three lines shows whole.
      const double errorHeight = row.error->heightFitting(fieldWidth, 56);
      row.error->setFrame(
          mirroredForLayoutDirection(Rect(fieldLeft, y, fieldWidth, errorHeight), width));
      y += errorHeight + 4;
    }
    y += metrics.gap;
  }
}

// --- The reading's moment

int64_t readingStart(platform::Date day, const std::string& time, platform::Date now) {
  // Language and field order are read once and used for both the text and its format; if the two
  // disagreed, day and month could be swapped or the parse could fail.
  const std::string language = appLocalizedLanguage();
  const bool monthFirst = isNorthAmericaRegion();
  const std::string text = numericDateString(day, language, monthFirst) + " " + time;
  const std::string format =
      std::string(monthFirst ? "MM/dd/yyyy " : "dd/MM/yyyy ") + Utilities::localizedTimeFormat();
  // The day's own offset: a morning typed in winter for a summer day stays that morning.
  auto chosen = parseLocalDate(text, format, language);
  // A time the clocks skipped that day reads in the offset before the change, as far after it.
  if (!chosen)
    chosen = parseDate(
        text, format, language,
        platform::TimeZone::current().secondsFromGMT(startOfDay(day).addingTimeInterval(-1)));
  if (!chosen)
    return milliseconds(now);
  // Example: 08:15 typed when the clock reads 14:32:41.5 gives 08:15:41.5. Typing the current
  // minute gives exactly `now`, so a reading of this very minute never counts as lying ahead.
  const double intoMinute = std::fmod(now.timeIntervalSince1970, 60.0);
  return std::llround((chosen->timeIntervalSince1970 + intoMinute) * 1000);
}

int64_t milliseconds(platform::Date date) {
  // Rounds to the nearest millisecond instead of cutting off, so a fraction that floating point
  // holds slightly too low does not lose a millisecond.
  return std::llround(date.timeIntervalSince1970 * 1000);
}

// The text is a plain count of seconds, the same form stampManualReading writes back with
// std::to_string: "-18000" stands for five hours behind UTC.
int64_t zoneSeconds(const std::string& timeZone) {
  return platform::Value(timeZone).integerValue();
}

}  // namespace vantaline::manualentry
