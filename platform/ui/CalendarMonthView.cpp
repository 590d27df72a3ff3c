#include "platform/ui/CalendarMonthView.h"

#include <algorithm>

#include "platform/dispatch/Clock.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"

namespace platform::ui {

CalendarMonthView::CalendarMonthView(Rect frame) : View(frame) {
  page_ = monthStart(Clock::now());
}

Date CalendarMonthView::monthStart(Date date) const {
  Date day = calendar.startOfDay(date);
  int d = calendar.component(Calendar::Component::day, day);
  return calendar.dateByAdding(Calendar::Component::day, 1 - d, day).value_or(day);
}

bool CalendarMonthView::inBounds(Date day) const {
  Date start = calendar.startOfDay(day);
  if (minimumDate && start < calendar.startOfDay(*minimumDate))
    return false;
  if (maximumDate && start > calendar.startOfDay(*maximumDate))
    return false;
  return true;
}

void CalendarMonthView::setCurrentPage(Date date) {
  Date page = monthStart(date);
  if (minimumDate && page < monthStart(*minimumDate))
    page = monthStart(*minimumDate);
  if (maximumDate && page > monthStart(*maximumDate))
    page = monthStart(*maximumDate);
  if (page == page_)
    return;
  page_ = page;
  if (auto d = delegate_.lock())
    d->currentPageDidChange(*this);
}

bool CalendarMonthView::nextPage() {
  Date before = page_;
  if (auto next = calendar.dateByAdding(Calendar::Component::month, 1, page_))
    setCurrentPage(*next);
  return !(page_ == before);
}

bool CalendarMonthView::previousPage() {
  Date before = page_;
  if (auto prev = calendar.dateByAdding(Calendar::Component::month, -1, page_))
    setCurrentPage(*prev);
  return !(page_ == before);
}

std::vector<Date> CalendarMonthView::visibleDays() const {
  std::vector<Date> days;
  int weekday = calendar.component(Calendar::Component::weekday, page_);
  int lead = (weekday - calendar.firstWeekday() + 7) % 7;
  Date start = calendar.dateByAdding(Calendar::Component::day, -lead, page_).value_or(page_);
  auto range = calendar.range(Calendar::Component::day, Calendar::Component::month, page_);
  int length = range ? range->upperBound - range->lowerBound : 30;
  int cells = ((lead + length + 6) / 7) * 7;
  for (int i = 0; i < cells; ++i)
    if (auto d = calendar.dateByAdding(Calendar::Component::day, i, start))
      days.push_back(*d);
  return days;
}

void CalendarMonthView::select(Date date) {
  Date day = calendar.startOfDay(date);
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
  // A day of the next or previous month shown in the grid turns the page to it.
  setCurrentPage(day);
  return true;
}

void CalendarMonthView::draw(graphics::GraphicsContext& ctx, const Rect& rect) {
  auto days = visibleDays();
  if (days.empty())
    return;
  int rows = static_cast<int>(days.size() / 7);
  double w = rect.size.width / 7, h = rect.size.height / rows;
  Font font = graphics::FontRegistry::shared().systemFont(14);
  int month = calendar.component(Calendar::Component::month, page_);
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
