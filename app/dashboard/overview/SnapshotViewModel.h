// SnapshotViewModel: the data of the daily snapshot: which vitals the user tracks, the ordered
// sections, today's morning and evening blood-pressure averages and weights, the user's goals,
// today's medication intakes grouped by medicine, and the snapshot's tutorial overlays. "Today"
// is always the phone's current calendar day. It reads local records only; a database that
// cannot be opened counts as holding nothing (logged). Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/UserGoals.h"
#include "data/Weight.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "settings/TutorialObserver.h"
#include "settings/TutorialOverlayManager.h"

namespace vantaline {

class ReminderTime;

class SnapshotViewModel {
 public:
  SnapshotViewModel() = default;

  platform::Dictionary vitalTracking;
  bool isBpEnable = true;
  bool isActivityEnable = true;
  bool isSleepEnable = true;
  bool isWeightEnable = true;
  bool isOxygenEnable = true;
  bool isEKGEnable = true;
  bool isMuscleFatEnable = true;
  bool isTemperatureEnable = true;
  bool isCardiogramEnable = true;
  std::vector<platform::Dictionary> medicationList;
  // Ordered by name bytes (UTF-8), which is Unicode scalar order.
  std::map<std::string, std::vector<platform::Dictionary>> medicineData;
  std::vector<std::pair<std::string, std::vector<platform::Dictionary>>> sortedMedicineData;
  int64_t systolicMorningAverage = 0;
  int64_t diastolicMorningAverage = 0;
  int64_t systolicEveningAverage = 0;
  int64_t diastolicEveningAverage = 0;
  double weightMorningReading = 0;
  double bmiMorningReading = 0;
  double weightEveningReading = 0;
  double bmiEveningReading = 0;
  std::optional<UserGoals> userGoals;
  bool isMorningWeightAHReading = false;
  bool isEveningWeightAHReading = false;
  std::vector<platform::Dictionary> dailyOverviewList;
  bool hasAfibInMorningReadings = false;
  bool hasAfibInEveningReadings = false;
  std::optional<std::vector<TutorialOverlayDetailItem>> snapshotTutorialOverlays;
  TutorialObserver<TutorialOverlayDetailItem> tutorialOverlayObserver;

  // Adds the signed-in user's stored switches to vitalTracking (never removes one).
  void loadVitalTracking();
  // The flag of a vital key ("bp", "activity", ...) takes its vitalTracking value when it has one.
  void applyTrackingFlag(const std::string& key);
  // The enable flag of a vital key; false for a key without one.
  bool isVitalEnabled(const std::string& key) const;
  // The available sections with the user's switches applied: enabled first, then disabled, each
  // group in the list's order.
  void buildDailyOverviewList();
  int64_t stepsRemaining() const;
  bool isStepGoalReached() const;
  // 42 points per intake entry.
  double medicationTableHeight() const;
  bool hasTemperatureReadingToday() const;
  bool hasOxygenReadingToday() const;
  // The next pending overlay goes to the observer (the list is used from its end); when both
  // flags are true its name is remembered as seen. With none left the observer gets none and
  // "overlayEnded" is posted on the main queue.
  void getNextTutorialOverlay(bool fetchType, bool isDismissed);
  // Today at the reminder's time, in the user's 12- or 24-hour form.
  std::string reminderTimeText(const ReminderTime& time) const;
  void loadTodayMedications(const std::function<void()>& completion);
  // Groups medicationList by "medicineName" (entries without a text name are skipped) and sorts
  // the groups by name in Unicode scalar order.
  void groupMedications();
  // Mean systolic and diastolic of the window (59 s added to its end) and whether it holds an
  // AFib reading; 0, 0, false for an empty window.
  std::tuple<int64_t, int64_t, bool> bloodPressureAverages(platform::Date from,
                                                           platform::Date to) const;
  // The newest weight of the window: (from the health store, weight, rounded BMI).
  std::tuple<bool, double, double> latestWeight(platform::Date from, platform::Date to) const;
  std::string latestTemperatureText() const;
  std::string latestOxygenLevelText() const;
  std::string latestPulseText() const;
  bool isLatestOxygenFromAppleHealth() const;
  bool isLatestTemperatureFromAppleHealth() const;
  // Today's date and the current time: "<date>, <time>".
  std::string overviewTitleText() const;

  // 0 without a reading or for a BMI that is not finite; a whole number unchanged; any other
  // rounded half away from zero to two decimals.
  static double roundedBMI(const std::optional<Weight>& reading);
};

}  // namespace vantaline
