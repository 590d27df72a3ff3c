// SivaroUrlScheme: the handler of the partner heart-rhythm app's universal links (https on the
// app's staging or production web domain, path ending with "sivaro"). It marks a link that opens
// the partner app's dashboard tile; it may navigate only where the region shows cardiograms.
#pragma once

#include <string>
#include <vector>

#include "base/UrlSchemeInterface.h"

namespace vantaline {

class SivaroUrlScheme : public UrlSchemeInterface,
                        public DeepLinkNavigatorInterface,
                        public DashboardTileSelectionInterface {
 public:
  // The app's web domains that carry these links: staging first, then production.
  static constexpr const char* stagingWebDomain = "staging.tandry.example";
  static constexpr const char* productionWebDomain = "www.tandry.example";

  SivaroUrlScheme(std::string url, bool isCardiogramAvailable)
      : isCardiogramAvailable(isCardiogramAvailable), url_(std::move(url)) {}

  const std::string& url() const override { return url_; }
  void setUrl(const std::string& url) override { url_ = url; }
  UrlSchemeTypeEnum urlSchemeType() const override { return UrlSchemeTypeEnum::sivaro; }
  // The link has a scheme and a host, its scheme contains `scheme`, its host is one of `host`
  // and its path ends with `path`.
  bool matches() const;
  // isCardiogramAvailable and matches().
  bool canNavigate() const { return isCardiogramAvailable && matches(); }
  bool canHandle() const override { return matches(); }
  bool canNavigateNow() const override { return canNavigate(); }

  std::string scheme = "https";
  // The setting "SIVARO_WEB_HOSTS" (hosts separated by commas); the two domains above without it.
  static std::vector<std::string> webHosts();

  std::vector<std::string> host = webHosts();
  std::string path = "sivaro";
  bool isCardiogramAvailable = false;

 private:
  std::string url_;
};

}  // namespace vantaline
