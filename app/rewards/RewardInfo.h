// RewardInfo: one category row of the rewards earnings (how often the user measured, the points
// earned and the share of the category's maximum reached, all as display text), and the look of
// its category (image, colour, category name and the name of the tracked measurement) read from
// the bundled list "RewardHistoryItems". The two small view models the earnings panels hold.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "rewards/OneTimeAndWeeklyRewardsInfo.h"

namespace vantaline {

struct RewardHistoryItem {
  std::string id;
  std::string image;
  // Six hex digits, with or without a leading "#".
  std::string color;
  // Localisation keys; the second's text is a format with one text placeholder (the count).
  std::string categoryName;
  std::string progressTrackedName;
  friend bool operator==(const RewardHistoryItem&, const RewardHistoryItem&) = default;
};

struct RewardInfo {
  static constexpr const char* historyItemsResource = "RewardHistoryItems";

  std::string category;
  std::string timesMeasured = {};
  // The decimal digits of a whole number, or "--" for no value.
  std::string points = {};
  // Text whose leading number is the percentage ("46%").
  std::string percentage = {};
  std::optional<RewardHistoryItem> rewardHistoryItem = {};

  // The look of the category, read from the bundle on every call: the last full entry whose "id"
  // is the category; without one, the last entry of the list (when full) with the category as its
  // id; none for a missing, malformed or empty list.
  std::optional<RewardHistoryItem> lookUpHistoryItem() const;
};

// The bundled list read once, for a reader that looks up many categories.
class RewardHistoryTable {
 public:
  static RewardHistoryTable load();
  // As RewardInfo::lookUpHistoryItem() answers for the category.
  std::optional<RewardHistoryItem> lookUp(const std::string& category) const;
  // As rewardHistoryItemIds() answers.
  std::vector<std::string> ids() const;

 private:
  std::optional<platform::Value> list_;
};

// The "id" of every entry of the list in order (entries without one left out); empty for a
// missing or malformed list. The earnings history orders its category lines by it.
std::vector<std::string> rewardHistoryItemIds();

// The rows of the earnings panel.
class EarningRewardsViewModel {
 public:
  std::vector<RewardInfo> dataSource;
};

// The bonus group of the earnings panel and the bonus pop-up.
class RewardsEarningViewModel {
 public:
  OneTimeAndWeeklyRewardsInfo model;
};

}  // namespace vantaline
