/*
 * Fills the screen once, when its view loads: title and button, then the ring, then the texts. The
 * texts depend on whether the current user's email has a goals record; with one, the same
 * formatted number goes into the sentence and the ring, and without one a fallback reads today's
 * activity. An outlet that is not connected is skipped, so the others are still filled.
 */
#include "insights/ActivityGoalAchievedViewController.h"

#include "analytics/WQAnalytics.h"
#include "data/UserGoals.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressRingView.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/ActivityDataManager.h"
#include "vitals/activity/HealthStoreActivities.h"

namespace vantaline {

ActivityGoalAchievedViewController::ActivityGoalAchievedViewController() {
  declareOutlet("gotItButton", gotItButton);
  declareOutlet("numberOfStepsShownInRing", numberOfStepsShownInRing);
  declareOutlet("circularRingView", circularRingView);
  declareOutlet("goalAchieved", goalAchieved);
}

void ActivityGoalAchievedViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  navigationItem().title = localized("activity_goal_achieved_label") + "!";
  if (gotItButton) {
    gotItButton->setTitle("  " + localized("daily_report_action_got_it") + "  ");
    // The button belongs to the screen, so a handler holding the screen strongly would keep both
    // alive for good. shared_from_this() also requires that a shared_ptr already owns the screen
    // when its view loads.
    std::weak_ptr<ActivityGoalAchievedViewController> weak =
        std::static_pointer_cast<ActivityGoalAchievedViewController>(shared_from_this());
    gotItButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                           [weak](platform::ui::Control&) {
                             // The lock keeps the screen alive until the call returns, even if
                             // dismissing drops its last other owner.
                             if (auto screen = weak.lock())
                               screen->doneButtonPressed();
                           });
  }
  setUpRing();
  setUpGoalText();
}

void ActivityGoalAchievedViewController::setUpRing() {
  if (!circularRingView)
    return;
  const auto green = colorFromHexString("#80C029", 1);
  // The value set below equals this range's maximum, so the ring is full whatever the goal was.
  // Its own value text is off because a separate label holds the steps.
  circularRingView->minValue = 0;
  circularRingView->maxValue = 100;
  circularRingView->showsValueText = false;
  circularRingView->innerRingColor = green;
  circularRingView->outerRingColor = green;
  circularRingView->setValue(100);
}

// A new formatter for each call picks up the locale of that moment: 10000 gives "10,000" in US
// English and "10.000" in German.
std::string ActivityGoalAchievedViewController::formattedSteps(int64_t steps) {
  platform::NumberFormatter formatter;
  formatter.setLocale(platform::Locale::current());
  formatter.setNumberStyle(platform::NumberFormatter::Style::decimal);
  return formatter.string(static_cast<double>(steps));
}

void ActivityGoalAchievedViewController::setUpGoalText() {
  auto goals = UserGoals::current(UserProfileManager::currentUserEmail());
  if (!goals) {
    // The fallback sets both texts itself, and the return keeps the missing record from being read
    // below.
    setUpTextWithoutGoal();
    return;
  }
  // The sentence and the search for the bold part must share this string: a plain "10000" would
  // not be found in a sentence that says "10,000".
  const std::string steps = formattedSteps(goals->steps());
  const std::string sentence = Utilities::formatted(localized("goal_reached_description"), {steps});
  if (goalAchieved) {
    platform::graphics::AttributedString text;
    // The whole sentence gets the regular font first, then the number's range is overridden. In
    // "You reached 10,000 steps" the range starts at 12 and is 6 long.
    text.append(sentence, platform::graphics::TextAttributes(appFont(FontStyle::regular, 19)));
    // The number is bolded where the translation puts it; a sentence without it stays regular.
    if (const size_t at = steps.empty() ? std::string::npos : sentence.find(steps);
        at != std::string::npos)
      text.setAttributes(at, steps.size(),
                         platform::graphics::TextAttributes(appFont(FontStyle::bold, 19)));
    goalAchieved->setAttributedText(text);
  }
  if (numberOfStepsShownInRing)
    numberOfStepsShownInRing->setText(
        Utilities::formatted(localized("activity_arc_goal_steps"), {steps}));
}

// The goal was set on the tracker and never reached the app: the ring holds the steps counted
// today, when there are any, and the sentence says that the day's step goal is reached.
void ActivityGoalAchievedViewController::setUpTextWithoutGoal() {
  if (goalAchieved) {
    platform::graphics::AttributedString text;
    text.append(localized("activity_snapshot_goal_complete"),
                platform::graphics::TextAttributes(appFont(FontStyle::regular, 19)));
    goalAchieved->setAttributedText(text);
  }
  // One instant serves both as the end of the range and as the source of its start, so the two
  // cannot fall on different days around midnight.
  const platform::Date now = platform::Clock::now();
  const auto today = ActivityDataManager::shared().activities(startOfDay(now), now, false);
  // A missing or empty result must be ruled out before front() is called. Only the first activity
  // supplies the count.
  const auto steps = today && !today->empty() ? readingSteps(today->front()) : std::nullopt;
  // With no count, or a count of zero, the label keeps the text it already had.
  if (numberOfStepsShownInRing && steps && *steps > 0)
    numberOfStepsShownInRing->setText(Utilities::formatted(
        localized("activity_arc_goal_steps"), {formattedSteps(static_cast<int64_t>(*steps))}));
}

void ActivityGoalAchievedViewController::doneButtonPressed() {
  WQAnalytics::shared().trackAction("EDIT_GOAL_DONE_ACTION", "SET_GOALS", {});
  // Without a navigation controller the tap is recorded and nothing is closed.
  if (auto* navigation = navigationController())
    navigation->dismiss(true);
}

}  // namespace vantaline
