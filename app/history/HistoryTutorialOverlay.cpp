/*
 * Carries a tour step through its three stages: its data is copied into the overlay's content, the
 * finished overlay is put over the key window, and steps are recorded as seen in the user
 * defaults. The seen marks are booleans stored under the step's name, the same name the content
 * carries as its tutorial key.
 */
#include "history/HistoryTutorialOverlay.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"
#include "settings/BaseTutorialOverlayManager.h"
#include "ui/AppHost.h"
#include "ui/ThemedViewSupport.h"

namespace vantaline {

TutorialOverlayContent historyTutorialContent(const TutorialOverlayDetailItem& item,
                                              ArrowDirection arrow,
                                              double padding,
                                              bool showsSkip) {
  TutorialOverlayContent content;
  content.title = std::string();
  content.description = item.description;
  content.cornerRadius = static_cast<double>(item.cornerRadius);
  content.padding = padding;
  content.arrowDirection = arrow;
  content.alignment = item.alignment;
  content.tutorialKey = item.name;
  content.showsSkipButton = showsSkip;
  return content;
}

bool placeHistoryTutorialOverlay(const std::shared_ptr<platform::ui::Window>& keyWindow,
                                 const std::shared_ptr<TutorialOverlayView>& overlay,
                                 bool placedWithoutAppWindow) {
  auto host = AppHost::current();
  auto app = host ? host->window() : nullptr;
  if (app) {
    overlay->setAlpha(0);
    keyWindow->addSubview(overlay);
    app->setUserInteractionEnabled(false);
    // The completion holds the window weakly, so the running animation does not keep it alive,
    // while the overlay is held strongly through the fade.
    std::weak_ptr<platform::ui::Window> weakApp = app;
    platform::ui::View::animate(
        0.5, [overlay] { overlay->setAlpha(1); },
        [weakApp](bool) {
          if (auto hearing = weakApp.lock())
            hearing->setUserInteractionEnabled(true);
        });
  } else if (placedWithoutAppWindow) {
    keyWindow->addSubview(overlay);
  } else {
    return false;
  }
  // Edge constraints need both views in one hierarchy, so this follows addSubview in either
  // branch.
  pinEdges(overlay, keyWindow);
  if (themedviews::appearanceIsRightToLeft())
    overlay->setSemanticContentAttribute(platform::ui::SemanticContentAttribute::forceLeftToRight);
  return true;
}

void markTutorialStepsShown(std::initializer_list<const BaseTutorialOverlayManager*> managers) {
  auto defaults = platform::UserDefaults::standard();
  // The pointers are used unchecked and must not be null; a manager whose list is unset
  // contributes nothing.
  for (const auto* manager : managers)
    if (manager->tutorialOverlayDetailItems)
      for (const auto& step : *manager->tutorialOverlayDetailItems)
        defaults->setBool(true, step.name);
}

}  // namespace vantaline
