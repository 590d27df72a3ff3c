/*
 * Ties a resign-active observer to the sheet's life: loading adds it with the object itself as
 * key, the notice dismisses the sheet, and destruction removes it under that same key.
 */
#include "reports/CustomShareSheet.h"

#include <memory>

#include "platform/app/ApplicationState.h"
#include "platform/foundation/NotificationCenter.h"

namespace vantaline {

CustomShareSheet::~CustomShareSheet() {
  platform::NotificationCenter::defaultCenter().removeObserver(
      this, platform::ApplicationState::willResignActiveNotification);
}

void CustomShareSheet::viewDidLoad() {
  ActivityViewController::viewDidLoad();
  // Held weakly, since a strong pointer kept by the notification centre would keep the sheet alive
  // and its destructor from ever removing the observer.
  std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
  platform::NotificationCenter::defaultCenter().addObserver(
      this, platform::ApplicationState::willResignActiveNotification, platform::Value(), nullptr,
      [weak](const platform::Notification& notification) {
        if (auto self = std::static_pointer_cast<CustomShareSheet>(weak.lock()))
          self->applicationWillResignActive(notification);
      });
}

void CustomShareSheet::applicationWillResignActive(const platform::Notification&) {
  dismiss(true);
}

}  // namespace vantaline
