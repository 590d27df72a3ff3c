/*
 * Turns the web service's reward history into the rows and the one-time summary the earnings list
 * shows. The constructor sets a starting range, needsNewSearch() tells whether the range has
 * changed, fetchEarnings() asks for it and parseEarnings() rebuilds the lists from the answer.
 * Rows are stored by the isMonthly argument, while currentRows() and the placeholder go by
 * historyType, so both must name the same mode for a search to show its result.
 */
#include "rewards/HistoryRewardsEarnings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/AppLanguage.h"
#include "network/ContentRequestTypes.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "rewards/RewardsRequests.h"
#include "rewards/RewardsValues.h"
#include "ui/DateHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"

namespace vantaline {

namespace {

using platform::Calendar;
using platform::Date;
using platform::Dictionary;
using Component = platform::Calendar::Component;

// A date the calendar cannot compute becomes now, so callers need no empty case.
Date adding(Component component, int value, Date date) {
  return Calendar::current().dateByAdding(component, value, date).value_or(Date::now());
}

OneTimeAndWeeklyRewardsInfo titledEmptyInfo(const std::string& key) {
  OneTimeAndWeeklyRewardsInfo info;
  info.title = localized(key);
  return info;
}

}  // namespace

// On 20 June 2024 the range starts on 13 June and the chosen month is January 2024. The remembered
// search starts seven months back, not seven days, so the first needsNewSearch() returns true even
// if the dates are untouched.
HistoryRewardsEarningsViewModel::HistoryRewardsEarningsViewModel() {
  const Date now = Date::now();
  startDate = adding(Component::day, calculateDay, now);
  endDate = now;
  const Date firstMonth = adding(Component::month, calculateMonth, now);
  selectedMonth = formattedDate(firstMonth, "MMMM", appLocalizedLanguage()) + ", " +
                  formattedDate(firstMonth, "yyyy", platform::Locale::current().identifier());
  previousSearchedStartDate = adding(Component::month, -7, now);
  previousSearchedEndDate = now;
}

// Returns a reference into the model: parseEarnings() clears and refills these lists, so do not
// keep a row or iterator across a fetch.
const std::vector<EarningsInfo>& HistoryRewardsEarningsViewModel::currentRows() const {
  return historyType == HistoryType::monthly ? monthlyHistoryDataSource : dailyHistoryDataSource;
}

void HistoryRewardsEarningsViewModel::fetchEarnings(bool isMonthly, Completion completion) {
  // The range is widened to whole days and sent in milliseconds, so two dates on the same day
  // still cover that day.
  const double from =
      static_cast<double>(rewardsvalues::roundedMilliseconds(startOfDay(startDate)));
  const double to = static_cast<double>(rewardsvalues::roundedMilliseconds(endOfDay(endDate)));
  sendRewardsRequest(
      RewardHistoryRequestType::rewardHistory(!isMonthly, isMonthly, from, to),
      [weak = weak_from_this(), isMonthly,
       completion = std::move(completion)](const Dictionary& answer) {
        if (auto self = weak.lock())
          self->parseEarnings(answer, isMonthly, completion);
      },
      performer);
}

// Count 3 with 5 required gives "3/5"; a required count of 0 or none gives "3"; a missing count
// gives "0/5".
std::string HistoryRewardsEarningsViewModel::timesMeasuredText(const Dictionary& category) {
  std::string text = rewardsvalues::wholeNumberText(category["measurementCount"], "0");
  auto required = rewardsvalues::wholeNumber(category["measurementRequiredCount"]);
  if (required && *required != 0)
    text += "/" + std::to_string(*required);
  return text;
}

void HistoryRewardsEarningsViewModel::parseEarnings(const Dictionary& answer,
                                                    bool isMonthly,
                                                    const Completion& completion) {
  const platform::Value success = answer["success"];
  // The type is tested before the value, so a number 1 or a text "true" counts as refused.
  if (!success.isBool() || !success.boolValue()) {
    if (completion)
      completion(std::nullopt, answer);
    return;
  }
  const Dictionary* data = answer["data"].asDictionary();
  if (!data) {
    // Nothing to read: the lists stay as they were, the caller still hears of the answer once.
    if (completion)
      completion(answer, std::nullopt);
    return;
  }
  // Both lists are emptied though only the requested mode is refilled, so the other mode has no
  // rows until it is fetched. This stays below the two early returns, which must leave the old
  // rows in place.
  dailyHistoryDataSource.clear();
  monthlyHistoryDataSource.clear();
  oneTimePointsDataSource = titledEmptyInfo("rewards_one_time_activity");
  // These two keys pick the row list and the maximum for the mode; the loop below reads every row
  // through them.
  rewardsData = isMonthly ? "rewardsMonthly" : "rewardsDaily";
  rewardsMaxPoints = isMonthly ? "monthlyMaxPoints" : "dailyMaxPoints";

  const platform::Array* oneTime = (*data)["rewardsOneTime"].asArray();
  // Only the first entry is read; without a usable one the summary keeps just the title set above.
  if (oneTime && !oneTime->empty() && (*oneTime)[0].isDictionary()) {
    const Dictionary& first = *(*oneTime)[0].asDictionary();
    const Dictionary* map = first["rewardsMap"].asDictionary();
    oneTimePointsDataSource = OneTimeAndWeeklyRewardsInfo::oneTime(
        localized("rewards_one_time_activity"), map ? *map : Dictionary{},
        rewardsvalues::wholeNumberText(first["oneTimeMaxPoints"], defaultStringValue),
        rewardsvalues::wholeNumberText(first["totalPointsEarned"], defaultStringValue));
  }

  const platform::Array* rows = (*data)[*rewardsData].asArray();
  // A list holding anything but rows is no list of rows: the placeholder stands in for it.
  const bool onlyRows = rows && std::all_of(rows->begin(), rows->end(),
                                            [](const auto& row) { return row.isDictionary(); });
  // onlyRows is false for a missing list, so the test order keeps rows from being dereferenced
  // when null. The placeholder gives the mode shown one row instead of an empty list.
  if (!onlyRows || rows->empty()) {
    appendPlaceholderRow();
    if (completion)
      completion(answer, std::nullopt);
    return;
  }
  // The bundled table, read once for every category of the answer.
  const RewardHistoryTable table = RewardHistoryTable::load();
  const std::vector<std::string> tableOrder = table.ids();
  // Declared outside the loop, so a row without a text time zone takes the previous row's offset:
  // "19800" followed by a row with none gives 19800 for both.
  int64_t timeZone = 0;
  for (const platform::Value& rowValue : *rows) {
    const Dictionary* row = rowValue.asDictionary();
    if (!row)
      continue;
    const double earned = rewardsvalues::anyNumber((*row)["totalPointsEarned"]).value_or(0);
    const auto maximum = rewardsvalues::anyNumber((*row)[*rewardsMaxPoints]);
    // 45 of 60 gives 75. A missing or zero maximum gives 0 instead of a division by zero, and
    // nothing caps the result: 120 of 100 gives 120.
    const double ratio = maximum && *maximum > 0 ? earned / *maximum * 100.0 : 0.0;

    std::vector<RewardInfo> unordered;
    if (const Dictionary* map = (*row)["rewardsMap"].asDictionary()) {
      for (const auto& [id, value] : *map) {
        const Dictionary* category = value.asDictionary();
        if (!category)
          continue;
        const double points = rewardsvalues::anyNumber((*category)["pointsEarned"]).value_or(0);
        const auto most = rewardsvalues::anyNumber((*category)["maxPoints"]);
        const double share = most && *most > 0 ? points / *most * 100.0 : 0.0;
        RewardInfo info;
        info.category = id;
        info.timesMeasured = timesMeasuredText(*category);
        info.points = rewardsvalues::wholeNumberText((*category)["pointsEarned"], "0");
        // Cut off, whereas the row's own percentage is rounded: 2 of 3 is "66%" for a category but
        // "67%" for the row.
        info.percentage = std::to_string(static_cast<int64_t>(std::trunc(share))) + "%";
        info.rewardHistoryItem = table.lookUp(id);
        unordered.push_back(std::move(info));
      }
    }
    std::vector<RewardInfo> rewards;
    std::vector<bool> taken(unordered.size(), false);
    // Categories follow the bundled table's order, and those it does not know come last in the
    // answer's order. With a table of A, B, C and an answer of C, X, A the result is A, C, X. The
    // taken marks keep a category from being added twice, even if the table repeats an id.
    for (const std::string& id : tableOrder) {
      for (size_t i = 0; i < unordered.size(); ++i) {
        if (!taken[i] && unordered[i].category == id) {
          taken[i] = true;
          rewards.push_back(unordered[i]);
          break;
        }
      }
    }
    for (size_t i = 0; i < unordered.size(); ++i)
      if (!taken[i])
        rewards.push_back(std::move(unordered[i]));

    OneTimeAndWeeklyRewardsInfo weekly;
    const platform::Array* weeks = (*row)["weeklyRewardsData"].asArray();
    if (weeks && !weeks->empty())
      weekly = OneTimeAndWeeklyRewardsInfo::weekly(localized("rewards_weekly_bonus_earnings_label"),
                                                   *weeks);

    const int64_t milliseconds = rewardsvalues::wholeNumber((*row)["date"]).value_or(0);
    EarningsInfo info;
    // Whole-number division drops the milliseconds: 1718000000999 becomes 1718000000 seconds.
    info.measuredTime = Date(static_cast<double>(milliseconds / 1000));
    // Zero and unreadable numbers both become "--". The earned monthly bonus below does not go
    // through this and keeps its "0", which the cell compares against to hide the weekly button.
    auto nonZeroText = [&](const platform::Value& value) {
      auto number = rewardsvalues::wholeNumber(value);
      return number && *number != 0 ? std::to_string(*number) : defaultStringValue;
    };
    info.totalPoints = nonZeroText((*row)["totalPointsEarned"]);
    info.maxPoints = nonZeroText((*row)[*rewardsMaxPoints]);
    info.monthlyBonusMaxPoints = nonZeroText((*row)["totalMonthlyBonusMaxPoints"]);
    info.monthlyBonusEarnedPoints =
        rewardsvalues::wholeNumberText((*row)["totalMonthlyBonusEarnedPoints"], defaultStringValue);
    if (const std::string* zone = (*row)["timeZone"].asString()) {
      timeZone = 0;
      try {
        size_t used = 0;
        const long long parsed = std::stoll(*zone, &used, 10);
        // stoll stops at the first character it cannot use, so the whole text must have been
        // consumed: "19800" is taken, while "+05:30" reads as 5 after three characters and leaves
        // 0. Text without a number, or one too large, throws and also gives 0.
        if (used == zone->size())
          timeZone = parsed;
      } catch (...) {
        timeZone = 0;
      }
    }
    info.percentage = std::to_string(static_cast<int64_t>(std::round(ratio))) + "%";
    info.rewards = std::move(rewards);
    if (isMonthly) {
      info.timeZone = 0;
      info.weeklyRewardData = std::move(weekly);
      info.earningType = HistoryType::monthly;
      monthlyHistoryDataSource.push_back(std::move(info));
    } else {
      info.timeZone = timeZone;
      info.earningType = HistoryType::daily;
      dailyHistoryDataSource.push_back(std::move(info));
    }
  }
  if (completion)
    completion(answer, std::nullopt);
}

// Leaves the categories, maximum and bonus texts empty: the row opens to a list of no height, and
// the cell hides the weekly button as there are no weeks.
void HistoryRewardsEarningsViewModel::appendPlaceholderRow() {
  EarningsInfo row;
  row.measuredTime = Date::now();
  // "Now" is shown as the phone's today, not as the day in GMT.
  row.timeZone = platform::TimeZone::current().secondsFromGMT(row.measuredTime);
  row.percentage = defaultStringValue;
  row.totalPoints = defaultStringValue;
  row.weeklyRewardData = titledEmptyInfo("rewards_weekly_bonus_earnings_label");
  row.earningType = historyType;
  (historyType == HistoryType::monthly ? monthlyHistoryDataSource : dailyHistoryDataSource)
      .push_back(std::move(row));
}

// Asking also records the range, before any answer has come, so call it once per search: a second
// call with the same dates returns false.
bool HistoryRewardsEarningsViewModel::needsNewSearch() {
  if (rewardsvalues::roundedMilliseconds(previousSearchedStartDate) ==
          rewardsvalues::roundedMilliseconds(startDate) &&
      rewardsvalues::roundedMilliseconds(previousSearchedEndDate) ==
          rewardsvalues::roundedMilliseconds(endDate))
    return false;
  previousSearchedEndDate = endDate;
  previousSearchedStartDate = startDate;
  return true;
}

std::string HistoryRewardsEarningsViewModel::monthText(Date date) const {
  return monthYearText(date);
}

Date HistoryRewardsEarningsViewModel::date(const std::string& text) const {
  // The month chosen in the picker, kept as "MMMM, yyyy" (not shown as it is). The picker names
  // the months in the phone's region format, which may differ from the app's language.
  const int offset = platform::TimeZone::current().secondsFromGMT();
  if (auto date = parseDate(text, "MMMM, yyyy", appLocalizedLanguage(), offset))
    return *date;
  // Reached when the app language cannot read the month name, as with "März, 2024" in an English
  // app on a phone set to a German region.
  return parseDate(text, "MMMM, yyyy", platform::Locale::current().identifier(), offset)
      .value_or(Date::now());
}

}  // namespace vantaline
