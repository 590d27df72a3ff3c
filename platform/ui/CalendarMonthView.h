// CalendarMonthView: a month of days in a grid of weeks, paged month by month between an optional
// minimum and maximum date, with single or multiple selection and a count of events for each day
// from a data source. A person's tap on a day (the harness) asks the delegate and selects it;
// days outside the bounds cannot be selected. Days are the calendar's (time zone and first
// weekday); selected dates are kept as the start of their day.
//
// A data source may answer a configuration (calendar, range, rows, whether the grid shows the
// neighbouring months' days); reloadData() asks for it. A delegate that hands out day cells gets
// one for every day of the grid, dequeued from the class registered under an identifier and laid
// out in the grid (left to right unless the view's layout direction is right to left); a tap on a
// cell selects its day. As in a collection view, the cells are asked for lazily: reloadData() and
// a page change only mark the grid stale, and the next layout pass (or visibleCells()) asks the
// delegate, so what a caller sets between creating the calendar and showing it (a selected day)
// reaches the cells. Scrolling to a date or one month on, animated or not, ends on the next
// turns of the main queue when animated (then the completion runs), and tells the delegate the
// visible month when asked to.
#pragma once

#include <compare>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/ui/View.h"

namespace platform::ui {

class CalendarMonthView;

// Which month owns a day of the grid.
enum class CalendarDateOwner { previousMonth, thisMonth, followingMonth };

struct CalendarCellState {
  Date date;
  CalendarDateOwner dateBelongsTo = CalendarDateOwner::thisMonth;
  int row = 0;
  int column = 0;
};

// The days of the shown month with their positions in the grid (section 0, item = row * 7 +
// column).
struct CalendarVisibleDates {
  struct Position {
    Date date;
    int section = 0;
    int item = 0;
  };
  std::vector<Position> monthDates;
};

struct CalendarConfiguration {
  Date startDate;
  Date endDate;
  int numberOfRows = 6;
  Calendar calendar;
  // Every month's grid begins with the previous month's trailing days and is filled to its rows
  // with the following month's days.
  bool showsNeighbouringDays = true;
  // 1 = Sunday.
  int firstDayOfWeek = 1;
};

class CalendarDayCell : public View {
 public:
  using View::View;
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  // The day the grid gave the cell last.
  const std::optional<CalendarCellState>& gridState() const { return gridState_; }

 private:
  friend class CalendarMonthView;
  std::string reuseIdentifier_;
  std::optional<CalendarCellState> gridState_;
};

class CalendarMonthViewDataSource {
 public:
  virtual ~CalendarMonthViewDataSource() = default;
  virtual int numberOfEventsFor(CalendarMonthView&, Date) { return 0; }
  virtual std::optional<CalendarConfiguration> configureCalendar(CalendarMonthView&) {
    return std::nullopt;
  }
};

class CalendarMonthViewDelegate {
 public:
  virtual ~CalendarMonthViewDelegate() = default;
  virtual bool shouldSelect(CalendarMonthView&, Date) { return true; }
  virtual void didSelect(CalendarMonthView&, Date) {}
  virtual void didDeselect(CalendarMonthView&, Date) {}
  virtual void currentPageDidChange(CalendarMonthView&) {}
  // The cell of a day, or null to let the view draw the day itself.
  virtual std::shared_ptr<CalendarDayCell> cellForDate(CalendarMonthView&,
                                                       Date,
                                                       const CalendarCellState&) {
    return nullptr;
  }
  // A day the person tapped, with its place in the grid (after didSelect).
  virtual void didSelectDay(CalendarMonthView&, Date, const CalendarCellState&) {}
  // A scroll that asked to tell the delegate has ended on this month.
  virtual void didScrollToDateSegment(CalendarMonthView&, const CalendarVisibleDates&) {}
};

class CalendarMonthView : public View {
 public:
  explicit CalendarMonthView(Rect frame = Rect(0, 0, 320, 300));

  Calendar calendar;
  std::optional<Date> minimumDate;
  std::optional<Date> maximumDate;
  bool allowsMultipleSelection = false;
  void setDataSource(std::weak_ptr<CalendarMonthViewDataSource> d) { dataSource_ = std::move(d); }
  void setDelegate(std::weak_ptr<CalendarMonthViewDelegate> d) { delegate_ = std::move(d); }

  // The first day of the month shown. The month is kept as the calendar names it (year and
  // month), so a change of the calendar's zone keeps it.
  Date currentPage() const { return startOf(page_); }
  // Shows the month of `date` (brought within the bounds); tells the delegate when it changed.
  void setCurrentPage(Date date);
  bool nextPage();
  bool previousPage();
  // The days of the grid: whole weeks from the one holding the 1st to the one holding the last,
  // or the configured number of rows.
  std::vector<Date> visibleDays() const;

  // Asks the data source for its configuration (bounds, rows, first weekday) and redraws cells.
  void reloadData();
  const std::optional<CalendarConfiguration>& configuration() const { return configuration_; }
  // Day cells made by a factory registered under an identifier; dequeue gives a free cell of it.
  void registerCellClass(const std::string& identifier,
                         std::function<std::shared_ptr<CalendarDayCell>()> factory);
  std::shared_ptr<CalendarDayCell> dequeueReusableCell(const std::string& identifier);
  // The cells of the grid, in grid order.
  std::vector<std::shared_ptr<CalendarDayCell>> visibleCells() const;
  CalendarVisibleDates visibleDates() const;
  // Whether a day picked in a neighbouring month's part of the grid turns the page to it.
  bool turnsPageToNeighbouringDays = true;
  bool isScrolling() const { return scrolling_ > 0; }
  void scrollToDate(Date date,
                    bool triggerScrollToDateDelegate,
                    bool animated,
                    std::function<void()> completion = nullptr);
  enum class SegmentDestination { next, previous };
  void scrollToSegment(SegmentDestination destination,
                       bool triggerScrollToDateDelegate,
                       bool animated,
                       std::function<void()> completion = nullptr);
  void layoutSubviews() override;

  const std::vector<Date>& selectedDates() const { return selected_; }
  // Code's selection: no delegate calls; days outside the bounds are ignored.
  void select(Date date);
  void deselect(Date date);
  // A person's tap on a day; false when it cannot be selected.
  bool userSelect(Date date);

  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 private:
  struct Month {
    int year = 0;
    int month = 0;
    friend auto operator<=>(const Month&, const Month&) = default;
  };
  bool inBounds(Date day) const;
  Month monthOf(Date date) const;
  Date startOf(Month month) const;
  CalendarCellState stateOf(Date day, int index) const;
  // Marks the grid stale; the cells are made again at the next layout pass or visibleCells().
  void rebuildCells();
  void makeCells();
  void finishScroll(bool notify, std::function<void()> completion);

  std::optional<CalendarConfiguration> configuration_;
  std::map<std::string, std::function<std::shared_ptr<CalendarDayCell>()>> factories_;
  std::map<std::string, std::vector<std::shared_ptr<CalendarDayCell>>> pool_;
  std::vector<std::shared_ptr<CalendarDayCell>> cells_;
  bool cellsStale_ = false;
  int scrolling_ = 0;

  Month page_;
  std::vector<Date> selected_;
  std::weak_ptr<CalendarMonthViewDataSource> dataSource_;
  std::weak_ptr<CalendarMonthViewDelegate> delegate_;
};

}  // namespace platform::ui
