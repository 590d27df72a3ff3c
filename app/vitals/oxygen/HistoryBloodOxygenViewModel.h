// HistoryBloodOxygenViewModel: the model behind the blood-oxygen history screen, its graph and
// its reading rows. It fetches the valid readings in the background, hands them to the graph page
// by page (newest first), keeps the period and the date range on show, and builds the graph's x
// positions (one bucket per hour, day or month, empty buckets filled in, long gaps shortened to
// spacers) and its chart entries and line segments.
//
// Main thread only; the fetch reads on the background queue and answers on the main queue (a
// view model gone by then is left alone). Periods are half-open: a reading at a bucket's exact
// start belongs to it, one at the next bucket's start to the next. Building the positions and the
// entries stays linear in the readings (apart from sorting).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/BloodOxygen.h"
#include "history/ReadingPages.h"
#include "platform/charts/ChartEntry.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/ui/UiTypes.h"
#include "ui/HistoryDates.h"
#include "ui/HistoryExtendedViewType.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"
#include "vitals/oxygen/OxygenGraphType.h"

namespace vantaline {

class HistoryBloodOxygenViewModel
    : public platform::Object,
      public std::enable_shared_from_this<HistoryBloodOxygenViewModel> {
 public:
  using Segment = std::vector<platform::charts::EntryPtr>;

  static std::shared_ptr<HistoryBloodOxygenViewModel> create();

  // Page size (readings) and visible positions of a period type.
  static int pageSize(ReadingFetchType type);
  static int visiblePositions(ReadingFetchType type);

  std::vector<platform::charts::EntryPtr> oxygenChartDataEntries;
  std::vector<platform::charts::EntryPtr> pulseChartDataEntries;
  std::vector<GraphPosition> dataSourceArray;
  // The readings of the list, newest first.
  std::vector<BloodOxygen> historyBOReadings;
  int lastDataSourceIndex = 0;
  bool showLatestData = true;
  bool updateXValueAfterDeletion = false;
  bool graphLoading = false;
  // Every fetched reading, newest first: the source of the pages.
  std::vector<BloodOxygen> boReadingsList;
  bool isShowingGraph = true;
  bool scrollToLatest = false;
  ReadingFetchType fetchType = ReadingFetchType::all;
  HistoryExtendedViewType extendedViewType = HistoryExtendedViewType::chart;
  bool isPaging = false;
  int pageIndex = 0;
  std::optional<platform::ui::IndexPath> selectedIndexPath;
  std::optional<BloodOxygen> latestReading;
  // The loaded readings, oldest first by local time.
  std::vector<BloodOxygen> readings;
  platform::Date readingStartDate;
  platform::Date readingEndDate;
  // The week or month the date bar chose (the current one once the filter is chosen), or the
  // custom range: the graph and the list hold its readings alone. None for the day and the year,
  // which run over every reading.
  std::optional<ChosenPeriod> chosenPeriod;
  // The localised "def_avg" followed by " - ".
  std::string averageSeparator;

  // The period: its dates, the fetch (answered by reloadReadings()), and its raw value stored
  // under "oxygenHistorySelectedGraphChoice".
  void selectPeriod(ReadingFetchType type);
  // The range of the period at the current moment (daily, weekly, monthly; others unchanged).
  void updateReadingDates(ReadingFetchType type);
  // A custom range: its dates, the fetch, and the two dates stored under
  // "bpHistoryCustomStartDate" and "bpHistoryCustomEndDate".
  void applyCustomRange(platform::Date start, platform::Date end);
  // The latest reading, page 0, the list, then "updateHistoryOxygenView" with this object.
  void reloadReadings();
  void refreshLatestReading();
  void resetPaging();
  void loadNextPage();
  bool needsNextPage() const;
  // The smallest value of at least 1 (0 without one) and the largest value (0 for none) of the
  // graph type among the fetched readings.
  double minimumValue(OxygenGraphType type) const;
  double maximumValue(OxygenGraphType type) const;
  // The first and the last bucket of the visible window [lowestX, highestX]; now at the current
  // offset twice when there are no positions.
  std::pair<ReadingDate, ReadingDate> visibleReadingDates(int lowestX,
                                                          int highestX,
                                                          OxygenGraphType type) const;
  // readingStartDate and readingEndDate from the first and last visible buckets.
  void updateReadingDates(const ReadingDate& first, const ReadingDate& last);
  // The lowest visible x that brings the reading of that local time (ms) into view.
  int scrollIndex(int64_t localTime) const;
  int readingsPerScreen() const;

  // The buckets of the loaded readings of a value of at least 1 for the graph type, in the order
  // of their earliest reading.
  std::vector<ReadingDate> bucketDates(OxygenGraphType type) const;
  // Replaces dataSourceArray with the positions of the graph type.
  void buildPositions(OxygenGraphType type);
  // The readings of the list whose local time lies in [from, to) (milliseconds of the two dates,
  // rounded), in the order of the list.
  static std::vector<BloodOxygen> bucketReadings(const std::vector<BloodOxygen>& list,
                                                 platform::Date from,
                                                 platform::Date to);
  // One entry per bucket position with readings (the rounded average, a dot, a tooltip and the
  // payload: tooltip, x, last reading, data-set type), cut into alternating continuous and gap
  // segments that share their boundary entries; one empty segment without entries.
  std::vector<Segment> chartSegments(OxygenGraphType type);

  std::string description() const override { return "<HistoryBloodOxygenViewModel>"; }

  // The user's 12- or 24-hour choice for the list rows' times, asked once for all rows until it
  // is forgotten (the screen forgets it whenever it shows or reloads the list).
  std::optional<bool> rowsTimeIn24Hours();
  void forgetRowsTimeFormat() { rowsTimeFormat_.reset(); }

 private:
  std::optional<std::optional<bool>> rowsTimeFormat_;
  HistoryBloodOxygenViewModel();
  void fetch();
  Segment::value_type makeEntry(OxygenGraphType type,
                                const ReadingDate& bucket,
                                size_t index,
                                const std::vector<BloodOxygen>& inBucket,
                                bool hasLatestReading) const;
};

}  // namespace vantaline
