// EditMenuViewController: the user's order of the menu entries, as a table of all but the tab
// bar's first and last entries (those two never move). The right bar button ("def_edit") enters
// edit mode, where every row can be dragged; it becomes "def_save", enabled only while the order
// differs from the stored one, beside "def_cancel". Saving stores the whole list under
// "tabBarRearrangeList" with the first four entries primary, and the position of
// "HEART_EDUCATION" under "heartEducationIndex", then the main tab bar returns to its first tab
// and rebuilds its tabs; only while the main tab bar is the app's root is anything stored.
// Cancelling, and leaving the screen, discard the moves.
// Its tutorial (one step for the mode: "TUTORIAL_OVERLAY_EDIT" points at the right bar button,
// "TUTORIAL_OVERLAY_DRAG_MENU" at a row's reorder control) starts when the side menu was dismissed
// ("menuDismissed") and whenever a row showing its reorder control leaves the display; a step
// closed once in the first-use tutorial is not shown again.
// EditMenuTableCell: an entry's template image tinted "#0168B5" and its title. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "settings/TutorialOverlayManager.h"
#include "settings/TutorialOverlayView.h"
#include "tabs/MenuScreenModel.h"

namespace platform::ui {
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class CustomBarButton;

class EditMenuTableCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "EditMenuTableCell";

  EditMenuTableCell();
  std::shared_ptr<platform::ui::Label> cellTitleLabel;
  std::shared_ptr<platform::ui::ImageView> cellImageView;

  void configure(const Menu& item);
};

class EditMenuViewController : public BaseViewController,
                               public platform::ui::TableViewDataSource,
                               public platform::ui::TableViewDelegate,
                               public TutorialOverlayDelegate {
 public:
  static constexpr const char* storyboardName = "MenuStoryBoard";

  EditMenuViewController();

  std::shared_ptr<platform::ui::TableView> tableView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::Label> editMenuDescriptionLabel;
  std::shared_ptr<MenuListModel> viewModel;
  bool editModeEnabled = false;
  int numberOfColumnsInRow = 4;
  std::shared_ptr<TutorialOverlayView> tutorialOverlayView;
  std::optional<TutorialOverlayDetailItem> currentTutorialOverlayItem;
  TutorialFetchType tutorialFetchType = TutorialFetchType::data;
  // The reorder control the drag step points at.
  std::shared_ptr<platform::ui::View> dragMenuView;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // The right bar button: enters edit mode, or saves and leaves it.
  void saveRearrangeListAction();
  // The left bar button in edit mode.
  void cancelButtonAction();
  // "menuDismissed": starts the tutorial.
  void menuDismissedAction();
  // Asks the view model for the next tutorial step.
  void getNextTutorialOverlay();
  // The overlay was closed: in the first-use tutorial its step is marked as shown.
  void didDismissOverlay() override;
  // The right bar button (a CustomBarButton) as last built.
  const std::shared_ptr<CustomBarButton>& rightButton() const { return rightButton_; }

  // Table.
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  bool canMoveRowAt(platform::ui::TableView&, platform::ui::IndexPath) override { return true; }
  void moveRowAt(platform::ui::TableView&,
                 platform::ui::IndexPath from,
                 platform::ui::IndexPath to) override;
  platform::ui::TableViewCellEditingStyle editingStyleForRowAt(platform::ui::TableView&,
                                                               platform::ui::IndexPath) override;
  // A row leaving the display that shows its reorder control restarts the tutorial at it.
  void didEndDisplayingCell(platform::ui::TableView&,
                            platform::ui::TableViewCell& cell,
                            platform::ui::IndexPath) override;

 private:
  void setNavigationButtons(const std::string& rightTitleKey);
  void setSaveEnabled(bool enabled);
  void leaveEditMode();
  void saveEditedOrder();
  void startTutorial();
  void showTutorialOverlay(const std::optional<TutorialOverlayDetailItem>& item);
  // dragMenuView when it is on screen, else the reorder control of a row shown.
  std::shared_ptr<platform::ui::View> reorderControlOnScreen();

  platform::NotificationCenter::Token menuDismissedObserver_;

  std::shared_ptr<CustomBarButton> rightButton_;
};

}  // namespace vantaline
