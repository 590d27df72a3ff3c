// SleepDetailsViewModel: one stored night as the screens show it: start and end times, the date
// of its end at the night's own offset, total sleep in hours and minutes, the minutes asleep and
// with low and high movement (5 minutes per body-motion slot of three values; other slots are
// skipped), the night graph's step series (level 3 before and after the night), the user's
// sleep goal and its share reached, and the watch's automatic-sleep period.
// SingleSleepViewModel adds a history row's open state and its total text.
//
// Built and read on the main thread; a database that cannot be opened is logged and leaves the
// model's defaults (no goal, the default automatic-sleep period, no stored nights).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/UserGoals.h"
#include "data/UserWatchSettings.h"
#include "platform/db/Object.h"
#include "platform/foundation/Date.h"
#include "platform/graphics/AttributedString.h"
#include "vitals/sleep/Sleep.h"

namespace vantaline {

// One point of a graph series.
struct ChartDataEntry {
  double x = 0;
  double y = 0;
  friend bool operator==(const ChartDataEntry&, const ChartDataEntry&) = default;
};

class SleepDetailsViewModel {
 public:
  static constexpr int64_t motionObjectValuesCount = 3;
  static constexpr int64_t sleepDataTimeInterval = 5;
  // The level of the graph's time before and after the night.
  static constexpr double startStopLevel = 3;

  SleepDetailsViewModel();
  explicit SleepDetailsViewModel(const Sleep& sleep);
  virtual ~SleepDetailsViewModel() = default;

  // The model of the latest night that ends today; of an empty night without one.
  static std::shared_ptr<SleepDetailsViewModel> forLatestSleep();

  // Reloads the signed-in user's sleep goal (the stored goals' "sleep", minutes).
  void updateSleepGoalText();
  void updateSleepGoalText(platform::db::Database& database);
  // The share of the goal reached as "94%"; "--" without goals or a total, none for a goal of
  // 0 or below (no goal).
  std::optional<std::string> goalAchievedText() const;
  void loadAutoSleepSettings();
  void loadAutoSleepSettings(platform::db::Database* database);
  // Stores autoSleepStatus in the user's watch settings; false when it could not be stored.
  bool saveAutoSleepStatus();
  // "--" for 0; otherwise the time of day at the offset in the user's 12- or 24-hour form.
  static std::string sleepTimeDisplayString(int secondsFromGMT, double timeInterval);
  // The same in the 12- or 24-hour form given (none counts as 12 hours).
  static std::string sleepTimeDisplayString(int secondsFromGMT,
                                            double timeInterval,
                                            std::optional<bool> is24Hour);
  // Two entries per level, (i, L) and (i + 1, L).
  static std::vector<ChartDataEntry> makeChartEntries(const std::vector<int64_t>& levels);
  // A pair of level 3 in front and at the end unless there already, x renumbered pair by pair.
  static std::vector<ChartDataEntry> padChartEntries(std::vector<ChartDataEntry> entries);

  std::optional<int64_t> totalSleepTime;
  std::optional<platform::Date> sleepStartTime;
  int timezone = 0;
  std::string sleepDateDisplayString = "--";
  std::optional<std::string> sleepStartTimeDisplayString;
  std::optional<std::string> sleepEndTimeDisplayString;
  std::optional<int> sleepTimeHours;
  std::optional<int> sleepTimeMinuites;
  std::optional<platform::Date> sleepEndTime;
  std::optional<int64_t> asleepTime;
  std::optional<int64_t> lowMovementTime;
  std::optional<int64_t> highMovementTime;
  std::string autoSleepTime = "9 AM - 6 AM";
  std::vector<ChartDataEntry> sleepDataChartEntries;
  bool sleepDataIsEmpty = false;
  std::optional<UserGoals> userGoals;
  double userGoalTotalTime = 0;
  std::string userGoalTimeLimitLineText;
  std::optional<int64_t> lastReadingTransferTime;
  SelectedTimeMeridian autoSleepStartTimeMeridian;
  SelectedTimeMeridian autoSleepStopTimeMeridian;
  // Displayed hours: 9 PM (the watch's 21 on a 12-hour clock) to 7 AM until a record says
  // otherwise.
  int64_t autoSleepStartTime = 9;
  int64_t autoSleepEndTime = 7;
  bool autoSleepStatus = false;

 protected:
  void load(const Sleep& sleep);
};

class SingleSleepViewModel : public SleepDetailsViewModel {
 public:
  SingleSleepViewModel() = default;
  explicit SingleSleepViewModel(const Sleep& sleep) { load(sleep); }

  // "Total sleep time" with the hours and minutes ("--" without start or end).
  std::string totalSleepTimeText() const;

  bool isCollapseOpen = false;
};

// Whether a night that began before tomorrow is stored.
bool hasStoredSleepRecords();
// The text in "Lato-Black" 28 in the text colour, its last character in "Lato-Bold" 14.
platform::graphics::AttributedString goalAchievedAttributedText(const std::string& text);

}  // namespace vantaline
