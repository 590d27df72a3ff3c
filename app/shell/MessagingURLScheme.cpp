/*
 * Decides whether a link is a messaging link and passes its key to the deep-link navigation.
 * canNavigateNow adds the application state to canHandle, while navigate checks neither, so
 * callers have to ask first.
 */
#include "shell/MessagingURLScheme.h"

#include "platform/ui/Application.h"
#include "shell/URLSchemeManager.h"

namespace vantaline {

MessagingURLScheme::MessagingURLScheme(std::string url, platform::Dictionary schemes)
    : schemes(std::move(schemes)), url_(std::move(url)) {}

bool MessagingURLScheme::canHandle() const {
  const LinkURL link = LinkURL::parse(url_);
  // This is a substring test, so a longer scheme that contains the name also passes.
  if (!link.scheme || link.scheme->find(scheme) == std::string::npos)
    return false;
  // Only the first host is compared, and it may stand anywhere in the address.
  const std::string firstHost = host.empty() ? std::string() : host.front();
  return link.absoluteString.find(firstHost) != std::string::npos;
}

bool MessagingURLScheme::canNavigateNow() const {
  return platform::ui::Application::shared().applicationState() ==
             platform::ui::ApplicationState::active &&
         canHandle();
}

void MessagingURLScheme::navigate() {
  if (auto key = URLSchemeManager::pathComponent(url_, false))
    URLSchemeManager::navigateToScreen(*key, schemes);
}

}  // namespace vantaline
