// localizedErrorMessage: the user's text for a failed answer of the web service. Only for an
// answer whose "success" is the Bool false: its "errorCode" (upper-cased; empty when missing or
// not a text) is looked up in the error-code table (network/ErrorCodeTable.h) and the key found is
// localised; an empty result gives the localised "def_something_went_wrong". None for any other
// answer.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

std::optional<std::string> localizedErrorMessage(const platform::Dictionary& response);

}  // namespace vantaline
