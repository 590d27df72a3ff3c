#include "settings/TutorialStepQueue.h"

#include <string>

#include "base/NotificationExtensions.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

namespace vantaline {

void showNextTutorialStep(std::optional<TutorialMessageStack<TutorialOverlayDetailItem>>& pending,
                          TutorialObserver<TutorialOverlayDetailItem>& observer,
                          TutorialFetchType fetchType,
                          bool isDismissed) {
  if (pending && !pending->isEmpty()) {
    const std::string name = pending->tutorialsArray.back().name;
    popNextTutorialOverlay(pending, observer);
    if (fetchType == TutorialFetchType::data && isDismissed)
      platform::UserDefaults::standard()->setBool(true, name);
    return;
  }
  observer.publish(std::nullopt);
  platform::DispatchQueue::main()->async(
      [] { platform::NotificationCenter::defaultCenter().post(notificationname::overlayEnded()); });
}

}  // namespace vantaline
