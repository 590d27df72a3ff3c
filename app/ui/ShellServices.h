// Services of the app shell that notification handling uses: the app-wide notification names,
// opening an address with the system, the tutorial-overlay question and the full-screen overlay
// message. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/PlatformUiForward.h"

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
// (centred, dimmed, until it is hidden). A message shown with a height spans the screen's width at
// that height. Every message shown takes the process-wide current-message slot, which
// dismissCurrent() closes; the slot empties whenever its message is hidden, by whatever hides it.
class SwiftCustomMessage {
 public:
  using WillDismissHandler = std::function<void(const std::shared_ptr<platform::ui::View>&)>;

  static void show(const std::shared_ptr<platform::ui::MessageView>& view,
                   std::function<void()> willDismissHandler = nullptr);
  static void show(const std::shared_ptr<platform::ui::MessageView>& view,
                   std::optional<double> height,
                   WillDismissHandler willDismissHandler);
  // The message in the slot, or null.
  static std::shared_ptr<platform::ui::MessageView> current();
  // With a message in the slot: its will-dismiss handler (if any) gets the message, the message
  // is hidden without animation and the slot empties. Nothing otherwise.
  static void dismissCurrent();
};

}  // namespace vantaline
