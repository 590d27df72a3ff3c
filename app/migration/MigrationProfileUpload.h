// The profile uploads of the migration screens: the signed-in user's profile body sent with POST
// "/user" under the consent platform's flag, the answer handed over on the main queue.
#pragma once

#include <functional>

#include "platform/foundation/Value.h"

namespace vantaline::migrationupload {

using Completion = std::function<void(const platform::Dictionary& response)>;

// The selected region uses the consent platform and the "onetrustenabled" default is on.
bool consentFlag();
// Sends the body; the completion runs once, on the main queue, with the web client's answer.
void send(const platform::Dictionary& body, bool consentFlag, Completion completion);

}  // namespace vantaline::migrationupload
