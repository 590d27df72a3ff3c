// What screens ask of the application's delegate: its window, the orientations it allows while a
// screen is shown, and what it does with the server's application settings (applies them, the
// consent platform's among them, and offers the forced migration or update they ask for).
#pragma once

#include <memory>

#include "platform/foundation/Value.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace vantaline {

class AppHost {
 public:
  virtual ~AppHost() = default;
  virtual std::shared_ptr<platform::ui::Window> window() const = 0;
  virtual void setOrientationLock(platform::ui::InterfaceOrientationMask mask) = 0;
  virtual void applyConsentPlatformSetting(const platform::Dictionary& settings) = 0;
  virtual void applyApplicationSettings(const platform::Dictionary& settings) = 0;
  // True when a blocking pop-up is now showing.
  virtual bool showForceMigrateIfNeeded(const platform::Dictionary& settings) = 0;
  virtual bool showForceUpdateIfNeeded(const platform::Dictionary& settings) = 0;

  // The application's delegate when it is the app's; none before the app has one.
  static std::shared_ptr<AppHost> current() {
    return std::dynamic_pointer_cast<AppHost>(platform::ui::Application::shared().delegate());
  }
};

}  // namespace vantaline
