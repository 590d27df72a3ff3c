// DashboardTabBarViewController: the signed-in home: the tab bar whose tabs hold the dashboard,
// the reminders, the medication and the other menus, each in its own navigation controller. A tab
// is found by the class of its root screen. It keeps the medication tab's badge. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/TabBarController.h"

namespace vantaline {

class DashboardTabBarViewController : public platform::ui::TabBarController {
 public:
  // The index of the tab whose root screen (inside its navigation controller) is of that class;
  // none when no tab holds one.
  std::optional<size_t> tabIndex(const std::string& rootClassName) const;
  // Selects that tab; false when there is none.
  bool selectTab(const std::string& rootClassName);
  // The root screen of that tab, or nullptr.
  std::shared_ptr<platform::ui::ViewController> tabRoot(const std::string& rootClassName) const;

  // With clear, clears the medication badge when the medication screen is on screen; otherwise
  // recounts the delivered medication reminders (identifiers containing "reminder") for it.
  void refreshMedicationBadge(bool clear);
  // Redraws the tab bar after a navigation.
  void refreshTabBarLook() {}

  // Builds the tabs again from the menu list; until the menu list builds them, the tabs set stay.
  virtual void rebuildTabs() {}
  // The tab selected before the side menu opened; base screens set it when they select a tab.
  size_t lastIndexSelectedBeforeMenu = 0;
};

}  // namespace vantaline
