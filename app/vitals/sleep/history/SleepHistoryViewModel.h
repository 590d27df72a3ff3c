// SleepHistoryViewModel: the model behind both sleep histories and their bar graph. It owns the
// shown period (a ReadingFetchType with its start and end), reads the period's nights (all nights
// for the all type), wraps each in a SingleSleepViewModel, builds the two bar sets (the part of a
// night above the goal drawn in a second set) with one highlight per night, groups the list into
// day sections and, for the EXTENDED history, hands the nights out in pages of 50.
//
// Bars: night i (oldest start first) stands at x = i + 1, or on its end day's slot (from 1) when
// the bars are laid out over their period's days (see periodSlotDays()). Set 0 holds the nights
// above the goal at their full total (empty without a goal of at least 1), set 1 every night,
// capped at the goal. A night's drawn minutes are capped at one day (1,440), as is the goal line.
//
// Day sections: one per distinct day text of the nights' ends (each in its own zone), newest end
// first, each newest start first; a night without a start counts as starting now. Sections and
// their titles are computed once per rebuild. Without nights the list holds one placeholder row
// ("--"), in the lone section titled "--".
//
// A week or month shown while it is the current one moves to the new current one at each day
// change (midnight, another day on a return to the foreground, a change of time zone), and the
// screen is told through periodMovedToToday; a period the user stepped back to, and a custom
// range, stay.
//
// A custom range is kept under "sleepHistoryCustomMonthStartDate" and
// "sleepHistoryCustomMonthEndDate" (milliseconds since 1970). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/UserGoals.h"
#include "history/CurrentPeriodWatch.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/Highlight.h"
#include "platform/foundation/Date.h"
#include "platform/graphics/AttributedString.h"
#include "settings/TutorialObserver.h"
#include "settings/TutorialOverlayManager.h"
#include "ui/HistoryDates.h"
#include "ui/HistoryExtendedViewType.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/SleepDetailsViewModel.h"
#include "vitals/sleep/history/SleepHistoryViewType.h"

namespace vantaline {

// The most minutes a bar or the goal line draws: one day.
inline constexpr double maximumDrawnSleepMinutes = 1440;

// A night's total in minutes (a missing part counts 0), as a number.
double sleepTotalMinutes(const SleepDetailsViewModel& night);
// The same, at most one day: the height the graphs draw.
double drawnSleepMinutes(const SleepDetailsViewModel& night);
// The goal in minutes of the night's goals (0 without), at most one day.
double drawnSleepGoal(const SleepDetailsViewModel* night);

class SleepHistoryViewModel;

// Newest start first, keeping the order of equal starts; a night without a start counts as
// starting now.
void sortNightsNewestStartFirst(std::vector<std::shared_ptr<SingleSleepViewModel>>& nights);

class SleepHistoryViewModel {
 public:
  static constexpr int64_t pageSize = 50;
  static constexpr const char* customStartKey = "sleepHistoryCustomMonthStartDate";
  static constexpr const char* customEndKey = "sleepHistoryCustomMonthEndDate";
  static constexpr const char* placeholderTitle = "--";

  using Night = std::shared_ptr<SingleSleepViewModel>;
  struct DaySection {
    std::string title;
    std::vector<Night> rows;
  };

  // The weekly type on the current week; the all type in an EXTENDED region.
  SleepHistoryViewModel();

  std::vector<Night> singleSleepViewModels;
  std::shared_ptr<platform::charts::BarData> barChartDataEntries =
      std::make_shared<platform::charts::BarData>();
  std::vector<platform::charts::Highlight> graphHighLights;
  ReadingFetchType readingFetchType = ReadingFetchType::weekly;
  // Shows the period after it moved to the new current one (the screen reloads).
  std::function<void()> periodMovedToToday;
  platform::Date readingStartDate;
  platform::Date readingEndDate;
  std::optional<UserGoals> userGoals;
  std::vector<Night> singleSleepListViewModels;
  int64_t pageIndex = 0;
  std::vector<Sleep> sleepReadingsList;
  bool isPaging = false;
  std::vector<Sleep> dataEntries;
  bool graphExpandState = false;
  std::optional<TutorialMessageStack<TutorialOverlayDetailItem>> historyTutorialOverlays;
  TutorialObserver<TutorialOverlayDetailItem> historyTutorialOverlayObserver;
  std::optional<TutorialMessageStack<TutorialOverlayDetailItem>> sleepHistoryTutorialOverlays;
  TutorialObserver<TutorialOverlayDetailItem> sleepHistoryTutorialOverlayObserver;
  HistoryExtendedViewType extendedViewType = HistoryExtendedViewType::chart;

  // Reads the goals and the period's nights, then rebuilds rows, bars and sections; in an
  // EXTENDED region the first page only.
  void loadReadings();
  // The signed-in user's goals record; an absent record keeps the goals held, a database that
  // does not open counts as no goals (logged).
  void reloadGoals();
  void buildSleepViewModels(bool includeChart);
  void buildBarChartData();
  // Weekly and monthly: the period around now; other types keep the dates.
  void setDateWindow(ReadingFetchType type);
  // Next never moves into the future; previous has no limit. Neither reloads.
  void showNextPeriod();
  void showPreviousPeriod();
  void setCustomDateRange(platform::Date start, platform::Date end);
  // Monthly "December 2026"; otherwise "Jan 06, 2025 - Jan 12, 2025" in the app language.
  std::string dateRangeText() const;

  const std::vector<DaySection>& daySections() const { return daySections_; }
  // "--" at or beyond the last section.
  std::string sectionTitle(int section) const;
  // The rows of a section; past the sections, the rows titled "--" (the placeholder).
  const std::vector<Night>& sectionRows(int section) const;
  // The row's night; none outside the section (in an EXTENDED region an empty section answers
  // the first night).
  Night sleepViewModel(int section, int row) const;

  // The x units the bar graph shows at once: four bars, the others reached by panning, except
  // that a compact graph of a week shows all of its nights, so that the chart of a week holds
  // every night its list does.
  double visibleBarRange() const;

  // The days of a period that the compact bars stand on, one slot per day: the local day (days
  // since 1970) of the first, and how many there are.
  struct PeriodDays {
    double first = 0;
    int count = 0;
  };
  static constexpr int weekDays = 7;
  // The days the compact bars of a period stand on, one slot per day: the seven days of a week,
  // or every day from the start's to the end's of a month or a custom range, when each night
  // ends on a day of its own among them; none otherwise (the whole history, a single day), and
  // the bars then follow one another.
  std::optional<PeriodDays> periodSlotDays() const;
  // The days the bars built last stand on (see periodSlotDays()); none when they follow one
  // another.
  std::optional<PeriodDays> chartDays;
  // The x of the bar of the night at the index, and the index of the night whose bar is at x.
  double barX(size_t index) const;
  std::optional<size_t> nightIndexAtBarX(double x) const;

  void startPaging();
  void loadNextPage();
  // Not paging, not all loaded, and more than one page in the period.
  bool canLoadNextPage() const;

  void showNextHistoryTutorialOverlay();
  void showNextSleepHistoryTutorialOverlay();

  // The night's day text, a line break (both "Lato-Bold" 12) and its durationText ("Lato-Black"
  // 14).
  static platform::graphics::AttributedString barLabelText(const SingleSleepViewModel& night);

 private:
  void buildDaySections();

  std::vector<DaySection> daySections_;
  std::vector<Night> placeholderRows_;
  // The nights are live records: their database stays open while they are shown.
  std::shared_ptr<platform::db::Database> database_;
  CurrentPeriodWatch currentPeriodWatch_;
};

}  // namespace vantaline
