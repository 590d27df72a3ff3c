// The terms page address and the terms groups of the terms screen. termsPageURL fills the
// placeholders of a stored page address: every "TERMS_VERSION" becomes the policy version (the
// profile's latest, or the saved one), then every "APP_LOCALE" the policy page language in lower
// case, then every remaining "APP" (also inside words) the product code "TDM"; an address with a
// query part gets the query item "timestamp" (whole seconds since 1970, now) after its own.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "legal/TermsGroup.h"
#include "platform/net/URL.h"

namespace vantaline {

class RegionSettingsManager;

// nullopt when the filled address is no URL.
std::optional<platform::net::URL> termsPageURL(const std::string& templateAddress,
                                               bool useLatestPolicyVersion,
                                               RegionSettingsManager& regionSettingsManager);
// The lists one after the other, each in its order.
std::vector<std::shared_ptr<TermsInfo>> joinedTermsInfoLists(
    const std::vector<std::vector<std::shared_ptr<TermsInfo>>>& lists);
// One new group per entry: mandatory for true, optional for false, no title or description.
std::vector<std::shared_ptr<TermsGroup>> termsGroups(
    const std::map<bool, std::vector<std::shared_ptr<TermsInfo>>>& byMandatory);
// Mandatory groups first, each part in its previous order.
void sortMandatoryTermsGroupsFirst(std::vector<std::shared_ptr<TermsGroup>>& groups);

}  // namespace vantaline
