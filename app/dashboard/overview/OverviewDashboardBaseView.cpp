/*
 * Hosts one overview view and passes delegate and reload calls on to it. create() makes the
 * container, gives it a frame and then installs the hosted view, in that order. The layout is
 * looked up again on each delegate or reload call while the hosted view stays as installed, so
 * each call also checks the hosted view's class and does nothing if the two disagree.
 */
#include "dashboard/overview/OverviewDashboardBaseView.h"

#include "dashboard/overview/Overview.h"
#include "dashboard/overview/SnapshotView.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/LayoutConstraint.h"

namespace vantaline {

// Starts with an empty view, so overviewView can be added and constrained even for COMPRESSED or
// when no "SnapshotView" can be made.
OverviewDashboardBaseView::OverviewDashboardBaseView()
    : overviewView(std::make_shared<platform::ui::View>()) {}

std::shared_ptr<OverviewDashboardBaseView> OverviewDashboardBaseView::create(
    platform::ui::Rect frame) {
  auto view = std::make_shared<OverviewDashboardBaseView>();
  // The frame comes before setUp, because the card collection is created with this view's bounds.
  view->setFrame(frame);
  view->setUp();
  return view;
}

FeatureType OverviewDashboardBaseView::overviewFeatureType() {
  auto display = RegionAppDisplaySettingsConfiguration::selected();
  return display ? display->dashboardFeatures.overview : FeatureType::STANDARD;
}

// create() calls this once; a further call under STANDARD would add a second card collection on
// top of the first.
void OverviewDashboardBaseView::setUp() {
  switch (overviewFeatureType()) {
    case FeatureType::EXTENDED:
      // Made by name through the registry; a null result leaves the placeholder in place.
      if (auto snapshot =
              platform::ui::ClassRegistry::shared().instantiate<platform::ui::View>("SnapshotView"))
        overviewView = snapshot;
      break;
    case FeatureType::STANDARD:
      overviewView = Overview::create(bounds());
      break;
    case FeatureType::COMPRESSED:
      break;
  }
  addSubview(overviewView);
  // Turned off so that constraints derived from the hosted view's frame do not conflict with the
  // four added below.
  overviewView->setTranslatesAutoresizingMaskIntoConstraints(false);
  using platform::ui::LayoutAttribute;
  // Requires that a shared_ptr already owns this view, so setUp cannot be called from the
  // constructor.
  const auto self = shared_from_this();
  // Margin to margin at the top and bottom: both views keep the same margins, so the hosted view
  // fills the container.
  for (auto attribute : {LayoutAttribute::leading, LayoutAttribute::trailing,
                         LayoutAttribute::bottom, LayoutAttribute::top})
    platform::ui::LayoutConstraint::create(overviewView, attribute,
                                           platform::ui::LayoutRelation::equal, self, attribute)
        ->setActive(true);
}

void OverviewDashboardBaseView::setDelegate(const std::shared_ptr<OverviewDelegate>& delegate) {
  // A null delegate is ignored, so passing one does not clear the delegate set earlier.
  if (!delegate)
    return;
  if (overviewFeatureType() == FeatureType::EXTENDED) {
    // Both casts must succeed: the hosted view has to be a SnapshotView and the delegate must also
    // implement SnapshotDelegate.
    if (auto snapshot = std::dynamic_pointer_cast<SnapshotView>(overviewView))
      if (auto host = std::dynamic_pointer_cast<SnapshotDelegate>(delegate))
        snapshot->delegate = host;
    return;
  }
  if (overviewFeatureType() != FeatureType::STANDARD)
    return;
  if (auto overview = std::dynamic_pointer_cast<Overview>(overviewView))
    overview->delegate = delegate;
}

void OverviewDashboardBaseView::reloadView(bool isUpdate) {
  if (overviewFeatureType() == FeatureType::EXTENDED) {
    auto snapshot = std::dynamic_pointer_cast<SnapshotView>(overviewView);
    // The debouncer may be unset, so it is tested before the call. isUpdate plays no part on this
    // path.
    if (snapshot && snapshot->refreshOverviewDebouncer)
      snapshot->refreshOverviewDebouncer();
    return;
  }
  if (overviewFeatureType() != FeatureType::STANDARD)
    return;
  if (auto overview = std::dynamic_pointer_cast<Overview>(overviewView))
    overview->reloadView(isUpdate);
}

void OverviewDashboardBaseView::reloadViewMedication() {
  // Asks only what is hosted, not what the layout currently says, unlike reloadView.
  if (auto snapshot = std::dynamic_pointer_cast<SnapshotView>(overviewView))
    snapshot->reloadViewMedication();
}

}  // namespace vantaline
