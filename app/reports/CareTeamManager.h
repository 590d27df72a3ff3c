// CareTeamManager: the care team's one instance. It gives the send-report and add-member screens
// the report features the service offers, and lets the tab bar keep the user on the care-team
// screen while that screen has unsaved edits. Main thread only.
#pragma once

#include <vector>

#include "data/CareTeamRecords.h"

namespace vantaline {

class CareTeamManager {
 public:
  static CareTeamManager& shared();

  // The stored features whose "enabled" is the integer 1, in stored order.
  std::vector<CareTeamSupportedFeature> enabledSupportedFeatures() const;

  // True when the screen on top of the key window is the care-team screen and its view model has
  // unsaved changes; it then posts "careTeamUnsavedPopup" (no object, no user info) so that the
  // screen offers to save. False otherwise, posting nothing.
  bool hasUnsavedCareTeamChanges() const;
};

}  // namespace vantaline
