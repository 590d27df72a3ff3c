/*
 * Looks up and replaces header fields in a flat list of name and value pairs, and turns an answer
 * with an unwanted status into an error. Lookup and replacement share one case-blind comparison,
 * so they agree on what counts as the same field.
 */
#include "platform/net/HttpRequest.h"

#include <algorithm>
#include <cctype>

#include "platform/net/HttpResponse.h"
#include "platform/net/URLError.h"

namespace platform::net {

namespace {

bool sameField(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values other than EOF, so a char above 127 must
           // pass through unsigned char first.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<std::string> headerValue(const HeaderFields& headers, std::string_view field) {
  for (const auto& [name, value] : headers)
    if (sameField(name, field))
      return value;
  return std::nullopt;
}

void HttpRequest::setValue(std::string value, std::string_view field) {
  std::erase_if(headers, [&](const auto& h) { return sameField(h.first, field); });
  headers.emplace_back(std::string(field), std::move(value));
}

std::optional<std::string> HttpRequest::value(std::string_view field) const {
  return headerValue(headers, field);
}

Result<HttpResponse> HttpResponse::validateStatus(Result<HttpResponse> result,
                                                  int64_t low,
                                                  int64_t high) {
  // A transport failure passes through unchanged. Both bounds are inclusive: with 200 to 299, a
  // 299 is returned as it is, while a 404 becomes an error with code 404 and loses its headers and
  // body.
  if (!result || (result->statusCode >= low && result->statusCode <= high))
    return result;
  return fail(HTTPStatusErrorDomain, result->statusCode,
              "The server answered with status " + std::to_string(result->statusCode) + ".");
}

}  // namespace platform::net
