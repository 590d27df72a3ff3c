// ZQMicrophonePermissionView: the full-screen notice the recording screen shows when the
// microphone permission is missing: why the configured device needs the microphone, a "Learn
// more" link (the help page in the in-app browser) and a button that asks for the permission, or
// after a denial opens the app's page in the phone's settings; with the permission granted the
// button has no title and does nothing. The permission's answer may come on any thread: the
// status, the button title and the handler are all updated on the main queue. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../interface/KVQEcgRecordingConfig.h"
#include "../ui/PRJMapping.h"
#include "ZQEcgMonitorHUDCustomView.h"
#include "ZQEcgMonitorHUDView.h"
#include "platform/ui/BrowserViewController.h"

namespace ritmova {

class ZQMicrophonePermissionView;

class ZQMicrophonePermissionViewDelegate {
 public:
  virtual ~ZQMicrophonePermissionViewDelegate() = default;
  // The help page's browser was closed.
  virtual void microphonePermissionViewSafariDidPop(ZQMicrophonePermissionView& view) = 0;
};

// The permission as the view keeps it.
inline constexpr uint64_t ZQMicrophonePermissionNotAsked = 0;
inline constexpr uint64_t ZQMicrophonePermissionDenied = 1;
inline constexpr uint64_t ZQMicrophonePermissionGranted = 2;

class ZQMicrophonePermissionView : public PRJProjectableView,
                                   public platform::ui::BrowserViewControllerDelegate {
 public:
  using PermissionsChangedHandler = std::function<void(uint64_t status)>;

  // initWithConfig:permissionsChangedHandler:delegate:
  static std::shared_ptr<ZQMicrophonePermissionView> create(
      const std::shared_ptr<KVQEcgRecordingConfig>& config,
      PermissionsChangedHandler permissionsChangedHandler,
      std::weak_ptr<ZQMicrophonePermissionViewDelegate> delegate);

  // "Grant access" for 0, "Update settings" for 1, none otherwise.
  static std::optional<std::string> buttonTitleWithPermissionStatus(uint64_t status);
  // The message for the configuration's device.
  static std::string messageForConfig(const std::shared_ptr<KVQEcgRecordingConfig>& config);
  void allowAccessButtonTapped();

  void browserViewControllerDidFinish(platform::ui::BrowserViewController&) override;
  void layoutSubviews() override;
  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

  uint64_t permissionStatus() const { return permissionStatus_; }
  std::weak_ptr<ZQMicrophonePermissionViewDelegate> delegate;
  std::shared_ptr<ZQEcgMonitorHUDView> microphoneAccessHud;
  PermissionsChangedHandler permissionsChangedHandler;

 private:
  ZQMicrophonePermissionView() { laysOutInSafeArea_ = true; }
  std::shared_ptr<ZQEcgMonitorHUDCustomView> customView() const;
  uint64_t permissionStatus_ = ZQMicrophonePermissionNotAsked;
};

}  // namespace ritmova
