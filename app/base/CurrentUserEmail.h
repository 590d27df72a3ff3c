// The signed-in user's e-mail address as the app keeps it: base64 in the user default
// "emailAddress". "" when none is stored or it does not decode.
#pragma once

#include <string>

namespace vantaline {

std::string storedUserEmail();
void storeUserEmail(const std::string& email);

}  // namespace vantaline
