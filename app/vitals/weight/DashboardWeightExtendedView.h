// DashboardWeightExtendedView: the weight card of regions whose dashboard weight type is
// EXTENDED: in a scrolling card the current (newest) reading with its date, weight, BMI and
// health-store mark, the goal with its BMI and a progress bar from the starting weight (only a
// loss fills its header; the goal reached replaces the distance), the previous and the starting
// readings, and the buttons to add a reading, edit the goal, open the diary, the history and the
// discarded readings, and to read the body-composition note. Without readings it shows its
// WeightNoReadingView. After the first reading added by hand with a body-composition scale
// paired it shows the one-time disclaimer (never on the reload at creation).
//
// The health-store mark's icon is 25 wide with a leading space of 10 while shown; both
// constraints are 0 while hidden.
//
// The card's tour: the dashboard starts it (loadTutorialOverlays) with the weight tutorial
// manager's steps, handed out from the end; each step is placed over its part of the card
// (scrolling it into sight first), a dismissal shows the next one, a skip ends the tour; at its
// end a card that a step scrolled to its end goes back to its top. With the
// data fetch type a step is marked seen (true under its key in the user defaults) when dismissed,
// when handed out after a dismissal, and every step of the manager's list on a skip; a replay
// from help marks nothing. Each layout pass places the shown step again. Built in code; main
// thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "settings/TutorialOverlayView.h"
#include "ui/PlatformUiForward.h"
#include "vitals/weight/DashboardWeightViewDelegate.h"
#include "vitals/weight/DashboardWeightViewModel.h"

namespace vantaline {

class CustomImageTextColorThemeButton;
class CustomProgressBarView;
class WeightNoReadingView;

class DashboardWeightExtendedView : public platform::ui::View, public TutorialOverlayDelegate {
 public:
  static constexpr const char* analyticsScreen = "DASHBOARD_WEIGHT";
  // The dashboard's weight tile.
  static constexpr int weightTile = 107;
  static constexpr double appleHealthIconWidth = 25;
  static constexpr double appleHealthIconLeadingSpace = 10;

  // The constants of the constraints ahIconWeightConst and ahIconLeadingConst.
  static constexpr double ahIconWeightConst(bool appleHealthDataViewShown) {
    return appleHealthDataViewShown ? appleHealthIconWidth : 0;
  }
  static constexpr double ahIconLeadingConst(bool appleHealthDataViewShown) {
    return appleHealthDataViewShown ? appleHealthIconLeadingSpace : 0;
  }

  static std::shared_ptr<DashboardWeightExtendedView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 760));
  explicit DashboardWeightExtendedView(platform::ui::Rect frame);

  std::shared_ptr<DashboardWeightViewModel> viewModel;
  std::shared_ptr<platform::ui::ScrollView> scrollView;
  std::shared_ptr<CustomImageTextColorThemeButton> seeYourTrendButton;
  std::shared_ptr<platform::ui::View> currentReadingView;
  std::shared_ptr<platform::ui::Label> currentReadingDateLabel;
  std::shared_ptr<platform::ui::Button> readThisFirstButton;
  std::shared_ptr<platform::ui::Label> currentWeightLabel;
  std::shared_ptr<platform::ui::Label> currentBMILabel;
  std::shared_ptr<platform::ui::Button> checkDiscaredReadingButton;
  std::shared_ptr<platform::ui::View> goalView;
  std::shared_ptr<platform::ui::Label> goalWeightLabel;
  std::shared_ptr<platform::ui::Label> goalBMILabel;
  std::shared_ptr<platform::ui::View> lastReadingView;
  std::shared_ptr<platform::ui::Label> lastReadingLabel;
  std::shared_ptr<platform::ui::Label> lastBMILabel;
  std::shared_ptr<platform::ui::Label> lastReadingDateLabel;
  std::shared_ptr<platform::ui::View> startingReadingView;
  std::shared_ptr<platform::ui::Label> startingWeightLabel;
  std::shared_ptr<platform::ui::Label> startingDateLabel;
  std::shared_ptr<platform::ui::Label> startingBMILabel;
  std::shared_ptr<CustomImageTextColorThemeButton> editGoalButton;
  std::shared_ptr<CustomImageTextColorThemeButton> addWeightButton;
  std::shared_ptr<CustomProgressBarView> progressView;
  std::shared_ptr<WeightNoReadingView> noReadingsView;
  double spaceConstraint = 0;
  double ahIconWeightConstant = 0;
  double ahIconLeadingConstant = 0;
  std::shared_ptr<platform::ui::Label> startingWeightDashLabel;
  std::shared_ptr<platform::ui::View> appleHealthDataView;
  std::shared_ptr<platform::ui::Label> goalLabel;
  std::shared_ptr<platform::ui::Label> lastReadingTitleLabel;
  std::shared_ptr<CustomImageTextColorThemeButton> myDiaryButton;
  std::weak_ptr<DashboardWeightExtendedViewDelegate> delegate;
  // The order in which assistive technologies read the card: its sections with readings, the
  // empty state's title, description and add button without.
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;
  std::shared_ptr<TutorialOverlayView> tutorialOverlayView;
  std::optional<TutorialOverlayDetailItem> currentTutorialOverlayItem;
  // The card's size when its tour step was placed: a layout at another size (the pad turned)
  // places the step again.
  platform::ui::Size tutorialPlacedForSize;
  TutorialFetchType tutorialFetchType = TutorialFetchType::data;
  // A step of the running tour scrolled the card to its end.
  bool tourScrolledCard = false;

  // Where a tour step goes: scrolling first, the arrow, the padding, and whether the target's
  // own corner radius replaces the step's. Target names: "currentReadingView", "goalView",
  // "lastReadingView", "startingReadingView", "progressView", "addWeightButton",
  // "editGoalButton", "syncButton" (the screen's right bar button). None for another key.
  struct TutorialPlacement {
    enum class Scroll { none, top, bottom } scroll = Scroll::none;
    std::string target;
    ArrowDirection arrow = ArrowDirection::bottom;
    double padding = 0;
    bool buttonCornerRadius = false;
  };
  static std::optional<TutorialPlacement> tutorialPlacement(const std::string& key,
                                                            bool rightToLeft);

  // The dashboard's start of the tour: the manager's steps for that fetch type replace the
  // pending ones and the first is handed out.
  void loadTutorialOverlays(TutorialFetchType fetchType);
  void getNextTutorialOverlay(bool isDismissed);
  void showTutorialOverlay(const std::optional<TutorialOverlayDetailItem>& item);
  void didDismissOverlay() override;
  void didDismissOverlayOnSkipTutorialButton() override;

  void reloadView(bool isUpdate, bool isManualReadingAdded);
  void layoutSubviews() override;

  void actionCheckDiscardedReadingButton();
  void seeYourTrendAction();
  void editGoalButtonPressed();
  void myDiaryButtonAction();
  void addManualWeight();
  void readThisFirstButtonAction();
  // The one-time body-composition note in a pop-up with only its OK button.
  void showBCMDisclaimer();

 private:
  void wireActions();
  void bindTutorialObserver();
  std::shared_ptr<platform::ui::View> tutorialTarget(const std::string& name) const;
  void scrollToTop();
  void scrollToBottom();
  // The tour is over (its last step dismissed, or skipped): a card that the tour scrolled away
  // from its top goes back there.
  void endTour();
  void updateEmptyState();
  void updateCurrentReading();
  // "first" or "last" into the date, BMI and weight labels.
  void updateAccessibilityElements();
  void updateOtherReading(const std::string& type,
                          platform::ui::Label& date,
                          platform::ui::Label& bmi,
                          platform::ui::Label& weight);
  void updateFixedTexts();
  void updateGoal();
  void layoutContent();
};

}  // namespace vantaline
