/*
 * Turns a stored address template into the URL of the terms page and arranges terms options into
 * groups. The address is edited as plain text in a fixed order and becomes a URL only at the end;
 * version, language and time are read anew on each call, so equal templates can give different
 * results. The list functions keep no state: joining and grouping return new vectors that share
 * the option objects with their input, while sorting reorders the caller's vector in place.
 */
#include "account/TermsPage.h"

#include <algorithm>
#include <cmath>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/TextCase.h"
#include "platform/net/ParameterEncoding.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettingsManager.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace termspage {

// The position moves past each inserted value, so a value containing the placeholder cannot cause
// an endless loop. The placeholder must not be empty; an empty value simply removes it.
void replaceEvery(std::string& text, const std::string& placeholder, const std::string& value) {
  size_t at = 0;
  while ((at = text.find(placeholder, at)) != std::string::npos) {
    text.replace(at, placeholder.size(), value);
    at += value.size();
  }
}

}  // namespace termspage

std::optional<platform::net::URL> termsPageURL(const std::string& templateAddress,
                                               bool useLatestPolicyVersion,
                                               RegionSettingsManager& regionSettingsManager) {
  const std::string language = policyPageLanguage(regionSettingsManager);
  const std::string version =
      useLatestPolicyVersion ? UserProfileManager::latestPolicyVersion() : savedPolicyVersion();
  std::string address = templateAddress;
  // The version and the language come from the service and the phone: encoded, they stay one
  // part of the address.
  termspage::replaceEvery(address, "TERMS_VERSION", platform::net::percentEncoded(version));
  // Has to run before the "APP" step, which would otherwise turn "APP_LOCALE" into "TDM_LOCALE"
  // and leave no place for the language.
  termspage::replaceEvery(address, "APP_LOCALE",
                          platform::net::percentEncoded(platform::lowercased(language)));
  termspage::replaceEvery(address, "APP", "TDM");
  if (!platform::net::URL::parse(address))
    return std::nullopt;
  size_t fragment = address.find('#');
  size_t query = address.find('?');
  // A '?' behind the '#' belongs to the fragment and starts no query, so "page#a?b" gets no
  // timestamp.
  if (query != std::string::npos && (fragment == std::string::npos || query < fragment)) {
    std::string stamp = "timestamp=" + std::to_string(static_cast<int64_t>(std::trunc(
                                           platform::Clock::now().timeIntervalSince1970)));
    size_t end = fragment == std::string::npos ? address.size() : fragment;
    // The stamp goes in front of the fragment: "p?a=1#top" becomes "p?a=1&timestamp=...#top". When
    // nothing follows the '?', as in "p?", end equals query + 1 and the "&" is left out.
    address.insert(end, end == query + 1 ? stamp : "&" + stamp);
  }
  return platform::net::URL::parse(address);
}

std::vector<std::shared_ptr<TermsInfo>> joinedTermsInfoLists(
    const std::vector<std::vector<std::shared_ptr<TermsInfo>>>& lists) {
  std::vector<std::shared_ptr<TermsInfo>> joined;
  for (const auto& list : lists)
    joined.insert(joined.end(), list.begin(), list.end());
  return joined;
}

std::vector<std::shared_ptr<TermsGroup>> termsGroups(
    const std::map<bool, std::vector<std::shared_ptr<TermsInfo>>>& byMandatory) {
  std::vector<std::shared_ptr<TermsGroup>> groups;
  // A map with bool keys runs from false to true, so the optional group comes out first;
  // sortMandatoryTermsGroupsFirst turns that round. An entry with an empty list still yields a
  // group.
  for (const auto& [mandatory, list] : byMandatory) {
    auto group = std::make_shared<TermsGroup>();
    group->type =
        mandatory ? TermsGroup::TermsGroupType::mandatory : TermsGroup::TermsGroupType::optional;
    group->termsInfoList = list;
    groups.push_back(group);
  }
  return groups;
}

void sortMandatoryTermsGroupsFirst(std::vector<std::shared_ptr<TermsGroup>>& groups) {
  // Two groups of the same kind compare as equal, and the stable sort keeps their order: optional
  // A, mandatory B, optional C, mandatory D become B, D, A, C.
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
    return a->type == TermsGroup::TermsGroupType::mandatory &&
           b->type != TermsGroup::TermsGroupType::mandatory;
  });
}

}  // namespace vantaline
