// The tab filter strategies: each guards the one menu entry whose id equals its featureKey and
// keeps every other entry. A menu entry is shown only when every strategy keeps it. They hold no
// state besides their key.
#pragma once

#include <string>

#include "tabs/MenuAvailability.h"

namespace vantaline {

struct Menu;
using TabAvailabilityFlags = MenuAvailability;

// The flag that stands for a feature key (exact comparison): "IDEAS", "REWARDS", "MEDICATION",
// "PREMIUM_REPORTS", "INSIGHTS" (the region's insight feature), "CARE_TEAM", "HEART_EDUCATION",
// "SHOP", "SIVARO", "AFIB_REPORT"; false for any other key.
bool tabFeatureFlag(const std::string& featureKey, const TabAvailabilityFlags& flags);

class TabBarFilterStrategy {
 public:
  explicit TabBarFilterStrategy(std::string featureKey) : featureKey(std::move(featureKey)) {}
  virtual ~TabBarFilterStrategy() = default;

  // True for an entry of another id (exact comparison); for its own entry, the class's rule.
  bool isAvailable(const Menu& menu, const TabAvailabilityFlags& flags) const;

  const std::string featureKey;

 protected:
  virtual bool keepsOwnEntry(const TabAvailabilityFlags& flags) const = 0;
};

// Rewards offered to the user (always to one who keeps no data in the cloud) and enabled by the
// region.
class RewardsFeatureAvailabilityStrategy : public TabBarFilterStrategy {
 public:
  using TabBarFilterStrategy::TabBarFilterStrategy;

 protected:
  bool keepsOwnEntry(const TabAvailabilityFlags& flags) const override;
};

// A premium feature: kept for a user who is neither a cloud nor a full-offline user, otherwise
// by the key's own flag.
class PremiumFeatureAvailabilityStrategy : public TabBarFilterStrategy {
 public:
  using TabBarFilterStrategy::TabBarFilterStrategy;

 protected:
  bool keepsOwnEntry(const TabAvailabilityFlags& flags) const override;
};

// Cloud user, not full-offline, heart education enabled.
class HeartFeatureAvailabilityStrategy : public TabBarFilterStrategy {
 public:
  using TabBarFilterStrategy::TabBarFilterStrategy;

 protected:
  bool keepsOwnEntry(const TabAvailabilityFlags& flags) const override;
};

// An "EU" country that is not full-offline, with the cardiogram offered.
class SivaroFeatureAvailabilityStrategy : public TabBarFilterStrategy {
 public:
  using TabBarFilterStrategy::TabBarFilterStrategy;

 protected:
  bool keepsOwnEntry(const TabAvailabilityFlags& flags) const override;
};

// Cloud user with the idea feature offered.
class IdeaFeatureAvailabilityStrategy : public TabBarFilterStrategy {
 public:
  using TabBarFilterStrategy::TabBarFilterStrategy;

 protected:
  bool keepsOwnEntry(const TabAvailabilityFlags& flags) const override;
};

// The shop offered.
class ShopSignalFeatureAvailabilityStrategy : public TabBarFilterStrategy {
 public:
  using TabBarFilterStrategy::TabBarFilterStrategy;

 protected:
  bool keepsOwnEntry(const TabAvailabilityFlags& flags) const override;
};

// The AFib report offered.
class AfibReportFeatureAvailabilityStrategy : public TabBarFilterStrategy {
 public:
  using TabBarFilterStrategy::TabBarFilterStrategy;

 protected:
  bool keepsOwnEntry(const TabAvailabilityFlags& flags) const override;
};

}  // namespace vantaline
