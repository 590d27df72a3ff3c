/*
 * Shows the active medications as a table of cards and swaps in a medicine search or a placeholder
 * when there is nothing to list. reloadMedications takes a new snapshot into medications, and the
 * table callbacks index into it by row. A card's buttons call closures set in cellForRowAt, which
 * open the editor, ask the delegate for cap pairing or ask to confirm a deletion.
 * selectedMedication carries the chosen medication from the confirmation to the deletion. A
 * deletion goes to the cloud as a changed record, and reminders, cap and list are updated after a
 * successful answer.
 */
#include "medication/MyMedicationsView.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "medication/AddMedicationPlaceholderView.h"
#include "medication/MedicationCloudServices.h"
#include "medication/MedicationManager.h"
#include "medication/MedicationViewController.h"
#include "medication/SmartCapDevice.h"
#include "medication/add/AddMedicineViewController.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"
#include "ui/ViewExtensions.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace mymedications {

// Null when the top controller is not a BaseViewController, so callers test the result before
// showing an alert or a loading indicator.
std::shared_ptr<BaseViewController> topBaseScreen() {
  return std::dynamic_pointer_cast<BaseViewController>(
      topViewController(keyWindowRootViewController()));
}

}  // namespace mymedications

// Without a selected region or its configuration, the answer comes from a configuration built from
// an empty dictionary, so the default list name decides.
bool MyMedicationsViewModel::isMedicineSearchEnabled() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->appConfiguration)
    return !settings->appConfiguration->medicineListName.empty();
  return !RegionAppConfiguration(platform::Dictionary()).medicineListName.empty();
}

// A deletion is sent as the medication's full record with a few fields overwritten; the medication
// passed in stays unchanged.
platform::Dictionary MyMedicationsViewModel::deletionRecord(const UserMedication& medication) {
  platform::Dictionary record = medication.toDictionary();
  record.set("deleteFlag", platform::Value("1"));
  // Its cap is released with it.
  record.set("smartCapId", platform::Value(std::string()));
  // In milliseconds, one second before the upper bound of the current day: a bound of
  // 1700006400000 is stored as 1700006399000.
  record.set("endDate",
             platform::Value(MedicationManager::dayBounds(platform::Clock::now()).second - 1000));
  return record;
}

// Sends the deletion record as an array of one. Local clean-up depends on the cloud's success, so
// a failed deletion leaves the reminders and the cap as they were; completion receives the answer
// in both cases.
void MyMedicationsViewModel::deleteMedication(
    const UserMedication& medication,
    std::function<void(const platform::Dictionary&)> completion) {
  // Copied into the callback, which therefore does not need the caller's medication to be alive
  // when the answer arrives. The cap is read here because the record that is sent has its cap id
  // blanked.
  const std::string id = medication.id();
  const std::string cap = medication.smartCapId();
  MedicationCloudServices::shared()->sendMedicationDetails(
      platform::Array{platform::Value(deletionRecord(medication))},
      [id, cap, completion = std::move(completion)](const platform::Dictionary& answer) {
        const platform::Value success = answer.get("success");
        // Only a boolean true counts: a missing value, or a number or text in its place, is
        // treated as a failure.
        if (success.isBool() && success.boolValue()) {
          // The reminders filed for the medication, waiting or shown: "reminder_<id>_" and
          // what follows (the bare id would also match a medication whose id it begins).
          const std::string filed = "reminder_" + id + "_";
          WQNotifications::shared().notificationCenter.getPendingNotificationRequests(
              [filed](std::vector<platform::NotificationRequest> pending) {
                WQNotifications::shared().removePendingAndDeliveredRequests(pending, filed);
              });
          if (!cap.empty())
            SmartCapDevice::releaseFromMedicine(cap);
          MedicationCloudServices::shared()->startWatchTransferIfPaired();
        }
        // Runs after the clean-up has been started, not necessarily finished, since the pending
        // reminders are handed over in a callback of their own. An empty function is skipped
        // because calling it would throw.
        if (completion)
          completion(answer);
      });
}

// Fills the list but leaves the table without a data source or delegate: no shared pointer owns
// the page during construction, so it cannot hand out a pointer to itself. wire does that later.
MyMedicationsView::MyMedicationsView(platform::ui::Rect frame)
    : View(frame),
      tableView(std::make_shared<platform::ui::TableView>()),
      addMedicationView(std::make_shared<AddMedicationView>()),
      addMedicationPlaceholderView(std::make_shared<AddMedicationPlaceholderView>()) {
  setBackgroundColor(platform::graphics::Color::whiteColor());
  tableView->rowHeight = MyMedicationsTableCell::kHeight;
  tableView->accessibilityIdentifier = "myMedicationsList";
  tableView->registerCell(MyMedicationsTableCell::reuseIdentifier,
                          [] { return std::make_shared<MyMedicationsTableCell>(); });
  addSubview(tableView);
  addSubview(addMedicationView);
  addSubview(addMedicationPlaceholderView);
  fillMedications();
}

// Safe to call repeatedly. While no shared pointer owns the page it returns without setting
// wired_, so a later call tries again.
void MyMedicationsView::wire() {
  if (wired_ || weak_from_this().expired())
    return;
  wired_ = true;
  auto self = std::static_pointer_cast<MyMedicationsView>(shared_from_this());
  // Weak pointers, because the page already owns the table and a strong one back would keep both
  // alive for good.
  tableView->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self));
  tableView->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self));
}

// Replaces the whole snapshot, so row indexes from before may no longer fit; reloadMedications
// follows it with reloadData.
void MyMedicationsView::fillMedications() {
  medications = UserMedication::activeMedications(true);
}

void MyMedicationsView::reloadMedications() {
  wire();
  WQAnalytics::shared().trackScreen(kScreen);
  // Stays true when the cloud feature is off: the table is then hidden and medications is not
  // refilled.
  bool empty = true;
  if (UserProfileManager::isCloudFeatureEnabled()) {
    fillMedications();
    empty = medications.empty();
  }
  tableView->setHidden(empty);
  if (empty) {
    // Exactly one of the two empty views is shown, the search where the region has a medicine list
    // and the placeholder elsewhere.
    const bool search = MyMedicationsViewModel::isMedicineSearchEnabled();
    addMedicationView->setHidden(!search);
    addMedicationView->showEmptyMessage(true);
    addMedicationPlaceholderView->setHidden(search);
    addMedicationPlaceholderView->setIsFromMyDayView(false);
  } else {
    addMedicationView->setHidden(true);
    addMedicationPlaceholderView->setHidden(true);
  }
  tableView->reloadData();
}

int MyMedicationsView::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(medications.size());
}

// Builds the same model as cellForRowAt, so the height fits the text the cell will show. The
// table's width matters because a long name wraps; a row past the end gets the plain card height.
double MyMedicationsView::heightForRowAt(platform::ui::TableView& table,
                                         platform::ui::IndexPath indexPath) {
  const size_t row = static_cast<size_t>(indexPath.row);
  if (row >= medications.size())
    return MyMedicationsTableCell::kHeight;
  return MyMedicationsTableCell::height(MyMedicationsTableCellViewModel(medications[row]),
                                        table.bounds().size.width);
}

std::shared_ptr<platform::ui::TableViewCell> MyMedicationsView::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<MyMedicationsTableCell>(
      table.dequeueReusableCell(MyMedicationsTableCell::reuseIdentifier, indexPath));
  const size_t row = static_cast<size_t>(indexPath.row);
  // A failed dequeue or a row past the end gives a blank cell, which avoids reading outside the
  // vector.
  if (!cell || row >= medications.size())
    return std::make_shared<platform::ui::TableViewCell>();
  // A copy, since the closures below keep it after a reload has replaced the vector's elements.
  const UserMedication medication = medications[row];
  cell->configure(MyMedicationsTableCellViewModel(medication));
  cell->setBackgroundColor(platform::graphics::Color::clear());
  cell->setSwipeDelegate(std::static_pointer_cast<MyMedicationsView>(shared_from_this()));
  // The page owns the table, which holds its cells and their closures; a strong capture would
  // close that circle. Each closure locks the pointer when tapped and does nothing once the page
  // is gone.
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<MyMedicationsView>(weak.lock()); };
  // All four closures are assigned each time, so a reused cell cannot act on the medication it
  // showed before.
  cell->connectActionBlock = [self] {
    auto page = self();
    if (!page)
      return;
    WQAnalytics::shared().trackAction("MY_MEDICATION_TAP_ON_SYNC_ACTION", kScreen, {});
    if (auto host = page->delegate.lock())
      host->openCapwellPairing(PairingViewType::edit, nullptr);
  };
  cell->pairActionBlock = [self, medication] {
    auto page = self();
    if (!page)
      return;
    // Set before the host opens the pairing, so the page already holds the medication being
    // paired.
    page->selectedMedication = medication;
    if (auto host = page->delegate.lock())
      host->openCapwellPairing(PairingViewType::add, nullptr);
  };
  cell->editMedicationBlock = [self, medication] {
    if (auto page = self())
      page->editMedication(medication);
  };
  cell->deleteMedicationBlock = [self, medication] {
    if (auto page = self())
      page->confirmDeletion(medication);
  };
  return cell;
}

void MyMedicationsView::editMedication(const UserMedication& medication) {
  WQAnalytics::shared().trackAction("EDIT_MEDICATION_DETAILS_ACTION", kScreen, {});
  selectedMedication = medication;
  auto editor = platform::ui::Storyboard::named("Medication")
                    ->instantiate<AddMedicineViewController>("AddMedicineViewController");
  if (!editor)
    return;
  editor->medicationID = medication.id();
  // The name can be edited only if no entry of the medicine list has this medicine's id; an empty
  // list therefore leaves it editable. Entries that are not dictionaries are passed over.
  bool listed = false;
  for (const platform::Value& entry : MedicationManager::shared().medicineList())
    if (const platform::Dictionary* values = entry.asDictionary())
      if (values->get("medicineID") == platform::Value(medication.medicineID()))
        listed = true;
  editor->medicineNameShouldEnable = !listed;
  editor->viewType = AddMedicationViewType::editMedication;
  // Climbs from this view through its superviews and stops at the first one with an owning
  // controller; owner stays null if none has.
  std::shared_ptr<platform::ui::ViewController> owner;
  for (std::shared_ptr<platform::ui::View> responder =
           std::static_pointer_cast<platform::ui::View>(shared_from_this());
       responder && !owner; responder = responder->superview())
    owner = responder->owningViewController();
  // Null when the owner is another kind of controller; the editor is still pushed, but without a
  // delegate.
  editor->delegate = std::dynamic_pointer_cast<MedicationViewController>(owner);
  if (owner && owner->navigationController())
    owner->navigationController()->pushViewController(editor, true);
  if (auto host = delegate.lock())
    host->stopObservingCapPairing();
}

// Deletes nothing yet: the medication is stored because the alert's callback brings only the
// alert, and positiveButtonActionInView starts the deletion.
void MyMedicationsView::confirmDeletion(const UserMedication& medication) {
  WQAnalytics::shared().trackAction("DELETE_MEDICATION_ACTION", kScreen, {});
  selectedMedication = medication;
  auto alert = CustomAlertView::create();
  alert->configure(localized("delete_medication_confirm_message"), localized("def_yes"),
                   localized("def_no"), CustomAlertButtons::positiveAndDestructive);
  alert->delegate = std::static_pointer_cast<MyMedicationsView>(shared_from_this());
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void MyMedicationsView::positiveButtonActionInView(CustomAlertView&) {
  deleteSelectedMedication();
}

void MyMedicationsView::deleteSelectedMedication() {
  // A monitor that could not be created counts as offline, and nothing is sent.
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (!monitor || !monitor->isReachable()) {
    // The top screen is looked up when the delayed block runs, 0.2 seconds later, not when it is
    // queued, as another screen may be on top by then.
    platform::DispatchQueue::main()->asyncAfter(0.2, [] {
      if (auto top = mymedications::topBaseScreen())
        top->showAlert(localized(MedicationCloudServices::shared()->errorMessageKey(
            "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER")));
    });
    return;
  }
  if (!selectedMedication)
    return;
  auto top = mymedications::topBaseScreen();
  if (top)
    top->startLoadingIndicator();
  // Both weak, so a request under way does not keep a closed page or screen alive.
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  std::weak_ptr<BaseViewController> screen = top;
  MyMedicationsViewModel::deleteMedication(
      *selectedMedication, [weak, screen](const platform::Dictionary& answer) {
        auto shown = screen.lock();
        // Hides the indicator on the screen that started it, even if another one is on top when
        // the answer comes.
        if (shown)
          platform::ui::ActivityIndicatorOverlay::hide(shown->view());
        const platform::Value success = answer.get("success");
        if (success.isBool() && success.boolValue()) {
          if (auto page = std::static_pointer_cast<MyMedicationsView>(weak.lock()))
            page->reloadMedications();
          return;
        }
        // No alert appears when the answer yields no message. The list is not reloaded after a
        // failure.
        if (auto text = MedicationCloudServices::shared()->localizedErrorMessage(answer))
          if (auto top = mymedications::topBaseScreen())
            top->showAlert(*text);
      });
}

// swipedCell follows the last cell reported in a state other than none and is cleared by a report
// of none.
void MyMedicationsView::swipeTableCellDidChangeSwipeState(platform::ui::SwipeTableViewCell& cell,
                                                          platform::ui::SwipeState state) {
  if (state == platform::ui::SwipeState::none) {
    swipedCell.reset();
    return;
  }
  swipedCell = std::static_pointer_cast<platform::ui::SwipeTableViewCell>(cell.shared_from_this());
}

void MyMedicationsView::layoutSubviews() {
  // Covers a page that is laid out before its first reload.
  wire();
  View::layoutSubviews();
  const auto size = bounds().size;
  const double margin = padHorizontalMargin(0.67, 0);
  // The margin is taken off both sides: a width of 600 with a margin of 99 leaves 402. A page
  // narrower than both margins gets a width of 0, not a negative one.
  tableView->setFrame({margin, 0, std::max(0.0, size.width - 2 * margin), size.height});
  addMedicationView->setFrame(bounds());
  addMedicationPlaceholderView->setFrame(bounds());
}

}  // namespace vantaline
