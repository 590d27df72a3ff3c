/*
 * Fills a coloured bar once, at creation, from a recording's evaluation, then places its title,
 * information button and heart rate in mappingInBounds. The determination drives what is shown:
 * the colour, the title and whether displayedHeartRate lets a rate through. Nothing here reads
 * evaluationResult again after creation, so assigning a new one leaves the bar as it was.
 */
#include "screens/ZQEcgRecordingResultView.h"

#include <cmath>

#include "interface/KVQLocalizedString.h"
#include "interface/KVQUtils.h"
#include "screens/ZQAlgorithmResultTheme.h"
#include "ui/ZQFont.h"
#include "ui/ZQImage.h"
#include "ui/ZQLabel.h"

namespace ritmova {

using platform::graphics::AttributedString;
using platform::graphics::TextAttributes;

std::shared_ptr<ZQEcgRecordingResultView> ZQEcgRecordingResultView::create(
    const std::shared_ptr<KVQEcgRecord>& ecg,
    std::weak_ptr<ZQEcgRecordingResultViewDelegate> delegate) {
  // A missing record is treated as a missing evaluation, which the other create accepts.
  return create(ecg ? ecg->evaluationResult() : nullptr, std::move(delegate));
}

int64_t ZQEcgRecordingResultView::displayedHeartRate(
    const std::shared_ptr<KVQEcgEvaluation>& evaluation) {
  if (!evaluation)
    return 0;
  const std::string& d = evaluation->paiResult();
  if (d.empty() || d == "no_analysis" || d == "unreadable" || d == "too_short" || d == "too_long")
    return 0;
  // Rounded after narrowing to single precision; a rate that is not a number, or too large for
  // a heart rate, shows as none.
  const float rate = std::round(float(evaluation->averageHeartRate()));
  // Has to come before the cast, since converting a NaN or a float beyond the range of int64_t is
  // undefined behaviour. As for the narrowing, 72.49999999 becomes 72.5f and rounds to 73, where
  // rounding the double would give 72.
  if (!std::isfinite(rate) || std::fabs(rate) > 1e6f)
    return 0;
  return int64_t(rate);
}

std::shared_ptr<ZQEcgRecordingResultView> ZQEcgRecordingResultView::create(
    std::shared_ptr<KVQEcgEvaluation> evaluation,
    std::weak_ptr<ZQEcgRecordingResultViewDelegate> delegate) {
  auto view = std::shared_ptr<ZQEcgRecordingResultView>(new ZQEcgRecordingResultView());
  view->delegate = std::move(delegate);
  view->evaluationResult = std::move(evaluation);
  ZQAlgorithmResultTheme::Determination determination;
  if (view->evaluationResult)
    determination = view->evaluationResult->paiResult();
  view->setBackgroundColor(ZQAlgorithmResultTheme::colorForAlgorithmDetermination(determination));

  view->resultLabel = ZQLabel::h1Light();
  view->resultLabel->setTextAlignment(platform::ui::TextAlignment::left);
  view->resultLabel->setNumberOfLines(1);
  view->resultLabel->adjustsFontSizeToFitWidth = true;
  view->resultLabel->setText(
      ZQAlgorithmResultTheme::titleForAlgorithmDetermination(determination, false));
  view->addSubview(view->resultLabel);

  view->infoButton = std::make_shared<platform::ui::Button>();
  // Drawn as small as its mark; it takes touches 44 x 44 pt, past the header's edges too.
  view->infoButton->minimumTouchSize = {44, 44};
  view->passesTouchesToSubviews = true;
  view->infoButton->setImage(kvq_imageNamed("information_point_light"));
  // The bar owns the button, which keeps this callback, so the bar is held weakly to avoid a
  // cycle. The delegate is looked up at each tap, and once it is gone the tap does nothing.
  std::weak_ptr<ZQEcgRecordingResultView> weak = view;
  view->infoButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                              [weak](platform::ui::Control&) {
                                auto self = weak.lock();
                                if (!self)
                                  return;
                                if (auto d = self->delegate.lock())
                                  d->ecgRecordingResultViewDidPressInfoButton();
                              });
  view->addSubview(view->infoButton);

  view->bpmLabel = ZQLabel::h1Light();
  std::string text = KVQUtils::stringForHeartRate(displayedHeartRate(view->evaluationResult), true);
  std::string bpm = KVQLocalizedString::bpm();
  AttributedString attributed;
  // The text is expected to end with the unit, measured in bytes: "72 BPM" splits at 6 - 3 = 3
  // into a large "72 " and a small "BPM". The check keeps the unsigned subtraction from wrapping
  // when the text is shorter than the unit.
  size_t split = text.size() >= bpm.size() ? text.size() - bpm.size() : 0;
  attributed.append(text.substr(0, split),
                    TextAttributes(ZQFont::h1(), platform::graphics::Color::whiteColor()));
  attributed.append(text.substr(split), TextAttributes(ZQFont::lbl()));
  view->bpmLabel->setAttributedText(attributed);
  view->addSubview(view->bpmLabel);
  return view;
}

std::shared_ptr<PRJMapping> ZQEcgRecordingResultView::mappingInBounds(const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  Rect content = b.insetBy(16, 8);
  Size bpmSize = bpmLabel->sizeThatFits(content.size);
  PRJRect& bpm = (*mapping)[bpmLabel];
  bpm.setSize(bpmSize);
  bpm.setTopRight({content.maxX(), content.minY()});
  const double info = 24;
  // Leaves 4 points on each side, so the mark gets 16 points in a button of 24.
  infoButton->imageEdgeInsets =
      platform::ui::EdgeInsets{(info - 16) / 2, (info - 16) / 2, (info - 16) / 2, (info - 16) / 2};
  Size titleSize = resultLabel->sizeThatFits(content.size);
  PRJRect& title = (*mapping)[resultLabel];
  title.setTop(content.minY());
  title.setLeft(content.minX());
  title.setHeight(titleSize.height);
  PRJRect& button = (*mapping)[infoButton];
  button.setSize({info, info});
  button.setCenterY(content.minY() + titleSize.height / 2);
  // The title's room is the content less the rate, the button and the gaps. With content from 16
  // to 304 and a rate 80 wide, that is 288 - 80 - 44 = 164: a title of 200 is cut to 164 with the
  // button at 184 to 208, while one of 100 keeps its width and the button follows at 120.
  if (titleSize.width > content.size.width - bpmSize.width - 4 - info - 16) {
    button.setRight(bpm.left() - 16);
    title.setRight(button.left() - 4);
  } else {
    title.setWidth(titleSize.width);
    button.setLeft(content.minX() + titleSize.width + 4);
  }
  return mapping;
}

Size ZQEcgRecordingResultView::sizeThatFits(Size size) const {
  Size hull = PRJProjectableView::sizeThatFits(size);
  // Adds back the 8-point insets above and below the content.
  return {hull.width, hull.height + 16};
}

}  // namespace ritmova
