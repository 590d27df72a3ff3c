// What the side menu and the edit-menu screen need of their surroundings:
//  - MenuListModel: the menu view model's lists (the side menu's entries, the tab bar's list and
//    its editable middle) and the operations that fill and commit them. Screens make theirs with
//    MenuListModel::make(): the app's MenuViewModel unless a factory is installed.
//  - SelectedMenuOptionDelegate: receives the index (in menuList) of the entry chosen in the side
//    menu; the main tab bar opens that entry's screen.
//  - SideMenuHost: the main tab bar's side of opening and closing the side menu.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings/TutorialObserver.h"
#include "settings/TutorialOverlayManager.h"
#include "tabs/Menu.h"

namespace vantaline {

class MenuListModel {
 public:
  using Factory = std::function<std::shared_ptr<MenuListModel>()>;

  virtual ~MenuListModel() = default;

  // Fills the three lists from the stored menu list.
  virtual void prepareMenu() = 0;
  virtual std::vector<Menu>& menuList() = 0;
  virtual std::vector<Menu>& tabBarItemList() = 0;
  virtual std::vector<Menu>& editedTabBarItemList() = 0;
  // The editable list differs, by id, from the stored order.
  virtual bool hasEditedChanges() = 0;
  // The tab bar's list becomes its first entry, the edited entries and its last entry.
  virtual void commitEditedOrder() = 0;

  // The edit-menu screen's pending tutorial steps (taken from the end) and the observer that
  // hands the next one to the screen; the model keeps its own unless it overrides these.
  virtual std::optional<std::vector<TutorialOverlayDetailItem>>& tutorialOverlays() {
    return tutorialOverlays_;
  }
  virtual TutorialObserver<TutorialOverlayDetailItem>& tutorialOverlayObserver() {
    return tutorialOverlayObserver_;
  }
  // Publishes the next pending step (none when nothing is pending).
  void showNextTutorialOverlay() {
    popNextTutorialOverlay(tutorialOverlays(), tutorialOverlayObserver());
  }

  static void setFactory(Factory factory);
  // A new model from the installed factory; the app's MenuViewModel without a factory.
  static std::shared_ptr<MenuListModel> make();

 private:
  std::optional<std::vector<TutorialOverlayDetailItem>> tutorialOverlays_;
  TutorialObserver<TutorialOverlayDetailItem> tutorialOverlayObserver_;
};

class SelectedMenuOptionDelegate {
 public:
  virtual ~SelectedMenuOptionDelegate() = default;
  virtual void didSelectMenuItem(size_t index) = 0;
};

class SideMenuHost {
 public:
  virtual ~SideMenuHost() = default;
  // The point size of the tab titles.
  virtual double sideMenuTitleFontSize() const = 0;
  // The medication badge's text, when there is one.
  virtual std::optional<std::string> sideMenuMedicationBadgeText() const = 0;
  // A tap on the menu's background closes it: white tint and selected titles, the more button
  // unselected, the tab selected before the menu selected again, the button's active flag
  // inverted. The menu dismisses itself.
  virtual void sideMenuClosedWithoutChoice() = 0;
  // An entry was chosen: the placeholder tab becomes the tab before the menu and the more
  // button's action closes the menu with an entry chosen.
  virtual void sideMenuClosedWithChoice() = 0;
  // The menu is off the screen, however it went (its own close, a choice, or a screen that put
  // itself in its place): a menu still counted open is closed without a choice.
  virtual void sideMenuDisappeared() = 0;
};

}  // namespace vantaline
