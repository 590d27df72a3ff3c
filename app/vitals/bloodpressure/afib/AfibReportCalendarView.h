// AfibReportCalendarView: the month calendar of the AFib report. Each day of the month shown is
// coloured by its AFib result; later days keep faded colours and cannot be tapped, and the days of
// the neighbouring months are hidden. The month is paged with the arrows up to the current month,
// its title reads like "January, 2026", and weeks start on Monday for countries of the regions
// "EU", "ME" and "AF" (header and grid alike). A month's states come from one read of its grid's
// days, made again on each reload. Main thread only; made with create().
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/DayChange.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/CalendarMonthView.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/AfibReportCalendarCell.h"

namespace vantaline {

class AfibReportCalendarViewDelegate {
 public:
  virtual ~AfibReportCalendarViewDelegate() = default;
  // The calendar now shows another month.
  virtual void calendarMonthDidChange() = 0;
};

class AfibReportCalendarView : public platform::ui::View,
                               public platform::ui::CalendarMonthViewDataSource,
                               public platform::ui::CalendarMonthViewDelegate {
 public:
  static constexpr const char* cellIdentifier = "AfibReportCalendarView";

  static std::shared_ptr<AfibReportCalendarView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 380));
  explicit AfibReportCalendarView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::CalendarMonthView> calendarCollectionView;
  std::shared_ptr<platform::ui::Label> monthLabel;
  std::vector<std::shared_ptr<platform::ui::Label>> weekDaysLabels;
  std::shared_ptr<platform::ui::Button> nextMonthButton;
  std::shared_ptr<platform::ui::Button> previousMonthButton;

  std::optional<platform::Date> selectedDate;
  std::function<void(platform::Date)> didSelectDate;
  // The first day (local midnight) of the month shown.
  std::optional<platform::Date> lastMonthScrolledDate;
  std::weak_ptr<AfibReportCalendarViewDelegate> delegate;

  // Whether weeks start on Monday for the selected country.
  static bool startsWeekOnMonday();
  // Weekday initials in the grid's column order.
  static std::vector<std::string> weekdayTitles();

  void setUpView();
  // Reloads the month grid on the next turn of the main queue, reading its days again.
  void reloadCalendar();
  void nextMonthAction();
  void previousMonthAction();
  void updateMonth(const platform::ui::CalendarVisibleDates& visibleDates);
  // The AFib result of a day from the readings stored.
  AfibState afibState(platform::Date date);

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

 private:
  std::unique_ptr<DayChange::Observation> dayChangeObserver_;
  void page(const std::shared_ptr<platform::ui::Button>& tapped, bool forward);
  // The day states of the grid holding `day`, read once per grid until the next reload.
  const std::map<platform::Date, AfibState>& statesAround(platform::Date day);

  struct GridStates {
    platform::Date firstDay;
    platform::Date lastDay;
    std::map<platform::Date, AfibState> states;
  };
  std::optional<GridStates> gridStates_;
};

}  // namespace vantaline
