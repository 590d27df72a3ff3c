// WebService: the client of the maker's web service. So far it holds the sign-out that readers of
// the region configuration ask for when the configuration or a section they need is missing.
#pragma once

namespace vantaline {

class WebService {
 public:
  // The notification that makes the app sign the user out.
  static constexpr const char* forceLogoutUserNotification = "forceLogoutUser";

  // When a user is signed in (Authentication::isUserLoggedIn()), posts "forceLogoutUser" on the
  // default notification centre, asynchronously on the main queue; nothing otherwise.
  static void forceLogoutIfLoggedIn();
};

}  // namespace vantaline
