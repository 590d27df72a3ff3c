// Which weekday letter stands over each day of a month grid: for every day of the month shown,
// the label whose frame holds the day cell's middle must carry that day's weekday letter.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/ui/CalendarMonthView.h"
#include "platform/ui/Label.h"
#include "ui/Localization.h"

namespace apptest {

// The letter a calendar shows for a weekday name: its first character, or in a right-to-left
// language its last (UTF-8).
inline std::string weekdayLetter(const std::string& name, bool rightToLeft) {
  if (name.empty())
    return "";
  if (rightToLeft) {
    size_t start = name.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(name[start]) & 0xC0) == 0x80)
      --start;
    return name.substr(start);
  }
  size_t end = 1;
  while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
    ++end;
  return name.substr(0, end);
}

// Checks each day of the month shown in `grid` against the label above it, `labels` being
// positioned in `labelsParent`; returns how many days were checked.
inline int expectEachWeekdayOverItsDays(
    const platform::ui::CalendarMonthView& grid,
    const std::vector<std::shared_ptr<platform::ui::Label>>& labels,
    const platform::ui::View& labelsParent,
    bool rightToLeft) {
  static const char* const keys[] = {
      "def_sunday_label",   "def_monday_label", "def_tuesday_label", "def_wednesday_label",
      "def_thursday_label", "def_friday_label", "def_saturday_label"};
  const platform::Calendar calendar = platform::Calendar::current();
  int checked = 0;
  for (const auto& cell : grid.visibleCells()) {
    const auto& state = cell->gridState();
    if (!state || state->dateBelongsTo != platform::ui::CalendarDateOwner::thisMonth)
      continue;
    const int weekday = calendar.component(platform::Calendar::Component::weekday, state->date);
    const double x = cell->convertRectTo(cell->bounds(), &labelsParent).midX();
    const platform::ui::Label* over = nullptr;
    for (const auto& label : labels)
      if (label->frame().minX() <= x && x < label->frame().maxX())
        over = label.get();
    const std::string key = keys[(weekday + 6) % 7];
    if (!over) {
      ADD_FAILURE() << "no weekday label over a " << key << " at x=" << x;
      continue;
    }
    EXPECT_EQ(over->text(), weekdayLetter(vantaline::localized(key.c_str()), rightToLeft))
        << key << " at x=" << x << " under the label at x=" << over->frame().minX();
    ++checked;
  }
  return checked;
}

}  // namespace apptest
