#include "vitals/sleep/SleepDetailsViewModel.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/AppLanguage.h"
#include "data/Record.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Log.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/sleep/SleepDataManager.h"

namespace vantaline {

namespace {

const platform::Logger& detailsLogger() {
  static const platform::Logger log("Vantaline/Sleep");
  return log;
}

int clampedOffset(int64_t seconds) {
  return static_cast<int>(std::clamp<int64_t>(seconds, INT_MIN, INT_MAX));
}

}  // namespace

SleepDetailsViewModel::SleepDetailsViewModel()
    : autoSleepStartTimeMeridian{localized("def_pm"), false},
      autoSleepStopTimeMeridian{localized("def_am"), true} {}

SleepDetailsViewModel::SleepDetailsViewModel(const Sleep& sleep) : SleepDetailsViewModel() {
  load(sleep);
}

void SleepDetailsViewModel::load(const Sleep& sleep) {
  // One open database serves the watch settings and the goal: a history builds a model per night.
  auto database = Sleep::openDefaultDatabase("sleep details");
  loadAutoSleepSettings(database.get());
  sleepStartTime = platform::Date(static_cast<double>(sleep.startDate() / 1000));
  sleepEndTime = platform::Date(static_cast<double>(sleep.endDate() / 1000));
  timezone = clampedOffset(Record::integerFromText(sleep.timeZone()));
  // An empty night (total 0) has no total, hours or minutes.
  if (sleep.totalSleepTime() >= 1) {
    totalSleepTime = sleep.totalSleepTime();
    sleepTimeHours = static_cast<int>(std::min<int64_t>(*totalSleepTime / 60, INT_MAX));
    sleepTimeMinuites = static_cast<int>(*totalSleepTime % 60);
  }
  const std::vector<std::vector<int64_t>> slots = sleep.bodyMotionSlots();
  if (!slots.empty()) {
    int64_t counts[3] = {0, 0, 0};
    for (const auto& slot : slots)
      if (static_cast<int64_t>(slot.size()) == motionObjectValuesCount && slot[2] >= 0 &&
          slot[2] <= 2)
        ++counts[slot[2]];
    asleepTime = counts[0] * sleepDataTimeInterval;
    lowMovementTime = counts[1] * sleepDataTimeInterval;
    highMovementTime = counts[2] * sleepDataTimeInterval;
  }
  const std::optional<bool> is24Hour = UserProfileManager::is24HourTime();
  sleepStartTimeDisplayString =
      sleepTimeDisplayString(timezone, static_cast<double>(sleep.startDate() / 1000), is24Hour);
  sleepEndTimeDisplayString =
      sleepTimeDisplayString(timezone, static_cast<double>(sleep.endDate() / 1000), is24Hour);
  lastReadingTransferTime = sleep.startDate();
  // A slot without a level (fewer than three values, only the cloud sends those) adds no step,
  // as the summaries skip it.
  const std::vector<int64_t> levels = sleep.motionLevels();
  if (!levels.empty()) {
    sleepDataChartEntries = padChartEntries(makeChartEntries(levels));
    sleepDataIsEmpty = false;
  } else {
    sleepDataIsEmpty = true;
    sleepDataChartEntries = {ChartDataEntry{0, 1}};
  }
  const std::string language = appLocalizedLanguage();
  const std::string date = formatDate(*sleepEndTime, timezone, language, false);
  const std::string reformatted = reformatDateString(date, language, false, false, false, false);
  sleepDateDisplayString = reformatted.empty() ? date : reformatted;
  if (database)
    updateSleepGoalText(*database);
}

std::shared_ptr<SleepDetailsViewModel> SleepDetailsViewModel::forLatestSleep() {
  const platform::Date now = platform::Clock::now();
  auto nights = SleepDataManager::shared().fetchSleepRecords(startOfDay(now), endOfDay(now), false);
  if (nights.empty())
    return std::make_shared<SleepDetailsViewModel>(Sleep());
  return std::make_shared<SleepDetailsViewModel>(nights.front());
}

void SleepDetailsViewModel::updateSleepGoalText() {
  if (auto database = Sleep::openDefaultDatabase("sleep goal"))
    updateSleepGoalText(*database);
}

void SleepDetailsViewModel::updateSleepGoalText(platform::db::Database& database) {
  auto goals = UserGoals::fetch(UserProfileManager::currentUserEmail(), database);
  if (!goals)
    return;
  userGoals = UserGoals(goals->detachedCopy());
  const int64_t goal = userGoals->sleepGoal();
  // A goal of 0 or below is no goal.
  userGoalTotalTime = goal > 0 ? static_cast<double>(goal) : 0;
  userGoalTimeLimitLineText.clear();
  if (goal <= 0)
    return;
  userGoalTimeLimitLineText = durationText(goal);
}

std::optional<std::string> SleepDetailsViewModel::goalAchievedText() const {
  if (!userGoals)
    return "--";
  const int64_t goal = userGoals->sleepGoal();
  if (goal <= 0)
    return std::nullopt;
  if (!totalSleepTime || *totalSleepTime <= 0)
    return "--";
  double share = static_cast<double>(*totalSleepTime) / static_cast<double>(goal) * 100.0;
  share = std::floor(std::min(share, 100.0));
  return std::to_string(static_cast<int64_t>(share)) + "%";
}

void SleepDetailsViewModel::loadAutoSleepSettings() {
  loadAutoSleepSettings(Sleep::openDefaultDatabase("auto sleep settings").get());
}

void SleepDetailsViewModel::loadAutoSleepSettings(platform::db::Database* database) {
  const std::string email = UserProfileManager::currentUserEmail();
  if (auto settings = database ? UserWatchSettings::find(email, *database) : std::nullopt) {
    const int64_t start = settings->sleepStartTime();
    const int64_t stop = settings->sleepStopTime();
    autoSleepStopTimeMeridian = settings->meridian(stop);
    autoSleepStartTimeMeridian = settings->meridian(start);
    autoSleepStartTime = settings->displayHour(start);
    autoSleepEndTime = settings->displayHour(stop);
    autoSleepStatus = settings->isAutoSleep();
  }
  // A 24-hour watch has no AM or PM: its hours stand alone ("21 - 7").
  const auto hour = [](int64_t value, const SelectedTimeMeridian& meridian) {
    return std::to_string(value) + (meridian.value.empty() ? "" : " " + meridian.value);
  };
  autoSleepTime = hour(autoSleepStartTime, autoSleepStartTimeMeridian) + " - " +
                  hour(autoSleepEndTime, autoSleepStopTimeMeridian);
}

bool SleepDetailsViewModel::saveAutoSleepStatus() {
  const std::string email = UserProfileManager::currentUserEmail();
  UserWatchSettings settings = UserWatchSettings::find(email).value_or(UserWatchSettings());
  if (settings.emailAddress().empty())
    settings.setEmailAddress(email);
  settings.setIsAutoSleep(autoSleepStatus);
  auto saved = UserProfileManager::saveUserWatchSettings(settings);
  if (!saved)
    detailsLogger().error("The automatic sleep setting was not stored: " +
                          saved.error().localizedDescription());
  return saved.has_value();
}

std::string SleepDetailsViewModel::sleepTimeDisplayString(int secondsFromGMT, double timeInterval) {
  if (timeInterval == 0)
    return "--";
  return sleepTimeDisplayString(secondsFromGMT, timeInterval, UserProfileManager::is24HourTime());
}

std::string SleepDetailsViewModel::sleepTimeDisplayString(int secondsFromGMT,
                                                          double timeInterval,
                                                          std::optional<bool> is24Hour) {
  if (timeInterval == 0)
    return "--";
  const std::string time = timeString(platform::Date(timeInterval), secondsFromGMT);
  return convertTimeString(time, is24Hour.value_or(false), appLocalizedLanguage());
}

std::vector<ChartDataEntry> SleepDetailsViewModel::makeChartEntries(
    const std::vector<int64_t>& levels) {
  std::vector<ChartDataEntry> entries;
  entries.reserve(levels.size() * 2 + 4);
  for (size_t i = 0; i < levels.size(); ++i) {
    const double y = static_cast<double>(levels[i]);
    entries.push_back({static_cast<double>(i), y});
    entries.push_back({static_cast<double>(i + 1), y});
  }
  return entries;
}

std::vector<ChartDataEntry> SleepDetailsViewModel::padChartEntries(
    std::vector<ChartDataEntry> entries) {
  if (entries.empty())
    return entries;
  const bool padFront = entries.front().y != startStopLevel;
  const bool padBack = entries.back().y != startStopLevel;
  if (padFront)
    entries.insert(entries.begin(), 2, ChartDataEntry{0, startStopLevel});
  if (padBack)
    entries.insert(entries.end(), 2, ChartDataEntry{0, startStopLevel});
  for (size_t i = 0; i < entries.size(); ++i)
    entries[i].x = static_cast<double>(i / 2 + i % 2);
  return entries;
}

std::string SingleSleepViewModel::totalSleepTimeText() const {
  std::string label = localized("total_sleep_time_value_label");
  std::transform(label.begin(), label.end(), label.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (!label.empty())
    label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
  std::string text = label + " ";
  if (!sleepStartTime || !sleepEndTime)
    return text + "--";
  const int minutes = sleepTimeMinuites.value_or(0);
  if (minutes < 0)
    return text;
  return text + durationText(int64_t{std::max(0, sleepTimeHours.value_or(0))} * 60 + minutes);
}

bool hasStoredSleepRecords() {
  auto database = Sleep::openDefaultDatabase("stored nights");
  return database && Sleep::fetchUpToToday(true, *database).has_value();
}

platform::graphics::AttributedString goalAchievedAttributedText(const std::string& text) {
  const auto colour = colorFromHexString("#0A1F44", 1);
  if (text.empty())
    return platform::graphics::AttributedString(text, {fontNamed("Lato-Black", 28), colour});
  platform::graphics::AttributedString out(text.substr(0, text.size() - 1),
                                           {fontNamed("Lato-Black", 28), colour});
  out.append(text.substr(text.size() - 1), {fontNamed("Lato-Bold", 14), colour});
  return out;
}

}  // namespace vantaline
