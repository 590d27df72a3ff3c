// CalendarMonthView: a month of days in a grid of weeks, paged month by month between an optional
// minimum and maximum date, with single or multiple selection and a count of events for each day
// from a data source. A person's tap on a day (the harness) asks the delegate and selects it;
// days outside the bounds cannot be selected. Days are the calendar's (time zone and first
// weekday); selected dates are kept as the start of their day.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/ui/View.h"

namespace platform::ui {

class CalendarMonthView;

class CalendarMonthViewDataSource {
 public:
  virtual ~CalendarMonthViewDataSource() = default;
  virtual int numberOfEventsFor(CalendarMonthView&, Date) { return 0; }
};

class CalendarMonthViewDelegate {
 public:
  virtual ~CalendarMonthViewDelegate() = default;
  virtual bool shouldSelect(CalendarMonthView&, Date) { return true; }
  virtual void didSelect(CalendarMonthView&, Date) {}
  virtual void didDeselect(CalendarMonthView&, Date) {}
  virtual void currentPageDidChange(CalendarMonthView&) {}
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

  // The first day of the month shown.
  Date currentPage() const { return page_; }
  // Shows the month of `date` (brought within the bounds); tells the delegate when it changed.
  void setCurrentPage(Date date);
  bool nextPage();
  bool previousPage();
  // The days of the grid: whole weeks from the one holding the 1st to the one holding the last.
  std::vector<Date> visibleDays() const;

  const std::vector<Date>& selectedDates() const { return selected_; }
  // Code's selection: no delegate calls; days outside the bounds are ignored.
  void select(Date date);
  void deselect(Date date);
  // A person's tap on a day; false when it cannot be selected.
  bool userSelect(Date date);

  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 private:
  bool inBounds(Date day) const;
  Date monthStart(Date date) const;

  Date page_;
  std::vector<Date> selected_;
  std::weak_ptr<CalendarMonthViewDataSource> dataSource_;
  std::weak_ptr<CalendarMonthViewDelegate> delegate_;
};

}  // namespace platform::ui
