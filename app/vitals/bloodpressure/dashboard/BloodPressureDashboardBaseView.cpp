#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"

#include "analytics/WQAnalytics.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ViewController.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardView.h"
#include "vitals/bloodpressure/dashboard/ReadingsView.h"
#include "vitals/bloodpressure/dashboard/VitalBPDashboardView.h"

namespace vantaline {

namespace {

// The dashboard becomes the latest-reading view's delegate when it adopts its protocol.
void setLatestReadingDelegate(BPDashboardLatestReadingView& view,
                              const std::shared_ptr<platform::ui::ViewController>& screen) {
  view.delegate = std::dynamic_pointer_cast<BloodPressureLatestReadingViewDelegate>(screen);
}

}  // namespace

std::shared_ptr<BloodPressureDashboardBaseView> BloodPressureDashboardBaseView::create(
    platform::ui::Rect frame) {
  auto view = std::make_shared<BloodPressureDashboardBaseView>(frame);
  view->setUpView();
  return view;
}

BloodPressureDashboardBaseView::BloodPressureDashboardBaseView(platform::ui::Rect frame)
    : View(frame), bpView(std::make_shared<platform::ui::View>()) {}

BloodPressureTileVariant BloodPressureDashboardBaseView::variantFor(
    const RegionAppDisplaySettingsConfiguration& configuration) {
  if (configuration.symptomFeatureAvailable)
    return BloodPressureTileVariant::symptoms;
  switch (configuration.dashboardFeatures.bloodPressure) {
    case FeatureType::EXTENDED:
      return BloodPressureTileVariant::latestReading;
    case FeatureType::COMPRESSED:
      return BloodPressureTileVariant::none;
    case FeatureType::STANDARD:
      break;
  }
  return BloodPressureTileVariant::standard;
}

void BloodPressureDashboardBaseView::setUpView() {
  variant_ = variantFor(*RegionAppDisplaySettingsConfiguration::selected());
  const platform::ui::Rect frame(0, 0, bounds().width(), bounds().height());
  switch (variant_) {
    case BloodPressureTileVariant::symptoms:
      bpView = VitalBPDashboardView::create(frame);
      break;
    case BloodPressureTileVariant::latestReading:
      bpView = BPDashboardLatestReadingView::create(frame);
      break;
    case BloodPressureTileVariant::standard:
      bpView = BloodPressureDashboardView::create(frame);
      WQAnalytics::shared().trackScreen(standardScreenName);
      break;
    case BloodPressureTileVariant::none:
      break;
  }
  addSubview(bpView);
  pinVariantView();
  updateSegmentSpacing();
}

void BloodPressureDashboardBaseView::pinVariantView() {
  using platform::ui::LayoutAttribute;
  bpView->setTranslatesAutoresizingMaskIntoConstraints(false);
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> pins;
  const auto self = shared_from_this();
  for (const auto attribute : {LayoutAttribute::leading, LayoutAttribute::trailing,
                               LayoutAttribute::bottom, LayoutAttribute::top})
    pins.push_back(platform::ui::LayoutConstraint::create(
        bpView, attribute, platform::ui::LayoutRelation::equal, self, attribute));
  platform::ui::LayoutConstraint::activate(pins);
}

void BloodPressureDashboardBaseView::setDashboardDelegate(
    const std::shared_ptr<platform::ui::ViewController>& screen) {
  if (!screen)
    return;
  if (auto symptoms = std::dynamic_pointer_cast<VitalBPDashboardView>(bpView)) {
    if (symptoms->bpDashboardView)
      setLatestReadingDelegate(*symptoms->bpDashboardView, screen);
  } else if (auto latest = std::dynamic_pointer_cast<BPDashboardLatestReadingView>(bpView)) {
    setLatestReadingDelegate(*latest, screen);
  } else if (auto standard = std::dynamic_pointer_cast<BloodPressureDashboardView>(bpView)) {
    auto panelOwner = std::dynamic_pointer_cast<ReadingsViewDelegate>(screen);
    if (!panelOwner)
      return;
    standard->readingsView->delegate = panelOwner;
    if (auto tileOwner = std::dynamic_pointer_cast<BloodPressureDashboardViewDelegate>(screen))
      standard->delegate = tileOwner;
  }
}

std::shared_ptr<BPDashboardLatestReadingView> BloodPressureDashboardBaseView::latestReadingView()
    const {
  if (auto symptoms = std::dynamic_pointer_cast<VitalBPDashboardView>(bpView))
    return symptoms->bpDashboardView;
  return std::dynamic_pointer_cast<BPDashboardLatestReadingView>(bpView);
}

void BloodPressureDashboardBaseView::reloadView(bool isUpdate) {
  if (auto symptoms = std::dynamic_pointer_cast<VitalBPDashboardView>(bpView))
    symptoms->reloadView(isUpdate);
  else if (auto latest = std::dynamic_pointer_cast<BPDashboardLatestReadingView>(bpView))
    latest->reloadView(isUpdate);
  else if (auto standard = std::dynamic_pointer_cast<BloodPressureDashboardView>(bpView))
    standard->reloadView(isUpdate);
}

void BloodPressureDashboardBaseView::updateSegmentSpacing() {
  if (auto symptoms = std::dynamic_pointer_cast<VitalBPDashboardView>(bpView))
    symptoms->updateSegmentSpacing();
}

void BloodPressureDashboardBaseView::uploadChangedSymptoms() {
  if (auto symptoms = std::dynamic_pointer_cast<VitalBPDashboardView>(bpView))
    symptoms->uploadChangedSymptoms();
}

}  // namespace vantaline
