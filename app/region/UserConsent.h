// UserConsent: one consent purpose with the user's consent as the consent-management client
// reports it (status true for the client's value 1).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "region/OneTrustData.h"

namespace vantaline {

struct UserConsent {
  OneTrustPurpose purpose;
  bool status = false;

  const std::string& purposeId() const { return purpose.id; }
  // The purpose's feature tags (OneTrustPurpose::featureTags).
  std::vector<std::string> featureTags() const { return purpose.featureTags(); }
  // One of the tags equals the name exactly.
  bool governs(std::string_view feature) const { return purpose.hasTag(feature); }
};

}  // namespace vantaline
