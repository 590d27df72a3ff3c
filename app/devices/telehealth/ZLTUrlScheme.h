// ZLTUrlScheme: the handler of the partner health-record service's answer
// ("tandryapp://zlt_integration?code=..."). It accepts an address whose scheme is part of
// "tandryapp://" and whose host is "zlt_integration", and names the sharing screen for the
// deep-link manager to present, or, while that screen is already shown, tells it through "ZLTAuth"
// or "ZLTAuthError". A code is taken only with the state of the last authorisation address
// (ZLTURLSchemeManager); it is kept in memory for the sharing screen and never logged.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/UrlSchemeInterface.h"

namespace vantaline {

class ZLTUrlScheme : public UrlSchemeInterface, public NavigateSafelyInterface {
 public:
  explicit ZLTUrlScheme(std::string url) : url_(std::move(url)) {}

  const std::string& url() const override { return url_; }
  void setUrl(const std::string& url) override { url_ = url; }
  UrlSchemeTypeEnum urlSchemeType() const override { return UrlSchemeTypeEnum::zlt; }
  bool canHandle() const override;
  bool canNavigateNow() const override { return canHandle(); }
  std::shared_ptr<platform::ui::ViewController> viewControllerToPresent() override;

  // The authorisation code of the last answer, for the sharing screen; none after an answer
  // without code.
  static std::optional<std::string>& authorisationCode();

  std::string path;
  std::string scheme = "tandryapp://";
  std::vector<std::string> host = {"zlt_integration"};

 private:
  std::string url_;
};

}  // namespace vantaline
