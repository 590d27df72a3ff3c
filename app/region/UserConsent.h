// UserConsent: one purpose's consent as the consent-management client keeps it: the purpose's
// id, whether consent is given, and the purpose's feature list, whose first entry names the app
// features the purpose governs, comma-separated ("analytics,cloudOpt").
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantaline {

struct UserConsent {
  std::string purposeId;
  bool status = false;
  std::optional<std::vector<std::string>> tdFeature;

  // The feature tags: the first entry of the feature list split at every "," (no trimming);
  // empty without a list.
  std::vector<std::string> featureTags() const;
  // One of the tags equals the name exactly.
  bool governs(const std::string& feature) const;
};

}  // namespace vantaline
