/*
 * Shows one month as a grid of days, seven to a row, and keeps the page, the selection and the
 * date limits. A page change or reload only marks the cells stale; they are made later, by layout
 * or by visibleCells(), from what the delegate supplies for each day, and with none supplied
 * draw() paints the grid itself. A tap on a cell made by dequeueReusableCell() runs userSelect(),
 * which consults and tells the delegate, while select() and deselect() change the selection
 * silently. Selected days are stored as the start of the day in the view's calendar, so they can
 * be compared directly.
 */
#include "platform/ui/CalendarMonthView.h"

#include <algorithm>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

CalendarMonthView::CalendarMonthView(Rect frame) : View(frame) {
  page_ = monthOf(Clock::now());
}

CalendarMonthView::Month CalendarMonthView::monthOf(Date date) const {
  return {calendar.component(Calendar::Component::year, date),
          calendar.component(Calendar::Component::month, date)};
}

Date CalendarMonthView::startOf(Month month) const {
  // Noon of the 1st, then its day's start: a zone whose clocks skip midnight still has the day.
  DateComponents noon;
  noon.year = month.year;
  noon.month = month.month;
  noon.day = 1;
  noon.hour = 12;
  return calendar.startOfDay(calendar.date(noon).value_or(Date()));
}

bool CalendarMonthView::inBounds(Date day) const {
  // Both limits are included and count as whole days: a maximum at 15:00 on the 10th still admits
  // all of the 10th.
  Date start = calendar.startOfDay(day);
  if (minimumDate && start < calendar.startOfDay(*minimumDate))
    return false;
  if (maximumDate && start > calendar.startOfDay(*maximumDate))
    return false;
  return true;
}

void CalendarMonthView::setCurrentPage(Date date) {
  Month page = monthOf(date);
  // A date outside the limits is not refused but shows the nearest allowed month: January asked
  // with a minimum in March gives March.
  if (minimumDate && page < monthOf(*minimumDate))
    page = monthOf(*minimumDate);
  if (maximumDate && page > monthOf(*maximumDate))
    page = monthOf(*maximumDate);
  // The same page does no work and tells nobody; with page_ set before the call, a delegate that
  // asks for this page again from currentPageDidChange stops here.
  if (page == page_)
    return;
  page_ = page;
  rebuildCells();
  if (auto d = delegate_.lock())
    d->currentPageDidChange(*this);
}

bool CalendarMonthView::nextPage() {
  const Month before = page_;
  if (auto next = calendar.dateByAdding(Calendar::Component::month, 1, currentPage()))
    setCurrentPage(*next);
  return page_ != before;
}

bool CalendarMonthView::previousPage() {
  const Month before = page_;
  if (auto prev = calendar.dateByAdding(Calendar::Component::month, -1, currentPage()))
    setCurrentPage(*prev);
  return page_ != before;
}

std::vector<Date> CalendarMonthView::visibleDays() const {
  std::vector<Date> days;
  const Date first = currentPage();
  int weekday = calendar.component(Calendar::Component::weekday, first);
  // Days of the previous month that fill the first row. For a 1st on weekday 1 in weeks starting
  // at 2, (1 - 2 + 7) % 7 = 6; the added 7 keeps it from going negative.
  int lead = (weekday - calendar.firstWeekday() + 7) % 7;
  Date start = calendar.dateByAdding(Calendar::Component::day, -lead, first).value_or(first);
  auto range = calendar.range(Calendar::Component::day, Calendar::Component::month, first);
  int length = range ? range->upperBound - range->lowerBound : 30;
  // A configuration fixes the number of rows; otherwise weeks are rounded up: 6 leading days and
  // 30 of the month give (6 + 30 + 6) / 7 = 6 rows, 42 cells.
  int cells = configuration_ ? configuration_->numberOfRows * 7 : ((lead + length + 6) / 7) * 7;
  for (int i = 0; i < cells; ++i)
    if (auto d = calendar.dateByAdding(Calendar::Component::day, i, start))
      days.push_back(*d);
  return days;
}

void CalendarMonthView::select(Date date) {
  Date day = calendar.startOfDay(date);
  // Checked before the selection is cleared, so a day outside the limits leaves the old selection
  // as it was.
  if (!inBounds(day))
    return;
  if (!allowsMultipleSelection)
    selected_.clear();
  if (std::find(selected_.begin(), selected_.end(), day) == selected_.end())
    selected_.push_back(day);
}

void CalendarMonthView::deselect(Date date) {
  Date day = calendar.startOfDay(date);
  selected_.erase(std::remove(selected_.begin(), selected_.end(), day), selected_.end());
}

bool CalendarMonthView::userSelect(Date date) {
  Date day = calendar.startOfDay(date);
  if (!inBounds(day))
    return false;
  auto d = delegate_.lock();
  if (d && !d->shouldSelect(*this, day))
    return false;
  // Loops over a copy because deselect() erases from selected_. The delegate hears of each dropped
  // day before the new one is selected.
  if (!allowsMultipleSelection)
    for (auto& old : std::vector<Date>(selected_))
      if (!(old == day)) {
        deselect(old);
        if (d)
          d->didDeselect(*this, old);
      }
  select(day);
  if (d)
    d->didSelect(*this, day);
  if (d) {
    // Looked up before the page turns, so the state describes the grid the day was chosen in: a
    // day of the next month is still reported as followingMonth.
    auto days = visibleDays();
    auto at = std::find(days.begin(), days.end(), day);
    if (at != days.end())
      d->didSelectDay(*this, day, stateOf(day, static_cast<int>(at - days.begin())));
  }
  // A day of the next or previous month shown in the grid turns the page to it.
  if (turnsPageToNeighbouringDays)
    setCurrentPage(day);
  return true;
}

void CalendarMonthView::reloadData() {
  if (auto source = dataSource_.lock())
    configuration_ = source->configureCalendar(*this);
  if (configuration_) {
    calendar = configuration_->calendar;
    calendar.setFirstWeekday(configuration_->firstDayOfWeek);
    minimumDate = configuration_->startDate;
    maximumDate = configuration_->endDate;
  }
  rebuildCells();
}

void CalendarMonthView::registerCellClass(
    const std::string& identifier,
    std::function<std::shared_ptr<CalendarDayCell>()> factory) {
  factories_[identifier] = std::move(factory);
}

std::shared_ptr<CalendarDayCell> CalendarMonthView::dequeueReusableCell(
    const std::string& identifier) {
  // Pooled cells go first, so a factory registered later under the same identifier is used only
  // once the pool is empty.
  auto& pool = pool_[identifier];
  if (!pool.empty()) {
    auto cell = pool.back();
    pool.pop_back();
    return cell;
  }
  auto factory = factories_.find(identifier);
  if (factory == factories_.end() || !factory->second)
    return nullptr;
  auto cell = factory->second();
  if (!cell)
    return nullptr;
  cell->reuseIdentifier_ = identifier;
  // The cell owns this recognizer, so a strong pointer back to the cell would keep both alive. The
  // day is read from gridState_ at the tap, which lets a reused cell, with its one recognizer,
  // answer for its new day.
  std::weak_ptr<CalendarDayCell> weakCell = cell;
  std::weak_ptr<View> weakSelf = weak_from_this();
  auto tap = std::make_shared<TapGestureRecognizer>([weakSelf, weakCell](GestureRecognizer&) {
    auto self = std::static_pointer_cast<CalendarMonthView>(weakSelf.lock());
    if (auto tapped = weakCell.lock(); self && tapped && tapped->gridState_)
      self->userSelect(tapped->gridState_->date);
  });
  cell->addGestureRecognizer(tap);
  return cell;
}

CalendarCellState CalendarMonthView::stateOf(Date day, int index) const {
  CalendarCellState state;
  state.date = day;
  state.row = index / 7;
  state.column = index % 7;
  const Month month = monthOf(day);
  state.dateBelongsTo = month == page_  ? CalendarDateOwner::thisMonth
                        : month < page_ ? CalendarDateOwner::previousMonth
                                        : CalendarDateOwner::followingMonth;
  return state;
}

CalendarVisibleDates CalendarMonthView::visibleDates() const {
  CalendarVisibleDates visible;
  auto days = visibleDays();
  for (size_t i = 0; i < days.size(); ++i)
    if (monthOf(days[i]) == page_)
      visible.monthDates.push_back({days[i], 0, static_cast<int>(i)});
  return visible;
}

void CalendarMonthView::rebuildCells() {
  cellsStale_ = true;
  setNeedsLayout();
}

std::vector<std::shared_ptr<CalendarDayCell>> CalendarMonthView::visibleCells() const {
  if (cellsStale_)
    const_cast<CalendarMonthView*>(this)->makeCells();
  return cells_;
}

void CalendarMonthView::makeCells() {
  // Cleared before the delegate runs, so that a call to visibleCells() from cellForDate gets the
  // cells made so far and does not start a second build.
  cellsStale_ = false;
  for (auto& cell : cells_) {
    cell->removeFromSuperview();
    // Old cells enter the pool before new ones are asked for, so the delegate can dequeue them for
    // the new page.
    pool_[cell->reuseIdentifier()].push_back(cell);
  }
  cells_.clear();
  auto d = delegate_.lock();
  if (!d)
    return;
  auto days = visibleDays();
  for (size_t i = 0; i < days.size(); ++i) {
    CalendarCellState state = stateOf(days[i], static_cast<int>(i));
    auto cell = d->cellForDate(*this, days[i], state);
    // A day without a cell leaves a gap; the others keep their place, which comes from their state
    // and not from their position in cells_.
    if (!cell)
      continue;
    cell->gridState_ = state;
    addSubview(cell);
    cells_.push_back(cell);
  }
}

void CalendarMonthView::layoutSubviews() {
  View::layoutSubviews();
  if (cellsStale_)
    makeCells();
  if (cells_.empty())
    return;
  Rect b = bounds();
  int rows = static_cast<int>((visibleDays().size() + 6) / 7);
  double w = b.size.width / 7, h = rows > 0 ? b.size.height / rows : 0;
  bool mirrored =
      effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::rightToLeft;
  for (auto& cell : cells_) {
    const auto& state = *cell->gridState_;
    // In a view 350 wide, column 1 starts at 50, or at 250 (column 5) right to left.
    int column = mirrored ? 6 - state.column : state.column;
    cell->setFrame(Rect(column * w, state.row * h, w, h));
  }
}

void CalendarMonthView::finishScroll(bool notify, std::function<void()> completion) {
  if (notify)
    if (auto d = delegate_.lock())
      d->didScrollToDateSegment(*this, visibleDates());
  if (completion)
    completion();
}

void CalendarMonthView::scrollToDate(Date date,
                                     bool triggerScrollToDateDelegate,
                                     bool animated,
                                     std::function<void()> completion) {
  // The page turns at once even when animated; only the delegate call and the completion wait.
  // They follow also when the page did not change, as at a limit.
  setCurrentPage(date);
  if (!animated) {
    finishScroll(triggerScrollToDateDelegate, std::move(completion));
    return;
  }
  // The animation ends a moment later on the main queue.
  ++scrolling_;
  // Held weakly, so a pending scroll does not keep the view alive; if it is gone by then, neither
  // the delegate nor the completion is called.
  std::weak_ptr<View> weakSelf = weak_from_this();
  DispatchQueue::main()->asyncAfter(
      0.3, [weakSelf, triggerScrollToDateDelegate, completion = std::move(completion)]() mutable {
        auto self = std::static_pointer_cast<CalendarMonthView>(weakSelf.lock());
        if (!self)
          return;
        --self->scrolling_;
        self->finishScroll(triggerScrollToDateDelegate, std::move(completion));
      });
}

void CalendarMonthView::scrollToSegment(SegmentDestination destination,
                                        bool triggerScrollToDateDelegate,
                                        bool animated,
                                        std::function<void()> completion) {
  int step = destination == SegmentDestination::next ? 1 : -1;
  const Date first = currentPage();
  Date target = calendar.dateByAdding(Calendar::Component::month, step, first).value_or(first);
  scrollToDate(target, triggerScrollToDateDelegate, animated, std::move(completion));
}

void CalendarMonthView::draw(graphics::GraphicsContext& ctx, const Rect& rect) {
  auto days = visibleDays();
  // Day cells draw themselves.
  if (days.empty() || !visibleCells().empty())
    return;
  int rows = static_cast<int>(days.size() / 7);
  double w = rect.size.width / 7, h = rect.size.height / rows;
  Font font = graphics::FontRegistry::shared().systemFont(14);
  const int month = page_.month;
  auto ds = dataSource_.lock();
  for (size_t i = 0; i < days.size(); ++i) {
    Rect cell(rect.origin.x + (i % 7) * w, rect.origin.y + (i / 7) * h, w, h);
    bool selected = std::find(selected_.begin(), selected_.end(), days[i]) != selected_.end();
    if (selected) {
      ctx.setFillColor(tintColor());
      double r = std::min(w, h) * 0.4;
      ctx.fillEllipse(Rect(cell.midX() - r, cell.midY() - r, 2 * r, 2 * r));
    }
    bool inMonth = calendar.component(Calendar::Component::month, days[i]) == month;
    // Selected is tested first, so a selected day outside the month is white on its circle and not
    // grey.
    Color c = selected                         ? Color::whiteColor()
              : !inMonth || !inBounds(days[i]) ? Color::white(0.7)
                                               : Color::black();
    AttributedString s(std::to_string(calendar.component(Calendar::Component::day, days[i])),
                       {font, c}, {TextAlignment::center, LineBreakMode::byClipping});
    ctx.drawText(s, Rect(cell.origin.x, cell.midY() - font.lineHeight() / 2, w, font.lineHeight()));
    if (ds && ds->numberOfEventsFor(*this, days[i]) > 0) {
      ctx.setFillColor(tintColor());
      ctx.fillEllipse(Rect(cell.midX() - 2, cell.maxY() - 8, 4, 4));
    }
  }
}

}  // namespace platform::ui
