// StoredText: the reader of the JSON texts that list and embedded fields are stored as (private to
// platform/db). A query decodes one of these for every record whose lists are read, so the texts
// the layer writes itself (plain ASCII strings without escapes, integers, decimals, true, false,
// null) are read in one pass straight into Values; any other text is left to Json::parse. Both
// give the same Value for a text: members in order, a repeated key replacing the earlier value,
// integers signed where they fit 64 bits signed and unsigned above, numbers with a fraction or an
// exponent as doubles.
#pragma once

#include <optional>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform::db::detail {

// The Value of a stored text, or std::nullopt when the text is not of the plain form (escapes,
// non-ASCII characters, long numbers, anything malformed): the caller then reads it with
// Json::parse.
std::optional<Value> parsePlainStoredText(std::string_view text);

// The number of members of the list that parsePlainStoredText gives for the text (0 where it gives
// another value), counted without building them; std::nullopt where it gives none.
std::optional<size_t> plainStoredListSize(std::string_view text);

}  // namespace platform::db::detail
