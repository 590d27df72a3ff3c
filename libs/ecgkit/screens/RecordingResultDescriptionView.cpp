/*
 * Builds the text panel for an analysis result and computes its frames. Creation decides once,
 * from the determination, whether the optional button and disclaimer exist; a part that does not
 * apply stays null. The layout then stacks the parts that exist from the top down, carrying the
 * bottom edge of one to the next. A tap on the button goes to a weakly held delegate together with
 * the determination stored at creation.
 */
#include "screens/RecordingResultDescriptionView.h"

#include "interface/KVQLocalizedString.h"
#include "screens/ZQAlgorithmResultTheme.h"
#include "ui/ZQButton.h"
#include "ui/ZQColor.h"
#include "ui/ZQFont.h"

namespace ritmova {

namespace {

// The match is exact and case-sensitive, so a missing determination and an unlisted string both
// give false.
bool offersLearnMore(const std::optional<std::string>& d) {
  if (!d)
    return false;
  for (const char* known :
       {"normal", "afib", "bradycardia", "tachycardia", "unclassified", "unreadable"})
    if (*d == known)
      return true;
  return false;
}

}  // namespace

std::shared_ptr<RecordingResultDescriptionView> RecordingResultDescriptionView::create(
    std::optional<std::string> determination,
    bool largeLayout,
    std::weak_ptr<RecordingResultDescriptionViewDelegate> delegate) {
  // The constructor is private, which rules out std::make_shared here.
  auto view = std::shared_ptr<RecordingResultDescriptionView>(new RecordingResultDescriptionView());
  view->setBackgroundColor(ZQColor::greyOne());
  view->delegate = std::move(delegate);
  view->determination = std::move(determination);
  view->largeLayout = largeLayout;
  // Refers to the stored copy, because the parameter has just been moved from and must not be read
  // below.
  const auto& d = view->determination;

  view->descriptionLabel = std::make_shared<platform::ui::Label>();
  view->descriptionLabel->setFont(largeLayout ? ZQFont::b() : ZQFont::m());
  view->descriptionLabel->setNumberOfLines(0);
  view->descriptionLabel->setTextAlignment(platform::ui::TextAlignment::left);
  std::string text = ZQAlgorithmResultTheme::analysisDescriptionForAlgorithmDetermination(d, false);
  // The additional text joins the same label after a blank line, so one height measurement covers
  // both.
  if (auto more = ZQAlgorithmResultTheme::additionalInformationForAlgorithmDetermination(d, false))
    text += "\n\n" + *more;
  view->descriptionLabel->setText(text);
  view->addSubview(view->descriptionLabel);

  if (offersLearnMore(d)) {
    // The button keeps this closure and the view keeps the button; a strong pointer here would
    // form a cycle and the view would never be freed.
    std::weak_ptr<RecordingResultDescriptionView> weak = view;
    auto button = ZQButton::tertiaryButtonWithImage(std::nullopt, [weak](platform::ui::Control&) {
      if (auto self = weak.lock())
        self->learnDeterminationButtonTapped();
    });
    using platform::ui::ControlState;
    button->setTitleColor(Color::black(), ControlState::normal);
    button->setTitleColor(Color::white(1.0 / 3), ControlState::highlighted);
    button->setTitleColor(ZQColor::greyThree(), ControlState::disabled);
    button->titleLabel()->setFont(largeLayout ? ZQFont::h2() : ZQFont::msb());
    // The layout gives the button a fixed width of 160, so a long translated title shrinks, down
    // to half size, to fit.
    button->titleLabel()->adjustsFontSizeToFitWidth = true;
    button->titleLabel()->minimumScaleFactor = 0.5;
    button->titleLabel()->setTextAlignment(platform::ui::TextAlignment::right);
    button->contentHorizontalAlignment = platform::ui::ContentHorizontalAlignment::right;
    button->setTitle(KVQLocalizedString::learnMore() + " >");
    view->learnDeterminationButton = button;
    view->addSubview(button);
  }
  if (auto disclaimer = ZQAlgorithmResultTheme::disclaimerForAlgorithmDetermination(d, false)) {
    view->disclaimerLabel = std::make_shared<platform::ui::Label>();
    view->disclaimerLabel->setFont(ZQFont::sm());
    view->disclaimerLabel->setTextColor(ZQColor::greyThree());
    view->disclaimerLabel->setNumberOfLines(0);
    view->disclaimerLabel->setTextAlignment(platform::ui::TextAlignment::left);
    view->disclaimerLabel->setText(*disclaimer);
    view->addSubview(view->disclaimerLabel);
  }
  return view;
}

// Hiding does not close the gap: mappingInBounds tests whether the button exists, not whether it
// is visible, so the disclaimer stays where it was.
void RecordingResultDescriptionView::setLearnAboutDeterminationHidden(bool hidden) {
  if (learnDeterminationButton)
    learnDeterminationButton->setHidden(hidden);
}

void RecordingResultDescriptionView::learnDeterminationButtonTapped() {
  // A missing determination would be sent as an empty string. The button itself exists only for a
  // listed determination, so that concerns direct calls.
  if (auto d = delegate.lock())
    d->recordingResultDescriptionViewDidSelectLearnAboutDetermination(determination.value_or(""));
}

std::shared_ptr<PRJMapping> RecordingResultDescriptionView::mappingInBounds(const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  // Leaves 15 points on either side: 320 wide gives 290 for the text, and anything under 30 gives
  // 0 instead of a negative width.
  const double width = std::max(0.0, b.width() - 30);
  PRJRect& description = (*mapping)[descriptionLabel];
  description.setTop(b.minY());
  description.setLeft(b.minX() + 15);
  description.setWidth(width);
  description.setHeight(descriptionLabel->sizeThatFits({width, b.height()}).height);
  double bottom = description.bottom();
  if (learnDeterminationButton) {
    PRJRect& button = (*mapping)[learnDeterminationButton];
    // Worked example in the large layout: a description ending at 100 puts the button at 124; if
    // that is 40 high it ends at 164, and the disclaimer starts at 204. Without a button the
    // disclaimer would start at 140.
    button.setTop(bottom + (largeLayout ? 24 : 12));
    button.setRight(b.maxX() - 15);
    button.setWidth(160);
    button.setHeight(learnDeterminationButton->sizeThatFits({160, b.height()}).height);
    bottom = button.bottom();
  }
  if (disclaimerLabel) {
    PRJRect& disclaimer = (*mapping)[disclaimerLabel];
    disclaimer.setTop(bottom + 40);
    disclaimer.setLeft(b.minX() + 15);
    disclaimer.setWidth(width);
    disclaimer.setHeight(disclaimerLabel->sizeThatFits({width, b.height()}).height);
  }
  return mapping;
}

}  // namespace ritmova
