// RemindersViewController: the reminders list ("Activity Reminders" of the side menu): one card
// per user reminder except the ECG one, in ascending id order, on unsaved copies until Save, which
// stores what the user changed on the list (a reminder that came down meanwhile keeps the rest),
// starts the watch transfer and the cloud step and pops the screen.
// A store without any user reminder first gets the bundle's "DefaultReminders", waiting for
// upload. On phones a card of a reminder that is off starts collapsed (84 points), one that is on
// expanded (186); on a tablet in landscape three cards share a row, a quarter of the view high.
// An appearance that does not follow the edit screen reloads the list and drops the changes.
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "data/UserReminder.h"
#include "medication/RemindersEditViewController.h"
#include "medication/RemindersViewModel.h"
#include "platform/ui/CollectionView.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class ReminderCollectionViewCell;

class RemindersViewController : public BaseViewController,
                                public platform::ui::CollectionViewDataSource,
                                public platform::ui::CollectionViewDelegate,
                                public ReminderEditDelegate {
 public:
  static constexpr const char* screenName = "REMINDER";
  static constexpr double expandedHeight = 186, collapsedHeight = 84;

  RemindersViewController();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillTransition(platform::ui::Size size,
                          platform::ui::TransitionCoordinator& coordinator) override;
  bool shouldAutorotate() override;

  int numberOfItemsInSection(platform::ui::CollectionView&, int) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& collectionView,
      platform::ui::IndexPath indexPath) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView&,
                                   platform::ui::IndexPath indexPath) override;

  void reminderEdited(const UserReminder& reminder) override;
  void saveButtonClick();

  void createDefaultRemindersIfNeeded();
  void setupCollectionView();
  void setupSaveButton();
  void updateCollapseState();

  std::shared_ptr<platform::ui::CollectionView> remindersCollectionView;
  RemindersViewModel viewModel;
  std::optional<std::vector<UserReminder>> reminders;
  // The reminders as the list last read them from the store: Save writes only what differs.
  std::vector<UserReminder> openedReminders;
  std::map<int, bool> collapseDictionaryValues;
  int selectedReminderPosition = -1;
  bool isNavigatedFromReminderEditScreen = false;

 private:
  void fill(ReminderCollectionViewCell& cell, int row);
  // Puts the copy in place of the listed reminder with its id; nothing when none is listed.
  void replace(const UserReminder& copy);
  void reload();
  // Lists the stored reminders afresh and keeps copies of them as opened.
  void readStoredReminders();
  // Keeps copies of the listed reminders as opened.
  void keepOpened();
  void openEditScreen(const UserReminder& reminder, int row);
};

// Registers the reminders list, its edit screen, the list's grid and the watch reminders list by
// class name.
void registerReminderScreens();

}  // namespace vantaline
