// The rewards history read from the web service's answers: the earnings rows of a day or a month
// (rounded row shares, cut category shares, the carried time zone, the category order of the
// bundled table, the fallbacks of missing values), the one-time and weekly bonus groups, the
// placeholder row, refused answers keeping the lists, and the redemption rows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/AppHarness.h"
#include "region/RegionSettingsManager.h"
#include "rewards/HistoryRewardsEarnings.h"
#include "rewards/HistoryRewardsRedemption.h"
#include "rewards/OneTimeAndWeeklyRewardsInfo.h"
#include "shell/AppClasses.h"

namespace apptest::rewardshistorydata {
namespace {

using platform::Dictionary;
using vantaline::EarningsInfo;
using vantaline::HistoryRewardsEarningsViewModel;
using vantaline::HistoryRewardsRedemptionViewModel;
using vantaline::OneTimeAndWeeklyRewardsInfo;
using vantaline::OneTimeAndWeeklyRewardsInfoType;
using vantaline::RedemptionInfo;

Dictionary parsed(const std::string& json) {
  auto value = platform::Json::parse(json);
  EXPECT_TRUE(value && value->isDictionary()) << json;
  return value && value->isDictionary() ? *value->asDictionary() : Dictionary{};
}

class RewardsHistoryDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    harness_.emplace();
    vantaline::registerAppClasses();
    EXPECT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    model_ = std::make_shared<HistoryRewardsEarningsViewModel>();
  }
  void TearDown() override {
    model_.reset();
    harness_.reset();
    platform::TimeZone::setDefault(std::nullopt);
  }

  struct Outcome {
    std::optional<Dictionary> answer, failure;
    int calls = 0;
  };
  Outcome parse(const std::string& json, bool monthly = false) {
    Outcome outcome;
    model_->parseEarnings(parsed(json), monthly, [&](auto answer, auto failure) {
      outcome.answer = answer;
      outcome.failure = failure;
      ++outcome.calls;
    });
    return outcome;
  }
  // One daily row of that content.
  EarningsInfo daily(const std::string& row) {
    parse(R"({"success": true, "data": {"rewardsDaily": [)" + row + "]}}");
    EXPECT_EQ(model_->dailyHistoryDataSource.size(), 1u);
    return model_->dailyHistoryDataSource.empty() ? EarningsInfo{}
                                                  : model_->dailyHistoryDataSource[0];
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::shared_ptr<HistoryRewardsEarningsViewModel> model_;
};

TEST_F(RewardsHistoryDataTest, RowTextsRoundTheRowAndCutTheCategories) {
  const struct {
    const char* row;
    const char* percentage;
    const char* total;
    const char* max;
  } cases[] = {
      {R"({"totalPointsEarned": 45, "dailyMaxPoints": 60})", "75%", "45", "60"},
      {R"({"totalPointsEarned": 0, "dailyMaxPoints": 60})", "0%", "--", "60"},
      {R"({"totalPointsEarned": 10, "dailyMaxPoints": 0})", "0%", "10", "--"},
      {R"({"totalPointsEarned": 2, "dailyMaxPoints": 3})", "67%", "2", "3"},
      {R"({"totalPointsEarned": 1, "dailyMaxPoints": 8})", "13%", "1", "8"},  // 12.5 away
      {R"({"dailyMaxPoints": "60"})", "0%", "--", "--"},
  };
  for (const auto& c : cases) {
    const EarningsInfo row = daily(c.row);
    EXPECT_EQ(row.percentage, c.percentage) << c.row;
    EXPECT_EQ(row.totalPoints, c.total) << c.row;
    EXPECT_EQ(row.maxPoints, c.max) << c.row;
  }
  const EarningsInfo row = daily(
      R"({"rewardsMap": {"weight": {"pointsEarned": 2, "maxPoints": 3, "measurementCount": 3,
          "measurementRequiredCount": 5},
          "ekg": {"maxPoints": 5, "measurementRequiredCount": 5},
          "bloodPressure": {"pointsEarned": 4, "measurementCount": 3,
          "measurementRequiredCount": 0}}})");
  ASSERT_EQ(row.rewards.size(), 3u);
  EXPECT_EQ(row.rewards[0].category, "bloodPressure");
  EXPECT_EQ(row.rewards[0].percentage, "0%");
  EXPECT_EQ(row.rewards[0].timesMeasured, "3");
  EXPECT_EQ(row.rewards[1].category, "weight");
  EXPECT_EQ(row.rewards[1].percentage, "66%");
  EXPECT_EQ(row.rewards[1].timesMeasured, "3/5");
  EXPECT_EQ(row.rewards[1].points, "2");
  EXPECT_EQ(row.rewards[2].timesMeasured, "0/5");
  EXPECT_EQ(row.rewards[2].points, "0");
  EXPECT_TRUE(row.rewards[1].rewardHistoryItem);
}

TEST_F(RewardsHistoryDataTest, CategoriesTheTableNamesComeFirstInTableOrder) {
  const EarningsInfo row = daily(
      R"({"rewardsMap": {"steps": {}, "ekg": {}, "sleep": {}, "weight": {}, "note": 5,
          "bloodPressure": {}}})");
  std::vector<std::string> order;
  for (const auto& reward : row.rewards)
    order.push_back(reward.category);
  EXPECT_EQ(order, (std::vector<std::string>{"bloodPressure", "weight", "ekg", "steps", "sleep"}));
}

TEST_F(RewardsHistoryDataTest, DatesDropTheirMillisecondsAndDailyRowsCarryTheTimeZone) {
  parse(R"({"success": true, "data": {"rewardsDaily": [
      {"date": 1700000000999}, {"timeZone": "3600"}, {}, {"timeZone": "east"}, {}]}})");
  const auto& rows = model_->dailyHistoryDataSource;
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].measuredTime.timeIntervalSince1970, 1700000000.0);
  std::vector<int64_t> zones;
  for (const auto& row : rows)
    zones.push_back(row.timeZone);
  EXPECT_EQ(zones, (std::vector<int64_t>{0, 3600, 3600, 0, 0}));

  // Monthly rows are shown in GMT whatever they carry.
  parse(R"({"success": true, "data": {"rewardsMonthly": [{"timeZone": "3600",
      "totalMonthlyBonusEarnedPoints": 0, "totalMonthlyBonusMaxPoints": 0,
      "weeklyRewardsData": []}]}})",
        true);
  ASSERT_EQ(model_->monthlyHistoryDataSource.size(), 1u);
  const EarningsInfo& month = model_->monthlyHistoryDataSource[0];
  EXPECT_EQ(month.timeZone, 0);
  EXPECT_EQ(month.monthlyBonusEarnedPoints, "0");
  EXPECT_EQ(month.monthlyBonusMaxPoints, "--");
  EXPECT_EQ(month.weeklyRewardData, OneTimeAndWeeklyRewardsInfo{});
  EXPECT_EQ(month.earningType, vantaline::HistoryType::monthly);
  EXPECT_TRUE(model_->dailyHistoryDataSource.empty());
}

TEST_F(RewardsHistoryDataTest, AnEmptyAnswerGivesThePlaceholderRowAndTheTitledSummary) {
  const Outcome outcome = parse(R"({"success": true, "data": {"rewardsDaily": []}})");
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_TRUE(outcome.answer);
  EXPECT_FALSE(outcome.failure);
  ASSERT_EQ(model_->dailyHistoryDataSource.size(), 1u);
  const EarningsInfo& row = model_->dailyHistoryDataSource[0];
  EXPECT_EQ(row.percentage, "--");
  EXPECT_EQ(row.totalPoints, "--");
  EXPECT_EQ(row.maxPoints, "");
  EXPECT_EQ(row.monthlyBonusEarnedPoints, "");
  EXPECT_TRUE(row.rewards.empty());
  EXPECT_EQ(row.measuredTime.timeIntervalSince1970, platform::Date::now().timeIntervalSince1970);
  EXPECT_EQ(model_->oneTimePointsDataSource.title, "One-time activity");
  EXPECT_TRUE(model_->oneTimePointsDataSource.points.empty());
  EXPECT_EQ(model_->oneTimePointsDataSource.maxPoints, "");
  EXPECT_EQ(model_->oneTimePointsDataSource.earnedPoints, "");

  // A rows list that holds anything but rows reads as no rows.
  for (const char* json : {R"({"success": true, "data": {"rewardsDaily": [7, "x"]}})",
                           R"({"success": true, "data": {"rewardsDaily": [{"totalPointsEarned": 45,
                               "dailyMaxPoints": 60}, 7]}})"}) {
    SCOPED_TRACE(json);
    parse(json);
    ASSERT_EQ(model_->dailyHistoryDataSource.size(), 1u);
    EXPECT_EQ(model_->dailyHistoryDataSource[0].totalPoints, "--");
  }

  parse(R"({"success": true, "data": {"rewardsOneTime": [{"rewardsMap": {}}]}})");
  EXPECT_EQ(model_->oneTimePointsDataSource.maxPoints, "--");
  EXPECT_EQ(model_->oneTimePointsDataSource.earnedPoints, "--");
  parse(R"({"success": true, "data": {"rewardsOneTime": [{"oneTimeMaxPoints": 155,
      "totalPointsEarned": 30, "rewardsMap": {"a": {"category": "app_opened", "sortOrder": 1}}}]}})");
  EXPECT_EQ(model_->oneTimePointsDataSource.maxPoints, "155");
  EXPECT_EQ(model_->oneTimePointsDataSource.earnedPoints, "30");
  EXPECT_EQ(model_->oneTimePointsDataSource.points.size(), 1u);
}

TEST_F(RewardsHistoryDataTest, RefusedAnswersAndAnswersWithoutDataKeepTheLists) {
  daily(R"({"totalPointsEarned": 45, "dailyMaxPoints": 60})");
  for (const char* json :
       {R"({"success": false, "errorCode": "X"})", R"({"success": "true"})", R"({})"}) {
    const Outcome outcome = parse(json);
    EXPECT_EQ(outcome.calls, 1) << json;
    EXPECT_FALSE(outcome.answer) << json;
    EXPECT_EQ(outcome.failure, parsed(json)) << json;
  }
  // Accepted but empty: completed once, nothing appended to the rows already shown.
  const Outcome outcome = parse(R"({"success": true})");
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_TRUE(outcome.answer);
  ASSERT_EQ(model_->dailyHistoryDataSource.size(), 1u);
  EXPECT_EQ(model_->dailyHistoryDataSource[0].totalPoints, "45");
}

TEST_F(RewardsHistoryDataTest, TheLastSearchChangesOnlyWithTheDates) {
  EXPECT_TRUE(model_->needsNewSearch());
  EXPECT_FALSE(model_->needsNewSearch());
  model_->endDate = model_->endDate.addingTimeInterval(0.001);
  EXPECT_TRUE(model_->needsNewSearch());
  EXPECT_FALSE(model_->needsNewSearch());
  const platform::Date march = model_->date("March, 2024");
  EXPECT_EQ(model_->monthText(march), "March 2024");
  EXPECT_EQ(model_->date(", ").timeIntervalSince1970, platform::Date::now().timeIntervalSince1970);
}

TEST_F(RewardsHistoryDataTest, OneTimeRowsSortStablyByTheirOrder) {
  const Dictionary map = parsed(R"({
      "c": {"category": "third", "sortOrder": 3, "pointsEarned": 5, "maxPoints": 20},
      "x": {"category": "firstOfOne", "sortOrder": 1},
      "n": {"sortOrder": 0}, "s": "text",
      "b": {"category": "second", "sortOrder": 2.0},
      "y": {"category": "secondOfOne", "sortOrder": 1, "pointsEarned": 2.5}})");
  const auto info = OneTimeAndWeeklyRewardsInfo::oneTime("T", map, "155", "30");
  std::vector<std::string> titles;
  for (const auto& row : info.points)
    titles.push_back(row.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"firstOfOne", "secondOfOne", "second", "third"}));
  EXPECT_EQ(info.points[1].points, 0);
  EXPECT_EQ(info.points[3].points, 5);
  EXPECT_EQ(info.points[3].maxPoints, 20);
  EXPECT_EQ(info.type, OneTimeAndWeeklyRewardsInfoType::Onetime);
  EXPECT_EQ(info.maxPoints, "155");
}

TEST_F(RewardsHistoryDataTest, WeeksShowTheirDateMonthFirstInNorthAmerica) {
  // 5 March 2024, 12:00 UTC.
  const platform::Array weeks = {
      Dictionary{{"date", int64_t{1709640000000}}, {"totalPointsEarned", 30}},
      Dictionary{{"totalPointsEarned", "120"}}};
  auto& regions = vantaline::RegionSettingsManager::shared();
  const struct {
    const char* country;
    const char* title;
  } cases[] = {{"US", "03/05/2024"}, {"DE", "05/03/2024"}};
  for (const auto& c : cases) {
    regions.setSelectedCountry(std::string(c.country));
    const auto info = OneTimeAndWeeklyRewardsInfo::weekly("W", weeks);
    ASSERT_EQ(info.points.size(), 2u);
    EXPECT_EQ(info.points[0].title, c.title) << c.country;
    EXPECT_EQ(info.points[0].points, 30);
    EXPECT_EQ(info.points[1].title, "01/01/1970");
    EXPECT_EQ(info.points[1].points, 0);
    EXPECT_EQ(info.type, OneTimeAndWeeklyRewardsInfoType::Weekly);
    EXPECT_EQ(info.maxPoints, "");
  }
}

TEST_F(RewardsHistoryDataTest, RedemptionRowsAndTheirFallbacks) {
  const struct {
    const char* element;
    RedemptionInfo row;
  } cases[] = {
      {R"({"cashValue": 10, "unit": "USD", "totalRewardsRedeemed": 1000,
           "date": 1709640000999})",
       {"Mar 05, 2024", "10.00", "$", "1000"}},
      {R"({"cashValue": 3.14159, "unit": "EUR", "totalRewardsRedeemed": 12.5,
           "date": 1709593200000})",
       {"Mar 05, 2024", "3.14", "€", "12.5"}},
      {R"({"cashValue": 7.5, "unit": 5, "totalRewardsRedeemed": "150"})",
       {"Jan 01, 1970", "7.50", "", "--"}},
      {R"({"unit": "XYZ"})", {"Jan 01, 1970", "--", "$", "--"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HistoryRewardsRedemptionViewModel::redemption(parsed(c.element), 3600), c.row)
        << c.element;
}

TEST_F(RewardsHistoryDataTest, RedemptionAnswersRefusedOrEmptyLeaveNoRows) {
  auto model = std::make_shared<HistoryRewardsRedemptionViewModel>();
  auto run = [&](const std::string& json) {
    std::optional<Dictionary> failure;
    int calls = 0;
    model->parseRedemptionHistory(parsed(json), [&](auto, auto refused) {
      failure = refused;
      ++calls;
    });
    EXPECT_EQ(calls, 1) << json;
    return failure;
  };
  EXPECT_FALSE(run(R"({"success": true, "data": {"redemptionList": [{"cashValue": 1}]}})"));
  EXPECT_EQ(model->dataSource.size(), 1u);
  EXPECT_TRUE(run(R"({"success": "true", "data": {"redemptionList": [{"cashValue": 1}]}})"));
  EXPECT_TRUE(model->dataSource.empty());
  EXPECT_FALSE(run(R"({"success": true, "data": {"redemptionList": []}})"));
  EXPECT_FALSE(run(R"({"success": true})"));
  EXPECT_TRUE(model->dataSource.empty());

  model->startDate = model->startDate.addingTimeInterval(-86400);
  EXPECT_TRUE(model->hasDateRangeChanged());
  EXPECT_FALSE(model->hasDateRangeChanged());
}

}  // namespace
}  // namespace apptest::rewardshistorydata
