/*
 * Turns the partner's return link into either a screen to present or a notice to the sharing
 * screen already on top. The code is stored or cleared first, because both routes leave the
 * sharing screen to read it from authorisationCode(). A null result means there is nothing to
 * present.
 */
#include "devices/telehealth/ZLTUrlScheme.h"

#include <algorithm>

#include "base/ShellRoutes.h"
#include "devices/telehealth/PartnerSettings.h"
#include "devices/telehealth/ZLTShareDataViewController.h"
#include "devices/telehealth/ZLTURLSchemeManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Storyboard.h"
#include "screen/RoutedScreens.h"
#include "ui/TopViewController.h"

namespace vantaline {

std::optional<std::string>& ZLTUrlScheme::authorisationCode() {
  static auto* code = [] {
    auto* made = new std::optional<std::string>();
    platform::testing::registerReset("vantaline.ZLTUrlScheme", [made] { made->reset(); });
    return made;
  }();
  return *code;
}

bool ZLTUrlScheme::canHandle() const {
  const LinkURL link = LinkURL::parse(url_);
  if (!link.scheme || scheme.find(*link.scheme) == std::string::npos)
    return false;
  // A link without a host is compared as an empty string, which is not in the list, so it is
  // refused.
  const std::string linkHost = link.host.value_or("");
  return std::find(host.begin(), host.end(), linkHost) != host.end();
}

std::shared_ptr<platform::ui::ViewController> ZLTUrlScheme::viewControllerToPresent() {
  const LinkURL link = LinkURL::parse(url_);
  const auto code = link.queryItem("code");
  // A code counts only on the return of the authorisation this app asked for last.
  const bool hasCode =
      code && !code->empty() &&
      ZLTURLSchemeManager::shared().acceptsState(link.queryItem("state").value_or(""));
  // An answer without an accepted code also wipes the one kept before, so an old code cannot be
  // used for a later link.
  if (hasCode)
    authorisationCode() = code;
  else
    authorisationCode().reset();
  auto top = topViewController(keyWindowRootViewController());
  // A top screen that is not a BaseViewController also takes the notice route below.
  if (std::dynamic_pointer_cast<BaseViewController>(top) &&
      !std::dynamic_pointer_cast<ZLTShareDataViewController>(top)) {
    auto screen = platform::ui::Storyboard::named("ZLT")->instantiate<ZLTShareDataViewController>(
        "ZLTShareDataViewController");
    if (screen)
      screen->viewType = ZLTShareViewType::manager;
    return screen;
  }
  if (hasCode) {
    // When already linked, a second code posts nothing.
    if (!ZLTManager::isLinked()) {
      platform::NotificationCenter::defaultCenter().post("ZLTAuth");
      shellRoutes().dropPendingLink();
    }
    return nullptr;
  }
  platform::NotificationCenter::defaultCenter().post("ZLTAuthError");
  shellRoutes().dropPendingLink();
  return nullptr;
}

}  // namespace vantaline
