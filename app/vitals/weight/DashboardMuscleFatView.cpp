#include "vitals/weight/DashboardMuscleFatView.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "settings/SyncDashboardTutorialManager.h"
#include "ui/ColorHelpers.h"
#include "ui/DashboardCard.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureGraphSupport.h"
#include "vitals/weight/DashboardWeightViewModel.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

namespace musclefatsection {

using platform::ui::Rect;

constexpr double kMuscleFatTitleHeight = 44;
constexpr double kPanelHeight = 240;

}  // namespace musclefatsection
using namespace musclefatsection;

// ---- DashboardMuscleFatViewModel ----

DashboardMuscleFatViewModel::DashboardMuscleFatViewModel() {
  reloadData();
}

void DashboardMuscleFatViewModel::reloadData() {
  loadReadings();
  graphViewModel->readings = readingsArr;
  graphViewModel->loadLatestReading();
}

void DashboardMuscleFatViewModel::loadReadings() {
  readingsArr = WeightDataManager::shared().muscleFatDashboardReadings();
  select(readingsArr.empty() ? std::nullopt : std::optional<Weight>(readingsArr.back()));
}

void DashboardMuscleFatViewModel::select(const std::optional<Weight>& reading) {
  selectedReading = reading;
  isManual = reading && reading->isManual();
}

void DashboardMuscleFatViewModel::selectReading(platform::Date from, platform::Date to) {
  selectedReading.reset();
  for (auto& reading : WeightDataManager::shared().fetchReadings(from, to, false))
    if (reading.bodyFatPercentage() != -1 || reading.skeletalMusclePercentage() != -1 ||
        reading.visceralFatLevel() != -1) {
      selectedReading = std::move(reading);
      break;
    }
  readingAvailableForCurrentDate = selectedReading.has_value();
}

std::string DashboardMuscleFatViewModel::lastReadingText() const {
  const bool newest = selectedReading && !readingsArr.empty() &&
                      selectedReading->startDate() == readingsArr.back().startDate();
  return DashboardWeightViewModel::lastReadingDateTimeText(selectedReading, newest);
}

std::string DashboardMuscleFatViewModel::valueText(std::optional<double> value,
                                                   const std::string& suffix) {
  if (!value || !std::isfinite(*value) || *value <= 0 || *value > 1e15)
    return "--";
  const double rounded =
      *value == std::trunc(*value) ? *value : HistroyWeightCellViewModel::roundedTo(*value, 2);
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, rounded).ptr;
  std::string text(buffer, end);
  if (HistroyWeightCellViewModel::usesDecimalComma())
    std::replace(text.begin(), text.end(), '.', ',');
  return text + suffix;
}

std::string DashboardMuscleFatViewModel::bodyFatText() const {
  return valueText(
      selectedReading ? std::optional<double>(selectedReading->bodyFatPercentage()) : std::nullopt,
      "%");
}

std::string DashboardMuscleFatViewModel::skeletalMuscleText() const {
  return valueText(selectedReading
                       ? std::optional<double>(selectedReading->skeletalMusclePercentage())
                       : std::nullopt,
                   "%");
}

std::string DashboardMuscleFatViewModel::visceralFatText() const {
  return valueText(
      selectedReading ? std::optional<double>(selectedReading->visceralFatLevel()) : std::nullopt,
      "");
}

void DashboardMuscleFatViewModel::showNextTutorialOverlay(TutorialFetchType fetchType,
                                                          bool isDismissed) {
  if (muscleFatTutorialOverlays && !muscleFatTutorialOverlays->empty()) {
    TutorialOverlayDetailItem item = muscleFatTutorialOverlays->back();
    muscleFatTutorialOverlays->pop_back();
    tutorialOverlayValue = item;
    if (tutorialOverlayListener)
      tutorialOverlayListener(item);
    if (fetchType == TutorialFetchType::data && isDismissed)
      platform::UserDefaults::standard()->setBool(true, item.name);
    return;
  }
  tutorialOverlayValue.reset();
  if (tutorialOverlayListener)
    tutorialOverlayListener(std::nullopt);
}

// ---- DashboardMuscleFatView ----

std::shared_ptr<DashboardMuscleFatView> DashboardMuscleFatView::create(Rect frame) {
  auto view = std::make_shared<DashboardMuscleFatView>(frame);
  view->setUpView();
  return view;
}

DashboardMuscleFatView::DashboardMuscleFatView(Rect frame)
    : View(frame), viewModel(std::make_shared<DashboardMuscleFatViewModel>()) {
  titleView =
      std::make_shared<platform::ui::View>(Rect(0, 0, frame.width(), kMuscleFatTitleHeight));
  muscleFatLabel = std::make_shared<platform::ui::Label>(Rect(16, 10, 300, 24));
  muscleFatLabel->setFont(WQFonts::latoBold18());
  muscleFatLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  titleView->addSubview(muscleFatLabel);
  graphView = DashboardWeightGraphView::create(Rect(
      0, kMuscleFatTitleHeight, frame.width(), DashboardWeightGraphView::graphViewDefaultHeight));
  readingView = MuscleFatReadingView::create(Rect(0, 0, frame.width(), kPanelHeight));
  scroll_ = std::make_shared<platform::ui::ScrollView>(bounds());
  scroll_->addSubview(titleView);
  scroll_->addSubview(graphView);
  scroll_->addSubview(readingView);
  addSubview(scroll_);
}

void DashboardMuscleFatView::setUpView() {
  auto self = std::static_pointer_cast<DashboardMuscleFatView>(shared_from_this());
  readingView->delegate = self;
  graphView->delegate = self;
  graphView->viewModel = viewModel->graphViewModel;
  graphView->graphType = WeightGraphType::dashboard;
  graphView->graphViewType = WeightGraphViewType::otherBodyCompositions;
  // Every step the model publishes is shown (or, for none, nothing happens).
  std::weak_ptr<DashboardMuscleFatView> weak = self;
  viewModel->tutorialOverlayListener =
      [weak](const std::optional<TutorialOverlayDetailItem>& item) {
        if (auto view = weak.lock(); view && item)
          view->showTutorialOverlay(item);
      };
  reloadView();
  muscleFatLabel->setText(localized("muscle_fat_title"));
}

FeatureType DashboardMuscleFatView::muscleFatDashboardViewType() {
  return RegionAppDisplaySettingsConfiguration::selected()->dashboardFeatures.muscleFat;
}

void DashboardMuscleFatView::reloadView() {
  graphView->setBackgroundColor(colorFromHexString("#ffffff", 1));
  viewModel->reloadData();
  updateReadingView();
  graphView->refresh();
  setNeedsLayout();
}

void DashboardMuscleFatView::updateReadingView() {
  auto& panel = *readingView;
  panel.lastReadingLabel->setText(viewModel->lastReadingText());
  histroyWeightCellViewModel.weight = viewModel->selectedReading;
  panel.weightValue->setAttributedText(histroyWeightCellViewModel.weightAttributedText(false));
  const bool empty = viewModel->readingsArr.empty();
  panel.seeYourTrendButton->setHidden(empty);
  panel.seeYourTrendButtonHeightConstraint = empty ? 0 : 50;
  panel.bodyFatValue->setText(viewModel->bodyFatText());
  panel.skeletalMuscleValue->setText(viewModel->skeletalMuscleText());
  panel.visceralFatLevelValue->setText(viewModel->visceralFatText());
  panel.manualReadingLabel->setText(viewModel->isManual ? localized("def_manual") : "");
  panel.setNeedsLayout();
}

void DashboardMuscleFatView::layoutSubviews() {
  View::layoutSubviews();
  const bool landscape = statusBarIsLandscape();
  if (!mainScreenIsPhone()) {
    if (!landscape)
      heightGraphViewContraints = readingView->isHidden() ? bounds().height() - 20 : 500;
  } else {
    readingView->setHidden(landscape);
    titleView->setHidden(landscape);
    const double design = muscleFatDashboardViewType() == FeatureType::EXTENDED ? 270 : 250;
    heightGraphViewContraints = landscape ? bounds().height() : design;
  }
  const double width = bounds().width();
  const double top = titleView->isHidden() ? 0 : kMuscleFatTitleHeight;
  const double content = dashboardcard::scrollingContentHeight(
      bounds().height(), top + heightGraphViewContraints + kPanelHeight);
  scroll_->setFrame(bounds());
  scroll_->setContentSize({width, content});
  titleView->setFrame(Rect(0, 0, width, kMuscleFatTitleHeight));
  // The title keeps its inset from the leading edge: the right one, right to left.
  muscleFatLabel->setFrame(mirroredForLayoutDirection(Rect(16, 10, 300, 24), width));
  graphView->setFrame(Rect(0, top, width, heightGraphViewContraints));
  readingView->setFrame(Rect(0, top + heightGraphViewContraints, width, kPanelHeight));
  if (tutorialOverlayView && currentTutorialOverlayItem)
    showTutorialOverlay(currentTutorialOverlayItem);
}

void DashboardMuscleFatView::loadTutorialOverlays(TutorialFetchType fetchType) {
  tutorialFetchType = fetchType;
  if (fetchType == TutorialFetchType::data && !viewModel->readingsArr.empty())
    return;
  viewModel->muscleFatTutorialOverlays =
      SyncDashboardTutorialManager::shared().prepareOverlays(fetchType == TutorialFetchType::data);
}

void DashboardMuscleFatView::getNextTutorialOverlay(bool isDismissed) {
  viewModel->showNextTutorialOverlay(tutorialFetchType, isDismissed);
}

void DashboardMuscleFatView::didDismissOverlay() {
  if (tutorialFetchType == TutorialFetchType::data)
    platform::UserDefaults::standard()->setBool(
        true, currentTutorialOverlayItem ? currentTutorialOverlayItem->name : std::string());
  currentTutorialOverlayItem.reset();
  tutorialOverlayView.reset();
  viewModel->showNextTutorialOverlay(tutorialFetchType, true);
}

void DashboardMuscleFatView::showTutorialOverlay(
    const std::optional<TutorialOverlayDetailItem>& item) {
  TutorialOverlayView::takeAway(tutorialOverlayView);
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window || !item)
    return;
  currentTutorialOverlayItem = item;
  if (item->name != DashboardMuscleFatViewModel::syncOverlayName)
    return;
  const auto target = dashboardcard::rightBarButtonView(*this);
  if (!target)
    return;
  TutorialOverlayContent content;
  content.description = item->description;
  content.cornerRadius = static_cast<double>(item->cornerRadius);
  content.padding = 120;
  content.descriptionStackViewSpacing = 0;
  content.arrowSpacing = 8;
  content.arrowDirection = ArrowDirection::topCenter;
  content.alignment = item->alignment;
  tutorialOverlayView = TutorialOverlayView::showOverDashboard(
      window, target, content,
      std::static_pointer_cast<DashboardMuscleFatView>(shared_from_this()));
}

void DashboardMuscleFatView::graphViewDidSelectGraphExpandButton(DashboardWeightGraphView&) {
  WQAnalytics::shared().trackAction("DASHBOARD_EXPAND_GRAPH_ACTION", analyticsScreen, {});
  readingView->setHidden(true);
  titleView->setHidden(true);
  DashboardWeightView::setFullScreen(delegate, true);
}

void DashboardMuscleFatView::graphViewDidSelectGraphCollapseButton(DashboardWeightGraphView&) {
  WQAnalytics::shared().trackAction("DASHBOARD_COLLAPSE_GRAPH_ACTION", analyticsScreen, {});
  readingView->setHidden(false);
  titleView->setHidden(false);
  DashboardWeightView::setFullScreen(delegate, false);
}

void DashboardMuscleFatView::graphViewDidSelectReading(DashboardWeightGraphView&,
                                                       const Weight& reading) {
  WQAnalytics::shared().trackAction("DASHBOARD_SELECT_MUSCLE_AND_FAT_READING_ACTION",
                                    analyticsScreen, {});
  viewModel->select(reading);
  updateReadingView();
}

}  // namespace vantaline
