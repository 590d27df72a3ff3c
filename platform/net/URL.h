// URL: the parts of an absolute URL text, as the HTTP client reads them. Only well-formed URLs
// with a scheme and a host parse; the scheme and host come out in lower case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

class URL {
 public:
  // nullopt when the text is not an absolute URL with a host.
  static std::optional<URL> parse(std::string_view text);

  const std::string& absoluteString() const { return text_; }
  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }
  // The explicit port, or nullopt when the URL names none.
  std::optional<int64_t> port() const { return port_; }
  // The path, "/" when the URL has none.
  const std::string& path() const { return path_; }
  // True for "localhost", 127.0.0.0/8 and ::1.
  bool isLoopback() const;

 private:
  std::string text_;
  std::string scheme_;
  std::string host_;
  std::optional<int64_t> port_;
  std::string path_;
};

}  // namespace platform::net
