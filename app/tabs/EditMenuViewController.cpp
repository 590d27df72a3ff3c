/*
 * Shows the edited copy of the menu list from the view model in a table, and keeps drags in that
 * copy until they are saved or dropped. The right bar button runs one handler that either enters
 * edit mode or saves, depending on editModeEnabled, so that flag has to be set before the bar
 * buttons are rebuilt. Saving commits the copy in the view model, marks the primary entries,
 * writes the list as JSON to the user defaults and then goes home on a later main queue turn.
 * Tutorial steps arrive through an observer bound in startTutorial, are drawn by
 * showTutorialOverlay, and closing one asks for the next.
 */
#include "tabs/EditMenuViewController.h"

#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "logging/CrashReporter.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "settings/EditMenuTutorialManager.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "ui/AppHost.h"
#include "ui/BarButtons.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace editmenu {

constexpr const char* kEditMenuTitleColor = "#0A1F44";
// The user defaults key that saveEditedOrder writes the JSON list under; a changed value would no
// longer match lists already stored on devices.
constexpr const char* kRearrangeListKey = "tabBarRearrangeList";
constexpr const char* kHeartEducationIndexKey = "heartEducationIndex";
constexpr const char* kHeartEducationId = "HEART_EDUCATION";
constexpr double kEditMenuButtonFontSize = 15;
// Opacity of the right button while saving is not possible; setSaveEnabled puts it back to 1 when
// the button is enabled.
constexpr double kDisabledSaveAlpha = 0.5;
// The tutorial text is this much wider than the control it points at.
constexpr double kTutorialTextPadding = 160;
constexpr double kTutorialArrowSpacing = 80;
// The reorder control is found by comparing this text with the class name of a cell's direct
// subviews, so it has to match that name exactly.
constexpr const char* kReorderControlClass = "TableViewCellReorderControl";

// Parses a hex colour at full opacity.
platform::graphics::Color editMenuColor(const char* text) {
  return colorFromHexString(text, 1);
}

// The list as JSON data of its entries under the key; false when it cannot be written.
bool storeEditedMenu(const std::vector<Menu>& list, const std::string& key) {
  // Each entry is encoded by Menu itself, and the array keeps the order of the list, so the stored
  // position of an entry is its position in the menu.
  platform::Array entries;
  for (const auto& item : list)
    entries.push_back(item.encode());
  // The JSON text is wrapped as data before it is stored. When serializing gives nothing the
  // function returns before touching the defaults, so the list stored earlier stays in place.
  auto json = platform::Json::serialize(platform::Value(entries));
  if (!json)
    return false;
  return platform::UserDefaults::standard()->setObject(
      platform::Value(platform::Data::fromString(*json)), key);
}

}  // namespace editmenu

// --- EditMenuTableCell ---

EditMenuTableCell::EditMenuTableCell() {
  // The outlets are tied to the members by these names. The pointers can still be null when no
  // view was connected, which is why configure checks each of them.
  declareOutlet("cellTitleLabel", cellTitleLabel);
  declareOutlet("cellImageView", cellImageView);
}

// Cells are reused for other entries, so each call sets the image as well as the title; leaving
// one out would let the former entry show through.
void EditMenuTableCell::configure(const Menu& item) {
  if (cellImageView) {
    auto image = platform::ui::imageNamed(item.menuImage);
    cellImageView->setImage(image);
    // Only a template image takes the tint. With no image of that name the optional is empty and
    // the flag is false, so no image is left marked as a template.
    cellImageView->isTemplate = image.has_value();
    cellImageView->setTintColor(editmenu::editMenuColor("#0168B5"));
  }
  if (cellTitleLabel)
    cellTitleLabel->setText(localized(item.name));
}

// --- EditMenuViewController ---

EditMenuViewController::EditMenuViewController() : viewModel(MenuListModel::make()) {
  // The view model is made in the constructor's initializer list, so the table callbacks can use
  // it without a null check.
  declareOutlet("tableView", tableView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareOutlet("editMenuDescriptionLabel", editMenuDescriptionLabel);
}

void EditMenuViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  navigationItem().title = localized("menu_edit_title");
  if (auto* navigation = navigationController())
    navigation->navigationBar()->isTranslucent = false;
  if (tableView) {
    // The table is given shared pointers to this object, which shared_from_this can supply only
    // once a shared pointer owns the controller. That rules out the constructor as a place for
    // this code.
    auto self = std::dynamic_pointer_cast<EditMenuViewController>(shared_from_this());
    tableView->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
  }
  WQAnalytics::shared().trackScreen("EDIT_MENU_SCREEN");
}

// Runs each time the screen comes up: the edited list is prepared first, because the reload right
// after it reads its row count and cells from that list.
void EditMenuViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  viewModel->prepareMenu();
  if (tableView) {
    tableView->tableFooterView = std::make_shared<platform::ui::View>();
    tableView->reloadData();
  }
  setNavigationButtons("def_edit");
  if (editMenuDescriptionLabel) {
    editMenuDescriptionLabel->setText(localized("customize_main_extended_menu_message") + "\n\n" +
                                      localized("arranging_items_list_message"));
    editMenuDescriptionLabel->setTextColor(editmenu::editMenuColor(editmenu::kEditMenuTitleColor));
  }
  // The token doubles as a flag that keeps the screen to one registration at a time.
  // viewWillDisappear removes the observer and clears the token, so the next appearance registers
  // again.
  if (!menuDismissedObserver_) {
    // The observer holds the controller weakly: a strong pointer inside the notification centre
    // would keep the screen alive for as long as it is registered.
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    menuDismissedObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        notificationname::menuDismissed(), [weak](const platform::Notification&) {
          if (auto self = std::dynamic_pointer_cast<EditMenuViewController>(weak.lock()))
            self->menuDismissedAction();
        });
  }
}

// Ends editing before the screen goes, so that it comes back in plain mode with the unsaved moves
// gone, and stops listening for the side menu while another screen is in front.
void EditMenuViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  leaveEditMode();
  if (menuDismissedObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(menuDismissedObserver_);
  menuDismissedObserver_.reset();
}

void EditMenuViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  double margin = padHorizontalMargin(0.67, 0);
  bool changed = false;
  // Only a constraint whose value differs is set, and the extra layout below runs only after a
  // real change. Without the comparison every layout pass would force another one.
  for (auto& constraint : spaceConstraints)
    if (constraint->constant() != margin) {
      constraint->setConstant(margin);
      changed = true;
    }
  if (changed)
    view()->layoutIfNeeded();
  if (platform::ui::Screen::main().userInterfaceIdiom() != platform::ui::UserInterfaceIdiom::pad)
    return;
  // On a tablet an overlay on screen is laid again for the new layout.
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  // The short delay lets the current layout pass finish, so the overlay is placed against the
  // final frames. The checks are made inside the block because the screen or the overlay may be
  // gone by then.
  platform::DispatchQueue::main()->asyncAfter(0.01, [weak] {
    auto self = std::dynamic_pointer_cast<EditMenuViewController>(weak.lock());
    if (self && self->tutorialOverlayView && self->tutorialOverlayView->superview())
      self->showTutorialOverlay(self->currentTutorialOverlayItem);
  });
}

// Builds the bar buttons from scratch for the current mode. It reads editModeEnabled to decide on
// the cancel button, so callers change the flag first. As rightButton_ is replaced on each call, a
// pointer to the earlier button no longer refers to the one in the bar.
void EditMenuViewController::setNavigationButtons(const std::string& rightTitleKey) {
  navigationItem().rightBarButtonItems.clear();
  navigationItem().setLeftBarButtonItem(nullptr);

  auto font = fontNamed("Lato-Bold", editmenu::kEditMenuButtonFontSize);
  auto color = editmenu::editMenuColor(editmenu::kEditMenuTitleColor);
  rightButton_ = std::make_shared<CustomBarButton>();
  rightButton_->setTitle(localized(rightTitleKey));
  rightButton_->setTitleColor(color);
  // The button sets its title in its own smaller type whenever it configures itself: the bar's
  // 15 points come after that, and the button is as wide as its title in them.
  rightButton_->titleLabel()->setFont(font);
  auto frame = rightButton_->frame();
  // The measured width of the title in the bar's font plus the button's own offset: a title 40
  // points wide with an offset of 10 would give a button 50 points wide.
  frame.size.width =
      themedviews::textWidth(rightButton_->currentTitle(), font) + rightButton_->offsetWidth;
  rightButton_->setFrame(frame);
  rightButton_->accessibilityLabel = localized(rightTitleKey);
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  // The controller owns the button and the button owns this closure, so a strong capture would
  // form a cycle that never gets freed.
  rightButton_->addTarget(
      platform::ui::ControlEvent::touchUpInside, [weak](platform::ui::Control&) {
        if (auto self = std::dynamic_pointer_cast<EditMenuViewController>(weak.lock()))
          self->saveRearrangeListAction();
      });
  auto item = std::make_shared<platform::ui::BarButtonItem>();
  item->customView = rightButton_;
  navigationItem().setRightBarButtonItem(item);

  if (editModeEnabled) {
    navigationItem().setLeftBarButtonItem(
        barButtonItem(localized("def_cancel"), font, color, [weak] {
          if (auto self = std::dynamic_pointer_cast<EditMenuViewController>(weak.lock()))
            self->cancelButtonAction();
        }));
    // A new edit session has no moves yet, so Save starts disabled; moveRowAt enables it once the
    // order differs.
    setSaveEnabled(false);
  }
  if (auto* navigation = navigationController())
    navigation->updateNavigationBar();
}

// Sets the enabled state and the opacity together, so the look of the button matches whether it
// takes taps. Does nothing before the first button is built.
void EditMenuViewController::setSaveEnabled(bool enabled) {
  if (!rightButton_)
    return;
  rightButton_->setEnabled(enabled);
  rightButton_->setAlpha(enabled ? 1 : editmenu::kDisabledSaveAlpha);
}

void EditMenuViewController::saveRearrangeListAction() {
  if (!editModeEnabled) {
    // The flag goes first because setNavigationButtons reads it: set later, the bar would show
    // Save without Cancel, and Save would start enabled.
    editModeEnabled = true;
    if (tableView)
      tableView->setEditing(true, true);
    setNavigationButtons("def_save");
    if (tableView)
      tableView->reloadData();
    return;
  }
  saveEditedOrder();
}

void EditMenuViewController::cancelButtonAction() {
  leaveEditMode();
}

// Shared by Cancel and by leaving the screen. The moves live only in the edited list, so preparing
// the menu again drops them, and the reload then shows the order as it was. It also runs when edit
// mode was never on, with the same end state.
void EditMenuViewController::leaveEditMode() {
  editModeEnabled = false;
  if (tableView)
    tableView->setEditing(false, true);
  setNavigationButtons("def_edit");
  viewModel->prepareMenu();
  if (tableView)
    tableView->reloadData();
}

// Called only from saveRearrangeListAction while in edit mode. The commit has to come before the
// list is read, since tabBarItemList receives the new order from it.
void EditMenuViewController::saveEditedOrder() {
  editModeEnabled = false;
  if (tableView)
    tableView->setEditing(false, true);
  setNavigationButtons("def_edit");

  viewModel->commitEditedOrder();
  // A copy is changed and assigned back below, so the model ends up with the same flags as the
  // list that gets stored.
  std::vector<Menu> list = viewModel->tabBarItemList();
  for (size_t i = 0; i < list.size(); ++i) {
    // With numberOfColumnsInRow at 4, positions 0 to 3 become primary and position 4 onward do
    // not. The flag is set on every entry, so one dragged out of the first four loses it.
    list[i].isPrimary = i < static_cast<size_t>(numberOfColumnsInRow);
    // The position counts from zero in the whole list, not in the table's rows: an entry sixth in
    // the list is stored as 5.
    if (list[i].id == editmenu::kHeartEducationId)
      platform::UserDefaults::standard()->setInteger(static_cast<int64_t>(i),
                                                     editmenu::kHeartEducationIndexKey);
  }
  viewModel->tabBarItemList() = list;
  if (tableView)
    tableView->reloadData();

  auto tabs = dashboardTabBarRoot();
  if (!tabs)
    return;
  tabs->lastIndexSelectedBeforeMenu = 0;
  // A failed write is logged and recorded as an error, and the return to the first tab goes ahead
  // all the same.
  if (!editmenu::storeEditedMenu(list, editmenu::kRearrangeListKey)) {
    std::string message = std::string("Fail to store edited menu into Userdefaults for key: ") +
                          editmenu::kRearrangeListKey;
    CrashReporter::shared().log(message);
    CrashReporter::shared().recordError(platform::Error("EditMenu", 1, platform::Value(message)));
  }
  // Going home changes what is on screen, so it waits until the button's handler has returned. The
  // block captures nothing of this controller and so does not depend on it still being there.
  platform::DispatchQueue::main()->async([] {
    returnToDashboardHome();
    WQAnalytics::shared().trackAction("SAVE_MENU_ORDER_ACTION", "EDIT_MENU_SCREEN", {});
    WQAnalytics::shared().updateUserProperties();
  });
}

// Rows map one to one to the edited list, so a row number is an index into that list and not into
// the full tabBarItemList.
int EditMenuViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel->editedTabBarItemList().size());
}

std::shared_ptr<platform::ui::TableViewCell> EditMenuViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  auto cell = table.dequeueReusableCell(EditMenuTableCell::reuseIdentifier, ip);
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  // Taken by reference to avoid copying the list for each cell. A row outside the list gives a
  // cell that is left unconfigured, not an access past the end.
  const auto& items = viewModel->editedTabBarItemList();
  if (auto editCell = std::dynamic_pointer_cast<EditMenuTableCell>(cell))
    if (ip.row >= 0 && static_cast<size_t>(ip.row) < items.size())
      editCell->configure(items[static_cast<size_t>(ip.row)]);
  return cell;
}

// The destination counts positions after the row has been taken out, so the entry is erased before
// it is inserted. From A B C D, moving row 0 to row 2 leaves B C D and then gives B C A D.
void EditMenuViewController::moveRowAt(platform::ui::TableView&,
                                       platform::ui::IndexPath from,
                                       platform::ui::IndexPath to) {
  auto& items = viewModel->editedTabBarItemList();
  if (from.row < 0 || static_cast<size_t>(from.row) >= items.size() || to.row < 0)
    return;
  // Copied before the erase, which would otherwise destroy the entry being moved.
  Menu moved = items[static_cast<size_t>(from.row)];
  items.erase(items.begin() + from.row);
  // Limits the position to the end of the shortened list: with 3 entries left, a destination of 5
  // inserts at 3, as the last one.
  auto at = std::min(static_cast<size_t>(to.row), items.size());
  items.insert(items.begin() + static_cast<long>(at), std::move(moved));
  // Asked after each move and not simply switched on, so dragging an entry back to where it was
  // disables Save again.
  setSaveEnabled(viewModel->hasEditedChanges());
}

// Looks for a reorder control among the subviews of the cell that left. A cell without one changes
// nothing, so the tutorial is not restarted by it.
void EditMenuViewController::didEndDisplayingCell(platform::ui::TableView&,
                                                  platform::ui::TableViewCell& cell,
                                                  platform::ui::IndexPath) {
  for (const auto& subview : cell.subviews())
    if (subview->className() == editmenu::kReorderControlClass) {
      dragMenuView = subview;
      // The rows are laid out again first, so that the step can point at one on screen.
      std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
      platform::DispatchQueue::main()->async([weak] {
        if (auto self = std::dynamic_pointer_cast<EditMenuViewController>(weak.lock()))
          self->startTutorial();
      });
      return;
    }
}

std::shared_ptr<platform::ui::View> EditMenuViewController::reorderControlOnScreen() {
  // Having a window is the test for being on screen: a control whose cell was taken off the table
  // has none.
  if (dragMenuView && dragMenuView->window())
    return dragMenuView;
  if (!tableView)
    return dragMenuView;
  // Pending layout is carried out first so that the cells for the visible rows exist before the
  // subviews are searched.
  tableView->layoutIfNeeded();
  for (const auto& cell : tableView->subviews())
    if (std::dynamic_pointer_cast<platform::ui::TableViewCell>(cell) && cell->window())
      for (const auto& subview : cell->subviews())
        if (subview->className() == editmenu::kReorderControlClass)
          return subview;
  // With no visible row to use, the remembered control is returned as it is. It can be null, in
  // which case showTutorialOverlay shows nothing.
  return dragMenuView;
}

// --- Tutorial ---

void EditMenuViewController::menuDismissedAction() {
  startTutorial();
}

void EditMenuViewController::startTutorial() {
  auto& manager = EditMenuTutorialManager::shared();
  // The mode is passed on before prepareOverlays is called below, as the step to show depends on
  // it.
  manager.editModeEnabled = editModeEnabled;
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  viewModel->tutorialOverlayObserver().bind(
      [weak](const std::optional<TutorialOverlayDetailItem>& item) {
        if (auto self = std::dynamic_pointer_cast<EditMenuViewController>(weak.lock()))
          self->showTutorialOverlay(item);
      });
  // An overlay still on screen is drawn again first, so it points at the present button or row
  // instead of one that has been replaced.
  if (currentTutorialOverlayItem && tutorialOverlayView && tutorialOverlayView->superview())
    showTutorialOverlay(currentTutorialOverlayItem);
  // With this type set, didDismissOverlay marks a closed step as shown.
  tutorialFetchType = TutorialFetchType::data;
  viewModel->tutorialOverlays() = manager.prepareOverlays(true);
  getNextTutorialOverlay();
}

// The step is not returned here: it comes back through the observer bound in startTutorial, which
// therefore has to run first.
void EditMenuViewController::getNextTutorialOverlay() {
  viewModel->showNextTutorialOverlay();
}

void EditMenuViewController::showTutorialOverlay(
    const std::optional<TutorialOverlayDetailItem>& item) {
  if (!item)
    return;
  if (tutorialOverlayView)
    tutorialOverlayView->removeFromSuperview();
  // The argument may refer to currentTutorialOverlayItem itself, which is overwritten further
  // down, so the code works on a copy from here on.
  TutorialOverlayDetailItem step = *item;
  step.alignment = OverlayTextAlignment::center;
  step.cornerRadius = 5;
  const bool rightToLeft = platform::ui::View::defaultLayoutDirection() ==
                           platform::ui::UserInterfaceLayoutDirection::rightToLeft;
  std::shared_ptr<platform::ui::View> target;
  // The arrow's side follows the reading direction, as the bar button and the reorder control
  // change sides with it.
  ArrowDirection direction = rightToLeft ? ArrowDirection::right : ArrowDirection::topLeft;
  if (step.name == "TUTORIAL_OVERLAY_EDIT") {
    // The member is read at the time of showing, since the button is rebuilt with each change of
    // mode.
    target = rightButton_;
  } else if (step.name == "TUTORIAL_OVERLAY_DRAG_MENU") {
    // A control of a row taken off the table points nowhere: a row on screen stands in for it.
    dragMenuView = reorderControlOnScreen();
    target = dragMenuView;
    step.cornerRadius = 0;
  } else {
    // A step with any other name has no target: it becomes the current step, but no overlay is
    // drawn for it.
    direction = ArrowDirection::bottom;
  }
  // Recorded before the window and target are checked, so the current step is known even when
  // nothing could be drawn.
  currentTutorialOverlayItem = step;
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window || !target)
    return;
  TutorialOverlayContent content;
  content.description = step.description;
  content.cornerRadius = static_cast<double>(step.cornerRadius);
  content.padding = editmenu::kTutorialTextPadding;
  content.descriptionStackViewSpacing = 0;
  content.arrowSpacing = editmenu::kTutorialArrowSpacing;
  content.arrowDirection = direction;
  content.alignment = step.alignment;
  content.tutorialKey = step.name;
  auto overlay = TutorialOverlayView::show<EditMenuViewController>(target, content);
  if (!overlay)
    return;
  overlay->present(window, std::dynamic_pointer_cast<TutorialOverlayDelegate>(shared_from_this()),
                   rightToLeft);
  // Kept only after it was presented; the next call removes it, so this screen shows one overlay
  // at a time.
  tutorialOverlayView = overlay;
}

void EditMenuViewController::didDismissOverlay() {
  if (tutorialFetchType == TutorialFetchType::data && currentTutorialOverlayItem) {
    auto defaults = platform::UserDefaults::standard();
    // The step's name serves as the defaults key, so renaming a step would make it count as not
    // yet shown.
    defaults->setBool(true, currentTutorialOverlayItem->name);
    defaults->synchronize();
  }
  // Cleared before the next step is requested. The observer may set the new step during that call,
  // and clearing afterwards would wipe it out.
  currentTutorialOverlayItem.reset();
  getNextTutorialOverlay();
}

// No delete or insert control is shown beside a row in edit mode; dragging stays possible because
// canMoveRowAt returns true.
platform::ui::TableViewCellEditingStyle EditMenuViewController::editingStyleForRowAt(
    platform::ui::TableView&,
    platform::ui::IndexPath) {
  return platform::ui::TableViewCellEditingStyle::none;
}

}  // namespace vantaline
