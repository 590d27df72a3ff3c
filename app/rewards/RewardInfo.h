// RewardInfo: one reward category line of the rewards screens, and the look of its category
// (image, colour, category name and the name of the tracked measurement) read from the bundled
// list "RewardHistoryItems".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantaline {

struct RewardHistoryItem {
  std::string id;
  std::string image;
  std::string color;
  std::string categoryName;
  std::string progressTrackedName;
  friend bool operator==(const RewardHistoryItem&, const RewardHistoryItem&) = default;
};

struct RewardInfo {
  static constexpr const char* historyItemsResource = "RewardHistoryItems";

  std::string category;
  int64_t timesMeasured = 0;
  int64_t points = 0;
  double percentage = 0;
  std::optional<RewardHistoryItem> rewardHistoryItem = {};

  // The look of the category: the last full entry whose "id" is the category; without one, the
  // last entry of the list (when full) with the category as its id; none for a missing, malformed
  // or empty list.
  std::optional<RewardHistoryItem> historyItem() const;
};

}  // namespace vantaline
