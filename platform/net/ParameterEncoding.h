// ParameterEncoding: how the parameters of a request travel.
//  - url: appended to the URL's query as form items ("k=v", joined with "&", after any query the
//    URL has): keys in the dictionary's order; an array as one "k[]=v" item per element; a nested
//    dictionary as "k[sub]=v"; a Bool as 1 or 0; numbers in decimal; text as it is; the null object
//    as an empty value. Keys and values are percent-encoded: only the unreserved characters of
//    RFC 3986 (letters, digits, "-", ".", "_", "~") stay as they are.
//  - json: the dictionary as compact JSON text (members in the dictionary's order, "/" not
//    escaped) in the body; "Content-Type" becomes "application/json" unless the request has one.
// No parameters leave the request unchanged (no "?", no body).
#pragma once

#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/net/HttpRequest.h"

namespace platform::net {

enum class ParameterEncoding { url, json };

// Encodes the parameters into the request. Fails only when the JSON form cannot be written (a
// value JSON has no form for); the request is then left unchanged.
Result<void> encodeParameters(HttpRequest& request,
                              const Dictionary* parameters,
                              ParameterEncoding encoding);

// The form items of the dictionary, as the url encoding appends them.
std::string formQuery(const Dictionary& parameters);

// The text with every byte outside the unreserved characters written as "%XX".
std::string percentEncoded(std::string_view text);

}  // namespace platform::net
