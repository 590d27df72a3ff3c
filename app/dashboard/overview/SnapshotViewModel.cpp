/*
 * Answers the daily overview's questions about today from local records, and holds the section
 * list and the grouped medications that the table draws from. Switches flow from stored settings
 * into vitalTracking, and from there both into the enable flags and into the section list, so
 * tracking has to be loaded before either is refreshed. Temperature and oxygen figures are not
 * kept: each call queries its data manager again for the current day. Medications are kept, first
 * as a flat list and then as groups that must be rebuilt whenever the list changes.
 */
#include "dashboard/overview/SnapshotViewModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/AppLanguage.h"
#include "base/Milliseconds.h"
#include "base/NotificationExtensions.h"
#include "dashboard/overview/OverviewNumbers.h"
#include "data/BloodOxygen.h"
#include "data/Temperature.h"
#include "data/UserAppSettings.h"
#include "data/UserProfile.h"
#include "medication/MedicationManager.h"
#include "medication/MyDayMedicationCellViewModel.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "region/VitalsFeatureManager.h"
#include "ui/DateHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/DashboardActivityViewModel.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/oxygen/BloodOxygenDataManager.h"
#include "vitals/temperature/TemperatureDataManager.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

namespace snapshotmodel {

// Today's newest valid reading (not deleted, measured by local time between the start and the
// end of the current day), as the data managers give it.
std::optional<Temperature> latestTemperatureToday() {
  // The clock is read once so that both bounds belong to the same day, even when the call runs
  // across midnight.
  const platform::Date now = platform::Clock::now();
  auto readings =
      TemperatureDataManager::shared().fetchReadings(startOfDay(now), endOfDay(now), false);
  if (readings.empty())
    return std::nullopt;
  // Relies on the manager returning the newest reading first; another sort order there would
  // change which reading is shown.
  return readings.front();
}

std::optional<BloodOxygen> latestOxygenToday() {
  const platform::Date now = platform::Clock::now();
  auto readings = BloodOxygenDataManager::shared().readings(startOfDay(now), endOfDay(now), false);
  if (readings.empty())
    return std::nullopt;
  return readings.front();
}

// A step count cut to a whole number; 0 for a value that is not finite or out of range.
int64_t wholeSteps(double steps) {
  // Casting NaN, infinity or a value beyond int64_t is undefined behaviour, so these are caught
  // first. The bound lies just under 2^53, up to which a double holds every whole number exactly.
  // The cast cuts toward zero: 7999.9 becomes 7999.
  if (!std::isfinite(steps) || std::fabs(steps) >= 9.0e15)
    return 0;
  return static_cast<int64_t>(steps);
}

// The time of day in the current locale's short style, turned into the user's 12- or 24-hour
// form in the app language.
std::string userTimeText(platform::Date date) {
  platform::DateFormatter formatter;
  formatter.setDateStyle(platform::DateFormatter::Style::none);
  formatter.setTimeStyle(platform::DateFormatter::Style::short_);
  return convertTimeString(formatter.string(date), UserProfileManager::is24HourTime(),
                           appLocalizedLanguage());
}

// Maps a section key to the model's own flag, so the caller can read or write it through the
// pointer. A key missing from the table gives null, which callers must check. A new vital with a
// switch needs a row here, or its flag is neither updated nor reported as enabled.
bool* flagOf(SnapshotViewModel& model, const std::string& key) {
  const std::pair<const char*, bool SnapshotViewModel::*> table[] = {
      {"bp", &SnapshotViewModel::isBpEnable},
      {"activity", &SnapshotViewModel::isActivityEnable},
      {"sleep", &SnapshotViewModel::isSleepEnable},
      {"weight", &SnapshotViewModel::isWeightEnable},
      {"ekg", &SnapshotViewModel::isEKGEnable},
      {"musclefat", &SnapshotViewModel::isMuscleFatEnable},
      {"oxygen", &SnapshotViewModel::isOxygenEnable},
      {"cardiogram", &SnapshotViewModel::isCardiogramEnable},
      {"temperature", &SnapshotViewModel::isTemperatureEnable},
  };
  for (const auto& [name, member] : table)
    if (key == name)
      return &(model.*member);
  return nullptr;
}

}  // namespace snapshotmodel

void SnapshotViewModel::loadVitalTracking() {
  std::map<std::string, bool> stored;
  // The map starts empty, so only stored switches are written below; a key already in
  // vitalTracking without a stored value keeps what it had.
  mergeStoredVitalTracking(stored);
  for (const auto& [key, on] : stored)
    vitalTracking.set(key, platform::Value(on));
}

void SnapshotViewModel::applyTrackingFlag(const std::string& key) {
  const platform::Value* value = vitalTracking.find(key);
  bool* flag = snapshotmodel::flagOf(*this, key);
  // Without a tracked value the flag keeps its current state, which is true on a fresh model.
  if (value && flag)
    *flag = value->boolValue();
}

bool SnapshotViewModel::isVitalEnabled(const std::string& key) const {
  // The cast only lets this const method share flagOf; the flag is read and not written.
  const bool* flag = snapshotmodel::flagOf(const_cast<SnapshotViewModel&>(*this), key);
  return flag && *flag;
}

// Starts from a new list on every call, so switches turned back on return to their original place.
// Tracked keys that match no available item are ignored, and so are items whose key is not text.
void SnapshotViewModel::buildDailyOverviewList() {
  auto items = VitalsFeatureManager::shared().availableDailyOverviewItems();
  for (const auto& [key, value] : vitalTracking)
    for (auto& item : items)
      if (const std::string* itemKey = item.get("key").asString(); itemKey && *itemKey == key)
        item.set("isEnabled", value);
  // Enabled sections first, then the disabled ones, each keeping its place in the list.
  std::stable_partition(items.begin(), items.end(), [](const platform::Dictionary& item) {
    // Only an explicit false moves a section down; an item whose isEnabled is not a bool counts as
    // enabled. With bp off, activity on and sleep without a switch, the order becomes activity,
    // sleep, bp.
    const platform::Value enabled = item.get("isEnabled");
    return !enabled.isBool() || enabled.boolValue();
  });
  dailyOverviewList = std::move(items);
}

int64_t SnapshotViewModel::stepsRemaining() const {
  if (!userGoals)
    return 0;
  DashboardActivityViewModel activity;
  // An absent step count is taken as 0, which leaves the whole goal. With a goal of 10000 and
  // 7999.9 steps, 7999 are counted and 2001 remain.
  const int64_t steps = snapshotmodel::wholeSteps(activity.stepsCount.value_or(0));
  const int64_t remaining = userGoals->steps() - steps;
  // Steps beyond the goal give 0 rather than a negative number.
  return remaining <= 0 ? 0 : remaining;
}

bool SnapshotViewModel::isStepGoalReached() const {
  // A goals record whose step goal is 0 holds other goals only: no step goal to reach.
  if (!userGoals || userGoals->steps() <= 0)
    return false;
  // Unlike stepsRemaining, an absent count is not treated as 0 steps here: it simply means the
  // goal is not reached. The count is cut before comparing, so 9999.9 steps do not reach a goal of
  // 10000.
  DashboardActivityViewModel activity;
  if (!activity.stepsCount)
    return false;
  return userGoals->steps() - snapshotmodel::wholeSteps(*activity.stepsCount) <= 0;
}

// Counts entries, not medicines: one medicine with two intakes and another with one give 3 × 42 =
// 126. It reads the groups, so entries dropped by groupMedications take no height.
double SnapshotViewModel::medicationTableHeight() const {
  size_t entries = 0;
  for (const auto& [name, list] : medicineData)
    entries += list.size();
  return 42.0 * static_cast<double>(entries);
}

bool SnapshotViewModel::hasTemperatureReadingToday() const {
  // The switch is tested first, so no query runs for a vital that is off.
  return isTemperatureEnable && snapshotmodel::latestTemperatureToday().has_value();
}

bool SnapshotViewModel::hasOxygenReadingToday() const {
  return isOxygenEnable && snapshotmodel::latestOxygenToday().has_value();
}

void SnapshotViewModel::getNextTutorialOverlay(bool fetchType, bool isDismissed) {
  popNextTutorialOverlay(snapshotTutorialOverlays, tutorialOverlayObserver);
  // Read after the pop, so this is the step just handed out, not the one that was dismissed.
  const auto& shown = tutorialOverlayObserver.value;
  if (shown) {
    if (fetchType && isDismissed)
      platform::UserDefaults::standard()->setBool(true, shown->name);
    return;
  }
  // Queued rather than posted directly, so observers run after the current main-queue work,
  // including the dismissal that led here, has finished.
  platform::DispatchQueue::main()->async(
      [] { platform::NotificationCenter::defaultCenter().post(notificationname::overlayEnded()); });
}

std::string SnapshotViewModel::reminderTimeText(const ReminderTime& time) const {
  auto calendar = platform::Calendar::current();
  const platform::Date now = platform::Clock::now();
  // Built from the start of today, with seconds at 0. If the calendar cannot form that time, the
  // current time is formatted instead.
  const platform::Date at =
      calendar
          .dateBySettingHour(static_cast<int>(time.hour()), static_cast<int>(time.minute()), 0,
                             calendar.startOfDay(now))
          .value_or(now);
  return snapshotmodel::userTimeText(at);
}

// Replaces the previous list, regroups it and then calls the completion before returning, so the
// completion already sees the new groups. When the manager returns no medication list, the result
// is empty but the completion still runs.
void SnapshotViewModel::loadTodayMedications(const std::function<void()>& completion) {
  medicationList.clear();
  auto& manager = MedicationManager::shared();
  const auto [from, next] = MedicationManager::dayBounds(platform::Clock::now());
  for (const auto& medication :
       manager.scheduledMedications(platform::Clock::now()).value_or(std::vector<UserMedication>()))
    for (const auto& entry : manager.dayIntakeEntries(from, next, medication))
      if (const platform::Dictionary* fields = entry.asDictionary())
        medicationList.push_back(*fields);
  // Must come after the list is filled and before the completion, since the height and the sorted
  // groups are derived from it.
  groupMedications();
  if (completion)
    completion();
}

void SnapshotViewModel::groupMedications() {
  medicineData.clear();
  for (const auto& entry : medicationList) {
    const std::string* name = entry.get("medicineName").asString();
    if (!name)
      continue;
    medicineData[*name].push_back(entry);
  }
  // The map iterates in key order, so copying it yields the sorted list. Within a medicine,
  // entries keep their order from medicationList.
  sortedMedicineData.assign(medicineData.begin(), medicineData.end());
}

std::tuple<int64_t, int64_t, bool> SnapshotViewModel::bloodPressureAverages(
    platform::Date from,
    platform::Date to) const {
  const auto average =
      BloodPressureDataManager::shared().averageOfRange(from, to.addingTimeInterval(59), false);
  // Averages are cut, not rounded: a mean of 121.7 is given as 121.
  return {snapshotmodel::wholeSteps(average.systolic), snapshotmodel::wholeSteps(average.diastolic),
          average.afib};
}

std::tuple<bool, double, double> SnapshotViewModel::latestWeight(platform::Date from,
                                                                 platform::Date to) const {
  auto readings = WeightDataManager::shared().fetchReadings(from, to, false);
  // The zeros stand for "no reading"; callers get no separate sign of an empty window. Otherwise
  // the weight is passed on as stored, and only the BMI is rounded.
  if (readings.empty())
    return {false, 0, 0};
  const Weight& newest = readings.front();
  return {newest.appData() == "AH", newest.measurement(), roundedBMI(newest)};
}

double SnapshotViewModel::roundedBMI(const std::optional<Weight>& reading) {
  // The finite check has to precede the whole-number test, because infinity equals its own
  // truncation and would be returned as a BMI.
  if (!reading || !std::isfinite(reading->bmi()))
    return 0;
  const double bmi = reading->bmi();
  if (bmi == std::trunc(bmi))
    return bmi;
  return HistroyWeightCellViewModel::roundedTo(bmi, 2);
}

std::string SnapshotViewModel::latestTemperatureText() const {
  auto reading = snapshotmodel::latestTemperatureToday();
  if (!reading)
    return "";
  // The unit is a profile setting, so without a profile the text stays empty even when there is a
  // reading.
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!profile)
    return "";
  const bool fahrenheit = profile->temperatureUnit() != 0;
  const double celsius = reading->temperatureInCelsius();
  // Converted before rounding, so only one rounding takes place: 36.6 °C gives 97.88, written as
  // 97.9. Any unit value other than 0 selects Fahrenheit.
  const double value = fahrenheit ? celsius * 9 / 5 + 32 : celsius;
  char written[64];
  std::snprintf(written, sizeof written, "%.1f", value);
  // The fixed "%.1f" text is the input for the display formatting; if that yields nothing, "0" is
  // shown with the unit symbol.
  return decimalFormatted(written).value_or("0") +
         localized(fahrenheit ? "temperature_fahrenheit_symbol" : "temperature_celsius_symbol");
}

// Empty text means no reading today, which keeps it distinct from a stored level of 0.
std::string SnapshotViewModel::latestOxygenLevelText() const {
  auto reading = snapshotmodel::latestOxygenToday();
  return reading ? std::to_string(reading->oxygenLevel()) : "";
}

std::string SnapshotViewModel::latestPulseText() const {
  auto reading = snapshotmodel::latestOxygenToday();
  return reading ? std::to_string(reading->pulse()) : "";
}

// Today's newest reading came from the health store when its origin mark is "AH".
bool SnapshotViewModel::isLatestOxygenFromAppleHealth() const {
  auto reading = snapshotmodel::latestOxygenToday();
  return reading && reading->appData() == "AH";
}

bool SnapshotViewModel::isLatestTemperatureFromAppleHealth() const {
  auto reading = snapshotmodel::latestTemperatureToday();
  return reading && reading->appData() == "AH";
}

// The time is that of the call; the text has to be requested again to move on.
std::string SnapshotViewModel::overviewTitleText() const {
  return dateAndTimeText(platform::Clock::now());
}

}  // namespace vantaline
