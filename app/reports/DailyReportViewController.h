// DailyReportViewController: the once-a-day card that sums up the previous calendar day (the
// average blood pressure, the steps, marked when they came from the health store, and the sleep)
// with a got-it button and a do-not-show check box. Made from the storyboard "DailyReport".
// Got it stores today as the day the report was closed, saves the check box choice in the user's
// app settings (unsynced) and, for a cloud user, uploads the profile before the card closes; a
// refused upload shows its error and closes one second later, an answer without a Boolean
// "success" leaves the card open. Closing records the got-it action, themes the screen below,
// queues "overlayEnded" and runs the dismissal handler (the dashboard's next pop-up).
// dailyReportpopUp is the pop-up of the dashboard's list that opened it, when one did.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "screen/BaseViewController.h"
#include "screen/PopupManager.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class DailyReportPopup;

class DailyReportViewController : public BaseViewController, public PopupDismissalReporting {
 public:
  static constexpr const char* kScreenName = "DAILY_REPORT";
  static constexpr int kCheckBoxNotTicked = 6;
  static constexpr int kCheckBoxTicked = 9;

  DailyReportViewController();

  // The storyboard "DailyReport"'s screen; none when the storyboard gives another class.
  static std::shared_ptr<DailyReportViewController> instantiate();

  std::shared_ptr<platform::ui::Label> doNotShowReportLabel;
  // The do-not-show check box; its tag holds the state (6 not ticked, 9 ticked).
  std::shared_ptr<platform::ui::Button> checkBoxButton;
  std::shared_ptr<platform::ui::Button> gotItButton;
  // The width of the card's content.
  std::shared_ptr<platform::ui::LayoutConstraint> stackViewWdithLayoutConstraint;
  std::shared_ptr<platform::ui::Label> bloodPressureLabel;
  std::shared_ptr<platform::ui::Label> activityLabel;
  std::shared_ptr<platform::ui::Label> sleepLabel;
  std::shared_ptr<platform::ui::Label> currentDay;
  std::shared_ptr<platform::ui::ImageView> titleImageView;
  std::shared_ptr<platform::ui::ImageView> bpImageView;
  std::shared_ptr<platform::ui::ImageView> activityImageView;
  std::shared_ptr<platform::ui::ImageView> sleepImageView;
  // Shown when the steps came from the health store.
  std::shared_ptr<platform::ui::View> appleHealthIndicatorView;
  std::shared_ptr<platform::ui::View> sleepView;
  std::shared_ptr<platform::ui::View> activityView;
  std::shared_ptr<platform::ui::LayoutConstraint> scrollViewTrailing;
  std::shared_ptr<platform::ui::LayoutConstraint> scrollViewLeading;

  // The previous day's figures, read when the view loads.
  int64_t systolicPressure = 0;
  int64_t diastolicPressure = 0;
  int64_t numberOfSteps = 0;
  int64_t hoursOfSleep = 0;
  int64_t minutesOfSleep = 0;
  bool isFromAppleHealth = false;
  // The choice the check box edits: true while it is not ticked.
  bool showDailyReport = true;
  std::weak_ptr<DailyReportPopup> dailyReportpopUp;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() override {
    return platform::ui::StatusBarStyle::lightContent;
  }

  void gotItClick();
  void checkBoxButtonAction();

  // The figures of a summary: each key only when present with its type; "fromAppleHealth" only
  // while the steps are above 0.
  void readSummary(const platform::Dictionary& summary);
  // The sleep duration as the sleep line shows it: "1 hour", "2 hours", "30 minutes",
  // "1 hour 1 minute", each number tied to its unit by a no-break space; empty for none.
  static std::string sleepDurationText(int64_t hours, int64_t minutes);

 private:
  void configureTexts();
  void configureResultLines();
  void configureImages();
  void configureSections();
  // The card's parts one under the other, centred in the scroll view at that width.
  void layoutCard(double width);
  void uploadProfile();
  // The error alert; the card closes one second later.
  void showErrorThenClose(const std::string& message);
  void closeReport();
};

}  // namespace vantaline
