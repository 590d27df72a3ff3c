// ActivityHistoryViewModel: the model of the activity history screens, their graphs and cells:
// the days of the current period that have steps (merged device and health-store days), the
// list the screens show (most recent first; paged 50 days at a time outside the compact form),
// the goal chart or the period chart with their highlights and labels, the period itself (type,
// start, end, the custom range) and its display text, and the history tutorial's steps one at a
// time. HistoryActivityData is one listed day. A week or month shown while it is the current one
// moves to the new current one at each day change (midnight, another day on a return to the
// foreground, a change of time zone), and the screen is told through periodMovedToToday; a
// period the user stepped back to, and a custom range, stay. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/CurrentPeriodWatch.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/Highlight.h"
#include "platform/foundation/Date.h"
#include "settings/TutorialObserver.h"
#include "settings/TutorialOverlayManager.h"
#include "ui/HistoryDates.h"
#include "ui/HistoryExtendedViewType.h"
#include "vitals/activity/HealthStoreActivities.h"

namespace vantaline {

class HistoryActivityData {
 public:
  explicit HistoryActivityData(std::optional<ActivityReading> activity = std::nullopt)
      : activity(std::move(activity)) {}

  bool isCollapsed = false;
  std::optional<ActivityReading> activity;

  // The steps measure's value; none without one.
  std::optional<double> steps() const;
  std::optional<double> calories() const;
  // The day as "MM/dd/yyyy" (North America) or "dd/MM/yyyy", with its time on a second line when
  // asked; empty without a steps measure.
  std::string dateText(bool includingTime) const;
  // The steps measure's start, ms; none without one.
  std::optional<int64_t> stepsStart() const;
};

class ActivityHistoryViewModel {
 public:
  static constexpr int64_t pageSize = 50;

  ActivityHistoryViewModel();

  void loadReadings();
  void buildReadings(const std::optional<std::vector<ActivityReading>>& readings);
  void buildGoalChart();
  void buildPeriodChart();
  void startPaging();
  void loadNextPage();
  void moveToNextPeriod();
  void moveToPreviousPeriod();
  void setDefaultRange(ReadingFetchType type);
  void setCustomRange(platform::Date start, platform::Date end);
  std::string dateRangeText() const;
  static bool hasActivityData();
  void showNextTutorialOverlay();
  // The days of a period that the goal chart lays out one slot each, from the first on.
  struct PeriodDays {
    platform::Date first;
    int count = 0;
  };
  static constexpr int weekDays = 7;
  // The days the goal chart lays out one slot each (a row's x is its day's place among them):
  // the seven days of a week, or every day from the start's to the end's of a month or a custom
  // range, when each row's day is one of them; none otherwise (the whole history, a single day,
  // a range without an end), and a row's x is then its place in the list.
  std::optional<PeriodDays> periodSlotDays() const;

  std::vector<std::shared_ptr<HistoryActivityData>> activities;
  std::vector<std::shared_ptr<HistoryActivityData>> readingsDataSource;
  // The daily step goal.
  std::optional<int64_t> userGoals;
  std::shared_ptr<platform::charts::BarData> barChartDataEntries =
      std::make_shared<platform::charts::BarData>();
  std::vector<platform::charts::Highlight> graphHighLights;
  // The days the bars of the chart built last stand on (see periodSlotDays()); none when its
  // bars follow one another.
  std::optional<PeriodDays> chartDays;
  std::optional<platform::Date> readingStartDate;
  std::optional<platform::Date> readingEndDate;
  ReadingFetchType readingType = ReadingFetchType::all;
  // Shows the period after it moved to the new current one (the screen reloads).
  std::function<void()> periodMovedToToday;
  bool isPaging = false;
  int64_t pageIndex = 0;
  bool isExpanded = false;
  std::vector<std::shared_ptr<HistoryActivityData>> activityReadingList;
  std::optional<std::vector<TutorialOverlayDetailItem>> historyTutorialOverlays;
  TutorialObserver<TutorialOverlayDetailItem> historyTutorialOverlayObserver;
  HistoryExtendedViewType extendedViewType = HistoryExtendedViewType::chart;

 private:
  void shiftPeriod(platform::Date (*step)(platform::Date, ReadingFetchType));
  // The end a period without one has: the end of the start's period, never past now.
  platform::Date endOrPeriodEnd(platform::Date start) const;

  CurrentPeriodWatch currentPeriodWatch_;
};

}  // namespace vantaline
