#include "screens/KVQRecordingResultTraceView.h"

#include <algorithm>
#include <cmath>

#include "interface/KVQEcgRecordingConfig.h"
#include "interface/KVQLocalizedString.h"
#include "screens/KVQTraceLabels.h"
#include "ui/ZQButton.h"

namespace ritmova {

namespace {
// The x the lead names stand at.
constexpr double kResultLeadNamesLeft = 10;
}  // namespace

std::shared_ptr<KVQRecordingResultTraceView> KVQRecordingResultTraceView::create(
    std::shared_ptr<KVQEcgRecord> ecg,
    std::shared_ptr<KVQEcgFileView> fileView,
    bool largeLayout,
    bool supportsLandscape,
    std::weak_ptr<KVQRecordingResultTraceViewDelegate> delegate) {
  auto view = std::shared_ptr<KVQRecordingResultTraceView>(new KVQRecordingResultTraceView());
  // The header's information button takes touches past the block's top edge.
  view->passesTouchesToSubviews = true;
  view->supportsLandscape = supportsLandscape;
  view->largeLayout = largeLayout;
  view->delegate = std::move(delegate);
  view->ecgScrollView = KVQScrollView::create(std::move(fileView));
  view->ecgScrollView->setScrollEnabled(true);
  view->addSubview(view->ecgScrollView);
  view->ecg = std::move(ecg);
  view->resultView = ZQEcgRecordingResultView::create(
      view->ecg, std::static_pointer_cast<ZQEcgRecordingResultViewDelegate>(view));
  view->addSubview(view->resultView);
  view->scaleLabel = makeScaleLabel();
  if (auto shown = view->ecgScrollView->fileView())
    view->scaleLabel->setText(scaleLabelText(*shown));
  view->addSubview(view->scaleLabel);
  std::weak_ptr<KVQRecordingResultTraceView> weak = view;
  view->invertButton_ = ZQButton::tertiaryButtonWithImage(std::nullopt, [weak](auto&) {
    if (auto self = weak.lock())
      self->invertTapped();
  });
  auto evaluation = view->ecg ? view->ecg->evaluationResult() : nullptr;
  view->invertButton_->setAttributedTitle(
      evaluation && evaluation->isInverted()
          ? invertLabelWithNavyString(KVQLocalizedString::autoInvert(), KVQLocalizedString::undo())
          : invertLabelWithNavyString(KVQLocalizedString::invert(), KVQLocalizedString::off()));
  // A backing of its own, so a beat scrolling under the title passes behind its letters.
  view->invertButton_->setBackgroundColor(platform::graphics::Color::whiteColor());
  view->addSubview(view->invertButton_);
  view->labels = makeLeadLabels(*view);
  return view;
}

bool KVQRecordingResultTraceView::isSixLead() const {
  return ecg && ecg->config() && ecg->config()->leadsConfig == 2;
}

bool KVQRecordingResultTraceView::isHeightCustomized() const {
  auto d = delegate.lock();
  return d && d->implementsHeightForLeadsConfig();
}

int64_t KVQRecordingResultTraceView::standardHeightForSingleLead() const {
  double f = largeLayout ? 8 : 4;
  if (supportsLandscape && kvqStatusBarIsLandscape())
    f = largeLayout ? 4.5 : 2.5;
  double grid = ecgScrollView->fileView() ? ecgScrollView->fileView()->majorGridPixelSize() : 30;
  return int64_t(std::trunc(f * grid));
}

double KVQRecordingResultTraceView::idealHeight() const {
  auto d = delegate.lock();
  int64_t leads = ecg && ecg->config() ? ecg->config()->leadsConfig : 0;
  if (d && d->implementsHeightForLeadsConfig()) {
    if (leads == 2) {
      double h = d->recordingResultTraceViewHeightForLeadsConfig(2);
      if (h != KVQRecordingResultTraceViewDelegate::kNoCustomHeight)
        return h;
    } else if (leads == 1) {
      double h = d->recordingResultTraceViewHeightForLeadsConfig(1);
      return h == KVQRecordingResultTraceViewDelegate::kNoCustomHeight
                 ? double(standardHeightForSingleLead())
                 : h;
    }
  }
  return bounds().size.height;
}

std::shared_ptr<PRJMapping> KVQRecordingResultTraceView::mappingInBounds(const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  PRJRect& result = (*mapping)[resultView];
  result.setTop(b.minY());
  result.setLeft(b.minX());
  result.setRight(b.maxX());
  result.setHeight(resultView->sizeThatFits({result.width(), b.size.height}).height);
  PRJRect& strip = (*mapping)[ecgScrollView];
  strip.setTop(result.bottom());
  strip.setRight(b.maxX());
  // With lead names shown the strip starts right of their column.
  const auto& shown = ecgScrollView->fileView();
  strip.setLeft(b.minX() + (shown ? leadNameColumnWidth(labels, *shown, kResultLeadNamesLeft) : 0));
  strip.setBottom(isHeightCustomized() ? idealHeight() : b.maxY());
  placeScaleLabel(*mapping, scaleLabel, strip, isSixLead(), b.size);
  PRJRect& invert = (*mapping)[invertButton_];
  invert.setSize(invertButton_->sizeThatFits(b.size));
  invert.setRight(strip.right() - 16);
  invert.setTop(strip.top() + 8);
  return mapping;
}

void KVQRecordingResultTraceView::layoutSubviews() {
  View::layoutSubviews();
  if (bounds() == Rect())
    return;
  // The scale names what the strip draws, whatever scales its file view was given since.
  if (auto fileView = ecgScrollView->fileView())
    scaleLabel->setText(scaleLabelText(*fileView));
  if (auto mapping = mappingInBounds(bounds()))
    mapping->apply();
  if (isSixLead())
    invertButton_->setHidden(true);
  layoutLabels();
}

void KVQRecordingResultTraceView::layoutLabels() {
  // The file view takes the strip's size first.
  ecgScrollView->setNeedsLayout();
  ecgScrollView->layoutIfNeeded();
  if (auto fileView = ecgScrollView->fileView()) {
    // The labels stand beside the strip at the heights of their leads, in this view's
    // coordinates.
    double top = ecgScrollView->frame().minY();
    layoutLeadLabels(labels, *fileView, largeLayout, kResultLeadNamesLeft);
    // A short strip lowers its trace under the scale and the invert button rather than letting
    // its beats run behind them.
    lowerTraceBelowLabels(*fileView, ecgScrollView->frame(), {scaleLabel, invertButton_});
    ecgScrollView->setLeadIn(leadInForScaleLabel(*scaleLabel, *fileView, ecgScrollView->frame()));
    for (auto& l : labels) {
      Rect f = l->frame();
      l->setFrame(Rect(f.minX(), f.minY() + top, f.size.width, f.size.height));
    }
  } else {
    for (auto& l : labels)
      l->setHidden(true);
  }
}

void KVQRecordingResultTraceView::invertTapped() {
  auto fileView = ecgScrollView->fileView();
  if (fileView) {
    fileView->invertECG();
    fileView->setNeedsDisplay();
    // Upside down the trace reaches other heights: its place under the labels is found again.
    setNeedsLayout();
  }
  bool inverted = fileView && fileView->inverted();
  invertButton_->setAttributedTitle(
      invertLabelWithNavyString(KVQLocalizedString::invert(),
                                inverted ? KVQLocalizedString::on() : KVQLocalizedString::off()));
  if (auto d = delegate.lock())
    d->recordingResultTraceViewPressedInvertEcgButton();
}

void KVQRecordingResultTraceView::ecgRecordingResultViewDidPressInfoButton() {
  if (auto d = delegate.lock())
    d->recordingResultTraceViewPressedAlgorithmInfoButton();
}

}  // namespace ritmova
