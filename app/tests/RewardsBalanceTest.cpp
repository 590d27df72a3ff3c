// The rewards balance read from the web service's answer: the milestone values the app derives
// (division toward zero, the percentage cut in single precision), the answers refused with the
// last balance kept, and the points and money texts of the rewards screens.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "rewards/RewardsBalance.h"
#include "rewards/RewardsFormatting.h"

namespace apptest::rewardsbalance {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::RewardsBalanceInfo;
using vantaline::RewardsBalanceViewModel;

Dictionary answer(Value balance, Value points, Value cash, std::optional<Value> currency = "USD") {
  Dictionary calculation{{"cashValue", cash}, {"points", points}};
  if (currency)
    calculation.set("currency", *currency);
  return Dictionary{
      {"success", true},
      {"data", Dictionary{{"balance", balance}, {"rewardsCalculation", Value(calculation)}}}};
}

Dictionary parsed(const std::string& json) {
  auto value = platform::Json::parse(json);
  EXPECT_TRUE(value && value->isDictionary()) << json;
  return value && value->isDictionary() ? *value->asDictionary() : Dictionary{};
}

struct Outcome {
  std::optional<RewardsBalanceInfo> info;
  std::optional<Dictionary> refused;
  int calls = 0;
};

Outcome parse(RewardsBalanceViewModel& model, const Dictionary& response) {
  Outcome outcome;
  model.parseBalance(response, [&](auto info, auto refused) {
    outcome.info = info;
    outcome.refused = refused;
    ++outcome.calls;
  });
  return outcome;
}

TEST(RewardsBalanceTest, TheMilestoneValuesComeFromADivisionTowardZero) {
  const struct {
    int64_t balance, points, cash;
    int64_t pending, worth, percent;
  } cases[] = {
      {12345, 5000, 5, 2655, 10, 46},  // 46.9 cut to 46
      {10000, 5000, 5, 5000, 10, 0},   // an exact multiple
      {1200, 5000, 5, 3800, 0, 24},    // below one milestone
      {-1200, 5000, 5, 6200, 0, -24},  // the remainder takes the balance's sign
      {0, 5000, 5, 5000, 0, 0},
  };
  for (const auto& c : cases) {
    RewardsBalanceViewModel model;
    auto outcome = parse(model, answer(c.balance, c.points, c.cash));
    ASSERT_TRUE(outcome.info) << c.balance;
    EXPECT_FALSE(outcome.refused);
    EXPECT_EQ(outcome.calls, 1);
    const RewardsBalanceInfo expected{c.balance, c.cash,  c.points, "USD",
                                      c.pending, c.worth, c.percent};
    EXPECT_EQ(*outcome.info, expected) << c.balance;
    EXPECT_EQ(model.dataSource, expected) << c.balance;
  }
}

TEST(RewardsBalanceTest, AMissingOrNonTextCurrencyIsTheEmptyText) {
  for (const std::optional<Value>& currency : {std::optional<Value>(), std::optional<Value>(7)}) {
    RewardsBalanceViewModel model;
    auto outcome = parse(model, answer(12345, 5000, 5, currency));
    ASSERT_TRUE(outcome.info);
    EXPECT_EQ(outcome.info->currency, "");
    EXPECT_EQ(outcome.info->pendingPointsForMilestone, 2655);
  }
  // Whole numbers written with a zero fraction are whole numbers.
  RewardsBalanceViewModel model;
  auto outcome = parse(model, parsed(R"({"success": true, "data": {"balance": 12345.0,
      "rewardsCalculation": {"cashValue": 5, "points": 5000, "currency": "EUR"}}})"));
  ASSERT_TRUE(outcome.info);
  EXPECT_EQ(outcome.info->rewardsBalance, 12345);
}

TEST(RewardsBalanceTest, AnAnswerWithoutAUsableBalanceIsRefusedAndTheLastBalanceKept) {
  const struct {
    const char* name;
    Dictionary response;
  } cases[] = {
      {"empty", Dictionary{}},
      {"success as text", parsed(R"({"success": "true", "data": {"balance": 1,
           "rewardsCalculation": {"cashValue": 5, "points": 5000}}})")},
      {"success false", parsed(R"({"success": false, "errorCode": "NO_INTERNET_CONNECTION"})")},
      {"no data", parsed(R"({"success": true})")},
      {"data not an object", parsed(R"({"success": true, "data": [1]})")},
      {"no calculation", parsed(R"({"success": true, "data": {"balance": 1}})")},
      {"no balance", parsed(R"({"success": true, "data": {"rewardsCalculation": {"cashValue": 5,
           "points": 5000}}})")},
      {"fractional balance", answer(12345.5, 5000, 5)},
      {"balance as text", answer("12345", 5000, 5)},
      {"fractional cash", answer(12345, 5000, 2.5)},
      {"no points", parsed(R"({"success": true, "data": {"balance": 1,
           "rewardsCalculation": {"cashValue": 5}}})")},
      {"points 0", answer(12345, 0, 5)},
      {"worth beyond 64 bits", answer(INT64_MAX, 1, 2)},
      {"balance beyond 64 bits", parsed(R"({"success": true, "data": {"balance":
           18446744073709551615, "rewardsCalculation": {"cashValue": 5, "points": 5000}}})")},
  };
  RewardsBalanceViewModel model;
  ASSERT_TRUE(parse(model, answer(12345, 5000, 5)).info);
  const RewardsBalanceInfo before = model.dataSource;
  for (const auto& c : cases) {
    auto outcome = parse(model, c.response);
    EXPECT_EQ(outcome.calls, 1) << c.name;
    EXPECT_FALSE(outcome.info) << c.name;
    ASSERT_TRUE(outcome.refused) << c.name;
    EXPECT_EQ(*outcome.refused, c.response) << c.name;
    EXPECT_EQ(model.dataSource, before) << c.name;
  }
}

TEST(RewardsBalanceTest, PointsAreGroupedAndMoneyIsTheSymbolWithPlainDigits) {
  EXPECT_EQ(vantaline::rewardsPointsText(1234567), "1,234,567");
  EXPECT_EQ(vantaline::rewardsPointsText(2655), "2,655");
  EXPECT_EQ(vantaline::rewardsPointsText(-1200), "-1,200");
  EXPECT_EQ(vantaline::rewardsPointsText(0), "0");
  const struct {
    const char* code;
    const char* money;
  } cases[] = {{"USD", "$1250"}, {"EUR", "\u20AC1250"}, {"", "$1250"}, {"XQQ", "$1250"}};
  for (const auto& c : cases)
    EXPECT_EQ(vantaline::rewardsMoneyText(c.code, 1250), c.money) << c.code;
}

}  // namespace
}  // namespace apptest::rewardsbalance
