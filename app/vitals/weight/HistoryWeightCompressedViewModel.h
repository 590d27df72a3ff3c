// The data side of the extended weight history: HistoryWeightExtendedViewModel holds the
// readings of the chosen range, the paging state and the graph view model; its subclass
// HistoryWeightCompressedViewModel adds the history graph's x axis and chart entries.
//
// The graph has one x position per day (weekly, monthly), hour (all) or month (yearly) from the
// oldest loaded period to the newest, each long gap between two periods with readings shortened
// to 3 (weekly) or 6 spacer positions. A period is half-open: a reading at its first millisecond
// belongs to it. One entry per period with readings: the average (kilograms, or pounds for pound
// and stone users: stones are only a way of writing the tooltip), a dot, and a tooltip. Entries
// are cut into alternating normal and gap segments that share their boundary entries.
//
// Loading and paging are completed elsewhere: here no further readings are asked for. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/Weight.h"
#include "platform/charts/ChartEntry.h"
#include "platform/db/Object.h"
#include "platform/foundation/Date.h"
#include "platform/ui/UiTypes.h"
#include "ui/HistoryDates.h"
#include "ui/HistoryExtendedViewType.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"
#include "vitals/weight/WeightGraphViewModel.h"

namespace vantaline {

enum class HistoryWeightExtendedViewType { chart, list };

class HistoryWeightExtendedViewModel {
 public:
  static constexpr int kPageSize = 50;

  HistoryWeightExtendedViewModel();
  virtual ~HistoryWeightExtendedViewModel() = default;

  // The signed-in user's goals record, read once at creation; none without one.
  std::optional<platform::db::Object> userGoals;
  // The readings the screen shows, oldest first.
  std::vector<Weight> readingsArr;
  std::shared_ptr<WeightGraphViewModel> graphViewModel = std::make_shared<WeightGraphViewModel>();
  platform::Date readingStartDate;
  platform::Date readingEndDate;
  ReadingFetchType readingType = ReadingFetchType::all;
  bool isPaging = false;
  int pageIndex = 0;
  // All readings to page through, newest first.
  std::vector<Weight> weightDataReadings;
  HistoryWeightExtendedViewType viewType = HistoryWeightExtendedViewType::list;
  WeightGraphViewType graphViewType = WeightGraphViewType::weight;
  HistoryExtendedViewType extendedViewType = HistoryExtendedViewType::chart;

  virtual void reloadReadings() {}
  virtual void resetPagination() {}
  virtual void paginateReadings() {}
};

// The value of a reading in the plotted unit: kilograms, or pounds rounded to 1 decimal for
// pound and stone users; none without a profile.
std::optional<double> weightPlottedValue(const Weight& reading);
// The largest value of the list (unfiltered; the goal included for weight), 0 for none.
double maximumWeightValue(const std::vector<Weight>& list, bool bodyComposition);
// The smallest value of the list's drawn readings (the goal included for weight), 0 for none.
double minimumWeightValue(const std::vector<Weight>& list, bool bodyComposition);

class HistoryWeightCompressedViewModel : public HistoryWeightExtendedViewModel {
 public:
  using Segment = std::vector<platform::charts::EntryPtr>;

  HistoryWeightCompressedViewModel();

  platform::Date fromDate;
  std::vector<platform::charts::EntryPtr> weightChartDataEntries;
  std::vector<platform::charts::EntryPtr> bodyFatChartDataEntries;
  std::vector<platform::charts::EntryPtr> skeletalMuscleChartDataEntries;
  // The rows of the readings list, newest first.
  std::vector<Weight> historyWeightReadings;
  std::vector<GraphPosition> dataSourceArray;
  int lastDataSourceIndex = 0;
  bool showLatestData = true;
  bool updateXValueAfterDeletion = false;
  bool graphLoading = false;
  int oldDataSourceCount = 0;
  bool loadingDataInPagination = false;
  int newCalculatedDataSourceCount = 0;
  // The localised "def_avg" followed by " - ".
  const std::string averageSeparator;
  std::optional<platform::ui::IndexPath> expandedCellIndexPath;
  std::vector<platform::ui::IndexPath> expandedNotesCellIndexPaths;
  bool allNotesOn = false;

  // Periods per screen of the period type: 7 weekly, 31 monthly, 24 all, 12 yearly, else 0.
  int periodsPerScreen() const;

  // The periods of the loaded readings with a value (both percentages for body composition), in
  // the order of their first reading, oldest first.
  virtual std::vector<ReadingDate> graphPeriodDates(bool bodyComposition) const;
  // Sets dataSourceArray and newCalculatedDataSourceCount.
  virtual void buildDataSource(bool bodyComposition);
  // The first and last period of the visible window (spacers stepped over towards the periods);
  // now at the current offset for each one not found.
  virtual std::pair<ReadingDate, ReadingDate> visibleDateRange(int lowestX, int highestX) const;
  // As visibleDateRange, but a start on a spacer stays now.
  virtual std::pair<ReadingDate, ReadingDate> visibleReadingRange(int lowestX, int highestX) const;
  // readingStartDate and readingEndDate from the first and last visible periods.
  virtual void setVisibleDateRange(const ReadingDate& from, const ReadingDate& to);
  // The lowest x that shows the reading of that local time (ms) at the right of a full screen;
  // may be negative; the element count when no pair of periods holds it.
  virtual int dataSourceIndex(int64_t localTimestamp) const;

  // Refills the set's entry list and returns its entries cut into segments (one empty segment
  // without entries).
  virtual std::vector<Segment> chartEntries(WeightDataSetType set);
  virtual double maximumValue(bool bodyComposition) const;
  virtual double minimumValue(bool bodyComposition) const;
  // The skeletal-muscle and body-fat averages of the list, each rounded to 1 decimal.
  static std::pair<double, double> averageBodyComposition(const std::vector<Weight>& list);

  virtual bool needsMoreReadings() const { return false; }

 private:
  // What every entry of one build shares: the user's unit and the texts and fonts of its values.
  struct EntryStyle;
  const std::vector<Weight>& rangeReadings() const;
  platform::charts::EntryPtr makeEntry(WeightDataSetType set,
                                       const ReadingDate& period,
                                       size_t x,
                                       const std::vector<Weight>& inPeriod,
                                       const EntryStyle& style) const;
};

}  // namespace vantaline
