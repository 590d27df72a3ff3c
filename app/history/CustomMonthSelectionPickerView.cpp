/*
 * Runs two picker wheels, months in component 0 and years in component 1, and keeps the chosen
 * pair as texts rather than row numbers. A turned wheel arrives in didSelectRow(), which compares
 * the new pair with the current month and either stores it and tells the delegate or turns both
 * wheels back to the stored texts. applyDefaultChoice() fills a missing half before a pair is put
 * together, so the stored texts can change even when a choice is just read.
 */
#include "history/CustomMonthSelectionPickerView.h"

#include <algorithm>

#include "base/AppLanguage.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/Button.h"
#include "ui/HistoryDates.h"
#include "ui/ShellServices.h"

namespace vantaline {

// The picker is wired here and not in the constructor, because a weak pointer to the view can be
// had only once a shared pointer owns it.
std::shared_ptr<CustomMonthSelectionPickerView> CustomMonthSelectionPickerView::create() {
  auto view = std::make_shared<CustomMonthSelectionPickerView>();
  std::weak_ptr<CustomMonthSelectionPickerView> weakSelf = view;
  view->customSelectionPicker->setDataSource(weakSelf);
  view->customSelectionPicker->setDelegate(weakSelf);
  return view;
}

// The year text is taken before the formatter is switched to month names. Year 2000 and day 1
// merely complete a date for each month, as "MMMM" prints neither of them.
CustomMonthSelectionPickerView::CustomMonthSelectionPickerView()
    : MessageView(platform::ui::Rect(0, 0, 375, 260)) {
  platform::DateFormatter formatter;
  formatter.setDateFormat("yyyy");
  formattedDate = formatter.string(platform::Date::now());
  formatter.setDateFormat("MMMM");
  platform::Calendar calendar = platform::Calendar::current();
  for (int month = 1; month <= 12; ++month) {
    platform::DateComponents parts;
    parts.year = 2000;
    parts.month = month;
    parts.day = 1;
    if (auto date = calendar.date(parts))
      months.push_back(formatter.string(*date));
  }
  customSelectionPicker = std::make_shared<platform::ui::PickerView>(bounds());
  setBackgroundColor(platform::graphics::Color::whiteColor());
  addSubview(customSelectionPicker);
}

void CustomMonthSelectionPickerView::layoutSubviews() {
  MessageView::layoutSubviews();
  customSelectionPicker->setFrame(bounds());
}

// Counts back from the year in formattedDate: "2024" gives "2024" down to "2004", 21 rows. The
// limit of 8 digits keeps std::stoi within int. The list is never empty, which
// applyDefaultChoice() relies on when it takes front().
std::vector<std::string> CustomMonthSelectionPickerView::years() const {
  const std::string text = formattedDate.value_or("");
  bool digits = !text.empty() && text.size() < 9 &&
                std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits)
    return {""};
  int year = std::stoi(text);
  std::vector<std::string> list;
  for (int i = 0; i <= 20; ++i)
    list.push_back(std::to_string(year - i));
  return list;
}

int CustomMonthSelectionPickerView::numberOfRowsInComponent(platform::ui::PickerView&,
                                                            int component) {
  return static_cast<int>(component == 0 ? months.size() : years().size());
}

std::string CustomMonthSelectionPickerView::titleForRow(platform::ui::PickerView&,
                                                        int row,
                                                        int component) {
  auto list = component == 0 ? months : years();
  return row >= 0 && row < static_cast<int>(list.size()) ? list[row] : "";
}

// Finds the row by its text: with years from "2024" down, a selectedYear of "2022" gives row 2. A
// text that is missing or not in the list gives row 0.
void CustomMonthSelectionPickerView::turnWheel(int component, bool animated) {
  auto list = component == 0 ? months : years();
  std::string wanted = (component == 0 ? selectedMonth : selectedYear).value_or("");
  auto found = std::find(list.begin(), list.end(), wanted);
  int row = found == list.end() ? 0 : static_cast<int>(found - list.begin());
  customSelectionPicker->selectRow(row, component, animated);
}

void CustomMonthSelectionPickerView::setSelectedMonthValue(std::optional<std::string> value) {
  selectedMonth = std::move(value);
  turnWheel(0, true);
}

void CustomMonthSelectionPickerView::setSelectedYearValue(std::optional<std::string> value) {
  selectedYear = std::move(value);
  turnWheel(1, true);
}

// Replaces just an absent or empty half, with the first month of the list or the current year; a
// choice already made stays.
void CustomMonthSelectionPickerView::applyDefaultChoice() {
  if (!selectedMonth || selectedMonth->empty())
    selectedMonth = months.empty() ? std::nullopt : std::optional<std::string>(months.front());
  if (!selectedYear || selectedYear->empty())
    selectedYear = years().front();
}

std::string CustomMonthSelectionPickerView::choice() {
  applyDefaultChoice();
  return selectedMonth.value_or("") + ", " + selectedYear.value_or("");
}

// The defaults come first so that the wheel that was not turned has a text to pair with. The
// candidate is written like now, as "March 2024" without the comma of choice(), since the two are
// compared as month texts. In May 2024, turning the month from March to August with 2024 chosen is
// refused: selectedMonth is still "March", so turnWheel() brings the wheel back to it.
void CustomMonthSelectionPickerView::didSelectRow(platform::ui::PickerView& picker,
                                                  int row,
                                                  int component) {
  applyDefaultChoice();
  if (component != 0 && component != 1)
    return;
  std::string value = titleForRow(picker, row, component);
  std::string candidate = component == 1 ? selectedMonth.value_or("") + " " + value
                                         : value + " " + selectedYear.value_or("");
  std::string language = appLocalizedLanguage();
  std::string now = vantaline::formattedDate(platform::Date::now(), "MMMM yyyy", language);
  if (isMonthNotAfter(now, candidate, language)) {
    (component == 1 ? selectedYear : selectedMonth) = value;
    valueChanged();
    return;
  }
  turnWheel(0, true);
  turnWheel(1, true);
}

void CustomMonthSelectionPickerView::valueChanged() {
  std::string text = choice();
  if (delegate)
    delegate->didSelectMonth(text);
}

void CustomMonthSelectionPickerView::backgroundAction() {
  if (delegate)
    delegate->didCloseMonthSelection();
  SwiftCustomMessage::dismissCurrent();
}

void CustomMonthSelectionPickerView::dimmedBackgroundTapped() {
  backgroundAction();
}

// The flag is set before the delegate is called, so a repeated call, even one made from inside
// these callbacks, does nothing. choice() applies the defaults, so a panel whose wheels were never
// turned still reports a month and a year.
void CustomMonthSelectionPickerView::didEndPresentation() {
  if (released_)
    return;
  released_ = true;
  if (delegate)
    delegate->didCloseMonthSelection();
  std::string text = choice();
  if (delegate)
    delegate->didSelectMonth(text);
}

}  // namespace vantaline
