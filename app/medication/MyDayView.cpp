#include "medication/MyDayView.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "medication/AddMedicationPlaceholderView.h"
#include "medication/MedicationCloudServices.h"
#include "medication/MedicationManager.h"
#include "medication/MyDayMedicationCell.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/TopViewController.h"
#include "ui/ViewExtensions.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace mydayview {

// A dose's cell from its nib.
std::shared_ptr<platform::ui::TableViewCell> makeCell() {
  auto nib = platform::ui::Storyboard::nibNamed(MyDayMedicationCell::reuseIdentifier);
  return nib ? std::dynamic_pointer_cast<platform::ui::TableViewCell>(
                   nib->instantiateNib(MyDayMedicationCell::reuseIdentifier, nullptr))
             : nullptr;
}

// The screen on top, once its view is loaded: one whose view is still being built (a scene
// that makes this view) is no host for the loader.
std::shared_ptr<BaseViewController> topBaseScreen() {
  auto top = std::dynamic_pointer_cast<BaseViewController>(
      topViewController(keyWindowRootViewController()));
  return top && top->isViewLoaded() ? top : nullptr;
}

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

bool accepted(const platform::Dictionary& answer) {
  const platform::Value success = answer.get("success");
  return success.isBool() && success.boolValue();
}

}  // namespace mydayview

MyDayView::MyDayView() : MyDayView(platform::ui::Rect()) {}

MyDayView::MyDayView(platform::ui::Rect frame) : View(frame) {
  declareOutlet("dateLabel", dateLabel);
  declareOutlet("medicationTableView", medicationTableView);
  declareOutlet("addMedicationPlaceholderView", addMedicationPlaceholderView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareAction("addMedicationClicked:", [this](platform::Object*) { addMedicationClicked(); });
  declareAction("refreshData", [this](platform::Object*) { refreshData(); });
  setUpView();
}

void MyDayView::setUpView() {
  auto content = loadViewFromNib(*this, "MyDayView");
  if (!content)
    return;
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  if (medicationTableView) {
    medicationTableView->registerCell(MyDayMedicationCell::reuseIdentifier,
                                      [] { return mydayview::makeCell(); });
    medicationTableView->rowHeight = 138;
  }
  refresh(false);
  if (medicationTableView)
    medicationTableView->contentInset = {0, 0, 10, 0};
}

void MyDayView::wireTable() {
  if (tableWired_ || !medicationTableView || weak_from_this().expired())
    return;
  tableWired_ = true;
  auto self = std::static_pointer_cast<MyDayView>(shared_from_this());
  medicationTableView->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self));
  medicationTableView->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self));
}

void MyDayView::layoutSubviews() {
  wireTable();
  View::layoutSubviews();
  // A centred column of 67 % of the screen on a tablet; the full width elsewhere.
  const double margin = padHorizontalMargin(0.67, 0);
  for (const auto& constraint : spaceConstraints)
    if (constraint && constraint->constant() != margin)
      constraint->setConstant(margin);
  const double width = std::max(0.0, bounds().size.width - 2 * margin);
  if (dateLabel) {
    auto frame = dateLabel->frame();
    dateLabel->setFrame(
        {margin + 16, frame.origin.y, std::max(0.0, width - 32), frame.size.height});
  }
  if (medicationTableView) {
    auto frame = medicationTableView->frame();
    medicationTableView->setFrame({margin, frame.origin.y, width, frame.size.height});
  }
}

void MyDayView::refresh(bool fromServer) {
  wireTable();
  if (addMedicationPlaceholderView)
    addMedicationPlaceholderView->setBackgroundColor(platform::graphics::Color::whiteColor());
  if (!UserProfileManager::isCloudFeatureEnabled())
    return;
  startLoader();
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  auto reload = [weak](const std::optional<std::string>& error) {
    platform::DispatchQueue::main()->async([weak, error] {
      if (auto self = std::static_pointer_cast<MyDayView>(weak.lock()))
        self->reloadContent(error);
    });
  };
  if (weak.expired()) {
    // Still being made: the list is loaded now, the content shown at once.
    viewModel.fetchData(fromServer, nullptr);
    reloadContent(std::nullopt);
    return;
  }
  viewModel.fetchData(fromServer, reload);
}

void MyDayView::reloadContent(const std::optional<std::string>& errorMessage) {
  stopLoader();
  if (errorMessage)
    if (auto host = delegate.lock())
      host->showNoNetworkBanner(*errorMessage);
  if (auto title = viewModel.dayTitle()) {
    if (dateLabel)
      dateLabel->setText(*title);
    if (addMedicationPlaceholderView)
      addMedicationPlaceholderView->setHidden(true);
  } else {
    if (dateLabel)
      dateLabel->setText("");
    if (addMedicationPlaceholderView) {
      addMedicationPlaceholderView->setHidden(false);
      addMedicationPlaceholderView->setIsFromMyDayView(true);
    }
  }
  if (medicationTableView)
    medicationTableView->reloadData();
}

void MyDayView::addMedicationClicked() {
  WQAnalytics::shared().trackAction("ADD_MEDICATION_TAP_ACTION", kScreen, {});
  if (auto host = delegate.lock())
    host->addMedication();
}

int MyDayView::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel.medicineList.size());
}

double MyDayView::heightForRowAt(platform::ui::TableView& table,
                                 platform::ui::IndexPath indexPath) {
  const size_t row = static_cast<size_t>(indexPath.row);
  const platform::Dictionary* dose =
      row < viewModel.medicineList.size() ? viewModel.medicineList[row].asDictionary() : nullptr;
  const std::string name = dose ? MyDayMedicationCellViewModel(*dose).medicineName : "";
  if (!sizingCell_)
    sizingCell_ = std::dynamic_pointer_cast<MyDayMedicationCell>(mydayview::makeCell());
  if (!sizingCell_)
    return table.rowHeight;
  return sizingCell_->heightFor(name, table.bounds().size.width);
}

std::shared_ptr<platform::ui::TableViewCell> MyDayView::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<MyDayMedicationCell>(
      table.dequeueReusableCell(MyDayMedicationCell::reuseIdentifier, indexPath));
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  const size_t row = static_cast<size_t>(indexPath.row);
  const platform::Dictionary* found =
      row < viewModel.medicineList.size() ? viewModel.medicineList[row].asDictionary() : nullptr;
  const platform::Dictionary dose = found ? *found : platform::Dictionary();
  cell->medicineModel = MyDayMedicationCellViewModel(dose);
  cell->configure();
  cell->setBackgroundColor(platform::graphics::Color::clear());
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  auto tapFor = [weak, dose](MedicationReadingStatus status) {
    return [weak, dose, status](bool) {
      if (auto self = std::static_pointer_cast<MyDayView>(weak.lock()))
        self->updateDose(dose, status);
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
  const std::string& status = cell->medicineModel->status;
  const bool consumed = status == "consumed";
  const bool skipped = status == "skipped";
  if (cell->medicationConsumedButton)
    cell->medicationConsumedButton->setHidden(consumed);
  if (cell->medicationSkippedButton)
    cell->medicationSkippedButton->setHidden(consumed || skipped);
  if (cell->medicationUnConsumedButton)
    cell->medicationUnConsumedButton->setHidden(!consumed);
  return cell;
}

void MyDayView::updateDose(const platform::Dictionary& dose, MedicationReadingStatus status) {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  auto services = MedicationCloudServices::shared();
  if (!monitor || !monitor->isReachable()) {
    const std::string text =
        localized(services->errorMessageKey("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER"));
    if (auto top = mydayview::topBaseScreen())
      top->showAlert(text);
    return;
  }
  if (!MedicationManager::shared().medicationReadingsForUpload(-1).empty()) {
    if (auto host = delegate.lock())
      host->showUnsyncedReadingsAlert();
    return;
  }
  startLoader();
  viewModel.selectedMedicine = dose;
  viewModel.updateIntake(status, std::static_pointer_cast<MyDayView>(shared_from_this()), dose);
}

void MyDayView::finishIntakeUpdate(MedicationReadingStatus status,
                                   const platform::Dictionary& dose,
                                   const platform::Dictionary& answer) {
  // Only an undo the cloud accepted puts the dose's reminder back: a refused one leaves the dose
  // taken, and its reminder withdrawn.
  if (status == MedicationReadingStatus::unconsumed && mydayview::accepted(answer))
    MyDayViewModel::rescheduleReminder(dose);
  handleAnswer(answer, status);
}

void MyDayView::handleAnswer(const platform::Dictionary& answer,
                             std::optional<MedicationReadingStatus> status) {
  stopLoader();
  if (auto top = mydayview::topBaseScreen())
    if (auto text = MedicationCloudServices::shared()->localizedErrorMessage(answer)) {
      top->showAlert(*text);
      return;
    }
  if (status)
    WQAnalytics::shared().trackAction(mydayview::actionOf(*status), kScreen, {});
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  viewModel.fetchData(false, [weak](const std::optional<std::string>&) {
    if (auto self = std::static_pointer_cast<MyDayView>(weak.lock()))
      self->reloadContent(std::nullopt);
  });
}

void MyDayView::uploadPendingReadings() {
  startLoader();
  const platform::Array pending = MedicationManager::shared().medicationReadingsForUpload(100);
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  auto answer = [weak](const platform::Dictionary& response) {
    platform::DispatchQueue::main()->async([weak, response] {
      if (auto self = std::static_pointer_cast<MyDayView>(weak.lock()))
        self->handleAnswer(response, std::nullopt);
    });
  };
  if (pending.empty()) {
    answer(platform::Dictionary());
    return;
  }
  MedicationCloudServices::shared()->postMedicationReadings(pending, answer);
}

void MyDayView::startLoader() {
  if (auto top = mydayview::topBaseScreen())
    top->startLoadingIndicator();
}

void MyDayView::stopLoader() {
  if (auto top = mydayview::topBaseScreen()) {
    platform::ui::ActivityIndicatorOverlay::hide(top->view());
    return;
  }
  if (auto host = std::dynamic_pointer_cast<BaseViewController>(delegate.lock()))
    platform::ui::ActivityIndicatorOverlay::hide(host->view());
}

void registerMyDayView() {
  platform::ui::ClassRegistry::shared().registerClass<MyDayView>("MyDayView");
  registerMyDayMedicationCell();
  registerAddMedicationPlaceholderView();
}

}  // namespace vantaline
