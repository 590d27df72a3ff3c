#include "ecg/reading/EKGAlgorithmAnalysisView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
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

void EKGAlgorithmAnalysisView::learnMoreBtnAction() {
  if (auto listener = delegate.lock())
    listener->didTapLearnMore();
}

}  // namespace vantaline
