// The data of the earnings history: the rows of one day or one month (EarningsInfo), and the view
// model of the earnings list, which holds the mode, the range and the chosen month, asks the web
// service for the "/rewards-history" answer of the range and reads it into one row list per mode
// and the one-time points summary.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/RequestPerformer.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "rewards/OneTimeAndWeeklyRewardsInfo.h"
#include "rewards/RewardInfo.h"

namespace vantaline {

enum class HistoryType { daily, monthly };

struct EarningsInfo {
  platform::Date measuredTime;
  // Seconds east of GMT the date is shown in: the daily row's own, 0 for monthly rows.
  int64_t timeZone = 0;
  std::string percentage;
  std::string totalPoints;
  std::string maxPoints;
  std::vector<RewardInfo> rewards;
  std::string monthlyBonusEarnedPoints;
  std::string monthlyBonusMaxPoints;
  OneTimeAndWeeklyRewardsInfo weeklyRewardData;
  HistoryType earningType = HistoryType::daily;
};

class HistoryRewardsEarningsViewModel
    : public std::enable_shared_from_this<HistoryRewardsEarningsViewModel> {
 public:
  // The answer on success, else the answer as the failure.
  using Completion =
      std::function<void(std::optional<platform::Dictionary>, std::optional<platform::Dictionary>)>;

  HistoryRewardsEarningsViewModel();

  HistoryType historyType = HistoryType::daily;
  platform::Date startDate;
  platform::Date endDate;
  // "MMMM, yyyy".
  std::string selectedMonth;
  bool isDailyViewHide = true;
  bool isMonthlyViewHide = true;
  std::vector<EarningsInfo> monthlyHistoryDataSource;
  std::vector<EarningsInfo> dailyHistoryDataSource;
  OneTimeAndWeeklyRewardsInfo oneTimePointsDataSource;
  std::optional<std::string> rewardsData;
  std::optional<std::string> rewardsMaxPoints;
  int calculateMonth = -5;
  int calculateDay = -7;
  bool isMonthlySelected = false;
  std::string defaultStringValue = "--";
  platform::Date previousSearchedStartDate;
  platform::Date previousSearchedEndDate;
  // Sends the requests; WebService::create() when none is set.
  std::shared_ptr<RequestPerformer> performer;

  // The rows of the mode shown.
  const std::vector<EarningsInfo>& currentRows() const;

  // GET "/rewards-history" from the start of startDate's day to the end of endDate's day; the
  // answer goes to parseEarnings. Held by a shared pointer; a model gone meanwhile calls nothing.
  void fetchEarnings(bool isMonthly, Completion completion);
  // Reads an answer in the given mode. Refused ("success" not the Bool true): the completion
  // gets it as failure and nothing changes. Accepted without a "data" object: the completion
  // gets it and nothing changes. Otherwise both lists and the summary are replaced.
  void parseEarnings(const platform::Dictionary& answer,
                     bool isMonthly,
                     const Completion& completion);
  // True when a date differs (to the millisecond) from the last search; it becomes the last.
  bool needsNewSearch();
  // "MMMM, yyyy" in the app language; a text that does not read gives now.
  platform::Date date(const std::string& monthText) const;
  std::string monthText(platform::Date date) const;
  void appendPlaceholderRow();

  // "count" or "count/required" of a category object.
  static std::string timesMeasuredText(const platform::Dictionary& category);
};

}  // namespace vantaline
