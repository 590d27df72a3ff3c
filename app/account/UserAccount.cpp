#include "account/UserAccount.h"

#include "account/UserProfile.h"
#include "account/UserProfileManager.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

UserAccount UserAccount::currentUser(bool withProfile) {
  UserAccount account;
  account.email = UserProfileManager::currentUserEmail();
  if (!withProfile)
    return account;
  auto profile = UserProfile::fetch(account.email);
  if (!profile)
    return account;
  account.email = profile->emailAddress();
  if (!profile->state().empty())
    account.selectedState = profile->state();
  account.optinStatus = profile->optIn();
  account.cloudOpt = profile->cloudOpt();
  if (auto countries = RegionSettingsManager::shared().sortedCountryList())
    account.countries = *countries;
  return account;
}

}  // namespace vantaline
