// ManualEntryScreen: the screen every vital's manual entry derives from. It holds the title, the
// date row (typed, or picked in the calendar) and the time row (picked), with their error views,
// and does with them what every entry does: it shows the chosen day and the current time, follows
// the calendar and the time picker, puts the time back to now when today is chosen after a time
// later than now was picked, and checks both rows on Save. The entry adds only its own fields,
// their rules, texts and units, and the record it stores (see ManualEntryForm.h for the pieces).
// Main thread only.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "history/ManualEntryForm.h"
#include "platform/ui/TextField.h"
#include "screen/BaseViewController.h"
#include "ui/DateTextField.h"
#include "ui/PlatformUiForward.h"
#include "ui/TimeSelectionView.h"

namespace vantaline {

class ErrorView;

namespace manualentry {

// The moment an entry stores: the chosen day, the time of day as the device's short format writes
// it, and whether the time last picked lay after the moment it was picked (then choosing today puts
// the time back to now). With the entry's padding and its pickers' heights.
struct Moment {
  platform::Date selectedDate = platform::Date::now();
  std::string selectedTime = deviceTime(selectedDate);
  bool resetTime = false;
  double textPadding = 10;
  double timeSelectionViewHeight = 300;
  double calendarViewHeight = 380;
};

}  // namespace manualentry

class ManualEntryScreen : public BaseViewController,
                          public DateTextFieldDelegate,
                          public TimeSelectionViewDelegate,
                          public platform::ui::TextFieldDelegate {
 public:
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<platform::ui::Label> timeLabel;
  std::shared_ptr<DateTextField> dateTextField;
  std::shared_ptr<platform::ui::TextField> timeTextField;
  std::shared_ptr<ErrorView> dateErrorView;
  std::shared_ptr<ErrorView> timeErrorView;

  // Closes the keyboard (a tap on the background).
  void cancelEdit();
  // The date the date field's text stands for when it is a valid date (10 characters, not in the
  // future, not more than 100 years ago).
  std::optional<platform::Date> validTypedDate() const;
  // A change of a field's text: typed, or the date set by the calendar or the date field.
  virtual void textFieldDidChange(platform::ui::TextField&) {}
  void dateTextFieldDidChange(DateTextField& field) override { textFieldDidChange(field); }
  // The time picker with the screen as its delegate, limited to now when the selected day is today,
  // its wheel at `preset` when given.
  void showTimeSelection(std::optional<platform::Date> preset = std::nullopt);

 protected:
  // The screen keeps its moment where its vital keeps it (the screen or its view model).
  explicit ManualEntryScreen(manualentry::Moment& moment) : moment_(moment) {}

  // The title (`titleSize` points), date and time labels, added to the root view.
  void addDateTimeLabels(platform::ui::View& root, double titleSize = 20);
  // The date and time fields, added to the root view.
  void addDateTimeFields(platform::ui::View& root);
  // The date's and the time's error views, added to the root view.
  void addDateTimeErrors(platform::ui::View& root);
  // The edits of the date field and of `fields` reach textFieldDidChange() while the screen lives.
  void followEditing(std::initializer_list<platform::ui::TextField*> fields);
  // The date field shows the chosen day, the time field the time of now; the labels read "Date:"
  // and "Time:".
  void showMoment();

  // A day chosen (picked or typed) becomes the selected date. When it is today and the time last
  // picked lay ahead when it was picked, or lies ahead of now on today, the time field shows now
  // again and now becomes the selected time; true then.
  bool chooseDate(platform::Date date);
  // The calendar at the selected day: `picked` gets the picked day and the date field's text
  // before the pick (the screen chooses the day), the field then shows the selected day, the
  // calendar closes and `closed` runs (without one, textFieldDidChange() of the date field).
  void showDateCalendar(std::function<void(platform::Date, const std::string&)> picked,
                        std::function<void()> closed = nullptr);
  // The picker's time: shown in the time field, kept as the selected time; `resetTime` says
  // whether it lies ahead of now.
  void showPickedTime(platform::Date picked);

  // Save's check of the date row: an empty date is shown, not announced; a date that is not a
  // valid day is shown and announced, with the reader's focus on `focus`.
  bool validateDate(const std::shared_ptr<platform::ui::View>& focus);
  // Save's check of the time row: an empty time is shown and announced.
  bool validateTime(const std::shared_ptr<platform::ui::View>& focus);

  manualentry::Moment& moment_;
  std::shared_ptr<platform::ui::BarButtonItem> saveButton_;
};

}  // namespace vantaline
