// CareTeamManager: the care team's one instance. It gives the send-report and add-member screens
// the report features the service offers, and lets the tab bar keep the user on the care-team
// screen while that screen has unsaved edits. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "data/CareTeamRecords.h"

namespace vantaline {

class CareTeamManager {
 public:
  static CareTeamManager& shared();

  // The stored features whose "enabled" is the integer 1, in stored order.
  std::vector<CareTeamSupportedFeature> enabledSupportedFeatures() const;

  // The tick of the enabled feature at `row`: its stored `active` becomes 1 when it was 0, else
  // 0, in one silent write. `nothing` without such a feature, `failed` when the database does not
  // open or the write fails (logged).
  enum class Toggle { toggled, nothing, failed };
  Toggle toggleEnabledFeature(size_t row) const;

  // True when the screen on top of the key window is the care-team screen and its view model has
  // unsaved changes; it then posts "careTeamUnsavedPopup" (no object, no user info) so that the
  // screen offers to save. False otherwise, posting nothing.
  bool hasUnsavedCareTeamChanges() const;
};

}  // namespace vantaline
