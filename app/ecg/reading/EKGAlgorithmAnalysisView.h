// EKGAlgorithmAnalysisView: the result screens' panel with the analysis text, its disclaimer and
// a learn-more button. The screen fills the texts, hides the button without a link and decides
// what a tap opens; the view only reports the tap. Content from the nib named after the class.
#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace platform::ui {
class Button;
class Label;
class ScrollView;
}  // namespace platform::ui

namespace vantaline {

class EKGAlgorithmAnalysisViewDelegate {
 public:
  virtual ~EKGAlgorithmAnalysisViewDelegate() = default;
  virtual void didTapLearnMore() = 0;
};

class EKGAlgorithmAnalysisView : public platform::ui::View {
 public:
  EKGAlgorithmAnalysisView();
  static std::shared_ptr<EKGAlgorithmAnalysisView> create(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Button> learnMoreBtn;
  std::shared_ptr<platform::ui::Label> algorithmAnalysisLabel;
  std::shared_ptr<platform::ui::Label> algorithmDisclaimerTextLabel;
  std::shared_ptr<platform::ui::ScrollView> ekgScrollView;
  std::weak_ptr<EKGAlgorithmAnalysisViewDelegate> delegate;

  void awakeFromNib() override;
  void layoutSubviews() override;
  // The height at which, at the view's present width, its scroll area shows every text line
  // with the area's margin, without scrolling.
  double heightShowingWholeTexts();
  void learnMoreBtnAction();

 private:
  void setUp();
  bool isSetUp_ = false;
};

}  // namespace vantaline
