// HistoryExtendedBaseViewController: the base of the extended (full-screen graph) history screens.
// It holds the date-range bar and the custom readings entry, puts Share (outermost) and the
// tutorial help button on the right of the navigation bar and the back button on the left, and
// refuses the swipe-back gesture from viewWillAppear to viewWillDisappear (the Back button is the
// way back). The help button starts the screen's tutorial (showTutorialOverlays, empty here); a
// step is presented with the app's window deaf to touches until the screen's
// showTutorialOverlayWithCompletion calls its completion (this class calls it at once, so a
// screen that presents a step without its own presentation never leaves the window deaf).
// selectDateFilter puts the bar on the filter of a fetch type as a tap would. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "screen/EKGBaseViewController.h"
#include "settings/TutorialOverlayManager.h"
#include "ui/HistoryDates.h"

namespace platform::ui {
class LayoutConstraint;
}

namespace vantaline {

class CustomHistoryDateSelectionView;
class CustomReadingsDateSelectionView;

class HistoryExtendedBaseViewController : public EKGBaseViewController {
 public:
  // The bar's height with only its filter buttons, and with its second row.
  static constexpr double customDateSelectionViewHeight = 50;
  static constexpr double customDateSelectionViewExpandedHeight = 95;

  std::shared_ptr<CustomHistoryDateSelectionView> customDateSelectionView;
  std::shared_ptr<platform::ui::LayoutConstraint> customDatePickerViewHeightConstraint;
  std::shared_ptr<CustomReadingsDateSelectionView> customReadingsDateSelectionView;
  std::optional<TutorialOverlayDetailItem> selectedTutorialItem;
  bool shouldDisablePopGesture = false;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Shows the bar at 50 points, or hides it at 0; nothing without a bar. A bar without its height
  // constraint is a programming error.
  virtual void setDateSelectionBarVisible(bool visible);
  // Share ("def_menu_share", "Share"), then the help button ("HelpOverlayImage").
  virtual void setUpNavigationButtons();
  // The screen's tutorial for the fetch type; nothing here.
  virtual void showTutorialOverlays(TutorialFetchType fetchType);
  // Makes the step the selected one and shows it through showTutorialOverlayWithCompletion, the
  // app's window deaf to touches until the completion runs (not deafened without the app's
  // delegate or window).
  virtual void presentTutorialOverlay(const TutorialOverlayDetailItem& item);
  // The bar's filter for the fetch type (daily: none); custom, yearly and all are not chosen again
  // when already chosen. Without the custom readings entry, the bar or the filter's button the
  // call is a programming error.
  virtual void selectDateFilter(ReadingFetchType fetchType);

  void tutorialHelpAction() override;
  // Shows selectedTutorialItem, then calls the completion; this class only calls it.
  virtual void showTutorialOverlayWithCompletion(std::function<void()> completion);
  void shareAction() override {}
  // Shows the tab bar again, then pops the screen.
  void backAction() override;
  bool gestureRecognizerShouldBegin(platform::ui::GestureRecognizer& recognizer) override;
};

}  // namespace vantaline
