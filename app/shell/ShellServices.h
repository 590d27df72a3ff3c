// Services of the app shell that notification handling uses: the app-wide notification names,
// opening an address with the system, the tutorial-overlay question, the full-screen overlay
// message and the deep-link chain. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class View;
class MessageView;
}  // namespace platform::ui

namespace vantaline {

namespace NotificationNames {
inline constexpr const char* inMaintainance = "inMaintainance";
inline constexpr const char* forceLogoutUser = "forceLogoutUser";
inline constexpr const char* dismissPairingDeviceSelectionViewController =
    "dismissPairingDeviceSelectionViewController";
}  // namespace NotificationNames

// Opens the address with the system when it parses and the system can open it.
void openExternalURL(const std::string& url);
// True when a tutorial overlay view ("TutorialOverlayView") is among the key window's subviews.
bool isTutorialOverlayShown();

// SwiftCustomMessage: shows a view as a full-screen overlay message over the top-most screen
// (centred, dimmed, until it is hidden).
class SwiftCustomMessage {
 public:
  static void show(const std::shared_ptr<platform::ui::MessageView>& view,
                   std::function<void()> willDismissHandler = nullptr);
};

// URLSchemeManager: the deep-link chain: the registered handlers are asked in turn; the first one
// that handles the address ends the chain.
class URLSchemeManager {
 public:
  using Handler = std::function<bool(const std::string& url)>;
  static URLSchemeManager& shared();
  void addHandler(Handler handler);
  // Whether a handler handled the address.
  bool handle(const std::string& url);
  void reset();

 private:
  std::vector<Handler> handlers_;
};

}  // namespace vantaline
