/*
 * Builds a scrolling page that explains the possible results of the ECG analysis, one text per
 * result, with a title above and a disclaimer below. The view's create() makes all the labels once
 * and turns one sentence of the unreadable entry into a link; layoutSubviews() then stacks them
 * for the current safe area. A tap on the link comes back to the view as the text view's delegate
 * and opens the in-app browser. The controller supplies the navigation bar and the allowed
 * orientations.
 */
#include "screens/KVQAlgorithmDeterminationsViewController.h"

#include <algorithm>
#include <cmath>

#include "interface/KVQLocalizedString.h"
#include "interface/KVQStringFormat.h"
#include "interface/KVQWebLinks.h"
#include "platform/graphics/FontRegistry.h"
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

namespace {

// An attributed label with links: text that neither scrolls nor edits, with no margins above or
// below, as tall as its text at the width given.
class KVQAttributedLinkLabel : public platform::ui::TextView {
 public:
  KVQAttributedLinkLabel() { textContainerInset = {0, 0, 0, 0}; }
  Size sizeThatFits(Size size) const override {
    // The text view keeps 5 points of padding on either side of its lines.
    const double width = std::max(0.0, size.width - 10);
    // The height limit of 1e6 leaves the text in effect unbounded, so the result is its full
    // wrapped height. Rounding up keeps a fraction of a point from cutting the last line: 40.2
    // becomes 41.
    const Size text = attributedText().boundingSize({width, 1e6});
    return {size.width, std::ceil(text.height)};
  }
};

}  // namespace

// Builds one entry as a single attributed string, the quoted title followed by the description.
// The whole text first gets the body font, then the title's range gets the heading font.
std::shared_ptr<platform::ui::TextView> KVQAlgorithmDeterminationsView::algorithmLabelWithTitle(
    const std::string& title,
    const std::string& description) {
  auto label = std::make_shared<KVQAttributedLinkLabel>();
  label->isEditable = false;
  label->isScrollEnabled = false;
  label->setBackgroundColor(std::nullopt);
  const std::string heading = kvqFormat("'%@':", {title});
  AttributedString text(kvqFormat("%@ %@", {heading, description}),
                        TextAttributes(ZQFont::b(), ZQColor::navy()));
  // The heading opens the text, so its range starts at 0 and its own length ends it: the title
  // Normal gives 'Normal': with 9 characters, quotes and colon included.
  text.modifyAttributes(0, heading.size(), [](TextAttributes& a) { a.font = ZQFont::h2(); });
  label->setAttributedText(text);
  return label;
}

TextAttributes KVQAlgorithmDeterminationsView::linkAttributes() {
  return TextAttributes(ZQFont::b(), ZQColor::teal());
}

TextAttributes KVQAlgorithmDeterminationsView::activeLinkAttributes() {
  return TextAttributes(ZQFont::b(), zq_darker(ZQColor::teal(), 0.2));
}

// A factory rather than constructor work, because the view hands a shared pointer to itself to the
// unreadable label as delegate, and that pointer exists only once construction is over.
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
  // The same string is put into the unreadable text and searched for below, so the link is found
  // whatever the language.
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
  // The order must match findings entry for entry, since the loop below pairs them by index. It
  // runs to the number of finding labels, so a new finding also needs an entry here, or the loop
  // reads past the end of this array.
  std::shared_ptr<platform::ui::TextView>* named[] = {
      &view->normalLabel,   &view->bradyLabel,        &view->tachyLabel,
      &view->afibLabel,     &view->unclassifiedLabel, &view->unreadableLabel,
      &view->tooShortLabel, &view->noAnalysisLabel};
  for (size_t i = 0; i < view->findingLabels.size(); ++i)
    *named[i] = view->findingLabels[i];
  // This is a local copy, so the link styling shows only after it is set on the label again. The
  // search runs from the end because the link sentence closes the text.
  AttributedString text = view->unreadableLabel->attributedText();
  size_t at = text.string().rfind(link);
  if (at != std::string::npos) {
    text.setAttributes(at, link.size(), linkAttributes());
    view->unreadableLabel->setAttributedText(text);
    // The tappable range is the same as the styled one; the two have to stay equal for the
    // coloured words to be the ones that react.
    view->unreadableLabel->addLink(platform::ui::TextRange{at, link.size()},
                                   VXQURLRecordACleanEkg());
  }
  view->unreadableLabel->setDelegate(
      std::static_pointer_cast<platform::ui::TextViewDelegate>(view));
  view->disclaimerLabel = ZQLabel::smDark();
  view->disclaimerLabel->setTextAlignment(platform::ui::TextAlignment::left);
  view->disclaimerLabel->setNumberOfLines(0);
  // The size is read before the font is replaced, so the italic font, or the system font when
  // Lato-Italic is not registered, keeps the size of the small label style.
  const double size = view->disclaimerLabel->font().pointSize();
  view->disclaimerLabel->setFont(
      platform::graphics::FontRegistry::shared()
          .font("Lato-Italic", size)
          .value_or(platform::graphics::FontRegistry::shared().systemFont(size)));
  view->disclaimerLabel->setText(L::theseArePotentialFindingsAndNotADiagnosis());
  view->scrollView->addSubview(view->disclaimerLabel);
  return view;
}

// Opens the URL in the app's own browser controller and returns false, so that the text view does
// not follow the link itself.
bool KVQAlgorithmDeterminationsView::shouldInteractWithURL(platform::ui::TextView&,
                                                           const std::string& url,
                                                           platform::ui::TextRange) {
  ZQSafariViewController::showViewControllerForURLString(url, true);
  return false;
}

// Stacks title, findings and disclaimer in the scroll view's coordinates, each as tall as its text
// needs at the current width. A change of width, as on rotation, therefore needs a new pass.
// Without a usable safe area the old frames stay.
void KVQAlgorithmDeterminationsView::layoutSubviews() {
  View::layoutSubviews();
  Rect safe = safeAreaInsetsFrame(*this);
  if (safe.size.width <= 0 || safe.size.height <= 0)
    return;
  scrollView->setFrame(safe);
  // Margins of 16 points on both sides: a safe width of 375 leaves 343 for the labels, and the
  // finding texts wrap at 333 after their padding.
  double width = safe.size.width - 32;
  double y = 8;
  // y is the bottom edge of the last view placed, so the calls must follow the order on screen.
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
  // When everything fits, the disclaimer moves to the bottom, 8 points above the edge: in a safe
  // height of 667 a 40-point disclaimer goes to y = 619, and the content height becomes 667.
  // Longer content leaves it below the last finding and scrolls.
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

// Sets the bar at each appearance, so the back or close button is also renewed when the user
// returns to this screen.
void KVQAlgorithmDeterminationsViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  auto left = KVQBarButtonSpec::barButtonSpecWithBackOrCloseButton();
  kvq_setNavigationBar(*this, &left, nullptr, nullptr, 5);
}

platform::ui::InterfaceOrientationMask
KVQAlgorithmDeterminationsViewController::supportedInterfaceOrientations() {
  // The preferred orientation below reads the same flag, so the two answers change together.
  return supportsLandscape_ ? platform::ui::InterfaceOrientationMask::all
                            : platform::ui::InterfaceOrientationMask::portrait;
}

platform::ui::InterfaceOrientation
KVQAlgorithmDeterminationsViewController::preferredInterfaceOrientationForPresentation() {
  return kvq_preferredInterfaceOrientationForPresentationIncludingLandscape(supportsLandscape_);
}

}  // namespace ritmova
