// HistoryBloodPressureCompressedViewModel: the history view model of regions whose blood-pressure
// history type is COMPRESSED. This form holds what the readings-list header uses: the rows of the
// morning/evening filter ("ekg_filter_options_item_0_title", "def_morning", "def_evening"), the
// picker's height (250) and the chosen row, and the filter itself: row 1 keeps the morning
// readings of bpReadingsList, row 2 the evening ones, any other row all of them, in
// filteredBpReadingsList.
//
// The compressed graph plots one point per period key of dataSourceArray (an hour for `all`, a
// month for yearly, a reading second for halfYearly, a day otherwise; kPlaceholder stands for a
// position of a cut-out stretch). A period holds the readings whose local time lies in
// [key, end of the period). buildChartEntries() averages each period, picks its marker and cuts
// the entries of a series into line runs at long gaps; neighbouring runs share their boundary
// entry, and the runs between normal ones are the gap runs. Main thread.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/foundation/Calendar.h"

#include "platform/charts/ChartEntry.h"
#include "platform/foundation/Date.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"

namespace vantaline {

// A position of the compressed graph's x axis: a period key or the placeholder kPlaceholder.
using CompressedDataSourceElement = std::variant<ReadingDate, int64_t>;

class HistoryBloodPressureCompressedViewModel : public HistoryBloodPressureViewModel {
 public:
  // Where the extended history screen was opened from.
  enum class Navigation { monthlyOverview, others };

  static constexpr int64_t kPlaceholder = 100;
  // The user default holding the last chosen period type (custom is never stored).
  static constexpr const char* kSelectedGraphChoiceKey = "bpHistorySelectedGraphChoice";

  static std::shared_ptr<HistoryBloodPressureCompressedViewModel> create();

  platform::Date fromDate;
  std::vector<platform::charts::EntryPtr> sysChartDataEntries;
  std::vector<platform::charts::EntryPtr> diaChartDataEntries;
  std::vector<platform::charts::EntryPtr> pulseChartDataEntries;
  std::vector<CompressedDataSourceElement> dataSourceArray;
  std::vector<BloodPressure> historyBPReadings;
  int64_t lastDataSourceIndex = 0;
  bool showLatestData = true;
  bool updateXValueAfterDeletion = false;
  bool graphLoading = false;
  bool changeGoalAverageSegmentToGoal = false;
  bool hasNocturnalReading = false;
  bool showOnlyNocturnalReadings = false;
  std::vector<BloodPressure> nocturnalReadings;
  int64_t oldDataSourceCount = 0;
  bool loadingDataInPagination = false;
  int64_t newCalculatedDatSourceCount = 0;
  const std::string averageSeparator;

  std::vector<std::string> filterOptionsArray;
  const double filterSelectionViewHeight = 250;
  int bpReadingsFilterSelectedIndex = 0;
  bool showMorningReadingsOnly = false;
  bool showEveningReadingsOnly = false;
  bool isFilterOn = false;

  // --- Chart entries ---
  // Rebuilds the series' entry field from `readings` and dataSourceArray and answers the same
  // entries cut into line runs (at least one run, possibly empty). Each entry's data list holds
  // the tooltip text, x, the period's last reading, the series and the nocturnal flag.
  std::vector<std::vector<platform::charts::EntryPtr>> buildChartEntries(DataSetType type);
  // The tooltip of a period's entry: its label line and its averaged values (empty for diastolic).
  platform::graphics::AttributedString tooltipText(const ReadingDate& key,
                                                   const std::vector<BloodPressure>& period,
                                                   DataSetType type,
                                                   int64_t systolic,
                                                   int64_t diastolic,
                                                   int64_t pulse,
                                                   const platform::graphics::Color& color,
                                                   bool nocturnal) const;

  // --- Period keys and range ---
  bool hasGraphReadings(bool forPulse) const;
  // The distinct period keys of the loaded readings, oldest first.
  std::vector<ReadingDate> readingDateKeys(bool forPulse);
  // The keys at the edges of the visible positions (now where no key is found).
  std::pair<ReadingDate, ReadingDate> visibleReadingDates(int64_t lowerIndex,
                                                          int64_t upperIndex) const;
  void setReadingRange(const ReadingDate& from, const ReadingDate& to);

  // --- Data source ---
  // The number of positions the graph shows at once for the period type.
  static int64_t visibleWindow(ReadingFetchType type);
  // Rebuilds dataSourceArray, nocturnalReadings and newCalculatedDatSourceCount from the period
  // keys of the graph's series.
  void buildDataSource(GraphType graph);
  // Whether the graph should load another page before it draws.
  bool needsMoreReadings() const;
  // The scroll position of a local time (ms, on the scale of measurementLocalDate); the count of
  // positions when no pair of keys holds it.
  int64_t dataSourceIndex(int64_t localTime) const;

  // --- Loading, paging and the readings list ---
  void loadReadings() override;
  void readingsDidLoad();
  void selectFetchType(ReadingFetchType type) override;
  void resetPaging() override;
  void loadNextPage() override;
  // The list's next page, for a user who scrolled the readings list to its end: pages are loaded
  // until the list under its morning or evening filter grows or no page is left, so that a page
  // holding none of the filter's readings does not end the list early.
  void loadNextListPage();
  int64_t pageSize() const;
  void prepareHistoryReadings() override;
  std::optional<HistoryItem> reading(const platform::ui::IndexPath& indexPath) const override;
  double minimumValue(bool isPulse) override;
  // Sets bpSysAverage and bpDiaAverage; whether the list holds a pulse-wave AFib reading.
  bool updateAverages(const std::vector<BloodPressure>& list);
  XValueFormat xValueFormat() override;
  void deleteReading(const BloodPressure& reading) override;
  void expandAllNotes(bool expand) override;

  // --- Reading-list helpers (each keeps the order of its input) ---
  static bool isNocturnal(const BloodPressure& reading);
  static std::vector<BloodPressure> removeReading(const BloodPressure& reading,
                                                  const std::vector<BloodPressure>& list);
  static std::vector<BloodPressure> removingPPWAFibReadings(const std::vector<BloodPressure>& list);
  // The readings whose local time (ms) lies in [from, to).
  static std::vector<BloodPressure> readingsBetween(const std::vector<BloodPressure>& list,
                                                    int64_t from,
                                                    int64_t to);
  // The readings whose local time lies in the same whole second as `at` (ms).
  static std::vector<BloodPressure> readingsMeasured(const std::vector<BloodPressure>& list,
                                                     int64_t at);
  static std::vector<BloodPressure> nocturnalReadingsIn(const std::vector<BloodPressure>& list);

  void applyMorningEveningFilter(int index);
  // filteredBpReadingsList from bpReadingsList under the morning/evening choice.
  void filterReadings();

 protected:
  HistoryBloodPressureCompressedViewModel();

 private:
  struct AxisBuild;
  // On the hour axis: one key per reading of an hour that holds two or more readings, one of them
  // nocturnal, then the closing key.
  void expandNocturnalHour(platform::Date hourStart,
                           const ReadingDate& readingDate,
                           AxisBuild& build,
                           const std::vector<ReadingDate>& keys,
                           const ReadingDate& current,
                           bool closeHour);
  void postUpdate();
  uint64_t compressedLoadGeneration_ = 0;
  // The range of the last custom fetch, and the visible range the graph's pan last stored in
  // readingStartDate and readingEndDate.
  std::optional<std::pair<platform::Date, platform::Date>> customRange_;
  std::optional<std::pair<platform::Date, platform::Date>> visibleRange_;
  // The marker of a period's point; none when its image is missing.
  std::optional<platform::graphics::Image> markerIcon(DataSetType type,
                                                      bool nocturnal,
                                                      bool afib,
                                                      const platform::graphics::Color& color) const;
  // Whether a new line run starts between two readings' local times (seconds).
  bool isGap(platform::Date previous, platform::Date current) const;
  // What one build of the chart entries asks once: the user's clock format and the markers drawn
  // so far (a marker depends only on its series, nocturnal and AFib flags and colour).
  struct EntryBuildCache {
    std::optional<std::optional<bool>> is24HourTime;
    struct Marker {
      DataSetType type;
      bool nocturnal;
      bool afib;
      platform::graphics::Color color;
      std::optional<platform::graphics::Image> image;
    };
    std::vector<Marker> markers;
    std::optional<platform::Calendar> calendar;
    std::vector<std::pair<int64_t, platform::Calendar>> zoned;
  };
  mutable std::optional<EntryBuildCache> entryBuildCache_;
  // The current calendar, in the zone of the offset (seconds from GMT) when given; while a build
  // runs each one is made once.
  platform::Calendar buildCalendar(std::optional<int64_t> secondsFromGMT = std::nullopt) const;
  // Keeps the build cache for the scope, unless an outer scope keeps it already.
  struct BuildScope {
    explicit BuildScope(std::optional<EntryBuildCache>& cache) : cache_(cache), owner_(!cache) {
      if (owner_)
        cache_.emplace();
    }
    ~BuildScope() {
      if (owner_)
        cache_.reset();
    }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    std::optional<EntryBuildCache>& cache_;
    bool owner_;
  };
};

}  // namespace vantaline
