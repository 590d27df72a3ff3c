// CareTeamManager: the care team's one instance. It lets the tab bar keep the user on the
// care-team screen while that screen has unsaved edits. Main thread only.
#pragma once

namespace vantaline {

class CareTeamManager {
 public:
  static CareTeamManager& shared();

  // True when the screen on top of the key window is the care-team screen and its view model has
  // unsaved changes; it then posts "careTeamUnsavedPopup" (no object, no user info) so that the
  // screen offers to save. False otherwise, posting nothing.
  bool hasUnsavedCareTeamChanges() const;
};

}  // namespace vantaline
