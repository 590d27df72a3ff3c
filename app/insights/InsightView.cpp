#include "insights/InsightView.h"

#include <cmath>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Color.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace insightview {

constexpr double kSide = 16;
constexpr double kArrow = 12;
// The portrait lines: a title line and up to two message lines, set so that the three keep a
// margin from the 55-point strip's edges. Where a language's lines run taller (Arabic letters
// come from a face with deeper marks), the size steps down until the margin holds.
constexpr double kPortraitFontSize = 13;
constexpr double kSmallestPortraitFontSize = 11;
constexpr double kPortraitMargin = 3.5;

std::shared_ptr<platform::ui::Label> whiteLabel(const char* font, int lines, double size) {
  auto label = std::make_shared<platform::ui::Label>();
  label->setFont(fontNamed(font, size));
  label->setTextColor(platform::graphics::Color::whiteColor());
  label->setNumberOfLines(lines);
  return label;
}

}  // namespace insightview

InsightView::InsightView(platform::ui::Rect frame) : platform::ui::View(frame) {
  using insightview::kPortraitFontSize;
  todaysInsightLabel = insightview::whiteLabel("Lato-Bold", 1, kPortraitFontSize);
  insightTextLabel = insightview::whiteLabel("Lato-Regular", 2, kPortraitFontSize);
  arrowImageView = std::make_shared<platform::ui::ImageView>();
  arrowImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  if (auto arrow = platform::ui::imageNamed("NextDay")) {
    arrow_ = arrow->tinted(platform::graphics::Color::whiteColor());
    mirroredArrow_ = themedviews::horizontallyFlipped(*arrow_);
  }
  arrowImageView->setImage(arrow_);
  iPadInsightView = std::make_shared<platform::ui::View>();
  iPadInsightTextLabel = insightview::whiteLabel("Lato-Regular", 1, 16);
  iPadInsightView->addSubview(iPadInsightTextLabel);
  for (const auto& part : std::initializer_list<std::shared_ptr<platform::ui::View>>{
           todaysInsightLabel, insightTextLabel, arrowImageView, iPadInsightView})
    addSubview(part);
  setClipsToBounds(true);
  // The recognizer lives in this view, so it never outlives it. It is attached once the view is
  // owned and shown (a view under construction cannot yet be pointed at).
  tapRecognizer_ = std::make_shared<platform::ui::TapGestureRecognizer>(
      [this](platform::ui::GestureRecognizer&) { tappedOnInsightView(); });
}

void InsightView::didMoveToWindow() {
  platform::ui::View::didMoveToWindow();
  if (window() && !tapRecognizer_->view())
    addGestureRecognizer(tapRecognizer_);
}

void InsightView::tappedOnInsightView() {
  if (auto delegate = insightDelegate.lock())
    delegate->insightViewTapped(selectedTile);
}

void InsightView::configure(const std::string& message) {
  const platform::graphics::TextAttributes title{fontNamed("Lato-Bold", 16),
                                                 platform::graphics::Color::whiteColor()};
  const platform::graphics::TextAttributes body{fontNamed("Lato-Regular", 16),
                                                platform::graphics::Color::whiteColor()};
  todaysInsightLabel->setText(localized("insight_label"));
  platform::graphics::AttributedString line(localized("insight_label") + "      ", title);
  line.append(message, body);
  iPadInsightTextLabel->setAttributedText(line);
  setNeedsLayout();
}

void InsightView::layoutSubviews() {
  platform::ui::View::layoutSubviews();
  using insightview::kArrow;
  using insightview::kSide;
  const auto size = bounds().size;
  const auto& screen = platform::ui::Screen::main();
  const bool padLandscape =
      screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad && screen.isLandscape();
  iPadInsightView->setHidden(!padLandscape);
  todaysInsightLabel->setHidden(padLandscape);
  insightTextLabel->setHidden(padLandscape);
  arrowImageView->setHidden(padLandscape);
  const double width = std::max(0.0, size.width - 2 * kSide);
  if (padLandscape) {
    iPadInsightView->setFrame(platform::ui::Rect(kSide, 0, width, size.height));
    iPadInsightTextLabel->setFrame(platform::ui::Rect(0, 0, width, size.height));
    return;
  }
  setLocalizedTextAlignment(*todaysInsightLabel, platform::ui::TextAlignment::left);
  const double textWidth = std::max(0.0, width - kArrow - 8);
  // The title and the message's lines as drawn stand together in the strip's middle, clear of
  // its edges.
  double titleFit = 0, messageFit = 0;
  for (double fontSize = insightview::kPortraitFontSize;; fontSize -= 0.5) {
    todaysInsightLabel->setFont(fontNamed("Lato-Bold", fontSize));
    insightTextLabel->setFont(fontNamed("Lato-Regular", fontSize));
    titleFit = todaysInsightLabel->sizeThatFits({textWidth, 0}).height;
    messageFit = insightTextLabel->sizeThatFits({textWidth, 0}).height;
    if (titleFit + messageFit + 2 * insightview::kPortraitMargin <= size.height ||
        fontSize <= insightview::kSmallestPortraitFontSize)
      break;
  }
  const double titleHeight = std::ceil(titleFit);
  const double messageHeight = std::ceil(messageFit);
  const double top = std::max(0.0, (size.height - titleFit - messageFit) / 2);
  // Mirrored under right to left: the texts lead at the right there, the arrow stands at the left
  // and points left, towards the end of the line.
  arrowImageView->setImage(themedviews::appearanceIsRightToLeft() ? mirroredArrow_ : arrow_);
  auto place = [&size](platform::ui::View& view, const platform::ui::Rect& frame) {
    view.setFrame(mirroredForLayoutDirection(frame, size.width));
  };
  place(*todaysInsightLabel, platform::ui::Rect(kSide, top, textWidth, titleHeight));
  place(*insightTextLabel, platform::ui::Rect(kSide, top + titleHeight, textWidth, messageHeight));
  place(*arrowImageView, platform::ui::Rect(size.width - kSide - kArrow, (size.height - kArrow) / 2,
                                            kArrow, kArrow));
}

}  // namespace vantaline
