// HistoryTemperatureViewModel: the model behind the temperature history screen, its list cells
// and its graph. It fetches the valid readings in the background, hands them out page by page
// (newest pages first, each page size following the period type), keeps the list rows, the period
// with its header range (stored under "temperatureHistorySelectedGraphChoice"), the custom range,
// the display unit and the value and date texts, and builds the graph's slots, points and
// segments from the loaded readings (the shared history graph data) with the mapping between the
// visible window, dates and a reading's scroll position.
//
// Main thread only; the fetch reads on the background queue and answers on the main queue (a
// view model gone by then is left alone). Every reload posts "updateHistoryTemperatureView" with
// the view model as its object.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "history/ReadingPages.h"
#include "platform/charts/ChartEntry.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/UiTypes.h"
#include "ui/HistoryDates.h"
#include "ui/HistoryExtendedViewType.h"
#include "vitals/oxygen/HistoryGraphData.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"
#include "vitals/temperature/TemperatureDashboardViewModel.h"

namespace vantaline {

class HistoryTemperatureViewModel
    : public TemperatureDashboardViewModel,
      public platform::Object,
      public std::enable_shared_from_this<HistoryTemperatureViewModel> {
 public:
  using Segment = GraphSegment;

  static std::shared_ptr<HistoryTemperatureViewModel> create();

  // Readings per page of a period type.
  static int pageSize(ReadingFetchType type);

  const float headerViewHeight = 70;
  const double cellHeight = 80;
  platform::Date fromDate;
  std::vector<platform::charts::EntryPtr> temperatureChartDataEntries;
  std::vector<GraphPosition> dataSourceArray;
  // The rows of the list: the loaded readings, newest first.
  std::vector<Temperature> historyTempReadings;
  int lastDataSourceIndex = 0;
  bool showLatestData = true;
  bool updateXValueAfterDeletion = false;
  bool graphLoading = false;
  bool isShowingGraph = true;
  bool scrollToLatest = false;
  ReadingFetchType fetchType = ReadingFetchType::weekly;
  // The week or month the date bar chose (the current one once the filter is chosen), or the
  // custom range: the graph and the list hold its readings alone. None for the day and the year,
  // which run over every reading.
  std::optional<ChosenPeriod> chosenPeriod;
  HistoryExtendedViewType extendedViewType = HistoryExtendedViewType::chart;
  bool isPaging = false;
  // Every valid reading, newest first: the source of the pages.
  std::vector<Temperature> tempReadingsList;
  int pageIndex = 0;
  std::optional<platform::ui::IndexPath> selectedIndexPath;
  bool temperatureUnitInCelsius = true;
  // The localised "def_avg" followed by " - ".
  const std::string averageSeparator;

  // The period: its header range, the fetch (answered by reloadReadings()), and its raw value
  // stored under "temperatureHistorySelectedGraphChoice" at once.
  void setFetchType(ReadingFetchType type);
  // A custom range: its dates, the fetch, and the two dates stored under
  // "bpHistoryCustomStartDate" and "bpHistoryCustomEndDate".
  void setCustomRange(platform::Date start, platform::Date end);
  // The newest reading, page 0, the list rows, then "updateHistoryTemperatureView".
  void reloadReadings();
  void startPaging();
  // Adds the next page of tempReadingsList to readings (a page past the end adds nothing new),
  // sorted oldest first, and moves fromDate to the oldest loaded reading.
  void loadNextPage();
  void setReadingRange(ReadingFetchType type);

  // Whole-degree bounds of every fetched reading for the y axis, in the display unit.
  int lowestTemperatureValue() const;
  int highestTemperatureValue() const;
  // Exact bounds of the list in the display unit (readings of 0 or less ignored by the lowest).
  double lowestTemperature(const std::vector<Temperature>& list) const;
  double highestTemperature(const std::vector<Temperature>& list) const;
  // The value (already in the display unit) with one decimal and the unit symbol unless hidden;
  // "--" for 0.
  platform::graphics::AttributedString temperatureText(bool isCelsius,
                                                       const platform::graphics::Color& color,
                                                       const platform::graphics::Font& font,
                                                       bool hideUnit,
                                                       double value) const;
  // The date, a line break and the time of day of a list row, at the reading's offset.
  std::string dateTimeText(int secondsFromGMT, int64_t milliseconds) const;
  // The value of a Celsius reading in the display unit.
  double displayValue(double celsius) const;

  // --- Graph data ---
  // The groups (hour for all, month for yearly, day otherwise) of the loaded readings above 0,
  // in the order of their earliest start, each at the offset of the reading that opened it.
  std::vector<ReadingDate> readingDates() const;
  // Rebuilds dataSourceArray, the x axis of the groups: every hour, day or month between them,
  // long gaps shortened to spacers; empty for custom, daily and halfYearly.
  void prepareDataSource();
  // Rebuilds temperatureChartDataEntries, one point per group position holding readings (the
  // average rounded to two decimals, nudged up so that a second decimal 5 shows rounded up, in
  // the display unit; a dot; the data [tooltip, x, newest reading]), and returns the continuous
  // and gap segments; one empty segment without points.
  std::vector<Segment> prepareChartDataEntries();
  // The readings of the list whose measurementLocalDate lies in [from, to) (the two dates in
  // rounded milliseconds): a reading at a slot's exact start belongs to that slot. List order.
  static std::vector<Temperature> readingsBetween(const std::vector<Temperature>& list,
                                                  platform::Date from,
                                                  platform::Date to);
  // The groups of the first and the last visible slot of [lowIndex, highIndex] (spacers stepped
  // over); now at the current offset for each one not found.
  std::pair<ReadingDate, ReadingDate> visibleReadingDates(int lowIndex, int highIndex) const;
  // readingStartDate and readingEndDate from the first and the last visible group.
  void updateReadingRange(const ReadingDate& from, const ReadingDate& to);
  // The x where the visible window starts so that the reading of that local time shows (may be
  // negative); the slot count when no pair of slots holds it.
  int dataSourceIndex(int64_t measurementLocalDate) const;
  // True while the slots fill no more than one screen of the period and pages remain.
  bool needsMoreReadings() const;

  static void sortNewestFirst(std::vector<Temperature>& list);
  enum class SortKey { startDate, measurementLocalDate };
  static void sortAscending(std::vector<Temperature>& list, SortKey key);

  std::string description() const override { return "<HistoryTemperatureViewModel>"; }

 private:
  HistoryTemperatureViewModel();
  void fetch();
  platform::charts::EntryPtr makePoint(const ReadingDate& group,
                                       size_t x,
                                       const std::vector<Temperature>& inGroup,
                                       const std::string& unit) const;
};

}  // namespace vantaline
