#include "vitals/bloodpressure/dashboard/VitalBPDashboardView.h"

#include "analytics/WQAnalytics.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/LayoutConstraint.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "settings/TutorialOverlayView.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/BPDashboardReadingView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"
#include "vitals/bloodpressure/dashboard/SymptomsDashboardTutorialManager.h"
#include "vitals/bloodpressure/diary/MyDiaryServices.h"
#include "vitals/bloodpressure/diary/MyDiaryViews.h"
#include "vitals/bloodpressure/education/BloodPressureDashboardTutorialManager.h"

namespace vantaline {

namespace {

constexpr const char* kLatestReadingShownKey = "showForBPDashboard";
constexpr const char* kSymptomsShownKey = "showForSymptomsView";

bool vitalBPStoredFlag(const char* key) {
  const auto value = platform::UserDefaults::standard()->objectForKey(key);
  return value.isBool() && value.boolValue();
}

}  // namespace

std::shared_ptr<VitalBPDashboardView> VitalBPDashboardView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<VitalBPDashboardView>(frame);
  view->setUp();
  return view;
}

VitalBPDashboardView::VitalBPDashboardView(platform::ui::Rect frame) : View(frame) {}

void VitalBPDashboardView::setUp() {
  using platform::ui::LayoutAttribute;
  using platform::ui::LayoutConstraint;
  const auto size = bounds().size;
  segmentedControl = std::make_shared<CustomSegmentedControl>(
      platform::ui::Rect(20, 8, size.width - 40, segmentHeight));
  segmentedControl->setTranslatesAutoresizingMaskIntoConstraints(false);
  // Two pages under one underline: the chosen title dark over the blue line, the other grey.
  segmentedControl->setSelectorColor(colorFromHexString("#FFFFFF", 1));
  segmentedControl->setTextColor(colorFromHexString("#53627C", 1));
  segmentedControl->setTextSelectedColor(colorFromHexString("#0A1F44", 1));
  segmentedControl->setSegmentType("VitalBPDashboard");
  segmentedControl->setSetBaseline(true);
  addSubview(segmentedControl);
  const double pageTop = segmentHeight + 16;
  const platform::ui::Rect pageFrame(0, pageTop, size.width, size.height - pageTop);
  bpDashboardView = BPDashboardLatestReadingView::create(pageFrame);
  symptomsView = std::make_shared<SymptomsView>();
  symptomsView->setFrame(pageFrame);
  for (const std::shared_ptr<platform::ui::View>& page :
       {std::static_pointer_cast<platform::ui::View>(bpDashboardView),
        std::static_pointer_cast<platform::ui::View>(symptomsView)}) {
    page->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
    addSubview(page);
  }
  auto self = shared_from_this();
  const std::shared_ptr<platform::ui::View> control = segmentedControl;
  segmentedControlSpaceConstraints = std::vector<std::shared_ptr<LayoutConstraint>>{
      LayoutConstraint::create(control, LayoutAttribute::leading,
                               platform::ui::LayoutRelation::equal, self, LayoutAttribute::leading,
                               1, 20),
      LayoutConstraint::create(self, LayoutAttribute::trailing, platform::ui::LayoutRelation::equal,
                               control, LayoutAttribute::trailing, 1, 20)};
  auto constraints = *segmentedControlSpaceConstraints;
  constraints.push_back(LayoutConstraint::create(control, LayoutAttribute::top,
                                                 platform::ui::LayoutRelation::equal, self,
                                                 LayoutAttribute::top, 1, 8));
  constraints.push_back(
      LayoutConstraint::constant(control, LayoutAttribute::height, segmentHeight));
  LayoutConstraint::activate(constraints);

  segmentedControl->setOptions(localized("def_last_reading") + "|" + localized("symptoms_title"));
  segmentedControl->updateView();
  showLatestReading(true);
  segmentedControl->font = fontNamed("Lato-Regular", 15);
  segmentedControl->updateView();
  segmentedControl->selectedFont = fontNamed("Lato-Bold", 15);
  segmentedControl->updateView();
  std::weak_ptr<VitalBPDashboardView> weak = std::static_pointer_cast<VitalBPDashboardView>(self);
  onControlEvent(*segmentedControl, platform::ui::ControlEvent::valueChanged, weak,
                 &VitalBPDashboardView::segmentControlValueChanged);
}

void VitalBPDashboardView::showLatestReading(bool latest) {
  bpDashboardView->setHidden(!latest);
  symptomsView->setHidden(latest);
}

void VitalBPDashboardView::layoutSubviews() {
  View::layoutSubviews();
  const double pageTop = segmentedControl->frame().maxY() + 8;
  const platform::ui::Rect pageFrame(0, pageTop, bounds().width(),
                                     std::max(0.0, bounds().height() - pageTop));
  bpDashboardView->setFrame(pageFrame);
  symptomsView->setFrame(pageFrame);
}

void VitalBPDashboardView::reloadView(bool isUpdate) {
  segmentedControl->setSelectedIndex(bpDashboardView->isHidden() ? 2 : 1);
  segmentedControl->updateView();
  bpDashboardView->reloadView(isUpdate);
  // The symptoms page on screen follows the day (or the latest reading) at every reload; a hidden
  // one when it is shown again.
  if (!symptomsView->isHidden())
    symptomsView->updateView();
}

void VitalBPDashboardView::segmentControlValueChanged(CustomSegmentedControl& control) {
  auto& analytics = WQAnalytics::shared();
  if (control.selectedSegmentIndex == 1) {
    analytics.trackAction("BP_LAST_READING_VIEW_ACTION", screenName, {});
    analytics.trackScreen(screenName);
    showLatestReading(true);
    return;
  }
  analytics.trackAction("BP_LAST_SYMPTOMS_ACTION", screenName, {});
  analytics.trackScreen("DASHBOARD_SYMPTOMS_SCREEN");
  showLatestReading(false);
  symptomsView->updateView();
  showTutorial(TutorialFetchType::data);
}

void VitalBPDashboardView::showTutorial(TutorialFetchType fetchType) {
  if (!RegionAppDisplaySettingsConfiguration::selected()->symptomFeatureAvailable)
    return;
  const bool automatic = fetchType == TutorialFetchType::data;
  if (bpDashboardView->isHidden()) {
    if (symptomsView->isHidden() || (automatic && vitalBPStoredFlag(kSymptomsShownKey)))
      return;
    auto& manager = SymptomsDashboardTutorialManager::shared();
    std::vector<SymptomInfo> unselected;
    for (const auto& symptom : symptomsView->viewModel.availableSymptoms)
      if (!symptom.selected)
        unselected.push_back(symptom);
    manager.unselectedSymptoms = std::move(unselected);
    symptomsView->tutorialFetchType = fetchType;
    symptomsView->viewModel.symptomsTutorialOverlays = manager.prepareOverlays(automatic);
    symptomsView->viewModel.getNextTutorialOverlay(fetchType, false);
    return;
  }
  if (automatic && vitalBPStoredFlag(kLatestReadingShownKey))
    return;
  auto& manager = BloodPressureDashboardTutorialManager::shared();
  auto& model = *bpDashboardView->viewModel;
  manager.latestReading = model.latestReading;
  bpDashboardView->tutorialFetchType = fetchType;
  model.bloodPressureTutorialOverlays = manager.prepareOverlays(automatic);
  model.getNextTutorialOverlay(fetchType, false);
}

void VitalBPDashboardView::removeTutorialOverlay() {
  if (bpDashboardView->isHidden() || !bpDashboardView->bpDashboardReadingView)
    return;
  auto& card = *bpDashboardView->bpDashboardReadingView;
  card.isTutorialShown = false;
  TutorialOverlayView::takeAway(card.tutorialOverlayView);
  // The page's own overlay, shown over the dashboard for its tour steps.
  bpDashboardView->removeTutorialOverlay();
}

void VitalBPDashboardView::updateSegmentSpacing() {
  if (segmentedControlSpaceConstraints)
    for (const auto& constraint : *segmentedControlSpaceConstraints)
      constraint->setConstant(padHorizontalMargin(0.67, 20));
  setNeedsLayout();
  layoutIfNeeded();
}

void VitalBPDashboardView::uploadChangedSymptoms() {
  if (!symptomsView->isSymptomsUpdated)
    return;
  if (auto services = MyDiaryServices::shared())
    services->syncSymptoms("POST");
  symptomsView->isSymptomsUpdated = false;
}

}  // namespace vantaline
