/*
 * Shows reminder rows in two table sections, medication first and measurements second, and lets
 * the user switch them on or off. viewDidLoad loads the model once; each cell is then filled from
 * it and given a callback bound to its row. A flipped switch travels from the cell through that
 * callback to handleReminderSwitch, which either refuses it or writes it to the model and
 * refreshes the Save button. The store is not written until saveButtonAction, which saves first,
 * then asks for the upload, the notifications and the watch transfer, and leaves the screen.
 */
#include "medication/WatchRemindersViewController.h"

#include <algorithm>
#include <cctype>

#include "base/AppLanguage.h"
#include "history/ManualEntryForm.h"
#include "medication/ReminderSyncServices.h"
#include "medication/ReminderTypeOptions.h"
#include "medication/ReminderViewModel.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Switch.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomAlertView.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "ui/WhileAlive.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace watchreminderscreen {

using platform::ui::Rect;
constexpr const char* kOwner = "WatchRemindersViewController";

// The division is done on integers, so the milliseconds are dropped before the conversion to
// double: 1700000000999 becomes 1700000000. The locale follows the app's own language setting,
// while the day, month, year order is fixed.
std::string endDateText(int64_t milliseconds) {
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale(appLocalizedLanguage()));
  formatter.setDateFormat("dd/MM/yy");
  return formatter.string(platform::Date(static_cast<double>(milliseconds / 1000)));
}

}  // namespace watchreminderscreen

// --- One row

WatchReminderTableViewCell::WatchReminderTableViewCell() {
  using watchreminderscreen::Rect;
  // The sizes start from a 375 point wide row. With rowHeight 110 the container is 100 high,
  // leaving 5 points above and below it and 15 at each side.
  setFrame(Rect(0, 0, 375, rowHeight));
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  containerView = std::make_shared<platform::ui::View>(Rect(15, 5, 345, rowHeight - 10));
  // Only the container is told to stretch with the row here; the parts inside it keep the fixed
  // frames given below.
  containerView->setAutoresizingMask(platform::ui::flexibleWidth);
  roundCorners(*containerView, 3, 1, colorFromHexString("#54A9D9", 1));
  timeLabel = std::make_shared<platform::ui::Label>();
  timeLabel->setFrame(Rect(12, 8, 120, 26));
  timeLabel->setFont(fontNamed("Lato-Bold", 20));
  timeLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  nameLabel = std::make_shared<platform::ui::Label>();
  nameLabel->setFrame(Rect(132, 10, 140, 22));
  nameLabel->setFont(fontNamed("Lato-Regular", 15));
  nameLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  endDateLabel = std::make_shared<platform::ui::Label>();
  endDateLabel->setFrame(Rect(12, 34, 260, 18));
  endDateLabel->setFont(fontNamed("Lato-Regular", 12));
  endDateLabel->setTextColor(colorFromHexString("#53627C", 1));
  enableSwitch = std::make_shared<platform::ui::Switch>();
  enableSwitch->setFrame(Rect(282, 10, 51, 31));
  auto panel = std::make_shared<platform::ui::View>(Rect(12, 54, 321, 40));
  days.build(*panel);
  // The weekday buttons only display the days in this list, so they take no taps.
  for (const auto& button : days.buttons)
    button->setUserInteractionEnabled(false);
  // These frames are relative to the container, not to the cell: the weekday panel ends at 54 + 40
  // = 94, inside the container's 100.
  for (const auto& view : std::vector<std::shared_ptr<platform::ui::View>>{
           timeLabel, nameLabel, endDateLabel, enableSwitch, panel})
    containerView->addSubview(view);
  contentView()->addSubview(containerView);
}

// The switch is wired here and not in the constructor because the wiring needs the shared pointer
// to the cell, which does not exist until make_shared has returned.
std::shared_ptr<WatchReminderTableViewCell> WatchReminderTableViewCell::make() {
  auto cell = std::make_shared<WatchReminderTableViewCell>();
  onControlEvent(*cell->enableSwitch, platform::ui::ControlEvent::valueChanged, cell,
                 &WatchReminderTableViewCell::enableSwitchStatusChanged,
                 "enableSwitchStatusChanged:");
  return cell;
}

// Each medication row of the model holds a single time, so the front entry is the row's time.
// Every part is set on every call, even to an empty text, because a reused cell still shows its
// previous row.
void WatchReminderTableViewCell::configure(const UserMedication& row) {
  nameLabel->setText(row.medicineName());
  // An end date of 0 means that there is none, and the label is then cleared.
  endDateLabel->setText(row.endDate() != 0 ? localized("add_medication_end_date") + ": " +
                                                 watchreminderscreen::endDateText(row.endDate())
                                           : "");
  const std::vector<ReminderTime> times = row.reminderTime();
  if (!times.empty())
    showTime(times.front());
  else
    timeLabel->setText("");
  showDays(row.reminderDays());
  enableSwitch->setOn(!times.empty() && times.front().isEnabled());
}

// A kind without a localized name gives an empty name label.
void WatchReminderTableViewCell::configure(const Reminder& row) {
  nameLabel->setText(
      ReminderTypeOptions::shared().localizedName(reminderTypeFromName(row.type())).value_or(""));
  endDateLabel->setText("");
  const std::vector<ReminderData> entries = row.reminderList();
  // Without an entry there is no time, day or state to show, so all three are reset and the values
  // of the cell's previous row do not remain.
  if (entries.empty()) {
    timeLabel->setText("");
    days.resetDays();
    enableSwitch->setOn(false);
    return;
  }
  // The entry's hour and minute are wrapped in a ReminderTime so that both kinds of row share
  // showTime and read alike.
  showTime(ReminderTime(static_cast<int>(entries.front().hour()),
                        static_cast<int>(entries.front().minute())));
  showDays(entries.front().days());
  enableSwitch->setOn(entries.front().enabled());
}

void WatchReminderTableViewCell::showTime(const ReminderTime& time) {
  // Only the hour and minute are carried over; the remaining fields of the given time play no part
  // in the text.
  const ReminderTime today(static_cast<int>(time.hour()), static_cast<int>(time.minute()));
  std::string text = timeOfDayText(platform::Date::fromMilliseconds(today.date()));
  // The character goes in as unsigned char because toupper is undefined for negative values, which
  // bytes of non-ASCII text can be. A text such as "8:30 am" becomes "8:30 AM".
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  timeLabel->setText(text);
}

void WatchReminderTableViewCell::showDays(const std::vector<ReminderDay>& list) {
  days.showDays(list);
}

// The cell passes itself along so that the receiver can move the switch back when it refuses the
// change. Without a block the tap has no further effect.
void WatchReminderTableViewCell::enableSwitchStatusChanged() {
  if (reminderOnOrOffActionBlock)
    reminderOnOrOffActionBlock(*this, enableSwitch->isOn());
}

// --- The screen

WatchRemindersViewController::WatchRemindersViewController() {
  declareOutlet("emptyReminderView", emptyReminderView);
  declareOutlet("emptyReminderTitleLabel", emptyReminderTitleLabel);
  declareOutlet("emptyReminderDescriptionLabel", emptyReminderDescriptionLabel);
  declareOutlet("watchRemindersListView", watchRemindersListView);
  declareOutlet("watchRemindersTableView", watchRemindersTableView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
}

void WatchRemindersViewController::viewDidLoad() {
  using watchreminderscreen::kOwner;
  BaseViewController::viewDidLoad();
  requiredOutlet(emptyReminderTitleLabel, kOwner, "emptyReminderTitleLabel")
      .setText(localized("no_reminder_title"));
  requiredOutlet(emptyReminderDescriptionLabel, kOwner, "emptyReminderDescriptionLabel")
      .setText(localized("reminder_kv_notification_message"));
  setBackButton();
  navigationItem().title = localized("reminders_title");
  // The rows must be loaded before the empty check and before the table asks for its counts.
  // Switching a reminder neither adds nor removes a row, so the choice between list and empty
  // state is made once.
  viewModel.loadReminders();
  const bool empty =
      viewModel.medicationReminders.empty() && viewModel.measurementReminders.empty();
  requiredOutlet(emptyReminderView, kOwner, "emptyReminderView").setHidden(!empty);
  requiredOutlet(watchRemindersListView, kOwner, "watchRemindersListView").setHidden(empty);
  auto& table = requiredOutlet(watchRemindersTableView, kOwner, "watchRemindersTableView");
  // The factory goes through make, since a cell built with make_shared alone would have a switch
  // that reports nothing.
  table.registerCell(WatchReminderTableViewCell::reuseIdentifier, [] {
    return std::static_pointer_cast<platform::ui::TableViewCell>(
        WatchReminderTableViewCell::make());
  });
  // shared_from_this needs a controller that is already owned by a shared pointer, which is why
  // this cannot move to the constructor.
  auto self = std::static_pointer_cast<WatchRemindersViewController>(shared_from_this());
  table.setDataSource(self);
  table.setDelegate(self);
  if (!empty)
    table.reloadData();
}

void WatchRemindersViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The controller owns the button, so the action is given a weak reference: an owning one would
  // make the two keep each other alive.
  saveButton_ = barButtonItem(
      localized("def_save"), fontNamed("Lato-Bold", 15), colorFromHexString("#0168B5", 1),
      callWhileAlive(weakOf(*this), &WatchRemindersViewController::saveButtonAction));
  navigationItem().setRightBarButtonItem(saveButton_);
  setupSaveButton();
}

// The button is null until viewWillAppear has run. Since the comparison is with the store,
// flipping a switch and then flipping it back disables Save again.
void WatchRemindersViewController::setupSaveButton() {
  if (saveButton_)
    manualentry::setSaveEnabled(*this, *saveButton_, viewModel.hasChanges());
}

void WatchRemindersViewController::viewDidLayoutSubviews() {
  applyPadHorizontalMargin(spaceConstraints, 0.67, 0);
  BaseViewController::viewDidLayoutSubviews();
}

int WatchRemindersViewController::numberOfRowsInSection(platform::ui::TableView&, int section) {
  return static_cast<int>(section == 0 ? viewModel.medicationReminders.size()
                                       : viewModel.measurementReminders.size());
}

double WatchRemindersViewController::heightForHeaderInSection(platform::ui::TableView& table,
                                                              int section) {
  // An empty section takes no header space, matching the null view that viewForHeaderInSection
  // returns for it.
  return numberOfRowsInSection(table, section) > 0 ? headerHeight : 0;
}

std::shared_ptr<platform::ui::View> WatchRemindersViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int section) {
  if (numberOfRowsInSection(table, section) == 0)
    return nullptr;
  auto header = std::make_shared<platform::ui::View>(
      platform::ui::Rect(0, 0, table.bounds().size.width, headerHeight));
  header->setBackgroundColor(colorFromHexString("#FFFFFF", 1));
  auto label = std::make_shared<platform::ui::Label>();
  label->setFont(fontNamed("Lato-Bold", 15));
  label->setTextColor(colorFromHexString("#0A1F44", 1));
  label->setText(WatchRemindersViewModel::sectionTitle(section == 1));
  // The title is inset by 15 points at both sides: in a 375 wide table it is 345 wide.
  label->setFrame(platform::ui::Rect(15, 0, table.bounds().size.width - 30, headerHeight));
  header->addSubview(label);
  return header;
}

std::shared_ptr<platform::ui::TableViewCell> WatchRemindersViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  auto cell = std::dynamic_pointer_cast<WatchReminderTableViewCell>(
      table.dequeueReusableCell(WatchReminderTableViewCell::reuseIdentifier, ip));
  // The cast gives null for a cell of another type; the table then gets a plain cell instead of a
  // null pointer.
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  const WatchReminderRow row{ip.section == 1, static_cast<size_t>(ip.row)};
  if (row.isMeasurement && row.index < viewModel.measurementReminders.size())
    cell->configure(viewModel.measurementReminders[row.index]);
  else if (!row.isMeasurement && row.index < viewModel.medicationReminders.size())
    cell->configure(viewModel.medicationReminders[row.index]);
  // Set again at every fill, because a reused cell would otherwise report its switch for the row
  // it showed before. The row is bound now; the cell and the new state arrive with the call.
  cell->reminderOnOrOffActionBlock =
      callWhileAlive(weakOf(*this), &WatchRemindersViewController::handleReminderSwitch, row);
  return cell;
}

void WatchRemindersViewController::handleReminderSwitch(WatchReminderRow row,
                                                        WatchReminderTableViewCell& cell,
                                                        bool isOn) {
  // The model does not hold this change yet, so the count leaves out the row being switched on.
  // With 4 on, 4 > 4 is false and the fifth is accepted; with 5 on, 5 > 4 refuses the sixth. Both
  // sections count together, and switching off is never refused.
  if (isOn && viewModel.enabledReminderCount() > maximumEnabledReminders - 1) {
    showMaximumCountAlert();
    // The control has already moved by now, so it is put back. The model was not touched, so there
    // is nothing to undo there and the Save button stays as it was.
    cell.enableSwitch->setOn(false);
    return;
  }
  // The model changes first, because setupSaveButton compares it with the store.
  viewModel.setReminder(row, isOn);
  setupSaveButton();
}

void WatchRemindersViewController::showMaximumCountAlert() {
  auto alert = CustomAlertView::create();
  alert->configure(localized("reminder_exceeded_max_message"), localized("def_ok"), "",
                   CustomAlertButtons::positiveOnly, std::nullopt, std::nullopt,
                   localized("reminder_maximum_count_title"));
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void WatchRemindersViewController::saveButtonAction() {
  // The switches are written before the upload, the notifications and the watch transfer are
  // started, so that those steps follow the new state.
  viewModel.saveReminders();
  ReminderSyncServices::shared()->postRemindersAndMedicationDetails();
  WatchRemindersViewModel::refreshNotificationsAndWatch();
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

}  // namespace vantaline
