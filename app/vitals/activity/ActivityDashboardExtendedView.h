// ActivityDashboardExtendedView: the extended form of the dashboard's activity tile: in a
// scrolling card, today's total steps, calories burned and distance walked (in the user's watch
// unit) on three cards, the goal progress bar (its heading, the steps still to walk or the goal
// reached), the add or edit goal button, the button that links the health store (on a phone, while
// it needs linking and no watch is paired) and the "see your trend" link to the extended activity
// history (only once any activity is stored). A figure without a value, or with one that is no
// finite number in range, reads "--".
//
// The tile's tour: the dashboard hands the activity tutorial manager's steps to the view model,
// which hands them out last first; each step is placed over its part of the card (scrolling it
// into sight first), a dismissal shows the next one, a skip ends the tour. In an automatic run
// (fetch type data) a dismissed step is marked seen, and a skip marks every step of the
// manager's list; a help run marks nothing. A layout at another size places the shown step
// again. Built in code as its nib would make it; main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "settings/TutorialOverlayView.h"
#include "ui/PlatformUiForward.h"
#include "vitals/activity/ActivityDashboardViewProtocols.h"
#include "vitals/activity/DashboardActivityViewModel.h"

namespace vantaline {

class CustomImageTextColorThemeButton;
class CustomProgressBarView;

class ActivityDashboardExtendedView : public platform::ui::View, public TutorialOverlayDelegate {
 public:
  static constexpr const char* analyticsScreen = "DASHBOARD_ACTIVITY";
  static constexpr double seeYourTrendButtonHeight = 50;
  static constexpr int activityTile = 105;

  static std::shared_ptr<ActivityDashboardExtendedView> create(platform::ui::Rect frame);
  explicit ActivityDashboardExtendedView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::ScrollView> scrollView;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> subTitleLabel;
  std::shared_ptr<platform::ui::Label> stepsInSWCLabel;
  std::shared_ptr<platform::ui::Label> milesInSWCLabel;
  std::shared_ptr<platform::ui::Label> caloriesInSWCLabel;
  std::shared_ptr<platform::ui::ImageView> activityStepsIcon;
  std::shared_ptr<platform::ui::ImageView> activityCaloriesIcon;
  std::shared_ptr<platform::ui::ImageView> activityDistanceIcon;
  std::shared_ptr<CustomProgressBarView> progressView;
  std::shared_ptr<platform::ui::Button> seeYourTrendButton;
  // The trend link's height: 50 while shown, 0 while hidden.
  double seeYourTrendButtonHeightConstraint = 0;
  std::shared_ptr<CustomImageTextColorThemeButton> goalButton;
  std::shared_ptr<platform::ui::View> appleHealthDataView;
  // Whether the goal button stops short of the link button (the link button shown).
  bool bottomStackViewTrailingConstraint = false;
  std::shared_ptr<platform::ui::View> totalStepsView;
  std::shared_ptr<platform::ui::View> caloriesBurnedView;
  std::shared_ptr<platform::ui::View> distanceWalkedView;
  // The side margin: 0 on a phone, the tablet's margin on a pad.
  double spaceConstraint = 0;
  std::shared_ptr<platform::ui::Button> linkHealthAppButton;
  std::shared_ptr<platform::ui::Label> totalStepsLabel;
  std::shared_ptr<platform::ui::Label> caloriesBurnedLabel;
  std::shared_ptr<platform::ui::Label> distanceWalkedLabel;

  DashboardActivityViewModel dataModel;
  std::weak_ptr<ActivityDashboardExtendedViewProtocols> delegate;
  std::shared_ptr<TutorialOverlayView> tutorialOverlayView;
  std::optional<TutorialOverlayDetailItem> currentTutorialOverlayItem;
  TutorialFetchType tutorialFetchType = TutorialFetchType::data;

  // Where a tour step goes: scrolling first, its target, the arrow, the padding and the corner
  // radius rule. Targets: "totalStepsView", "caloriesBurnedView", "distanceWalkedView",
  // "progressView", "goalButton", "linkHealthAppButton", "syncButton" (the screen's right bar
  // button). None for another key, and for the link step on a tablet.
  struct TutorialPlacement {
    enum class Scroll { none, top, bottom } scroll = Scroll::none;
    enum class Corner { halfHeight, item, button, fixed } corner = Corner::item;
    std::string target;
    ArrowDirection arrow = ArrowDirection::bottomCenter;
    double padding = 0;
    double cornerRadius = 0;
  };
  static std::optional<TutorialPlacement> tutorialPlacement(const std::string& key,
                                                            bool rightToLeft,
                                                            bool pad,
                                                            bool linkButtonShown);
  // The health store needs linking and no watch is paired (the link button's rule without the
  // phone test).
  static bool needsHealthStoreLink();

  void refresh();
  void layoutSubviews() override;
  void getNextTutorialOverlay(bool isDismissed);
  void showTutorialOverlay(const TutorialOverlayDetailItem& item);
  void didDismissOverlay() override;
  void didDismissOverlayOnSkipTutorialButton() override;

  void seeYourTrendAction();
  void goalBtnTap();
  void linkHealthAppAction();

 private:
  void setUpStaticContent();
  void bindTutorialObserver();
  void showGoalDefaults();
  void updateValues();
  void updateGoalProgress();
  void updateLinkHealthAppButton();
  std::shared_ptr<platform::ui::View> tutorialTarget(const std::string& name) const;
  void layoutContent();

  platform::ui::Size tutorialPlacedForSize_;
};

}  // namespace vantaline
