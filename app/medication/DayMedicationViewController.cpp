#include "medication/DayMedicationViewController.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "base/AppLanguage.h"
#include "base/NotificationExtensions.h"
#include "medication/MedicationCloudServices.h"
#include "medication/MedicationManager.h"
#include "medication/MedicationTableCells.h"
#include "medication/history/DayMedicationHistoryTableViewCell.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace daymedication {

const char* actionOf(MedicationReadingStatus status) {
  switch (status) {
    case MedicationReadingStatus::consumed:
      return "MY_DAY_MEDICINE_CONSUME_ACTION";
    case MedicationReadingStatus::unconsumed:
      return "MY_DAY_MEDICINE_CANCEL_CONSUME_ACTION";
    case MedicationReadingStatus::skipped:
      return "MY_DAY_MEDICINE_SKIP_ACTION";
  }
  return "";
}

bool isReachable() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  return monitor && monitor->isReachable();
}

std::shared_ptr<platform::ui::Button> dayButton(const std::string& title) {
  auto button = std::make_shared<platform::ui::Button>();
  button->setTitle(title);
  button->setTitleColor(colorFromHexString("#0168B5", 1));
  button->titleLabel()->setFont(fontNamed("Lato-Bold", 14));
  return button;
}

}  // namespace daymedication

DayMedicationViewController::DayMedicationViewController()
    : selectedDate(platform::Clock::now()), timePickerView(CustomTimeSelectionView::create()) {}

std::string DayMedicationViewController::noConnectionText() const {
  return localized(MedicationCloudServices::shared()->errorMessageKey(
      "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER"));
}

void DayMedicationViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(localized("menu_medication_title"));
  setBackButton(colorFromHexString("#7D94AB", 1));
  auto self = std::static_pointer_cast<DayMedicationViewController>(shared_from_this());
  std::weak_ptr<DayMedicationViewController> weak = self;
  dateLabel = std::make_shared<platform::ui::Label>();
  dateLabel->setFont(fontNamed("Lato-Bold", 16));
  dateLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  dateLabel->setTextAlignment(platform::graphics::TextAlignment::center);
  dateLabel->accessibilityIdentifier = "dayMedicationDate";
  view()->addSubview(dateLabel);
  previousDayButton = daymedication::dayButton(localized("medication_previous_day"));
  previousDayButton->accessibilityIdentifier = "previousDay";
  nextDayButton = daymedication::dayButton(localized("medication_next_day"));
  nextDayButton->accessibilityIdentifier = "nextDay";
  previousDayButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto screen = weak.lock())
          screen->previousDaySelected();
      },
      "previousDaySelected:");
  nextDayButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto screen = weak.lock())
          screen->nextDaySelected();
      },
      "nextDaySelected:");
  view()->addSubview(previousDayButton);
  view()->addSubview(nextDayButton);
  dayHistoryTableView = std::make_shared<platform::ui::TableView>();
  dayHistoryTableView->rowHeight = 112;
  dayHistoryTableView->accessibilityIdentifier = "dayMedicationList";
  dayHistoryTableView->registerCell(
      DayMedicationHistoryTableViewCell::reuseIdentifier,
      nibCellFactory(DayMedicationHistoryTableViewCell::reuseIdentifier));
  dayHistoryTableView->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self));
  dayHistoryTableView->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self));
  view()->addSubview(dayHistoryTableView);
  noDosesLabel = std::make_shared<platform::ui::Label>();
  noDosesLabel->setFont(fontNamed("Lato-Regular", 15));
  noDosesLabel->setTextColor(colorFromHexString("#5B6B80", 1));
  noDosesLabel->setTextAlignment(platform::graphics::TextAlignment::center);
  noDosesLabel->setNumberOfLines(0);
  noDosesLabel->accessibilityIdentifier = "dayMedicationNoDoses";
  noDosesLabel->setHidden(true);
  view()->addSubview(noDosesLabel);
  timePickerView->delegate = std::weak_ptr<CustomTimeSelectionViewDelegate>(self);
  timePickerView->delegateToHideSelectionView =
      std::weak_ptr<CustomHideTimeSelectionViewDelegate>(self);
  if (daymedication::isReachable()) {
    reloadViews(true);
    return;
  }
  platform::DispatchQueue::main()->asyncAfter(0.2, [weak] {
    if (auto screen = weak.lock())
      screen->showNotificationBanner(localized("no_network_error_title"),
                                     screen->noConnectionText());
  });
  reloadViews(false);
}

void DayMedicationViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const auto insets = view()->safeAreaInsets();
  const double margin = padHorizontalMargin(0.67, 0);
  const double width = std::max(0.0, size.width - 2 * margin);
  double top = insets.top + 8;
  dateLabel->setFrame({margin + 16, top, std::max(0.0, width - 32), 28});
  top += 32;
  // The previous day at the leading side (the right in Arabic), the next at the trailing one.
  previousDayButton->setFrame(mirroredForLayoutDirection({margin + 16, top, 140, 44}, size.width));
  nextDayButton->setFrame(
      mirroredForLayoutDirection({margin + width - 156, top, 140, 44}, size.width));
  top += 48;
  dayHistoryTableView->setFrame(
      {margin, top, width, std::max(0.0, size.height - insets.bottom - top)});
  noDosesLabel->setFrame({margin + 16, top + 24, std::max(0.0, width - 32), 48});
}

void DayMedicationViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  auto& center = platform::NotificationCenter::defaultCenter();
  std::weak_ptr<DayMedicationViewController> weak =
      std::static_pointer_cast<DayMedicationViewController>(shared_from_this());
  for (const std::string& name : {std::string(notificationname::capwellDeviceMedicationTracked()),
                                  std::string("reloadMyMedicationsData")})
    if (!center.isObserving(this, name))
      center.addObserver(this, name, platform::Value(), nullptr,
                         [weak](const platform::Notification&) {
                           if (auto screen = weak.lock())
                             screen->reloadViews(false);
                         });
  dayChangeObserver_ = DayChange::observe([weak] {
    if (auto screen = weak.lock())
      screen->reloadViews(false);
  });
}

void DayMedicationViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  auto& center = platform::NotificationCenter::defaultCenter();
  center.removeObserver(this, notificationname::capwellDeviceMedicationTracked());
  center.removeObserver(this, "reloadMyMedicationsData");
  dayChangeObserver_.reset();
}

void DayMedicationViewController::reloadViews(bool withLoader) {
  if (!UserProfileManager::isCloudFeatureEnabled())
    return;
  viewModel.selectedDate = selectedDate;
  MedicationManager::shared().selectedDate = selectedDate;
  const std::string language = appLocalizedLanguage();
  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date start = calendar.startOfDay(selectedDate);
  if (dateLabel)
    dateLabel->setText(reformatDateString(
        formatDate(start, platform::TimeZone::current().secondsFromGMT(start), language, false),
        language, false, false, false, false));
  const bool today = start == calendar.startOfDay(platform::Clock::now());
  if (nextDayButton) {
    nextDayButton->setEnabled(!today);
    nextDayButton->setAlpha(today ? 0.4 : 1.0);
  }
  if (withLoader)
    startLoadingIndicator();
  std::weak_ptr<DayMedicationViewController> weak =
      std::static_pointer_cast<DayMedicationViewController>(shared_from_this());
  viewModel.loadMedications(withLoader, [weak](const std::optional<std::string>&) {
    if (auto screen = weak.lock()) {
      platform::ui::ActivityIndicatorOverlay::hide(screen->view());
      screen->reloadTable();
    }
  });
}

void DayMedicationViewController::reloadTable() {
  if (!dayHistoryTableView)
    return;
  dayHistoryTableView->reloadData();
  if (noDosesLabel) {
    const platform::Calendar calendar = platform::Calendar::current();
    const bool today =
        calendar.startOfDay(viewModel.selectedDate) == calendar.startOfDay(platform::Clock::now());
    noDosesLabel->setText(localized(today ? "medication_today_empty_view_title"
                                          : "medication_report_no_reports_label"));
    noDosesLabel->setHidden(!viewModel.medicationList.empty());
  }
  if (!viewModel.medicationList.empty())
    dayHistoryTableView->scrollToRow(platform::ui::IndexPath(0, 0),
                                     platform::ui::TableViewScrollPosition::top, true);
}

void DayMedicationViewController::previousDaySelected() {
  WQAnalytics::shared().trackAction("DAY_MEDICINE_PREVIOUS_DAY", kScreen, {});
  selectedDate = platform::Calendar::current()
                     .dateByAdding(platform::Calendar::Component::day, -1, selectedDate)
                     .value_or(platform::Clock::now());
  reloadViews(true);
}

void DayMedicationViewController::nextDaySelected() {
  WQAnalytics::shared().trackAction("DAY_MEDICINE_NEXT_DAY", kScreen, {});
  selectedDate = platform::Calendar::current()
                     .dateByAdding(platform::Calendar::Component::day, 1, selectedDate)
                     .value_or(platform::Clock::now());
  reloadViews(true);
}

bool DayMedicationViewController::isEditableDay() const {
  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date now = platform::Clock::now();
  const platform::Date day = calendar.startOfDay(viewModel.selectedDate);
  const platform::Date earliest = calendar
                                      .dateByAdding(platform::Calendar::Component::day,
                                                    -kEditableDays, calendar.startOfDay(now))
                                      .value_or(calendar.startOfDay(now));
  return !(day < earliest) && day < now;
}

int DayMedicationViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel.medicationList.size());
}

std::shared_ptr<platform::ui::TableViewCell> DayMedicationViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<DayMedicationHistoryTableViewCell>(
      table.dequeueReusableCell(DayMedicationHistoryTableViewCell::reuseIdentifier, indexPath));
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  const size_t row = static_cast<size_t>(indexPath.row);
  const platform::Dictionary* found = row < viewModel.medicationList.size()
                                          ? viewModel.medicationList[row].asDictionary()
                                          : nullptr;
  const platform::Dictionary dose = found ? *found : platform::Dictionary();
  cell->viewModel.emplace(dose);
  cell->configure();
  std::weak_ptr<DayMedicationViewController> weak =
      std::static_pointer_cast<DayMedicationViewController>(shared_from_this());
  auto tapFor = [weak, dose](MedicationReadingStatus status) {
    return [weak, dose, status](bool) {
      if (auto screen = weak.lock())
        screen->markDose(dose, status);
    };
  };
  if (cell->medicationUnConsumedButton)
    cell->medicationUnConsumedButton->configure(
        localized("def_mark_unconsumed"), true, platform::ui::imageNamed("Unconsumed"),
        colorFromHexString("#BF1919", 1), tapFor(MedicationReadingStatus::unconsumed));
  if (cell->medicationConsumedButton)
    cell->medicationConsumedButton->configure(localized("medication_consumed_label"), false,
                                              std::nullopt, colorFromHexString("#009E6A", 1),
                                              tapFor(MedicationReadingStatus::consumed));
  if (cell->medicationSkippedButton)
    cell->medicationSkippedButton->configure(localized("def_skip"), false, std::nullopt,
                                             colorFromHexString("#7B92AA", 1),
                                             tapFor(MedicationReadingStatus::skipped));
  const bool editable = isEditableDay();
  const std::string& status = cell->viewModel->status;
  const bool consumed = status == "consumed";
  const bool skipped = status == "skipped";
  if (cell->medicationConsumedButton)
    cell->medicationConsumedButton->setHidden(!editable || consumed);
  if (cell->medicationSkippedButton)
    cell->medicationSkippedButton->setHidden(!editable || consumed || skipped);
  if (cell->medicationUnConsumedButton)
    cell->medicationUnConsumedButton->setHidden(!editable || !consumed);
  return cell;
}

void DayMedicationViewController::markDose(const platform::Dictionary& dose,
                                           MedicationReadingStatus status) {
  if (!daymedication::isReachable()) {
    showAlert(noConnectionText());
    return;
  }
  if (!MedicationManager::shared().medicationReadingsForUpload(-1).empty()) {
    auto alert = CustomAlertView::create();
    alert->popupConfig.shouldAutorotate = shouldAutorotate();
    alert->configure(localized("medication_unsynced_readings_available_message"),
                     localized("def_ok"), "", CustomAlertButtons::positiveOnly);
    alert->delegate = std::static_pointer_cast<DayMedicationViewController>(shared_from_this());
    platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
    return;
  }
  viewModel.selectedMedicine = dose;
  viewModel.selectedMedicineStatus = status;
  if (status == MedicationReadingStatus::consumed) {
    const platform::Date now = platform::Clock::now();
    timePickerView->setTime(now);
    const bool today = platform::Calendar::current().startOfDay(viewModel.selectedDate) ==
                       platform::Calendar::current().startOfDay(now);
    timePickerView->setMaximumDate(today ? std::optional<platform::Date>(now) : std::nullopt);
    CustomMessageOverlay::show(timePickerView, kTimePickerHeight);
    return;
  }
  startLoadingIndicator();
  std::weak_ptr<DayMedicationViewController> weak =
      std::static_pointer_cast<DayMedicationViewController>(shared_from_this());
  viewModel.updateIntake(
      status, platform::Clock::now(),
      [weak](const platform::Dictionary& answer, std::optional<MedicationReadingStatus> asked) {
        if (auto screen = weak.lock())
          screen->handleAnswer(answer, asked);
      });
}

void DayMedicationViewController::hideTimeSelection(bool isTimeSelected) {
  if (!isTimeSelected)
    timeSelected(timePickerView->time());
}

void DayMedicationViewController::timeSelected(platform::Date time) {
  startLoadingIndicator();
  std::weak_ptr<DayMedicationViewController> weak =
      std::static_pointer_cast<DayMedicationViewController>(shared_from_this());
  viewModel.updateIntake(
      viewModel.selectedMedicineStatus, time,
      [weak](const platform::Dictionary& answer, std::optional<MedicationReadingStatus> asked) {
        if (auto screen = weak.lock())
          screen->handleAnswer(answer, asked);
      });
}

void DayMedicationViewController::positiveButtonActionInView(CustomAlertView&) {
  startLoadingIndicator();
  const platform::Array pending = MedicationManager::shared().medicationReadingsForUpload(100);
  std::weak_ptr<DayMedicationViewController> weak =
      std::static_pointer_cast<DayMedicationViewController>(shared_from_this());
  if (pending.empty()) {
    handleAnswer(platform::Dictionary(), std::nullopt);
    return;
  }
  MedicationCloudServices::shared()->postMedicationReadings(
      pending, [weak](const platform::Dictionary& answer) {
        if (auto screen = weak.lock())
          screen->handleAnswer(answer, std::nullopt);
      });
}

void DayMedicationViewController::handleAnswer(const platform::Dictionary& answer,
                                               std::optional<MedicationReadingStatus> status) {
  std::weak_ptr<DayMedicationViewController> weak =
      std::static_pointer_cast<DayMedicationViewController>(shared_from_this());
  platform::DispatchQueue::main()->async([weak, answer, status] {
    auto screen = weak.lock();
    if (!screen)
      return;
    platform::ui::ActivityIndicatorOverlay::hide(screen->view());
    const platform::Value success = answer.get("success");
    if (success.isBool() && success.boolValue()) {
      if (status)
        WQAnalytics::shared().trackAction(daymedication::actionOf(*status),
                                          "MEDICAITON_MY_DAY_SCREEN", {});
      screen->viewModel.loadMedications(false, [weak](const std::optional<std::string>&) {
        if (auto shown = weak.lock())
          shown->reloadTable();
      });
      return;
    }
    if (auto text = MedicationCloudServices::shared()->localizedErrorMessage(answer))
      screen->showAlert(*text);
  });
}

void DayMedicationViewController::backAction() {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  if (notificationBannerView) {
    hideNotificationBanner();
    std::weak_ptr<platform::ui::NavigationController> stack =
        std::static_pointer_cast<platform::ui::NavigationController>(
            navigation->shared_from_this());
    platform::DispatchQueue::main()->asyncAfter(0.3, [stack] {
      if (auto shown = stack.lock())
        shown->popViewController(true);
    });
    return;
  }
  navigation->popViewController(true);
}

void registerDayMedicationViewController() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<DayMedicationViewController>("DayMedicationViewController");
  registerDayMedicationHistoryTableViewCell();
}

}  // namespace vantaline
