// MessagingURLScheme: the handler of the app's own messaging links ("tandryapp://messaging/KEY"):
// the key, the address's last path component, names a target of the deep-link navigation table.
// It accepts an address whose scheme contains "tandryapp" and whose text contains "messaging", and
// may navigate while the application is active.
#pragma once

#include <string>
#include <vector>

#include "base/UrlSchemeInterface.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class MessagingURLScheme : public UrlSchemeInterface,
                           public NavigateInterface,
                           public DeepLinkNavigatorInterface {
 public:
  MessagingURLScheme(std::string url, platform::Dictionary schemes);

  const std::string& url() const override { return url_; }
  void setUrl(const std::string& url) override { url_ = url; }
  UrlSchemeTypeEnum urlSchemeType() const override { return UrlSchemeTypeEnum::messaging; }
  bool canHandle() const override;
  bool canNavigateNow() const override;
  // Opens the table target named by the address's last path component.
  void navigate() override;

  std::string scheme = "tandryapp";
  std::vector<std::string> host = {"messaging"};
  std::string path;
  // The deep-link navigation table.
  platform::Dictionary schemes;

 private:
  std::string url_;
};

}  // namespace vantaline
