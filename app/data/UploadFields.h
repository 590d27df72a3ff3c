// UploadFields: what the readings' cloud conversions share: the shortest decimal text of a float,
// ASCII lower case, and the phone's fields every upload dictionary ends with.
#pragma once

#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

// The shortest decimal text that reads back as the same double, ".0" after a whole number.
std::string shortestDecimalText(double value);
std::string asciiLowercase(std::string text);
// "appVersion" (when the bundle gives one) and "phoneIdentifier" (the phone's identifier for
// this vendor without its "-", lower case; when the phone gives one).
void addPhoneFields(platform::Dictionary& upload);

}  // namespace vantaline
