// SimulatedOlderApp: the older app generation as the phone holds it beside this app. Installed, its
// scheme "tandry" can be opened; it reads the requests this app opened to it and answers one by
// opening the request's "returnUrl" with the query item "result" through the application's
// delegate, as the system hands an address to the app it belongs to.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/ui/Application.h"

namespace sim {

class SimulatedOlderApp {
 public:
  static constexpr const char* scheme = "tandry";

  // Makes "tandry://" openable (or not, for a phone without the older app).
  static void install(bool installed = true) {
    platform::ui::Application::shared().setOpenableSchemes(
        installed ? std::vector<std::string>{scheme} : std::vector<std::string>{});
  }

  // The last address this app opened to the older app, if any.
  static std::optional<std::string> lastRequest() {
    const auto& opened = platform::ui::Application::shared().openedURLs();
    auto found = std::find_if(opened.rbegin(), opened.rend(), [](const std::string& url) {
      return url.rfind(std::string(scheme) + "://", 0) == 0;
    });
    if (found == opened.rend())
      return std::nullopt;
    return *found;
  }

  // The percent-decoded "returnUrl" of the last request.
  static std::optional<std::string> returnUrl() {
    auto request = lastRequest();
    if (!request)
      return std::nullopt;
    const std::string decoded = percentDecoded(*request);
    const std::string key = "returnUrl=";
    auto at = decoded.find(key);
    if (at == std::string::npos)
      return std::nullopt;
    auto end = decoded.find('&', at);
    return decoded.substr(at + key.size(),
                          end == std::string::npos ? std::string::npos : end - at - key.size());
  }

  // Answers the last request with the result; false when there is none to answer or the app
  // refuses the address.
  static bool answer(const std::string& result) {
    auto target = returnUrl();
    auto delegate = platform::ui::Application::shared().delegate();
    if (!target || !delegate)
      return false;
    return delegate->openURL(*target + "?result=" + result, {});
  }

 private:
  static std::string percentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '%' && i + 2 < text.size() &&
          std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
        out.push_back(static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16)));
        i += 2;
      } else {
        out.push_back(text[i]);
      }
    }
    return out;
  }
};

}  // namespace sim
