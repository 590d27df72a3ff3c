// EKGResultsViewController: the result screen of the partner kit's own recorders (single-lead and
// six-lead): title, trace, the kit's analysis text and disclaimer with a learn-more link, the
// option menu, and for six leads a button that expands the trace over the lower panel. The
// guest-user answers and the invert flag are stored on the recording; Done uploads the changed
// ECG recordings, has the dashboard select its ECG tile and closes the recording flow.
#pragma once

#include "ecg/reading/EKGAlgorithmAnalysisView.h"
#include "ecg/reading/EKGMenuOptionView.h"
#include "ecg/results/EKGResultBaseViewController.h"
#include "ecg/results/EKGResultTraceView.h"

namespace platform::ui {
class Button;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class EKGResultsViewController : public EKGResultBaseViewController,
                                 public EKGResultTraceViewDelegate,
                                 public EKGMenuOptionViewDelegate,
                                 public EKGAlgorithmAnalysisViewDelegate {
 public:
  // setTitle(isGuestUser) below sits beside the screen's setTitle(text): a text never turns into
  // a flag.
  using EKGResultBaseViewController::setTitle;
  static constexpr const char* kScreenName = "EKG_RESULT_PULSORMOBILE_SCREEN";
  // The dashboard tile the result returns to.
  static constexpr int64_t kDashboardTileTag = 103;

  EKGResultsViewController();

  std::shared_ptr<platform::ui::Label> ekgTitleLabel;
  std::shared_ptr<EKGResultTraceView> pulsorEcgView;
  std::shared_ptr<EKGMenuOptionView> menuOptionView;
  std::shared_ptr<platform::ui::LayoutConstraint> graph6LViewBottomConstraintConstant;
  std::shared_ptr<platform::ui::LayoutConstraint> graphViewBottomConstraintConstant;
  std::shared_ptr<platform::ui::LayoutConstraint> viewHeightConstraintConstant;
  std::shared_ptr<EKGAlgorithmAnalysisView> ekgAlgorithmAnalysisView;
  std::shared_ptr<platform::ui::Button> expandAndCollapseBtn;
  double topTitleSpacing = 5.0;
  // The lower panel's height while the trace is expanded.
  double expandAndCollapseViewHeight = 50.0;
  bool isViewExpanded = false;

  // Menu, panel height, the six- or single-lead layout, analysis texts and link, title and trace.
  void viewDidLoad() override;
  // Background, the Done button, no back button, the bar's style and the logo.
  void viewWillAppear(bool animated) override;
  // On a tablet the lower panel follows the expanded state.
  void viewWillLayoutSubviews() override;
  void doneButtonAction();
  void expandAndCollapseBtnAction();

  void didPressAlgorithmInfo() override;
  // The kit's trace view has inverted and redrawn the trace: the recording's evaluation takes the
  // opposite flag, stored at once. Nothing without an evaluation.
  void didPressInvertEcg() override;
  void didSelectMenuOption(EKGRecordingAssociatesTypes option,
                           const std::string& recordUUID) override;
  // Opens the recording's learn-more link, when there is one.
  void didTapLearnMore() override;
  void positiveButtonActionInView(CustomAlertView&) override;
  void destructiveButtonActionInView(CustomAlertView&) override;

 protected:
  void track(const std::string& action) const;
  void setTitle(bool isGuestUser);
};

}  // namespace vantaline
