/*
 * Supplies the tile with the readings of one shown day, the latest reading and the average figures
 * that decide which chart dots pulsate. The shown day runs from readingStartDate to
 * readingEndDate; paging or midnight moves it, and reloadReadings() then loads again. The chart
 * helpers treat a reading's index in its list as the x value, so entries, colours and highlights
 * made from one list fit together. Averages take their own path: the window of readings is loaded
 * at once, and the figures are worked out in the callback of a fetch that holds the model weakly.
 */
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/AnalyticsEvents.h"
#include "base/AppLanguage.h"
#include "base/NotificationExtensions.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Screen.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "settings/TutorialStepQueue.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"

namespace vantaline {

namespace {

using platform::Calendar;

constexpr const char* kAverageLogicKey = "averageBPLogicEnabled";
constexpr const char* kPulsatingLogicKey = "pulsatingLogicEnabled";

// A tuning switch: true only for a stored Bool true (another type counts as absent).
bool storedFlag(const char* key) {
  const auto value = platform::UserDefaults::standard()->objectForKey(key);
  return value.isBool() && value.boolValue();
}

platform::Date calendarDayStart(platform::Date date) {
  return Calendar::current().startOfDay(date);
}

// Whether the default database holds the readings' kind (one configured without the app's
// records has no readings to show).
bool hasReadingKind() {
  auto records = platform::db::Configuration::defaultConfiguration().records();
  return records && records->find(BloodPressure::schema()->name());
}

}  // namespace

// shownToday_ is copied from readingStartDate, so the class has to declare readingStartDate before
// it. The end date begins as the current time and stays so only if the calendar cannot add a day.
BloodPressureDashboardViewModel::BloodPressureDashboardViewModel()
    : readingStartDate(calendarDayStart(platform::Clock::now())),
      readingEndDate(platform::Clock::now()),
      shownToday_(readingStartDate) {
  updateReadingEndDate();
  // Only this class's own reload runs here: the subclasses start their own loading.
  BloodPressureDashboardViewModel::reloadReadings(true);
}

// Adds a calendar day instead of 24 hours, so the end is the next midnight also on a day with a
// clock change. If the calendar gives no date, the earlier end stays.
void BloodPressureDashboardViewModel::updateReadingEndDate() {
  if (auto end = Calendar::current().dateByAdding(Calendar::Component::day, 1, readingStartDate))
    readingEndDate = *end;
}

// Leaves readingsForAverage either empty or with at least minimumReadingForAverage readings; the
// callers test its size for that. It tries the 30 days up to the end of the shown day, then 365
// days, of which it keeps just the minimum number in fetch order. With 31 May shown, the end is 1
// June 00:00 and the first window starts on 2 May 00:00.
void BloodPressureDashboardViewModel::loadReadingsForAverage() {
  auto& manager = BloodPressureDataManager::shared();
  const auto minimum = static_cast<size_t>(minimumReadingForAverage);
  auto calendar = Calendar::current();
  if (auto day = calendar.dateByAdding(Calendar::Component::day, -30, readingEndDate)) {
    auto list = manager.fetchReadings(calendarDayStart(*day), readingEndDate, false, false);
    readingsForAverage = list.size() >= minimum ? std::move(list) : std::vector<BloodPressure>();
  }
  if (readingsForAverage.size() >= minimum)
    return;
  if (auto day = calendar.dateByAdding(Calendar::Component::day, -365, readingEndDate)) {
    auto list = manager.fetchReadings(calendarDayStart(*day), readingEndDate, false, false);
    if (list.size() >= minimum)
      list.resize(minimum);
    else
      list.clear();
    readingsForAverage = std::move(list);
  }
}

// Moves the shown day along when midnight passes while today is shown. Opened on 5 May and
// reloaded on 6 May, readingStartDate equals shownToday_ (5 May) and becomes 6 May; had the user
// paged back to 3 May, the two would differ and 3 May would stay.
void BloodPressureDashboardViewModel::followToday() {
  const platform::Date today = calendarDayStart(platform::Clock::now());
  if (readingStartDate == shownToday_ && today != shownToday_) {
    readingStartDate = today;
    updateReadingEndDate();
  }
  shownToday_ = today;
}

void BloodPressureDashboardViewModel::reloadReadings(bool loadLatest) {
  followToday();
  if (!hasReadingKind())
    return;
  auto configuration = RegionAppDisplaySettingsConfiguration::selected();
  if (configuration->dashboardFeatures.bloodPressure == FeatureType::STANDARD)
    loadReadings();
  if (loadLatest)
    loadLatestReading();
}

bool BloodPressureDashboardViewModel::isToday() const {
  return calendarDayStart(readingStartDate) == calendarDayStart(platform::Clock::now());
}

// Today is the last day this can reach; the action is tracked even when the day does not move.
void BloodPressureDashboardViewModel::showNextDay() {
  analyticsEvents().trackAction("DASHBOARD_NEXT_READING_ACTION", "DASHBOARD_BP");
  if (isToday())
    return;
  if (auto day = Calendar::current().dateByAdding(Calendar::Component::day, 1, readingStartDate))
    readingStartDate = *day;
  // Renewed before reloadReadings(), or followToday() could override the step. With 4 May shown,
  // shownToday_ still 5 May and the clock at 6 May, the step gives 5 May; the old shownToday_
  // would match it and the day would jump on to 6 May.
  shownToday_ = calendarDayStart(platform::Clock::now());
  updateReadingEndDate();
  reloadReadings(true);
}

void BloodPressureDashboardViewModel::showPreviousDay() {
  analyticsEvents().trackAction("DASHBOARD_PREVIOUS_READING_ACTION", "DASHBOARD_BP");
  if (auto day = Calendar::current().dateByAdding(Calendar::Component::day, -1, readingStartDate))
    readingStartDate = *day;
  shownToday_ = calendarDayStart(platform::Clock::now());
  updateReadingEndDate();
  reloadReadings(true);
}

void BloodPressureDashboardViewModel::loadReadings() {
  // The kept handle keeps the loaded readings live: one deleted since reads as invalidated.
  if (auto database = platform::db::Database::open())
    database_ = *database;
  readings = BloodPressureDataManager::shared().fetchReadings(readingStartDate, readingEndDate,
                                                              true, false);
}

void BloodPressureDashboardViewModel::loadLatestReading() {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "Vantaline/BloodPressure",
                         "latest reading: " + database.error().description());
    latestReading.reset();
    selectedReading.reset();
    return;
  }
  auto latest = BloodPressure::fetchLatestValidReading(**database);
  latestReading = latest;
  selectedReading = latest;
  // A latest reading with an empty quorel() or a systolic value of 0 leaves these three averages
  // as they were.
  if (latest && !latest->quorel().empty() && latest->systolic() != 0) {
    quorelAverageSys = static_cast<double>(latest->systolic());
    quorelAverageDia = static_cast<double>(latest->diastolic());
    quorelAveragePulse = static_cast<double>(latest->pulse());
  }
}

XValueFormat BloodPressureDashboardViewModel::xValueFormat() {
  return XValueFormat::time;
}

std::string BloodPressureDashboardViewModel::readingDateText() {
  if (isToday())
    return localized("activity_your_day_today");
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale(appLocalizedLanguage()));
  formatter.setDateStyle(platform::DateFormatter::Style::long_);
  formatter.setTimeStyle(platform::DateFormatter::Style::none);
  return formatter.string(readingStartDate);
}

int64_t BloodPressureDashboardViewModel::value(const BloodPressure& reading, DataSetType type) {
  switch (type) {
    case DataSetType::systolic:
      return reading.systolic();
    case DataSetType::diastolic:
      return reading.diastolic();
    case DataSetType::pulse:
      break;
  }
  return reading.pulse();
}

double BloodPressureDashboardViewModel::maximumValue(const std::vector<BloodPressure>& list,
                                                     bool isPulse) {
  int64_t largest = 0;
  for (const auto& reading : list) {
    if (reading.isInvalidated())
      continue;
    largest = isPulse ? std::max(largest, reading.pulse())
                      : std::max({largest, reading.systolic(), reading.diastolic()});
  }
  return static_cast<double>(largest);
}

// Readings without a value are left out, or a stored 0 would become the minimum: 128/82, 0/0 and
// 119/76 give 76. A list with nothing measured gives 0.
double BloodPressureDashboardViewModel::minimumValue(const std::vector<BloodPressure>& list,
                                                     bool isPulse) {
  std::optional<int64_t> smallest;
  for (const auto& reading : list) {
    if (!hasValue(reading, isPulse))
      continue;
    const int64_t low =
        isPulse ? reading.pulse() : std::min(reading.systolic(), reading.diastolic());
    smallest = std::min(smallest.value_or(low), low);
  }
  return static_cast<double>(smallest.value_or(0));
}

// Blood pressure needs both numbers: 120/0 counts as not measured.
bool BloodPressureDashboardViewModel::hasValue(const BloodPressure& reading, bool isPulse) {
  return isPulse ? reading.pulse() >= 1 : reading.systolic() >= 1 && reading.diastolic() >= 1;
}

std::vector<platform::charts::EntryPtr> BloodPressureDashboardViewModel::measuredEntries(
    std::vector<platform::charts::EntryPtr> entries,
    const std::vector<BloodPressure>& list,
    bool isPulse) {
  std::erase_if(entries, [&](const platform::charts::EntryPtr& entry) {
    // The range is tested before the cast, because converting a negative, NaN or too large double
    // to size_t is undefined; the form !(x >= 0) catches NaN too.
    if (!entry || !(entry->x >= 0) || entry->x >= static_cast<double>(list.size()))
      return true;
    return !hasValue(list[static_cast<size_t>(entry->x)], isPulse);
  });
  // The kept entries hold their x: with the second of three readings unmeasured, the points stand
  // at 0 and 2 with a gap between them.
  return entries;
}

std::vector<platform::graphics::Color> BloodPressureDashboardViewModel::measuredColors(
    const std::vector<platform::graphics::Color>& colors,
    const std::vector<BloodPressure>& list,
    bool isPulse) {
  std::vector<platform::graphics::Color> kept;
  // Colours are matched to readings by index and filtered with the same test as in
  // measuredEntries(), so for one entry per reading the n-th kept colour belongs to the n-th kept
  // entry. The loop ends with the shorter list.
  for (size_t i = 0; i < list.size() && i < colors.size(); ++i)
    if (hasValue(list[i], isPulse))
      kept.push_back(colors[i]);
  return kept;
}

// Gives each measured reading its chart positions. 120/80 at index 3 becomes (3, 120) in data set
// 0 and (3, 80) in data set 1; systolicOnly drops the second, and a pulse uses set 0 alone.
std::vector<platform::charts::Highlight> BloodPressureDashboardViewModel::highlights(
    const std::vector<BloodPressure>& list,
    bool isPulse,
    bool systolicOnly) {
  std::vector<platform::charts::Highlight> out;
  out.reserve(list.size() * 2);
  auto add = [&out](size_t i, int64_t y, int set) {
    platform::charts::Highlight highlight;
    highlight.x = static_cast<double>(i);
    highlight.y = static_cast<double>(y);
    highlight.dataSetIndex = set;
    out.push_back(highlight);
  };
  for (size_t i = 0; i < list.size(); ++i) {
    if (!hasValue(list[i], isPulse))
      continue;
    if (isPulse) {
      add(i, list[i].pulse(), 0);
      continue;
    }
    add(i, list[i].systolic(), 0);
    if (!systolicOnly)
      add(i, list[i].diastolic(), 1);
  }
  return out;
}

double BloodPressureDashboardViewModel::maximumValue(bool isPulse) {
  return maximumValue(readings, isPulse);
}

double BloodPressureDashboardViewModel::minimumValue(bool isPulse) {
  return minimumValue(readings, isPulse);
}

int64_t BloodPressureDashboardViewModel::visibleEntryCount() {
  return readingsPerScreen(readings.size());
}

int64_t BloodPressureDashboardViewModel::visibleEntryCountFullWidth() {
  // One reading per 100 units of screen width, rounded: 375 gives 3.75 and so 4, but with 2
  // readings the result is 2.
  const auto fit = std::lround(platform::ui::Screen::main().bounds().width() / 100);
  return std::min<int64_t>(fit, static_cast<int64_t>(readings.size()));
}

std::vector<platform::charts::Highlight> BloodPressureDashboardViewModel::highlights(bool isPulse) {
  return highlights(readings, isPulse, false);
}

std::vector<platform::charts::EntryPtr> BloodPressureDashboardViewModel::chartEntries(
    DataSetType type) {
  std::vector<platform::charts::EntryPtr> entries;
  entries.reserve(readings.size());
  // One build reads the average window once (the readings cannot change meanwhile).
  pulsateWindowLoaded_ = false;
  for (size_t i = 0; i < readings.size(); ++i) {
    std::optional<platform::graphics::Image> icon;
    if (type != DataSetType::pulse) {
      // With the average logic on, the first call loads the window; the flag set below spares the
      // later readings that load, and its reset after the loop makes the next build load again.
      if (shouldPulsate(readings[i]))
        icon = platform::ui::imageNamed(type == DataSetType::systolic ? "SysPulsatingDot"
                                                                      : "DiaPulsatingDot");
      pulsateWindowLoaded_ = true;
    }
    entries.push_back(std::make_shared<platform::charts::ChartEntry>(
        static_cast<double>(i), static_cast<double>(value(readings[i], type)), std::move(icon)));
  }
  pulsateWindowLoaded_ = false;
  return entries;
}

std::vector<platform::graphics::Color> BloodPressureDashboardViewModel::readingColors() {
  std::vector<platform::graphics::Color> colors;
  colors.reserve(readings.size());
  for (const auto& reading : readings)
    colors.push_back(reading.classificationColor());
  return colors;
}

// The pair is kept beside the two fields because calculateAverage() without refresh takes the
// average from it; the 120/80 default of applyWindowStatistics() does not enter it.
void BloodPressureDashboardViewModel::storeAverage(double systolic, double diastolic) {
  averageOfAllReadings = BloodPressureAveragePair{systolic, diastolic};
  averageSys = systolic;
  averageDia = diastolic;
}

void BloodPressureDashboardViewModel::applyWindowStatistics(const AverageCompletion& completion) {
  if (static_cast<int64_t>(readingsForAverage.size()) < minimumReadingForAverage) {
    // With too few readings the averages get fixed defaults, the deviations keep their values and
    // completion is not called.
    averageSys = 120;
    averageDia = 80;
    return;
  }
  const auto average = BloodPressureDataManager::shared().averageOfReadings(readingsForAverage);
  storeAverage(average.systolic, average.diastolic);
  double systolicSum = 0;
  double diastolicSum = 0;
  // The deviations are measured from the average just stored, so storeAverage() must run first.
  // They are kept doubled: systolic 110 and 130 around an average of 120 give a sum of 200, 200 /
  // 2 = 100, root 10, stored as 20.
  for (const auto& reading : readingsForAverage) {
    systolicSum += std::pow(static_cast<double>(reading.systolic()) - averageSys, 2);
    diastolicSum += std::pow(static_cast<double>(reading.diastolic()) - averageDia, 2);
  }
  const auto n = static_cast<double>(readingsForAverage.size());
  diaStandardDeviation = 2 * std::sqrt(diastolicSum / n);
  sysStandardDeviation = 2 * std::sqrt(systolicSum / n);
  if (completion)
    completion(static_cast<int64_t>(averageSys), static_cast<int64_t>(averageDia));
}

// With useAverageLogic the fetched list is not used, so readingsForAverage must be loaded before
// the call. If the model is gone when the fetch answers, neither completion nor done runs;
// otherwise done runs even when the window was too small.
void BloodPressureDashboardViewModel::refreshStatistics(bool useAverageLogic,
                                                        AverageCompletion completion,
                                                        std::function<void()> done) {
  std::weak_ptr<BloodPressureDashboardViewModel> weak = weak_from_this();
  BloodPressure::fetchValidReadingsAsync(
      true, [weak, useAverageLogic, completion, done](std::vector<BloodPressure> list) {
        auto self = weak.lock();
        if (!self)
          return;
        if (useAverageLogic) {
          self->applyWindowStatistics(completion);
        } else {
          auto& manager = BloodPressureDataManager::shared();
          // The lambda captures by reference, so it relies on being run before
          // expandQuorelReadings() returns.
          manager.expandQuorelReadings(list, 10, [&](std::vector<BloodPressure> latest) {
            const auto average = manager.averageOfReadings(latest);
            self->storeAverage(average.systolic, average.diastolic);
            if (completion)
              completion(static_cast<int64_t>(self->averageSys),
                         static_cast<int64_t>(self->averageDia));
          });
        }
        if (done)
          done();
      });
}

void BloodPressureDashboardViewModel::calculateAverage(bool useAverageLogic,
                                                       bool refresh,
                                                       AverageCompletion completion) {
  if (!refresh) {
    // Without a refresh the last stored pair is used again; when none is stored yet, completion is
    // not called.
    if (!averageOfAllReadings)
      return;
    averageSys = averageOfAllReadings->systolic;
    averageDia = averageOfAllReadings->diastolic;
    if (completion)
      completion(static_cast<int64_t>(averageSys), static_cast<int64_t>(averageDia));
    return;
  }
  if (useAverageLogic)
    loadReadingsForAverage();
  refreshStatistics(useAverageLogic, std::move(completion));
}

void BloodPressureDashboardViewModel::calculateAverage(bool refresh, AverageCompletion completion) {
  calculateAverage(storedFlag(kAverageLogicKey), refresh, std::move(completion));
}

// Runs one refresh at a time and folds the requests that arrive meanwhile into a single later one:
// ten requests during a running refresh just set pulsateRefreshPending_, and one more refresh
// follows.
void BloodPressureDashboardViewModel::requestPulsateRefresh(bool useAverageLogic) {
  if (pulsateRefreshInFlight_) {
    pulsateRefreshPending_ = true;
    return;
  }
  pulsateRefreshInFlight_ = true;
  std::weak_ptr<BloodPressureDashboardViewModel> weak = weak_from_this();
  // Runs after the statistics are applied, also when the window was too small for them.
  auto finished = [weak, useAverageLogic] {
    auto self = weak.lock();
    if (!self)
      return;
    // Cleared before the new request below, which would otherwise only mark itself pending and
    // never start.
    self->pulsateRefreshInFlight_ = false;
    if (!self->pulsateRefreshPending_)
      return;
    self->pulsateRefreshPending_ = false;
    // The readings may have changed since the last request: read the window again.
    if (useAverageLogic)
      self->loadReadingsForAverage();
    self->requestPulsateRefresh(useAverageLogic);
  };
  refreshStatistics(useAverageLogic, nullptr, std::move(finished));
}

bool BloodPressureDashboardViewModel::shouldPulsate(const BloodPressure& reading) {
  if (!storedFlag(kPulsatingLogicKey))
    return false;
  const bool useAverageLogic = storedFlag(kAverageLogicKey);
  if (useAverageLogic && !pulsateWindowLoaded_)
    loadReadingsForAverage();
  if (static_cast<int64_t>(readingsForAverage.size()) < minimumReadingForAverage)
    return false;
  // The refresh may finish after the comparison below, which then uses the figures of an earlier
  // one.
  requestPulsateRefresh(useAverageLogic);
  // Only values above the average count, and strictly: with an average of 80 and a stored
  // deviation of 10, which is already doubled, 91 pulsates and 90 does not.
  if (static_cast<double>(reading.diastolic()) - averageDia > diaStandardDeviation)
    return true;
  return static_cast<double>(reading.systolic()) - averageSys > sysStandardDeviation;
}

bool BloodPressureDashboardViewModel::hasRecentIrregularHeartbeat() {
  const auto now = platform::Clock::now();
  // Counts back from the current time, not from the shown day, so paging does not change the
  // answer.
  auto day = Calendar::current().dateByAdding(Calendar::Component::day, -93, now);
  if (!day)
    return false;
  const auto list =
      BloodPressureDataManager::shared().fetchReadings(calendarDayStart(*day), now, false, false);
  return std::any_of(list.begin(), list.end(), [](const BloodPressure& reading) {
    // A single count is not enough: with the flag at 0, either counter has to reach 2.
    return reading.irregularFlag() != 0 || reading.countIrregularHeartBeat() > 1 ||
           reading.countIrregularHB() > 1;
  });
}

void BloodPressureDashboardViewModel::getNextTutorialOverlay(TutorialFetchType fetchType,
                                                             bool isDismissed) {
  showNextTutorialStep(bloodPressureTutorialOverlays, tutorialOverlayObserver, fetchType,
                       isDismissed);
}

std::vector<std::string> BloodPressureDashboardViewModel::firstReadingInstructions() {
  std::vector<std::string> texts;
  // The keys end in 1 to 5 and the texts keep that order; another point needs a higher bound here.
  for (int i = 1; i <= 5; ++i)
    texts.push_back(localized("def_instructions_first_bp_reading_point" + std::to_string(i)));
  return texts;
}

}  // namespace vantaline
