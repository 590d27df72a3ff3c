// What the lower layers ask of the shell: of its deep-link manager, to open an address now, open
// the link that waited for the dashboard, or forget the waiting link; to put a new splash
// screen at the window's root after a sign-out, and to stop the synchronisation the signed-out
// user left running; and to open a screen of the main tab bar by its
// class name and menu key when the tab bar is the window's root (running `beforeShowing` first,
// and only then). The shell installs the answers as the library
// loads; before that nothing is opened.
#pragma once

#include <functional>
#include <string>

namespace vantaline {

struct ShellRoutes {
  std::function<void(const std::string& url)> open;
  std::function<void()> openPending;
  std::function<void()> dropPending;
  std::function<void()> splashAfterSignOut;
  std::function<void()> stopSyncAfterSignOut;
  std::function<void(const std::string& identifier,
                     const std::string& menuKey,
                     const std::function<void()>& beforeShowing)>
      tabBarScreen;

  void openLink(const std::string& url) const {
    if (open)
      open(url);
  }
  void openPendingLink() const {
    if (openPending)
      openPending();
  }
  void dropPendingLink() const {
    if (dropPending)
      dropPending();
  }
  void showSplashAfterSignOut() const {
    if (splashAfterSignOut)
      splashAfterSignOut();
  }
  void stopSynchronisationAfterSignOut() const {
    if (stopSyncAfterSignOut)
      stopSyncAfterSignOut();
  }
  void showTabBarScreen(const std::string& identifier,
                        const std::string& menuKey,
                        const std::function<void()>& beforeShowing) const {
    if (tabBarScreen)
      tabBarScreen(identifier, menuKey, beforeShowing);
  }
};

ShellRoutes& shellRoutes();

}  // namespace vantaline
