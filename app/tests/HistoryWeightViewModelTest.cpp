// The compact weight history's view model on the launched app: the period's days, the period
// moves and texts, the custom range in user defaults.
#include <gtest/gtest.h>

#include "base/AnalyticsEvents.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/Utilities.h"
#include "vitals/weight/HistoryWeightViewModel.h"

namespace apptest::historyweightviewmodeltest {
namespace {

using platform::Date;
using vantaline::HistoryWeightViewModel;
using vantaline::ReadingFetchType;

class HistoryWeightViewModelTest : public WeightDashboardAppTest {
 protected:
  void SetUp() override {
    WeightDashboardAppTest::SetUp();
    savedAction_ = vantaline::analyticsEvents().action;
    vantaline::analyticsEvents().action = [this](const std::string& a, const std::string& s) {
      actions_.push_back(a + " @" + s);
    };
  }
  void TearDown() override {
    vantaline::analyticsEvents().action = savedAction_;
    WeightDashboardAppTest::TearDown();
  }
  // A reading at the UTC second with the stored offset text.
  static void storeAt(int64_t utcSeconds, const std::string& offset, double kg = 70) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      vantaline::Weight w;
      w.setStartDate(utcSeconds * 1000);
      w.setTimeZone(offset);
      w.updateMeasurementLocalDate();
      w.setMeasurement(kg);
      (*database)->add(w, platform::db::UpdatePolicy::all);
    }));
  }
  static std::vector<int64_t> starts(const std::vector<vantaline::Weight>& list) {
    std::vector<int64_t> out;
    for (const auto& w : list)
      out.push_back(w.startDate() / 1000);
    return out;
  }
  static constexpr int64_t kSunday = kNow - 3 * kDay - 12 * kHour;  // Sun 2025-01-05 00:00 UTC

  std::function<void(const std::string&, const std::string&)> savedAction_;
  std::vector<std::string> actions_;
};

TEST_F(HistoryWeightViewModelTest, GroupsTheWeekByDayNewestFirst) {
  const int64_t tuesday = kSunday + 2 * kDay;
  storeAt(tuesday + 12 * kHour, "0");
  storeAt(tuesday + 8 * kHour, "0");
  storeAt(tuesday + 20 * kHour, "0");
  storeAt(tuesday - 2 * kHour, "0");  // Monday 22:00
  storeAt(kSunday - kHour, "0");      // the week before
  storeAt(kNow + 3 * kDay, "0");      // later this week, after today
  HistoryWeightViewModel model;
  EXPECT_EQ(model.readingStartDate, Date(kSunday));
  EXPECT_EQ(model.readingEndDate, Date(kSunday + 7 * kDay - 1));
  ASSERT_EQ(model.weightReadings.size(), 2u);
  EXPECT_EQ(
      starts(model.weightReadings[0]),
      (std::vector<int64_t>{tuesday + 20 * kHour, tuesday + 12 * kHour, tuesday + 8 * kHour}));
  EXPECT_EQ(starts(model.weightReadings[1]), (std::vector<int64_t>{tuesday - 2 * kHour}));
  EXPECT_EQ(starts(model.readingsArr).front(), tuesday - 2 * kHour);  // ascending
  EXPECT_EQ(model.graphViewModel->readings.size(), 4u);
  EXPECT_EQ(model.sectionTitle(0), "Jan 07, 2025");
  EXPECT_EQ(model.sectionTitle(1), "Jan 06, 2025");
  EXPECT_EQ(model.sectionTitle(2), "");
  EXPECT_EQ(model.sectionTitle(-1), "");
  ASSERT_TRUE(model.item({0, 2}));
  EXPECT_EQ(model.item({0, 2})->startDate() / 1000, tuesday + 8 * kHour);
  EXPECT_FALSE(model.item({0, 3}));
  EXPECT_FALSE(model.item({2, 0}));
  EXPECT_FALSE(model.userGoals);
}

TEST_F(HistoryWeightViewModelTest, AReadingBelongsToItsOwnLocalDay) {
  // 00:30 on Tuesday at +9 h is Monday 15:30 UTC; the phone is on UTC.
  const int64_t tuesday = kSunday + 2 * kDay;
  storeAt(tuesday - 9 * kHour + 30 * 60, "32400");
  storeAt(tuesday - 6 * kHour, "0");  // Monday 18:00
  storeAt(tuesday + kHour, "abc");    // not a number: offset 0
  storeGoal(65);
  HistoryWeightViewModel model;
  ASSERT_EQ(model.weightReadings.size(), 2u);
  EXPECT_EQ(model.sectionTitle(0), "Jan 07, 2025");
  EXPECT_EQ(model.weightReadings[0].size(), 2u);
  EXPECT_EQ(model.weightReadings[0][0].timeZone(), "abc");
  EXPECT_EQ(model.weightReadings[0][1].timeZone(), "32400");
  EXPECT_EQ(model.sectionTitle(1), "Jan 06, 2025");
  EXPECT_TRUE(model.userGoals);
}

TEST_F(HistoryWeightViewModelTest, PeriodsMoveAndRecordTheirActions) {
  storeAt(kSunday - 2 * kDay, "0");
  HistoryWeightViewModel model;
  EXPECT_TRUE(model.weightReadings.empty());
  EXPECT_EQ(model.periodText(), "Jan 05 - Jan 11, 2025");

  model.showNextPeriod();  // this week is the latest
  EXPECT_EQ(model.readingStartDate, Date(kSunday));
  EXPECT_EQ(actions_, (std::vector<std::string>{"HISTORY_WEIGHT_NEXT @HISTORY_WEIGHT"}));

  model.showPreviousPeriod();
  model.showPreviousPeriod();
  EXPECT_EQ(model.readingStartDate, Date(kSunday - 14 * kDay));
  EXPECT_EQ(model.readingEndDate, Date(kSunday - 7 * kDay - 1));
  EXPECT_EQ(actions_.back(), "HISTORY_WEIGHT_PREVIOUS @HISTORY_WEIGHT");
  model.showNextPeriod();
  model.loadReadings();
  ASSERT_EQ(model.weightReadings.size(), 1u);

  model.readingType = ReadingFetchType::monthly;
  model.setPeriodDates(ReadingFetchType::monthly);
  EXPECT_EQ(model.periodText(), "January 2025");
  EXPECT_EQ(model.readingEndDate, Date(kSunday + 27 * kDay - 1));  // Jan 31 23:59:59
  model.showPreviousPeriod();
  EXPECT_EQ(model.periodText(), "December 2024");
  model.setPeriodDates(ReadingFetchType::custom);  // leaves the dates
  EXPECT_EQ(model.periodText(), "December 2024");
}

TEST_F(HistoryWeightViewModelTest, LeapFebruaryEndsOnThe29th) {
  platform::Clock::source().asVirtualClock()->setWallTime(Date(1'707'566'400));  // 2024-02-10
  HistoryWeightViewModel model;
  model.readingType = ReadingFetchType::monthly;
  model.setPeriodDates(ReadingFetchType::monthly);
  EXPECT_EQ(model.readingStartDate, Date(1'706'745'600));    // Feb 01 00:00
  EXPECT_EQ(model.readingEndDate, Date(1'709'251'200 - 1));  // Feb 29 23:59:59
}

TEST_F(HistoryWeightViewModelTest, TheCustomRangeIsSavedInMilliseconds) {
  HistoryWeightViewModel model;
  EXPECT_FALSE(vantaline::savedDate(HistoryWeightViewModel::kCustomStartKey));
  storeAt(kSunday - 20 * kDay, "0");
  model.readingType = ReadingFetchType::custom;
  model.setCustomDateRange(Date(kSunday - 30 * kDay), Date(kSunday - 10 * kDay));
  EXPECT_EQ(vantaline::savedDate("weightHistoryCustomMonthStartDate"), Date(kSunday - 30 * kDay));
  EXPECT_EQ(vantaline::savedDate("weightHistoryCustomMonthEndDate"), Date(kSunday - 10 * kDay));
  model.loadReadings();
  EXPECT_EQ(model.readingsArr.size(), 1u);
  EXPECT_EQ(model.periodText(), "Dec 06 - Dec 26, 2024");
}

}  // namespace
}  // namespace apptest::historyweightviewmodeltest
