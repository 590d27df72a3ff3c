// The web service's error codes and the texts the user reads for them: the bundled table
// "ErrorCodes" (upper-case code to string key) and the message of a failed answer.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

// The table; empty when it is missing, unreadable or holds a value that is not text.
std::map<std::string, std::string> loadErrorCodeTable();
// Only for an answer whose "success" is the Bool false: its "errorCode" (upper-cased; empty when
// missing or not a text) looked up in the table and the key found localised; an empty result
// gives the localised "def_something_went_wrong". None for any other answer.
std::optional<std::string> localizedServiceErrorMessage(const platform::Dictionary& response);
// The localised text the table gives "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER" (the localised
// empty key when it has none): what a screen shows when it cannot reach the network.
std::string noInternetConnectionMessage();

}  // namespace vantaline
