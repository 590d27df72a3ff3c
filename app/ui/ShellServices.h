// Services of the app shell that notification handling uses: the app-wide notification names,
// opening an address with the system, the tutorial-overlay question and the full-screen overlay
// message. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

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

}  // namespace vantaline
