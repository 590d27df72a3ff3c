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
  bool canHandle() const override;
  bool canNavigateNow() const override { return isCardiogramAvailable && canHandle(); }

  std::string scheme = "https";
  std::vector<std::string> host = {stagingWebDomain, productionWebDomain};
  std::string path = "sivaro";
  bool isCardiogramAvailable = false;

 private:
  std::string url_;
};

}  // namespace vantaline
