#include "ecg/dashboard/EKGBaseView.h"

#include "analytics/WQAnalytics.h"
#include "ecg/BloodPressureEKGDashboardTutorialManager.h"
#include "ecg/dashboard/EKGCombinedCell.h"
#include "ecg/reading/EKGCell.h"
#include "ecg/recording/EKGRecordingServices.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "ui/AppHost.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

namespace ekgbaseview {

constexpr const char* kBpEkgScreen = "DASHBOARD_BP_EKG_SCREEN";
constexpr const char* kEkgScreen = "DASHBOARD_EKG_SCREEN";
constexpr const char* kGuidelines = "TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_GUIDELINES_STATUS";
constexpr const char* kLatestBP = "TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_LATEST_BP_READING";
constexpr const char* kLatestEKG = "TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_LATEST_EKG_READING";
constexpr const char* kStart = "TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_START_RECORDING";
constexpr const char* kStartEmpty = "TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_START_RECORDING_EMPTY";

bool isEMEA() {
  return UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
}

}  // namespace ekgbaseview

bool isDuetraDeviceAvailable() {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(
        platform::LogLevel::Error, "EKGBaseView",
        "The database could not be opened: " + database.error().localizedDescription());
    return false;
  }
  if (EKGRecordingServices::shared()->isCombinedMonitorPaired(ekgbaseview::isEMEA() ? "593" : "337",
                                                              true))
    return true;
  return BloodPressure::hasDuetraReading(**database);
}

std::shared_ptr<EKGBaseView> EKGBaseView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<EKGBaseView>(frame);
  view->build();
  return view;
}

EKGBaseView::EKGBaseView(platform::ui::Rect frame) : View(frame) {}

void EKGBaseView::build() {
  using platform::ui::Rect;
  const double width = bounds().size.width;
  const double height = bounds().size.height;
  ekgWithBpTableView = std::make_shared<platform::ui::TableView>(Rect(0, 0, width, height - 72));
  // The parts follow the view's size when the dashboard turns.
  using namespace platform::ui;
  ekgWithBpTableView->setAutoresizingMask(flexibleWidth | flexibleHeight);
  auto self = std::static_pointer_cast<EKGBaseView>(shared_from_this());
  ekgWithBpTableView->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
  ekgWithBpTableView->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
  addSubview(ekgWithBpTableView);

  ekgStartReadingView = std::make_shared<platform::ui::View>(Rect(16, height - 64, width - 32, 56));
  ekgStartReadingView->layer()->cornerRadius = 8.6;
  ekgStartReadingView->setAutoresizingMask(flexibleWidth | flexibleTopMargin);
  // The record area reads as the app's green action button: its title white and centred, the
  // whole area taps.
  ekgStartReadingView->setBackgroundColor(colorFromHexString("#009E6A", 1));
  addSubview(ekgStartReadingView);
  recordEKGBtn = std::make_shared<platform::ui::Button>();
  recordEKGBtn->setFrame(Rect(0, 0, width - 32, 56));
  recordEKGBtn->setAutoresizingMask(flexibleWidth);
  recordEKGBtn->addTarget(platform::ui::ControlEvent::touchUpInside,
                          [weak = std::weak_ptr<EKGBaseView>(self)](platform::ui::Control&) {
                            if (auto view = weak.lock())
                              view->takeEkgReadingBtnAction();
                          });
  ekgStartReadingView->addSubview(recordEKGBtn);
  recordEKGLabel = std::make_shared<platform::ui::Label>(Rect(16, 8, width - 64, 40));
  recordEKGLabel->setAutoresizingMask(flexibleWidth);
  recordEKGLabel->setFont(fontNamed("Lato-Bold", 17));
  recordEKGLabel->setTextColor(colorFromHexString("#FFFFFF", 1));
  recordEKGLabel->setTextAlignment(platform::graphics::TextAlignment::center);
  recordEKGLabel->adjustsFontSizeToFitWidth = true;
  recordEKGLabel->minimumScaleFactor = 0.7;
  ekgStartReadingView->addSubview(recordEKGLabel);

  registerCells();
  takeEkgReadingBtnActionBlock = [weak = std::weak_ptr<EKGBaseView>(self)] {
    if (auto view = weak.lock())
      view->recordNewEKG();
  };
  setRecordLabelText();
  recordEKGLabel->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak = std::weak_ptr<EKGBaseView>(self)](platform::ui::GestureRecognizer&) {
        if (auto view = weak.lock())
          view->startNewEKGReadingLabelClicked();
      }));
  recordEKGLabel->setUserInteractionEnabled(true);
}

const char* EKGBaseView::screenName() const {
  return viewType == EKGViewType::bpAndEKG ? ekgbaseview::kBpEkgScreen : ekgbaseview::kEkgScreen;
}

void EKGBaseView::registerCells() {
  ekgWithBpTableView->registerCellClass(EKGCombinedCell::reuseIdentifier, "EKGAndBpCell");
  // The ECG cells come from their nibs, which the factories stand for.
  ekgWithBpTableView->registerCell(EKGCell::reuseIdentifier, [] { return EKGCell::create(); });
  ekgWithBpTableView->registerCell(EKGNoReadingCell::reuseIdentifier,
                                   [] { return EKGNoReadingCell::create(); });
  if (viewType == EKGViewType::bpAndEKG && isDuetraDeviceAvailable()) {
    std::weak_ptr<EKGBaseView> weak = std::static_pointer_cast<EKGBaseView>(shared_from_this());
    platform::DispatchQueue::main()->async([weak] {
      if (auto view = weak.lock())
        view->attachTutorialManager();
    });
  }
}

void EKGBaseView::attachTutorialManager() {
  BloodPressureEKGDashboardTutorialManager::shared().ekgViewModel = ekgViewModel;
  if (tutorialOverlayView && currentTutorialOverlayItem)
    showTutorialOverlay(*currentTutorialOverlayItem);
}

void EKGBaseView::setRecordLabelText() {
  const std::string text = localized(
      viewType == EKGViewType::bpAndEKG ? "record_blood_pressure_and_ekg_label" : "record_new_ekg");
  recordEKGLabel->setText(text);
  recordEKGBtn->accessibilityLabel = text;
}

void EKGBaseView::layoutSubviews() {
  View::layoutSubviews();
  for (const auto& constraint : spaceConstraints)
    constraint->setConstant(0);
  ekgWithBpTableView->reloadData();
  attachTutorialManager();
}

void EKGBaseView::refresh() {
  ekgViewModel->loadLatestReadings(viewType == EKGViewType::bpAndEKG);
  ekgWithBpTableView->reloadData();
  std::weak_ptr<EKGBaseView> weak = std::static_pointer_cast<EKGBaseView>(shared_from_this());
  platform::DispatchQueue::main()->asyncAfter(0.2, [weak] {
    if (auto view = weak.lock())
      view->scrollToTop();
  });
  if (viewType == EKGViewType::bpAndEKG && isDuetraDeviceAvailable()) {
    observeTutorialOverlays();
    attachTutorialManager();
  }
}

void EKGBaseView::scrollToTop() {
  ekgWithBpTableView->setContentOffset(platform::ui::Point(0, 0), false);
}

void EKGBaseView::scrollToBottom() {
  auto& table = *ekgWithBpTableView;
  const double contentHeight = table.contentSize().height;
  const double boundsHeight = table.bounds().size.height;
  if (contentHeight > boundsHeight)
    table.setContentOffset(
        platform::ui::Point(0, contentHeight - boundsHeight + table.contentInset.bottom), false);
}

void EKGBaseView::observeTutorialOverlays() {
  std::weak_ptr<EKGBaseView> weak = std::static_pointer_cast<EKGBaseView>(shared_from_this());
  ekgViewModel->tutorialOverlayObserver.bind(
      [weak](const std::optional<TutorialOverlayDetailItem>& item) {
        auto view = weak.lock();
        if (view && item)
          view->showTutorialOverlay(*item);
      });
}

void EKGBaseView::getNextTutorialOverlay(bool isDismissed) {
  ekgViewModel->getNextTutorialOverlay(tutorialFetchType, isDismissed);
}

void EKGBaseView::startTutorial(TutorialFetchType fetchType) {
  auto& manager = BloodPressureEKGDashboardTutorialManager::shared();
  manager.ekgViewModel = ekgViewModel;
  tutorialFetchType = fetchType;
  ekgViewModel->bloodPressureEKGTutorialOverlays =
      manager.prepareOverlays(fetchType == TutorialFetchType::data);
  getNextTutorialOverlay(false);
}

void EKGBaseView::forward(const char* action,
                          const char* screen,
                          const std::function<void(BloodPressureWithEKGViewDelegate&)>& call) {
  if (!delegate)
    return;
  WQAnalytics::shared().trackAction(action, screen, {});
  call(*delegate);
}

void EKGBaseView::takeEkgReadingBtnAction() {
  if (takeEkgReadingBtnActionBlock)
    takeEkgReadingBtnActionBlock();
}

void EKGBaseView::recordNewEKG() {
  forward("RECORD_NEW_EKG_ACTION", screenName(),
          [](BloodPressureWithEKGViewDelegate& d) { d.startEKGRecording(); });
}

void EKGBaseView::startNewEKGReadingLabelClicked() {
  WQAnalytics::shared().trackAction("START_EKG_RECORDING_ACTION", ekgbaseview::kEkgScreen, {});
  if (delegate)
    delegate->startEKGRecording();
}

int EKGBaseView::numberOfRowsInSection(platform::ui::TableView&, int) {
  return 1;
}

double EKGBaseView::heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) {
  if (!ekgViewModel->latestEKGReading)
    return frame().size.height;
  // The recorder's card is as tall as it is drawn, so that its buttons and trace take touches.
  if (!(viewType == EKGViewType::bpAndEKG && isDuetraDeviceAvailable()))
    return EKGCell::dashboardRowHeight();
  // The combined card draws the trace with a reading linked to it, or when the reading is not
  // the newer of the two.
  return EKGCombinedCell::cardHeight(ekgViewModel->isLatestEKGLinkedToLatestBP() ||
                                     !ekgViewModel->isLatestBPNewerThanLatestEKG());
}

std::shared_ptr<platform::ui::TableViewCell> EKGBaseView::noReadingCell(
    platform::ui::TableView& table,
    const char* title) {
  auto cell = std::dynamic_pointer_cast<EKGNoReadingCell>(
      table.dequeueReusableCell(EKGNoReadingCell::reuseIdentifier));
  if (!cell)
    return nullptr;
  if (cell->titleLabel)
    cell->titleLabel->setText(localized(title));
  if (cell->descriptionLabel)
    cell->descriptionLabel->setText(localized("bp_ekg_begin_taking_first_reading_label"));
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  return cell;
}

std::shared_ptr<platform::ui::TableViewCell> EKGBaseView::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath) {
  setRecordLabelText();
  // The cells live in this view's table: their actions hold the view weakly.
  std::weak_ptr<EKGBaseView> weak = std::static_pointer_cast<EKGBaseView>(shared_from_this());
  const bool hasEKG = ekgViewModel->latestEKGReading.has_value();
  if (viewType == EKGViewType::bpAndEKG && isDuetraDeviceAvailable()) {
    if (!hasEKG && !ekgViewModel->bpLatestReading)
      return noReadingCell(table, "no_bp_ekg_readings_label");
    auto cell = std::dynamic_pointer_cast<EKGCombinedCell>(
        table.dequeueReusableCell(EKGCombinedCell::reuseIdentifier));
    if (!cell)
      return nullptr;
    cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
    cell->configure(&bpViewModel);
    cell->showBloodPressureView();
    const char* screen = ekgbaseview::kBpEkgScreen;
    cell->bpLevelBtnActionBlock = [weak, screen] {
      if (auto self = weak.lock())
        self->forward("SHOW_BP_GUIDELINES_ACTION", screen,
                      [](BloodPressureWithEKGViewDelegate& d) { d.showBPGuidelines(); });
    };
    cell->addManualReadingActionBlock = [weak, screen] {
      if (auto self = weak.lock())
        self->forward("BP_ADD_MANUAL_READING_ACTION", screen,
                      [](BloodPressureWithEKGViewDelegate& d) { d.showAddReading(); });
    };
    cell->howToRecordEKGBtnActionBlock = [weak, screen] {
      if (auto self = weak.lock())
        self->forward("HOW_TO_RECORD_EKG_ACTION", screen,
                      [](BloodPressureWithEKGViewDelegate& d) { d.showHowToRecordEKG(); });
    };
    cell->quickTipsButtonActionBlock = [weak, screen] {
      if (auto self = weak.lock())
        self->forward("DASHBOARD_QUICK_TIPS_ACTION", screen,
                      [](BloodPressureWithEKGViewDelegate& d) { d.showEKGQuickTips(); });
    };
    cell->showFullEKGGraphView = [weak, screen] {
      if (auto self = weak.lock())
        self->forward("SHOW_FULL_EKG_GRAPH_VIEW_ACTION", screen,
                      [self](BloodPressureWithEKGViewDelegate& d) {
                        d.showEKGReadingGraph(self->ekgViewModel->latestEKGReading);
                      });
    };
    return cell;
  }
  if (!hasEKG)
    return noReadingCell(table, "no_ekg_readings_label");
  auto cell =
      std::dynamic_pointer_cast<EKGCell>(table.dequeueReusableCell(EKGCell::reuseIdentifier));
  if (!cell)
    return nullptr;
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  cell->configureWithLatestReading(ekgViewModel->latestEKGReading);
  const char* screen = ekgbaseview::kEkgScreen;
  cell->howToRecordEKGBtnActionBlock = [weak, screen] {
    if (auto self = weak.lock())
      self->forward("HOW_TO_RECORD_EKG_ACTION", screen,
                    [](BloodPressureWithEKGViewDelegate& d) { d.showHowToRecordEKG(); });
  };
  cell->showFullEKGGraphView = [weak, screen] {
    if (auto self = weak.lock())
      self->forward("SHOW_FULL_EKG_GRAPH_VIEW_ACTION", screen,
                    [self](BloodPressureWithEKGViewDelegate& d) {
                      d.showEKGReadingGraph(self->ekgViewModel->latestEKGReading);
                    });
  };
  return cell;
}

void EKGBaseView::showTutorialOverlay(TutorialOverlayDetailItem item) {
  using namespace ekgbaseview;
  if (viewType != EKGViewType::bpAndEKG || !isDuetraDeviceAvailable())
    return;
  // The step the user has just dismissed stays down while its overlay fades out (a refresh or a
  // layout meanwhile brings it back otherwise): put up again, it would outlast the dismissal
  // that moves the tutorial on, and cover the tile after the last step.
  if (tutorialOverlayView && tutorialOverlayView->isLeaving() && currentTutorialOverlayItem &&
      currentTutorialOverlayItem->name == item.name)
    return;
  if (tutorialOverlayView) {
    tutorialOverlayView->removeFromSuperview();
    tutorialOverlayView.reset();
  }
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window)
    return;
  item.alignment = OverlayTextAlignment::center;
  item.cornerRadius = 15;
  currentTutorialOverlayItem = item;
  std::string text = item.description;
  auto combined = std::dynamic_pointer_cast<EKGCombinedCell>(
      ekgWithBpTableView->cellForRow(platform::ui::IndexPath{0, 0}));
  std::shared_ptr<platform::ui::View> target;
  ArrowDirection arrow = ArrowDirection::bottomCenter;
  if (item.name == kGuidelines) {
    if (!combined)
      return;
    target = combined->guideLinesView();
    if (target)
      ekgWithBpTableView->scrollRectToVisible(
          target->convertRectTo(target->bounds(), ekgWithBpTableView.get()), false);
    // The European text in an EMEA country, as for the monitor check.
    if (ekgbaseview::isEMEA())
      text = item.descriptionEU;
  } else if (item.name == kLatestBP) {
    if (!combined)
      return;
    target = combined->bpReadingsStackView();
    arrow = ArrowDirection::topMiddle;
    if (platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad)
      item.alignment = OverlayTextAlignment::left;
  } else if (item.name == kLatestEKG) {
    if (!combined)
      return;
    scrollToBottom();
    target = combined->ekgGraphTargetView();
  } else if (item.name == kStart || item.name == kStartEmpty) {
    if (item.name == kStart)
      scrollToBottom();
    target = ekgStartReadingView;
    item.cornerRadius = static_cast<int64_t>(ekgStartReadingView->layer()->cornerRadius);
  }
  if (!target)
    return;
  currentTutorialOverlayItem = item;
  const auto& items = BloodPressureEKGDashboardTutorialManager::shared().tutorialOverlayDetailItems;
  bool lastShown = false;
  if (items)
    for (auto it = items->rbegin(); it != items->rend(); ++it)
      if (it->name == item.name) {
        lastShown = it == std::prev(items->rend());
        break;
      }
  TutorialOverlayContent content;
  content.description = text;
  content.cornerRadius = static_cast<double>(item.cornerRadius);
  content.arrowSpacing = 8;
  content.arrowDirection = arrow;
  content.alignment = item.alignment;
  content.tutorialKey = item.name;
  content.showsSkipButton = !lastShown;
  auto overlay = TutorialOverlayView::show(
      target,
      [](const platform::ui::ViewController& shown) {
        return shown.className() == "DashboardViewController";
      },
      content);
  if (!overlay)
    return;
  overlay->present(window, std::dynamic_pointer_cast<TutorialOverlayDelegate>(shared_from_this()),
                   false);
  tutorialOverlayView = overlay;
}

void EKGBaseView::didDismissOverlay() {
  if (tutorialFetchType == TutorialFetchType::data && currentTutorialOverlayItem)
    platform::UserDefaults::standard()->setBool(true, currentTutorialOverlayItem->name);
  currentTutorialOverlayItem.reset();
  getNextTutorialOverlay(true);
}

void EKGBaseView::didDismissOverlayOnSkipTutorialButton() {
  const auto& items = BloodPressureEKGDashboardTutorialManager::shared().tutorialOverlayDetailItems;
  if (tutorialFetchType == TutorialFetchType::data && items)
    for (const auto& item : *items)
      platform::UserDefaults::standard()->setBool(true, item.name);
  currentTutorialOverlayItem.reset();
  endTutorial();
}

void EKGBaseView::endTutorial() {
  ekgViewModel->tutorialOverlayObserver.publish(std::nullopt);
}

}  // namespace vantaline
