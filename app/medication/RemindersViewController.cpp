/*
 * Runs the editable reminders list: it seeds the store with defaults when needed, reads the
 * reminders, fills one card for each and routes card taps back into the list. A tap makes a
 * changed copy, puts it in place by id, reloads the grid and recomputes the Save button, so list
 * edits reach the store only through saveButtonClick. `reminders` holds what is shown and
 * `openedReminders` what was last read; the view model compares the two on Save. The collapse map
 * is keyed by row, not by id, which works because edits keep the order of the list.
 */
#include "medication/RemindersViewController.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "base/AppLanguage.h"
#include "data/ReminderTime.h"
#include "history/ManualEntryForm.h"
#include "logging/LogManager.h"
#include "medication/MyRemindersViewController.h"
#include "medication/ReminderCollectionViewCell.h"
#include "medication/WatchRemindersViewController.h"
#include "platform/db/Database.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TransitionCoordinator.h"
#include "screen/BaseNavigationController.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/TopViewController.h"
#include "ui/Utilities.h"
#include "ui/WhileAlive.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace reminderslist {

bool onPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

void track(const char* action) {
  WQAnalytics::shared().trackAction(action, RemindersViewController::screenName, {});
}

// The day name and analytics action of a weekday button's tag (100 Sunday to 106 Saturday).
struct WeekdayAction {
  const char* day;
  const char* action;
};
// Indexed by a button's tag minus ReminderWeekdayRow::firstTag, so the order must follow the tags:
// with a first tag of 100, tag 103 gives index 3, "wednesday". The day names must equal
// ReminderDay::day(), because updateDay looks them up by exact match.
constexpr WeekdayAction kWeekdays[] = {
    {"sunday", "REMINDER_SUNDAY_ACTION"},     {"monday", "REMINDER_MONDAY_ACTION"},
    {"tuesday", "REMINDER_TUESDAY_ACTION"},   {"wednesday", "REMINDER_WEDNESDAY_ACTION"},
    {"thursday", "REMINDER_THRUSDAY_ACTION"}, {"friday", "REMINDER_FRIDAY_ACTION"},
    {"saturday", "REMINDER_SATURDAY_ACTION"}};

// sizeForItemAt counts on these 10-point gaps and side insets in its widths, so change both
// together.
std::shared_ptr<platform::Object> makeGrid() {
  auto flow = std::make_shared<platform::ui::CollectionViewFlowLayout>();
  flow->minimumInteritemSpacing = 10;
  flow->minimumLineSpacing = 10;
  flow->sectionInset = platform::ui::EdgeInsets{10, 10, 10, 10};
  return std::make_shared<platform::ui::CollectionView>(platform::ui::Rect(), flow);
}

}  // namespace reminderslist

RemindersViewController::RemindersViewController() {
  declareOutlet("remindersCollectionView", remindersCollectionView);
}

void RemindersViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Runs before setupCollectionView, so that its first read already finds the defaults.
  createDefaultRemindersIfNeeded();
  setupCollectionView();
  navigationItem().title = localized("reminders_title");
}

void RemindersViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setupSaveButton();
  // openEditScreen raises the flag, so coming back by Done or Cancel keeps the unsaved changes in
  // `reminders`. Any other appearance replaces both the list and its opened copies.
  if (!isNavigatedFromReminderEditScreen) {
    readStoredReminders();
    updateCollapseState();
    reload();
  }
  isNavigatedFromReminderEditScreen = false;
  // The call above judged the old list; after a fresh read the state of the button has to be
  // worked out again.
  setupSaveButton();
  // Opened from the menu the list is its tab's root: there is nothing to go back to.
  auto* navigation = navigationController();
  if (navigation && navigation->viewControllers().size() == 1 &&
      navigation->viewControllers().front().get() == this)
    navigationItem().setLeftBarButtonItem(nullptr);
  else
    setBackButton(colorFromHexString("#7D94AB", 1));
}

bool RemindersViewController::shouldAutorotate() {
  return reminderslist::onPad();
}

void RemindersViewController::viewWillTransition(platform::ui::Size size,
                                                 platform::ui::TransitionCoordinator& coordinator) {
  BaseViewController::viewWillTransition(size, coordinator);
  // Card sizes depend on the orientation, hence the reload. The callback looks up the top screen
  // when it runs instead of capturing `this`, so it does not depend on this controller still
  // existing and does nothing while another kind of screen is on top.
  coordinator.animateAlongsideTransition(nullptr, [] {
    if (auto top = std::dynamic_pointer_cast<RemindersViewController>(
            topViewController(keyWindowRootViewController())))
      top->reload();
  });
}

void RemindersViewController::createDefaultRemindersIfNeeded() {
  // Only an empty optional lets the defaults in; with a value the store is left as it is.
  if (UserReminder::remindersExceptECG(false))
    return;
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "UserReminder: the default reminders were not stored");
    return;
  }
  for (UserReminder& reminder : UserReminder::bundledDefaults()) {
    // Stored as the user's own, waiting for upload.
    auto written = (*database)->write([&] { UserReminder::save(reminder, false, **database); });
    // Each default has a write of its own, so a failed one is logged and the rest are still tried.
    if (!written)
      LogManager::addError(written.error(), "UserReminder: a default reminder was not stored");
  }
}

void RemindersViewController::setupCollectionView() {
  auto& grid =
      requiredOutlet(remindersCollectionView, "RemindersViewController", "remindersCollectionView");
  // The inset lets the last card scroll clear of the tab bar; without a tab bar it is 0.
  const double bar = tabBarController() ? platform::ui::TabBarController::tabBarHeight : 0.0;
  grid.contentInset = platform::ui::EdgeInsets{0, 0, bar, 0};
  grid.scrollIndicatorInsets = platform::ui::EdgeInsets{0, 0, bar, 0};
  ReminderCollectionViewCell::registerIn(grid);
  // shared_from_this() needs a shared_ptr that already owns the controller, so this setup cannot
  // move into the constructor.
  auto self = std::static_pointer_cast<RemindersViewController>(shared_from_this());
  grid.setDelegate(self);
  grid.setDataSource(self);
  readStoredReminders();
  updateCollapseState();
  grid.reloadData();
}

// The flag comes from comparing the list with the store, so call this after each change to
// `reminders`. Setting a value back to the stored one clears the flag again.
void RemindersViewController::setupSaveButton() {
  manualentry::setSaveButton(
      *this, callWhileAlive(weakOf(*this), &RemindersViewController::saveButtonClick),
      viewModel.hasChanges(reminders));
}

void RemindersViewController::updateCollapseState() {
  // On a tablet the map is left alone here and in the card handlers, so cards there get the
  // expanded height in portrait.
  if (reminderslist::onPad() || !reminders)
    return;
  // Overrides what the user folded or unfolded by hand: a reminder that is on in row 0 gives
  // false, one that is off in row 1 gives true.
  for (size_t row = 0; row < reminders->size(); ++row)
    collapseDictionaryValues[static_cast<int>(row)] = !(*reminders)[row].enabled();
}

void RemindersViewController::reload() {
  if (remindersCollectionView)
    remindersCollectionView->reloadData();
}

int RemindersViewController::numberOfItemsInSection(platform::ui::CollectionView&, int) {
  return reminders ? static_cast<int>(reminders->size()) : 0;
}

platform::ui::Size RemindersViewController::sizeForItemAt(platform::ui::CollectionView&,
                                                          platform::ui::IndexPath indexPath) {
  const platform::ui::Size size = view()->bounds().size;
  // The 40 is two side insets plus the two gaps between three cards, 10 each: a view 1024 wide
  // gives (1024 - 40) / 3 = 328 for a card.
  if (reminderslist::onPad() && Utilities::isLandscape())
    return {(size.width - 40) / 3, size.height * 0.25};
  // A row without an entry counts as expanded. The 20 taken off the width below is the two side
  // insets.
  auto collapsed = collapseDictionaryValues.find(indexPath.item());
  const bool isCollapsed = collapsed != collapseDictionaryValues.end() && collapsed->second;
  return {size.width - 20, isCollapsed ? collapsedHeight : expandedHeight};
}

std::shared_ptr<platform::ui::CollectionViewCell> RemindersViewController::cellForItemAt(
    platform::ui::CollectionView& collectionView,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<ReminderCollectionViewCell>(
      collectionView.dequeueReusableCell(ReminderCollectionViewCell::reuseIdentifier, indexPath));
  if (!cell)
    return std::make_shared<platform::ui::CollectionViewCell>();
  fill(*cell, indexPath.item());
  return cell;
}

// Cells are reused, so whatever depends on the reminder, handlers included, must be set on each
// call or the card keeps what it had for another reminder. A row outside the list leaves the cell
// untouched.
void RemindersViewController::fill(ReminderCollectionViewCell& cell, int row) {
  if (!reminders || row < 0 || row >= static_cast<int>(reminders->size()))
    return;
  const UserReminder& reminder = (*reminders)[static_cast<size_t>(row)];
  const ReminderTime time(static_cast<int>(reminder.hour()), static_cast<int>(reminder.minute()));
  cell.timeDisplayLabel->setText(timeOfDayText(platform::Date::fromMilliseconds(time.date())));
  cell.reminderTypeLabel->setText(viewModel.reminderTypeTitle(reminder));
  cell.showDays(reminder.days());
  cell.reminderOnOffSwitch->setOn(reminder.enabled());
  cell.editReminderButton->setEnabled(reminder.enabled());
  cell.editButton->setEnabled(reminder.enabled());
  cell.setSelected(false);
  if (!reminderslist::onPad()) {
    auto collapsed = collapseDictionaryValues.find(row);
    cell.isCollapse = collapsed != collapseDictionaryValues.end() && collapsed->second;
    cell.collapseButton->setSelected(cell.isCollapse);
    cell.applyCollapseState();
  } else {
    cell.dayView->setHidden(!reminder.enabled());
  }
  // The handlers find their reminder by id when they run: the row may have moved since.
  const int64_t id = reminder.id();
  // The controller holds the grid, which holds its cells; a strong pointer in a handler would
  // close that circle and keep the screen alive.
  std::weak_ptr<RemindersViewController> weak = weakOf(*this);
  // Hands out a copy, which stays usable while replace() overwrites the listed entry.
  auto listed = [weak, id]() -> std::optional<UserReminder> {
    auto self = weak.lock();
    if (!self || !self->reminders)
      return std::nullopt;
    for (const UserReminder& candidate : *self->reminders)
      if (candidate.id() == id)
        return candidate;
    return std::nullopt;
  };
  auto rowOf = [weak, id]() {
    auto self = weak.lock();
    if (!self || !self->reminders)
      return -1;
    for (size_t i = 0; i < self->reminders->size(); ++i)
      if ((*self->reminders)[i].id() == id)
        return static_cast<int>(i);
    return -1;
  };
  cell.collapseClickActionBlock = [weak, rowOf](ReminderCollectionViewCell&, bool collapsed) {
    auto self = weak.lock();
    if (!self)
      return;
    // When the reminder is no longer listed, rowOf() gives -1, a key that no card looks up.
    if (!reminderslist::onPad())
      self->collapseDictionaryValues[rowOf()] = collapsed;
    reminderslist::track("REMINDERS_EXPAND_AND_COLLAPSE_ACTION");
    self->reload();
  };
  cell.reminderOnOrOffActionBlock = [weak, listed, rowOf](ReminderCollectionViewCell& card,
                                                          bool isOn) {
    auto self = weak.lock();
    auto shown = listed();
    if (!self || !shown)
      return;
    // Switching off folds the card and switching on unfolds it; this is set before reload() so
    // that the new height is used.
    if (!reminderslist::onPad())
      self->collapseDictionaryValues[rowOf()] = !isOn;
    reminderslist::track("REMINDER_ON_OFF_ACTION");
    UserReminder copy = RemindersViewModel::unsavedCopy(*shown);
    copy.setEnabled(isOn);
    self->replace(copy);
    self->reload();
    self->setupSaveButton();
    card.editReminderButton->setEnabled(isOn);
  };
  cell.dayButtonClickActionBlock = [weak, listed](ReminderCollectionViewCell&,
                                                  platform::ui::Button& button) {
    auto self = weak.lock();
    auto shown = listed();
    // Tags outside the seven weekdays give an index that the check below turns away.
    const int index = button.tag() - ReminderWeekdayRow::firstTag;
    if (!self || !shown || index < 0 ||
        index >= static_cast<int>(std::size(reminderslist::kWeekdays)))
      return;
    const auto& weekday = reminderslist::kWeekdays[index];
    reminderslist::track(weekday.action);
    // The button's selected state at the time the handler runs becomes the day's new state.
    self->replace(self->viewModel.updateDay(weekday.day, button.isSelected(), *shown));
    self->reload();
    self->setupSaveButton();
  };
  cell.editClickActionBlock = [weak, listed, rowOf](ReminderCollectionViewCell&) {
    auto self = weak.lock();
    auto shown = listed();
    if (self && shown && shown->enabled())
      self->openEditScreen(*shown, rowOf());
  };
  cell.currentReminder = reminder;
  cell.setupEditButtonTitle();
}

void RemindersViewController::openEditScreen(const UserReminder& reminder, int row) {
  selectedReminderPosition = row;
  auto edit = platform::ui::Storyboard::named("Reminders")
                  ->instantiate<RemindersEditViewController>("RemindersEditViewController");
  if (!edit)
    return;
  edit->reminder = reminder;
  // The edit screen holds its delegate weakly, so it does not keep the list alive.
  edit->reminderEditDelegate =
      std::static_pointer_cast<RemindersViewController>(shared_from_this());
  auto navigation = BaseNavigationController::make(edit);
  // Raised only once the edit screen exists: after a failed instantiation the next appearance
  // still reads the store.
  isNavigatedFromReminderEditScreen = true;
  navigation->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  reminderslist::track("ADD_OR_EDIT_REMINDER_TAP_ACTION");
  if (auto* own = navigationController())
    own->present(navigation, true);
}

// The edited copy only takes its place in the list here; it is still unsaved, and Save becomes
// available if it differs from the store.
void RemindersViewController::reminderEdited(const UserReminder& reminder) {
  isNavigatedFromReminderEditScreen = true;
  replace(reminder);
  reload();
  setupSaveButton();
}

void RemindersViewController::readStoredReminders() {
  reminders = UserReminder::remindersExceptECG(true);
  keepOpened();
}

void RemindersViewController::keepOpened() {
  // These copies must date from the last read or save. Refreshing them while edits are pending
  // would make the edits look unchanged, and saveReminders would skip them.
  openedReminders.clear();
  if (reminders)
    for (const UserReminder& reminder : *reminders)
      openedReminders.push_back(RemindersViewModel::unsavedCopy(reminder));
}

void RemindersViewController::replace(const UserReminder& copy) {
  if (!reminders)
    return;
  for (UserReminder& listed : *reminders)
    if (listed.id() == copy.id()) {
      // Overwriting in place keeps the row number, and with it the card's collapse entry.
      listed = copy;
      return;
    }
}

void RemindersViewController::saveButtonClick() {
  reminderslist::track("REMINDER_SAVE_ACTION");
  if (!reminders)
    return;
  // The result is read back from the store, so the list, the opened copies and the collapse state
  // are all renewed from it, in that order.
  reminders = viewModel.saveReminders(*reminders, openedReminders);
  keepOpened();
  updateCollapseState();
  reload();
  auto* navigation = navigationController();
  if (navigation && navigation->viewControllers().size() > 1) {
    navigation->popViewController(true);
    return;
  }
  // Opened from the side menu the list is its tab's root: the user stays on the saved list.
  setupSaveButton();
}

// openEditScreen instantiates its screen under one of these names, so the registration has to come
// first.
void registerReminderScreens() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<RemindersViewController>("RemindersViewController");
  registry.registerClass<RemindersEditViewController>("RemindersEditViewController");
  registry.registerClass<ReminderDayButton>("ReminderDayButton");
  registry.registerClass<ReminderDayUnderlineView>("ReminderDayUnderlineView");
  registry.registerClass<ReminderCollectionViewCell>("ReminderCollectionViewCell");
  registry.registerClass<WatchRemindersViewController>("WatchRemindersViewController");
  registry.registerClass<MyRemindersViewController>("MyRemindersViewController");
  registry.registerClass<AddReminderViewController>("AddReminderViewController");
  // The grid is a plain CollectionView that needs its flow layout, so it is registered with a
  // factory and a type check instead of a class of its own.
  registry.add("RemindersCollectionView", typeid(platform::ui::CollectionView),
               reminderslist::makeGrid, [](const platform::Object& object) {
                 return dynamic_cast<const platform::ui::CollectionView*>(&object) != nullptr;
               });
}

}  // namespace vantaline
