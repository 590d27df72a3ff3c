// BloodPressureDashboardViewModel: the model behind the blood-pressure views of the dashboard tile
// and the base of the history view models. It holds the day shown (readingStartDate, local
// midnight of today at first, and readingEndDate one calendar day later), that day's readings for
// the graph (oldest first), the latest valid reading with the Quorel averages of a Quorel reading,
// the averages, and the graph data drawn from `readings`: entries, highlights, colours, the y
// range and how many entries fit across the screen. The history view models override the graph
// operations and the averages; callers always dispatch through the object.
//
// Averages: calculateAverage(refresh:completion:) reads "averageBPLogicEnabled": with it the
// window of the long-run average (at least 20 readings of the last 30 days, else the 20 latest
// of the last 365 days; below 20 the averages become 120/80 and the completion does not run),
// without it the 10 latest single measurements. Without refresh it reuses the last computed pair
// (nothing happens before the first computation). The background fetch hands its result back on
// the main queue; a view model gone by then is not touched.
//
// Unusual readings: with "pulsatingLogicEnabled", shouldPulsate() marks a reading whose diastolic
// (or else systolic) value lies more than the spread (twice the deviation) above the average. It
// answers at once from the statistics of the previous refresh and starts a new one; one graph
// build reads the window once and only one of these refreshes is in flight at a time (a request
// meanwhile runs one more after it).
//
// Tutorial: getNextTutorialOverlay() hands the last pending step to tutorialOverlayObserver (and
// marks it seen when an automatic tutorial's step was dismissed); with none left the observer gets
// none and "overlayEnded" is posted on the main queue after the call.
//
// It never writes readings. A database that cannot be opened leaves no latest reading and is
// logged; it never stops the app. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/HistoryBloodPressureCompressedAxisLabelFormatter.h"
#include "platform/charts/ChartEntry.h"
#include "platform/charts/Highlight.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "settings/TutorialObserver.h"
#include "settings/TutorialOverlayManager.h"
#include "ui/DaySelectionModel.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace platform::db {
class Database;
}

namespace vantaline {

// Which graph a tile shows.
enum class GraphType : uint8_t { bloodPressure = 0, pulse = 1 };
// Which value a data set of the graph draws.
enum class DataSetType { systolic, diastolic, pulse };

// The systolic and diastolic means last computed.
struct BloodPressureAveragePair {
  double systolic = 0;
  double diastolic = 0;
};

class BloodPressureDashboardViewModel
    : public DaySelectionModel,
      public platform::Object,
      public std::enable_shared_from_this<BloodPressureDashboardViewModel> {
 public:
  using AverageCompletion = std::function<void(int64_t systolic, int64_t diastolic)>;

  BloodPressureDashboardViewModel();
  ~BloodPressureDashboardViewModel() override = default;

  platform::Date readingStartDate;
  platform::Date readingEndDate;
  // The custom range of the history screens; untouched here.
  std::optional<platform::Date> startDate;
  std::optional<platform::Date> endDate;
  std::optional<BloodPressure> selectedReading;
  std::optional<BloodPressure> latestReading;
  std::vector<BloodPressure> readings;
  std::vector<BloodPressure> readingsForAverage;
  double averageDia = 0;
  double averageSys = 0;
  double diaStandardDeviation = 0;
  double sysStandardDeviation = 0;
  const int64_t minimumReadingForAverage = 20;
  double quorelAverageSys = 0;
  double quorelAverageDia = 0;
  double quorelAveragePulse = 0;
  std::optional<BloodPressureAveragePair> averageOfAllReadings;
  std::optional<TutorialMessageStack<TutorialOverlayDetailItem>> bloodPressureTutorialOverlays;
  TutorialObserver<TutorialOverlayDetailItem> tutorialOverlayObserver;

  // readingEndDate = readingStartDate + 1 day (unchanged when the calendar gives none).
  virtual void updateReadingEndDate();
  // Fills readingsForAverage (see above); kept when the calendar gives no start.
  virtual void loadReadingsForAverage();
  // Reloads `readings` when the region shows the STANDARD tile; the latest reading when asked.
  // A day shown as today moves to the new today first (after midnight, a change of zone).
  virtual void reloadReadings(bool loadLatest);
  // Records "DASHBOARD_NEXT_READING_ACTION" on "DASHBOARD_BP"; nothing more on today.
  void showNextDay() override;
  // Records "DASHBOARD_PREVIOUS_READING_ACTION" on "DASHBOARD_BP"; one day back, no lower bound.
  void showPreviousDay() override;
  // readings = the valid readings of the day shown, oldest first, night-mode errors left out.
  virtual void loadReadings();
  // latestReading and selectedReading from the latest valid reading; the Quorel averages when it
  // is a Quorel reading with a systolic value.
  virtual void loadLatestReading();
  virtual XValueFormat xValueFormat();
  // "activity_your_day_today" for today, else the day in the long style of the app language.
  std::string readingDateText() override;
  // The largest pulse (or systolic and diastolic value) of the readings still valid; 0 for none.
  virtual double maximumValue(bool isPulse);
  // The smallest over the readings that have the value (see hasValue); 0 for none.
  virtual double minimumValue(bool isPulse);
  // Entries that fit across the screen (less 375 on a tablet in landscape), at most the readings.
  virtual int64_t visibleEntryCount();
  virtual int64_t visibleEntryCountFullWidth();
  virtual std::vector<platform::charts::Highlight> highlights(bool isPulse);
  virtual std::vector<platform::charts::EntryPtr> chartEntries(DataSetType type);
  virtual std::vector<platform::graphics::Color> readingColors();
  virtual void calculateAverage(bool useAverageLogic, bool refresh, AverageCompletion completion);
  virtual void calculateAverage(bool refresh, AverageCompletion completion);
  // The next pending tutorial step, or the end of the tutorial (see above).
  virtual void getNextTutorialOverlay(TutorialFetchType fetchType, bool isDismissed);

  // Whether a reading has a value in the pulse (or the pressure) series: a reading of a pulse
  // alone (0/0 mmHg) has no pressure, one of a pressure alone (pulse 0) no pulse.
  static bool hasValue(const BloodPressure& reading, bool isPulse);
  // Of the points of a series (x the reading's place in `list`), those of the readings that have
  // its value: a missing value leaves its place empty instead of a point at 0.
  static std::vector<platform::charts::EntryPtr> measuredEntries(
      std::vector<platform::charts::EntryPtr> entries,
      const std::vector<BloodPressure>& list,
      bool isPulse);
  // One colour of `colors` (one a reading of `list`) per point those entries keep, in their order.
  static std::vector<platform::graphics::Color> measuredColors(
      const std::vector<platform::graphics::Color>& colors,
      const std::vector<BloodPressure>& list,
      bool isPulse);

  // The five numbered instructions of the first reading.
  static std::vector<std::string> firstReadingInstructions();
  // Whether the graph marks the reading as unusually high (see above).
  bool shouldPulsate(const BloodPressure& reading);
  // A reading of the last 93 days reports an irregular heartbeat.
  bool hasRecentIrregularHeartbeat();

 protected:
  // The value of a data set of one reading.
  static int64_t value(const BloodPressure& reading, DataSetType type);
  // The largest and smallest value over a list (validOnly: skipping readings no longer valid).
  static double maximumValue(const std::vector<BloodPressure>& list, bool isPulse);
  static double minimumValue(const std::vector<BloodPressure>& list, bool isPulse);
  // One highlight a reading (pulse or systolic), or systolic then diastolic on data sets 0 and 1;
  // none for a reading without the value.
  static std::vector<platform::charts::Highlight> highlights(const std::vector<BloodPressure>& list,
                                                             bool isPulse,
                                                             bool systolicOnly);

 private:
  bool isToday() const;
  // Moves readingStartDate to today when it showed the day that was today at the last move.
  void followToday();
  void applyWindowStatistics(const AverageCompletion& completion);
  void storeAverage(double systolic, double diastolic);
  // The start of today when the day shown last moved (or was checked).
  platform::Date shownToday_;
  // The background fetch of a refresh, then the window statistics or the recent average; `done`
  // runs after them (also when the window was too small for statistics).
  void refreshStatistics(bool useAverageLogic,
                         AverageCompletion completion,
                         std::function<void()> done = nullptr);
  // The refresh shouldPulsate() starts: one at a time, a request meanwhile runs once after it.
  void requestPulsateRefresh(bool useAverageLogic);

  // Set while one graph build asks shouldPulsate() for each reading: the window is read once.
  bool pulsateWindowLoaded_ = false;
  bool pulsateRefreshInFlight_ = false;
  bool pulsateRefreshPending_ = false;

  std::shared_ptr<platform::db::Database> database_;
};

}  // namespace vantaline
