// UserProfileManager: the user's profile and account settings. So far it owns the profile
// picture, "ProfilePic.png" in Documents.
#pragma once

#include <string>

namespace vantaline {

class UserProfileManager {
 public:
  static UserProfileManager& shared();
  // Removes the profile picture; errors are ignored.
  void deleteProfilePicture();

  // Whether the user's database holds an active device record of this app with a uuid (any
  // activity with includeInactive), other than the thermometer, whose included group is the
  // number of the text. False when the database does not open.
  static bool hasPairedDevice(const std::string& includedGroup, bool includeInactive);
  // The same for a device whose local name carries both groups.
  static bool hasPairedDevice(const std::string& includedGroupID,
                              const std::string& groupID,
                              bool includeInactive);
};

}  // namespace vantaline
