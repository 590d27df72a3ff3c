/*
 * Chooses the next pop-up from an ordered list and keeps the per-user date behind the daily limit.
 * nextPopup() only reads that date, so a caller that shows a limited pop-up has to call
 * savePopupShownDate() for the limit to take hold.
 */
#include "screen/PopupManager.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ViewController.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace popupmanager {

std::string shownDateKey() {
  return "popupShownKey_" + UserProfileManager::currentUserEmail();
}

}  // namespace popupmanager

PopupManager::PopupManager(std::vector<std::shared_ptr<PopupShowable>> popups)
    : showablePopups(std::move(popups)) {}

std::shared_ptr<platform::ui::ViewController> PopupManager::nextPopup() {
  for (const auto& popup : showablePopups) {
    if (!popup)
      continue;
    // The screen is made before the limit is checked, so a limited pop-up may build one that is
    // dropped at once.
    auto screen = popup->makeViewController();
    if (!screen)
      continue;
    if (popup->ignoresDailyLimit())
      return screen;
    auto shown = popupShownDate();
    // The limit follows the calendar day, not 24 hours: a pop-up shown at 23:50 no longer blocks
    // at 00:05.
    if (!shown || !platform::Calendar::current().isDate(*shown, platform::Date::now()))
      return screen;
  }
  return nullptr;
}

void PopupManager::removeUpsellPopups() {
  std::erase_if(showablePopups, [](const std::shared_ptr<PopupShowable>& popup) {
    // Null entries stay in the list; nextPopup() skips them.
    return popup && popup->isUpsellPromotion();
  });
}

std::optional<platform::Date> PopupManager::popupShownDate() {
  const platform::Value stored =
      platform::UserDefaults::standard()->objectForKey(popupmanager::shownDateKey());
  return stored.asDate();
}

void PopupManager::savePopupShownDate() {
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value(platform::Date::now()), popupmanager::shownDateKey());
  defaults->synchronize();
}

}  // namespace vantaline
