// EKGReadingGraphViewController: one stored ECG recording full size: the trace scrolling sideways,
// the determination in its colour, the average heart rate, and the invert and enhance toggles
// (their state in the buttons' tags, 1 ON) that are saved on the stored recording at once. A
// more/less control grows the lower panel (50 collapsed; any other height counts expanded), the
// information button pushes the analysis explanation, cancel dismisses. Opened from the storyboard
// "EKGRecording" with the record set on ekgGraphViewModel, presented full screen in a navigation
// controller. Main thread only.
#pragma once

#include <memory>

#include "ecg/reading/EKGReadingGraphViewModel.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
class View;
}  // namespace platform::ui

namespace vantaline {

class EKGScrollView;

class EKGReadingGraphViewController : public BaseViewController {
 public:
  static constexpr const char* kScreenName = "EKG_READING_GRAPH_SCREEN";
  static constexpr double kCollapsedHeight = 50;
  static constexpr double kExpandedHeight = 100;

  EKGReadingGraphViewController();

  std::shared_ptr<EKGScrollView> ekgScrollView;
  std::shared_ptr<platform::ui::View> moreView;
  std::shared_ptr<platform::ui::LayoutConstraint> moreViewHeight;
  std::shared_ptr<platform::ui::Button> moreAndLessButton;
  std::shared_ptr<platform::ui::ImageView> lessMoreImageView;
  std::shared_ptr<platform::ui::Button> moreAndLessBackgroundButton;
  std::shared_ptr<platform::ui::View> ekgPaiResultView;
  std::shared_ptr<platform::ui::Label> ekgPaiResultLabel;
  std::shared_ptr<platform::ui::LayoutConstraint> ekgPaiResultWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> topInfoviewWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> ekgAverageHeartRateWidthConstraint;
  std::shared_ptr<platform::ui::Label> ekgAverageHeartRateLabel;
  std::shared_ptr<platform::ui::Label> invertLabel;
  std::shared_ptr<platform::ui::ImageView> invertImageView;
  std::shared_ptr<platform::ui::Button> graphInvertedButton;
  std::shared_ptr<platform::ui::Label> enhanceLabel;
  std::shared_ptr<platform::ui::ImageView> enhanceImageView;
  std::shared_ptr<platform::ui::Button> graphEnhancedButton;

  std::shared_ptr<EKGReadingGraphViewModel> ekgGraphViewModel;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void setUpView();
  void setUpNavigationBar();
  void showResult();
  void updateResultWidths();

  void enhanceActionButton(platform::ui::Button& sender);
  void invertActionButton(platform::ui::Button& sender);
  void moreAndLessActionButton();
  // The More/Less title and its arrow side by side, the pair centred in its bar; the arrow
  // follows the title in the reading direction.
  void layOutMoreToggle();
  void informationActionButton();
  void cancelAction();

 private:
  // The toggle's label and its button's accessibility label for the state.
  static void showToggle(platform::ui::Label& label,
                         platform::ui::Button& button,
                         const char* titleKey,
                         bool on);
  static void track(const std::string& action);
};

}  // namespace vantaline
