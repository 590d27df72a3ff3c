#include "ecg/reading/EKGAlgorithmAnalysisView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

EKGAlgorithmAnalysisView::EKGAlgorithmAnalysisView() {
  declareOutlet("learnMoreBtn", learnMoreBtn);
  declareOutlet("algorithmAnalysisLabel", algorithmAnalysisLabel);
  declareOutlet("algorithmDisclaimerTextLabel", algorithmDisclaimerTextLabel);
  declareOutlet("ekgScrollView", ekgScrollView);
  declareAction("learnMoreBtnAction:", [this](platform::Object*) { learnMoreBtnAction(); });
}

std::shared_ptr<EKGAlgorithmAnalysisView> EKGAlgorithmAnalysisView::create(
    platform::ui::Rect frame) {
  auto view = std::make_shared<EKGAlgorithmAnalysisView>();
  view->setFrame(frame);
  view->setUp();
  return view;
}

void EKGAlgorithmAnalysisView::awakeFromNib() {
  View::awakeFromNib();
  setUp();
}

void EKGAlgorithmAnalysisView::setUp() {
  if (isSetUp_)
    return;
  isSetUp_ = true;
  auto content = loadViewFromNib(*this, "EKGAlgorithmAnalysisView");
  if (!content)
    return;
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  if (learnMoreBtn)
    learnMoreBtn->setTitle(localized("halvern_learn_more") + ">");
}

// The texts stand in the scroll area one under the other, each as tall as its lines, and the area
// scrolls over all of them: a long text (the disclaimer of a region outside North America, which
// a screen may leave alone over the whole area) is never cut at the area's foot.
void EKGAlgorithmAnalysisView::layoutSubviews() {
  View::layoutSubviews();
  if (!subviews().empty())
    subviews().front()->layoutIfNeeded();
  if (!ekgScrollView)
    return;
  auto& scroll = *ekgScrollView;
  const auto inScroll = [&](const std::shared_ptr<platform::ui::Label>& label) {
    return label && label->superview().get() == &scroll ? label.get() : nullptr;
  };
  auto* analysis = inScroll(algorithmAnalysisLabel);
  auto* disclaimer = inScroll(algorithmDisclaimerTextLabel);
  const auto fittingHeight = [](const platform::ui::Label& label) {
    return std::ceil(
        label.sizeThatFits({label.frame().size.width, std::numeric_limits<double>::infinity()})
            .height);
  };
  double bottom = 0;
  if (analysis) {
    auto frame = analysis->frame();
    frame.size.height = fittingHeight(*analysis);
    analysis->setFrame(frame);
    bottom = frame.maxY();
  }
  if (disclaimer) {
    auto frame = disclaimer->frame();
    if (analysis)
      frame.origin.y = bottom + 4;
    // Alone, the disclaimer keeps the whole area when it fits in it.
    const double least = analysis ? 0 : scroll.bounds().size.height - frame.origin.y;
    frame.size.height = std::max(fittingHeight(*disclaimer), least);
    disclaimer->setFrame(frame);
    bottom = frame.maxY();
  }
  scroll.setContentSize({scroll.bounds().size.width, bottom + (analysis ? 12 : 0)});
}

double EKGAlgorithmAnalysisView::heightShowingWholeTexts() {
  setNeedsLayout();
  layoutIfNeeded();
  const double height = bounds().size.height;
  if (!ekgScrollView)
    return height;
  // The scroll area grows and shrinks with the view.
  return height +
         std::max(0.0, ekgScrollView->contentSize().height - ekgScrollView->bounds().size.height);
}

void EKGAlgorithmAnalysisView::learnMoreBtnAction() {
  if (auto listener = delegate.lock())
    listener->didTapLearnMore();
}

}  // namespace vantaline
