// CalendarView: the month calendar that pops up wherever the user picks one day. It shows one
// month in a grid of six weeks (with the neighbouring months' days) under the weekday initials,
// pages month by month and hands the picked day to didSelectDate. Past mode (the default) spans
// the last 100 years up to today and accepts days up to and including today; future mode
// (isFutureDate) spans today to 100 years ahead and accepts today and later. Weeks begin on Monday
// for a country in region "EU", else on Sunday. Refused days give no feedback. Made with create();
// present it through SwiftCustomMessage with a height. Main thread only.
//
// DateCollectionCell: a day of the grid, a round label styled by the day's state. Past mode: a
// day of the shown month before now is selectable ("#0A1F44", or white on "#0168B5" when
// selected); future mode: such a day is dimmed only before the moment one day before now, and
// the selection is not marked. Every other day is "#0A1F44" at half opacity on clear.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/DayChange.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/CalendarMonthView.h"
#include "platform/ui/MessagePresenter.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class DateCollectionCell : public platform::ui::CalendarDayCell {
 public:
  explicit DateCollectionCell(platform::ui::Rect frame = platform::ui::Rect(0, 0, 50, 40));
  bool isFutureDate = false;
  bool isSelectedDate = false;
  std::shared_ptr<platform::ui::Label> dateLabel;
  const std::optional<platform::ui::CalendarCellState>& cellState() const { return cellState_; }
  void setCellState(std::optional<platform::ui::CalendarCellState> state);
  // Colours the day number from the state set last; without a state nothing changes.
  void updateDateAppearance();
  void layoutSubviews() override;

 private:
  void setUpCell();
  std::optional<platform::ui::CalendarCellState> cellState_;
};

class CalendarView : public platform::ui::MessageView,
                     public platform::ui::CalendarMonthViewDataSource,
                     public platform::ui::CalendarMonthViewDelegate {
 public:
  static std::shared_ptr<CalendarView> create(platform::ui::Rect frame = platform::ui::Rect());
  explicit CalendarView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::View> pickerHolderView;
  std::shared_ptr<platform::ui::View> calendarBack;
  std::shared_ptr<platform::ui::CalendarMonthView> calendarCollectionView;
  std::vector<std::shared_ptr<platform::ui::Label>> weekDaysLabels;
  std::shared_ptr<platform::ui::Button> nextMonthButton;
  std::shared_ptr<platform::ui::Button> previousMonthButton;
  std::shared_ptr<platform::ui::Label> monthLabel;

  std::optional<platform::Date> selectedDate;
  std::function<void(platform::Date)> didSelectDate;
  bool isFutureDate = false;

  // Seven initials (first characters; last characters, reversed, when right-to-left is forced)
  // and the whole day names, in the grid's column order.
  static std::vector<std::string> weekdayTitles();
  static std::vector<std::string> weekdayAccessibilityLabels();
  void updateMonthLabel(const platform::ui::CalendarVisibleDates& visibleDates);
  void updateAccessibilityElements(const platform::ui::CalendarVisibleDates& visibleDates);
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;

  void nextMonthAction();
  void previousMonthAction();
  void backgroundAction();

  std::optional<platform::ui::CalendarConfiguration> configureCalendar(
      platform::ui::CalendarMonthView&) override;
  std::shared_ptr<platform::ui::CalendarDayCell> cellForDate(
      platform::ui::CalendarMonthView&,
      platform::Date date,
      const platform::ui::CalendarCellState& state) override;
  void didSelectDay(platform::ui::CalendarMonthView&,
                    platform::Date date,
                    const platform::ui::CalendarCellState& state) override;
  void didScrollToDateSegment(platform::ui::CalendarMonthView&,
                              const platform::ui::CalendarVisibleDates& visibleDates) override;
  void layoutSubviews() override;

  // Whether a day of the shown month may be picked in the current mode, now.
  bool accepts(platform::Date date) const;

 private:
  std::unique_ptr<DayChange::Observation> dayChangeObserver_;
  void setUpCalendar();
  void page(const std::shared_ptr<platform::ui::Button>& tapped, bool forward);
};

}  // namespace vantaline
