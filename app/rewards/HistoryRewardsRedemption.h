// The data of the redemption history: one row per redemption (RedemptionInfo, its values as
// display texts) and the view model of the redemption list, which holds the range, tells whether
// it changed since the last fetch and reads the "/rewards-redemption-history" answer into rows.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/RequestPerformer.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace vantaline {

struct RedemptionInfo {
  // "MMM dd, yyyy" in the app language at the user's offset.
  std::string date;
  // To the cent, at least one digit after the point ("10.0", "3.14"); "--" without a number.
  std::string cashValue;
  // The symbol of the currency code; empty without a code.
  std::string currencyUnits;
  // The plain decimal text of the points; "--" without a number.
  std::string redeemedPoints;
  friend bool operator==(const RedemptionInfo&, const RedemptionInfo&) = default;
};

class HistoryRewardsRedemptionViewModel
    : public std::enable_shared_from_this<HistoryRewardsRedemptionViewModel> {
 public:
  // The rows, or, refused, the whole answer.
  using Completion =
      std::function<void(std::vector<RedemptionInfo>, std::optional<platform::Dictionary>)>;

  HistoryRewardsRedemptionViewModel();

  platform::Date startDate;
  platform::Date endDate;
  platform::Date previousSearchedStartDate;
  platform::Date previousSearchedEndDate;
  std::vector<RedemptionInfo> dataSource;
  // Sends the requests; WebService::create() when none is set.
  std::shared_ptr<RequestPerformer> performer;

  // True when a date differs (to the millisecond) from the last fetched range; it becomes the last.
  bool hasDateRangeChanged();
  // GET "/rewards-redemption-history" from the start of the start's day to the end of the end's
  // day; the answer goes to parseRedemptionHistory. Held by a shared pointer.
  void fetchRedemptionHistory(platform::Date start, platform::Date end, Completion completion);
  // Empties dataSource, then reads the answer's rows into it.
  void parseRedemptionHistory(const platform::Dictionary& answer, const Completion& completion);

  // The row of one element of "redemptionList", the date at that offset from GMT.
  static RedemptionInfo redemption(const platform::Dictionary& element, int secondsFromGMT);
};

// The shortest decimal text that reads back as the value, with at least one digit after the point
// when `withFraction` ("10.0"); else without a fraction for a whole value ("150", "12.5").
std::string shortestDecimalText(double value, bool withFraction);

}  // namespace vantaline
