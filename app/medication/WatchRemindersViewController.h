// WatchRemindersViewController: the watch reminders list (storyboard "MyReminder"), pushed from
// the app and watch settings: the medication reminder times, then the timed measurement
// reminders, one row each with an on/off switch; at most 5 can be on (a sixth is refused with the
// maximum-count alert). Save stores the switches, asks for the reminders and medication details
// to be uploaded, re-plans the notifications, starts a transfer with the watch and goes back;
// the back button stores nothing. Without any row the empty state shows.
//
// WatchReminderTableViewCell: one row: the time, the name (the medicine, or the kind of a
// measurement reminder), a medication's end date, the weekday markers and the switch.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "medication/ReminderCollectionViewCell.h"
#include "medication/WatchRemindersViewModel.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Label;
class LayoutConstraint;
class Switch;
}  // namespace platform::ui

namespace vantaline {

class WatchReminderTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "WatchReminderTableViewCell";
  static constexpr double rowHeight = 110;
  // Builds the row with its switch wired: use instead of make_shared.
  static std::shared_ptr<WatchReminderTableViewCell> make();
  WatchReminderTableViewCell();

  void configure(const UserMedication& row);
  void configure(const Reminder& row);
  void showTime(const ReminderTime& time);
  void showDays(const std::vector<ReminderDay>& days);
  void enableSwitchStatusChanged();

  std::shared_ptr<platform::ui::Label> timeLabel;
  std::shared_ptr<platform::ui::Label> endDateLabel;
  std::shared_ptr<platform::ui::Label> nameLabel;
  std::shared_ptr<platform::ui::View> containerView;
  ReminderWeekdayRow days;
  std::shared_ptr<platform::ui::Switch> enableSwitch;
  std::function<void(WatchReminderTableViewCell&, bool isOn)> reminderOnOrOffActionBlock;
};

class WatchRemindersViewController : public BaseViewController,
                                     public platform::ui::TableViewDataSource,
                                     public platform::ui::TableViewDelegate {
 public:
  static constexpr int64_t maximumEnabledReminders = 5;
  static constexpr double headerHeight = 45;

  WatchRemindersViewController();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  int numberOfSections(platform::ui::TableView&) override { return 2; }
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override {
    return WatchReminderTableViewCell::rowHeight;
  }
  double heightForHeaderInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int section) override;

  // The row comes first: it is bound when the row's cell is filled.
  void handleReminderSwitch(WatchReminderRow row, WatchReminderTableViewCell& cell, bool isOn);
  void saveButtonAction();

  std::shared_ptr<platform::ui::View> emptyReminderView;
  std::shared_ptr<platform::ui::Label> emptyReminderTitleLabel;
  std::shared_ptr<platform::ui::Label> emptyReminderDescriptionLabel;
  std::shared_ptr<platform::ui::View> watchRemindersListView;
  std::shared_ptr<platform::ui::TableView> watchRemindersTableView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  WatchRemindersViewModel viewModel;

 private:
  void setupSaveButton();
  void showMaximumCountAlert();
  std::shared_ptr<platform::ui::BarButtonItem> saveButton_;
};

}  // namespace vantaline
