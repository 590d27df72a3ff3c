/*
 * Assembles the strip, scale label and lead names in create and positions them in two stages.
 * mappingInBounds assigns the strip and the scale label their places, and layoutLabels then fits
 * the lead names and the trace to the strip's actual size. Both stages take the names' left edge
 * from leadNamesLeft, so the column kept free matches where the names stand.
 */
#include "screens/KVQEcgRecordingTraceView.h"

#include <algorithm>

#include "interface/KVQEcgRecordingConfig.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "screens/KVQTraceLabels.h"

namespace ritmova {

std::shared_ptr<KVQEcgRecordingTraceView> KVQEcgRecordingTraceView::create(
    std::shared_ptr<KVQEcgRecord> ecg) {
  auto view = std::shared_ptr<KVQEcgRecordingTraceView>(new KVQEcgRecordingTraceView());
  view->fileView = KVQEcgFileView::create();
  view->fileView->setMaximumDisplayMode(3);
  view->fileView->renderEcg(ecg, 100, 100, false);
  view->ecgScrollView = KVQScrollView::create(view->fileView);
  view->ecgScrollView->setScrollEnabled(true);
  view->addSubview(view->ecgScrollView);
  // Moved only now, after renderEcg has had its use of the record.
  view->ecg = std::move(ecg);
  view->scaleLabel = makeScaleLabel();
  view->addSubview(view->scaleLabel);
  view->labels = makeLeadLabels(*view);
  return view;
}

void KVQEcgRecordingTraceView::setIsScaleLabelHidden(bool hidden) {
  isScaleLabelHidden_ = hidden;
  scaleLabel->setAlpha(hidden ? 0 : 1);
}

void KVQEcgRecordingTraceView::setIsLeadLabelsHidden(bool hidden) {
  isLeadLabelsHidden_ = hidden;
  // Only the alpha changes, so layoutLabels goes on placing hidden names and they reappear in the
  // right spot.
  for (auto& l : labels)
    l->setAlpha(hidden ? 0 : 1);
}

void KVQEcgRecordingTraceView::setIsScrollable(bool on) {
  isScrollable_ = on;
  ecgScrollView->setScrollEnabled(on);
}

void KVQEcgRecordingTraceView::invertEcgChart() {
  fileView->invertECG();
  fileView->setNeedsDisplay();
}

platform::graphics::AttributedString KVQEcgRecordingTraceView::invertLabelWithNavyString(
    const std::string& navy,
    const std::string& teal) {
  // The namespace is spelled out because the bare name would find this method and recurse without
  // end.
  return ritmova::invertLabelWithNavyString(navy, teal);
}

std::shared_ptr<PRJMapping> KVQEcgRecordingTraceView::mappingInBounds(const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  PRJRect& strip = (*mapping)[ecgScrollView];
  strip.setTop(b.minY());
  strip.setBottom(b.maxY());
  strip.setRight(b.maxX());
  // With lead names shown the strip starts right of their column.
  strip.setLeft(b.minX() + leadNameColumnWidth(labels, *fileView, leadNamesLeft()));
  // A missing record or configuration counts as not six leads.
  bool sixLeads = ecg && ecg->config() && ecg->config()->leadsConfig == 2;
  placeScaleLabel(*mapping, scaleLabel, strip, sixLeads, b.size);
  return mapping;
}

void KVQEcgRecordingTraceView::layoutSubviews() {
  // The scale names what the strip draws, whatever scales its file view was given.
  scaleLabel->setText(scaleLabelText(*fileView));
  PRJProjectableView::layoutSubviews();
  if (bounds() == Rect())
    return;
  layoutLabels();
}

double KVQEcgRecordingTraceView::leadNamesLeft() {
  double inset = 0;
  if (auto window = platform::ui::Application::shared().keyWindow())
    inset = window->safeAreaInsets().left;
  // A left inset of 44 gives 54; without a key window the result is 10.
  return 10 + inset;
}

void KVQEcgRecordingTraceView::layoutLabels() {
  // The file view takes the strip's size first.
  ecgScrollView->setNeedsLayout();
  // Forces the layout now instead of later, since the steps below work from the file view.
  ecgScrollView->layoutIfNeeded();
  layoutLeadLabels(labels, *fileView, largeLayout, leadNamesLeft());
  lowerTraceBelowLabels(*fileView, ecgScrollView->frame(), {scaleLabel});
  ecgScrollView->setLeadIn(leadInForScaleLabel(*scaleLabel, *fileView, ecgScrollView->frame()));
  // The labels stand beside the strip at the heights of their leads, in this view's coordinates.
  const double top = ecgScrollView->frame().minY();
  // Only y is shifted: a name at 30 in a strip whose top is 20 moves to 50. The loop relies on the
  // frames layoutLeadLabels has just set; run alone a second time, it would add the offset again.
  for (auto& l : labels) {
    Rect f = l->frame();
    l->setFrame(Rect(f.minX(), f.minY() + top, f.size.width, f.size.height));
  }
}

}  // namespace ritmova
