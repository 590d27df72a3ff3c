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
// Loading: every kept reading of a weight above 0 (in the muscle-and-fat graph only those with
// both percentages), paged in newest first, the page size following the number of readings and
// the period type; the list rows follow the loaded pages. A deletion is stored first and only
// then uploaded; an upload answer rebuilds the list on the main queue before it is reported.
// Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/UserGoals.h"
#include "data/Weight.h"
#include "history/ReadingPages.h"
#include "platform/charts/ChartEntry.h"
#include "platform/db/Database.h"
#include "platform/db/Object.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UiTypes.h"
#include "settings/TutorialObserver.h"
#include "settings/TutorialOverlayManager.h"
#include "ui/HistoryDates.h"
#include "ui/HistoryExtendedViewType.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"
#include "vitals/weight/WeightGraphViewModel.h"

namespace vantaline {

enum class HistoryWeightExtendedViewType { chart, list };

class HistoryWeightExtendedViewModel : public platform::Object {
 public:
  static constexpr int kPageSize = 50;

  HistoryWeightExtendedViewModel();
  virtual ~HistoryWeightExtendedViewModel() = default;

  // The signed-in user's goals record, read once at creation; none without one.
  std::optional<UserGoals> userGoals;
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
  // The general history tutorial and the weight history tutorial, filled by the screen.
  std::optional<std::vector<TutorialOverlayDetailItem>> tutorialOverlays;
  TutorialObserver<TutorialOverlayDetailItem> tutorialOverlayObserver;
  std::optional<std::vector<TutorialOverlayDetailItem>> tutorialWeightOverlays;
  TutorialObserver<TutorialOverlayDetailItem> tutorialWeightOverlayObserver;
  HistoryWeightExtendedViewType viewType = HistoryWeightExtendedViewType::list;
  WeightGraphViewType graphViewType = WeightGraphViewType::weight;
  HistoryExtendedViewType extendedViewType = HistoryExtendedViewType::chart;

  virtual void reloadReadings() {}
  // all: every kept reading of a weight above 0; otherwise the kept readings of
  // readingStartDate..readingEndDate (local wall-clock, both ends). Oldest first; the
  // muscle-and-fat chart keeps those with both percentages. Handed to the graph view model.
  virtual void loadReadings(bool all);
  // Sets the range and saves it under "weightHistoryCustomMonthStartDate" and
  // "weightHistoryCustomMonthEndDate" (milliseconds).
  virtual void setCustomDateRange(platform::Date start, platform::Date end);
  // The pages start over: readingsArr, newest first, becomes the list to page through and its
  // first page is loaded (paginateReadings).
  virtual void resetPagination();
  // Pages of 50 over that list; the chart keeps readingsArr oldest first.
  virtual void paginateReadings();
  void showNextTutorialOverlay();
  void showNextWeightTutorialOverlay();

 protected:
  // The thread's database stays open while its readings are shown (a record whose database
  // closed counts as gone).
  std::shared_ptr<platform::db::Database> database_;
};

// A stable sort by the key, oldest first (newest first: sortNewestFirst of ReadingPages.h).
enum class WeightSortKey { startDate, measurementLocalDate };
void sortAscending(std::vector<Weight>& readings, WeightSortKey key);

// Marks the reading deleted in one write of the default database, then starts the weight
// upload; false (and no upload) when the write failed.
bool deleteReading(const Weight& reading);

// The largest value of the list (unfiltered; the goal included for weight), 0 for none.
double maximumWeightValue(const std::vector<Weight>& list, bool bodyComposition);
// The smallest value of the list's drawn readings (the goal included for weight), 0 for none.
double minimumWeightValue(const std::vector<Weight>& list, bool bodyComposition);

class HistoryWeightCompressedViewModel
    : public HistoryWeightExtendedViewModel,
      public std::enable_shared_from_this<HistoryWeightCompressedViewModel> {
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

  // Every reading again: all of them, the latest reading, page 0, the list rows, then
  // "updateHistoryWeightView" with this model.
  void reloadReadings() override;
  // The next page of pageSize() readings (repeats dropped), readingsArr oldest first, fromDate
  // from its oldest reading.
  void paginateReadings() override;
  virtual int pageSize() const;
  // Whether a further page must be added after a data-source build.
  virtual bool needsMoreReadings() const;
  // historyWeightReadings from readingsArr, newest first.
  void rebuildHistoryList();
  // The start dates of the list's rows, top first.
  std::vector<int64_t> historyRowKeys() const;
  // The open notes and the expanded row follow their readings from the rows as they were
  // (`before`, their start dates) to the rows now; those of readings no longer listed close.
  void followExpandedRows(const std::vector<int64_t>& before);
  // The reading of this start as stored now (its upload mark included) in place of the copies
  // the lists hold; nothing when it cannot be read.
  void refreshStoredReading(int64_t startDate);
  // The lists as stored now, as far as the loaded pages reach: readings added or changed since
  // they were loaded join them, those deleted, discarded or gone leave (a sync may have brought
  // another phone's changes). Nothing when the database cannot be read.
  void refreshStoredReadings();
  // The row's reading changed after its last upload and a later weight sync did not take it.
  virtual bool hasSyncError(const platform::ui::IndexPath& path) const;
  // More than one device name among the rows (readings without one left out).
  virtual bool hasReadingsFromSeveralDevices() const;
  virtual void toggleNotesExpanded(const platform::ui::IndexPath& path, bool keepIfPresent);

  // The answer of a one-reading upload: on {"success": true} the list is rebuilt on the main
  // queue and then completion(true) runs there; otherwise the failure ("errorCode", else
  // "UNKNOWN_ERROR_CODE") is logged through the services and completion(false) runs on the main
  // queue. A model gone by then gives completion(false).
  static void handleUploadResponse(const platform::Dictionary& response,
                                   std::weak_ptr<HistoryWeightCompressedViewModel> model,
                                   const Weight& reading,
                                   std::function<void(bool)> completion);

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
