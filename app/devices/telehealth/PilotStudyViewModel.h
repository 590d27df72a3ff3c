// PilotStudyViewModel: the pilot-study screen's account and last sign-up answer, the study policy
// "pilot" added to the user's profile and the profile upload that records it with the service.
// The profile with "pilot" is a copy: it is stored only after the service has accepted the upload,
// so that a refused upload leaves the stored profile (and the policy check) as it was.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "data/UserProfile.h"
#include "platform/foundation/Value.h"

namespace vantaline {

struct UserAccount;

class PilotStudyViewModel {
 public:
  static constexpr const char* pilotStudyPolicy = "pilot";

  // The sign-up account; the screen starts it as an empty one until the opener sets its own.
  std::shared_ptr<UserAccount> userAccount;
  platform::Dictionary signupApiStatus;

  // A detached copy of the signed-in user's stored profile with "pilot" appended to its study
  // policies (agreeing twice gives two entries); none without a stored profile.
  std::optional<UserProfile> addPilotStudyPolicy() const;
  // The profile upload ("/user", the consent filter of consent-platform users applied): the
  // cloud's copy first, then the body built from what is stored with the caller's changes; the
  // answer goes to the completion (the cloud's copy unanswered, that answer, nothing sent).
  void uploadProfile(std::function<void(platform::Dictionary&)> amend,
                     std::function<void(const platform::Dictionary&)> completion);
};

}  // namespace vantaline
