// The care-team form for adding members who receive the user's reports: the members being entered,
// the report frequency, and the report features a member can receive (CareTeamSupportedFeature,
// the stored list the care-team fetch keeps; its `active` flag is the selection).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CareTeamRecords.h"

namespace vantaline {

class AddCareTeamMemberViewModel {
 public:
  // One empty member row, no frequency, and the stored features in the database's order (each
  // stored again with its own `active` value, without notifying observers). A database that
  // cannot be opened or read gives an empty feature list, logged.
  AddCareTeamMemberViewModel();

  std::optional<std::vector<std::shared_ptr<MemberInfo>>> careTeamMembers;
  std::optional<ReportFrequency> reportFrequencyType;
  std::optional<std::vector<CareTeamSupportedFeature>> supportedFeature;
};

}  // namespace vantaline
