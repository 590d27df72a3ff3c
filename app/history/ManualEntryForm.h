// ManualEntryForm: the pieces every vital's manual-entry screen is made of (a date field with its
// calendar, a time field with its picker, number fields, an error view under each field, Cancel
// and Save in the navigation bar), so that a screen holds only what its vital adds: its fields'
// rules, texts, units and the record it stores. Free functions over the screen's own members
// (the screens keep their fields and state, which tests and storyboards name). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "base/TimeZoneOffset.h"
#include "base/UserLocation.h"
#include "platform/foundation/Date.h"
#include "platform/ui/TextField.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class BaseViewController;
class ErrorView;
class TimeSelectionViewDelegate;

namespace manualentry {

// The text without leading and trailing blanks and line breaks.
std::string trimmed(const std::string& text);
// A whole decimal number (an optional sign, then digits only); none for anything else and for a
// value beyond 64 bits.
std::optional<int64_t> wholeNumber(const std::string& text);
// The field's text once the typed replacement is applied to the range (clamped to the text).
std::string replacedText(const std::string& text,
                         platform::ui::TextRange range,
                         const std::string& replacement);
// The date as the date field's entry format writes it (the region's order, the user's locale).
std::string entryText(platform::Date date);
// The time of day in the device's short time format (what the screens keep as selected time).
std::string deviceTime(platform::Date date);
// The time of day as the time field shows it: the user's 12- or 24-hour form in the app language.
std::string displayedTime(platform::Date date);
// The date a typed entry stands for when it is valid: 10 characters, not in the future, not more
// than 100 years ago.
std::optional<platform::Date> validEntryDate(const std::string& text);
// The selected day is today in the app's language and region (the time then follows the clock).
bool isToday(platform::Date date);

// The form's root view (white, phone sized).
std::shared_ptr<platform::ui::View> makeRootView();
// A text field of the form's size, added to the root view.
template <class Field = platform::ui::TextField>
std::shared_ptr<Field> addField(platform::ui::View& root) {
  auto field = std::make_shared<Field>(platform::ui::Rect(0, 0, 200, 40));
  root.addSubview(field);
  return field;
}
// A form label (bold, navy) of the given size, added to the root view.
std::shared_ptr<platform::ui::Label> addLabel(platform::ui::View& root, double size = 15);
// An error view, hidden until a check fails, added to the root view.
std::shared_ptr<ErrorView> addErrorView(platform::ui::View& root);
// A field's look: the left padding, the light font and the grey border.
void styleField(platform::ui::TextField& field, double padding);
// The field's text aligned to the right when the layout is forced right-to-left, else left.
void alignToLayoutDirection(platform::ui::TextField& field);
// Calls `changed` with the field whenever its text is edited.
void onEditingChanged(platform::ui::TextField& field,
                      std::function<void(platform::ui::TextField&)> changed);

// "Cancel" on the left of the navigation bar (regular font of `fontSize`, navy).
void setCancelButton(BaseViewController& screen,
                     std::function<void()> action,
                     double fontSize = 15);
// "Save" on the right of the navigation bar (bold, blue), enabled as given.
std::shared_ptr<platform::ui::BarButtonItem> setSaveButton(BaseViewController& screen,
                                                           std::function<void()> action,
                                                           bool enabled);
// Enables or disables `save` and shows the change on the bar.
void setSaveEnabled(BaseViewController& screen, platform::ui::BarButtonItem& save, bool enabled);
// The bar shows the screen's items as they are now, when the screen is on top of its
// navigation: the bar makes its buttons when a screen comes on top, so items set or changed
// later (in viewWillAppear, while typing) are shown only through this.
void showBarItems(BaseViewController& screen);
// The navigation bar's tint of the entry screens.
void tintNavigationBar(BaseViewController& screen);
// A tap on the screen's background runs `action` (the screens close the keyboard).
void onBackgroundTap(BaseViewController& screen, std::function<void()> action);

// "Something went wrong" over the screen.
void sayNotSaved(BaseViewController& screen);
// Runs the work on the main queue, after what runs now.
void onMainQueue(std::function<void()> work);
// The moment lies ahead of the clock (a time picked later than now).
bool isFuture(platform::Date date);

// The calendar over the screen at `selected`: a picked day goes to `picked`, then the calendar
// closes and `then` runs.
void showCalendar(platform::Date selected,
                  double height,
                  std::function<void(platform::Date)> picked,
                  std::function<void()> then);
// The time picker over the screen, limited to the current time when `selectedDate` is today, its
// wheel at `preset` when given (else at now).
void showTimePicker(std::shared_ptr<TimeSelectionViewDelegate> delegate,
                    platform::Date selectedDate,
                    double height,
                    std::optional<platform::Date> preset = std::nullopt);

// What a screen does with the answer of its write: a failed write keeps the screen with what was
// typed and says so; after a committed one `saved` runs on the main queue, while the screen lives.
template <class Screen>
std::function<void(bool)> answerOfSave(const std::shared_ptr<Screen>& screen,
                                       std::function<void(Screen&)> saved) {
  std::weak_ptr<Screen> weak = screen;
  return [weak, saved = std::move(saved)](bool stored) {
    auto alive = weak.lock();
    if (!alive)
      return;
    if (!stored) {
      sayNotSaved(*alive);
      return;
    }
    onMainQueue([weak, saved] {
      if (auto owner = weak.lock())
        saved(*owner);
    });
  };
}

// The message under its field; the first of a Save press is announced, with the screen reader's
// focus moved to `focus`.
void showError(BaseViewController& screen,
               ErrorView& error,
               const std::shared_ptr<platform::ui::View>& focus,
               const std::string& message);
// The message under its field, not announced (an empty date).
void showQuietError(BaseViewController& screen, ErrorView& error, const std::string& message);
void hideError(BaseViewController& screen, ErrorView& error);

// One row of a form whose labels stand beside their fields.
struct Row {
  platform::ui::Label* label;
  platform::ui::TextField* field;
  ErrorView* error;
};
// Where a side-by-side form puts its rows.
struct RowMetrics {
  double labelShare;  // of the inner width
  double labelHeight;
  double fieldOffset;  // of the field below the row's top
  double rowHeight;
  double gap;  // after a row (and its error when shown)
};
// The title on top, then each row with its error under the field when shown.
void layOutBeside(platform::ui::Label& title,
                  std::initializer_list<Row> rows,
                  double left,
                  double inner,
                  const RowMetrics& metrics);

// The start of a typed reading in milliseconds: the chosen day and minute with the seconds and
// the fraction of `now` (two saves a minute apart stay apart); `now` when they do not read.
int64_t readingStart(platform::Date day, const std::string& time, platform::Date now);
int64_t milliseconds(platform::Date date);
// The seconds a record's time zone text stands for.
int64_t zoneSeconds(const std::string& timeZone);

// Stamps a typed reading with its moment (start and transfer date, created now, its local time
// and zone, daylight saving included where known, else the record's own zone) and marks it manual.
// Returns now in milliseconds.
template <class Reading>
int64_t stampManualReading(Reading& reading, platform::Date day, const std::string& time) {
  const auto now = platform::Date::now();
  const int64_t start = readingStart(day, time, now);
  const int64_t nowMs = milliseconds(now);
  reading.setStartDate(start);
  reading.setTransferDate(start);
  reading.setCreatedDate(nowMs);
  int64_t offset = zoneSeconds(reading.timeZone());
  if (const auto adjusted = timeZoneOffset(start)) {
    offset = *adjusted;
    reading.setTimeZone(std::to_string(offset));
  }
  reading.setMeasurementLocalDate(start + offset * 1000);
  reading.setIsManual(true);
  return nowMs;
}

// The user's place on the reading, when known.
template <class Reading>
void stampUserPlace(Reading& reading) {
  if (const auto place = knownUserLocation()) {
    reading.setLatitude(place->latitude);
    reading.setLongitude(place->longitude);
    reading.setZipCode(place->postal);
  }
}

}  // namespace manualentry
}  // namespace vantaline
