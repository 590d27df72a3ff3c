// The sleep history's view model on the started app (US region, signed in, Tokyo, Thursday
// 10 December 2026): the two bar sets against the goal with their highlights, the extended bar
// labels and pages of 50, the day sections newest first, the header texts and the period steps.
#include <gtest/gtest.h>

#include "base/AppLanguage.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/db/Configuration.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/SleepHistoryTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"

namespace apptest {
namespace {

using namespace vantaline;
using Point = std::pair<double, double>;

std::vector<Point> points(const platform::charts::ChartDataSet& set) {
  std::vector<Point> out;
  for (const auto& entry : set.entries())
    out.emplace_back(entry->x, entry->y);
  return out;
}

std::vector<std::tuple<double, double, int>> highlights(const SleepHistoryViewModel& model) {
  std::vector<std::tuple<double, double, int>> out;
  for (const auto& h : model.graphHighLights)
    out.emplace_back(h.x, h.y, h.dataSetIndex);
  return out;
}

// The week's nights with and without a goal: set 0 holds the nights above the goal, set 1 every
// night capped at it, and every night one highlight at its full total (set 1 first). The range
// starts on 3 December, a day without a night: the bars stand on the 2nd to the 8th of its days.
TEST_F(SleepHistoryTest, TheWeeksBarsAreCappedAtTheGoalWithOneHighlightEach) {
  storeNights({400, 420, 421, 30, 500, 60, 480});
  struct Case {
    std::optional<int64_t> goal;
    std::vector<Point> capped, overGoal;
    std::vector<std::tuple<double, double, int>> highlights;
  };
  const Case cases[] = {
      {std::nullopt,
       {{2, 400}, {3, 420}, {4, 421}, {5, 30}, {6, 500}, {7, 60}, {8, 480}},
       {},
       {{2, 400, 1}, {3, 420, 1}, {4, 421, 1}, {5, 30, 1}, {6, 500, 1}, {7, 60, 1}, {8, 480, 1}}},
      {420,
       {{2, 400}, {3, 420}, {4, 420}, {5, 30}, {6, 420}, {7, 60}, {8, 420}},
       {{4, 421}, {6, 500}, {8, 480}},
       {{2, 400, 1}, {3, 420, 1}, {5, 30, 1}, {7, 60, 1}, {4, 421, 0}, {6, 500, 0}, {8, 480, 0}}},
  };
  // Without a goal first: a stored goal stays.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.goal.value_or(-1));
    if (c.goal)
      storeGoal(*c.goal);
    SleepHistoryViewModel model;
    model.readingFetchType = ReadingFetchType::custom;
    model.setCustomDateRange(platform::Date(kNowSeconds - 7 * 86'400), platform::Date(kNowSeconds));
    model.loadReadings();
    ASSERT_EQ(model.singleSleepViewModels.size(), 7u);
    const auto& data = *model.barChartDataEntries;
    ASSERT_EQ(data.dataSetCount(), 2u) << "the over-goal set is there, empty or not";
    EXPECT_EQ(points(*data.dataSet(0)), c.overGoal);
    EXPECT_EQ(points(*data.dataSet(1)), c.capped);
    EXPECT_EQ(highlights(model), c.highlights);
    EXPECT_FALSE(data.dataSet(1)->drawValuesEnabled);
    EXPECT_EQ(data.dataSet(0)->color(0), colorFromHexString("#615792", 1)) << "darker over goal";
    EXPECT_EQ(data.dataSet(1)->color(0), colorFromHexString("#7B70B1", 1));
    EXPECT_EQ(data.dataSet(0)->highlightColor, platform::graphics::Color::clear());
    EXPECT_EQ(data.dataSet(1)->entries().front()->dataAttributedText(), nullptr)
        << "no bar labels in the compact history";
  }
}

// A cloud night can be of any length: its bar stops at one day. The week's bars stand on the days
// the nights end, Wednesday 9 and Thursday 10 December, the 4th and 5th of the week.
TEST_F(SleepHistoryTest, ANightLongerThanADayDrawsADayHigh) {
  storeNights({1'000'000'000, 300});
  SleepHistoryViewModel model;
  model.loadReadings();
  ASSERT_EQ(model.barChartDataEntries->dataSetCount(), 2u);
  EXPECT_EQ(points(*model.barChartDataEntries->dataSet(1)),
            (std::vector<Point>{{4, 1440}, {5, 300}}));
}

// EXTENDED: the all period, one colour, the bar labels and pages of 50 newest first, kept
// oldest first.
TEST_F(SleepHistoryTest, TheExtendedHistoryPagesFiftyNightsAtATime) {
  useSleepHistory("EXTENDED");
  struct Case {
    int nights;
    std::vector<size_t> loadedAfterEachPage;
  };
  const Case cases[] = {{120, {50, 100, 120}}, {50, {50}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nights);
    removeNights();
    storeNights(std::vector<int64_t>(static_cast<size_t>(c.nights), 420));
    SleepHistoryViewModel model;
    ASSERT_EQ(model.readingFetchType, ReadingFetchType::all);
    model.loadReadings();
    ASSERT_EQ(model.sleepReadingsList.size(), static_cast<size_t>(c.nights));
    for (size_t page = 0; page < c.loadedAfterEachPage.size(); ++page) {
      if (page > 0) {
        ASSERT_TRUE(model.canLoadNextPage());
        model.loadNextPage();
        model.buildSleepViewModels(true);
      }
      ASSERT_EQ(model.dataEntries.size(), c.loadedAfterEachPage[page]);
      EXPECT_EQ(model.pageIndex, static_cast<int64_t>(page + 1));
      EXPECT_LT(model.dataEntries.front().startDate(), model.dataEntries.back().startDate());
      EXPECT_EQ(model.dataEntries.back().startDate(), model.sleepReadingsList.front().startDate())
          << "the newest night is loaded first";
    }
    EXPECT_FALSE(model.canLoadNextPage()) << "no further page";
    const auto& capped = *model.barChartDataEntries->dataSet(1);
    EXPECT_EQ(capped.color(0), colorFromHexString("#7B71B0", 1));
    ASSERT_NE(capped.entries().front()->dataAttributedText(), nullptr);
  }
}

TEST_F(SleepHistoryTest, ABarLabelIsTheDayAndTheHoursAndMinutes) {
  auto night = std::make_shared<SingleSleepViewModel>();
  night->sleepDateDisplayString = "Dec 10, 2026";
  night->sleepTimeMinuites = 45;
  const auto label = SleepHistoryViewModel::barLabelText(*night);
  EXPECT_EQ(label.string(), "Dec 10, 2026\n45min");
  ASSERT_EQ(label.runs().size(), 3u);
  EXPECT_EQ(label.runs()[2].attributes.font, fontNamed("Lato-Black", 14));
  EXPECT_EQ(label.runs()[0].attributes.font, fontNamed("Lato-Bold", 12));
  night->sleepTimeHours = 7;
  night->sleepTimeMinuites = 5;
  EXPECT_EQ(SleepHistoryViewModel::barLabelText(*night).string(), "Dec 10, 2026\n7h 5min");
}

// Sections by the day each night ends in its own zone, newest first; a night after midnight
// belongs to the next day. The order holds in every app language (the titles are not read back).
TEST_F(SleepHistoryTest, NightsGroupByTheirEndDayNewestFirst) {
  for (const char* language : {"en-US", "ja", "de-DE"}) {
    SCOPED_TRACE(language);
    platform::UserDefaults::standard()->setObject(platform::Value(language),
                                                  appLanguageDefaultsKey);
    removeNights();
    // Two nights end on the 8th (a nap in the evening), one just after midnight on the 9th.
    const int64_t eighth = kThisMorningMs - 2 * kDayMs;
    for (auto made : {night(eighth, 400), night(eighth + 10 * kHourMs, 60),
                      night(eighth + 17 * kHourMs + 30 * 60'000, 300)})
      store(made);
    SleepHistoryViewModel model;
    model.loadReadings();
    const auto& sections = model.daySections();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].rows.size(), 1u) << "the night after midnight";
    ASSERT_EQ(sections[1].rows.size(), 2u);
    EXPECT_EQ(sections[1].rows[0]->totalSleepTime, 60) << "newest start first";
    EXPECT_EQ(model.sectionTitle(0), sections[0].rows[0]->sleepDateDisplayString);
    EXPECT_EQ(model.sectionTitle(2), "--");
    EXPECT_EQ(model.sleepViewModel(1, 1), sections[1].rows[1]);
    EXPECT_EQ(model.sleepViewModel(1, 2), nullptr) << "a row past the section";
    EXPECT_EQ(model.sleepViewModel(-1, 0), nullptr);
  }
  platform::UserDefaults::standard()->removeObjectForKey(appLanguageDefaultsKey);
}

TEST_F(SleepHistoryTest, AnEmptyPeriodListsOnePlaceholderRow) {
  storeNights({420});
  SleepHistoryViewModel model;
  model.showPreviousPeriod();
  model.loadReadings();
  EXPECT_TRUE(model.daySections().empty());
  EXPECT_EQ(model.sectionTitle(0), "--");
  ASSERT_EQ(model.sectionRows(0).size(), 1u);
  EXPECT_EQ(model.sleepViewModel(0, 0)->sleepDateDisplayString, "--");
  EXPECT_EQ(model.barChartDataEntries->dataSetCount(), 0u) << "no chart";
}

TEST_F(SleepHistoryTest, ANightWithoutAStartSortsAsStartingNow) {
  auto make = [](std::optional<double> start) {
    auto made = std::make_shared<SingleSleepViewModel>();
    if (start)
      made->sleepStartTime = platform::Date(*start);
    return made;
  };
  const auto earlier = make(kNowSeconds - 7200), missing = make(std::nullopt),
             later = make(kNowSeconds - 60), future = make(kNowSeconds + 60);
  std::vector<SleepHistoryViewModel::Night> nights{earlier, missing, later, future};
  sortNightsNewestStartFirst(nights);
  EXPECT_EQ(nights, (std::vector<SleepHistoryViewModel::Night>{future, missing, later, earlier}));
}

TEST_F(SleepHistoryTest, HeaderTextsAndPeriodSteps) {
  SleepHistoryViewModel model;
  const platform::Date weekStart = model.readingStartDate;
  EXPECT_EQ(model.dateRangeText(), "Dec 06 - Dec 12, 2026");
  model.showNextPeriod();
  EXPECT_EQ(model.readingStartDate, weekStart) << "next stays in the current week";
  model.showPreviousPeriod();
  EXPECT_EQ(model.dateRangeText(), "Nov 29 - Dec 05, 2026");
  model.readingFetchType = ReadingFetchType::monthly;
  model.setDateWindow(ReadingFetchType::monthly);
  EXPECT_EQ(model.dateRangeText(), "December 2026");
  model.readingFetchType = ReadingFetchType::custom;
  model.setCustomDateRange(platform::Date(1'736'121'600), platform::Date(1'736'640'000));
  EXPECT_EQ(model.dateRangeText(), "Jan 06 - Jan 12, 2025");
  EXPECT_EQ(savedDate(SleepHistoryViewModel::customStartKey), platform::Date(1'736'121'600));
  EXPECT_EQ(savedDate(SleepHistoryViewModel::customEndKey), platform::Date(1'736'640'000));
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The goal of a database that does not open is no goal: no goal line, the add-goal button.
TEST_F(SleepHistoryTest, AGoalFromADatabaseThatDoesNotOpenIsNoGoal) {
  storeGoal(420);
  vantaline::SleepHistoryViewModel model;
  model.loadReadings();
  ASSERT_TRUE(model.userGoals);
  const auto original = platform::db::Configuration::defaultConfiguration();
  platform::db::Configuration keyed = original;
  keyed.fileURL = app().sandbox() / "keyed.db";
  keyed.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x11));
  platform::db::Configuration::setDefaultConfiguration(keyed);
  storeGoal(420);
  keyed.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x22));
  platform::db::Configuration::setDefaultConfiguration(keyed);
  ASSERT_FALSE(platform::db::Database::open());
  model.loadReadings();
  EXPECT_FALSE(model.userGoals) << "no goal";
  platform::db::Configuration::setDefaultConfiguration(original);
}

}  // namespace
}  // namespace apptest
