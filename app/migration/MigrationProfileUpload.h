// The profile uploads of the migration screens: the signed-in user's profile, taken from the cloud
// first, then built from what is stored with the screen's changes and sent with POST "/user" under
// the consent platform's flag, the answer handed over on the main queue.
#pragma once

#include <functional>

#include "platform/foundation/Value.h"

namespace vantaline::migrationupload {

using Completion = std::function<void(const platform::Dictionary& response)>;

// The selected region uses the consent platform and the "onetrustenabled" default is on.
bool consentFlag();
// Sends the profile with the changes applied to its body; the completion runs once, on the main
// queue, with the web client's answer (the cloud's copy unanswered: that answer, nothing sent).
void send(std::function<void(platform::Dictionary&)> amend,
          bool consentFlag,
          Completion completion);

}  // namespace vantaline::migrationupload
