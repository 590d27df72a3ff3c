// MenuAvailability: the region and user facts that decide which menu entries are offered, read
// afresh by current() each time a menu list is built (nothing is cached). The tab filter
// strategies read it as their TabAvailabilityFlags.
#pragma once

#include <cstdint>
#include <optional>

namespace vantaline {

struct MenuAvailability {
  // The CloudUser feature reports enabled (false without one).
  bool isCloudUser = false;
  bool isFullOfflineUser = false;
  // ViewManager's flags.
  bool isRewardAvailable = false;
  bool isMedicationAvailable = false;
  bool isPremiumReportAvailable = false;
  bool isInsightAvailable = false;
  bool isCareTeamAvailable = false;
  // The selected region's premium features "INSIGHTS" and "REWARDS".
  bool isInsightFeatureEnabled = false;
  bool isRewardsFeatureEnabled = false;
  bool isHeartEducationEnabled = false;
  // The user default "heartEducationIndex" when it holds an integer.
  std::optional<int64_t> heartEducationIndex;
  // The selected region's display switches.
  bool isCardiogramAvailable = false;
  bool isIdeaFeatureAvailable = false;
  bool isShopFeatureAvailable = false;
  // A ppw-series device was paired (an inactive one counts) and the selected region does not
  // require the pulse-wave consent (no region settings count as not requiring it).
  bool isAfibReportAvailable = false;
  // The selected country's region code is "EU".
  bool isEURegionCountry = false;
  // The selected country, found in the sorted country list, is an "EU" country marked
  // full-offline.
  bool isEUCountryFullOffline = false;

  static MenuAvailability current();
};

}  // namespace vantaline
