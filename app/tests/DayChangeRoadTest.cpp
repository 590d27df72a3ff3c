// The screens that hold "today" in the whole app as `vantaline` starts it, on the virtual clock:
// each moves to the new day at midnight while it is shown, shows the current day when the tab bar
// shows it again days later, and follows the phone's day across a daylight-saving night and a
// change of time zone. The histories do the same with their current week or month (shown again
// when the app comes back days later, as a history covers the tab bar), and keep a period the
// user went back to. The user is signed in at the web-service stand-in; no app service is
// installed here.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dashboard/DashboardViewController.h"
#include "dashboard/overview/Overview.h"
#include "dashboard/overview/SnapshotView.h"
#include "data/BloodOxygen.h"
#include "data/DataManager.h"
#include "data/EKGRecord.h"
#include "data/Temperature.h"
#include "data/UserAppSettings.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "ecg/HistoryEKGViewModel.h"
#include "ecg/cardiogram/Cardiogram.h"
#include "ecg/cardiogram/HistoryCardiogramViewController.h"
#include "ecg/cardiogram/HistoryCardiogramViewModel.h"
#include "ecg/history/HistoryEKGViewController.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/HistoryExtendedBaseViewController.h"
#include "history/HistoryViewController.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/ActivityTestSupport.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/DateHelpers.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/SelectionView.h"
#include "vitals/activity/HistoryActivityExtendedViewController.h"
#include "vitals/activity/HistoryActivityViewController.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"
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

// The screens that hold today: a day, opened from its dashboard tile (the tile's tag), or the
// current week or month, opened from the History tab's tile (the option's key) in the region's
// history layout for the vital.
enum class DayChangeRoadHolder {
  dailyOverview,
  bloodPressureTile,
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
  int64_t tileTag;
  const char* historyKey;     // null for a dashboard tile
  const char* historyVital;   // the vital's key in the region's history layouts
  const char* historyLayout;  // its layout
  const char* savedChoice;    // the key of the period the user chose before (the week), if any
};
const DayChangeRoadHolderCase kDayChangeRoadHolders[] = {
    {"DailyOverview", DayChangeRoadHolder::dailyOverview, 99, nullptr, nullptr, nullptr, nullptr},
    {"BloodPressureTile", DayChangeRoadHolder::bloodPressureTile, 101, nullptr, nullptr, nullptr,
     nullptr},
};
const DayChangeRoadHolderCase kDayChangeRoadWeekHolders[] = {
    {"CompactBloodPressureHistory", DayChangeRoadHolder::compactBloodPressureHistory, 0, "bp",
     "BLOODPRESSURE", "STANDARD", nullptr},
    {"ExtendedBloodPressureHistory", DayChangeRoadHolder::extendedBloodPressureHistory, 0, "bp",
     "BLOODPRESSURE", "EXTENDED", "bpHistorySelectedGraphChoice"},
    {"CompactWeightHistory", DayChangeRoadHolder::compactWeightHistory, 0, "weight", "WEIGHT",
     "STANDARD", nullptr},
    {"CompactActivityHistory", DayChangeRoadHolder::compactActivityHistory, 0, "activity",
     "ACTIVITY", "STANDARD", nullptr},
    {"CompactSleepHistory", DayChangeRoadHolder::compactSleepHistory, 0, "sleep", "SLEEP",
     "STANDARD", nullptr},
    {"ExtendedWeightHistory", DayChangeRoadHolder::extendedHistory, 0, "weight", "WEIGHT",
     "EXTENDED", "weightHistorySelectedGraphChoice"},
    {"ExtendedActivityHistory", DayChangeRoadHolder::extendedHistory, 0, "activity", "ACTIVITY",
     "EXTENDED", "activityHistorySelectedGraphChoice"},
    {"ExtendedSleepHistory", DayChangeRoadHolder::extendedHistory, 0, "sleep", "SLEEP", "EXTENDED",
     "sleepHistorySelectedGraphChoice"},
    {"TemperatureHistory", DayChangeRoadHolder::extendedHistory, 0, "temperature", "TEMPERATURE",
     "COMPRESSED", "temperatureHistorySelectedGraphChoice"},
    {"OxygenHistory", DayChangeRoadHolder::extendedHistory, 0, "oxygen", "OXYGEN", "COMPRESSED",
     "oxygenHistorySelectedGraphChoice"},
    {"EcgHistory", DayChangeRoadHolder::extendedHistory, 0, "ekg", "EKG", "STANDARD",
     "ekgHistorySelectedGraphChoice"},
    {"CardiogramHistory", DayChangeRoadHolder::extendedHistory, 0, "cardiogram", "CARDIOGRAM",
     "STANDARD", "cardiogramHistorySelectedGraphChoice"},
};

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

  void launchSignedIn() {
    // The blood-pressure tile that shows one day's readings under its date title (without the
    // symptoms pages, which take its place).
    const auto folder =
        shippedResourcesWithRegion("day-change-road", [](platform::Dictionary& configuration) {
          platform::Dictionary display = *configuration.get("DISPLAY_CONFIGURATION").asDictionary();
          platform::Dictionary features = *display.get("DASHBOARD_FEATURE").asDictionary();
          features.set("BLOODPRESSURE", platform::Value("STANDARD"));
          display.set("DASHBOARD_FEATURE", features);
          display.set("SYMPTOMS_FEATURE", platform::Value(false));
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
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    if (holder().savedChoice)
      platform::UserDefaults::standard()->setInteger(static_cast<int64_t>(period()),
                                                     holder().savedChoice);
    vantaline::launchApplication();
    settleRunLoop(*harness_, 5);
    platform::ui::MessagePresenter::shared().hideAll();
    harness_->settle();
  }

  // A weight, a day of steps and a night of yesterday: the History tab offers their histories
  // (the user turned the day's report of them off).
  static void storeYesterdaysReadings() {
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
    vantaline::EKGRecord recording;
    recording.setUuid("day-change-road-ecg");
    recording.setTimeZone("3600");
    recording.setMeasurementDate(yesterday);
    recording.setMeasurementLocalDate(yesterday + 3'600'000);
    recording.setDuration(30000);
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

  // Runs the case's step on the phone; a step that takes the holder's tab (`holderTab_`) away
  // brings it back after.
  void runStep() {
    const DayChangeRoadCase& c = step();
    const size_t holderTab = holderTab_;
    switch (c.step) {
      case DayChangeRoadStep::midnightWhileShown:
        settleRunLoop(*harness_, 30 * 60);
        break;
      case DayChangeRoadStep::earlierPeriodAtMidnight:
        stepBack();
        settleRunLoop(*harness_, 30 * 60);
        break;
      case DayChangeRoadStep::shownAgainThreeDaysLater: {
        // A history covers the tab bar: the phone shows it again when the app comes back.
        if (holder().historyKey) {
          platform::ui::Application::shared().enterBackground();
          settleRunLoop(*harness_, 3 * 86400);
          platform::ui::Application::shared().enterForeground();
          settleRunLoop(*harness_);
          break;
        }
        auto tabs = vantaline::dashboardTabBarRoot();
        ASSERT_TRUE(tabs) << "the signed-in home";
        auto away = harness_->tap(tabs->tabItemView(holderTab == 0 ? 1 : 0));
        ASSERT_TRUE(away) << away.error().description();
        settleRunLoop(*harness_, 3 * 86400);
        auto back = harness_->tap(tabs->tabItemView(holderTab));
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
    holderTab_ = *historyTab;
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

  // The title and whether the period shown holds now, for a history holder.
  std::optional<std::pair<std::string, bool>> shownWeek() {
    // The period of now, from its first midnight in the phone's zone.
    auto holds = [](platform::Date start, platform::Date end) {
      const platform::Date now = platform::Clock::now();
      const auto first = step().month ? vantaline::startOfMonth(now) : vantaline::startOfWeek(now);
      return first && start == *first && start <= now && now <= end;
    };
    if (auto compact = std::dynamic_pointer_cast<vantaline::HistoryBPViewController>(history_)) {
      EXPECT_EQ(compact->viewModel->fetchType, period());
      return std::make_pair(
          compact->selectionView->dateLabel->text(),
          holds(compact->viewModel->readingStartDate, compact->viewModel->readingEndDate));
    }
    if (auto weight = std::dynamic_pointer_cast<vantaline::HistoryWeightViewController>(history_)) {
      EXPECT_EQ(weight->viewModel->readingType, period());
      return std::make_pair(weight->dateLabel->text(), holds(weight->viewModel->readingStartDate,
                                                             weight->viewModel->readingEndDate));
    }
    if (auto activity =
            std::dynamic_pointer_cast<vantaline::HistoryActivityViewController>(history_)) {
      EXPECT_EQ(activity->dataModel->readingType, period());
      return std::make_pair(activity->dateLabel->text(),
                            holds(activity->dataModel->readingStartDate.value_or(platform::Date()),
                                  activity->dataModel->readingEndDate.value_or(platform::Date())));
    }
    if (auto sleep = std::dynamic_pointer_cast<vantaline::HistorySleepViewController>(history_)) {
      const auto& model = *sleep->sleepHistoryViewModel;
      EXPECT_EQ(model.readingFetchType, period());
      return std::make_pair(sleep->historyDateValueLabel->text(),
                            holds(model.readingStartDate, model.readingEndDate));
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
      return std::make_pair(bar.selectedDateStringInFilter,
                            range && holds(range->first, range->second));
    }
    ADD_FAILURE() << "the history screen is shown, not "
                  << (history_ ? history_->className() : std::string("nothing"));
    return std::nullopt;
  }

  // The dashboard with the holder's tile tapped; null with a test failure when missing.
  std::shared_ptr<vantaline::DashboardViewController> openHolder() {
    auto navigation = appNavigation();
    auto dashboard = std::dynamic_pointer_cast<vantaline::DashboardViewController>(
        navigation ? navigation->topViewController() : nullptr);
    EXPECT_TRUE(dashboard && dashboard->dashBoardTilesView) << "the dashboard is shown";
    if (!dashboard || !dashboard->dashBoardTilesView)
      return nullptr;
    std::shared_ptr<platform::ui::View> tile;
    for (const auto& shown : dashboard->dashBoardTilesView->tiles)
      if (shown->tag() == holder().tileTag)
        tile = shown;
    EXPECT_TRUE(tile) << "the dashboard offers the tile";
    if (!tile || !harness_->tap(tile))
      return nullptr;
    settleRunLoop(*harness_);
    return dashboard;
  }

  // The holder's date title as shown, and whether the day it holds is today in the phone's zone
  // of now; nullopt with a test failure when the holder is missing.
  std::optional<std::pair<std::string, bool>> shownDay(vantaline::DashboardViewController& screen) {
    const platform::Date today = vantaline::startOfDay(platform::Clock::now());
    if (holder().holder == DayChangeRoadHolder::dailyOverview) {
      auto snapshot =
          screen.overView
              ? std::dynamic_pointer_cast<vantaline::SnapshotView>(screen.overView->overviewView)
              : nullptr;
      EXPECT_TRUE(snapshot && snapshot->dateTitleLabel) << "the extended daily overview is shown";
      if (!snapshot || !snapshot->dateTitleLabel)
        return std::nullopt;
      return std::make_pair(snapshot->dateTitleLabel->text(), true);
    }
    auto tile = screen.bloodPressureDashboardView
                    ? std::dynamic_pointer_cast<vantaline::BloodPressureDashboardView>(
                          screen.bloodPressureDashboardView->bpView)
                    : nullptr;
    EXPECT_TRUE(tile && tile->selectionView) << "the day-by-day blood-pressure tile is shown";
    if (!tile || !tile->selectionView)
      return std::nullopt;
    return std::make_pair(tile->selectionView->dateLabel->text(),
                          tile->viewModel->readingStartDate == today);
  }

  // What the holder's title must say for a day: the overview writes the date, the tile "Today".
  static std::string expectedTitle(bool after) {
    const DayChangeRoadCase& c = step();
    if (holder().historyKey)
      return after ? c.periodAfter : c.periodBefore;
    return holder().holder == DayChangeRoadHolder::dailyOverview
               ? std::string(after ? c.dayAfter : c.dayBefore)
               : vantaline::localized("activity_your_day_today");
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  // The holder's screen when it is a history, and the tab that shows the holder.
  std::shared_ptr<platform::ui::ViewController> history_;
  size_t holderTab_ = 0;
};

TEST_P(DayChangeRoadTest, TheHolderShowsTheCurrentDay) {
  launchSignedIn();
  std::shared_ptr<vantaline::DashboardViewController> dashboard;
  if (holder().historyKey) {
    history_ = openHistory();
    ASSERT_TRUE(history_);
    if (step().month && !holder().savedChoice) {
      auto segment = monthSegment(*history_->view());
      ASSERT_TRUE(segment) << "the screen offers the month";
      auto tapped = harness_->tap(segment);
      ASSERT_TRUE(tapped) << tapped.error().description();
      settleRunLoop(*harness_);
    }
  } else {
    dashboard = openHolder();
    ASSERT_TRUE(dashboard);
  }
  auto shown = [&] { return dashboard ? shownDay(*dashboard) : shownWeek(); };
  auto before = shown();
  ASSERT_TRUE(before);
  EXPECT_NE(before->first.find(expectedTitle(false)), std::string::npos) << before->first;
  EXPECT_TRUE(before->second) << "it holds today";
  runStep();
  auto after = shown();
  ASSERT_TRUE(after);
  EXPECT_NE(after->first.find(expectedTitle(true)), std::string::npos) << after->first;
  if (step().step == DayChangeRoadStep::earlierPeriodAtMidnight)
    EXPECT_FALSE(after->second) << "the period the user went back to stays";
  else
    EXPECT_TRUE(after->second) << "it holds the new today, from its midnight in the phone's zone";
  EXPECT_TRUE(harness_->isShowingText(after->first));
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(
      folder / (std::string("DayChangeRoad") + holder().name + step().name + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Holders,
                         DayChangeRoadTest,
                         ::testing::Combine(::testing::ValuesIn(kDayChangeRoadHolders),
                                            ::testing::ValuesIn(kDayChangeRoadCases)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(WeekHolders,
                         DayChangeRoadTest,
                         ::testing::Combine(::testing::ValuesIn(kDayChangeRoadWeekHolders),
                                            ::testing::ValuesIn(kDayChangeRoadCases)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(MonthHolders,
                         DayChangeRoadTest,
                         ::testing::Combine(::testing::ValuesIn(kDayChangeRoadWeekHolders),
                                            ::testing::ValuesIn(kDayChangeRoadMonthCases)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(EarlierWeeks,
                         DayChangeRoadTest,
                         ::testing::Combine(::testing::ValuesIn(kDayChangeRoadWeekHolders),
                                            ::testing::ValuesIn(kDayChangeRoadEarlierPeriodCases)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace apptest
