// The temperature history's view model on the app's database: the fetch and its notification,
// paging by period type, the period and custom ranges stored in the user defaults, the y-axis
// bounds in either unit and the value and date texts.
#include <gtest/gtest.h>

#include <ctime>

#include "base/NotificationExtensions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "vitals/temperature/HistoryTemperatureViewModel.h"

namespace apptest {
namespace {

using namespace vantaline;
using RF = ReadingFetchType;
using platform::Date;

constexpr int kTokyoSeconds = 32400;

// A reading taken at that Tokyo wall time.
Temperature temperatureAt(int year, int month, int day, int hour, double celsius, int minute = 0) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  const int64_t wall = static_cast<int64_t>(timegm(&parts)) * 1000;
  Temperature r;
  r.setStartDate(wall - kTokyoSeconds * 1000LL);
  r.setTimeZone(std::to_string(kTokyoSeconds));
  r.updateMeasurementLocalDate();
  r.setTemperatureInCelsius(celsius);
  return r;
}

class TemperatureHistoryViewModelTest : public VitalDataTest {
 protected:
  void SetUp() override {
    VitalDataTest::SetUp();
    model_ = HistoryTemperatureViewModel::create();
  }
  void TearDown() override {
    model_.reset();
    VitalDataTest::TearDown();
  }
  // Runs a period change to its reload; the number of "updateHistoryTemperatureView" posts.
  int select(RF type) {
    int posts = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        notificationname::updateHistoryTemperatureView(), platform::Value(), nullptr,
        [&](const platform::Notification& n) {
          ++posts;
          EXPECT_TRUE(n.object.isObject());
        });
    model_->setFetchType(type);
    clock_->clock().runUntil([&] { return posts > 0; }, 60.0);
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    return posts;
  }
  std::shared_ptr<HistoryTemperatureViewModel> model_;
};

TEST_F(TemperatureHistoryViewModelTest, WithNoReadingsNothingIsLoaded) {
  EXPECT_EQ(model_->fetchType, RF::all);
  EXPECT_EQ(model_->averageSeparator, "AVG - ");
  EXPECT_EQ(select(RF::yearly), 1);
  EXPECT_TRUE(model_->tempReadingsList.empty());
  EXPECT_TRUE(model_->readings.empty());
  EXPECT_TRUE(model_->historyTempReadings.empty());
  EXPECT_EQ(model_->pageIndex, 0);
  EXPECT_EQ(
      platform::UserDefaults::standard()->integerForKey("temperatureHistorySelectedGraphChoice"),
      6);
  for (bool celsius : {true, false}) {
    model_->temperatureUnitInCelsius = celsius;
    EXPECT_EQ(model_->lowestTemperatureValue(), 0);
    EXPECT_EQ(model_->highestTemperatureValue(), 0);
  }
}

TEST_F(TemperatureHistoryViewModelTest, PagesFollowThePeriodType) {
  // 120 readings, one an hour, stored with a deleted and an out-of-range one (never loaded).
  for (int i = 0; i < 120; ++i) {
    auto r = temperatureAt(2023, 11, 10, 0, 36.5, 0);
    r.setStartDate(r.startDate() + i * 3'600'000LL);
    r.updateMeasurementLocalDate();
    ASSERT_TRUE(database_->write([&] { database_->add(r); }));
  }
  auto deleted = temperatureAt(2023, 11, 1, 8, 36.0);
  deleted.setIsDelete(true);
  auto high = temperatureAt(2023, 11, 2, 8, 43.0);
  high.setLevelKey(1);
  ASSERT_TRUE(database_->write([&] {
    database_->add(deleted);
    database_->add(high);
  }));

  EXPECT_EQ(select(RF::weekly), 1);
  EXPECT_EQ(model_->tempReadingsList.size(), 120u);
  std::vector<size_t> loaded{model_->readings.size()};
  model_->loadNextPage();
  loaded.push_back(model_->readings.size());
  model_->loadNextPage();
  loaded.push_back(model_->readings.size());
  model_->loadNextPage();  // past the end: nothing new, the index still moves
  loaded.push_back(model_->readings.size());
  EXPECT_EQ(loaded, (std::vector<size_t>{50, 100, 120, 120}));
  EXPECT_EQ(model_->pageIndex, 4);
  EXPECT_EQ(model_->historyTempReadings.size(), 50u) << "the rows of the first page";
  EXPECT_GT(model_->historyTempReadings.front().measurementLocalDate(),
            model_->historyTempReadings.back().measurementLocalDate());
  EXPECT_LT(model_->readings.front().measurementLocalDate(),
            model_->readings.back().measurementLocalDate());
  // Not all: fromDate is the start of the oldest loaded reading's day.
  const auto day = temperatureAt(2023, 11, 10, 0, 0);
  EXPECT_EQ(model_->fromDate,
            startOfDay(Date(static_cast<double>(day.measurementLocalDate() / 1000))));

  struct Case {
    RF type;
    size_t first;
  };
  for (const auto& c : std::vector<Case>{{RF::monthly, 100},
                                         {RF::yearly, 120},
                                         {RF::all, 10},
                                         {RF::custom, 10},
                                         {RF::daily, 10}}) {
    model_->fetchType = c.type;
    model_->readings = model_->tempReadingsList;
    model_->startPaging();
    EXPECT_EQ(model_->readings.size(), c.first) << static_cast<int>(c.type);
  }
  // All: fromDate is the exact local time of the oldest loaded reading.
  EXPECT_EQ(model_->fetchType, RF::daily);
  model_->fetchType = RF::all;
  model_->readings = model_->tempReadingsList;
  model_->startPaging();
  EXPECT_EQ(model_->fromDate.timeIntervalSince1970 * 1000,
            static_cast<double>(model_->readings.front().measurementLocalDate()));
}

TEST_F(TemperatureHistoryViewModelTest, RangesAndBounds) {
  // The weekly header is this week; yearly leaves it as it was.
  model_->setReadingRange(RF::weekly);
  EXPECT_EQ(
      model_->readingEndDate.timeIntervalSince1970 - model_->readingStartDate.timeIntervalSince1970,
      7 * 86400 - 1);
  const Date start = model_->readingStartDate;
  model_->setReadingRange(RF::yearly);
  EXPECT_EQ(model_->readingStartDate, start);
  model_->setCustomRange(Date(1'699'000'000.0), Date(1'699'500'000.0));
  EXPECT_EQ(model_->readingStartDate, Date(1'699'000'000.0));
  EXPECT_EQ(platform::UserDefaults::standard()->integerForKey("bpHistoryCustomEndDate"),
            1'699'500'000'000);

  model_->tempReadingsList = {temperatureAt(2023, 1, 1, 8, 37.9),
                              temperatureAt(2023, 1, 2, 8, 36.2),
                              temperatureAt(2023, 1, 3, 8, 38.4), temperatureAt(2023, 1, 4, 8, 0)};
  struct Case {
    bool celsius;
    int lowest, highest;
    double exactLowest, exactHighest;
  };
  for (const auto& c : std::vector<Case>{{true, 36, 38, 36.2, 38.4},
                                         {false, 96, 100, 36.2 * 9 / 5 + 32, 38.4 * 9 / 5 + 32}}) {
    model_->temperatureUnitInCelsius = c.celsius;
    EXPECT_EQ(model_->lowestTemperatureValue(), c.lowest);
    EXPECT_EQ(model_->highestTemperatureValue(), c.highest);
    EXPECT_DOUBLE_EQ(model_->lowestTemperature(model_->tempReadingsList), c.exactLowest);
    EXPECT_DOUBLE_EQ(model_->highestTemperature(model_->tempReadingsList), c.exactHighest);
  }
  EXPECT_EQ(model_->lowestTemperature({}), 32) << "Fahrenheit of nothing";
  EXPECT_EQ(model_->highestTemperature({}), 0);
}

TEST_F(TemperatureHistoryViewModelTest, ValueAndDateTexts) {
  const auto color = colorFromHexString("#0A1F44", 1);
  const auto font = WQFonts::latoBold18();
  struct Case {
    bool celsius, hideUnit;
    double value;
    const char* text;
  };
  for (const auto& c : std::vector<Case>{{true, false, 0, "--"},
                                         {true, false, 36.6, "36.6°C"},
                                         {false, false, 98.6, "98.6°F"},
                                         {true, true, 37.0, "37"}})
    EXPECT_EQ(model_->temperatureText(c.celsius, color, font, c.hideUnit, c.value).string(), c.text)
        << c.value;
  EXPECT_EQ(model_->dateTimeText(kTokyoSeconds, 1'699'992'000'999), "Nov 15, 2023\n5:00 AM");

  std::vector<Temperature> list{temperatureAt(2023, 1, 2, 8, 1), temperatureAt(2023, 1, 1, 8, 2),
                                temperatureAt(2023, 1, 2, 8, 3)};
  HistoryTemperatureViewModel::sortNewestFirst(list);
  EXPECT_EQ(list[0].temperatureInCelsius(), 1) << "ties keep their order";
  EXPECT_EQ(list[1].temperatureInCelsius(), 3);
  HistoryTemperatureViewModel::sortAscending(list, HistoryTemperatureViewModel::SortKey::startDate);
  EXPECT_EQ(list[0].temperatureInCelsius(), 2);
}

TEST_F(TemperatureHistoryViewModelTest, WindowsAreHalfOpenAndPagingFollowsTheSlots) {
  // A reading at 00:00:00.000 local time belongs to its own day, not to the day before.
  const auto midnight = temperatureAt(2023, 3, 2, 0, 36.4);
  const auto late = temperatureAt(2023, 3, 1, 23, 36.5, 59);
  const std::vector<Temperature> list{late, midnight};
  auto dayOf = [](int d) {
    return Date(static_cast<double>(temperatureAt(2023, 3, d, 0, 0).measurementLocalDate() / 1000));
  };
  struct Case {
    int from, to;
    std::vector<double> values;
  };
  for (const auto& c : std::vector<Case>{{1, 2, {36.5}}, {2, 3, {36.4}}, {3, 4, {}}}) {
    std::vector<double> got;
    for (const auto& r :
         HistoryTemperatureViewModel::readingsBetween(list, dayOf(c.from), dayOf(c.to)))
      got.push_back(r.temperatureInCelsius());
    EXPECT_EQ(got, c.values) << c.from;
  }

  // No slots: more pages are wanted while pages remain; custom never fills a screen.
  model_->fetchType = RF::custom;
  model_->tempReadingsList = list;
  model_->readings = {late};
  EXPECT_TRUE(model_->needsMoreReadings());
  model_->readings = list;
  EXPECT_FALSE(model_->needsMoreReadings());
  model_->readings = {late};
  model_->dataSourceArray.push_back(kGraphSpacer);
  EXPECT_FALSE(model_->needsMoreReadings());
  model_->fetchType = RF::weekly;
  EXPECT_TRUE(model_->needsMoreReadings()) << "one slot of seven";
}

}  // namespace
}  // namespace apptest
