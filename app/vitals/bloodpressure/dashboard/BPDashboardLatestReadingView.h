// BPDashboardLatestReadingView: the blood-pressure tile that presents the latest reading rather
// than a day graph. In a scroll view it stacks the top row, the reading card, the Quorel row, the
// night-time row, the AFib strip, a placeholder shown instead of the card when a pulse-wave AFib
// result must not be shown, and the buttons to add a manual reading and to open the diary.
//
// Every reload recomputes what is visible from its own view model: placeholder or card, empty or
// filled, the Quorel row (35 high for a Quorel reading with a systolic value), the night-time row
// and the AFib strip. After a new pulse-wave reading it shows the AFib pop-up (or settles the
// measurement reminder when there is no AFib); 2 s after a reload that loaded new readings it may
// remind the user of the partner heart-rhythm app ("sivaro://"), a later reload cancelling a
// pending promotion. It shows the blood-pressure tutorial steps its view model hands it.
//
// The dashboard is its delegate, held weakly: the dashboard owns the tile. Without a delegate the
// buttons still record their analytics and nothing navigates. A database that cannot be opened
// gives no latest reading and no partner reminder; it is logged. Built in code. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/View.h"
#include "settings/TutorialOverlayManager.h"
#include "settings/TutorialOverlayView.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/afib/AfibView.h"
#include "vitals/bloodpressure/dashboard/BPDashboardReadingView.h"

namespace platform {
class DispatchWorkItem;
}

namespace vantaline {

class BloodPressureDashboardViewModel;
class BPDashBoardQuorelView;
class BPDashboardTopView;
class BPDashboardNocturnalReadingView;
class CustomImageTextColorThemeButton;

// Implemented by the dashboard, which performs the navigation. Main thread.
class BloodPressureLatestReadingViewDelegate {
 public:
  virtual ~BloodPressureLatestReadingViewDelegate() = default;
  virtual void showAddReading() = 0;
  virtual void openDiary(const BloodPressure& bloodPressure) = 0;
  virtual void showUnderstandReadings() = 0;
  virtual void showMorningEveningPopUp() = 0;
  virtual void showIrregularHeartbeatAlert() = 0;
  virtual void bloodPressureTileDidReload() = 0;
};

class BPDashboardLatestReadingView : public platform::ui::View,
                                     public BPDashboardReadingViewDelegate,
                                     public AfibViewShowDelegate,
                                     public AfibPopUpViewDelegate,
                                     public TutorialOverlayDelegate {
 public:
  static constexpr const char* screenName = "BP_DASHBOARD_LATEST_READING_SCREEN";
  static constexpr const char* partnerAppScheme = "sivaro://";
  static constexpr double partnerReminderDelay = 2.0;
  static constexpr double rowHeight = 35;
  static constexpr double cautionRowHeight = 60;
  static constexpr double placeholderHeight = 260;

  // A view with its set-up done (the set-up needs the view shared).
  static std::shared_ptr<BPDashboardLatestReadingView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 700));
  explicit BPDashboardLatestReadingView(platform::ui::Rect frame);
  ~BPDashboardLatestReadingView() override;

  const std::shared_ptr<BloodPressureDashboardViewModel> viewModel;
  std::shared_ptr<platform::ui::LayoutConstraint> bpAfibNoReadingViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> afibModeReadingViewTopConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> bpAfibNoReadingViewTopConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> noAfibReadingViewTitleTopConstraint;
  std::shared_ptr<platform::ui::ScrollView> bloodPressureScrollView;
  std::shared_ptr<BPDashboardTopView> readingTopView;
  std::shared_ptr<platform::ui::LayoutConstraint> selectionViewHeightConstant;
  std::shared_ptr<BPDashboardReadingView> bpDashboardReadingView;
  std::shared_ptr<CustomImageTextColorThemeButton> manualReadingButton;
  std::shared_ptr<CustomImageTextColorThemeButton> myDiaryButton;
  std::shared_ptr<platform::ui::LayoutConstraint> bpReadingViewHeight;
  std::shared_ptr<platform::ui::LayoutConstraint> quorelViewHeightConstraint;
  std::shared_ptr<BPDashBoardQuorelView> quorelView;
  std::shared_ptr<platform::ui::LayoutConstraint> quorelTopConstraint;
  std::shared_ptr<BPDashboardNocturnalReadingView> nocturnalReadingView;
  std::shared_ptr<BPDashboardAfibModeView> afibModeReadingView;
  std::shared_ptr<platform::ui::LayoutConstraint> nocturnalReadingViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> afibModeViewHeightConstraint;
  std::shared_ptr<platform::ui::ImageView> arrowImageView;
  std::shared_ptr<platform::ui::Button> seeMyTrendButton;
  std::shared_ptr<platform::ui::Label> noAfibReadingViewMessage;
  std::shared_ptr<platform::ui::View> bpAfibNoReadingView;
  std::shared_ptr<platform::ui::Label> noAfibReadingViewTitle;
  std::optional<std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>> spaceConstraints;
  bool isGraphInFullScreen = false;
  std::weak_ptr<BloodPressureLatestReadingViewDelegate> delegate;
  std::optional<TutorialOverlayDetailItem> currentTutorialOverlayItem;
  std::shared_ptr<TutorialOverlayView> tutorialOverlayView;
  // A tour step scrolled the page to what it points at; the tour's end scrolls it back.
  bool tutorialScrolledPage = false;
  bool showPPWAlertForNewReading = false;
  TutorialFetchType tutorialFetchType = TutorialFetchType::data;
  bool dontShowAfibReading = false;
  // What the screen reader reads once a latest reading is shown, in this order: the top row's
  // time and manual mark, the card's morning and evening views and their edit button, its
  // category background, guideline label and background image, the systolic, diastolic and pulse
  // labels each with value and unit, then the manual-reading and diary buttons.
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;

  virtual void setUpView();
  virtual void observeTutorialOverlay();
  virtual void updateQuorelViewHeight();
  virtual void updateModeViews();
  virtual void showSivaroIHBReminderOnSameSession();
  virtual void showSivaroPromotionOrReminder();
  // True: the readings (the latest included) come again from the database and the partner-app
  // reminder may be scheduled.
  virtual void reloadView(bool isUpdate);
  virtual void updateAfibPlaceholder();
  virtual void updateEmptyState();
  virtual void showMorningEveningTutorial();
  virtual void addManualReading();
  virtual void openMyDiary();
  virtual void showTutorialOverlay(const TutorialOverlayDetailItem& item);
  // The tutorial overlay shown for this view leaves the screen, telling no one; the tour stops.
  void removeTutorialOverlay();
  virtual void scrollToBottom();

  void getNextTutorialOverlay(bool isDismissed);
  void addManualReadingAction();
  void myDiaryButtonAction();
  // The card's background image or the trend link: pushes the extended history.
  void heartImageTapped();
  // The AFib pop-up after a new pulse-wave reading (step 9 of a reload answers here).
  void checkPPWAfibAlert(bool hasMultipleAfibReadings);
  void showAfibPopup(std::optional<bool> showsDontShowOption, bool hasMultipleAfibReadings);

  void layoutSubviews() override;

  // BPDashboardReadingViewDelegate
  void showBloodPressureGuidelines() override;
  void showMorningEveningPopUp() override;
  // AfibViewShowDelegate
  void showAfibView() override;
  // AfibPopUpViewDelegate
  void updateAfibDetectionNotification(bool isEnabled) override;
  void showBloodPressureHistory() override;
  void showAfibLearnMore() override;
  void showAfibExploreOptions() override;
  // TutorialOverlayDelegate
  void didDismissOverlay() override;
  void didDismissOverlayOnSkipTutorialButton() override;

 private:
  void buildContent();
  void layoutContent();
  void pushScreen(const std::shared_ptr<platform::ui::ViewController>& screen);
  void updateAccessibilityElements();
  bool canOpenPartnerApp() const;
  bool latestReadingReportsIrregularHeartbeat() const;
  bool isPPWAfibLatestReading() const;
  bool ppwConsentRequired() const;
  void wireTaps();

  std::shared_ptr<platform::DispatchWorkItem> pendingPromotion_;
  std::shared_ptr<AfibViewShowDelegate> afibShowForwarder_;
  bool tapsWired_ = false;
  bool trendTapWired_ = false;
  bool cardTapWired_ = false;
};

}  // namespace vantaline
