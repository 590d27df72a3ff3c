/*
 * Answers layout, screen and goal questions for the blood-pressure graphs from the current
 * orientation, view tree and user, keeping no state of its own.
 */
#include "vitals/bloodpressure/history/HistoryBloodPressureGraphSupport.h"
#include "data/UserGoals.h"

#include "base/NotificationExtensions.h"
#include "history/CompressedGraphHelpers.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "ui/ViewExtensions.h"
#include "user/UserProfileManager.h"

namespace vantaline::bpgraph {

double panelHeight(const platform::ui::View& view) {
  if (!statusBarIsLandscape())
    return mainScreenIsPhone() ? kPhoneHeight : kTabletHeight;
  if (mainScreenIsPhone())
    return platform::ui::Screen::main().bounds().height() - kLandscapeMargin;
  // A tablet in landscape fills its parent, so the height follows the superview; before the view
  // is added to one, the fixed tablet height stands in.
  const auto parent = view.superview();
  return parent ? parent->bounds().height() : kTabletHeight;
}

void takeExpandStateFromOrientation(platform::ui::Button& expandButton, bool& isExpand) {
  takeGraphExpandStateFromOrientation(expandButton, isExpand);
}

void applyExpandState(platform::ui::View& view, platform::ui::Button& expandButton, bool isExpand) {
  applyGraphExpandState(view, expandButton, isExpand, notificationname::bloodPressureGraphExpand(),
                        "history");
}

bool isExtendedHistoryScreen(const platform::ui::ViewController& controller) {
  return controller.className() == "HistoryBPExtendedViewController" ||
         controller.storyboardIdentifier() == "HistoryBPExtendedViewController";
}

bool sitsInExtendedHistoryScreen(const platform::ui::View& view) {
  // The walk starts at the view itself and stops at the first view controller it meets, so one
  // nested inside the extended screen answers for itself. shared_from_this requires that a
  // shared_ptr already owns the view.
  for (auto current = std::const_pointer_cast<platform::ui::View>(view.shared_from_this()); current;
       current = current->superview())
    if (auto controller = current->owningViewController())
      return isExtendedHistoryScreen(*controller);
  return false;
}

std::optional<BloodPressureGoal> readBloodPressureGoal() {
  const auto record = UserGoals::current(UserProfileManager::currentUserEmail());
  // No stored goals is an ordinary result, reported as nullopt rather than as goals of 0.
  if (!record)
    return std::nullopt;
  return BloodPressureGoal{record->systolic(), record->diastolic()};
}

}  // namespace vantaline::bpgraph
