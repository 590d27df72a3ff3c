// The rewards introduction's data: the records the "/rewards-onboarding" answer is read into, the
// page view model the carousel's pages share, its fetch, and the bundled category picture table
// "RewardsIntroItems". A record starts with every field empty and takes from its JSON object only
// the keys whose value has the field's type (a whole number for the integers).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/RequestPerformer.h"
#include "platform/foundation/Value.h"

namespace vantaline {

// What one reward step is worth.
class RewardsBenefitUnderstanding {
 public:
  explicit RewardsBenefitUnderstanding(const platform::Dictionary& dictionary);
  std::string rewardsBenefitsUnderstandingCountry;
  std::string rewardsBenefitsUnderstandingCurrency;
  int64_t rewardsBenefitsUnderstandingCashValue = 0;
  int64_t rewardsBenefitsUnderstandingPoints = 0;
};

// One starting-points item.
class RewardsBenefitsIntroductoryPoints {
 public:
  explicit RewardsBenefitsIntroductoryPoints(const platform::Dictionary& dictionary);
  int64_t rewardBenefitsIntroductoryPointsKey = 0;
  std::string rewardBenefitsIntroductoryPointsMessage;
  int64_t rewardBenefitsIntroductoryPoints = 0;
};

// One way of earning points inside a category.
class RewardsHowToEarnMeasuring {
 public:
  explicit RewardsHowToEarnMeasuring(const platform::Dictionary& dictionary);
  int64_t rewardsHowToEarnMeasuringKey = 0;
  std::string rewardsHowToEarnMeasuringTitle;
  int64_t rewardsHowToEarnMeasuringPoints = 0;
};

// One earning category; `category` is the key it stands under in the answer's "earnMore".
class RewardsBenefitsHowToEarn {
 public:
  RewardsBenefitsHowToEarn(const platform::Dictionary& dictionary, std::string category);
  std::string rewardsBenefitsHowToEarnCategory;
  std::string rewardsBenefitsHowToEarnTitle;
  std::string rewardsBenefitsHowToEarnHeader;
  std::string rewardsBenefitsHowToEarnFooter;
  std::vector<std::shared_ptr<RewardsHowToEarnMeasuring>> rewardsHowToEarnMeasuringList;

  // The rows of the bundled "RewardsIntroItems" table, read afresh; empty when the table is
  // missing or is not a list of text-to-text rows.
  static std::vector<std::map<std::string, std::string>> rewardsIntroItems();
  // The picture of the category: the "image" of the first row whose "category" is the key in
  // lower case; "Rewards_Star" without one.
  std::string imageName() const;
};

// What the introduction's pages share.
class RewardsBenefitsPageViewModel
    : public std::enable_shared_from_this<RewardsBenefitsPageViewModel> {
 public:
  std::string rewardsBenefitUnderstandingInfoMessage;
  std::string rewardsBenefitUnderstandingPoint;
  std::string rewardsBenefitUnderstandingCashSymbol;
  std::string rewardsBenefitUnderstandingCashValue;
  std::vector<std::shared_ptr<RewardsBenefitsIntroductoryPoints>>
      rewardsBenefitsIntroductoryPointsList;
  std::vector<std::shared_ptr<RewardsBenefitsHowToEarn>> rewardsBenefitsHowToEarnList;
  // The expanded row of the category table (a position); -1 for none.
  int64_t expandedCellIndex = -1;
  // Once loaded, the pages open on the one of how to earn more.
  bool shouldShowHowToEarnMorePage = false;
  // Sends the requests (WebService::create() when none is set).
  std::shared_ptr<RequestPerformer> performer;

  // Fetches the introduction in the app's language (a model held by a shared pointer; one gone
  // before the answer arrives reads nothing and calls nothing); the completion (main queue) gets
  // nothing
  // when the model was filled, the whole answer when it was refused ("success" not the Bool true
  // or "data" not an object), in which case the model keeps what it held.
  void fetchRewardsBenefitsIntroduction(
      std::function<void(std::optional<platform::Dictionary>)> completion);
  // Reads an answer's "data" in place: the explanatory text and the reward step only overwrite,
  // the two lists are rebuilt from empty.
  void parseRewardsBenefitsIntroduction(const platform::Dictionary& data);
  // The starting points summed, as decimal text; a sum beyond 64 bits stops at the largest (or
  // smallest) number.
  std::string totalIntroductoryPoints() const;
};

// A points text of the pages: the decimal text read back as an integer (0 when it is none),
// grouped in thousands.
std::string rewardsBenefitsPointsText(const std::string& decimal);

}  // namespace vantaline
