#include "ui/ProgressViews.h"

#include "platform/foundation/Value.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ProgressView.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ThemedLabels.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

using platform::graphics::Color;
using themedviews::hex;

platform::graphics::Color StrippedProgressBar::stripedBarColor(const char* text) {
  return hex(text);
}

StrippedProgressBar::StrippedProgressBar() {
  setUpBar();
}

StrippedProgressBar::StrippedProgressBar(platform::ui::Rect frame)
    : platform::ui::StripedProgressBar(frame) {
  setUpBar();
}

void StrippedProgressBar::setUpBar() {
  hidesGloss = true;
  hidesInnerShadow = true;
  stripesAnimated = false;
  stripeWidth = 15;
  layer()->cornerRadius = 5;
  setClipsToBounds(true);
  barType = 1;
  indicatorTextDisplayMode = 0;
  trackColor = barBackgroundColor;
  progressColor = thickLineColor;
  stripeColor = thinLineColor;
}

HorizontalProgressView::HorizontalProgressView() : HorizontalProgressView(platform::ui::Rect()) {}

HorizontalProgressView::HorizontalProgressView(platform::ui::Rect frame) : View(frame) {
  declareOutlet("progressBar", progressBar);
  declareOutlet("progressText", progressText);
  setUp();
}

void HorizontalProgressView::setUp() {
  if (loaded_)
    return;
  loaded_ = true;
  if (auto content = loadViewFromNib(*this, "HorizontalProgressView")) {
    content->setFrame(bounds());
    content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
    addSubview(content);
  }
}

double HorizontalProgressView::requiredHeight() {
  setUp();
  layoutIfNeeded();
  if (!progressText || progressText->text().empty())
    return defaultProgressViewHeight + progressElementTopBottomSpaces;
  return height(progressText->text(), bounds().size.width,
                fontNamed("Lato-Regular", progressMessageFontSize)) +
         progressElementTopBottomSpaces;
}

CustomProgressBarView::CustomProgressBarView() : CustomProgressBarView(platform::ui::Rect()) {}

CustomProgressBarView::CustomProgressBarView(platform::ui::Rect frame)
    : View(frame),
      headerLabelColor_(hex("#0A1F44")),
      topLabelsColor_(hex("#0A1F44")),
      topLabelsFont_(fontNamed("Lato-Regular", 13)),
      headerLabelFont_(fontNamed("Lato-Regular", 18)) {
  declareOutlet("headerLabel", headerLabel);
  declareOutlet("progressBar", progressBar);
  declareOutlet("belowLabel", belowLabel);
  declareOutlet("topLabelView", topLabelView);
  declareOutlet("topLeftLabel", topLeftLabel);
  declareOutlet("topRightLabel", topRightLabel);
  declareOutlet("topLabelViewHeightConstraint", topLabelViewHeightConstraint);
  declareOutlet("belowLabelLeadingConstraint", belowLabelLeadingConstraint);
  declareOutlet("belowLabelTrailingConstraint", belowLabelTrailingConstraint);
  declareOutlet("belowLabelHeightConstraint", belowLabelHeightConstraint);
  setUp();
}

void CustomProgressBarView::setUp() {
  contentView = loadViewFromNib(*this, "CustomProgressBarView");
  if (contentView) {
    contentView->setFrame(bounds());
    addSubview(contentView);
    contentView->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  }
  // The fill is the bar's second part: rounding it rounds the ends of the fill.
  if (progressBar && progressBar->layer()->sublayers().size() > 1 &&
      progressBar->subviews().size() > 1) {
    progressBar->layer()->sublayers()[1]->cornerRadius = 10;
    progressBar->subviews()[1]->setClipsToBounds(true);
  }
  updateProgress();
}

void CustomProgressBarView::setProgressType(int type) {
  progressType_ = type;
  applyProgressType();
}

void CustomProgressBarView::setProgress(float progress) {
  progress_ = progress;
  updateProgress();
}

void CustomProgressBarView::setProgressTintColor(Color color) {
  progressTintColor_ = color;
  updateProgress();
}

void CustomProgressBarView::setTrackTintColor(Color color) {
  trackTintColor_ = color;
  updateProgress();
}

void CustomProgressBarView::setHeaderLabelColor(Color color) {
  headerLabelColor_ = color;
  applyProgressType();
}

void CustomProgressBarView::setTopLabelsColor(Color color) {
  topLabelsColor_ = color;
  applyProgressType();
}

void CustomProgressBarView::setTopLabelsFont(platform::graphics::Font font) {
  topLabelsFont_ = std::move(font);
  applyProgressType();
}

void CustomProgressBarView::setHeaderLabelFont(platform::graphics::Font font) {
  headerLabelFont_ = std::move(font);
  applyProgressType();
}

void CustomProgressBarView::setHeaderLabelString(std::string text) {
  headerLabelString_ = std::move(text);
  if (headerLabel)
    headerLabel->setText(headerLabelString_);
}

void CustomProgressBarView::setBelowLabelAttributedString(
    std::optional<platform::graphics::AttributedString> text) {
  belowLabelAttributedString_ = std::move(text);
  if (belowLabelAttributedString_ && belowLabel)
    belowLabel->setAttributedText(belowLabelAttributedString_);
}

void CustomProgressBarView::applyProgressType() {
  if (progressType_ == 0 || progressType_ == 1) {
    bool shown = progressType_ == 1;
    if (belowLabelHeightConstraint)
      belowLabelHeightConstraint->setConstant(50);
    if (topLabelView)
      topLabelView->setHidden(!shown);
    if (topLabelViewHeightConstraint)
      topLabelViewHeightConstraint->setConstant(shown ? 30 : 0);
  }
  if (headerLabel) {
    headerLabel->setFont(headerLabelFont_);
    headerLabel->setTextColor(headerLabelColor_);
  }
  for (auto* label : {topLeftLabel.get(), topRightLabel.get()})
    if (label) {
      label->setFont(topLabelsFont_);
      label->setTextColor(topLabelsColor_);
    }
}

void CustomProgressBarView::updateProgress() {
  if (!progressBar)
    return;
  progressBar->trackTintColor = trackTintColor_;
  progressBar->progressTintColor = progressTintColor_;
  progressBar->setProgress(progress_);
  bool firstHalf = progress_ <= 0.5f;
  bool swapped = themedviews::appearanceIsRightToLeft();
  if (belowLabel)
    belowLabel->setTextAlignment(firstHalf != swapped ? platform::ui::TextAlignment::left
                                                      : platform::ui::TextAlignment::right);
  float width = static_cast<float>(progressBar->frame().size.width);
  if (belowLabelLeadingConstraint)
    belowLabelLeadingConstraint->setConstant(firstHalf ? progress_ * width : 0.0f);
  if (belowLabelTrailingConstraint)
    belowLabelTrailingConstraint->setConstant(firstHalf ? 0.0f : (1.0f - progress_) * width);
}

bool CustomProgressBarView::setInspectableValue(const std::string& key,
                                                const platform::Value& value) {
  if (key == "progressType")
    setProgressType(value.intValue());
  else if (key == "progress")
    setProgress(value.floatValue());
  else if (key == "progressTintColor" || key == "trackTintColor" || key == "headerLabelColor" ||
           key == "topLabelsColor") {
    auto color = themedviews::colorValue(value);
    if (!color)
      return true;
    if (key == "progressTintColor")
      setProgressTintColor(*color);
    else if (key == "trackTintColor")
      setTrackTintColor(*color);
    else if (key == "headerLabelColor")
      setHeaderLabelColor(*color);
    else
      setTopLabelsColor(*color);
  } else {
    return View::setInspectableValue(key, value);
  }
  return true;
}

}  // namespace vantaline
