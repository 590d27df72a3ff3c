// What the blood-pressure history graphs share: the device and orientation tests, the panel
// height (phone 200, landscape the screen height less 140; tablet 300, landscape the host's
// height), the expand state read from the window scene on a phone, the expand request (a phone
// asks the scene for landscape right or portrait; a tablet only shows or hides its button) with
// its "bloodPressureGraphExpand" notification, and the user's blood-pressure goals. Main thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/ui/UiTypes.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

namespace bpgraph {

constexpr double kPhoneHeight = 200;
constexpr double kTabletHeight = 300;
constexpr double kLandscapeMargin = 140;

// The graph panel's height for the view in the current orientation.
double panelHeight(const platform::ui::View& view);
// On a phone: the key window's orientation sets the expand state and the button's visibility;
// nothing changes without a scene or a key window.
void takeExpandStateFromOrientation(platform::ui::Button& expandButton, bool& isExpand);
// Applies the expand state as described above and posts "bloodPressureGraphExpand" with it
// (a phone without a window scene posts nothing).
void applyExpandState(platform::ui::View& view, platform::ui::Button& expandButton, bool isExpand);

// Whether the screen is the extended blood-pressure history screen.
bool isExtendedHistoryScreen(const platform::ui::ViewController& controller);
// Whether the first view controller up from the view is that screen.
bool sitsInExtendedHistoryScreen(const platform::ui::View& view);

// The systolic and diastolic goals of the signed-in user, read from a freshly opened default
// database; none without a record or when the database cannot be opened (logged).
struct BloodPressureGoal {
  int64_t systolic = 0;
  int64_t diastolic = 0;
};
std::optional<BloodPressureGoal> readBloodPressureGoal();

// The user's goals into a goals axis formatter (its `diastolicGoal`, `systolicGoal` and, where
// it has one, `averageValue` their middle), the value range widened to hold them; false and
// nothing changed without goals.
template <class Formatter>
bool takeGoalsInto(Formatter& formatter, double& lowest, double& highest) {
  const auto goal = readBloodPressureGoal();
  if (!goal)
    return false;
  formatter.diastolicGoal = static_cast<double>(goal->diastolic);
  formatter.systolicGoal = static_cast<double>(goal->systolic);
  if constexpr (requires { formatter.averageValue; })
    formatter.averageValue = (formatter.diastolicGoal + formatter.systolicGoal) / 2;
  lowest = std::min(lowest, formatter.diastolicGoal);
  highest = std::max(highest, formatter.systolicGoal);
  return true;
}

}  // namespace bpgraph

}  // namespace vantaline
