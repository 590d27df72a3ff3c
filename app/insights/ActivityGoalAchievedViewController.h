// The goal-reached screen (storyboard "Notifications", identifier
// "ActivityGoalAchievedViewController"): a full green ring with the step goal inside it and a
// sentence under it that names the goal in bold. "Got it" closes the navigation stack it was
// presented in. Without a goals record (a goal kept on the tracker alone) the ring holds the steps
// counted today and the sentence says the day's step goal is reached. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "screen/BaseViewController.h"

namespace platform::ui {
class Label;
class ProgressRingView;
}  // namespace platform::ui

namespace vantaline {

class DayGreenNightBlueButton;

class ActivityGoalAchievedViewController : public BaseViewController {
 public:
  ActivityGoalAchievedViewController();

  std::shared_ptr<DayGreenNightBlueButton> gotItButton;
  std::shared_ptr<platform::ui::Label> numberOfStepsShownInRing;
  std::shared_ptr<platform::ui::ProgressRingView> circularRingView;
  std::shared_ptr<platform::ui::Label> goalAchieved;

  void viewDidLoad() override;
  // The got-it button: records the action and closes the presented navigation stack.
  void doneButtonPressed();

  // The step goal in the current locale's decimal style (grouping separators).
  static std::string formattedSteps(int64_t steps);

 private:
  void setUpRing();
  void setUpGoalText();
  void setUpTextWithoutGoal();
};

}  // namespace vantaline
