#include "medication/MedicationViewController.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "logging/LogManager.h"
#include "medication/AddMedicationPlaceholderView.h"
#include "medication/DayMedicationViewController.h"
#include "medication/MedicationManager.h"
#include "medication/SmartCapDevice.h"
#include "medication/add/AddMedicineViewController.h"
#include "medication/capwell/CapwellLinkServices.h"
#include "medication/report/MedicationReportViewController.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/View.h"
#include "screen/BaseNavigationController.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace medicationtab {

constexpr const char* kReportScene = "MedicationReportViewController";
constexpr const char* kBindBackLine = "start connecting and binding back to all caps";

const platform::Logger& console() {
  static const platform::Logger logger("Medication");
  return logger;
}

}  // namespace medicationtab

void MedicationViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(localized("menu_medication_title"));
  segment = std::make_shared<CustomSegmentedControl>();
  segment->font = fontNamed("Lato-Bold", 14);
  segment->setOptions(localized("medication_my_day_label") + "|" +
                      localized("medication_my_medications_label") + "|" +
                      localized("medication_history_label"));
  segment->setSelectorColor(colorFromHexString("#0168B5", 1));
  segment->setBorderRadius(8);
  segment->setSelectedIndex(1);
  segment->updateView();
  view()->addSubview(segment);
  std::weak_ptr<MedicationViewController> self =
      std::static_pointer_cast<MedicationViewController>(shared_from_this());
  segment->addTarget(
      platform::ui::ControlEvent::valueChanged,
      [self](platform::ui::Control& control) {
        auto screen = self.lock();
        if (auto* segments = dynamic_cast<CustomSegmentedControl*>(&control); screen && segments)
          screen->selectSegment(*segments);
      },
      "segmentValueChanged:");
  myDayView = std::make_shared<MyDayView>(view()->bounds());
  myDayView->delegate = std::static_pointer_cast<MedicationViewController>(shared_from_this());
  if (myDayView->addMedicationPlaceholderView)
    myDayView->addMedicationPlaceholderView->delegate =
        std::static_pointer_cast<MedicationViewController>(shared_from_this());
  view()->addSubview(myDayView);
  myMedicationsView = std::make_shared<MyMedicationsView>(view()->bounds());
  myMedicationsView->delegate =
      std::static_pointer_cast<MedicationViewController>(shared_from_this());
  myMedicationsView->addMedicationView->delegate =
      std::static_pointer_cast<MedicationViewController>(shared_from_this());
  myMedicationsView->addMedicationPlaceholderView->delegate =
      std::static_pointer_cast<MedicationViewController>(shared_from_this());
  myMedicationsView->setHidden(true);
  view()->addSubview(myMedicationsView);
  historyView = std::make_shared<MyMedicationHistory>(view()->bounds());
  historyView->delegate = std::static_pointer_cast<MedicationViewController>(shared_from_this());
  historyView->medicationView->delegate =
      std::static_pointer_cast<MedicationViewController>(shared_from_this());
  historyView->setHidden(true);
  view()->addSubview(historyView);
  capwellPairingButton = std::make_shared<platform::ui::Button>();
  capwellPairingButton->setTitle(localized("smart_cap_connect_cap"));
  capwellPairingButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  capwellPairingButton->setTitleColor(platform::graphics::Color::whiteColor());
  capwellPairingButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  capwellPairingButton->layer()->cornerRadius = 4;
  std::weak_ptr<MedicationViewController> weak =
      std::static_pointer_cast<MedicationViewController>(shared_from_this());
  capwellPairingButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->openCapwellPairing(PairingViewType::add, nullptr);
      },
      "capwellPairingAction:");
  view()->addSubview(capwellPairingButton);
}

void MedicationViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const auto insets = view()->safeAreaInsets();
  segment->setFrame({16, insets.top + 12, size.width - 32, 36});
  const double top = insets.top + 56;
  const double buttonTop = size.height - insets.bottom - 64;
  capwellPairingButton->setFrame({16, buttonTop + 8, size.width - 32, 48});
  for (const std::shared_ptr<platform::ui::View>& page :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{myDayView, myMedicationsView,
                                                                  historyView})
    if (page)
      page->setFrame({0, top, size.width, std::max(0.0, buttonTop - top)});
}

void MedicationViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  showPage();
  auto& center = platform::NotificationCenter::defaultCenter();
  std::weak_ptr<MedicationViewController> weak =
      std::static_pointer_cast<MedicationViewController>(shared_from_this());
  if (!center.isObserving(this, notificationname::capwellDevicePaired()))
    center.addObserver(this, notificationname::capwellDevicePaired(), platform::Value(), nullptr,
                       [weak](const platform::Notification& notification) {
                         if (auto self = weak.lock())
                           self->capwellDevicePaired(notification);
                       });
  if (!center.isObserving(this, notificationname::capwellDeviceRePaired()))
    center.addObserver(this, notificationname::capwellDeviceRePaired(), platform::Value(), nullptr,
                       [weak](const platform::Notification&) {
                         if (auto self = weak.lock())
                           self->capwellDeviceRePaired();
                       });
}

void MedicationViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  platform::NotificationCenter::defaultCenter().removeObserver(
      this, notificationname::capwellDeviceRePaired());
}

void MedicationViewController::selectSegment(CustomSegmentedControl& control) {
  shownSegment = control.selectedSegmentIndex;
  showPage();
}

void MedicationViewController::showPage() {
  if (myDayView)
    myDayView->setHidden(shownSegment != 1);
  if (myMedicationsView)
    myMedicationsView->setHidden(shownSegment != 2);
  if (historyView)
    historyView->setHidden(shownSegment != 3);
  if (shownSegment == 2 && myMedicationsView)
    myMedicationsView->reloadMedications();
  navigationItem().rightBarButtonItems.clear();
  if (shownSegment == 3 && historyView) {
    WQAnalytics::shared().trackAction("MEDICATION_HISTORY_SEGMENT_SELECTION", kScreen, {});
    WQAnalytics::shared().trackScreen(MyMedicationHistory::kScreen);
    historyView->refresh(true);
    setRightBarButton(localized("def_create_report_label"), "Share",
                      RightBarButtonType::createReportAction, true);
  } else if (auto* navigation = navigationController()) {
    navigation->updateNavigationBar();
  }
  if (shownSegment == 1 && myDayView) {
    WQAnalytics::shared().trackAction("MEDICATION_MY_DAY_SEGMENT_SELECTION", kScreen, {});
    myDayView->refresh(true);
  }
}

void MedicationViewController::showNoNetworkBanner(const std::string& message) {
  showNotificationBanner(localized("no_network_error_title"), message);
}

void MedicationViewController::addMedication() {
  if (MyMedicationsViewModel::isMedicineSearchEnabled())
    openMedicineSearch();
  else
    openAddMedicine();
}

void MedicationViewController::openAddMedicine() {
  auto editor = platform::ui::Storyboard::named("Medication")
                    ->instantiate<AddMedicineViewController>("AddMedicineViewController");
  if (!editor || !navigationController())
    return;
  editor->viewType = AddMedicationViewType::addMedication;
  editor->medicineNameShouldEnable = true;
  editor->delegate = std::static_pointer_cast<MedicationViewController>(shared_from_this());
  navigationController()->pushViewController(editor, true);
}

void MedicationViewController::openMedicineSearch() {
  WQAnalytics::shared().trackAction("SEARCH_MEDICATION_TAP_ACTION", MyMedicationsView::kScreen, {});
  pushMedicineSearch();
}

void MedicationViewController::pushMedicineSearch() {
  auto search = platform::ui::Storyboard::named("Medication")
                    ->instantiate<SearchMedicationViewController>("SearchMedicationViewController");
  if (!search || !navigationController())
    return;
  stopObservingCapPairing();
  search->delegate = std::static_pointer_cast<MedicationViewController>(shared_from_this());
  search->addMedicineDelegate =
      std::static_pointer_cast<MedicationViewController>(shared_from_this());
  navigationController()->pushViewController(search, true);
}

void MedicationViewController::medicationListDidChange() {
  if (myMedicationsView)
    myMedicationsView->reloadMedications();
}

void MedicationViewController::showUnsyncedReadingsAlert() {
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(localized("medication_unsynced_readings_available_message"), localized("def_ok"),
                   "", CustomAlertButtons::positiveOnly);
  alert->setTag(static_cast<int>(kUnsyncedReadingsAlertTag));
  alert->delegate = std::static_pointer_cast<MedicationViewController>(shared_from_this());
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void MedicationViewController::positiveButtonActionInView(CustomAlertView& alert) {
  if (alert.tag() == kUnsyncedReadingsAlertTag && myDayView)
    myDayView->uploadPendingReadings();
}

void MedicationViewController::restartMedication(const UserMedication& medication) {
  auto editor = platform::ui::Storyboard::named("Medication")
                    ->instantiate<AddMedicineViewController>("AddMedicineViewController");
  if (!editor || !navigationController())
    return;
  editor->viewType = AddMedicationViewType::continueMedication;
  editor->medicationID = medication.id();
  editor->delegate = std::static_pointer_cast<MedicationViewController>(shared_from_this());
  navigationController()->pushViewController(editor, true);
}

void MedicationViewController::createReportAction() {
  WQAnalytics::shared().trackAction("MEDICATION_CREATE_REPORT_ACTION", kScreen, {});
  auto report = platform::ui::Storyboard::named("Medication")
                    ->instantiate<MedicationReportViewController>(medicationtab::kReportScene);
  auto* navigation = navigationController();
  if (!report) {
    medicationtab::console().error(std::string("no scene ") + medicationtab::kReportScene);
    return;
  }
  if (!navigation)
    return;
  // The report's period starts at the month the history calendar shows.
  if (historyView && historyView->calendarView &&
      historyView->calendarView->calendarCollectionView) {
    const auto shown = historyView->calendarView->calendarCollectionView->visibleDates();
    if (!shown.monthDates.empty())
      report->medicationHistorySelectedDate = shown.monthDates.front().date;
  }
  std::weak_ptr<platform::ui::NavigationController> stack =
      std::static_pointer_cast<platform::ui::NavigationController>(navigation->shared_from_this());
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

void MedicationViewController::openDay(platform::Date day) {
  auto screen = platform::ui::Storyboard::named("Medication")
                    ->instantiate<DayMedicationViewController>("DayMedicationViewController");
  if (!screen || !navigationController())
    return;
  screen->selectedDate = day;
  navigationController()->pushViewController(screen, true);
}

void MedicationViewController::openCapwellPairing(
    PairingViewType viewType,
    platform::ui::NavigationController* navigationController) {
  auto intro =
      platform::ui::Storyboard::named("CapwellPairing")
          ->instantiate<CapwellPairingIntroViewController>("CapwellPairingIntroViewController");
  if (!intro)
    return;
  intro->viewType = viewType;
  auto navigation = BaseNavigationController::make(intro);
  navigation->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  intro->selectedDeviceModel = CapwellLinkServices::shared()->capModel();
  intro->delegate = std::static_pointer_cast<MedicationViewController>(shared_from_this());
  if (navigationController) {
    navigationController->pushViewController(intro, true);
    return;
  }
  present(navigation, true);
}

void MedicationViewController::stopObservingCapPairing() {
  platform::NotificationCenter::defaultCenter().removeObserver(
      this, notificationname::capwellDevicePaired());
}

void MedicationViewController::capwellDevicePaired(const platform::Notification& notification) {
  const platform::Dictionary* announced = notification.userInfo.asDictionary();
  if (!announced)
    return;
  auto cap = SmartCapDevice::fromPairingDictionary(*announced);
  cap.setIsSynced(false);
  SmartCapDevice::save(std::move(cap));  // a refused or failed write is logged
}

void MedicationViewController::capwellDeviceRePaired() {
  platform::NotificationCenter::defaultCenter().removeObserver(
      this, notificationname::capwellDeviceRePaired());
  if (segment) {
    segment->setSelectedIndex(1);
    segment->updateView();
    selectSegment(*segment);
  }
  medicationtab::console().debug(medicationtab::kBindBackLine);
  CapwellLinkServices::shared()->bindBack();
}

void MedicationViewController::capwellPairingIntroDidSkip() {
  medicationtab::console().debug(medicationtab::kBindBackLine);
  dismiss(true);
  CapwellLinkServices::shared()->bindBack();
}

void MedicationViewController::didConfirmCapwellAvailability(
    const std::shared_ptr<BaseNavigationController>& navigationController) {
  openCapwellPairing(PairingViewType::add, navigationController.get());
}

}  // namespace vantaline
