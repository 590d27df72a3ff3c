// SnapshotSectionTitleCellViewModel: the texts of the daily snapshot's section title cells: the
// "no readings" message of a section, the morning and evening titles with their time windows,
// the morning and evening blood-pressure averages (or the AFib message in their place), the
// morning and evening weight with its body-mass index, the activity goal message, the sleep
// texts, the oxygen and pulse texts, the muscle-and-fat rows and the medication status words and
// colours. Its owner fills the fields; the model computes texts only and writes nothing. It reads
// the user's profile, time preference, devices and readings when a text needs them; a database
// that cannot be opened counts as holding nothing (logged). Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/Date.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Color.h"

namespace vantaline {

class SleepDetailsViewModel;

// The three value texts of the muscle-and-fat section (the weight dashboard's muscle-and-fat
// view model gives them).
struct MuscleFatTexts {
  std::string bodyFatPercentageText;
  std::string skeletalMusclePercentageText;
  std::string visceralFatLevelText;
};

class SnapshotSectionTitleCellViewModel {
 public:
  SnapshotSectionTitleCellViewModel();

  int64_t cellSysMorningAverage = 0;
  int64_t cellDiaMorningAverage = 0;
  int64_t cellSysEveningAverage = 0;
  int64_t cellDiaEveningAverage = 0;
  double cellWeightMorningReading = 0;
  double cellBMIMorningReading = 0;
  bool isMorningWeightAHReading = false;
  bool isEveningWeightAHReading = false;
  double cellWeightEveningReading = 0;
  double cellBMIEveningReading = 0;
  double defaultWeight = 0;
  double defaultBMI = 0;
  int64_t defaultAverageDia = 0;
  int64_t defaultAverageSys = 0;
  bool isBpEnable = true;
  bool isGoalCompleted = true;
  bool isActivitySectionEnable = true;
  bool isSleepEnable = true;
  bool isWeightEnable = true;
  bool isEKGEnable = true;
  bool isMuscleFatEnable = true;
  bool isTemperatureEnable = true;
  std::string cellTemperatureReading;
  bool isTemperatureAHReading = false;
  bool isOxygenEnable = true;
  bool isCardiogramEnable = true;
  std::string cellOxygenReading;
  std::string cellOxygenBPPulseReading;
  bool isOxygenAHReading = false;
  platform::Date userTimePreferenceDate;
  std::optional<std::string> stepsWalkedForTheDay;
  const std::string seperatorLineWithSpace = " | ";
  std::shared_ptr<SleepDetailsViewModel> sleepDetailsViewModel;
  bool hasAfibInMorningReadings = false;
  bool hasAfibInEveningReadings = false;

  // The message of a section without readings, by its key ("bp", "weight", "ekg", ...).
  std::string noReadingsMessage(const std::string& section) const;
  // Period 0 is the morning, any other the evening.
  std::string averageTitle(int period, bool isBloodPressure) const;
  platform::graphics::AttributedString bloodPressureText(int period) const;
  platform::graphics::AttributedString bloodPressureValuesText(int64_t systolic,
                                                               int64_t diastolic,
                                                               bool showsAfibMessage) const;
  // 1 (the message only) when weight is not tracked or all four weight values are 0, else 2.
  int weightRowCount() const;
  platform::graphics::AttributedString weightText(int period) const;
  platform::graphics::AttributedString weightReadingText(double weight, double bmi) const;
  std::string activityMessageText() const;
  platform::graphics::AttributedString sleepMessageText() const;
  platform::graphics::AttributedString totalSleepTimeText() const;
  static std::pair<std::string, std::string> muscleFatRow(int index, const MuscleFatTexts& texts);
  platform::graphics::AttributedString oxygenTitleText() const;
  platform::graphics::AttributedString oxygenReadingText() const;
  static platform::graphics::AttributedString pulseTitleText();
  platform::graphics::AttributedString pulseReadingText() const;
  static std::string medicationStatusTitle(const std::string& status);
  static platform::graphics::Color medicationStatusColor(const std::string& status);

  // The default time window of a period in the app's current language: "( 00 - 12 )" and
  // "( 12 - 00 )" in 24-hour form, "(12 AM - 12 PM ) " and "(12 PM - 12 AM)" in 12-hour form.
  static std::string defaultTimeWindow(int period, bool is24Hour);
};

// The current reading day: from the latest occurrence of the user's morning start time that is
// not after `now` to one second before its next occurrence; without a time preference, today
// from its start to its end.
std::pair<platform::Date, platform::Date> morningEveningWindows(platform::Date now);
// Today at the time in the user's 12- or 24-hour form, in the app language; none for an hour or
// minute out of range.
std::optional<std::string> displayTimeString(int64_t hour, int64_t minute);
// The integer written in the app language's locale; "0" when that fails.
std::string localizedNumberString(int64_t number);

}  // namespace vantaline
