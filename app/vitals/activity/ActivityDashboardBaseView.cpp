/*
 * Picks one of two activity forms for a tile and passes the dashboard's calls on to it. create
 * stores the form in activityView; setDelegate and reloadView then ask by dynamic cast which form
 * is there, so with the plain empty view they do nothing. Layout keeps the form as large as the
 * tile.
 */
#include "vitals/activity/ActivityDashboardBaseView.h"

#include "platform/ui/ViewController.h"
#include "vitals/activity/ActivityDashboardExtendedView.h"
#include "vitals/activity/ActivityDashboardView.h"
#include "vitals/activity/DashboardActivityViewModel.h"

namespace vantaline {

std::shared_ptr<ActivityDashboardBaseView> ActivityDashboardBaseView::create(
    platform::ui::Rect frame,
    std::optional<FeatureType> type) {
  auto view = std::make_shared<ActivityDashboardBaseView>(frame);
  const FeatureType chosen = type.value_or(activityDashboardFeatureType());
  if (chosen == FeatureType::EXTENDED)
    view->activityView = ActivityDashboardExtendedView::create(view->bounds());
  else if (chosen == FeatureType::STANDARD)
    view->activityView = ActivityDashboardView::create(view->bounds());
  // Added only here, after the choice: the constructor's empty view is either replaced unseen or,
  // with neither type chosen, becomes the tile's content.
  view->addSubview(view->activityView);
  return view;
}

ActivityDashboardBaseView::ActivityDashboardBaseView(platform::ui::Rect frame)
    : View(frame), activityView(std::make_shared<platform::ui::View>(bounds())) {}

void ActivityDashboardBaseView::setDelegate(
    const std::shared_ptr<platform::ui::ViewController>& screen) {
  if (auto extended = std::dynamic_pointer_cast<ActivityDashboardExtendedView>(activityView)) {
    if (auto target = std::dynamic_pointer_cast<ActivityDashboardExtendedViewProtocols>(screen))
      extended->delegate = target;
  } else if (auto compact = std::dynamic_pointer_cast<ActivityDashboardView>(activityView)) {
    // A null screen fails the cast too, so passing null leaves the earlier delegate in place
    // instead of clearing it.
    if (auto target = std::dynamic_pointer_cast<ActivityDashboardViewProtocols>(screen))
      compact->delegate = target;
  }
}

void ActivityDashboardBaseView::reloadView() {
  if (auto extended = std::dynamic_pointer_cast<ActivityDashboardExtendedView>(activityView)) {
    extended->refresh();
  } else if (auto compact = std::dynamic_pointer_cast<ActivityDashboardView>(activityView)) {
    compact->configureActivityRing();
    compact->updateDistanceLabel();
  }
}

void ActivityDashboardBaseView::layoutSubviews() {
  View::layoutSubviews();
  // The form fills the tile: leading and trailing edges, top and bottom margins.
  activityView->setFrame(bounds());
}

}  // namespace vantaline
