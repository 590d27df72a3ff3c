/*
 * Splits a URL text with libcurl's URL parser and keeps the parts as plain strings. URL::parse
 * owns the parser handle for the length of one call, and part copies each piece out of it.
 * isLoopback then works on the stored host alone.
 */
#include "platform/net/URL.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace platform::net {

namespace {

// libcurl allocates the text it hands back, so it is copied and then released with curl_free.
std::optional<std::string> part(CURLU* url, CURLUPart which) {
  char* value = nullptr;
  if (curl_url_get(url, which, &value, 0) != CURLUE_OK || !value)
    return std::nullopt;
  std::string out(value);
  curl_free(value);
  return out;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

std::optional<URL> URL::parse(std::string_view text) {
  // Control characters and blanks never belong in a URL; libcurl would otherwise take some.
  if (text.empty() ||
      std::any_of(text.begin(), text.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; }))
    return std::nullopt;
  CURLU* handle = curl_url();
  if (!handle)
    return std::nullopt;
  // libcurl needs a terminated string, which a string_view does not promise. A NUL inside the text
  // was refused above, so c_str() cannot cut it short.
  std::string owned(text);
  std::optional<URL> result;
  if (curl_url_set(handle, CURLUPART_URL, owned.c_str(), 0) == CURLUE_OK) {
    auto scheme = part(handle, CURLUPART_SCHEME);
    auto host = part(handle, CURLUPART_HOST);
    if (scheme && host && !host->empty()) {
      URL url;
      url.text_ = owned;
      url.scheme_ = lower(*scheme);
      url.host_ = lower(*host);
      if (auto port = part(handle, CURLUPART_PORT)) {
        // Catching here keeps a failed conversion from leaving before the handle is cleaned up.
        try {
          url.port_ = std::stoll(*port);
        } catch (...) {
          url.port_ = std::nullopt;
        }
      }
      url.path_ = part(handle, CURLUPART_PATH).value_or("/");
      result = std::move(url);
    }
  }
  curl_url_cleanup(handle);
  return result;
}

bool URL::isLoopback() const {
  if (host_ == "localhost" || host_ == "[::1]" || host_ == "::1")
    return true;
  // The digit check keeps out names such as "127.example.com", which only begin like an address.
  return host_.rfind("127.", 0) == 0 &&
         std::all_of(host_.begin(), host_.end(),
                     [](unsigned char c) { return std::isdigit(c) || c == '.'; });
}

}  // namespace platform::net
