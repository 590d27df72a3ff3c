/*
 * Decides whether a menu entry stays, from the entry's id and the availability flags. isAvailable
 * lets through entries whose id is not the strategy's key and hands its own entry to
 * keepsOwnEntry, where a subclass combines the key's flag, looked up by tabFeatureFlag, with the
 * user's cloud and offline state or the region.
 */
#include "tabs/TabBarFilterStrategy.h"

#include "tabs/Menu.h"

namespace vantaline {

bool tabFeatureFlag(const std::string& featureKey, const TabAvailabilityFlags& flags) {
  if (featureKey == "HEART_EDUCATION")
    return flags.isHeartEducationEnabled;
  if (featureKey == "SHOP")
    return flags.isShopFeatureAvailable;
  if (featureKey == "IDEAS")
    return flags.isIdeaFeatureAvailable;
  if (featureKey == "SIVARO")
    return flags.isCardiogramAvailable;
  if (featureKey == "AFIB_REPORT")
    return flags.isAfibReportAvailable;
  if (featureKey == "REWARDS")
    return flags.isRewardAvailable;
  if (featureKey == "MEDICATION")
    return flags.isMedicationAvailable;
  if (featureKey == "PREMIUM_REPORTS")
    return flags.isPremiumReportAvailable;
  if (featureKey == "INSIGHTS")
    return flags.isInsightFeatureEnabled;
  if (featureKey == "CARE_TEAM")
    return flags.isCareTeamAvailable;
  // An unknown key counts as not offered, so a strategy built on it keeps its entry only where its
  // rule does not need the flag.
  return false;
}

bool TabBarFilterStrategy::isAvailable(const Menu& menu, const TabAvailabilityFlags& flags) const {
  return menu.id != featureKey || keepsOwnEntry(flags);
}

bool RewardsFeatureAvailabilityStrategy::keepsOwnEntry(const TabAvailabilityFlags& flags) const {
  // The region's flag is required in both cases: a user outside the cloud passes with
  // isRewardAvailable false, but not with isRewardsFeatureEnabled false.
  return (tabFeatureFlag(featureKey, flags) || !flags.isCloudUser) && flags.isRewardsFeatureEnabled;
}

bool PremiumFeatureAvailabilityStrategy::keepsOwnEntry(const TabAvailabilityFlags& flags) const {
  // For a full-offline user the first half is false, so the key's flag alone decides, as it does
  // for a cloud user.
  return (!flags.isCloudUser && !flags.isFullOfflineUser) || tabFeatureFlag(featureKey, flags);
}

bool HeartFeatureAvailabilityStrategy::keepsOwnEntry(const TabAvailabilityFlags& flags) const {
  return flags.isCloudUser && !flags.isFullOfflineUser && tabFeatureFlag(featureKey, flags);
}

bool SivaroFeatureAvailabilityStrategy::keepsOwnEntry(const TabAvailabilityFlags& flags) const {
  return flags.isEURegionCountry && tabFeatureFlag(featureKey, flags) &&
         !flags.isEUCountryFullOffline;
}

bool IdeaFeatureAvailabilityStrategy::keepsOwnEntry(const TabAvailabilityFlags& flags) const {
  return flags.isCloudUser && tabFeatureFlag(featureKey, flags);
}

bool ShopSignalFeatureAvailabilityStrategy::keepsOwnEntry(const TabAvailabilityFlags& flags) const {
  return tabFeatureFlag(featureKey, flags);
}

bool AfibReportFeatureAvailabilityStrategy::keepsOwnEntry(const TabAvailabilityFlags& flags) const {
  return tabFeatureFlag(featureKey, flags);
}

}  // namespace vantaline
