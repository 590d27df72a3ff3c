// UserProfileManager: the user's profile and account settings. So far it owns the profile
// picture, "ProfilePic.png" in Documents.
#pragma once

namespace vantaline {

class UserProfileManager {
 public:
  static UserProfileManager& shared();
  // Removes the profile picture; errors are ignored.
  void deleteProfilePicture();
};

}  // namespace vantaline
