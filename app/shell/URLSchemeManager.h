// URLSchemeManager: every link the app is asked to open goes through here. The view model builds
// the four handlers (messaging, partner health-record service, partner heart-rhythm app, older
// app's migration), the first that accepts the link owns it; the link is logged ("PROCESSED_URL",
// without its query) and followed at once when the app may navigate, otherwise kept as the one
// pending link, tried again when the app becomes active or the dashboard is shown. A messaging
// link names a target of the deep-link navigation table ("DeepLinkNavigation.plist"): the first
// step selects a tab (and a page or tile), the further steps push screens on that tab.
// One process-wide manager; main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/UrlSchemeInterface.h"
#include "platform/foundation/Value.h"

namespace platform::ui {
class ViewController;
class Window;
}  // namespace platform::ui

namespace vantaline {

class BaseViewController;
class DashboardTabBarViewController;
class URLSchemeManager;

class URLSchemeManagerViewModel {
 public:
  // Reads the table from the bundle's "DeepLinkNavigation.plist"; empty when it is missing or
  // is not a dictionary.
  URLSchemeManagerViewModel();

  // Handles one link: the first handler that accepts it is logged and followed or kept pending.
  // `handled` becomes true only when the link was followed at once; a link no handler accepts
  // changes nothing.
  void handleDeepLink(const std::string& url, URLSchemeManager& manager, bool& handled);
  // Whether the selected country lies in region "EU", "ME" or "AF"; false without one.
  static bool isEMEARegion();

  platform::Dictionary navigationSchemes;
};

class URLSchemeManager {
 public:
  static URLSchemeManager& shared();

  URLSchemeManagerViewModel& viewModel() { return viewModel_; }
  // The pending link's handler; nullptr when none.
  const std::shared_ptr<UrlSchemeInterface>& cachedUrl() const { return cachedUrl_; }
  // When set, the next link that would be kept pending is dropped instead (and the flag cleared).
  bool shouldEmptyCatchedLink = false;

  // Tries the pending link again, for a signed-in user with no policy acceptance outstanding; not
  // while a link is being followed.
  void handlePendingLink();

  // The text between the first "://" and the next one, split at "/": its first or last part,
  // trimmed of white space; none without "://".
  static std::optional<std::string> pathComponent(const std::string& urlText, bool first);

  // Follows the handler when it may navigate now (and clears the pending link) or keeps it.
  void process(const std::shared_ptr<UrlSchemeInterface>& handler, bool& handled);
  void keepPending(const std::shared_ptr<UrlSchemeInterface>& handler);
  // Whether the link was followed.
  bool navigate(const std::shared_ptr<UrlSchemeInterface>& handler);
  // The tab bar is the root, or a daily report, location-permission or pairing-device selection
  // screen is on top; and in either case the screen shown is a base screen.
  static bool canNavigateNow();
  // Presents the screen in a full-screen navigation controller over the top-most screen.
  static void present(const std::shared_ptr<platform::ui::ViewController>& screen,
                      const std::shared_ptr<platform::ui::Window>& window);

  // --- The navigation table ---
  // Opens the table's target of that key on the root tab bar (after dismissing what it presents).
  static void navigateToScreen(const std::string& key, const platform::Dictionary& schemes);
  static void performNavigation(const std::shared_ptr<DashboardTabBarViewController>& tabBar,
                                const platform::Array& steps,
                                const std::string& key);
  // Pushes the steps from index 1 on the screen's navigation stack; true when it ended on the ECG
  // history screen or the partner sharing screen.
  static bool pushSteps(const platform::Array& steps, BaseViewController& from);

  // Forgets the pending link and the flag, and reads the table again (tests).
  void reset();

 private:
  URLSchemeManager() = default;

  URLSchemeManagerViewModel viewModel_;
  std::shared_ptr<UrlSchemeInterface> cachedUrl_;
  // A link is being followed.
  bool navigating_ = false;
};

}  // namespace vantaline
