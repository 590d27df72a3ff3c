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
#include <string>
#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "screen/EKGBaseViewController.h"
#include "settings/TutorialOverlayManager.h"
#include "ui/HistoryDates.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

// Calls the model's step with the arguments on the next turn of the main queue, while the model
// lives.
template <class Model, class... Params, class... Args>
void callOnMainLater(const std::shared_ptr<Model>& model,
                     void (Model::*step)(Params...),
                     Args... args) {
  std::weak_ptr<Model> weak = model;
  platform::DispatchQueue::main()->async([weak, step, args...] {
    if (auto live = weak.lock())
      ((*live).*step)(args...);
  });
}

// What a period button of an extended history's bar does: the fetch type it loads (none for the
// custom and half-yearly buttons, which load nothing), its analytics action's period word ("ALL",
// "WEEKLY", "MONTHLY", "YEARLY"), and whether it gives the picker row its plain height back and
// hides the custom readings entry (every button that loads, but yearly).
struct PeriodButton {
  std::optional<ReadingFetchType> fetch;
  std::string period;
  bool plainPickerRow = false;
};
PeriodButton periodButton(DateSelectionType type);

class CustomAlertViewActionDelegate;
class CustomHistoryDateSelectionView;
class CustomReadingsDateSelectionView;
enum class ScreenType;

// The prompt of a reading that did not sync ("Sync now", "Close"), shown on the next turn of the
// main queue and answered to the delegate under the tag.
void showSyncFailedPrompt(const std::shared_ptr<CustomAlertViewActionDelegate>& delegate, int tag);
// The answer of a reading's sync: the message under "home_menu_sync", with OK.
void showSyncResultPopup(const std::string& message);
// A "…GraphExpand" notice asks for the full-screen graph (true) or back (false) with a bool
// object, counted as the history's action prefix and "EXPAND_GRAPH_ACTION" or
// "COLLAPSE_GRAPH_ACTION" on its screen name; any other object asks nothing and counts nothing.
std::optional<bool> graphExpandRequest(const platform::Notification& notice,
                                       const std::string& analyticsPrefix,
                                       const std::string& screenName);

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

  // The loading indicator over the whole screen: shown once however often asked, hidden.
  void showLoadingOverlay();
  void hideLoadingOverlay();
  bool isLoadingIndicatorShown();

  // The custom readings entry starts hidden; the range it sets goes to `apply`, its Cancel hides
  // it and gives a custom filter with no range back to the filter chosen before it.
  void setUpCustomReadingsEntry(ScreenType type,
                                std::function<void(platform::Date, platform::Date)> apply);
  // Shows the custom readings entry with its Cancel button, on the range saved under the keys
  // when both are saved.
  void showCustomReadingsEntry(const std::string& startKey, const std::string& endKey);
  // Saves the range under the keys, hides the entry and shows the range on the bar.
  void keepCustomRange(platform::Date start,
                       platform::Date end,
                       const std::string& startKey,
                       const std::string& endKey);

  // Follows the notification while the screen lives, the handler run where it is posted; once
  // for each name until stopFollowingNotifications.
  template <class Screen>
  void followNotification(const std::string& name,
                          void (Screen::*handler)(const platform::Notification&)) {
    std::weak_ptr<Screen> weak = std::dynamic_pointer_cast<Screen>(shared_from_this());
    follow(name, [weak, handler](const platform::Notification& notification) {
      if (auto screen = weak.lock())
        ((*screen).*handler)(notification);
    });
  }
  template <class Screen>
  void followNotification(const std::string& name, void (Screen::*handler)()) {
    std::weak_ptr<Screen> weak = std::dynamic_pointer_cast<Screen>(shared_from_this());
    follow(name, [weak, handler](const platform::Notification&) {
      if (auto screen = weak.lock())
        ((*screen).*handler)();
    });
  }
  void stopFollowingNotifications();

  // The share button's report of the range: the report options for a cloud user, else the share
  // screen of the type.
  void shareRangeReport(std::optional<platform::Date> start,
                        std::optional<platform::Date> end,
                        ShareType type);

  // The alert with the message 0.1 s later, while the screen lives.
  void showAlertShortly(const std::string& message);
  // The tab bar hides and the screen turns to every orientation.
  void hideTabBarAndTurnFreely();
  // Whether the root view changed between wider and higher than wide since the last call; hiding
  // the bars in full screen changes the size too and does not count.
  bool turnedSinceLastLayout();

  void tutorialHelpAction() override;
  // Shows selectedTutorialItem, then calls the completion; this class only calls it.
  virtual void showTutorialOverlayWithCompletion(std::function<void()> completion);
  void shareAction() override {}
  // Shows the tab bar again, then pops the screen.
  void backAction() override;
  bool gestureRecognizerShouldBegin(platform::ui::GestureRecognizer& recognizer) override;

 private:
  void follow(const std::string& name, std::function<void(const platform::Notification&)> handler);
  std::vector<std::string> followed_;
  std::optional<bool> lastWide_;
};

}  // namespace vantaline
