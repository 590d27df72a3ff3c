/*
 * Writes a dictionary of parameters into a request, either in the URL or in the body. For the URL,
 * formQuery walks the dictionary, appendFormItems flattens nested values by recursion, and
 * percentEncoded escapes each finished key and value. The body form goes through the JSON
 * serializer instead.
 */
#include "platform/net/ParameterEncoding.h"

#include <cctype>

#include "platform/foundation/Json.h"

namespace platform::net {

namespace {

// The key grows on the way down and is escaped only at a leaf, brackets included: {"a": [1, 2]}
// gives "a%5B%5D=1&a%5B%5D=2". An empty array or dictionary adds nothing.
void appendFormItems(std::string& out, const std::string& key, const Value& value) {
  if (const Array* items = value.asArray()) {
    for (const Value& item : *items)
      appendFormItems(out, key + "[]", item);
    return;
  }
  if (const Dictionary* members = value.asDictionary()) {
    for (const auto& [name, member] : *members)
      appendFormItems(out, key + "[" + name + "]", member);
    return;
  }
  if (value.isAbsent())
    return;
  std::string text;
  if (value.isBool())
    text = value.boolValue() ? "1" : "0";
  else if (!value.isNull())
    text = value.stringValue();
  if (!out.empty())
    out += '&';
  out += percentEncoded(key);
  out += '=';
  out += percentEncoded(text);
}

}  // namespace

std::string percentEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned bytes keep the table index in 0 to 15: 0xC3 gives "%C3".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string formQuery(const Dictionary& parameters) {
  std::string out;
  for (const auto& [key, value] : parameters)
    appendFormItems(out, key, value);
  return out;
}

Result<void> encodeParameters(HttpRequest& request,
                              const Dictionary* parameters,
                              ParameterEncoding encoding) {
  if (!parameters)
    return {};
  if (encoding == ParameterEncoding::url) {
    std::string query = formQuery(*parameters);
    if (query.empty())
      return {};
    std::string& url = request.url;
    // The fragment is cut off first, since a "?" inside it starts no query, and put back last:
    // "/p?a=1#top" with b=2 becomes "/p?a=1&b=2#top".
    size_t fragment = url.find('#');
    std::string tail = fragment == std::string::npos ? "" : url.substr(fragment);
    if (fragment != std::string::npos)
      url.erase(fragment);
    if (url.find('?') == std::string::npos)
      url += '?';
    else if (url.back() != '?' && url.back() != '&')
      url += '&';
    url += query + tail;
    return {};
  }
  // Serializing before touching the request is what leaves it unchanged on failure.
  auto text = Json::serialize(Value(*parameters));
  if (!text)
    return fail(text.error());
  request.body = Data::fromString(*text);
  if (!request.value("Content-Type"))
    request.setValue("application/json", "Content-Type");
  return {};
}

}  // namespace platform::net
