// The screens that hold "today" in the whole app as `vantaline` starts it, on the virtual clock:
// each moves to the new day at midnight while it is shown, shows the current day when the tab bar
// shows it again days later, and follows the phone's day across a daylight-saving night and a
// change of time zone. The histories do the same with their current week or month (shown again
// when the app comes back days later, as a history covers the tab bar), and keep a period the
// user went back to. The user is signed in at the web-service stand-in; no app service is
// installed here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/Milliseconds.h"
#include "dashboard/DashboardViewController.h"
#include "dashboard/overview/Overview.h"
#include "dashboard/overview/SnapshotView.h"
#include "data/BloodOxygen.h"
#include "data/DataManager.h"
#include "data/EKGRecord.h"
#include "data/Symptoms.h"
#include "data/Temperature.h"
#include "data/UserAppSettings.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "ecg/EKGDevice.h"
#include "ecg/HistoryEKGViewModel.h"
#include "ecg/cardiogram/Cardiogram.h"
#include "ecg/cardiogram/HistoryCardiogramViewController.h"
#include "ecg/cardiogram/HistoryCardiogramViewModel.h"
#include "ecg/history/HistoryEKGViewController.h"
#include "history/CalendarView.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryExtendedBaseViewController.h"
#include "history/HistoryViewController.h"
#include "insights/HistoricInsightViewController.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "region/RegionSettingsManager.h"
#include "rewards/HistoryRewardsEarningsView.h"
#include "rewards/RewardsHistoryView.h"
#include "rewards/RewardsViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/MenuViewController.h"
#include "tests/ActivityTestSupport.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DateHelpers.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/SelectionView.h"
#include "ui/ShellServices.h"
#include "ui/Utilities.h"
#include "vitals/activity/HistoryActivityExtendedViewController.h"
#include "vitals/activity/HistoryActivityViewController.h"
#include "vitals/bloodpressure/afib/AfibReportViewController.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"
#include "vitals/bloodpressure/dashboard/VitalBPDashboardView.h"
#include "vitals/bloodpressure/diary/MyDiaryViews.h"
#include "vitals/bloodpressure/history/DateTypeSelectionView.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"
#include "vitals/bloodpressure/history/HistoryBPViewController.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/history/HistorySleepExtendedViewController.h"
#include "vitals/sleep/history/HistorySleepViewController.h"
#include "vitals/sleep/history/SleepHistoryViewModel.h"
#include "vitals/weight/HistoryWeightViewController.h"
#include "vitals/weight/HistoryWeightViewModel.h"

namespace apptest {
namespace {

constexpr const char* kDayChangeRoadEmail = "day.change.road@example.org";

// What happens to the phone while a holder is on screen (or behind another tab). The last: the
// user steps back one period, then midnight comes.
enum class DayChangeRoadStep {
  midnightWhileShown,
  shownAgainThreeDaysLater,
  zoneChange,
  earlierPeriodAtMidnight
};

struct DayChangeRoadCase {
  const char* name;
  const char* zone;
  double startUtc;  // seconds since 1970
  DayChangeRoadStep step;
  const char* zoneAfter;  // for zoneChange
  const char* dayBefore;  // the day shown first, as a date title writes it
  const char* dayAfter;   // the day shown after the step
  // For the histories: the week's first day (weeks start on Sunday) or the month shown first
  // and after the step, and whether the user chose the month.
  const char* periodBefore;
  const char* periodAfter;
  bool month;
};

// 2024-03-12 22:40 UTC is 23:40 in Berlin; 2024-03-30 22:40 UTC is 23:40 in Berlin on the night
// the clocks go forward (a Saturday); 2024-03-13 00:10 UTC is 01:10 in Berlin and 20:10 the day
// before in New York. The week rows: 2024-03-16 is a Saturday, 2024-03-15 a Friday, and
// 2024-03-17 00:10 UTC is 01:10 on Sunday in Berlin and 20:10 on Saturday in New York.
const DayChangeRoadCase kDayChangeRoadCases[] = {
    {"MidnightWhileShown", "Europe/Berlin", 1710283200.0, DayChangeRoadStep::midnightWhileShown,
     nullptr, "Mar 12, 2024", "Mar 13, 2024", "Mar 10", "Mar 10", false},
    {"ShownAgainThreeDaysLater", "Europe/Berlin", 1710283200.0,
     DayChangeRoadStep::shownAgainThreeDaysLater, nullptr, "Mar 12, 2024", "Mar 15, 2024", "Mar 10",
     "Mar 10", false},
    {"DaylightSavingNight", "Europe/Berlin", 1711838400.0, DayChangeRoadStep::midnightWhileShown,
     nullptr, "Mar 30, 2024", "Mar 31, 2024", "Mar 24", "Mar 31", false},
    {"FlightToNewYork", "Europe/Berlin", 1710288600.0, DayChangeRoadStep::zoneChange,
     "America/New_York", "Mar 13, 2024", "Mar 12, 2024", "Mar 10", "Mar 10", false},
    {"MidnightIntoANewWeek", "Europe/Berlin", 1710628800.0, DayChangeRoadStep::midnightWhileShown,
     nullptr, "Mar 16, 2024", "Mar 17, 2024", "Mar 10", "Mar 17", false},
    {"ShownAgainInANewWeek", "Europe/Berlin", 1710542400.0,
     DayChangeRoadStep::shownAgainThreeDaysLater, nullptr, "Mar 15, 2024", "Mar 18, 2024", "Mar 10",
     "Mar 17", false},
    {"FlightBackIntoTheWeekBefore", "Europe/Berlin", 1710634200.0, DayChangeRoadStep::zoneChange,
     "America/New_York", "Mar 17, 2024", "Mar 16, 2024", "Mar 17", "Mar 10", false},
};

// For the histories: the week the user stepped back to stays at midnight.
const DayChangeRoadCase kDayChangeRoadEarlierPeriodCases[] = {
    {"AnEarlierWeekStaysAtMidnight", "Europe/Berlin", 1710628800.0,
     DayChangeRoadStep::earlierPeriodAtMidnight, nullptr, nullptr, nullptr, "Mar 10", "Mar 03",
     false},
};

// The month the user chose: 2024-03-31 21:40 UTC is 23:40 in Berlin, the last evening of March;
// 2024-03-31 23:10 UTC is 01:10 on April 1 in Berlin and 19:10 on March 31 in New York.
const DayChangeRoadCase kDayChangeRoadMonthCases[] = {
    {"MidnightIntoANewMonth", "Europe/Berlin", 1711921200.0, DayChangeRoadStep::midnightWhileShown,
     nullptr, nullptr, nullptr, "Mar", "Apr", true},
    {"ShownAgainInANewMonth", "Europe/Berlin", 1711838400.0,
     DayChangeRoadStep::shownAgainThreeDaysLater, nullptr, nullptr, nullptr, "Mar", "Apr", true},
    {"FlightBackIntoTheMonthBefore", "Europe/Berlin", 1711926600.0, DayChangeRoadStep::zoneChange,
     "America/New_York", nullptr, nullptr, "Apr", "Mar", true},
    {"AnEarlierMonthStaysAtMidnight", "Europe/Berlin", 1711921200.0,
     DayChangeRoadStep::earlierPeriodAtMidnight, nullptr, nullptr, nullptr, "Mar", "Feb", true},
};

// Yesterday's ECG recording in zones whose local day is not the UTC day, listed in the week or
// month that holds it on the local clock. 2024-03-13 06:00 UTC is 02:00 in New York, and
// 2024-03-13 11:00 UTC 20:00 in Tokyo; the recording of 2024-03-16 20:00 in New York is on
// Sunday in UTC, the one of 2024-03-16 02:00 in Tokyo on Friday in UTC: the week after theirs
// is shown first, the user steps back to theirs. The months: 2024-03-31 20:00 in New York is
// April 1 in UTC, 2024-03-31 02:00 in Tokyo March 30 in UTC.
const DayChangeRoadCase kDayChangeRoadEcgZoneCases[] = {
    {"NewYorkAtTwo", "America/New_York", 1710309600.0, DayChangeRoadStep::midnightWhileShown,
     nullptr, nullptr, nullptr, "Mar 10", "Mar 10", false},
    {"TokyoAtEight", "Asia/Tokyo", 1710327600.0, DayChangeRoadStep::midnightWhileShown, nullptr,
     nullptr, nullptr, "Mar 10", "Mar 10", false},
    {"NewYorkSundayEvening", "America/New_York", 1710720000.0,
     DayChangeRoadStep::earlierPeriodAtMidnight, nullptr, nullptr, nullptr, "Mar 17", "Mar 10",
     false},
    {"TokyoSundayNight", "Asia/Tokyo", 1710608400.0, DayChangeRoadStep::earlierPeriodAtMidnight,
     nullptr, nullptr, nullptr, "Mar 17", "Mar 10", false},
    {"NewYorkNewMonth", "America/New_York", 1712016000.0,
     DayChangeRoadStep::earlierPeriodAtMidnight, nullptr, nullptr, nullptr, "Apr", "Mar", true},
    {"TokyoNewMonth", "Asia/Tokyo", 1711904400.0, DayChangeRoadStep::earlierPeriodAtMidnight,
     nullptr, nullptr, nullptr, "Apr", "Mar", true},
};

// The screens that hold today: the dashboard's tiles, the side menu's screens, the day calendar
// the rewards' range panel pops up, and the histories of the current week or month, opened from
// the History tab's tile in the region's history layout for the vital.
enum class DayChangeRoadHolder {
  dailyOverview,
  bloodPressureTile,
  bloodPressureSymptoms,
  rewardsEarnings,
  rewardsRangeCalendar,
  afibReport,
  historicInsights,
  historicInsightsWeekly,
  compactBloodPressureHistory,
  extendedBloodPressureHistory,
  compactWeightHistory,
  compactActivityHistory,
  compactSleepHistory,
  extendedHistory  // any other history under the date-range bar
};
struct DayChangeRoadHolderCase {
  const char* name;
  DayChangeRoadHolder holder;
  const char* historyKey = nullptr;     // the History tab's option, for a history
  const char* historyVital = nullptr;   // the vital's key in the region's history layouts
  const char* historyLayout = nullptr;  // its layout
  const char* savedChoice = nullptr;    // the key of the period the user chose before (the week)
  // The history shows every reading whatever its period (its chart and list page through them all,
  // the period sets their grouping): the days it names are not the period's.
  bool showsEveryReading = false;
};
const DayChangeRoadHolderCase kDayChangeRoadHolders[] = {
    {"DailyOverview", DayChangeRoadHolder::dailyOverview},
    {"BloodPressureTile", DayChangeRoadHolder::bloodPressureTile},
    {"BloodPressureSymptoms", DayChangeRoadHolder::bloodPressureSymptoms},
    {"RewardsEarnings", DayChangeRoadHolder::rewardsEarnings},
    {"RewardsRangeCalendar", DayChangeRoadHolder::rewardsRangeCalendar},
    {"AfibReport", DayChangeRoadHolder::afibReport},
    {"HistoricInsights", DayChangeRoadHolder::historicInsights},
    {"HistoricInsightsWeekly", DayChangeRoadHolder::historicInsightsWeekly},
};
const DayChangeRoadHolderCase kDayChangeRoadWeekHolders[] = {
    {"CompactBloodPressureHistory", DayChangeRoadHolder::compactBloodPressureHistory, "bp",
     "BLOODPRESSURE", "STANDARD", nullptr},
    {"ExtendedBloodPressureHistory", DayChangeRoadHolder::extendedBloodPressureHistory, "bp",
     "BLOODPRESSURE", "EXTENDED", "bpHistorySelectedGraphChoice"},
    {"CompactWeightHistory", DayChangeRoadHolder::compactWeightHistory, "weight", "WEIGHT",
     "STANDARD", nullptr},
    {"CompactActivityHistory", DayChangeRoadHolder::compactActivityHistory, "activity", "ACTIVITY",
     "STANDARD", nullptr},
    {"CompactSleepHistory", DayChangeRoadHolder::compactSleepHistory, "sleep", "SLEEP", "STANDARD",
     nullptr},
    {"ExtendedWeightHistory", DayChangeRoadHolder::extendedHistory, "weight", "WEIGHT", "EXTENDED",
     "weightHistorySelectedGraphChoice", true},
    {"ExtendedActivityHistory", DayChangeRoadHolder::extendedHistory, "activity", "ACTIVITY",
     "EXTENDED", "activityHistorySelectedGraphChoice"},
    {"ExtendedSleepHistory", DayChangeRoadHolder::extendedHistory, "sleep", "SLEEP", "EXTENDED",
     "sleepHistorySelectedGraphChoice"},
    {"TemperatureHistory", DayChangeRoadHolder::extendedHistory, "temperature", "TEMPERATURE",
     "COMPRESSED", "temperatureHistorySelectedGraphChoice"},
    {"OxygenHistory", DayChangeRoadHolder::extendedHistory, "oxygen", "OXYGEN", "COMPRESSED",
     "oxygenHistorySelectedGraphChoice"},
    {"EcgHistory", DayChangeRoadHolder::extendedHistory, "ekg", "EKG", "STANDARD",
     "ekgHistorySelectedGraphChoice"},
    {"CardiogramHistory", DayChangeRoadHolder::extendedHistory, "cardiogram", "CARDIOGRAM",
     "STANDARD", "cardiogramHistorySelectedGraphChoice"},
};

const DayChangeRoadHolderCase& dayChangeRoadHolder(const std::string& name) {
  return *std::find_if(std::begin(kDayChangeRoadWeekHolders), std::end(kDayChangeRoadWeekHolders),
                       [&](const DayChangeRoadHolderCase& c) { return c.name == name; });
}

// What a holder shows: its title (or the text standing for its day) and whether the day it holds
// is today in the phone's zone of now.
struct DayChangeRoadShown {
  std::string text;
  bool holdsToday = false;
};

// The days an English text names ("Mar 14, 2024", "Mar 17 - Mar 23, 2024", "Mar 04, 2024, 9:30
// AM"), each at its midnight in the phone's zone; a day written without its year takes the year
// written next after it.
std::vector<platform::Date> dayChangeRoadNamedDays(const std::string& text) {
  static const std::regex day(
      R"(\b(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) (\d{1,2})\b(, (\d{4}))?)");
  std::vector<std::pair<std::string, std::string>> written;  // "Mar 14", its year
  for (auto it = std::sregex_iterator(text.begin(), text.end(), day); it != std::sregex_iterator();
       ++it) {
    written.emplace_back((*it)[1].str() + " " + (*it)[2].str(), (*it)[4].str());
    if (!written.back().second.empty())
      for (auto& earlier : written)
        if (earlier.second.empty())
          earlier.second = written.back().second;
  }
  platform::DateFormatter reader;
  reader.setLocale(platform::Locale("en_US_POSIX"));
  reader.setTimeZone(platform::TimeZone::current());
  reader.setDateFormat("MMM d yyyy");
  std::vector<platform::Date> days;
  for (const auto& [monthAndDay, year] : written)
    if (auto read = reader.date(monthAndDay + " " + year))
      days.push_back(*read);
  return days;
}

// The labels shown under the view, outside the period bar (whose strip names the periods around
// the one shown and runs past the screen's edges).
void dayChangeRoadShownLabels(const platform::ui::View& view,
                              std::vector<const platform::ui::Label*>& found) {
  if (view.isHidden() || view.alpha() < 0.01 ||
      dynamic_cast<const vantaline::CustomHistoryDateSelectionView*>(&view))
    return;
  if (auto label = dynamic_cast<const platform::ui::Label*>(&view); label && !label->text().empty())
    found.push_back(label);
  for (const auto& child : view.subviews())
    dayChangeRoadShownLabels(*child, found);
}

void PrintTo(const DayChangeRoadCase& c, std::ostream* os) {
  *os << c.name;
}
void PrintTo(const DayChangeRoadHolderCase& c, std::ostream* os) {
  *os << c.name;
}

using DayChangeRoadParam = std::tuple<DayChangeRoadHolderCase, DayChangeRoadCase>;

class DayChangeRoadTest : public ::testing::TestWithParam<DayChangeRoadParam> {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    platform::TimeZone::setDefault(platform::TimeZone::create(step().zone));
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(step().startUtc));
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
    platform::TimeZone::setDefault(std::nullopt);
  }

  static const DayChangeRoadHolderCase& holder() { return std::get<0>(GetParam()); }
  static const DayChangeRoadCase& step() { return std::get<1>(GetParam()); }
  static vantaline::ReadingFetchType period() {
    return step().month ? vantaline::ReadingFetchType::monthly
                        : vantaline::ReadingFetchType::weekly;
  }
  static bool is(DayChangeRoadHolder kind) { return holder().holder == kind; }

  void launchSignedIn() {
    // The blood-pressure tile that shows one day's readings under its date title, or (for the
    // symptoms holder) the one whose second page is the day's symptoms.
    const bool symptoms = is(DayChangeRoadHolder::bloodPressureSymptoms);
    const auto folder = shippedResourcesWithRegion(
        symptoms ? "day-change-road-symptoms" : "day-change-road",
        [symptoms](platform::Dictionary& configuration) {
          platform::Dictionary display = *configuration.get("DISPLAY_CONFIGURATION").asDictionary();
          platform::Dictionary features = *display.get("DASHBOARD_FEATURE").asDictionary();
          features.set("BLOODPRESSURE", platform::Value("STANDARD"));
          display.set("DASHBOARD_FEATURE", features);
          display.set("SYMPTOMS_FEATURE", platform::Value(symptoms));
          if (holder().historyVital) {
            platform::Dictionary history = *display.get("HISTORY_FEATURE").asDictionary();
            history.set(holder().historyVital, platform::Value(holder().historyLayout));
            display.set("HISTORY_FEATURE", history);
          }
          configuration.set("DISPLAY_CONFIGURATION", display);
        });
    platform::Bundle::setResourceRoot(folder);
    signInAtStandIn(*standIn_, kDayChangeRoadEmail, "Day#Change-254");
    markUserSignedIn(kDayChangeRoadEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kDayChangeRoadEmail);
    profile.setCountry(std::string("US"));
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    storeRecord(profile);
    if (holder().historyKey)
      storeYesterdaysReadings();
    markTutorialsSeen();
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "deviceSelectionSkipStatus");
    if (holder().savedChoice)
      defaults->setInteger(static_cast<int64_t>(period()), holder().savedChoice);
    if (is(DayChangeRoadHolder::rewardsEarnings) || is(DayChangeRoadHolder::rewardsRangeCalendar)) {
      defaults->setBool(true, "rewardsBenefitsIntroduction");
      standIn_->setRewardsAccount(kDayChangeRoadEmail,
                                  sim::WebServiceStandIn::RewardsAccount{1200, 5000, 5, "USD"});
    }
    if (is(DayChangeRoadHolder::afibReport)) {
      // The monitor that makes the AFib report available.
      vantaline::ConnectedDevice monitor;
      monitor.setDeviceLocalName("monitor_00000001");
      monitor.setUuid("00000000-0000-0000-0000-000000000254");
      monitor.setDeviceSeries("ppw");
      monitor.setIsActive(0);
      monitor.setApp("TDM");
      storeRecord(monitor);
    }
    if (symptoms) {
      // The first day's symptoms: a headache, noted as the day began.
      symptomsNoted_ = vantaline::startOfDay(platform::Clock::now());
      vantaline::Symptoms noted;
      noted.setCreatedDate(vantaline::milliseconds(*symptomsNoted_));
      vantaline::NormalSymptom headache;
      headache.setKey("headache");
      headache.setIsSelected(true);
      noted.setNormalSymptoms({headache});
      storeRecord(noted);
    }
    vantaline::launchApplication();
    settleRunLoop(*harness_, 5);
    platform::ui::MessagePresenter::shared().hideAll();
    harness_->settle();
  }

  // A weight, a day of steps and a night of yesterday: the History tab offers their histories
  // (the user turned the day's report of them off).
  void storeYesterdaysReadings() {
    vantaline::UserAppSettings settings;
    settings.setEmailAddress(kDayChangeRoadEmail);
    settings.setNotification(true);
    settings.setDailyReport(false);
    storeRecord(settings);
    const int64_t yesterday =
        static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000) - 86'400'000;
    vantaline::Weight weight;
    weight.setStartDate(yesterday);
    weight.setTimeZone("3600");
    weight.updateMeasurementLocalDate();
    weight.setMeasurement(72.5);
    storeRecord(weight);
    vantaline::Activity steps;
    steps.setStartDate(yesterday);
    steps.setSteps(vantaline::testing::activityMeasure<vantaline::ActivitySteps>(yesterday, 4200));
    storeRecord(steps);
    vantaline::Sleep night;
    night.setStartDate(yesterday);
    night.setEndDate(yesterday + 7 * 3'600'000);
    night.setTimeZone("3600");
    night.setTotalSleepTime(420);
    night.updateMeasurementLocalDates();
    storeRecord(night);
    vantaline::Temperature temperature;
    temperature.setStartDate(yesterday);
    temperature.setTransferDate(yesterday);
    temperature.setTemperatureInCelsius(36.8);
    temperature.setTemperature(36.8);
    storeRecord(temperature);
    vantaline::BloodOxygen oxygen;
    oxygen.setStartDate(yesterday);
    oxygen.setTransferDate(yesterday);
    oxygen.setOxygenLevel(97);
    oxygen.setPulse(66);
    storeRecord(oxygen);
    // The recording as the phone's recorder stores it: its device and the phone's offset then.
    ecgMeasured_ = yesterday;
    ecgOffset_ =
        platform::TimeZone::current().secondsFromGMT(platform::Date::fromMilliseconds(yesterday));
    const int64_t offset = ecgOffset_;
    vantaline::EKGRecord recording;
    recording.setUuid("day-change-road-ecg");
    recording.setTimeZone(std::to_string(offset));
    recording.setMeasurementDate(yesterday);
    recording.setMeasurementLocalDate(yesterday + offset * 1000);
    recording.setDuration(30000);
    vantaline::EKGDevice recorder;
    recorder.setDeviceType(vantaline::KVQDeviceTypeMobile);
    recording.setDevice(recorder);
    storeRecord(recording);
    auto cardiogram = vantaline::Cardiogram::fromDictionary(platform::Dictionary{
        {"measurement", platform::Value(platform::Dictionary{
                            {"startTime", platform::Value(yesterday)},
                            {"endTime", platform::Value(yesterday + 30000)},
                            {"timeZone", platform::Value("3600")},
                            {"measurementId", platform::Value("day-change-road-cardiogram")}})},
        {"graphEnvelope", platform::Value(platform::Array{platform::Value("0.1")})}});
    storeRecord(cardiogram);
  }

  // Runs the case's step on the phone. A step that takes the holder's tab away brings it back
  // after; a pop-up stays up while the phone is put away and taken out again.
  void runStep() {
    const DayChangeRoadCase& c = step();
    switch (c.step) {
      case DayChangeRoadStep::midnightWhileShown:
        settleRunLoop(*harness_, 30 * 60);
        break;
      case DayChangeRoadStep::earlierPeriodAtMidnight:
        stepBack();
        settleRunLoop(*harness_, 30 * 60);
        break;
      case DayChangeRoadStep::shownAgainThreeDaysLater: {
        // A history covers the tab bar and a pop-up stands over the window: the phone shows them
        // again when the app comes back.
        if (holder().historyKey || is(DayChangeRoadHolder::rewardsRangeCalendar)) {
          platform::ui::Application::shared().enterBackground();
          settleRunLoop(*harness_, 3 * 86400);
          platform::ui::Application::shared().enterForeground();
          settleRunLoop(*harness_);
          break;
        }
        auto tabs = vantaline::dashboardTabBarRoot();
        ASSERT_TRUE(tabs) << "the signed-in home";
        // A side-menu screen stays behind the menu's tab; its entry shows it again.
        const auto held = topScreen();
        const auto entry = menuEntry();
        auto away = harness_->tap(tabs->tabItemView(entry || tabs->selectedIndex() != 0 ? 0 : 1));
        ASSERT_TRUE(away) << away.error().description();
        settleRunLoop(*harness_, 3 * 86400);
        if (entry) {
          ASSERT_TRUE(openMenuEntry(*entry));
          ASSERT_EQ(topScreen(), held) << "the same screen, kept by the tab bar";
          // The rewards screen opens on the balance again: the user goes back to the history.
          if (rewards_ && rewards_->historyView->isHidden()) {
            ASSERT_TRUE(harness_->tap(rewards_->rewardHistorySegment->buttons.at(1)));
            settleRunLoop(*harness_);
          }
          break;
        }
        auto back = harness_->tap(tabs->tabItemView(0));
        ASSERT_TRUE(back) << back.error().description();
        settleRunLoop(*harness_);
        break;
      }
      case DayChangeRoadStep::zoneChange:
        platform::TimeZone::setDefault(platform::TimeZone::create(c.zoneAfter));
        settleRunLoop(*harness_);
        break;
    }
  }

  // The history screen of the holder, opened from its tile on the History tab; null with a test
  // failure when missing.
  std::shared_ptr<platform::ui::ViewController> openHistory() {
    auto tabs = vantaline::dashboardTabBarRoot();
    EXPECT_TRUE(tabs) << "the signed-in home";
    if (!tabs)
      return nullptr;
    std::optional<size_t> historyTab;
    for (size_t i = 0; i < tabs->viewControllers().size(); ++i)
      if (tabs->viewControllers()[i]->tabBarItem().title ==
          vantaline::localized("menu_history_title"))
        historyTab = i;
    EXPECT_TRUE(historyTab) << "the tab bar shows a History tab";
    if (!historyTab)
      return nullptr;
    auto tapped = harness_->tap(tabs->tabItemView(*historyTab));
    EXPECT_TRUE(tapped) << tapped.error().description();
    if (!tapped)
      return nullptr;
    settleRunLoop(*harness_);
    auto stack = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        tabs->viewControllers()[*historyTab]);
    auto history = std::dynamic_pointer_cast<vantaline::HistoryViewController>(
        stack ? stack->topViewController() : nullptr);
    EXPECT_TRUE(history) << "the History tab shows its tiles";
    if (!history)
      return nullptr;
    const auto& options = history->historyOptions;
    auto option = std::find_if(options.begin(), options.end(), [](const platform::Dictionary& o) {
      return o.get("key") == platform::Value(holder().historyKey);
    });
    EXPECT_NE(option, options.end()) << "the tab offers the history";
    if (option == options.end())
      return nullptr;
    auto tile = history->historyCollectionView->cellForItem(
        {0, static_cast<int>(option - options.begin())});
    if (!tile || !harness_->tap(tile))
      return nullptr;
    settleRunLoop(*harness_);
    platform::ui::MessagePresenter::shared().hideAll();
    harness_->settle();
    return stack->topViewController();
  }

  // The user goes back one period on the holder's screen.
  void stepBack() {
    std::shared_ptr<platform::ui::View> previous;
    if (auto compact = std::dynamic_pointer_cast<vantaline::HistoryBPViewController>(history_))
      previous = compact->selectionView->previousDateButton;
    else if (auto weight =
                 std::dynamic_pointer_cast<vantaline::HistoryWeightViewController>(history_))
      previous = weight->previousDateButton;
    else if (auto activity =
                 std::dynamic_pointer_cast<vantaline::HistoryActivityViewController>(history_))
      previous = activity->previousDateButton;
    else if (auto sleep =
                 std::dynamic_pointer_cast<vantaline::HistorySleepViewController>(history_))
      previous = sleep->caratsPreviousButton;
    if (auto extended =
            std::dynamic_pointer_cast<vantaline::HistoryExtendedBaseViewController>(history_)) {
      auto& bar = *extended->customDateSelectionView;
      const auto shown = shownItem(bar);
      ASSERT_TRUE(shown && *shown > 0) << "the strip shows its period after an earlier one";
      previous = bar.calendarCollectionView->cellForItem({0, *shown - 1});
    }
    ASSERT_TRUE(previous) << "the screen offers the period before";
    auto tapped = harness_->tap(previous);
    ASSERT_TRUE(tapped) << tapped.error().description();
    settleRunLoop(*harness_);
  }

  // The index of the period the bar shows in its strip.
  static std::optional<int> shownItem(vantaline::CustomHistoryDateSelectionView& bar) {
    const int count = bar.numberOfItemsInSection(*bar.calendarCollectionView, 0);
    for (int item = 0; item < count; ++item)
      if (bar.dateString(item) == bar.selectedDateStringInFilter)
        return item;
    return std::nullopt;
  }

  // The screen's own control for the month, for a compact history.
  std::shared_ptr<platform::ui::View> monthSegment(const platform::ui::View& view) const {
    for (const auto& child : view.subviews()) {
      if (auto button = std::dynamic_pointer_cast<platform::ui::Button>(child);
          button && button->currentTitle() == vantaline::localized("month_history_label"))
        return button;
      if (auto found = monthSegment(*child))
        return found;
    }
    return nullptr;
  }

  // A history's title, the period it holds and whether that is the period of now, from its first
  // midnight in the phone's zone.
  DayChangeRoadShown shownPeriod(std::string title, platform::Date start, platform::Date end) {
    const platform::Date now = platform::Clock::now();
    const auto first = step().month ? vantaline::startOfMonth(now) : vantaline::startOfWeek(now);
    period_ = std::make_pair(start, end);
    return DayChangeRoadShown{std::move(title),
                              first && start == *first && start <= now && now <= end};
  }

  // The title and the period shown, for a history holder.
  std::optional<DayChangeRoadShown> shownWeek() {
    if (auto compact = std::dynamic_pointer_cast<vantaline::HistoryBPViewController>(history_)) {
      EXPECT_EQ(compact->viewModel->fetchType, period());
      return shownPeriod(compact->selectionView->dateLabel->text(),
                         compact->viewModel->readingStartDate, compact->viewModel->readingEndDate);
    }
    if (auto weight = std::dynamic_pointer_cast<vantaline::HistoryWeightViewController>(history_)) {
      EXPECT_EQ(weight->viewModel->readingType, period());
      return shownPeriod(weight->dateLabel->text(), weight->viewModel->readingStartDate,
                         weight->viewModel->readingEndDate);
    }
    if (auto activity =
            std::dynamic_pointer_cast<vantaline::HistoryActivityViewController>(history_)) {
      EXPECT_EQ(activity->dataModel->readingType, period());
      return shownPeriod(activity->dateLabel->text(),
                         activity->dataModel->readingStartDate.value_or(platform::Date()),
                         activity->dataModel->readingEndDate.value_or(platform::Date()));
    }
    if (auto sleep = std::dynamic_pointer_cast<vantaline::HistorySleepViewController>(history_)) {
      const auto& model = *sleep->sleepHistoryViewModel;
      EXPECT_EQ(model.readingFetchType, period());
      return shownPeriod(sleep->historyDateValueLabel->text(), model.readingStartDate,
                         model.readingEndDate);
    }
    if (auto extended =
            std::dynamic_pointer_cast<vantaline::HistoryExtendedBaseViewController>(history_)) {
      auto& bar = *extended->customDateSelectionView;
      EXPECT_EQ(bar.dateSelectionType, step().month ? vantaline::DateSelectionType::monthly
                                                    : vantaline::DateSelectionType::weekly);
      // The range the screen loaded where its model keeps one, else the week the bar holds.
      std::optional<std::pair<platform::Date, platform::Date>> range;
      if (auto bp = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedViewController>(history_))
        range = std::make_pair(bp->viewModel->readingStartDate, bp->viewModel->readingEndDate);
      else if (auto sleep =
                   std::dynamic_pointer_cast<vantaline::HistorySleepExtendedViewController>(
                       history_))
        range = std::make_pair(sleep->sleepHistoryViewModel->readingStartDate,
                               sleep->sleepHistoryViewModel->readingEndDate);
      else if (auto activity =
                   std::dynamic_pointer_cast<vantaline::HistoryActivityExtendedViewController>(
                       history_))
        range = std::make_pair(activity->viewModel->readingStartDate.value_or(platform::Date()),
                               activity->viewModel->readingEndDate.value_or(platform::Date()));
      else if (auto ecg = std::dynamic_pointer_cast<vantaline::HistoryEKGViewController>(history_))
        range = std::make_pair(ecg->viewModel->selectedStartDate.value_or(platform::Date()),
                               ecg->viewModel->selectedEndDate.value_or(platform::Date()));
      else if (auto partner =
                   std::dynamic_pointer_cast<vantaline::HistoryCardiogramViewController>(history_))
        range = std::make_pair(partner->viewModel->selectedStartDate.value_or(platform::Date()),
                               partner->viewModel->selectedEndDate.value_or(platform::Date()));
      if (!range)
        if (auto item = shownItem(bar))
          range = bar.rangeOfItem(*item);
      EXPECT_TRUE(range) << "the screen holds a period";
      if (!range)
        return DayChangeRoadShown{bar.selectedDateStringInFilter, false};
      return shownPeriod(bar.selectedDateStringInFilter, range->first, range->second);
    }
    ADD_FAILURE() << "the history screen is shown, not "
                  << (history_ ? history_->className() : std::string("nothing"));
    return std::nullopt;
  }

  static std::shared_ptr<platform::ui::ViewController> topScreen() {
    auto navigation = appNavigation();
    return navigation ? navigation->topViewController() : nullptr;
  }

  // The dashboard's tile of that tag, tapped; the dashboard, or null with a test failure.
  std::shared_ptr<vantaline::DashboardViewController> openTile(int64_t tag) {
    auto dashboard = std::dynamic_pointer_cast<vantaline::DashboardViewController>(topScreen());
    EXPECT_TRUE(dashboard && dashboard->dashBoardTilesView)
        << "the dashboard is shown, not " << (topScreen() ? topScreen()->className() : "nothing");
    if (!dashboard || !dashboard->dashBoardTilesView)
      return nullptr;
    std::shared_ptr<platform::ui::View> tile;
    for (const auto& shown : dashboard->dashBoardTilesView->tiles)
      if (shown->tag() == tag)
        tile = shown;
    EXPECT_TRUE(tile) << "the dashboard offers the tile";
    if (!tile || !harness_->tap(tile))
      return nullptr;
    settleRunLoop(*harness_);
    return dashboard;
  }

  // The side menu's entry of that id, tapped as a person taps it; false with a test failure.
  bool openMenuEntry(const std::string& id) {
    auto tabs = vantaline::dashboardTabBarRoot();
    EXPECT_TRUE(tabs && tabs->moreMenuButton)
        << "the tab bar, not " << (topScreen() ? topScreen()->className() : "nothing");
    if (!tabs || !tabs->moreMenuButton || !harness_->tapAt(tabs->moreMenuButton, {10, 10}))
      return false;
    settleRunLoop(*harness_, 1);
    auto menu =
        std::dynamic_pointer_cast<vantaline::MenuViewController>(tabs->presentedViewController());
    EXPECT_TRUE(menu && menu->viewModel) << "the side menu is open";
    if (!menu || !menu->viewModel)
      return false;
    const auto& entries = menu->viewModel->menuList();
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].id != id)
        continue;
      const platform::ui::IndexPath path(static_cast<int>(i / 4), static_cast<int>(i % 4));
      menu->menuCollectionView->scrollToItem(path, false);
      harness_->settle();
      auto cell = menu->menuCollectionView->cellForItem(path);
      EXPECT_TRUE(cell && harness_->tap(cell)) << id;
      settleRunLoop(*harness_, 3);
      return true;
    }
    ADD_FAILURE() << "the side menu offers no " << id;
    return false;
  }

  // The side menu's entry that opens the holder; none for the dashboard's.
  static std::optional<std::string> menuEntry() {
    switch (holder().holder) {
      case DayChangeRoadHolder::rewardsEarnings:
      case DayChangeRoadHolder::rewardsRangeCalendar:
        return "REWARDS";
      case DayChangeRoadHolder::afibReport:
        return "AFIB_REPORT";
      case DayChangeRoadHolder::historicInsights:
      case DayChangeRoadHolder::historicInsightsWeekly:
        return "INSIGHTS";
      default:
        return std::nullopt;
    }
  }

  // Opens the holder from the signed-in home; false with a test failure.
  bool openHolder() {
    switch (holder().holder) {
      case DayChangeRoadHolder::dailyOverview:
        return (dashboard_ = openTile(99)) != nullptr;
      case DayChangeRoadHolder::bloodPressureTile:
        return (dashboard_ = openTile(101)) != nullptr;
      case DayChangeRoadHolder::bloodPressureSymptoms: {
        dashboard_ = openTile(101);
        auto tile = symptomsTile();
        if (!tile)
          return false;
        EXPECT_TRUE(harness_->tap(tile->segmentedControl->buttons.at(1)));
        settleRunLoop(*harness_);
        return true;
      }
      case DayChangeRoadHolder::rewardsEarnings:
      case DayChangeRoadHolder::rewardsRangeCalendar: {
        if (!openMenuEntry("REWARDS"))
          return false;
        harness_->advance(1.1);  // the ring's move
        rewards_ = std::dynamic_pointer_cast<vantaline::RewardsViewController>(topScreen());
        EXPECT_TRUE(rewards_) << "the rewards screen";
        if (!rewards_ || !harness_->tap(rewards_->rewardHistorySegment->buttons.at(1)))
          return false;
        settleRunLoop(*harness_);
        if (is(DayChangeRoadHolder::rewardsEarnings))
          return true;
        auto& earnings = *rewards_->historyView->earningsView;
        EXPECT_TRUE(harness_->tap(earnings.calendarButton));
        settleRunLoop(*harness_, 1);
        EXPECT_TRUE(earnings.dateSelectionView && !earnings.dateSelectionView->isHidden())
            << "the range panel";
        if (!earnings.dateSelectionView ||
            !harness_->tap(earnings.dateSelectionView->endCalendarButton))
          return false;
        settleRunLoop(*harness_, 1);
        calendar_ = std::dynamic_pointer_cast<vantaline::CalendarView>(
            vantaline::SwiftCustomMessage::current());
        EXPECT_TRUE(calendar_) << "the end day's calendar";
        return calendar_ != nullptr;
      }
      case DayChangeRoadHolder::afibReport:
        if (!openMenuEntry("AFIB_REPORT"))
          return false;
        afib_ = std::dynamic_pointer_cast<vantaline::AfibReportViewController>(topScreen());
        EXPECT_TRUE(afib_) << "the AFib report";
        return afib_ != nullptr;
      case DayChangeRoadHolder::historicInsights:
      case DayChangeRoadHolder::historicInsightsWeekly:
        if (!openMenuEntry("INSIGHTS"))
          return false;
        insights_ =
            std::dynamic_pointer_cast<vantaline::HistoricInsightViewController>(topScreen());
        EXPECT_TRUE(insights_ && insights_->tableHeaderView) << "the historic insights";
        if (!insights_ || !insights_->tableHeaderView)
          return false;
        if (is(DayChangeRoadHolder::historicInsightsWeekly)) {
          EXPECT_TRUE(harness_->tap(insights_->tableHeaderView->weeklyButton));
          settleRunLoop(*harness_);
        }
        return true;
      case DayChangeRoadHolder::compactBloodPressureHistory:
      case DayChangeRoadHolder::extendedBloodPressureHistory:
      case DayChangeRoadHolder::compactWeightHistory:
      case DayChangeRoadHolder::compactActivityHistory:
      case DayChangeRoadHolder::compactSleepHistory:
      case DayChangeRoadHolder::extendedHistory:
        history_ = openHistory();
        if (!history_)
          return false;
        // The user chooses the month on the screen unless it is the choice kept from before.
        if (step().month && !holder().savedChoice) {
          auto segment = monthSegment(*history_->view());
          EXPECT_TRUE(segment) << "the screen offers the month";
          if (!segment || !harness_->tap(segment))
            return false;
          settleRunLoop(*harness_);
        }
        return true;
    }
    return false;
  }

  std::shared_ptr<vantaline::VitalBPDashboardView> symptomsTile() const {
    auto tile = dashboard_ && dashboard_->bloodPressureDashboardView
                    ? std::dynamic_pointer_cast<vantaline::VitalBPDashboardView>(
                          dashboard_->bloodPressureDashboardView->bpView)
                    : nullptr;
    EXPECT_TRUE(tile && tile->symptomsView) << "the blood-pressure tile with its symptoms page";
    return tile && tile->symptomsView ? tile : nullptr;
  }

  // The cell of the day in a month grid (of the month shown), or null.
  static std::shared_ptr<platform::ui::CalendarDayCell> dayCell(
      const platform::ui::CalendarMonthView& grid,
      platform::Date day) {
    for (const auto& cell : grid.visibleCells())
      if (cell->gridState() && cell->gridState()->date == day &&
          cell->gridState()->dateBelongsTo == platform::ui::CalendarDateOwner::thisMonth)
        return cell;
    return nullptr;
  }
  // Whether a month grid offers today as a day to pick: inside its bounds and not drawn faded.
  static bool offersToday(const platform::ui::CalendarMonthView& grid,
                          const std::shared_ptr<platform::ui::Label>& (*label)(
                              const std::shared_ptr<platform::ui::CalendarDayCell>&)) {
    const platform::Date today = vantaline::startOfDay(platform::Clock::now());
    auto cell = dayCell(grid, today);
    const auto& bounds = grid.configuration();
    return cell && bounds && !(bounds->endDate < today) && label(cell) &&
           label(cell)->textColor().alpha > 0.9;
  }

  // The latest request to the path, or null.
  std::optional<sim::WebServiceStandIn::JournalEntry> latest(const std::string& path) const {
    std::optional<sim::WebServiceStandIn::JournalEntry> found;
    for (const auto& entry : standIn_->journal())
      if (entry.path == path)
        found = entry;
    return found;
  }

  // What the holder shows now; nullopt with a test failure when it is missing.
  std::optional<DayChangeRoadShown> shownDay() {
    period_.reset();
    const platform::Date today = vantaline::startOfDay(platform::Clock::now());
    switch (holder().holder) {
      case DayChangeRoadHolder::dailyOverview: {
        auto snapshot = dashboard_ && dashboard_->overView
                            ? std::dynamic_pointer_cast<vantaline::SnapshotView>(
                                  dashboard_->overView->overviewView)
                            : nullptr;
        EXPECT_TRUE(snapshot && snapshot->dateTitleLabel) << "the extended daily overview";
        if (!snapshot || !snapshot->dateTitleLabel)
          return std::nullopt;
        return DayChangeRoadShown{snapshot->dateTitleLabel->text(), true};
      }
      case DayChangeRoadHolder::bloodPressureTile: {
        auto tile = dashboard_ && dashboard_->bloodPressureDashboardView
                        ? std::dynamic_pointer_cast<vantaline::BloodPressureDashboardView>(
                              dashboard_->bloodPressureDashboardView->bpView)
                        : nullptr;
        EXPECT_TRUE(tile && tile->selectionView) << "the day-by-day blood-pressure tile";
        if (!tile || !tile->selectionView)
          return std::nullopt;
        return DayChangeRoadShown{tile->selectionView->dateLabel->text(),
                                  tile->viewModel->readingStartDate == today};
      }
      case DayChangeRoadHolder::bloodPressureSymptoms: {
        auto tile = symptomsTile();
        if (!tile)
          return std::nullopt;
        auto& page = *tile->symptomsView;
        const auto& held = page.viewModel.currentSymptoms;
        const bool heldToday =
            !held || !(platform::Date::fromMilliseconds(held->createdDate()) < today);
        return DayChangeRoadShown{page.noDiscomfortLabel->isHidden()
                                      ? vantaline::localized("symptom_headache")
                                      : page.noDiscomfortLabel->text(),
                                  heldToday};
      }
      case DayChangeRoadHolder::rewardsEarnings: {
        auto& earnings = *rewards_->historyView->earningsView;
        // The range asked for ends with today.
        auto asked = latest("/rewards-history");
        const std::string end = std::to_string(
            std::llround(vantaline::endOfDay(platform::Clock::now()).timeIntervalSince1970) * 1000);
        return DayChangeRoadShown{earnings.dateLabel->text(),
                                  asked && asked->queryItems.get("dateTo") == platform::Value(end)};
      }
      case DayChangeRoadHolder::rewardsRangeCalendar: {
        auto& grid = *calendar_->calendarCollectionView;
        return DayChangeRoadShown{
            calendar_->monthLabel->text(),
            offersToday(grid,
                        [](const std::shared_ptr<platform::ui::CalendarDayCell>& cell)
                            -> const std::shared_ptr<platform::ui::Label>& {
                          static const std::shared_ptr<platform::ui::Label> none;
                          auto day = std::dynamic_pointer_cast<vantaline::DateCollectionCell>(cell);
                          return day ? day->dateLabel : none;
                        })};
      }
      case DayChangeRoadHolder::afibReport: {
        auto& calendar = *afib_->afibReportCalendarView;
        return DayChangeRoadShown{
            calendar.monthLabel->text(),
            offersToday(*calendar.calendarCollectionView,
                        [](const std::shared_ptr<platform::ui::CalendarDayCell>& cell)
                            -> const std::shared_ptr<platform::ui::Label>& {
                          static const std::shared_ptr<platform::ui::Label> none;
                          auto day =
                              std::dynamic_pointer_cast<vantaline::AfibReportCalendarCell>(cell);
                          return day ? day->dateLabel : none;
                        })};
      }
      case DayChangeRoadHolder::historicInsights: {
        auto& header = *insights_->tableHeaderView;
        // The day selected, its day strip reaching it, and its insights asked for.
        auto asked = latest("/historical-insights");
        const int64_t from =
            vantaline::Utilities::localTimestamp(std::llround(today.timeIntervalSince1970 * 1000));
        const bool inStrip = !(header.viewModel.dailyCalendarEndDate < today);
        const bool asksToday =
            asked && asked->queryItems.get("fromDate") == platform::Value(std::to_string(from));
        return DayChangeRoadShown{
            header.monthLabel->text(),
            header.viewModel.selectedDateRange.startDate == today && inStrip && asksToday};
      }
      case DayChangeRoadHolder::historicInsightsWeekly: {
        auto& header = *insights_->tableHeaderView;
        // The week of today selected, listed in the strip, and its insights asked for.
        const platform::Date now = platform::Clock::now();
        const auto& week = header.viewModel.selectedDateRange;
        const bool holdsNow = !(now < week.startDate) && !(week.endDate < now);
        const bool listed = std::any_of(header.viewModel.weeklyDateList.begin(),
                                        header.viewModel.weeklyDateList.end(),
                                        [&](const auto& listedWeek) { return listedWeek == week; });
        auto asked = latest("/historical-insights");
        const int64_t from = vantaline::Utilities::localTimestamp(
            std::llround(week.startDate.timeIntervalSince1970 * 1000));
        const bool asksIt =
            asked && asked->queryItems.get("frequency") == platform::Value("weekly") &&
            asked->queryItems.get("fromDate") == platform::Value(std::to_string(from));
        return DayChangeRoadShown{header.monthLabel->text(), holdsNow && listed && asksIt};
      }
      case DayChangeRoadHolder::compactBloodPressureHistory:
      case DayChangeRoadHolder::extendedBloodPressureHistory:
      case DayChangeRoadHolder::compactWeightHistory:
      case DayChangeRoadHolder::compactActivityHistory:
      case DayChangeRoadHolder::compactSleepHistory:
      case DayChangeRoadHolder::extendedHistory:
        return shownWeek();
    }
    return std::nullopt;
  }

  // A history draws its texts whole and shows no day of another period (in a chart's header, a
  // list's rows) beside the period it holds (the one shownDay found).
  void expectHistoryTexts(const DayChangeRoadShown& shown) const {
    if (!period_ || !history_)
      return;
    std::vector<const platform::ui::Label*> labels;
    dayChangeRoadShownLabels(*history_->view(), labels);
    std::vector<std::string> cut, outside;
    for (const auto* label : labels) {
      if (label->textIsCut())
        cut.push_back(label->text());
      if (holder().showsEveryReading)
        continue;
      for (const auto& named : dayChangeRoadNamedDays(label->text()))
        if (named < vantaline::startOfDay(period_->first) || period_->second < named) {
          outside.push_back(label->text());
          break;
        }
    }
    EXPECT_THAT(cut, ::testing::IsEmpty()) << "drawn cut with the period " << shown.text;
    EXPECT_THAT(outside, ::testing::IsEmpty()) << "shown with the period " << shown.text;
  }

  // The ECG history lists yesterday's recording exactly when the period it holds contains it: a
  // card names the recording's day, else the card without readings is shown.
  void expectEcgRecordingListed() const {
    if (!period_ || !std::dynamic_pointer_cast<vantaline::HistoryEKGViewController>(history_))
      return;
    const platform::Date measured = platform::Date::fromMilliseconds(ecgMeasured_);
    const bool held = !(measured < period_->first) && !(period_->second < measured);
    std::vector<const platform::ui::Label*> labels;
    dayChangeRoadShownLabels(*history_->view(), labels);
    // The card names the day on the clock where the recording was taken.
    platform::DateFormatter writer;
    writer.setLocale(platform::Locale("en_US_POSIX"));
    writer.setTimeZone(*platform::TimeZone::create("GMT"));
    writer.setDateFormat("MMM d, yyyy");
    const auto written = dayChangeRoadNamedDays(
        writer.string(platform::Date::fromMilliseconds(ecgMeasured_ + ecgOffset_ * 1000)));
    ASSERT_EQ(written.size(), 1u);
    const platform::Date day = written.front();
    const bool named = std::any_of(labels.begin(), labels.end(), [&](const auto* label) {
      const auto days = dayChangeRoadNamedDays(label->text());
      return std::find(days.begin(), days.end(), day) != days.end();
    });
    EXPECT_EQ(named, held) << "the recording's card, with the period from "
                           << period_->first.timeIntervalSince1970;
    EXPECT_EQ(harness_->isShowingText(vantaline::localized("chart_no_data_text")), !held);
  }

  // What the holder must show before or after the step: for a day, as the date titles of the
  // cases write it; for a history, the period's title.
  std::string expectedText(bool after) const {
    const DayChangeRoadCase& c = step();
    const auto written = [&] { return std::string(after ? c.dayAfter : c.dayBefore); };
    switch (holder().holder) {
      case DayChangeRoadHolder::dailyOverview:
        return written();
      case DayChangeRoadHolder::bloodPressureTile:
        return vantaline::localized("activity_your_day_today");
      case DayChangeRoadHolder::bloodPressureSymptoms:
        // The headache is noted on the first day only (the flight keeps its moment in that day).
        return symptomsNoted_ && !(*symptomsNoted_ < vantaline::startOfDay(platform::Clock::now()))
                   ? vantaline::localized("symptom_headache")
                   : vantaline::localized("symptom_you_have_not_noted_any_discomfort_today_label");
      case DayChangeRoadHolder::rewardsEarnings:
        return " - " + written();
      case DayChangeRoadHolder::rewardsRangeCalendar:
      case DayChangeRoadHolder::afibReport:
      case DayChangeRoadHolder::historicInsights:
        // The month shown: all the cases' days lie in March 2024.
        return "March";
      case DayChangeRoadHolder::historicInsightsWeekly:
        return vantaline::localized("historical_insights_week_of_label");
      case DayChangeRoadHolder::compactBloodPressureHistory:
      case DayChangeRoadHolder::extendedBloodPressureHistory:
      case DayChangeRoadHolder::compactWeightHistory:
      case DayChangeRoadHolder::compactActivityHistory:
      case DayChangeRoadHolder::compactSleepHistory:
      case DayChangeRoadHolder::extendedHistory:
        return after ? c.periodAfter : c.periodBefore;
    }
    return written();
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::optional<platform::Date> symptomsNoted_;
  int64_t ecgMeasured_ = 0;  // yesterday's ECG recording
  int64_t ecgOffset_ = 0;    // the phone's offset from GMT then, in seconds
  std::shared_ptr<vantaline::DashboardViewController> dashboard_;
  std::shared_ptr<vantaline::RewardsViewController> rewards_;
  std::shared_ptr<vantaline::CalendarView> calendar_;
  std::shared_ptr<vantaline::AfibReportViewController> afib_;
  std::shared_ptr<vantaline::HistoricInsightViewController> insights_;
  std::shared_ptr<platform::ui::ViewController> history_;  // a history holder's screen
  // The period a history holder showed when last asked.
  std::optional<std::pair<platform::Date, platform::Date>> period_;
};

TEST_P(DayChangeRoadTest, TheHolderShowsTheCurrentDay) {
  launchSignedIn();
  ASSERT_TRUE(openHolder());
  auto before = shownDay();
  ASSERT_TRUE(before);
  EXPECT_NE(before->text.find(expectedText(false)), std::string::npos) << before->text;
  EXPECT_TRUE(before->holdsToday) << "it holds today";
  expectHistoryTexts(*before);
  expectEcgRecordingListed();
  runStep();
  ASSERT_FALSE(HasFatalFailure());
  auto after = shownDay();
  ASSERT_TRUE(after);
  EXPECT_NE(after->text.find(expectedText(true)), std::string::npos) << after->text;
  expectHistoryTexts(*after);
  expectEcgRecordingListed();
  if (step().step == DayChangeRoadStep::earlierPeriodAtMidnight)
    EXPECT_FALSE(after->holdsToday) << "the period the user went back to stays";
  else
    EXPECT_TRUE(after->holdsToday)
        << "it holds the new today, from its midnight in the phone's zone";
  // A pop-up stands over the window: it is the message shown.
  if (calendar_)
    EXPECT_EQ(vantaline::SwiftCustomMessage::current(), calendar_);
  else
    EXPECT_TRUE(harness_->isShowingText(after->text)) << after->text;
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(
      folder / (std::string("DayChangeRoad") + holder().name + step().name + ".png")));
}

// A case's name: its holder's, then its day change's.
std::string dayChangeRoadCaseName(
    const ::testing::TestParamInfo<DayChangeRoadTest::ParamType>& info) {
  return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Holders,
                         DayChangeRoadTest,
                         ::testing::Combine(::testing::ValuesIn(kDayChangeRoadHolders),
                                            ::testing::ValuesIn(kDayChangeRoadCases)),
                         dayChangeRoadCaseName);

INSTANTIATE_TEST_SUITE_P(WeekHolders,
                         DayChangeRoadTest,
                         ::testing::Combine(::testing::ValuesIn(kDayChangeRoadWeekHolders),
                                            ::testing::ValuesIn(kDayChangeRoadCases)),
                         dayChangeRoadCaseName);

INSTANTIATE_TEST_SUITE_P(MonthHolders,
                         DayChangeRoadTest,
                         ::testing::Combine(::testing::ValuesIn(kDayChangeRoadWeekHolders),
                                            ::testing::ValuesIn(kDayChangeRoadMonthCases)),
                         dayChangeRoadCaseName);

INSTANTIATE_TEST_SUITE_P(EcgZones,
                         DayChangeRoadTest,
                         ::testing::Combine(::testing::Values(dayChangeRoadHolder("EcgHistory")),
                                            ::testing::ValuesIn(kDayChangeRoadEcgZoneCases)),
                         dayChangeRoadCaseName);

INSTANTIATE_TEST_SUITE_P(EarlierWeeks,
                         DayChangeRoadTest,
                         ::testing::Combine(::testing::ValuesIn(kDayChangeRoadWeekHolders),
                                            ::testing::ValuesIn(kDayChangeRoadEarlierPeriodCases)),
                         dayChangeRoadCaseName);

}  // namespace
}  // namespace apptest
