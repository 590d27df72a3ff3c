#include "screens/KVQAlgorithmDeterminationsViewController.h"

#include "interface/KVQLocalizedString.h"
#include "interface/KVQWebLinks.h"
#include "ui/KVQNavigation.h"
#include "ui/KVQPresentation.h"
#include "ui/PRJMapping.h"
#include "ui/ZQColor.h"
#include "ui/ZQFont.h"
#include "ui/ZQLabel.h"

namespace ritmova {

using platform::graphics::AttributedString;
using platform::graphics::TextAttributes;
using L = KVQLocalizedString;

std::shared_ptr<platform::ui::TextView> KVQAlgorithmDeterminationsView::algorithmLabelWithTitle(
    const std::string& title,
    const std::string& description) {
  auto label = std::make_shared<platform::ui::TextView>();
  label->isEditable = false;
  label->isScrollEnabled = false;
  label->setBackgroundColor(std::nullopt);
  AttributedString text;
  text.append("'" + title + "':", TextAttributes(ZQFont::h2(), ZQColor::navy()));
  text.append(" " + description, TextAttributes(ZQFont::b(), ZQColor::navy()));
  label->setAttributedText(text);
  return label;
}

std::shared_ptr<KVQAlgorithmDeterminationsView> KVQAlgorithmDeterminationsView::create() {
  auto view = std::shared_ptr<KVQAlgorithmDeterminationsView>(new KVQAlgorithmDeterminationsView());
  view->setBackgroundColor(ZQColor::greyOne());
  view->scrollView = std::make_shared<platform::ui::ScrollView>();
  view->scrollView->setBackgroundColor(ZQColor::greyOne());
  view->addSubview(view->scrollView);
  view->titleLabel = ZQLabel::h1Dark();
  view->titleLabel->setNumberOfLines(0);
  view->titleLabel->setText(L::ritmovaLumetricAlgorithmFindings());
  view->scrollView->addSubview(view->titleLabel);
  const std::string link = L::learnHowToRecordAGoodQualityEkg();
  const std::pair<std::string, std::string> findings[] = {
      {L::normal(), L::indicatesNormalSinusRhythmWithNoRhythmOrHeartRateAbnomalitiesDetected()},
      {L::bradycardia(), L::atrialFibrilliationWasNotDetectedAndYourHeartRateWasSlow()},
      {L::tachycardia(), L::atrialFibrilliationWasNotDetectedAndYourHeartRateWasFast()},
      {L::possibleAtrialFibrillation(), L::indicatesAtrialFibrillationAnIrregularHeartRhythm()},
      {L::unclassified(), L::atrialFibrilliationWasNotDetectedAndYourEkgDoesNotFallUnder()},
      {L::unreadable(), L::theEkgCouldNotBeReadLikelyDueToSignalNoise() + " " + link},
      {L::tooShort(), L::yourEkgRecordingMustbeAtLeast30Seconds()},
      {L::noAnalysis(), L::thereIsNoLumetricForThisEkg()}};
  for (const auto& [title, description] : findings) {
    auto label = algorithmLabelWithTitle(title, description);
    view->scrollView->addSubview(label);
    view->findingLabels.push_back(label);
  }
  view->unreadableLabel = view->findingLabels[5];
  std::string text = view->unreadableLabel->attributedText().string();
  size_t at = text.rfind(link);
  if (at != std::string::npos)
    view->unreadableLabel->addLink(platform::ui::TextRange{at, link.size()},
                                   VXQURLRecordACleanEkg());
  view->unreadableLabel->setDelegate(
      std::static_pointer_cast<platform::ui::TextViewDelegate>(view));
  view->disclaimerLabel = ZQLabel::smDark();
  view->disclaimerLabel->setTextAlignment(platform::ui::TextAlignment::left);
  view->disclaimerLabel->setNumberOfLines(0);
  view->disclaimerLabel->setText(L::theseArePotentialFindingsAndNotADiagnosis());
  view->scrollView->addSubview(view->disclaimerLabel);
  return view;
}

bool KVQAlgorithmDeterminationsView::shouldInteractWithURL(platform::ui::TextView&,
                                                           const std::string& url,
                                                           platform::ui::TextRange) {
  ZQSafariViewController::showViewControllerForURLString(url, true);
  return false;
}

void KVQAlgorithmDeterminationsView::layoutSubviews() {
  View::layoutSubviews();
  Rect safe = safeAreaInsetsFrame(*this);
  if (safe.size.width <= 0 || safe.size.height <= 0)
    return;
  scrollView->setFrame(safe);
  double width = safe.size.width - 32;
  double y = 8;
  auto place = [&](platform::ui::View& v, double gap) {
    double h = v.sizeThatFits({width, safe.size.height}).height;
    v.setFrame(Rect(16, y + gap, width, h));
    y += gap + h;
  };
  place(*titleLabel, 0);
  for (auto& label : findingLabels)
    place(*label, 16);
  place(*disclaimerLabel, 16);
  double content = y + 8;
  if (content < safe.size.height) {
    Rect d = disclaimerLabel->frame();
    disclaimerLabel->setFrame(
        Rect(d.minX(), safe.size.height - 8 - d.size.height, d.size.width, d.size.height));
    content = safe.size.height;
  }
  scrollView->setContentSize({safe.size.width, content});
}

void KVQAlgorithmDeterminationsViewController::loadView() {
  view_ = KVQAlgorithmDeterminationsView::create();
  setView(view_);
}

void KVQAlgorithmDeterminationsViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  auto left = KVQBarButtonSpec::barButtonSpecWithBackOrCloseButton();
  kvq_setNavigationBar(*this, &left, nullptr, nullptr, 5);
}

platform::ui::InterfaceOrientationMask
KVQAlgorithmDeterminationsViewController::supportedInterfaceOrientations() {
  return supportsLandscape_ ? platform::ui::InterfaceOrientationMask::all
                            : platform::ui::InterfaceOrientationMask::portrait;
}

platform::ui::InterfaceOrientation
KVQAlgorithmDeterminationsViewController::preferredInterfaceOrientationForPresentation() {
  return kvq_preferredInterfaceOrientationForPresentationIncludingLandscape(supportsLandscape_);
}

}  // namespace ritmova
