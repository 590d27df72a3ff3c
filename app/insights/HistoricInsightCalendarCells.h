// The cells of the historic-insight header's strip calendar: a day (its day of the month), a week
// (its first day) and a month (its name). Each works out from its period, the selected period and
// the clock whether it shows the selected period (current), one that starts after the start of
// today (future) or any other (past: today and this week too when not selected), and styles its
// label for that state: the selected period in "#0168B5" on white with a "#0168B5" border, a
// future one fainter than a past one. The header sets the texts; the cells handle no touches.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/CollectionView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

enum class InsightDayState : uint8_t { current = 0, future = 1, past = 2 };
enum class InsightMonthState : uint8_t { current = 0, future = 1, past = 2 };
enum class InsightWeekState : uint8_t { current = 0, future = 1, past = 2 };

// A strip cell: one label inset in the cell, rounded, with a border that only the selected
// period's colour shows.
class HistoricInsightCalendarCell : public platform::ui::CollectionViewCell {
 public:
  void layoutSubviews() override;

 protected:
  HistoricInsightCalendarCell(double horizontalInset, double verticalInset);
  std::shared_ptr<platform::ui::Label> makeLabel();

 private:
  std::shared_ptr<platform::ui::Label> label_;
  double horizontalInset_;
  double verticalInset_;
};

class HistoricInsightCalendarDateCell : public HistoricInsightCalendarCell {
 public:
  static constexpr const char* reuseIdentifier = "HistoricInsightCalendarDateCell";
  HistoricInsightCalendarDateCell();

  std::shared_ptr<platform::ui::Label> dateLabel;
  bool isSelectedDate = false;
  InsightDayState dayState = InsightDayState::past;

  // current when both dates are on the same day in the region's calendar; otherwise future when
  // the cell's time (its local midnight, or without useLocalMidnight its time shifted by the
  // zone's offset) is after the start of today, else past. Then updateAppearance().
  void configure(platform::Date date,
                 platform::Date selectedDate,
                 bool useLocalMidnight,
                 const std::optional<std::string>& regionName);
  void updateAppearance();
};

class HistoricInsightCalendarMonthCell : public HistoricInsightCalendarCell {
 public:
  static constexpr const char* reuseIdentifier = "HistoricInsightCalendarMonthCell";
  HistoricInsightCalendarMonthCell();

  std::shared_ptr<platform::ui::Label> monthLabel;
  InsightMonthState monthState = InsightMonthState::past;

  // current when both dates are in the same month of the same year (current calendar); otherwise
  // as the day cell. Then updateAppearance().
  void configure(platform::Date date, platform::Date selectedDate, bool useLocalMidnight);
  void updateAppearance();
};

class HistoricInsightCalendarWeekCell : public HistoricInsightCalendarCell {
 public:
  static constexpr const char* reuseIdentifier = "HistoricInsightCalendarWeekCell";
  HistoricInsightCalendarWeekCell();

  std::shared_ptr<platform::ui::Label> weekLabel;

  // past until configured, without its look applied; setting a state applies its look.
  InsightWeekState weekState() const { return weekState_; }
  void setWeekState(InsightWeekState state);
  // current when both dates fall on the same day (with isLocalTime; without it the week's start
  // shifted by the zone's offset must equal the selected date to the millisecond); otherwise
  // future when the week's day starts after the start of today, else past.
  void configure(platform::Date weekStartDate,
                 platform::Date selectedWeekStartDate,
                 bool isLocalTime);
  void updateWeekState();

 private:
  InsightWeekState weekState_ = InsightWeekState::past;
};

}  // namespace vantaline
