/*
 * Runs the medication tab: three pages, of which the segmented control shows one at a time, and
 * the screens, alerts and banners opened from them. viewDidLoad wires the pages' delegates; each
 * appearance resets the shared manager's selected date, picks a page, reloads and registers
 * observers, and each disappearance removes most of them. Selection goes through selectSegment,
 * which also swaps the bar button. Pairing a smart cap spans several calls: openCapwellPairing
 * remembers the flow, capwellDevicePaired stores the cap and may assign it to a medicine, and
 * finishCapLink reports the outcome.
 */
#include "medication/MedicationViewController.h"

#include <algorithm>
#include <initializer_list>

#include "analytics/WQAnalytics.h"
#include "base/DayChange.h"
#include "base/NotificationExtensions.h"
#include "logging/LogManager.h"
#include "medication/AddMedicationPlaceholderView.h"
#include "medication/DayMedicationViewController.h"
#include "medication/MedicationCloudServices.h"
#include "medication/MedicationManager.h"
#include "medication/SmartCapDevice.h"
#include "medication/add/AddMedicineViewController.h"
#include "medication/capwell/CapwellLinkServices.h"
#include "medication/report/MedicationReportViewController.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/View.h"
#include "screen/BaseNavigationController.h"
#include "screen/ScreenFlows.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "ui/WhileAlive.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace medicationtab {

constexpr const char* kReportScene = "MedicationReportViewController";
constexpr const char* kBindBackLine = "start connecting and binding back to all caps";
// The name is matched as text, so it must stay exactly as the system posts it.
constexpr const char* kHostBecameActive = "NSExtensionHostDidBecomeActiveNotification";

// The logger is built on the first call and shared by later ones.
const platform::Logger& console() {
  static const platform::Logger logger("Medication");
  return logger;
}

void storeBool(bool value, const char* key) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value(value), key);
  defaults->synchronize();
}

// Callers test the result for null before they set properties on it or push it.
template <class Screen>
std::shared_ptr<Screen> scene(const char* storyboard, const char* identifier) {
  return platform::ui::Storyboard::named(storyboard)->instantiate<Screen>(identifier);
}

}  // namespace medicationtab

namespace mt = medicationtab;

MedicationViewController::MedicationViewController() {
  declareOutlet("allDayView", allDayView);
  declareOutlet("myMedicationsView", myMedicationsView);
  declareOutlet("historyView", historyView);
  declareOutlet("segment", segment);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  // Both control actions ignore a sender that is not a CustomSegmentedControl.
  declareAction("segmentValueChanged:", [this](platform::Object* sender) {
    if (auto* control = dynamic_cast<CustomSegmentedControl*>(sender))
      selectSegment(*control);
  });
  declareAction("segmentOptionTapped:", [this](platform::Object* sender) {
    if (auto* control = dynamic_cast<CustomSegmentedControl*>(sender))
      segmentOptionTapped(*control);
  });
}

// --- Life cycle ---

void MedicationViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedOf(*this);
  // The medications page is the starting one; selectInitialSegment may move to the day page when
  // the tab appears.
  allDayView->setHidden(true);
  myMedicationsView->setHidden(false);
  historyView->setHidden(true);
  myMedicationsView->delegate = self;
  myMedicationsView->addMedicationView->delegate = self;
  myMedicationsView->addMedicationPlaceholderView->delegate = self;
  if (allDayView->addMedicationPlaceholderView)
    allDayView->addMedicationPlaceholderView->delegate = self;
  historyView->delegate = self;
  historyView->medicationView->delegate = self;
  allDayView->delegate = self;
  segment->font = fontNamed("Lato-Bold", 14);
  // The position in this string fixes the number that selectSegment switches on, counted from 1:
  // today is 1, the list 2 and adherence 3. Reordering the labels means reordering the cases too.
  segment->setOptions(localized("segment_medication_today_label") + "|" +
                      localized("segment_medication_list_label") + "|" +
                      localized("segment_medication_adherence_label"));
  segment->updateView();
  setTitle(localized("menu_medication_title"));
  auto& center = platform::NotificationCenter::defaultCenter();
  // This observer is registered at load and is not among those viewWillDisappear removes, so
  // tracked cap doses still reload the views while another screen covers the tab. The check
  // prevents a second registration should the view load again.
  if (!center.isObserving(&observerKey_, notificationname::capwellDeviceMedicationTracked()))
    center.addObserver(&observerKey_, notificationname::capwellDeviceMedicationTracked(),
                       platform::Value(), nullptr,
                       callWhileAlive(self, &MedicationViewController::reloadViews));
  showAddMedicationButton();
  if (isBackButtonVisible)
    setBackButton();
  // Set at load and cleared in viewWillDisappear, so the due-medication check in
  // selectInitialSegment applies only until the tab is first left. The flag lives in the user
  // defaults, not in this object.
  mt::storeBool(true, kFirstTimeAppearKey);
}

void MedicationViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  configureNavigationBarAppearance();
  // The manager's date is shared with other screens, so it is put back to now before any page is
  // chosen or reloaded.
  MedicationManager::shared().selectedDate = platform::Clock::now();
  selectInitialSegment();
  reloadSegments(false);
  observeWhileShown();
  showAllowCloudUploadsIfNeeded();
}

void MedicationViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  const auto& tabs = screenFlows().tabShortcuts;
  if (!tabs)
    return;
  // The count is read and passed to the banner before clearMedicationBadge, which removes it.
  // Without a count, neither the banner nor the badge is touched.
  const std::optional<std::string> count = tabs->medicationBadgeCount(*this);
  if (!count)
    return;
  showReminderBannerIfNeeded(*count);
  tabs->clearMedicationBadge(*this);
}

void MedicationViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  auto& manager = MedicationManager::shared();
  // A sync is started only if at least one of the two upload lists has something in it.
  if (!manager.userMedicationsForUpload(0).empty() ||
      !manager.medicationReadingsForUpload(0).empty())
    MedicationCloudServices::shared()->syncMedicationDetailsAndTracking();
  auto& center = platform::NotificationCenter::defaultCenter();
  // capwellDevicePaired is left out on purpose of this list: the pairing screens cover the tab
  // full screen, and the announcement must still arrive while they do. The removed names are
  // registered again by observeWhileShown at the next appearance.
  for (const std::string& name :
       {notificationname::reloadMyMedicationsData(), notificationname::capwellDeviceStateChanges(),
        notificationname::capwellDeviceRePaired(), std::string(mt::kHostBecameActive),
        std::string(DayChange::dayChangedNotification)})
    center.removeObserver(&observerKey_, name);
  hideNotificationBanner();
  mt::storeBool(false, kFirstTimeAppearKey);
}

// The scene places the views across; down, they keep below the bars: the segments, then the
// views down to the tab bar.
void MedicationViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  updateSideMargins();
  const auto size = view()->bounds().size;
  const auto insets = view()->safeAreaInsets();
  // Only the vertical position and height are changed. The height is held at zero or more, because
  // a very short view could otherwise give a negative one.
  auto place = [](platform::ui::View& shown, double top, double height) {
    auto frame = shown.frame();
    frame.origin.y = top;
    frame.size.height = std::max(0.0, height);
    shown.setFrame(frame);
  };
  // With a top inset of 47, the segments span 59 to 95 and the pages begin at 103, which leaves a
  // gap of 8. In a view 844 high with a bottom inset of 83, the pages end at 761 and are 658 high.
  place(*segment, insets.top + 12, 36);
  const double top = insets.top + 56;
  const double bottom = size.height - insets.bottom;
  for (platform::ui::View* page : std::initializer_list<platform::ui::View*>{
           allDayView.get(), myMedicationsView.get(), historyView.get()})
    place(*page, top, bottom - top);
}

void MedicationViewController::updateSideMargins() {
  const auto& screen = platform::ui::Screen::main();
  double margin = 16;
  if (screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad) {
    const double width = screen.bounds().size.width;
    // On a pad the content takes 67 percent of the screen's width and the rest is split between
    // the sides: a width of 1000 gives (1000 - 670) * 0.5 = 165.
    margin = (width - 0.67 * width) * 0.5;
  }
  // This runs at every layout pass, so a constant is written only when it differs.
  for (const auto& constraint : spaceConstraints)
    if (constraint->constant() != margin)
      constraint->setConstant(margin);
}

void MedicationViewController::selectInitialSegment() {
  auto defaults = platform::UserDefaults::standard();
  // A stored request to show today wins over the first-appearance check and is used up here, so
  // the next appearance does not jump to the day page again.
  if (defaults->boolForKey(kShowTodayKey)) {
    mt::storeBool(false, kShowTodayKey);
    selectMyDay();
    return;
  }
  if (!defaults->boolForKey(kFirstTimeAppearKey))
    return;
  const auto due =
      MedicationManager::shared().scheduledMedications(platform::Clock::now(), false, false);
  // A missing result counts the same as an empty one: the current page stays.
  if (due && !due->empty())
    selectMyDay();
}

// The index is set in code, so selectSegment is called directly to switch the pages as well.
void MedicationViewController::selectMyDay() {
  segment->setSelectedIndex(1);
  segment->updateView();
  selectSegment(*segment);
}

// "capwellDevicePaired" is heard once however often the tab appears: one pairing, one
// assignment.
void MedicationViewController::observeWhileShown() {
  auto& center = platform::NotificationCenter::defaultCenter();
  auto self = sharedOf(*this);
  // Names still registered from an earlier appearance are skipped, and the block made for them is
  // simply dropped. Without the check, each return to the tab would add another block for
  // capwellDevicePaired.
  auto observe = [&center, this](const std::string& name,
                                 platform::NotificationCenter::Block block) {
    if (!center.isObserving(&observerKey_, name))
      center.addObserver(&observerKey_, name, platform::Value(), nullptr, std::move(block));
  };
  observe(notificationname::reloadMyMedicationsData(),
          callWhileAlive(self, &MedicationViewController::reloadViews));
  observe(notificationname::capwellDeviceStateChanges(),
          callWhileAlive(self, &MedicationViewController::reloadViews));
  observe(notificationname::capwellDeviceRePaired(),
          callWhileAlive(self, &MedicationViewController::capwellDeviceRePaired));
  observe(notificationname::capwellDevicePaired(),
          callWhileAlive(self, &MedicationViewController::capwellDevicePaired));
  observe(mt::kHostBecameActive, callWhileAlive(self, &MedicationViewController::updateViews));
  observe(DayChange::dayChangedNotification,
          callWhileAlive(self, &MedicationViewController::showNewDay));
}

// The date has to move before the reload, or the manager would still hold yesterday while the
// pages refresh.
void MedicationViewController::showNewDay() {
  MedicationManager::shared().selectedDate = platform::Clock::now();
  reloadSegments(false);
}

// --- The segments ---

void MedicationViewController::selectSegment(CustomSegmentedControl& control) {
  // All pages are hidden first and the matching case shows its own, so an index outside 1 to 3
  // leaves none visible.
  allDayView->setHidden(true);
  myMedicationsView->setHidden(true);
  historyView->setHidden(true);
  auto& analytics = WQAnalytics::shared();
  switch (control.selectedSegmentIndex) {
    case 1:
      analytics.trackAction("MEDICATION_MY_DAY_SEGMENT_SELECTION", kScreen, {});
      analytics.trackScreen(MyDayView::kScreen);
      allDayView->setHidden(false);
      // Choosing a page refreshes it with true, the fromServer value, while reloadSegments passes
      // false on appearance and at a day change.
      allDayView->refresh(true);
      showAddMedicationButton();
      break;
    case 2:
      analytics.trackAction("MY_MEDICATION_SEGMENT_SELECTION", kScreen, {});
      myMedicationsView->setHidden(false);
      myMedicationsView->reloadMedications();
      showAddMedicationButton();
      break;
    case 3:
      analytics.trackAction("MEDICATION_HISTORY_SEGMENT_SELECTION", kScreen, {});
      analytics.trackScreen(MyMedicationHistory::kScreen);
      historyView->setHidden(false);
      historyView->refresh(true);
      // Only the history page offers the report button; the other two cases put the add button
      // back.
      showCreateReportButton();
      break;
    default:
      break;
  }
}

void MedicationViewController::segmentOptionTapped(CustomSegmentedControl& control) {
  // Acts only for option 2 while addMedicationView is showing, and then brings the medications
  // page forward and reloads it. Unlike selectSegment, it records no analytics and leaves the bar
  // button alone.
  if (control.selectedIndex() != 2 || myMedicationsView->addMedicationView->isHidden())
    return;
  allDayView->setHidden(true);
  myMedicationsView->setHidden(false);
  myMedicationsView->reloadMedications();
}

void MedicationViewController::showAddMedicationButton() {
  // The items are cleared first so that the add and report buttons replace each other instead of
  // gathering side by side.
  navigationItem().rightBarButtonItems.clear();
  setRightBarButton(localized("def_add_medication_label"), "AddMedicationBarButton",
                    RightBarButtonType::addMedicationAction, true);
}

void MedicationViewController::showCreateReportButton() {
  navigationItem().rightBarButtonItems.clear();
  setRightBarButton(localized("def_create_report_label"), "Share",
                    RightBarButtonType::createReportAction, true);
}

// The medications list is reloaded even while hidden. The other two pages are skipped then,
// because selectSegment refreshes them when they are next shown.
void MedicationViewController::reloadSegments(bool fromServer) {
  myMedicationsView->reloadMedications();
  if (!allDayView->isHidden())
    allDayView->refresh(fromServer);
  if (!historyView->isHidden())
    historyView->refresh(fromServer);
}

// Unlike reloadSegments, this refreshes the history whether or not it is visible and leaves the
// day page alone.
void MedicationViewController::updateViews() {
  historyView->refresh(false);
  myMedicationsView->reloadMedications();
}

// --- What the views ask ---

void MedicationViewController::showNoNetworkBanner(const std::string& message) {
  // A banner of this kind that already exists gets the new text, so repeated network failures do
  // not stack banners. With no banner, or one of another class, the cast gives null and a new one
  // is shown.
  if (auto* banner = dynamic_cast<InsightNotificationSectionView*>(notificationBannerView.get())) {
    banner->titleLabel->setText(localized("no_network_error_title"));
    banner->descriptionLabel->setText(message);
    return;
  }
  showNotificationBanner(localized("no_network_error_title"), message);
}

// Only the tap is tracked here; addMedication can be called by itself without recording one.
void MedicationViewController::addMedicationAction() {
  WQAnalytics::shared().trackAction("ADD_MEDICATION_TAP_ACTION", kScreen, {});
  addMedication();
}

void MedicationViewController::addMedication() {
  if (MyMedicationsViewModel::isMedicineSearchEnabled())
    openMedicineSearch();
  else
    openAddMedicine();
}

void MedicationViewController::openAddMedicine() {
  auto editor = mt::scene<AddMedicineViewController>("Medication", "AddMedicineViewController");
  if (!editor || !navigationController())
    return;
  // The editor is set up before the push, so that it has its delegate and name setting by the time
  // its view loads.
  editor->delegate = sharedOf(*this);
  editor->medicineNameShouldEnable = true;
  navigationController()->pushViewController(editor, true);
}

void MedicationViewController::openMedicineSearch() {
  // The tap is recorded under the medications list's screen, not the tab's; pushMedicineSearch
  // opens the same screen without recording it.
  WQAnalytics::shared().trackAction("SEARCH_MEDICATION_TAP_ACTION", MyMedicationsView::kScreen, {});
  pushMedicineSearch();
}

void MedicationViewController::pushMedicineSearch() {
  auto search =
      mt::scene<SearchMedicationViewController>("Medication", "SearchMedicationViewController");
  if (!search || !navigationController())
    return;
  // While the search is open, a pairing is not handled here; viewWillAppear registers the observer
  // again on return. This comes after the checks because an early return leaves the tab in place,
  // with no new appearance to restore the observer.
  stopObservingCapPairing();
  search->delegate = sharedOf(*this);
  navigationController()->pushViewController(search, true);
}

void MedicationViewController::showSavedAlert(const std::string& messageKey,
                                              std::optional<int64_t> tag) {
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = true;
  alert->configure(localized(messageKey), localized("def_ok"), "", CustomAlertButtons::positiveOnly,
                   std::nullopt, std::nullopt, "");
  // Only a tagged alert gets this controller as its delegate, since positiveButtonActionInView
  // tells alerts apart by tag. Without a tag, nothing here follows the OK button.
  if (tag) {
    alert->setTag(static_cast<int>(*tag));
    alert->delegate = sharedOf(*this);
  }
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// Only an edit gets the "changes" message; adding and continuing a medicine both get the plain
// saved one.
void MedicationViewController::didSaveMedication(AddMedicationViewType viewType) {
  myMedicationsView->reloadMedications();
  showSavedAlert(viewType == AddMedicationViewType::editMedication
                     ? "medication_changes_save_message"
                     : "medication_saved_message",
                 std::nullopt);
}

void MedicationViewController::showMedicationSavedFromSearch() {
  myMedicationsView->reloadMedications();
  // The tag makes the OK button refresh the day page, which didSaveMedication does not ask for.
  showSavedAlert("medication_saved_message", kSavedFromSearchAlertTag);
}

void MedicationViewController::showUnsyncedReadingsAlert() {
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(localized("medication_unsynced_readings_available_message"), localized("def_ok"),
                   "", CustomAlertButtons::positiveOnly);
  // This tag leads the OK button to uploadPendingReadings on the day page.
  alert->setTag(static_cast<int>(kUnsyncedReadingsAlertTag));
  alert->delegate = sharedOf(*this);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void MedicationViewController::positiveButtonActionInView(CustomAlertView& alert) {
  if (alert.tag() == kUnsyncedReadingsAlertTag) {
    allDayView->uploadPendingReadings();
  } else if (alert.tag() == kSavedFromSearchAlertTag) {
    // The delayed block holds the page weakly, so a tab closed within the 0.2 seconds is not kept
    // alive and the refresh is skipped.
    std::weak_ptr<MyDayView> day = allDayView;
    platform::DispatchQueue::main()->asyncAfter(0.2, [day] {
      if (auto shown = day.lock())
        shown->refresh(false);
    });
  }
}

void MedicationViewController::restartMedication(const UserMedication& medication) {
  auto editor = mt::scene<AddMedicineViewController>("Medication", "AddMedicineViewController");
  if (!editor || !navigationController())
    return;
  editor->viewType = AddMedicationViewType::continueMedication;
  // The editor receives the medicine's id rather than the record, and continueMedication as its
  // type.
  editor->medicationID = medication.id();
  editor->delegate = sharedOf(*this);
  navigationController()->pushViewController(editor, true);
}

void MedicationViewController::openDay(platform::Date day) {
  auto screen = mt::scene<DayMedicationViewController>("Medication", "DayMedicationViewController");
  if (!screen || !navigationController())
    return;
  // The day is given to the new screen only; the manager's selectedDate is not changed here.
  screen->selectedDate = day;
  navigationController()->pushViewController(screen, true);
}

void MedicationViewController::createReportAction() {
  WQAnalytics::shared().trackAction("MEDICATION_CREATE_REPORT_ACTION", kScreen, {});
  auto report = mt::scene<MedicationReportViewController>("Medication", mt::kReportScene);
  auto* navigation = navigationController();
  // A missing scene is logged, while a missing navigation controller ends the action silently.
  if (!report) {
    mt::console().error(std::string("no scene ") + mt::kReportScene);
    return;
  }
  if (!navigation)
    return;
  // The report's period starts at the month the history calendar shows.
  if (historyView->calendarView && historyView->calendarView->calendarCollectionView) {
    // If the calendar shows no month, the report keeps the date it was created with.
    const auto shown = historyView->calendarView->calendarCollectionView->visibleDates();
    if (!shown.monthDates.empty())
      report->medicationHistorySelectedDate = shown.monthDates.front().date;
  }
  // The delayed push holds the navigation controller weakly but the report strongly, since nothing
  // else owns the report until it is pushed.
  std::weak_ptr<platform::ui::NavigationController> stack =
      std::static_pointer_cast<platform::ui::NavigationController>(navigation->shared_from_this());
  // A visible banner is hidden first and the push waits 0.3 seconds. The return after it keeps the
  // report from being pushed twice.
  if (notificationBannerView && !notificationBannerView->isHidden()) {
    hideNotificationBanner();
    platform::DispatchQueue::main()->asyncAfter(0.3, [stack, report] {
      if (auto shown = stack.lock())
        shown->pushViewController(report, true);
    });
    return;
  }
  navigation->pushViewController(report, true);
}

// The stored count is removed with the badge right after this, so every appearance records the
// banner's screen view and a count other than "0" shows the banner.
void MedicationViewController::showReminderBannerIfNeeded(const std::string& count) {
  auto defaults = platform::UserDefaults::standard();
  // A count equal to the stored one counts as already announced, so neither tracking nor banner
  // follows.
  if (defaults->stringForKey(kNotificationCountKey) == count)
    return;
  defaults->setObject(platform::Value(count), kNotificationCountKey);
  defaults->synchronize();
  WQAnalytics::shared().trackScreen("MEDICATION_REMINDER_NOTIFICATION_BANNER");
  // Queued on the main queue, the banner comes after viewDidAppear has finished and cleared the
  // badge. The count is passed along, so clearing does not affect the text.
  platform::DispatchQueue::main()->async(
      callWhileAlive(sharedOf(*this), &MedicationViewController::showReminderBanner, count));
}

void MedicationViewController::showReminderBanner(const std::string& count) {
  if (count == "0")
    return;
  notificationBannerViewType = BannerViewType::reminderView;
  // "1 missed reminder", "3 missed reminders".
  const std::string missed =
      localized(count == "1" ? "medication_missed_label_one" : "medication_missed_label");
  showNotificationBanner(localized("medication_reminder_banner_title"),
                         "\n " + count + " " + missed + "\n");
}

// --- The smart cap ---

void MedicationViewController::openCapwellPairing(
    PairingViewType viewType,
    platform::ui::NavigationController* navigationController) {
  auto intro = mt::scene<CapwellPairingIntroViewController>("CapwellPairing",
                                                            "CapwellPairingIntroViewController");
  if (!intro)
    return;
  intro->viewType = viewType;
  intro->selectedDeviceModel = CapwellLinkServices::shared()->capModel();
  intro->delegate = sharedOf(*this);
  auto navigation = BaseNavigationController::make(intro);
  navigation->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  // Any earlier flow is forgotten first. Only an add pairing presented from here sets it again, so
  // a reconnect or a pairing pushed onto a given stack cannot assign a cap to the chosen medicine.
  cardPairingFlow_.reset();
  if (navigationController) {
    navigationController->pushViewController(intro, true);
    return;
  }
  // A card's pair asks for a new cap for its medicine; its connect and the history reconnect.
  if (viewType == PairingViewType::add)
    cardPairingFlow_ = navigation;
  present(navigation, true);
}

void MedicationViewController::stopObservingCapPairing() {
  platform::NotificationCenter::defaultCenter().removeObserver(
      &observerKey_, notificationname::capwellDevicePaired());
}

void MedicationViewController::capwellDevicePaired(const platform::Notification& notification) {
  // An announcement without a dictionary carries no cap to store and is ignored.
  const platform::Dictionary* announced = notification.userInfo.asDictionary();
  if (!announced)
    return;
  auto cap = SmartCapDevice::fromPairingDictionary(*announced);
  cap.setIsSynced(false);
  // The cap is assigned under the uuid it is stored with (the record keeps it in lower case).
  const std::string uuid = cap.uuid();
  // The save takes the cap by move, which is why the uuid was copied out before it. If saving
  // fails, nothing is assigned, so no medicine is linked to a cap that was not stored.
  if (!SmartCapDevice::save(std::move(cap)))
    return;
  // The card chosen last counts only for the pairing its pair opened, once, while it is shown.
  auto flow = cardPairingFlow_.lock();
  cardPairingFlow_.reset();
  // The flow is held weakly, so it is null once its screens are gone; one that still exists but is
  // no longer presented is turned down as well. The cap stays saved in both cases.
  if (!flow || !flow->presentingViewController())
    return;
  const std::optional<UserMedication> chosen = myMedicationsView->selectedMedication;
  if (!chosen)
    return;
  // The indicator starts after the last early return, because finishCapLink is what takes it down.
  startLoadingIndicator();
  MedicationViewModel::assignSmartCap(
      *chosen, uuid, callWhileAlive(sharedOf(*this), &MedicationViewController::finishCapLink));
}

void MedicationViewController::finishCapLink(const platform::Dictionary& response) {
  // The interface work is posted to the main queue with its own copy of the response and a weak
  // reference, so a tab closed meanwhile is left alone.
  platform::DispatchQueue::main()->async([self = weakOf(*this), response] {
    auto screen = self.lock();
    if (!screen)
      return;
    platform::ui::ActivityIndicatorOverlay::hide(screen->view());
    if (auto message = MedicationCloudServices::shared()->localizedErrorMessage(response))
      screen->showAlert(*message);
  });
  // The device sync does not depend on the response, so it also runs after a failed assignment,
  // and it does not wait for the block queued above.
  if (!UserProfileManager::isFullOfflineUser())
    MedicationCloudServices::shared()->syncDevices();
}

void MedicationViewController::capwellDeviceRePaired() {
  // The observer removes itself first, so a repeated announcement is ignored until the tab next
  // appears and registers it again.
  platform::NotificationCenter::defaultCenter().removeObserver(
      &observerKey_, notificationname::capwellDeviceRePaired());
  segment->setSelectedIndex(1);
  segment->updateView();
  // Sends the control's own change event, so the page switches through the same action as a user's
  // choice, before the caps are bound back.
  segment->sendActions(platform::ui::ControlEvent::valueChanged);
  mt::console().debug(mt::kBindBackLine);
  CapwellLinkServices::shared()->bindBack();
}

// Skipping the introduction still binds back the known caps, as a re-pairing does.
void MedicationViewController::capwellPairingIntroDidSkip() {
  mt::console().debug(mt::kBindBackLine);
  dismiss(true);
  CapwellLinkServices::shared()->bindBack();
}

void MedicationViewController::didConfirmCapwellAvailability(
    const std::shared_ptr<BaseNavigationController>& navigationController) {
  // Given a controller, the introduction is pushed there and the pairing is not tied to a
  // medicine. A null one makes openCapwellPairing present its own flow, which is.
  openCapwellPairing(PairingViewType::add, navigationController.get());
}

}  // namespace vantaline
